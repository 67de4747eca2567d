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

TEST(Triggers, HotkeyAndWindowTitleRunTheirMacros) {
    KeyloomSession session;
    const std::string hotkeyLog = session.folder() + "hotkey.log";
    const std::string reportLog = session.folder() + "report.log";
    const auto appender = [](const std::string& log) {
        return "/bin/sh~~-c 'echo ran >> \"" + log + "\"'~~";
    };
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

}  // namespace
}  // namespace keyloom::testing
