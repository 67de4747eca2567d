// Recorded macros through the program: a keystroke journal and a mouse journal, recorded on
// the real display, replay when `keyloom /OPEN:name /CLOSE` names them, and the program ends
// once the replay has. A command-line run shows no window of its own, so every key reaches the
// window the user was in, with or without a notification area.

#include <gtest/gtest.h>

#include "e2e/keyloom_session.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_journal_recorder.h"
#include "support/real_time_host.h"
#include "support/x_clients.h"

namespace keyloom::testing {
namespace {

using namespace std::chrono_literals;

class RecordedMacroTest : public ::testing::Test {
protected:
    explicit RecordedMacroTest(KeyloomSession::Tray tray = KeyloomSession::Tray::kShown)
        : m_session(tray) {}

    void SetUp() override {
        std::string error;
        m_connection = x11::X11Connection::open(nullptr, &error);
        ASSERT_TRUE(m_connection) << error;
        m_host.setDispatcher([this] { m_connection->dispatchPendingEvents(); });
        m_recorder = std::make_unique<x11::X11JournalRecorder>(*m_connection, m_host);
    }

    // Records what `input` does on the desktop into the macro file `name`.
    void record(const std::string& name, bool keyStrokesOnly,
                const std::vector<std::string>& input) {
        m_recorder->RecordFileName = m_session.folder() + name;
        m_recorder->KeyStrokesOnly = keyStrokesOnly;
        ASSERT_TRUE(m_recorder->StartRecording());
        ASSERT_EQ(runProgram(input), 0);
        ASSERT_TRUE(m_recorder->StopRecording());
    }

    KeyloomSession m_session;
    std::unique_ptr<x11::X11Connection> m_connection;
    RealTimeHost m_host;
    std::unique_ptr<x11::X11JournalRecorder> m_recorder;
};

TEST_F(RecordedMacroTest, KeystrokeMacroReplaysIntoTheFocusedWindow) {
    CatXterm terminal("keyloom-recorded", m_session.folder() + "typed");
    ASSERT_TRUE(terminal.ready());
    ASSERT_TRUE(terminal.focus());
    record("Keys.dat", true, {"xdotool", "type", "--delay", "5", "Replay me 42!"});
    ASSERT_TRUE(terminal.waitForText("Replay me 42!", 5s));

    m_session.writeCatalogue(
        "[Main]\nEntries=1\nFirstRun=0\n[Macro1]\nName=Keys\nType=2\n"
        "FileName=Keys.dat\n");
    auto keyloom = m_session.start({"/OPEN:\"keys\"", "/CLOSE"});
    EXPECT_TRUE(terminal.waitForText("Replay me 42!Replay me 42!", 10s)) << terminal.text();
    EXPECT_TRUE(keyloom->waitFor(5s).has_value()) << "keyloom did not end after the replay";
}

// At the recorded speed (Speed=1) and at high speed (Speed=2), in a window that openbox focuses
// when it is clicked (it holds each press until it has): the same presses, motions and releases
// in the same places as the recording had.
class MouseMacroSpeedTest : public RecordedMacroTest, public ::testing::WithParamInterface<int> {};

TEST_P(MouseMacroSpeedTest, MouseMacroReplaysClicksWhereTheyWere) {
    ClickWindow window(100, 100, 400, 300, ClickWindow::Kind::kManaged);
    // Plain variables: clang 14 lets no lambda capture a structured binding.
    const int left = window.origin().first;
    const int top = window.origin().second;
    auto at = [&](int x, int y) {
        return std::vector<std::string>{"mousemove", std::to_string(left + x),
                                        std::to_string(top + y)};
    };
    std::vector<std::string> input = {"xdotool"};
    for (const auto& step : {at(50, 60),
                             {"click", "1", "sleep", "0.1"},
                             at(320, 230),
                             {"click", "3", "sleep", "0.1"}}) {
        input.insert(input.end(), step.begin(), step.end());
    }
    record("Mouse.dat", false, input);
    ASSERT_TRUE(m_host.runUntil([&] { return window.clicks().size() >= 2; }, 5s));
    const auto recorded = window.input();
    ASSERT_EQ(window.clicks(),
              (std::vector<Click>{{1, left + 50, top + 60}, {3, left + 320, top + 230}}));
    runProgram({"xdotool", "mousemove", "10", "10"});
    window.clear();

    m_session.writeCatalogue(
        "[Main]\nEntries=1\nFirstRun=0\n[Macro1]\nName=Mouse\nType=3\n"
        "FileName=Mouse.dat\nSpeed=" +
        std::to_string(GetParam()) + "\n");
    auto keyloom = m_session.start({"/OPEN:Mouse", "/CLOSE"});
    EXPECT_TRUE(keyloom->waitFor(10s).has_value()) << "keyloom did not end after the replay";
    m_host.runUntil([&] { return window.input().size() >= recorded.size(); }, 1s);
    EXPECT_EQ(window.input(), recorded);
}

INSTANTIATE_TEST_SUITE_P(Speeds, MouseMacroSpeedTest, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 2 ? "High" : "Recorded"; });

// An advanced macro that runs two recorded macros: the recorder plays the second after the
// first, and /CLOSE ends the program only when the second has ended too.
TEST_F(RecordedMacroTest, CloseWaitsForTheLastOfTwoQueuedReplays) {
    CatXterm terminal("keyloom-queued", m_session.folder() + "typed");
    ASSERT_TRUE(terminal.ready());
    ASSERT_TRUE(terminal.focus());
    record("Keys.dat", true, {"xdotool", "type", "--delay", "5", "first"});
    ASSERT_TRUE(terminal.waitForText("first", 5s));
    ClickWindow window(100, 100, 400, 300);
    // The pause keeps the second replay going for a while after the first has ended.
    record("Mouse.dat", false,
           {"xdotool", "mousemove", "150", "160", "click", "1", "sleep", "2.5", "mousemove", "420",
            "330", "click", "3"});
    const std::vector<Click> recorded{{1, 150, 160}, {3, 420, 330}};
    ASSERT_TRUE(m_host.runUntil([&] { return window.clicks().size() >= 2; }, 8s));
    ASSERT_EQ(window.clicks(), recorded);
    window.clear();
    ASSERT_TRUE(terminal.focus());

    m_session.writeCatalogue(
        "[Main]\nEntries=3\nFirstRun=0\n[Macro1]\nName=Keys\nType=2\nFileName=Keys.dat\n"
        "[Macro2]\nName=Mouse\nType=3\nFileName=Mouse.dat\nSpeed=1\n"
        "[Macro3]\nName=Both\nType=4\nFileName=Both.key\n");
    m_session.writeFile("Both.key", "<<RUN:Keys>><<RUN:Mouse>>");
    auto keyloom = m_session.start({"/OPEN:Both", "/CLOSE"});
    EXPECT_TRUE(terminal.waitForText("firstfirst", 10s)) << terminal.text();
    EXPECT_TRUE(keyloom->waitFor(15s).has_value()) << "keyloom did not end after the replays";
    // What the server delivered before the program ended arrives here within a moment.
    m_host.runUntil([&] { return window.clicks().size() >= 2; }, 1s);
    EXPECT_EQ(window.clicks(), recorded) << "the program ended before the second replay did";
}

struct CommandLineRunCase {
    const char* what;
    KeyloomSession::Tray tray;
    const char* main;  // the catalogue's Main keys besides Entries
};

void PrintTo(const CommandLineRunCase& c, std::ostream* out) {
    *out << c.what;
}

class CommandLineRunTest : public RecordedMacroTest,
                           public ::testing::WithParamInterface<CommandLineRunCase> {
protected:
    CommandLineRunTest() : RecordedMacroTest(GetParam().tray) {}
};

TEST_P(CommandLineRunTest, ShowsNoWindowAndLeavesTheFocusWhereItWas) {
    CatXterm terminal("keyloom-focus", m_session.folder() + "typed");
    ASSERT_TRUE(terminal.ready());
    ASSERT_TRUE(terminal.focus());
    // Keys far apart: a window shown while the replay runs would take the later ones.
    record("Keys.dat", true, {"xdotool", "type", "--delay", "250", "qwe"});
    ASSERT_TRUE(terminal.waitForText("qwe", 5s));

    m_session.writeCatalogue(std::string("[Main]\nEntries=1\n") + GetParam().main +
                             "[Macro1]\nName=R\nType=2\nFileName=Keys.dat\n");
    auto keyloom = m_session.start({"/OPEN:R", "/CLOSE"});
    bool windowSeen = false;
    eventually(
        [&] {
            windowSeen |= !visibleWindowsTitled("Ostrel Keyloom").empty();
            return !keyloom->running();
        },
        10s);
    EXPECT_FALSE(keyloom->running()) << "keyloom did not end after the replay";
    EXPECT_TRUE(terminal.waitForText("qweqwe", 2s)) << terminal.text();
    EXPECT_FALSE(windowSeen) << "the list window showed";
}

INSTANTIATE_TEST_SUITE_P(Desktops, CommandLineRunTest,
                         ::testing::Values(CommandLineRunCase{"LaterStartWithoutNotificationArea",
                                                              KeyloomSession::Tray::kNone,
                                                              "FirstRun=0\n"},
                                           CommandLineRunCase{"FirstStartWithoutNotificationArea",
                                                              KeyloomSession::Tray::kNone, ""},
                                           CommandLineRunCase{"FirstStartWithNotificationArea",
                                                              KeyloomSession::Tray::kShown, ""}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace keyloom::testing
