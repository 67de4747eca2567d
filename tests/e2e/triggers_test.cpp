// The running program's triggers: a global hotkey pressed anywhere runs its macro, and a new
// window with a trigger title runs its macro once, also when it has the id of a closed one or
// is minimized.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "e2e/keyloom_session.h"

namespace keyloom::testing {
namespace {

using namespace std::chrono_literals;

// Lines in `path`: each run of a launch macro below appends one.
int linesIn(const std::string& path) {
    std::ifstream in(path);
    int lines = 0;
    for (std::string line; std::getline(in, line);) {
        ++lines;
    }
    return lines;
}

// A launch value that appends a line to `log`.
std::string appender(const std::string& log) {
    return "/bin/sh~~-c 'echo ran >> \"" + log + "\"'~~";
}

TEST(Triggers, HotkeyAndWindowTitleRunTheirMacros) {
    KeyloomSession session;
    const std::string hotkeyLog = session.folder() + "hotkey.log";
    const std::string reportLog = session.folder() + "report.log";
    session.writeCatalogue(
        "[Main]\nEntries=2\nFirstRun=0\nSearchInterval=200\n"
        "[Macro1]\nName=By key\nType=1\nHotKey=49227\nFileName=" +
        appender(hotkeyLog) + "\n[Macro2]\nName=By window\nType=1\nTrigger= report \nFileName=" +
        appender(reportLog) + "\n");
    auto keyloom = session.start({});
    std::this_thread::sleep_for(1s);  // hotkeys registered, first scans done

    runCommand({"xdotool", "key", "ctrl+alt+k"});
    EXPECT_TRUE(eventually([&] { return linesIn(hotkeyLog) == 1; }, 3s));
    runCommand({"xdotool", "key", "ctrl+alt+k"});
    EXPECT_TRUE(eventually([&] { return linesIn(hotkeyLog) == 2; }, 3s));

    Process report({"xterm", "-T", "Report"});
    EXPECT_TRUE(eventually([&] { return linesIn(reportLog) == 1; }, 5s));
    std::this_thread::sleep_for(1s);  // several more scans: the same window runs nothing
    EXPECT_EQ(linesIn(reportLog), 1);
    EXPECT_EQ(linesIn(hotkeyLog), 2);
    EXPECT_TRUE(keyloom->running());
}

// The X server gives a client the ids of the one that has just left, so the same program
// closed and started again has the same window id: each start is a new window and runs the
// macro once, with two running copies sharing the seen-window lists.
TEST(Triggers, AWindowClosedAndOpenedAgainRunsItsMacroAgainInTwoCopies) {
    KeyloomSession session;
    const std::string reportLog = session.folder() + "report.log";
    session.writeCatalogue(
        "[Main]\nEntries=1\nFirstRun=0\nSearchInterval=100\n"
        "[Macro1]\nName=By window\nType=1\nTrigger=Report\nFileName=" +
        appender(reportLog) + "\n");
    // Two sessions of the user on one folder: in one session a second start would only open
    // the list window of the copy running there.
    const TempDir otherSession;
    auto first = session.start({});
    auto second = session.start({}, {"XDG_RUNTIME_DIR=" + otherSession.path().string()}, {});
    std::vector<std::string> ids;
    for (int run = 1; run <= 3; ++run) {
        auto report = std::make_unique<Process>(std::vector<std::string>{"xterm", "-T", "Report"});
        ASSERT_TRUE(eventually([&] { return linesIn(reportLog) == run; }, 5s))
            << "start " << run << " of the window did not run the macro";
        const auto shown = visibleWindowsTitled("Report");
        ASSERT_EQ(shown.size(), 1u);
        ids.push_back(shown.front());
        std::this_thread::sleep_for(500ms);  // several scans of both copies
        EXPECT_EQ(linesIn(reportLog), run) << "start " << run << " ran more than once";
        report.reset();
        ASSERT_TRUE(eventually([] { return visibleWindowsTitled("Report").empty(); }, 5s))
            << "the xterm did not close";
    }
    EXPECT_EQ(ids[1], ids[0]) << "the server gave the xterm a new id: nothing reused";
    EXPECT_TRUE(first->running());
    EXPECT_TRUE(second->running());
}

// Minimized and on another desktop, a window is still there for the trigger; only a withdrawn
// one is not (it runs once the window manager has it again).
TEST(Triggers, MinimizedWindowsRunTheirMacrosWithdrawnOnesOnceShown) {
    KeyloomSession session;
    const std::string iconicLog = session.folder() + "iconic.log";
    const std::string withdrawnLog = session.folder() + "withdrawn.log";
    session.writeCatalogue(
        "[Main]\nEntries=2\nFirstRun=0\nSearchInterval=100\n"
        "[Macro1]\nName=Iconic\nType=1\nTrigger=Iconic report\nFileName=" +
        appender(iconicLog) +
        "\n[Macro2]\nName=Withdrawn\nType=1\nTrigger=Withdrawn report\nFileName=" +
        appender(withdrawnLog) + "\n");
    // Withdrawn before the program looks: it is not recorded while withdrawn.
    Process withdrawn({"xterm", "-T", "Withdrawn report"});
    ASSERT_TRUE(
        eventually([] { return visibleWindowsTitled("Withdrawn report").size() == 1; }, 5s));
    const std::string withdrawnId = visibleWindowsTitled("Withdrawn report").front();
    runCommand({"xdotool", "windowunmap", withdrawnId});
    ASSERT_TRUE(eventually([] { return visibleWindowsTitled("Withdrawn report").empty(); }, 5s));

    auto keyloom = session.start({});
    Process iconic({"xterm", "-iconic", "-T", "Iconic report"});
    EXPECT_TRUE(eventually([&] { return linesIn(iconicLog) == 1; }, 5s))
        << "the minimized window ran nothing";
    std::this_thread::sleep_for(500ms);  // several scans
    EXPECT_EQ(linesIn(withdrawnLog), 0) << "the withdrawn window ran its macro";
    runCommand({"xdotool", "windowmap", withdrawnId});
    EXPECT_TRUE(eventually([&] { return linesIn(withdrawnLog) == 1; }, 5s))
        << "the window shown again ran nothing";
    EXPECT_EQ(linesIn(iconicLog), 1);
}

// A timer with no interval never fires: no scan, so a trigger window runs nothing.
TEST(Triggers, NoSearchIntervalRunsNoScan) {
    KeyloomSession session;
    const std::string reportLog = session.folder() + "report.log";
    session.writeCatalogue(
        "[Main]\nEntries=1\nFirstRun=0\nSearchInterval=0\n"
        "[Macro1]\nName=By window\nType=1\nTrigger=Unscanned report\nFileName=" +
        appender(reportLog) + "\n");
    Process report({"xterm", "-T", "Unscanned report"});
    ASSERT_TRUE(
        eventually([] { return visibleWindowsTitled("Unscanned report").size() == 1; }, 5s));
    auto keyloom = session.start({});
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(linesIn(reportLog), 0);
    EXPECT_TRUE(keyloom->running());
}

TEST(Triggers, NoWindowTriggerRunsDuringAScriptedPause) {
    KeyloomSession session;
    const std::string reportLog = session.folder() + "report.log";
    session.writeCatalogue(
        "[Main]\nEntries=2\nFirstRun=0\nSearchInterval=100\n"
        "[Macro1]\nName=Pause\nType=4\nFileName=Pause.key\n"
        "[Macro2]\nName=By window\nType=1\nTrigger=Paused report\nFileName=" +
        appender(reportLog) + "\n");
    session.writeFile("Pause.key", "<<SECS3>>");
    const auto began = std::chrono::steady_clock::now();
    auto keyloom = session.start({"/OPEN:Pause"});
    std::this_thread::sleep_for(500ms);
    Process report({"xterm", "-T", "Paused report"});
    std::this_thread::sleep_until(began + 2500ms);  // the pause still runs
    EXPECT_EQ(linesIn(reportLog), 0);
    EXPECT_TRUE(eventually([&] { return linesIn(reportLog) == 1; }, 5s));
    EXPECT_GE(std::chrono::steady_clock::now() - began, 3s);
}

}  // namespace
}  // namespace keyloom::testing
