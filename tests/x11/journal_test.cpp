// The X11 journal recorder against the real server: xdotool types and clicks, an xterm running
// cat and a window of the test's own receive the replays.

// gtest comes before the Xlib headers: their macros (None, Bool) break it.
#include <gtest/gtest.h>

#include "platform/x11/x11_journal_recorder.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/common/journal_file.h"
#include "platform/x11/x11_journal_player.h"
#include "support/printable.h"
#include "support/real_time_host.h"
#include "support/x_clients.h"

namespace keyloom::x11 {
namespace {

using journal::EventType;
using namespace std::chrono_literals;
using testing::CatXterm;
using testing::Click;
using testing::ClickWindow;
using testing::ReceivedInput;
using testing::runProgram;

// Replays finish while the host's loop is pumped with runUntil() or runFor(). OnFinished only
// collects its flags in m_finishes, which tests check for both number and value: false for a
// replay that ended by itself, true for one the user cancelled. The helpers that return a value
// use EXPECT because gtest's ASSERT macros compile only in functions returning void.
class JournalRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        m_connection = X11Connection::open(nullptr, &error);
        ASSERT_TRUE(m_connection) << error;
        // Ties the connection to the host's loop; without it, pumping the host would leave the X
        // events undispatched.
        m_host.setDispatcher([this] { m_connection->dispatchPendingEvents(); });
        m_recorder = std::make_unique<X11JournalRecorder>(*m_connection, m_host);
        m_recorder->OnFinished = [this](bool userCancel) { m_finishes.push_back(userCancel); };
        m_dir = std::filesystem::temp_directory_path() /
                ("keyloom-journal-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir);
    }

    void TearDown() override {
        // The recorder goes first, while the connection and host it was built on still exist and
        // its files still have their folder.
        m_recorder.reset();
        std::filesystem::remove_all(m_dir);
    }

    std::string path(const std::string& name) const { return (m_dir / name).string(); }

    // Records what `input` does on the desktop into `name` and returns the file's path.
    std::string record(const std::string& name, bool keyStrokesOnly,
                       const std::vector<std::string>& input) {
        m_recorder->RecordFileName = path(name);
        m_recorder->KeyStrokesOnly = keyStrokesOnly;
        EXPECT_TRUE(m_recorder->StartRecording());
        EXPECT_EQ(runProgram(input), 0);
        // Stopped at once: the events xdotool sent last must still be in the file.
        EXPECT_TRUE(m_recorder->StopRecording());
        EXPECT_EQ(m_recorder->RecordFileName, path(name));
        return path(name);
    }

    // Starts a replay of `file` and pumps until it has ended and a while after (to see a
    // second OnFinished); returns false when it did not end in time.
    bool play(const std::string& file, bool hiSpeed, std::chrono::milliseconds timeout = 10s) {
        // Old entries would end the wait below at once. Error reports are not cleared here, so a
        // test that plays twice clears them itself.
        m_finishes.clear();
        m_recorder->PlayBackFileName = file;
        m_recorder->HiSpeedPlayBack = hiSpeed;
        EXPECT_TRUE(m_recorder->StartPlayBack());
        EXPECT_TRUE(m_finishes.empty()) << "OnFinished came from inside StartPlayBack";
        const bool ended = m_host.runUntil([this] { return !m_finishes.empty(); }, timeout);
        // Callers compare the whole of m_finishes afterwards, so a second entry fails them.
        m_host.runFor(200ms);
        return ended;
    }

    // A journal file built by hand in today's keymap.
    std::string writeJournal(const std::string& name, const std::vector<journal::Event>& events) {
        std::string error;
        auto writer = journal::JournalWriter::create(
            path(name), currentJournalHeader(*m_connection, false), &error);
        EXPECT_TRUE(writer) << error;
        for (const auto& event : events) {
            writer->append(event);
        }
        EXPECT_TRUE(writer->close());
        return path(name);
    }

    // The keycode is looked up when this is called, so the keymap must not change between this and
    // writing the header. The cast loses nothing, as X keycodes lie between 8 and 255.
    static journal::Event key(std::uint32_t timeMs, EventType type, const std::string& keysym) {
        return {timeMs, type, static_cast<std::uint8_t>(testing::keycodeOf(keysym)), 0, 0};
    }

    // Declared first and so destroyed last, after the host whose dispatcher uses it.
    std::unique_ptr<X11Connection> m_connection;
    keyloom::testing::RealTimeHost m_host;
    std::unique_ptr<X11JournalRecorder> m_recorder;
    std::vector<bool> m_finishes;
    std::filesystem::path m_dir;
};

// The parameter is HiSpeedPlayBack. The fixture already derives from ::testing::Test, so
// TestWithParam would add a second Test base; WithParamInterface does not.
class JournalSpeedTest : public JournalRecorderTest, public ::testing::WithParamInterface<bool> {};

TEST_P(JournalSpeedTest, TypedTextReplaysIntoATerminalAsTheSameText) {
    // H, W and signs such as ! need Shift on common layouts, so lost or reordered modifier events
    // would show up as wrong characters.
    const std::string text = "Hello, World 42! ~:-)";
    const auto file = record("typed.dat", true, {"xdotool", "type", "--delay", "12", text});
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Opened only after the recording, so the text typed live cannot reach it and what it shows
    // comes from the replay.
    CatXterm terminal("keyloom-journal", path("typed.txt"));
    ASSERT_TRUE(terminal.ready());
    ASSERT_TRUE(terminal.focus());
    ASSERT_TRUE(play(file, GetParam()));
    EXPECT_EQ(m_finishes, std::vector<bool>{false});
    EXPECT_TRUE(terminal.waitForText(text, 3s)) << "got \"" << terminal.text() << "\"";
    EXPECT_TRUE(m_host.errors.empty());
}

TEST_P(JournalSpeedTest, PointerRecordingReplaysClicksAtTheSamePositions) {
    ClickWindow window(100, 100, 600, 400);
    const auto file = record("pointer.dat", false,
                             {"xdotool", "mousemove", "150", "160", "click", "1", "mousemove",
                              "420", "330", "click", "3", "mousemove", "650", "470", "click", "4"});
    // The window reports positions in the coordinates mousemove takes, so both can be compared
    // directly. Button 4 is a wheel step in X and travels as an ordinary button.
    const std::vector<Click> expected = {{1, 150, 160}, {3, 420, 330}, {4, 650, 470}};
    ASSERT_EQ(window.clicks(), expected);  // what the live input did
    window.clear();
    // Takes the pointer off the last click position, so the positions below have to come from the
    // replay's own motion events.
    ASSERT_EQ(runProgram({"xdotool", "mousemove", "5", "5"}), 0);

    ASSERT_TRUE(play(file, GetParam()));
    EXPECT_EQ(m_finishes, std::vector<bool>{false});
    EXPECT_EQ(window.clicks(), expected);
}

// openbox focuses a window on a click: it holds each press on a window it manages in a grab
// of its own, which freezes the pointer, until it has given the focus and passed the press on.
// Keys replayed before that go to the window that had the focus, and pointer events queued
// behind the held press all arrive at the last place the pointer was sent to.
TEST_P(JournalSpeedTest, ClickToFocusWindowsGetThePointerAndKeysAsRecorded) {
    ClickWindow first(100, 100, 300, 200, ClickWindow::Kind::kManaged);
    ClickWindow second(600, 100, 300, 200, ClickWindow::Kind::kManaged);
    auto middle = [](const ClickWindow& window) {
        const auto [x, y] = window.origin();
        return std::pair(x + 150, y + 100);
    };
    const auto [x1, y1] = middle(first);
    const auto [x2, y2] = middle(second);
    auto pointer = [](std::uint32_t timeMs, EventType type, int x, int y) {
        return journal::Event{timeMs, type,
                              static_cast<std::uint8_t>(type == EventType::kMotion ? 0 : 1),
                              static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    };
    // A drag in the first window and a key typed there, then a click in the second and two
    // keys typed there.
    const auto file = writeJournal(
        "focus.dat",
        {pointer(0, EventType::kMotion, x1 - 20, y1), pointer(20, EventType::kMotion, x1, y1),
         pointer(60, EventType::kButtonPress, x1, y1),
         pointer(80, EventType::kMotion, x1 + 20, y1 + 10),
         pointer(100, EventType::kMotion, x1 + 40, y1 + 20),
         pointer(120, EventType::kButtonRelease, x1 + 40, y1 + 20),
         key(160, EventType::kKeyPress, "x"), key(180, EventType::kKeyRelease, "x"),
         pointer(220, EventType::kMotion, (x1 + x2) / 2, y1 - 60),
         pointer(240, EventType::kMotion, x2, y2), pointer(280, EventType::kButtonPress, x2, y2),
         pointer(320, EventType::kButtonRelease, x2, y2), key(360, EventType::kKeyPress, "a"),
         key(380, EventType::kKeyRelease, "a"), key(400, EventType::kKeyPress, "b"),
         key(420, EventType::kKeyRelease, "b")});
    const int x = testing::keycodeOf("x");
    const int a = testing::keycodeOf("a");
    const int b = testing::keycodeOf("b");
    const std::vector<ReceivedInput> expectedFirst = {{MotionNotify, 0, x1 - 20, y1},
                                                      {MotionNotify, 0, x1, y1},
                                                      {ButtonPress, 1, x1, y1},
                                                      {MotionNotify, 0, x1 + 20, y1 + 10},
                                                      {MotionNotify, 0, x1 + 40, y1 + 20},
                                                      {ButtonRelease, 1, x1 + 40, y1 + 20},
                                                      {KeyPress, x, x1 + 40, y1 + 20},
                                                      {KeyRelease, x, x1 + 40, y1 + 20}};
    const std::vector<ReceivedInput> expectedSecond = {
        {MotionNotify, 0, x2, y2}, {ButtonPress, 1, x2, y2}, {ButtonRelease, 1, x2, y2},
        {KeyPress, a, x2, y2},     {KeyRelease, a, x2, y2},  {KeyPress, b, x2, y2},
        {KeyRelease, b, x2, y2}};

    ASSERT_TRUE(play(file, GetParam()));
    EXPECT_EQ(m_finishes, std::vector<bool>{false});
    m_host.runUntil([&] { return second.input().size() >= expectedSecond.size(); }, 1s);
    EXPECT_EQ(first.input(), expectedFirst);
    EXPECT_EQ(second.input(), expectedSecond);
    EXPECT_TRUE(testing::heldInput().buttons.empty());
}

// A journal several times longer than what is read of it at a time plays whole and in order;
// one damaged far behind its start plays nothing (the damage is found before the replay).
TEST_P(JournalSpeedTest, JournalsLongerThanAReadPlayWholeOrNotAtAll) {
    std::vector<journal::Event> events;
    std::string text;
    for (std::size_t i = 0; events.size() < 3 * journal::kReadChunkRecords + 6; ++i) {
        const std::string letter(1, static_cast<char>('a' + i % 26));
        text += letter;
        events.push_back(key(static_cast<std::uint32_t>(i / 8), EventType::kKeyPress, letter));
        events.push_back(key(static_cast<std::uint32_t>(i / 8), EventType::kKeyRelease, letter));
    }
    const auto file = writeJournal("long.dat", events);
    CatXterm terminal("keyloom-journal", path("long.txt"));
    ASSERT_TRUE(terminal.ready());
    ASSERT_TRUE(terminal.focus());
    ASSERT_TRUE(play(file, GetParam()));
    EXPECT_EQ(m_finishes, std::vector<bool>{false});
    EXPECT_TRUE(m_host.errors.empty());
    const std::string typed = terminal.waitForBytes(text.size(), 5s);
    EXPECT_EQ(typed.size(), text.size());
    EXPECT_TRUE(typed == text) << "the typed text differs from the journal's";

    const std::size_t damaged = 2 * journal::kReadChunkRecords + 100;
    std::fstream patch(file, std::ios::binary | std::ios::in | std::ios::out);
    patch.seekp(static_cast<std::streamoff>(std::filesystem::file_size(file) -
                                            (events.size() - damaged) * journal::kEventSize + 4));
    patch.put(9);
    patch.close();
    CatXterm second("keyloom-journal", path("damaged.txt"));
    ASSERT_TRUE(second.ready());
    ASSERT_TRUE(second.focus());
    ASSERT_TRUE(play(file, GetParam()));
    EXPECT_EQ(m_finishes, std::vector<bool>{false});
    EXPECT_EQ(m_host.errors, std::vector<std::string>{
                                 "Journal file " + file + " is damaged: event " +
                                 std::to_string(damaged + 1) + " has an unknown event type 9"});
    m_host.runFor(300ms);
    EXPECT_EQ(second.text(), "");
}

INSTANTIATE_TEST_SUITE_P(Speeds, JournalSpeedTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "High" : "Recorded"; });

// The keys that end a recording are not part of it; any other use of them is.
struct StopKeysCase {
    const char* name;
    bool keyStrokesOnly;
    std::vector<std::string> input;  // xdotool's arguments
    std::string replayed;            // what the replay types into a raw terminal
};

void PrintTo(const StopKeysCase& c, std::ostream* out) {
    *out << c.name;
}

class StopKeysTest : public JournalRecorderTest,
                     public ::testing::WithParamInterface<StopKeysCase> {};

TEST_P(StopKeysTest, OnlyTheCombinationThatEndsTheRecordingIsLeftOut) {
    const auto& param = GetParam();
    using namespace platform::hotkey_modifier;
    m_recorder->StopCombinations = {{kControl | kShift, platform::vk::kF12}, {kAlt, 'R'}};
    std::vector<std::string> input = {"xdotool"};
    input.insert(input.end(), param.input.begin(), param.input.end());
    const auto file = record("stop.dat", param.keyStrokesOnly, input);
    ASSERT_EQ(runProgram({"xdotool", "mousemove", "5", "5"}), 0);

    CatXterm terminal("keyloom-journal", path("stop.txt"));
    ASSERT_TRUE(terminal.ready());
    ASSERT_TRUE(terminal.focus());
    ASSERT_TRUE(play(file, true));
    EXPECT_TRUE(terminal.waitForText(param.replayed, 3s))
        << "got " << testing::printable(terminal.text());
    EXPECT_TRUE(testing::heldInput().keycodes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Combinations, StopKeysTest,
    ::testing::Values(
        StopKeysCase{"after_text", true, {"key", "a", "B", "ctrl+shift+F12"}, "aB"},
        StopKeysCase{"pressed_apart_with_motion_between",
                     false,
                     {"key", "x", "keydown", "ctrl", "keydown", "shift", "mousemove", "300", "300",
                      "key", "F12", "keyup", "shift", "keyup", "ctrl"},
                     "x"},
        StopKeysCase{"ctrl_held_from_before",
                     true,
                     {"keydown", "ctrl", "key", "a", "key", "shift+F12", "keyup", "ctrl"},
                     "\x01"},
        StopKeysCase{"f12_alone_is_recorded", true, {"key", "a", "F12"}, "a\x1b[24~"},
        StopKeysCase{"without_ctrl_is_recorded", true, {"key", "a", "shift+F12"}, "a\x1b[24;2~"},
        StopKeysCase{"alt_r_after_text_with_r", true, {"key", "e", "r", "r", "alt+r"}, "err"},
        StopKeysCase{"alt_r_pressed_apart",
                     true,
                     {"key", "r", "keydown", "alt", "key", "r", "keyup", "alt"},
                     "r"},
        StopKeysCase{"f12_typed_before_the_stop_keys",
                     true,
                     {"key", "r", "F12", "ctrl+shift+F12"},
                     "r\x1b[24~"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JournalRecorderTest, KeysArriveAsRecordedAfterAKeymapChange) {
    const auto file = record("keymap.dat", true, {"xdotool", "type", "--delay", "12", "ab"});
    CatXterm terminal("keyloom-journal", path("keymap.txt"));
    ASSERT_TRUE(terminal.ready());
    ASSERT_TRUE(terminal.focus());
    // The swap comes after the recording, so the recorded keycodes now mean the other letter and a
    // replay by keycode would type ba. Getting ab takes the keysyms saved in the journal header.
    testing::KeymapSwap swap("a", "b");
    ASSERT_TRUE(play(file, true));
    EXPECT_TRUE(terminal.waitForText("ab", 3s)) << "got \"" << terminal.text() << "\"";
}

TEST_F(JournalRecorderTest, EscapeInsideTheJournalIsReplayedNotTakenAsACancel) {
    const auto file =
        record("escape.dat", true, {"xdotool", "key", "--delay", "12", "x", "Escape", "y"});
    CatXterm terminal("keyloom-journal", path("escape.txt"));
    ASSERT_TRUE(terminal.ready());
    ASSERT_TRUE(terminal.focus());
    ASSERT_TRUE(play(file, false));
    // Had the journal's own Escape counted as a cancel, this would be true and the y could be
    // missing below.
    EXPECT_EQ(m_finishes, std::vector<bool>{false});
    // y is not a hex digit, so the escape ends at \x1b; a letter from a to f in its place would be
    // read as part of the number.
    EXPECT_TRUE(terminal.waitForText("x\x1by", 3s)) << "got \"" << terminal.text() << "\"";
}

TEST_F(JournalRecorderTest, UsersEscapeCancelsTheReplayAndTheQueuedOneAndReleasesKeys) {
    // Shift goes down at 0 ms and nothing follows until 4000 ms, a long stretch in which the
    // replay waits with a key held.
    const auto file = writeJournal(
        "slow.dat",
        {key(0, EventType::kKeyPress, "Shift_L"), key(4000, EventType::kKeyPress, "b"),
         key(4010, EventType::kKeyRelease, "b"), key(4500, EventType::kKeyRelease, "Shift_L")});
    m_recorder->PlayBackFileName = file;
    m_recorder->HiSpeedPlayBack = false;
    ASSERT_TRUE(m_recorder->StartPlayBack());
    ASSERT_TRUE(m_recorder->StartPlayBack());  // queued behind the first
    // Long enough for the event at 0 ms and far short of the one at 4000 ms.
    m_host.runFor(300ms);
    const auto shift = testing::keycodeOf("Shift_L");
    ASSERT_EQ(testing::heldInput().keycodes, std::vector<int>{shift});  // the replay holds it
    ASSERT_TRUE(m_finishes.empty());

    const auto pressed = std::chrono::steady_clock::now();
    // The replay's Shift is down while this Escape is sent, so the cancel must also work with a
    // modifier held.
    ASSERT_EQ(runProgram({"xdotool", "key", "Escape"}), 0);
    ASSERT_TRUE(m_host.runUntil([this] { return m_finishes.size() == 2; }, 2s));
    // The limit includes the time xdotool takes to run. Staying under it means the wait for the
    // 4000 ms event was broken off, not sat out.
    EXPECT_LT(std::chrono::steady_clock::now() - pressed, 500ms);
    m_host.runFor(200ms);
    // One Escape gives two entries, one for the running replay and one for the queued one. The
    // outer parentheses keep the macro from splitting at the comma inside the braces.
    EXPECT_EQ(m_finishes, (std::vector<bool>{true, true}));
    EXPECT_TRUE(testing::heldInput().keycodes.empty());
    EXPECT_FALSE(m_recorder->isPlaying());
}

TEST_F(JournalRecorderTest, NothingStaysPressedAfterAJournalThatEndsHoldingKeysAndButtons) {
    ClickWindow window(100, 100, 200, 200);
    // Neither press has a release in the file, so the releases checked for below have to come from
    // the player.
    const auto file = writeJournal("held.dat", {key(0, EventType::kKeyPress, "Control_L"),
                                                {5, EventType::kButtonPress, 1, 150, 150}});
    ASSERT_TRUE(play(file, false));
    // Shows that the button did go down, so an empty button list below means released and not
    // never pressed.
    EXPECT_EQ(window.clicks(), (std::vector<Click>{{1, 150, 150}}));
    const auto held = testing::heldInput();
    EXPECT_TRUE(held.keycodes.empty());
    EXPECT_TRUE(held.buttons.empty());
}

// Every way a replay can end gives exactly one OnFinished, from the event loop.
struct EndCase {
    const char* name;
    std::string content;  // "-" for no file at all
    bool valid;           // plays without an error report
};

void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.name;
}

// Needs no server, because gtest builds the parameters before a fixture has opened its connection.
// The events are motions only, so a keymap of zeros is enough.
std::string validJournal() {
    journal::Header header;
    header.minKeycode = 8;
    // 248 entries starting at keycode 8 reach 8 + 247 = 255, the highest X keycode.
    header.keysyms.assign(248, 0);
    return journal::encodeHeader(header) +
           journal::encodeEvent({0, EventType::kMotion, 0, 300, 300}) +
           journal::encodeEvent({20, EventType::kMotion, 0, 310, 305});
}

class JournalEndTest : public JournalRecorderTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(JournalEndTest, OnFinishedComesExactlyOnce) {
    const auto& param = GetParam();
    const auto file = path("end.dat");
    // An empty content still creates a file of zero bytes, which is a different case from no file.
    if (param.content != "-") {
        std::ofstream(file, std::ios::binary) << param.content;
    }
    for (bool hiSpeed : {false, true}) {
        m_host.errors.clear();
        ASSERT_TRUE(play(file, hiSpeed));
        EXPECT_EQ(m_finishes, std::vector<bool>{false});
        // A file that cannot be played starts and finishes like a good one, with the flag false;
        // the single error report is what tells them apart.
        EXPECT_EQ(m_host.errors.size(), param.valid ? 0u : 1u);
        EXPECT_FALSE(m_recorder->isPlaying());
    }
}

// An event cut 3 bytes short is a crash leftover, so that journal still plays the motion before it
// without an error. 40 bytes end inside the header, which has to carry 248 keysyms, and that
// refuses the file.
INSTANTIATE_TEST_SUITE_P(
    Files, JournalEndTest,
    ::testing::Values(
        EndCase{"played_out", validJournal(), true},
        EndCase{"no_events", validJournal().substr(0, validJournal().size() - 24), true},
        EndCase{"torn_last_event", validJournal().substr(0, validJournal().size() - 3), true},
        EndCase{"missing", "-", false}, EndCase{"empty", "", false},
        EndCase{"garbage", "this is not a journal at all", false},
        EndCase{"torn_header", validJournal().substr(0, 40), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JournalRecorderTest, MissingFileNamesTheFile) {
    ASSERT_TRUE(play(path("nothing.dat"), true));
    EXPECT_EQ(m_host.errors,
              std::vector<std::string>{"Cannot open journal file " + path("nothing.dat")});
}

TEST_F(JournalRecorderTest, QueuedReplaysPlayOneAfterTheOther) {
    const auto first = record("first.dat", true, {"xdotool", "type", "--delay", "12", "ab"});
    const auto second = record("second.dat", true, {"xdotool", "type", "--delay", "12", "cd"});
    CatXterm terminal("keyloom-journal", path("queue.txt"));
    ASSERT_TRUE(terminal.ready());
    ASSERT_TRUE(terminal.focus());
    m_recorder->HiSpeedPlayBack = false;
    m_recorder->PlayBackFileName = first;
    ASSERT_TRUE(m_recorder->StartPlayBack());
    // Changing the name after StartPlayBack() must affect only the next call. If the queue read
    // the property later, the terminal would not get ab from the first file and then cd.
    m_recorder->PlayBackFileName = second;
    ASSERT_TRUE(m_recorder->StartPlayBack());
    ASSERT_TRUE(m_host.runUntil([this] { return m_finishes.size() == 2; }, 5s));
    EXPECT_EQ(m_finishes, (std::vector<bool>{false, false}));
    EXPECT_TRUE(terminal.waitForText("abcd", 3s)) << "got \"" << terminal.text() << "\"";
}

TEST_F(JournalRecorderTest, StopWithoutRecordingAndSecondStartChangeNothing) {
    EXPECT_FALSE(m_recorder->StopRecording());
    m_recorder->RecordFileName = path("one.dat");
    m_recorder->KeyStrokesOnly = true;
    ASSERT_TRUE(m_recorder->StartRecording());
    // The name changes while a recording is running. The refused start must neither create two.dat
    // nor redirect the recording, so the press and release of q both land in one.dat.
    m_recorder->RecordFileName = path("two.dat");
    EXPECT_FALSE(m_recorder->StartRecording());
    ASSERT_EQ(runProgram({"xdotool", "key", "q"}), 0);
    EXPECT_TRUE(m_recorder->StopRecording());
    // The stop above already ended the recording, so this one finds none and reports false.
    EXPECT_FALSE(m_recorder->StopRecording());
    EXPECT_FALSE(std::filesystem::exists(path("two.dat")));
    const auto read = journal::readJournal(path("one.dat"));
    ASSERT_TRUE(read.journal) << read.error;
    EXPECT_EQ(read.journal->events.size(), 2u);
}

TEST_F(JournalRecorderTest, EventsAReplayInjectsDuringARecordingAreNotRecorded) {
    const auto journal = writeJournal("inject.dat", {key(0, EventType::kKeyPress, "a"),
                                                     key(5, EventType::kKeyRelease, "a"),
                                                     {10, EventType::kMotion, 0, 200, 210},
                                                     key(15, EventType::kKeyPress, "b"),
                                                     key(20, EventType::kKeyRelease, "b")});
    m_recorder->RecordFileName = path("live.dat");
    // With pointer events included, the replayed motion would be recorded as well if injected
    // events were not kept out.
    m_recorder->KeyStrokesOnly = false;
    ASSERT_TRUE(m_recorder->StartRecording());
    // play() returns only after the replay has ended or timed out, so the live c below does not
    // mix with replayed keys.
    ASSERT_TRUE(play(journal, false));
    ASSERT_EQ(runProgram({"xdotool", "key", "c"}), 0);
    ASSERT_TRUE(m_recorder->StopRecording());
    const auto read = journal::readJournal(path("live.dat"));
    ASSERT_TRUE(read.journal) << read.error;
    const auto c = static_cast<std::uint8_t>(testing::keycodeOf("c"));
    // Five events were replayed and one key was typed live; only the press and release of c may
    // remain.
    ASSERT_EQ(read.journal->events.size(), 2u);
    EXPECT_EQ(read.journal->events[0].type, EventType::kKeyPress);
    EXPECT_EQ(read.journal->events[0].detail, c);
    EXPECT_EQ(read.journal->events[1].type, EventType::kKeyRelease);
}

TEST_F(JournalRecorderTest, RecordingKeepsServerTimeGaps) {
    m_recorder->RecordFileName = path("gaps.dat");
    m_recorder->KeyStrokesOnly = true;
    ASSERT_TRUE(m_recorder->StartRecording());
    // One xdotool process runs the whole chain, so the gap is its 0.3 s sleep and not the start-up
    // time of a second program.
    ASSERT_EQ(runProgram({"xdotool", "key", "x", "sleep", "0.3", "key", "y"}), 0);
    ASSERT_TRUE(m_recorder->StopRecording());
    const auto read = journal::readJournal(path("gaps.dat"));
    ASSERT_TRUE(read.journal) << read.error;
    ASSERT_EQ(read.journal->events.size(), 4u);
    // Times count from the first recorded event and not from StartRecording(), or the start-up of
    // xdotool would show here.
    EXPECT_EQ(read.journal->events[0].timeMs, 0u);
    // Index 2 is the press of y, after the press and release of x. The tolerance accepts 240 to
    // 360 ms, which leaves room for scheduling delays.
    EXPECT_NEAR(read.journal->events[2].timeMs, 300, 60);
}

// A folder with a small file system of its own, which only root may mount: a tmpfs that fills
// up, or one that cannot be written at all.
class SmallFileSystem {
public:
    enum Kind { kWritable, kReadOnly };

    SmallFileSystem(const std::filesystem::path& at, Kind kind) {
        std::filesystem::create_directories(at);
        if (geteuid() == 0 && ::mount("tmpfs", at.c_str(), "tmpfs",
                                      kind == kReadOnly ? MS_RDONLY : 0, "size=64k") == 0) {
            m_at = at;
        }
    }
    ~SmallFileSystem() {
        if (mounted()) {
            ::umount2(m_at.c_str(), MNT_DETACH);
        }
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return !m_at.empty(); }

    // Takes up what space is left, so that the next write that needs more fails.
    void fill() const {
        const int fd = ::open((m_at / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
    }

private:
    std::filesystem::path m_at;
};

constexpr const char* kNeedsRoot = "a full or read-only disk is a tmpfs, which only root can mount";

// More pointer motions than fill the rest of the journal's first page of the disk.
std::vector<std::string> manyMotions() {
    std::vector<std::string> argv{"xdotool"};
    for (int i = 0; i < 600; ++i) {
        for (const std::string& word : {std::string("mousemove"), std::to_string(100 + i % 300),
                                        std::to_string(100 + i / 300)}) {
            argv.push_back(word);
        }
    }
    return argv;
}

class RecordingFailureTest : public JournalRecorderTest {
protected:
    void SetUp() override {
        JournalRecorderTest::SetUp();
        m_recorder->OnRecordingFailed = [this] { ++m_failures; };
    }

    int m_failures = 0;
};

// A recording that cannot even start: nothing is recorded, nothing is left, and the report
// says why.
enum class Unwritable { kDatIsAFolder, kReadOnlyFolder, kFullDisk };

class RecordingStartFailureTest : public RecordingFailureTest,
                                  public ::testing::WithParamInterface<Unwritable> {};

TEST_P(RecordingStartFailureTest, StartFailsSayingWhyAndLeavesNoFile) {
    const Unwritable what = GetParam();
    std::unique_ptr<SmallFileSystem> disk;
    if (what != Unwritable::kDatIsAFolder) {
        disk = std::make_unique<SmallFileSystem>(m_dir / "disk", what == Unwritable::kFullDisk
                                                                     ? SmallFileSystem::kWritable
                                                                     : SmallFileSystem::kReadOnly);
        if (!disk->mounted()) {
            GTEST_SKIP() << kNeedsRoot;
        }
        if (what == Unwritable::kFullDisk) {
            disk->fill();
        }
    }
    const std::string file =
        what == Unwritable::kDatIsAFolder ? path("Folder.dat") : path("disk/Blocked.dat");
    if (what == Unwritable::kDatIsAFolder) {
        std::filesystem::create_directory(file);
    }
    m_recorder->RecordFileName = file;
    m_recorder->KeyStrokesOnly = true;
    EXPECT_FALSE(m_recorder->StartRecording());
    EXPECT_FALSE(m_recorder->StopRecording()) << "a recording runs after its start failed";
    const std::string reason = what == Unwritable::kDatIsAFolder     ? "Is a directory"
                               : what == Unwritable::kReadOnlyFolder ? "Read-only file system"
                                                                     : "No space left on device";
    const std::string verb = what == Unwritable::kFullDisk ? "write" : "create";
    EXPECT_EQ(m_host.errors,
              std::vector<std::string>{"Cannot " + verb + " journal file " + file + ": " + reason});
    EXPECT_EQ(std::filesystem::is_directory(file), what == Unwritable::kDatIsAFolder);
    if (what != Unwritable::kDatIsAFolder) {
        EXPECT_FALSE(std::filesystem::exists(file)) << "an empty journal was left";
    }
    EXPECT_EQ(m_failures, 0) << "a start that failed says so itself";
}

INSTANTIATE_TEST_SUITE_P(Causes, RecordingStartFailureTest,
                         ::testing::Values(Unwritable::kDatIsAFolder, Unwritable::kReadOnlyFolder,
                                           Unwritable::kFullDisk),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Unwritable::kDatIsAFolder:
                                     return "DatIsAFolder";
                                 case Unwritable::kReadOnlyFolder:
                                     return "ReadOnlyFolder";
                                 case Unwritable::kFullDisk:
                                     break;
                             }
                             return "FullDisk";
                         });

// A disk that fills while the recording runs ends it at once (the event loop writes the
// events as they come) or at the stop (the last events are written then).
class RecordingFillsTheDiskTest : public RecordingFailureTest,
                                  public ::testing::WithParamInterface<bool> {};

TEST_P(RecordingFillsTheDiskTest, TheRecordingEndsSayingWhyWithoutItsFile) {
    const bool stoppedAtOnce = GetParam();
    SmallFileSystem disk(m_dir / "disk", SmallFileSystem::kWritable);
    if (!disk.mounted()) {
        GTEST_SKIP() << kNeedsRoot;
    }
    const std::string file = path("disk/Full.dat");
    m_recorder->RecordFileName = file;
    m_recorder->KeyStrokesOnly = false;
    ASSERT_TRUE(m_recorder->StartRecording());
    disk.fill();
    ASSERT_EQ(runProgram(manyMotions()), 0);
    if (stoppedAtOnce) {
        EXPECT_FALSE(m_recorder->StopRecording());
        EXPECT_EQ(m_failures, 0) << "a stop that failed says so itself";
    } else {
        EXPECT_TRUE(m_host.runUntil([this] { return m_failures > 0; }, 5s))
            << "the recording went on without its file";
        EXPECT_FALSE(m_recorder->StopRecording()) << "there is no recording left to stop";
        EXPECT_EQ(m_failures, 1);
    }
    EXPECT_EQ(m_host.errors, std::vector<std::string>{"Cannot write journal file " + file +
                                                      ": No space left on device"});
    EXPECT_FALSE(std::filesystem::exists(file)) << "a torn journal was left";
}

INSTANTIATE_TEST_SUITE_P(Moments, RecordingFillsTheDiskTest, ::testing::Values(false, true),
                         [](const auto& info) {
                             return info.param ? "AtTheStop" : "WhileRecording";
                         });

}  // namespace
}  // namespace keyloom::x11
