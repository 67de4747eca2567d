// The running program's triggers: a global hotkey pressed anywhere runs its macro, and a new
// window with a trigger title runs its macro once.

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
