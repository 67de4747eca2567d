// The real program on a headless sway, with no X display: typing from /OPEN:, a hotkey bound
// through sway's IPC, window triggers, FOCUS, the replay of journals recorded on X11, and the
// recording pages' word that recording needs X11.

#include <gtest/gtest.h>

#include <signal.h>

#include <regex>
#include <string>
#include <thread>

#include "e2e/keyloom_session.h"
#include "support/printable.h"
#include "wayland/sway_test.h"
#include "wayland/x11_journals.h"

namespace keyloom::testing {
namespace {

using namespace std::chrono_literals;

// Letters, digits, punctuation, accented letters and symbols a US layout does not have.
const std::string kMixedText = "Hello, W\xC3\xB6rld! 123 \xE2\x9C\x93 caf\xC3\xA9 [x]{y} ~`$%";
constexpr int kCtrlAltG = 0x4000 | 0x8000 | 'G';

class ProgramOnSway : public SwayTest {
protected:
    // The program with the sway's environment and no X display, its output into a file.
    std::unique_ptr<Process> start(const std::vector<std::string>& arguments) {
        std::vector<std::string> env = m_sway->clientEnvironment();
        env.emplace_back("DISPLAY=");
        return m_keyloom.start(arguments, env, m_dir.file("keyloom output"));
    }

    // The running program, once its list window has come, as on every start without a
    // notification area (it takes the focus).
    std::unique_ptr<Process> startWithListWindow() {
        auto keyloom = start({});
        EXPECT_TRUE(eventually(
            [&] {
                return m_sway->swaymsg({"-t", "get_tree"}).find(" Keyloom\"") != std::string::npos;
            },
            10s));
        return keyloom;
    }

    // Waits until `file` holds `expected`, and a moment more for anything after it.
    void expectContent(const std::string& file, const std::string& expected) {
        eventually([&] { return m_dir.read(file) == expected; }, 10s);
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(printable(m_dir.read(file)), printable(expected))
            << "program said: " << m_dir.read("keyloom output");
    }

    // A terminal that logs the clicks, focused and over the whole output, so that the recorded
    // clicks land on it, not on the list window. Open it after the program: a client started
    // after the program's virtual pointer is sure to listen to it.
    std::unique_ptr<Process> openMouseLoggerOverTheOutput() {
        auto logger = m_sway->openMouseLogger("Mouse", m_dir.file("mouse"));
        EXPECT_TRUE(m_sway->focus("Mouse"));
        m_sway->swaymsg({"fullscreen", "enable"});
        return logger;
    }

    KeyloomSession m_keyloom{KeyloomSession::Tray::kNone};
};

// --version names the desktop found and what it can do; KEYLOOM_DESKTOP picks one, and one
// that cannot be reached is said to be so.
TEST_F(ProgramOnSway, TheDesktopIsChosenAndNamedByVersion) {
    const struct {
        std::vector<std::string> arguments;
        std::string desktop;  // KEYLOOM_DESKTOP
        int exitCode;
        std::string says;
    } cases[] = {
        {{"--version"}, "", 0, "keyloom 0."},
        {{"--version"}, "", 0, "\nDesktop: Wayland (virtual keyboard, virtual pointer"},
        {{"--version"}, "wayland", 0, "\nDesktop: Wayland ("},
        {{"--version"}, "x11", 0, "\nDesktop: none (Keyloom needs an X11 display"},
        {{"--help"}, "", 0, "\nDesktop: Wayland ("},
        {{"/CLOSE"}, "x11", 1, "keyloom: Keyloom needs an X11 display, and DISPLAY is empty"},
        {{"/CLOSE"}, "mir", 1, "KEYLOOM_DESKTOP is \"mir\"; it can be x11 or wayland"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " with KEYLOOM_DESKTOP=" + c.desktop);
        std::vector<std::string> env = m_sway->clientEnvironment();
        env.insert(env.end(), {"DISPLAY=", "KEYLOOM_DESKTOP=" + c.desktop});
        auto keyloom = m_keyloom.start(c.arguments, env, m_dir.file("said"));
        const auto status = keyloom->waitFor(10s);
        ASSERT_TRUE(status.has_value());
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == c.exitCode) << *status;
        const std::string said = m_dir.read("said");
        EXPECT_EQ(said.rfind("keyloom 0.", 0) == 0, c.arguments.front() == "--version") << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
    }
}

TEST_F(ProgramOnSway, OpenTypesAMixedTextExactlyAndEnds) {
    m_keyloom.writeCatalogue(
        "[Main]\nEntries=1\nFirstRun=0\n[Macro1]\nName=Typer\nType=4\n"
        "FileName=Typer.key\n");
    m_keyloom.writeFile("Typer.key", kMixedText);
    auto sink = m_sway->openSink("Sink", m_dir.file("typed"));
    ASSERT_TRUE(m_sway->focus("Sink"));
    auto keyloom = start({"/OPEN:Typer", "/CLOSE"});
    expectContent("typed", kMixedText);
    const auto status = keyloom->waitFor(10s);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}

// sway runs a binding on the press, while the combination is still held: the keys typed then
// come from our own keyboard, with its own modifiers, whether the user lets go at once or
// holds Ctrl and Alt down while the macro types.
TEST_F(ProgramOnSway, HotkeyBoundThroughSwayTypesInTheRunningProgram) {
    m_keyloom.writeCatalogue(
        "[Main]\nEntries=1\nFirstRun=0\n[Macro1]\nName=Typer\nType=4\n"
        "FileName=Typer.key\nHotKey=" +
        std::to_string(kCtrlAltG) + "\n");
    m_keyloom.writeFile("Typer.key", kMixedText);
    auto keyloom = startWithListWindow();
    const struct {
        const char* name;
        std::vector<std::string> press;
    } presses[] = {
        {"let go at once", kWtypeCtrlAltG},
        {"held while it types",
         {"-M", "ctrl", "-M", "alt", "g", "-s", "1500", "-m", "alt", "-m", "ctrl"}},
    };
    int sinks = 0;
    for (const auto& press : presses) {
        SCOPED_TRACE(press.name);
        const std::string file = "typed " + std::to_string(++sinks);
        const std::string title = "Sink" + std::to_string(sinks);
        auto sink = m_sway->openSink(title, m_dir.file(file));
        ASSERT_TRUE(m_sway->focus(title));
        // The binding is made once the program has started: press until the first text comes.
        ASSERT_TRUE(eventually(
            [&] {
                if (m_dir.read(file).empty()) {
                    m_sway->wtype(press.press);
                }
                return eventually([&] { return !m_dir.read(file).empty(); }, 1500ms);
            },
            15s));
        expectContent(file, kMixedText);
        EXPECT_TRUE(keyloom->running());
    }
}

TEST_F(ProgramOnSway, TriggerRunsItsMacroOncePerWindowOfTheTitle) {
    m_keyloom.writeCatalogue(
        "[Main]\nEntries=1\nFirstRun=0\nSearchInterval=100\n[Macro1]\nName=Greet\nType=4\n"
        "FileName=Greet.key\nTrigger=Target\n");
    m_keyloom.writeFile("Greet.key", "hi");
    auto keyloom = startWithListWindow();
    auto first = m_sway->openSink("Target", m_dir.file("first"));
    expectContent("first", "hi");
    std::this_thread::sleep_for(700ms);  // several scans of the same window
    EXPECT_EQ(m_dir.read("first"), "hi");
    auto second = m_sway->openSink("Target", m_dir.file("second"));
    expectContent("second", "hi");
    EXPECT_EQ(m_dir.read("first"), "hi");
}

TEST_F(ProgramOnSway, FocusMovesTheRestOfTheTextToTheOtherWindow) {
    m_keyloom.writeCatalogue(
        "[Main]\nEntries=1\nFirstRun=0\n[Macro1]\nName=Split\nType=4\n"
        "FileName=Split.key\n");
    m_keyloom.writeFile("Split.key", "a<<FOCUS:Two>>bc");
    auto two = m_sway->openSink("Two", m_dir.file("two"));
    auto one = m_sway->openSink("One", m_dir.file("one"));
    ASSERT_TRUE(m_sway->focus("One"));
    auto keyloom = start({"/OPEN:Split", "/CLOSE"});
    expectContent("one", "a");
    expectContent("two", "bc");
    EXPECT_TRUE(keyloom->waitFor(10s).has_value());
}

class JournalOnSway : public ProgramOnSway, public ::testing::WithParamInterface<bool> {};

TEST_P(JournalOnSway, ReplaysAJournalRecordedOnX11IntoAClientThatLogsTheClicks) {
    m_keyloom.writeCatalogue(std::string("[Main]\nEntries=1\nFirstRun=0\n[Macro1]\nName=Clicks\n"
                                         "Type=3\nFileName=Clicks.dat\nHotKey=" +
                                         std::to_string(kCtrlAltG) + "\nSpeed=") +
                             (GetParam() ? "2" : "1") + "\n");
    writeX11Journal(m_keyloom.folder() + "Clicks.dat", mouseJournal());
    auto keyloom = startWithListWindow();
    auto logger = openMouseLoggerOverTheOutput();
    ASSERT_EQ(m_sway->wtype(kWtypeCtrlAltG), 0);
    std::string logged;
    eventually(
        [&] {
            logged = m_dir.read("mouse");
            return std::regex_match(logged, mouseJournalLog());
        },
        10s);
    EXPECT_TRUE(std::regex_match(logged, mouseJournalLog()))
        << printable(logged) << "\nprogram said: " << m_dir.read("keyloom output");
}

INSTANTIATE_TEST_SUITE_P(Speeds, JournalOnSway, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "HighSpeed" : "Recorded"; });

// Told to end in the middle of a replay that holds a key and a button down, the program lets
// go of both: the terminal that reports the mouse sees the button come up, and the key does
// not repeat.
TEST_F(ProgramOnSway, EndingInTheMiddleOfAReplayLeavesNothingDown) {
    m_keyloom.writeCatalogue(
        "[Main]\nEntries=1\nFirstRun=0\n[Macro1]\nName=Hold\nType=3\nFileName=Hold.dat\n"
        "Speed=1\nHotKey=" +
        std::to_string(kCtrlAltG) + "\n");
    std::vector<journal::Event> events{{0, journal::EventType::kKeyPress, kKeycodeOfX, 400, 300},
                                       {50, journal::EventType::kButtonPress, 1, 400, 300}};
    for (std::uint32_t ms = 100; ms <= 10000; ms += 100) {
        events.push_back({ms, journal::EventType::kMotion, 0, 400, 300});
    }
    writeX11Journal(m_keyloom.folder() + "Hold.dat", events);
    auto keyloom = startWithListWindow();
    auto logger = openMouseLoggerOverTheOutput();
    ASSERT_EQ(m_sway->wtype(kWtypeCtrlAltG), 0);
    const std::regex pressed("x\x1b\\[<0;(\\d+);(\\d+)M");
    ASSERT_TRUE(eventually([&] { return std::regex_match(m_dir.read("mouse"), pressed); }, 10s))
        << printable(m_dir.read("mouse"));
    keyloom->signal(SIGTERM);
    ASSERT_TRUE(keyloom->waitFor(5s).has_value());
    std::this_thread::sleep_for(1500ms);  // past the compositor's repeat delay
    const std::regex released("x\x1b\\[<0;(\\d+);(\\d+)M\x1b\\[<0;\\1;\\2m");
    EXPECT_TRUE(std::regex_match(m_dir.read("mouse"), released)) << printable(m_dir.read("mouse"));
}

}  // namespace
}  // namespace keyloom::testing
