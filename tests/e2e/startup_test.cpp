// The program from start to end: first and later starts, the command line and /CLOSE, the
// error report, SIGTERM.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>

#include "e2e/keyloom_session.h"

namespace keyloom::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kListWindow = "Ostrel Keyloom";

TEST(Startup, FirstStartShowsTheListWindowCentredAndRecordsIt) {
    KeyloomSession session;
    auto keyloom = session.start({});
    ASSERT_TRUE(eventually([] { return !visibleWindowsTitled(kListWindow).empty(); }, 10s));
    const auto window = visibleWindowsTitled(kListWindow).front();
    const WindowGeometry g = windowGeometry(window);
    const WindowGeometry screen = screenGeometry();
    EXPECT_NEAR(g.x + g.width / 2, screen.width / 2, 40);
    EXPECT_NEAR(g.y + g.height / 2, screen.height / 2, 60);
    EXPECT_NE(session.catalogue().find("FirstRun=0"), std::string::npos);
    EXPECT_TRUE(eventually(
        [&] {
            return runCommand({"xprop", "-id", window, "_NET_WM_STATE"})
                       .find("_NET_WM_STATE_SKIP_TASKBAR") != std::string::npos;
        },
        2s))
        << "the list window has a taskbar entry";

    keyloom->signal(SIGTERM);
    EXPECT_TRUE(keyloom->waitFor(2s).has_value());
}

TEST(Startup, LaterStartShowsNoWindowAndRunsUntilSigterm) {
    KeyloomSession session;
    session.writeCatalogue("[Main]\nFirstRun=0\n");
    auto keyloom = session.start({});
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(keyloom->running());
    EXPECT_TRUE(visibleWindowsTitled(kListWindow).empty());
    keyloom->signal(SIGTERM);
    const auto status = keyloom->waitFor(2s);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status));
}

TEST(Startup, OpenAndCloseRunsALaunchMacroAndEndsByItself) {
    KeyloomSession session;
    const std::string made = session.folder() + "made by keyloom";
    session.writeCatalogue(
        "[Main]\nEntries=1\nFirstRun=0\n[Macro1]\nName=Make File\nType=1\n"
        "FileName=/usr/bin/touch~~'" +
        made + "'~~\n");
    const auto began = std::chrono::steady_clock::now();
    auto keyloom = session.start({"/OPEN:\"make file\"", "/CLOSE"});
    bool windowSeen = false;
    eventually(
        [&] {
            windowSeen |= !visibleWindowsTitled(kListWindow).empty();
            return !keyloom->running();
        },
        5s);
    EXPECT_FALSE(keyloom->running());
    EXPECT_LT(std::chrono::steady_clock::now() - began, 2500ms);
    EXPECT_FALSE(windowSeen);
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(made); }, 2s));
}

TEST(Startup, CloseAloneWaitsForAFinishStatus) {
    KeyloomSession session;
    session.writeCatalogue(
        "[Main]\nEntries=1\nFirstRun=0\n[Macro1]\nName=x\nType=1\n"
        "FileName=/bin/true~~~~\n");
    auto keyloom = session.start({"/CLOSE", "/OPEN:nothing by this name"});
    std::this_thread::sleep_for(2500ms);
    EXPECT_TRUE(keyloom->running());
}

TEST(Startup, MissingMacroFileIsReportedAndTheProgramGoesOn) {
    KeyloomSession session;
    session.writeCatalogue(
        "[Main]\nEntries=1\nFirstRun=0\n[Macro1]\nName=Gone\nType=4\n"
        "FileName=Gone.key\n");
    auto keyloom = session.start({"/OPEN:Gone", "/CLOSE"});
    EXPECT_TRUE(eventually([] { return !visibleWindowsTitled("Keyloom").empty(); }, 10s));
    EXPECT_TRUE(keyloom->running());  // no finish status: /CLOSE keeps waiting
}

}  // namespace
}  // namespace keyloom::testing
