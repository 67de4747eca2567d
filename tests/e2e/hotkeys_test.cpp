// Macros started by their hotkey in the running program type into the focused window: an
// advanced macro and a recorded keystroke macro reach a raw xterm whichever keys of the
// combination are let go first, and with Caps Lock on they type the same text and leave the
// lock on. A letter's hotkey follows the layout the program finds and every later change.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <optional>
#include <thread>

#include "core/catalogue/hotkey_value.h"
#include "e2e/keyloom_session.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_journal_recorder.h"
#include "support/caps_lock.h"
#include "support/real_time_host.h"
#include "support/x_clients.h"

namespace keyloom::testing {
namespace {

using namespace std::chrono_literals;

constexpr int kCtrlAlt = kHotkeyCtrl | kHotkeyAlt;
constexpr int kCtrlAltK = kCtrlAlt | 'K';
constexpr int kCtrlAltY = kCtrlAlt | 'Y';
constexpr int kCtrlAltZ = kCtrlAlt | 'Z';
const std::string kScriptText = "Hello World 123 abc";
const std::string kRecordedText = "Replay me 42!";

int g_grabError = 0;
int noteGrabError(Display*, XErrorEvent* event) {
    g_grabError = event->error_code;
    return 0;
}

// Keyloom's tray icon shows once its hotkeys are registered. Asked before that, ctrlAltTaken
// would hold the combination itself for a moment, and Keyloom's own grab could fail.
void waitUntilStarted(const Process& keyloom) {
    const std::vector<std::string> search{"xdotool", "search", "--onlyvisible", "--pid",
                                          std::to_string(keyloom.pid())};
    ASSERT_TRUE(eventually([&] { return !runCommand(search).empty(); }, 10s))
        << "no window of keyloom showed";
}

// Whether some client holds a grab of Ctrl+Alt and the key of `keysym`: ours is refused.
bool ctrlAltTaken(KeySym keysym) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    const KeyCode key = XKeysymToKeycode(display, keysym);
    XSync(display, False);
    g_grabError = 0;
    auto* previous = XSetErrorHandler(noteGrabError);
    XGrabKey(display, key, ControlMask | Mod1Mask, DefaultRootWindow(display), False, GrabModeAsync,
             GrabModeAsync);
    XSync(display, False);
    XSetErrorHandler(previous);
    const bool taken = g_grabError == BadAccess;
    XCloseDisplay(display);  // gives back our grab, if we got it
    return taken;
}

enum class Kind { kAdvanced, kKeystrokes };
enum class ReleaseOrder { kModifiersFirst, kKeyFirst };

struct HotkeyCase {
    const char* name;
    Kind kind;
    ReleaseOrder order;
    bool capsLock;
};

void PrintTo(const HotkeyCase& c, std::ostream* out) {
    *out << c.name;
}

// Holds Ctrl+Alt+K and lets go in the case's order, with a pause between the two halves long
// enough for a macro typed too early to be over before the rest is released.
void pressCtrlAltK(ReleaseOrder order) {
    ASSERT_EQ(runProgram({"xdotool", "keydown", "ctrl+alt+k"}), 0);
    const char* first = order == ReleaseOrder::kModifiersFirst ? "ctrl+alt" : "k";
    const char* second = order == ReleaseOrder::kModifiersFirst ? "k" : "ctrl+alt";
    ASSERT_EQ(runProgram({"xdotool", "keyup", first}), 0);
    std::this_thread::sleep_for(500ms);  // below the server's auto-repeat delay
    ASSERT_EQ(runProgram({"xdotool", "keyup", second}), 0);
}

class HotkeyTyping : public ::testing::TestWithParam<HotkeyCase> {
protected:
    // Records what xdotool types into the focused window as the macro file `name`.
    void recordKeystrokes(const std::string& name) {
        std::string error;
        auto connection = x11::X11Connection::open(nullptr, &error);
        ASSERT_TRUE(connection) << error;
        RealTimeHost host([&] { connection->dispatchPendingEvents(); });
        x11::X11JournalRecorder recorder(*connection, host);
        recorder.RecordFileName = m_session.folder() + name;
        recorder.KeyStrokesOnly = true;
        ASSERT_TRUE(recorder.StartRecording());
        ASSERT_EQ(runProgram({"xdotool", "type", "--delay", "5", kRecordedText}), 0);
        ASSERT_TRUE(recorder.StopRecording());
    }

    KeyloomSession m_session;
};

TEST_P(HotkeyTyping, TheMacroTypesIntoTheFocusedWindow) {
    const HotkeyCase& c = GetParam();
    CatXterm terminal("keyloom-hotkey-target", m_session.folder() + "typed");
    ASSERT_TRUE(terminal.focus());
    std::string expected;
    if (c.kind == Kind::kAdvanced) {
        m_session.writeFile("Typer.key", kScriptText);
        m_session.writeCatalogue(
            "[Main]\nEntries=1\nFirstRun=0\n[Macro1]\nName=Typer\nType=4\n"
            "FileName=Typer.key\nHotKey=" +
            std::to_string(kCtrlAltK) + "\n");
        expected = kScriptText;
    } else {
        recordKeystrokes("Keys.dat");
        ASSERT_TRUE(terminal.waitForText(kRecordedText, 5s)) << "recording: " << terminal.text();
        m_session.writeCatalogue(
            "[Main]\nEntries=1\nFirstRun=0\n[Macro1]\nName=Keys\nType=2\n"
            "FileName=Keys.dat\nHotKey=" +
            std::to_string(kCtrlAltK) + "\n");
        expected = kRecordedText + kRecordedText;
    }
    std::optional<CapsLockOnForTest> capsLock;
    if (c.capsLock) {
        capsLock.emplace();
        ASSERT_TRUE(capsLock->on()) << "the server did not take Caps Lock";
    }

    auto keyloom = m_session.start({});
    waitUntilStarted(*keyloom);
    ASSERT_TRUE(ctrlAltTaken(XK_k)) << "keyloom did not grab Ctrl+Alt+K";
    ASSERT_TRUE(terminal.focus());
    pressCtrlAltK(c.order);
    EXPECT_TRUE(terminal.waitForText(expected, 10s)) << terminal.text();
    if (c.capsLock) {
        EXPECT_TRUE(eventually(capsLockOn, 2s)) << "Caps Lock is off after the macro";
    }
    EXPECT_TRUE(keyloom->running());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HotkeyTyping,
    ::testing::Values(
        HotkeyCase{"AdvancedModifiersFirst", Kind::kAdvanced, ReleaseOrder::kModifiersFirst, false},
        HotkeyCase{"AdvancedKeyFirst", Kind::kAdvanced, ReleaseOrder::kKeyFirst, false},
        HotkeyCase{"KeystrokesModifiersFirst", Kind::kKeystrokes, ReleaseOrder::kModifiersFirst,
                   false},
        HotkeyCase{"KeystrokesKeyFirst", Kind::kKeystrokes, ReleaseOrder::kKeyFirst, false},
        HotkeyCase{"AdvancedWithCapsLock", Kind::kAdvanced, ReleaseOrder::kKeyFirst, true},
        HotkeyCase{"KeystrokesWithCapsLock", Kind::kKeystrokes, ReleaseOrder::kKeyFirst, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Ctrl+Alt+Y and Ctrl+Alt+Z type 1 and 2; Y and Z swap places between us and de.
struct LayoutCase {
    const char* name;
    std::vector<std::string> layouts;  // at the program's start, then one change after another
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.name;
}

class HotkeyLayout : public ::testing::TestWithParam<LayoutCase> {
protected:
    // Later tests type on the usual layout, whatever happened here.
    void TearDown() override { runProgram({"setxkbmap", "-layout", "us"}); }

    KeyloomSession m_session;
};

TEST_P(HotkeyLayout, ALettersHotkeyFollowsTheLayout) {
    const auto& layouts = GetParam().layouts;
    ASSERT_EQ(runProgram({"setxkbmap", "-layout", layouts.front()}), 0);
    m_session.writeFile("One.key", "1");
    m_session.writeFile("Two.key", "2");
    m_session.writeFile("Mark.key", "-");
    m_session.writeCatalogue(
        "[Main]\nEntries=3\nFirstRun=0\n"
        "[Macro1]\nName=One\nType=4\nFileName=One.key\nHotKey=" +
        std::to_string(kCtrlAltY) +
        "\n[Macro2]\nName=Two\nType=4\nFileName=Two.key\nHotKey=" + std::to_string(kCtrlAltZ) +
        "\n[Macro3]\nName=Mark\nType=4\nFileName=Mark.key\nHotKey=" + std::to_string(kCtrlAltK) +
        "\n");
    CatXterm terminal("keyloom-layout-target", m_session.folder() + "typed");
    auto keyloom = m_session.start({});
    waitUntilStarted(*keyloom);
    ASSERT_TRUE(ctrlAltTaken(XK_y) && ctrlAltTaken(XK_z))
        << "keyloom did not grab Ctrl+Alt+Y and Ctrl+Alt+Z";
    ASSERT_TRUE(terminal.focus());
    std::string expected;
    const auto press = [&](const std::string& keys, const std::string& typed,
                           const std::string& layout) {
        ASSERT_EQ(runProgram({"xdotool", "key", keys}), 0);
        expected += typed;
        ASSERT_TRUE(terminal.waitForText(expected, 5s))
            << keys << " under " << layout << ": " << terminal.text();
    };
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        if (i > 0) {
            ASSERT_EQ(runProgram({"setxkbmap", "-layout", layouts[i]}), 0);
            // K stays in place: once its macro has typed, the program has handled the keymap
            // change that came before the press, and the other grabs have moved.
            ASSERT_NO_FATAL_FAILURE(press("ctrl+alt+k", "-", layouts[i]));
        }
        ASSERT_NO_FATAL_FAILURE(press("ctrl+alt+y", "1", layouts[i]));
        ASSERT_NO_FATAL_FAILURE(press("ctrl+alt+z", "2", layouts[i]));
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, HotkeyLayout,
                         ::testing::Values(LayoutCase{"UsThenDe", {"us", "de", "us"}},
                                           LayoutCase{"DeThenUs", {"de", "us", "de"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keyloom::testing
