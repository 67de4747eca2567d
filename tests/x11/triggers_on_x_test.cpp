// The hotkey bank and the window trigger on the real desktop: presses come from xdotool
// through X11Hotkeys, windows are xterms and raw windows under openbox seen through
// X11Windows; the macros are launches, recorded by a shell that only remembers them.

#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue/catalogue_keys.h"
#include "core/catalogue/delete_macro.h"
#include "core/catalogue/hotkey_value.h"
#include "core/catalogue/macro_files.h"
#include "core/sim_program.h"
#include "core/triggers/found_handles.h"
#include "core/triggers/hotkey_bank.h"
#include "core/triggers/window_trigger.h"
#include "platform/x11/x11_hotkeys.h"
#include "platform/x11/x11_keyboard.h"
#include "platform/x11/x11_windows.h"
#include "support/process.h"
#include "support/real_time_host.h"

namespace keyloom {
namespace {

using namespace catalogue_keys;
using namespace std::chrono_literals;

constexpr int kCtrlShiftF5 = kHotkeyCtrl | kHotkeyShift | 0x74;
constexpr int kCtrlF6 = kHotkeyCtrl | 0x75;
constexpr int kShiftF7 = kHotkeyShift | 0x76;
constexpr int kInterval = 300;
constexpr int kCtrlAltY = kHotkeyCtrl | kHotkeyAlt | 'Y';
constexpr int kCtrlAltZ = kHotkeyCtrl | kHotkeyAlt | 'Z';

std::unique_ptr<x11::X11Connection> connect() {
    std::string error;
    auto connection = x11::X11Connection::open(nullptr, &error);
    EXPECT_NE(connection, nullptr) << error;
    return connection;
}

void xdotoolKey(const std::string& keys) {
    testing::Process process({"xdotool", "key", keys});
    ASSERT_TRUE(process.waitFor(5s).has_value());
}

// Types a script by serving the event loop for a while, pressing `duringTyping` meanwhile.
class SlowPlayer final : public ScriptPlayer {
public:
    explicit SlowPlayer(testing::RealTimeHost& host) : m_host(host) {}
    void SendKeys(const std::u32string&) override {
        ++plays;
        if (!duringTyping.empty()) {
            xdotoolKey(duringTyping);
        }
        m_host.runFor(700ms);
    }
    std::string duringTyping;
    int plays = 0;

private:
    testing::RealTimeHost& m_host;
};

class TriggersOnX : public ::testing::Test {
protected:
    TriggersOnX()
        : connection(connect()),
          host([this] { connection->dispatchPendingEvents(); }),
          keyboard(*connection, host),
          hotkeys(*connection,
                  [this](std::uint8_t virtualKey) { return keyboard.keycodeFor(virtualKey); }),
          windows(*connection),
          journal(simHost),
          desktop{keyboard, keyboard, hotkeys, windows, program.sim.shell, journal},
          dispatcher(program.catalogue, program.dir.path().string() + "/", host, desktop, state),
          router(hotkeys, host),
          bank(router, program.catalogue, dispatcher, host, keyboard, state),
          trigger(program.catalogue, dispatcher, host, windows),
          player(host) {
        dispatcher.setScriptPlayer(player);
        keyboard.onLayoutChanged = [this] { hotkeys.followMappingChange(); };
        keyboard.followPressedKeys(&hotkeys.pressedKeys());
    }

    // Presses the keys with xdotool and serves events until a launch or the time is up.
    std::vector<std::string> press(const std::string& keys) {
        return launchesAfter([&] { xdotoolKey(keys); });
    }
    // Gives `input` to the desktop and serves events until a launch or the time is up.
    std::vector<std::string> launchesAfter(const std::function<void()>& input) {
        const auto before = program.sim.shell.opened.size();
        input();
        host.runUntil([&] { return program.sim.shell.opened.size() > before; }, 700ms);
        std::vector<std::string> commands;
        for (auto i = before; i < program.sim.shell.opened.size(); ++i) {
            commands.push_back(program.sim.shell.opened[i].command);
        }
        return commands;
    }
    void setNumLock(bool on) {
        XKeyboardState state;
        XGetKeyboardControl(connection->display(), &state);
        if (((state.led_mask & 2u) != 0) != on) {
            xdotoolKey("Num_Lock");
        }
    }

    std::unique_ptr<x11::X11Connection> connection;
    testing::RealTimeHost host;
    x11::X11Keyboard keyboard;
    x11::X11Hotkeys hotkeys;
    x11::X11Windows windows;
    testing::SimProgram program;  // catalogue folder and the remembering shell
    sim::SimHost simHost;
    sim::SimJournal journal;
    platform::Desktop desktop;
    ProgramState state;
    Dispatcher dispatcher;
    HotkeyRouter router;
    HotkeyBank bank;
    WindowTrigger trigger;
    SlowPlayer player;
};

TEST_F(TriggersOnX, AMacrosCombinationRunsItAlsoWithNumLockOn) {
    program.addLaunch(1, "one", kCtrlShiftF5);
    bank.AssignMacroHotKeys();
    EXPECT_EQ(press("ctrl+shift+F5"), std::vector<std::string>{"one"});
    setNumLock(true);
    EXPECT_EQ(press("ctrl+shift+F5"), std::vector<std::string>{"one"});
    setNumLock(false);
    state.HotKeysSuspended = true;
    EXPECT_TRUE(press("ctrl+shift+F5").empty());
}

// Counts the looks at the keys of the real keyboard, and the requests they send to the server.
class CountedKeys final : public platform::KeyInjector {
public:
    CountedKeys(const platform::KeyInjector& keys, Display* display)
        : m_keys(keys), m_display(display) {}
    void injectKey(const platform::KeyEvent&) override {}
    bool isKeyDown(std::uint8_t virtualKey) const override {
        ++looks;
        const unsigned long before = NextRequest(m_display);
        const bool down = m_keys.isKeyDown(virtualKey);
        requests += NextRequest(m_display) - before;
        return down;
    }
    mutable int looks = 0;
    mutable unsigned long requests = 0;

private:
    const platform::KeyInjector& m_keys;
    Display* m_display;
};

// A press runs its macro when the last of its keys is let go, whichever that is, and not
// before. Meanwhile the wait sleeps and looks at the keys only when the server tells of a
// release. The keys are let go by a timer that the waiting handler's event loop serves.
TEST_F(TriggersOnX, APressRunsItsMacroAtTheReleaseOfItsLastKeyAndNotBefore) {
    CountedKeys keys(keyboard, connection->display());
    HotkeyBank countedBank(router, program.catalogue, dispatcher, host, keys, state);
    program.addLaunch(1, "one", kCtrlF6);
    countedBank.AssignMacroHotKeys();
    struct Order {
        const char* name;
        const char* first;
        const char* last;
    };
    for (const Order order :
         {Order{"modifier first", "ctrl", "F6"}, Order{"key first", "F6", "ctrl"}}) {
        SCOPED_TRACE(order.name);
        const auto before = program.sim.shell.opened.size();
        std::vector<std::size_t> launchesWhileHeld;
        std::vector<bool> busyWhileHeld;
        int stage = 0;
        std::unique_ptr<Timer> releases;
        releases = host.createTimer([&] {
            launchesWhileHeld.push_back(program.sim.shell.opened.size() - before);
            busyWhileHeld.push_back(state.HotKeyBusy);
            testing::runCommand({"xdotool", "keyup", stage == 0 ? order.first : order.last});
            if (++stage == 2) {
                releases->stop();
            }
        });
        keys.looks = 0;
        keys.requests = 0;
        testing::runCommand({"xdotool", "keydown", "ctrl+F6"});
        releases->start(300);
        host.runUntil([&] { return program.sim.shell.opened.size() > before; }, 3s);
        EXPECT_EQ(launchesWhileHeld, (std::vector<std::size_t>{0, 0}));
        EXPECT_EQ(busyWhileHeld, (std::vector<bool>{true, true}));
        EXPECT_EQ(program.sim.shell.opened.size(), before + 1);
        // A look as the press comes and at each of the two releases (and the press of the other
        // half, through the grab), each at no more than four keys: not one every few ms.
        EXPECT_LT(keys.looks, 24) << "looks in 600 ms of held keys";
        // The desktop told which keys went down and up: no look waits for the server.
        EXPECT_EQ(keys.requests, 0u);
    }
}

// The keys are known from the events of the press, also a key of the combination pressed
// again while the others come up: it holds the macro back until it is let go as well.
TEST_F(TriggersOnX, AKeyOfThePressPressedAgainHoldsItsMacroBack) {
    program.addLaunch(1, "one", kCtrlF6);
    bank.AssignMacroHotKeys();
    const std::vector<std::vector<std::string>> steps = {
        {"keyup", "ctrl"}, {"keydown", "ctrl"}, {"keyup", "F6"}, {"keyup", "ctrl"}};
    std::vector<std::size_t> launchesBeforeStep;
    std::size_t step = 0;
    std::unique_ptr<Timer> keys;
    keys = host.createTimer([&] {
        launchesBeforeStep.push_back(program.sim.shell.opened.size());
        std::vector<std::string> command = {"xdotool"};
        command.insert(command.end(), steps[step].begin(), steps[step].end());
        testing::runCommand(command);
        if (++step == steps.size()) {
            keys->stop();
        }
    });
    testing::runCommand({"xdotool", "keydown", "ctrl+F6"});
    keys->start(200);
    host.runUntil([&] { return !program.sim.shell.opened.empty(); }, 3s);
    EXPECT_EQ(launchesBeforeStep, (std::vector<std::size_t>{0, 0, 0, 0}));
    EXPECT_EQ(program.sim.shell.opened.size(), 1u);
}

TEST_F(TriggersOnX, ASecondPressWhileTheAdvancedMacroTypesDoesNothing) {
    program.addAdvanced(1, "typing", "abc", kCtrlF6);
    program.addLaunch(2, "two", kShiftF7);
    bank.AssignMacroHotKeys();
    player.duringTyping = "shift+F7";
    xdotoolKey("ctrl+F6");
    host.runUntil([&] { return player.plays > 0 && !state.HotKeyBusy; }, 3s);
    host.runFor(200ms);
    EXPECT_EQ(player.plays, 1);
    EXPECT_TRUE(program.sim.shell.opened.empty());
    EXPECT_EQ(press("shift+F7"), std::vector<std::string>{"two"});
}

TEST_F(TriggersOnX, SameCombinationRunsTheLowerSlotAndDeletionRenumbers) {
    program.addLaunch(1, "first", kShiftF7);
    program.addLaunch(2, "second", kCtrlF6);
    program.addLaunch(3, "third", kCtrlF6);
    bank.AssignMacroHotKeys();
    EXPECT_EQ(press("ctrl+F6"), std::vector<std::string>{"second"});
    DeleteMacro(program.catalogue, program.dir.path().string() + "/",
                ShownMacro{2, "second", MacroType::kLaunch});
    bank.AssignMacroHotKeys();
    EXPECT_EQ(press("ctrl+F6"), std::vector<std::string>{"third"});  // now slot 2
    EXPECT_EQ(press("shift+F7"), std::vector<std::string>{"first"});
}

TEST_F(TriggersOnX, Slot101sCombinationDoesNothing) {
    for (int n = 1; n <= 100; ++n) {
        program.addLaunch(n, "slot" + std::to_string(n));
    }
    program.addLaunch(101, "slot101", kCtrlF6);
    bank.AssignMacroHotKeys();
    EXPECT_TRUE(press("ctrl+F6").empty());
}

// A letter's hotkey follows the layout: registered under the first layout, then pressed
// after each change (Y and Z swap places between us and de).
struct LayoutSteps {
    const char* name;
    std::string atStart;            // setxkbmap arguments before the bank is filled
    std::vector<std::string> then;  // setxkbmap arguments, or "group N" to lock that group
};

void PrintTo(const LayoutSteps& c, std::ostream* out) {
    *out << c.name;
}

class HotkeysAcrossLayouts : public TriggersOnX, public ::testing::WithParamInterface<LayoutSteps> {
protected:
    // Puts `us` back whatever happened, so later tests type on the usual layout.
    void TearDown() override {
        testing::runCommand({"setxkbmap", "-layout", "us"});
        TriggersOnX::TearDown();
    }

    // Applies one step and waits until the keyboard has rebuilt its maps.
    void apply(const std::string& step) {
        const int before = keyboard.rebuilds();
        if (step.starts_with("group ")) {
            XkbLockGroup(connection->display(), XkbUseCoreKbd, std::stoi(step.substr(6)));
            XFlush(connection->display());
        } else {
            testing::runCommand({"sh", "-c", "setxkbmap " + step});
        }
        ASSERT_TRUE(host.runUntil([&] { return keyboard.rebuilds() > before; }, 5s))
            << "no keymap rebuild after " << step;
    }
};

// Ctrl+Alt and the key that types `letter` in the active group, as a user presses them
// (xdotool looks for a keysym in every group and may pick the wrong key).
void pressCtrlAltLetter(KeySym letter) {
    auto input = connect();
    Display* display = input->display();
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    int minKeycode = 0;
    int maxKeycode = 0;
    XDisplayKeycodes(display, &minKeycode, &maxKeycode);
    KeyCode key = 0;
    for (int keycode = minKeycode; keycode <= maxKeycode && key == 0; ++keycode) {
        if (XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycode), state.group, 0) == letter) {
            key = static_cast<KeyCode>(keycode);
        }
    }
    ASSERT_NE(key, 0) << "no key types " << XKeysymToString(letter);
    const KeyCode chord[] = {XKeysymToKeycode(display, XK_Control_L),
                             XKeysymToKeycode(display, XK_Alt_L), key};
    for (const KeyCode code : chord) {
        XTestFakeKeyEvent(display, code, True, CurrentTime);
    }
    for (auto code = std::rbegin(chord); code != std::rend(chord); ++code) {
        XTestFakeKeyEvent(display, *code, False, CurrentTime);
    }
    XSync(display, False);
}

TEST_P(HotkeysAcrossLayouts, ALettersHotkeyFollowsEveryLayoutChange) {
    apply(GetParam().atStart);
    program.addLaunch(1, "y", kCtrlAltY);
    program.addLaunch(2, "z", kCtrlAltZ);
    bank.AssignMacroHotKeys();
    const auto y = [] { pressCtrlAltLetter(XK_y); };
    const auto z = [] { pressCtrlAltLetter(XK_z); };
    EXPECT_EQ(launchesAfter(y), std::vector<std::string>{"y"}) << GetParam().atStart;
    EXPECT_EQ(launchesAfter(z), std::vector<std::string>{"z"}) << GetParam().atStart;
    for (const std::string& step : GetParam().then) {
        apply(step);
        EXPECT_EQ(launchesAfter(y), std::vector<std::string>{"y"}) << "after " << step;
        EXPECT_EQ(launchesAfter(z), std::vector<std::string>{"z"}) << "after " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, HotkeysAcrossLayouts,
    ::testing::Values(LayoutSteps{"UsThenDe", "-layout us", {"-layout de", "-layout us"}},
                      LayoutSteps{"DeThenUs", "-layout de", {"-layout us", "-layout de"}},
                      LayoutSteps{"Groups", "-layout us,de", {"group 1", "group 0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggersOnX, AReportWindowRunsItsTriggerOncePerWindow) {
    program.addLaunch(1, "report", 0, "report");
    trigger.scanTimer().start(kInterval);
    std::vector<std::unique_ptr<testing::Process>> xterms;
    xterms.push_back(std::make_unique<testing::Process>(
        std::vector<std::string>{"xterm", "-T", "Report", "-e", "sleep", "120"}));
    ASSERT_TRUE(host.runUntil([&] { return program.sim.shell.opened.size() == 1; }, 10s));
    host.runFor(std::chrono::milliseconds(3 * kInterval));
    EXPECT_EQ(program.sim.shell.opened.size(), 1u);

    // A second one, opened later, is on top of the first: it runs the macro again.
    xterms.push_back(std::make_unique<testing::Process>(
        std::vector<std::string>{"xterm", "-T", "Report", "-e", "sleep", "120"}));
    ASSERT_TRUE(host.runUntil([&] { return program.sim.shell.opened.size() == 2; }, 10s));

    // A window with the title that is not mapped comes first but is not recorded until shown.
    auto other = connect();
    const ::Window raw =
        XCreateSimpleWindow(other->display(), other->root(), 0, 0, 100, 100, 0, 0, 0);
    XStoreName(other->display(), raw, "REPORT");
    XSync(other->display(), False);
    host.runFor(std::chrono::milliseconds(3 * kInterval));
    EXPECT_EQ(program.sim.shell.opened.size(), 2u);
    EXPECT_FALSE(foundHandlesContain(program.catalogue.readString("Macro1", kFoundHandle), raw));
    XMapRaised(other->display(), raw);
    XSync(other->display(), False);
    ASSERT_TRUE(host.runUntil([&] { return program.sim.shell.opened.size() == 3; }, 10s));
    EXPECT_TRUE(foundHandlesContain(program.catalogue.readString("Macro1", kFoundHandle), raw));
}

}  // namespace
}  // namespace keyloom
