// Running a slot by its kind, loading macro files, and the finish reports /CLOSE waits for.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/error.h"
#include "core/playback/dispatcher.h"
#include "core/playback/script_file.h"
#include "core/sim_program.h"

namespace keyloom {
namespace {

// Records the scripts it is given; optionally starts a journal replay from inside one, as
// <<RUN: of a recorded macro would.
class RecordingPlayer final : public ScriptPlayer {
public:
    // The script is stored before the hook runs, so a nested press finds it already counted. The
    // hook is tested first because calling an empty std::function throws std::bad_function_call.
    void SendKeys(const std::u32string& script) override {
        scripts.push_back(script);
        if (whilePlaying) {
            whilePlaying();
        }
    }
    std::vector<std::u32string> scripts;
    // Runs synchronously inside SendKeys, so whatever it starts begins while the outer
    // ProcessHotKey call is still on the stack.
    std::function<void()> whilePlaying;
};

// SimProgram is a base and not a member, so its dispatcher, sim and state exist before player is
// built and outlive it. That order matters because the dispatcher is handed a reference to player.
class DispatcherTest : public ::testing::Test, protected testing::SimProgram {
protected:
    // The journal's end is passed on to replayFinished here, which is how the end of a simulated
    // replay reaches the dispatcher.
    DispatcherTest() {
        dispatcher.setScriptPlayer(player);
        sim.journal.OnFinished = [this](bool userCancel) { dispatcher.replayFinished(userCancel); };
    }

    // Appends a section by reading the whole file and writing it back, so several calls build up
    // several slots. The keys must end in a newline, as the next header follows them directly.
    // Loops that reuse slot 1 empty the file first, or a second [Macro1] would pile up.
    void slot(int n, const std::string& keys) {
        dir.write("macros.ini",
                  dir.read("macros.ini") + "[Macro" + std::to_string(n) + "]\n" + keys);
    }

    RecordingPlayer player;
};

TEST_F(DispatcherTest, LaunchesHandTheirFieldsToTheShellAndReportNoRecord) {
    struct Case {
        const char* fileName;
        sim::SimShell::Request expected;
    };
    // The FileName value holds three fields parted by "~~". "gedit~~~~" spells out two empty
    // fields, the bare URL leaves the separators out and gives the same empty fields, and the
    // space in "/tmp/a b" does not split a field.
    const Case cases[] = {
        {"gedit~~~~", {"gedit", "", ""}},
        {"/usr/bin/touch~~/tmp/a b~~/tmp", {"/usr/bin/touch", "/tmp/a b", "/tmp"}},
        {"https://example.org", {"https://example.org", "", ""}},
    };
    for (const auto& c : cases) {
        dir.write("macros.ini", "");
        slot(1, std::string("Type=1\nFileName=") + c.fileName + "\n");
        // Both results of the previous round are wiped, so the checks below can only be met by
        // this round's launch.
        sim.shell.opened.clear();
        state.FinishStatus.clear();
        dispatcher.ProcessHotKey(1);
        ASSERT_EQ(sim.shell.opened.size(), 1u) << c.fileName;
        EXPECT_EQ(sim.shell.opened[0], c.expected) << c.fileName;
        EXPECT_EQ(state.FinishStatus, "NoRecord") << c.fileName;
    }
}

TEST_F(DispatcherTest, ALaunchThatCannotStartIsReportedAndStillReportsItsEnd) {
    slot(1, "Type=1\nFileName=report.pdf\n");
    // The simulated shell refuses with this text, which must reach the user once and unchanged,
    // while the finish is reported just as for a launch that worked.
    sim.shell.failure = "Cannot open report.pdf: xdg-open is not installed (package xdg-utils)";
    dispatcher.ProcessHotKey(1);
    EXPECT_EQ(host.errors, (std::vector<std::string>{sim.shell.failure}));
    EXPECT_EQ(state.FinishStatus, "NoRecord");
}

TEST_F(DispatcherTest, RecordedMacrosSetTheRecorderAndStartAReplay) {
    struct Case {
        const char* keys;
        bool hiSpeed;
        bool keyStrokesOnlyAfter;  // KeyStrokesOnly starts true
    };
    const Case cases[] = {
        {"Type=2\nFileName=keys.dat\nSpeed=1\n", true, true},  // keystrokes: always high speed
        {"Type=3\nFileName=keys.dat\n", false, false},         // no Speed: recorded speed
        {"Type=3\nFileName=keys.dat\nSpeed=2\n", true, false},
    };
    for (const auto& c : cases) {
        dir.write("macros.ini", "");
        slot(1, c.keys);
        // Set again in each round because a Type=3 slot turns it off; without this the third case
        // would start from the second one's false.
        sim.journal.KeyStrokesOnly = true;
        sim.journal.replays.clear();
        dispatcher.ProcessHotKey(1);
        ASSERT_EQ(sim.journal.replays.size(), 1u) << c.keys;
        EXPECT_EQ(sim.journal.replays[0].file, dir.file("keys.dat")) << c.keys;
        EXPECT_EQ(sim.journal.replays[0].hiSpeed, c.hiSpeed) << c.keys;
        EXPECT_EQ(sim.journal.KeyStrokesOnly, c.keyStrokesOnlyAfter) << c.keys;
        // ProcessHotKey returns while the replay is still running. The end arrives only through
        // the event loop, hence the pump before the status is read.
        EXPECT_FALSE(state.PlaybackDone);
        EXPECT_TRUE(host.pumpUntil([&] { return state.PlaybackDone; }));
        EXPECT_EQ(state.FinishStatus, "True");
    }
}

TEST_F(DispatcherTest, UnknownOrMissingTypeDoesNothing) {
    // The three cases are no Type at all, a number above the known ones, and zero. None may leave
    // a finish report, so the status stays empty through all rounds.
    for (const char* keys : {"FileName=x.key\n", "Type=5\nFileName=x.key\n", "Type=0\n"}) {
        dir.write("macros.ini", "");
        slot(1, keys);
        dispatcher.ProcessHotKey(1);
        EXPECT_TRUE(sim.shell.opened.empty());
        EXPECT_TRUE(sim.journal.replays.empty());
        EXPECT_TRUE(player.scripts.empty());
        EXPECT_EQ(state.FinishStatus, "");
    }
}

TEST_F(DispatcherTest, AdvancedMacroPlaysItsFileAndClearsTheInputValue) {
    slot(1, "Type=4\nFileName=Hello.key\n");
    dir.write("Hello.key", "Hello\n<<ENTER>>");
    state.InputValue = "left over";
    dispatcher.ProcessHotKey(1);
    ASSERT_EQ(player.scripts.size(), 1u);
    // The last line gets a CR LF although the file has none there, and <<ENTER>> is passed on as
    // text for the player to interpret.
    EXPECT_EQ(player.scripts[0], U"Hello\r\n<<ENTER>>\r\n");
    EXPECT_EQ(state.InputValue, "");
    EXPECT_EQ(state.FinishStatus, "NoRecord");
}

TEST_F(DispatcherTest, AdvancedMacroEndsOnlyAfterTheReplayItStarted) {
    slot(1, "Type=4\nFileName=Outer.key\n");
    slot(2, "Type=3\nFileName=mouse.dat\n");
    dir.write("Outer.key", "x");
    sim.journal.journals[dir.file("mouse.dat")] = {"move", "click", "move"};
    // Slot 2 is pressed from inside slot 1's script. Nothing pumps the loop after the outer call,
    // so that call itself has to wait until all three journal events have played.
    player.whilePlaying = [this] { dispatcher.ProcessHotKey(2); };
    dispatcher.ProcessHotKey(1);
    EXPECT_EQ(sim.journal.played, (std::vector<std::string>{"move", "click", "move"}));
    EXPECT_TRUE(state.PlaybackDone);
    EXPECT_EQ(state.FinishStatus, "NoRecord");  // the advanced macro reported last
}

// The recorder plays a replay started while another plays after it: the end that counts is
// the last one's, for the command line's /CLOSE as for an advanced macro that ran both.
TEST_F(DispatcherTest, QueuedReplaysReportTheEndOfTheLastOne) {
    slot(1, "Type=3\nFileName=first.dat\n");
    slot(2, "Type=3\nFileName=second.dat\n");
    slot(3, "Type=4\nFileName=Both.key\n");
    dir.write("Both.key", "x");
    sim.journal.journals[dir.file("first.dat")] = {"a1", "a2"};
    sim.journal.journals[dir.file("second.dat")] = {"b1", "b2", "b3"};
    const std::vector<std::string> all{"a1", "a2", "b1", "b2", "b3"};

    // No pumping between the two presses, so the second replay is requested before the first has
    // ended.
    dispatcher.ProcessHotKey(1);
    dispatcher.ProcessHotKey(2);
    ASSERT_TRUE(host.pumpUntil([&] { return state.FinishStatus == "True"; }));
    EXPECT_EQ(sim.journal.played, all) << "reported done before the second replay ended";
    EXPECT_TRUE(state.PlaybackDone);

    sim.journal.played.clear();
    state.FinishStatus.clear();
    player.whilePlaying = [this] {
        dispatcher.ProcessHotKey(1);
        dispatcher.ProcessHotKey(2);
    };
    dispatcher.ProcessHotKey(3);
    EXPECT_EQ(sim.journal.played, all) << "the advanced macro ended before the second replay";
    EXPECT_TRUE(state.PlaybackDone);
    EXPECT_EQ(state.FinishStatus, "NoRecord");
}

TEST_F(DispatcherTest, UnreadableScriptFileRaisesCannotOpenAndReportsNothing) {
    // A folder exists under the script's name, so a mere check that the path exists would let it
    // through.
    std::filesystem::create_directory(dir.file("Folder.key"));
    const struct {
        const char* keys;
        std::string path;
    } cases[] = {
        {"Type=4\nFileName=Gone.key\n", dir.file("Gone.key")},
        {"Type=4\nFileName=Folder.key\n", dir.file("Folder.key")},
        {"Type=4\n", dir.file("")},  // no file name: the Keyloom folder itself
    };
    for (const auto& c : cases) {
        dir.write("macros.ini", "");
        slot(1, c.keys);
        // A value from an earlier run is planted here; finding it unchanged afterwards shows that
        // the failed load reported no finish.
        state.FinishStatus = "True";
        try {
            dispatcher.ProcessHotKey(1);
            ADD_FAILURE() << "no error for " << c.keys;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file " + c.path);
        }
        // A failed load must not leave playback marked as running, or whoever waits for this flag
        // would wait on.
        EXPECT_TRUE(state.PlaybackDone);
        EXPECT_EQ(state.FinishStatus, "True");
        EXPECT_TRUE(player.scripts.empty());
    }
}

TEST(ScriptFile, LinesAreJoinedWithCrLfAndWindowsTextIsDecoded) {
    testing::TempDir dir;
    // All three line ends count, and a final newline opens no further line: "x\n\n" is two lines,
    // not three. The NUL case needs the explicit length 8, since a plain literal would already
    // stop at the NUL. The last two rows give the same text: \xe9 followed by a space is not valid
    // UTF-8, so those bytes are read as Windows-1252.
    const struct {
        std::string bytes;
        std::u32string script;
    } cases[] = {
        {"a\r\nb\rc\nd", U"a\r\nb\r\nc\r\nd\r\n"},
        {"", U""},
        {"x\n\n", U"x\r\n\r\n"},
        {std::string("cut\0here", 8), U"cut\r\n"},
        {"caf\xc3\xa9 \xe2\x82\xac", U"caf\u00e9 \u20ac\r\n"},  // UTF-8
        {"caf\xe9 \x80", U"caf\u00e9 \u20ac\r\n"},              // Windows-1252
    };
    for (const auto& c : cases) {
        dir.write("m.key", c.bytes);
        EXPECT_EQ(loadScriptFile(dir.file("m.key")), c.script);
    }
}

// A script played again is not read again while its file stays the same, but every change
// counts: one of the same size at once, and a file gone.
TEST(ScriptFile, AScriptFileChangedOrRemovedIsSeenAtTheNextLoad) {
    testing::TempDir dir;
    const std::string path = dir.file("m.key");
    dir.write("m.key", "one");
    EXPECT_EQ(loadScriptFile(path), U"one\r\n");
    EXPECT_EQ(loadScriptFile(path), U"one\r\n");
    // "one" and "two" are both three bytes long and written in quick succession, so the file size
    // alone cannot reveal the change.
    dir.write("m.key", "two");
    EXPECT_EQ(loadScriptFile(path), U"two\r\n");
    std::filesystem::remove(path);
    EXPECT_THROW(loadScriptFile(path), Error);
    std::filesystem::create_directory(path);
    EXPECT_THROW(loadScriptFile(path), Error);
}

}  // namespace
}  // namespace keyloom
