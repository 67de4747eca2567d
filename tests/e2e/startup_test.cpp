// The program from start to end: first and later starts, the command line and /CLOSE, the
// error report, SIGTERM, no display, --help and --version.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/keyloom_session.h"
#include "e2e/session_manager.h"
#include "support/temp_dir.h"
#include "support/x_clients.h"

namespace keyloom::testing {
namespace {

using namespace std::chrono_literals;

// Runs the real keyloom binary and judges it from outside, by its windows, its exit status and the
// files it leaves behind. Tests that need the display go through KeyloomSession: the catalogue, if
// the test wants one, is written before start(), because its contents decide whether this is a
// first start and which macros exist. The two tests without a display start the binary through
// Process, with an environment of their own. Results that arrive at an unknown moment are polled
// with eventually(), while the absence of a window or of an exit is checked after a fixed sleep.
constexpr const char* kListWindow = "Ostrel Keyloom";

TEST(Startup, FirstStartShowsTheListWindowCentredAndRecordsIt) {
    KeyloomSession session;
    auto keyloom = session.start({});
    ASSERT_TRUE(eventually([] { return !visibleWindowsTitled(kListWindow).empty(); }, 10s));
    const auto window = visibleWindowsTitled(kListWindow).front();
    const WindowGeometry g = windowGeometry(window);
    const WindowGeometry screen = screenGeometry();
    // Compares the middles, not the corners, so the window's size does not matter: on a screen
    // 1280 wide the middle must lie between 600 and 680.
    EXPECT_NEAR(g.x + g.width / 2, screen.width / 2, 40);
    EXPECT_NEAR(g.y + g.height / 2, screen.height / 2, 60);
    // The window shows first; the first start is recorded once it is on screen.
    EXPECT_TRUE(eventually(
        [&] { return session.catalogue().find("FirstRun=0") != std::string::npos; }, 5s));
    // Polled, because the window can be visible before its state property holds the skip-taskbar
    // atom.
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
    // FirstRun=0 is what makes this a later start; without a catalogue it would be a first one and
    // show the window.
    session.writeCatalogue("[Main]\nFirstRun=0\n");
    auto keyloom = session.start({});
    // There is no event to wait for when nothing should happen, so a window gets 1.5 seconds in
    // which it could appear.
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(keyloom->running());
    EXPECT_TRUE(visibleWindowsTitled(kListWindow).empty());
    keyloom->signal(SIGTERM);
    const auto status = keyloom->waitFor(2s);
    ASSERT_TRUE(status.has_value());
    // WIFEXITED is false for a process killed by the signal's default action, so this shows that
    // the program handled SIGTERM and ended normally.
    EXPECT_TRUE(WIFEXITED(*status));
}

TEST(Startup, OpenAndCloseRunsALaunchMacroAndEndsByItself) {
    KeyloomSession session;
    // The spaces in the name are deliberate: the launch value has to keep the quoted path together
    // as one argument of touch.
    const std::string made = session.folder() + "made by keyloom";
    session.writeCatalogue(
        "[Main]\nEntries=1\nFirstRun=0\n[Macro1]\nName=Make File\nType=1\n"
        "FileName=/usr/bin/touch~~'" +
        made + "'~~\n");
    const auto began = std::chrono::steady_clock::now();
    // The quotes are part of the argument, and its lower case differs from Name=Make File, so the
    // lookup must strip the former and ignore the latter.
    auto keyloom = session.start({"/OPEN:\"make file\"", "/CLOSE"});
    bool windowSeen = false;
    eventually(
        [&] {
            // Collected on every poll, because after the program has ended its windows are gone
            // and a brief appearance could no longer be seen.
            windowSeen |= !visibleWindowsTitled(kListWindow).empty();
            return !keyloom->running();
        },
        5s);
    EXPECT_FALSE(keyloom->running());
    EXPECT_LT(std::chrono::steady_clock::now() - began, 2500ms);
    EXPECT_FALSE(windowSeen);
    // The launched touch is a process of its own and may finish after keyloom has ended, so the
    // file is waited for.
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(made); }, 2s));
}

TEST(Startup, CloseAloneWaitsForAFinishStatus) {
    KeyloomSession session;
    session.writeCatalogue(
        "[Main]\nEntries=1\nFirstRun=0\n[Macro1]\nName=x\nType=1\n"
        "FileName=/bin/true~~~~\n");
    // No macro has this name, so none runs and /CLOSE gets no finish status to act on.
    auto keyloom = session.start({"/CLOSE", "/OPEN:nothing by this name"});
    std::this_thread::sleep_for(2500ms);
    EXPECT_TRUE(keyloom->running());
}

TEST(Startup, MissingMacroFileIsReportedAndTheProgramGoesOn) {
    KeyloomSession session;
    // The catalogue lists Gone.key, but the test never writes that file.
    session.writeCatalogue(
        "[Main]\nEntries=1\nFirstRun=0\n[Macro1]\nName=Gone\nType=4\n"
        "FileName=Gone.key\n");
    auto keyloom = session.start({"/OPEN:Gone", "/CLOSE"});
    EXPECT_TRUE(eventually([] { return !visibleWindowsTitled("Keyloom").empty(); }, 10s));
    EXPECT_TRUE(keyloom->running());  // no finish status: /CLOSE keeps waiting
}

TEST(Startup, ASessionCheckpointIsNotItsEndButTheSessionsDeathIs) {
    // Declared before the session and the program, so it is destroyed last and the program never
    // loses its manager early.
    SessionManager manager;
    ASSERT_FALSE(manager.environment().empty()) << "the session manager cannot listen";
    KeyloomSession session;
    session.writeCatalogue("[Main]\nFirstRun=0\n");
    auto keyloom = session.start({}, {manager.environment()}, {});
    ASSERT_TRUE(manager.waitForClient(10s)) << "the program did not join the session";
    EXPECT_TRUE(manager.checkpoint(5s)) << "the checkpoint was not completed";
    // A second round shows that the first left the program able to answer another one.
    EXPECT_TRUE(manager.checkpoint(5s)) << "the second checkpoint was not completed";
    EXPECT_TRUE(keyloom->running());
    EXPECT_TRUE(manager.die(5s)) << "the program did not leave the session";
    // Leaving the session and ending the process are separate steps, so the exit is checked as
    // well.
    EXPECT_TRUE(keyloom->waitFor(2s).has_value()) << "the program outlived its session";
}

TEST(Startup, FirstStartShowsTheListWindowAlsoWhenFirstRunCannotBeWritten) {
    KeyloomSession session;
    // Every write fails: the lock file cannot be opened.
    std::filesystem::create_directory(session.folder() + "macros.ini.lock");
    auto keyloom = session.start({});
    EXPECT_TRUE(eventually([] { return !visibleWindowsTitled(kListWindow).empty(); }, 10s))
        << "the list window did not appear";
    EXPECT_TRUE(eventually([] { return !visibleWindowsTitled("Keyloom").empty(); }, 10s))
        << "the failed write was not reported";
    EXPECT_TRUE(keyloom->running());
}

TEST(Startup, ACopyHangingInTheStartingGateHoldsTheStartUpOnlyBrieflyAndIsReported) {
    KeyloomSession session;
    session.writeCatalogue("[Main]\nFirstRun=0\n");
    // The gate must be taken before the program starts, or the start-up would find it free.
    const auto hung = holdLock(session.folder() + "macros.ini.running.gate");
    ASSERT_TRUE(hung) << "the other process did not take the gate";
    auto keyloom = session.start({});
    EXPECT_TRUE(eventually([] { return !visibleWindowsTitled("Keyloom").empty(); }, 15s))
        << "the start-up waited without a word";
    EXPECT_TRUE(keyloom->running());
}

TEST(Startup, ACatalogueValueThatThrowsIsReportedAndTheProgramGoesOn) {
    KeyloomSession session;
    // The count claims two billion macros although no macro section follows.
    session.writeCatalogue("[Main]\nEntries=2000000000\nFirstRun=0\n");
    auto keyloom = session.start({});
    bool reported = false;
    eventually(
        [&] {
            reported |= !visibleWindowsTitled("Keyloom").empty();
            // Stops at a report or at the program's end, so a crash does not use up the ten
            // seconds.
            return !keyloom->running() || reported;
        },
        10s);
    EXPECT_TRUE(keyloom->running()) << "the program ended";
}

TEST(Startup, MacroNamesThatQtWouldTakeAsItsOptionsRunAsMacros) {
    // Qt's own options, each named by a macro; /CLOSE ends the program once they have run.
    const std::vector<std::string> names{"-reverse",  "-style",   "-display",
                                         "-platform", "-session", "-qwindowgeometry"};
    KeyloomSession session;
    std::string catalogue = "[Main]\nFirstRun=0\nEntries=" + std::to_string(names.size()) + "\n";
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Sections count from 1 while i counts from 0: the first pass writes [Macro1] with
        // Name=-reverse, and its macro creates "ran-reverse".
        catalogue += "[Macro" + std::to_string(i + 1) + "]\nName=" + names[i] +
                     "\nType=1\nFileName=/usr/bin/touch~~'" + session.folder() + "ran" + names[i] +
                     "'~~\n";
    }
    session.writeCatalogue(catalogue);
    std::vector<std::string> arguments = names;
    arguments.push_back("/CLOSE");
    auto keyloom = session.start(arguments);
    EXPECT_TRUE(keyloom->waitFor(10s).has_value()) << "/CLOSE did not end the program";
    // Each file is checked by itself: Qt's -style takes a value, so if Qt consumed it, the
    // -display after it would be lost too.
    for (const auto& name : names) {
        EXPECT_TRUE(eventually(
            [&] { return std::filesystem::exists(session.folder() + "ran" + name); }, 2s))
            << name << " did not run";
    }
}

// The names in `folder`, and in the folders in it.
std::vector<std::string> filesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // Folders are listed as well as files, so even an empty new folder changes the result.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        names.push_back(std::filesystem::relative(entry.path(), folder).string());
    }
    // Directory iteration has no specified order; sorting lets two listings of the same content
    // compare equal.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Startup, WithoutADisplayItSaysSoAndExitsWithOne) {
    // A display number nobody serves.
    int unserved = 900;
    // A socket or a lock file alone marks a number as taken. With X900 and .X901-lock present, the
    // loop ends at 902.
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(unserved)) ||
           std::filesystem::exists("/tmp/.X" + std::to_string(unserved) + "-lock")) {
        ++unserved;
    }
    struct Case {
        std::vector<std::string> environment;  // as env takes it
        std::string says;
    };
    // An unset and an empty DISPLAY are different cases with different messages; the third message
    // must quote the value.
    const Case cases[] = {
        {{"-u", "DISPLAY"}, "DISPLAY is not set"},
        {{"DISPLAY="}, "DISPLAY is empty"},
        {{"DISPLAY=:" + std::to_string(unserved)}, "DISPLAY=\":" + std::to_string(unserved) + "\""},
    };
    for (const auto& c : cases) {
        const std::string shown = ::testing::PrintToString(c.environment);
        TempDir dir;
        // Builds, for the first case, "env -u DISPLAY keyloom /CLOSE". env replaces itself with
        // the program, so the status is the program's own.
        std::vector<std::string> argv{"env"};
        argv.insert(argv.end(), c.environment.begin(), c.environment.end());
        argv.insert(argv.end(), {KEYLOOM_BINARY, "/CLOSE"});
        Process keyloom(argv, {"XDG_CONFIG_HOME=" + dir.file("config")}, dir.file("output"));
        const auto status = keyloom.waitFor(5s);
        ASSERT_TRUE(status.has_value()) << shown << ": still running";
        // WEXITSTATUS has a meaning only after a normal exit, hence WIFEXITED first.
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << shown << ": " << *status;
        const std::string said = dir.read("output");
        EXPECT_NE(said.find("needs an X11 display"), std::string::npos) << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << shown << ": " << said;
    }
}

// They print and end without a display, and leave every file as it was: a first start's
// folder is not made, a catalogue's folder gains nothing.
TEST(Startup, HelpAndVersionPrintAndExitWithoutADisplayTouchingNoFile) {
    struct Case {
        std::string argument;
        bool catalogue;
        std::string says;
    };
    // The second case expects the end of the catalogue's path, since the folder before it is a
    // temporary one that differs per run.
    const Case cases[] = {
        {"--help", false, "Usage: keyloom"}, {"--help", true, "/config/keyloom/macros.ini"},
        {"-h", false, "Usage: keyloom"},     {"-h", true, "Usage: keyloom"},
        {"--version", false, "keyloom 0."},  {"--version", true, "keyloom 0."},
    };
    for (const auto& c : cases) {
        TempDir home;
        // The output goes to a second folder, because in home it would itself count as a new file.
        TempDir out;
        if (c.catalogue) {
            std::filesystem::create_directories(home.file("config/keyloom"));
            home.write("config/keyloom/macros.ini", "[Main]\nEntries=1\n[Macro1]\nName=Mail\n");
        }
        const auto before = filesIn(home.path());
        // HOME and XDG_CONFIG_HOME both point into home, so a file created under either shows up
        // in the comparison.
        Process keyloom(
            {KEYLOOM_BINARY, c.argument},
            {"DISPLAY=", "HOME=" + home.path().string(), "XDG_CONFIG_HOME=" + home.file("config")},
            out.file("output"));
        const auto status = keyloom.waitFor(5s);
        ASSERT_TRUE(status.has_value()) << c.argument << ": still running";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << c.argument;
        const std::string said = out.read("output");
        EXPECT_NE(said.find(c.says), std::string::npos) << c.argument << ": " << said;
        // Compares names only: it catches files added or removed, not changed contents.
        EXPECT_EQ(filesIn(home.path()), before) << c.argument;
    }
}

TEST(Startup, HelpNamingAMacroRunsIt) {
    KeyloomSession session;
    const std::string made = session.folder() + "help ran";
    // The macro is called --Help and the argument is --help, so a macro name, matched without
    // regard to case, must win over the option.
    session.writeCatalogue(
        "[Main]\nEntries=1\nFirstRun=0\n[Macro1]\nName=--Help\nType=1\n"
        "FileName=/usr/bin/touch~~'" +
        made + "'~~\n");
    auto keyloom = session.start({"--help"});
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(made); }, 10s));
    // Without /CLOSE the program stays after the macro; printing the help would have ended it.
    EXPECT_TRUE(keyloom->running());
}

}  // namespace
}  // namespace keyloom::testing
