// Global hotkeys against the real X server: presses injected with xdotool reach the
// registration with or without lock keys on (Caps, Num and Scroll Lock), a combination another
// client holds is refused without any X error on the terminal, and the grabs follow a keyboard
// mapping change.

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_hotkeys.h"
#include "support/process.h"

namespace keyloom::x11 {
namespace {

using namespace std::chrono_literals;
using platform::hotkey_modifier::kControl;
using platform::hotkey_modifier::kShift;

constexpr std::uint8_t kF5 = 0x74;
constexpr std::uint8_t kF9 = 0x78;

std::unique_ptr<X11Connection> connect() {
    std::string error;
    auto connection = X11Connection::open(nullptr, &error);
    EXPECT_NE(connection, nullptr) << error;
    return connection;
}

void xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    testing::Process process(argv);
    ASSERT_TRUE(process.waitFor(5s).has_value());
}

class X11HotkeysTest : public ::testing::Test {
protected:
    X11HotkeysTest()
        : connection(connect()), hotkeys(*connection, [this](std::uint8_t vk) {
              // F1..F12 are enough here; the program's keyboard gives the full table.
              if (vk < platform::vk::kF1 || vk > platform::vk::kF12) {
                  return 0;
              }
              return static_cast<int>(
                  XKeysymToKeycode(connection->display(), XK_F1 + (vk - platform::vk::kF1)));
          }) {
        hotkeys.onHotkey = [this](int id) { presses.push_back(id); };
    }
    ~X11HotkeysTest() override {
        setLock("Num_Lock", false);
        setLock("Scroll_Lock", false);
        if (scrollLockIsModifier) {
            testing::runCommand({"xmodmap", "-e", "remove mod3 = Scroll_Lock"});
        }
    }

    // Presses `keys` with xdotool and gives the press up to a second to arrive.
    std::vector<int> pressAndCollect(const std::string& keys) {
        presses.clear();
        xdotool({"key", keys});
        testing::eventually(
            [&] {
                connection->dispatchPendingEvents();
                return !presses.empty();
            },
            1s);
        connection->dispatchPendingEvents();
        return presses;
    }
    // Lock key state from the server's LED mask.
    void setLock(const std::string& key, bool on) {
        XKeyboardState state;
        XGetKeyboardControl(connection->display(), &state);
        const unsigned led = key == "Num_Lock" ? 2u : key == "Scroll_Lock" ? 4u : 1u;
        const bool isOn = (state.led_mask & led) != 0;
        if (isOn != on) {
            xdotool({"key", key});
        }
    }

    std::unique_ptr<X11Connection> connection;
    X11Hotkeys hotkeys;
    std::vector<int> presses;
    bool scrollLockIsModifier = false;
};

TEST_F(X11HotkeysTest, APressReachesItsRegistrationWhateverLocksAreOn) {
    ASSERT_TRUE(hotkeys.registerHotkey(7, kControl | kShift, kF5));
    EXPECT_EQ(pressAndCollect("ctrl+shift+F5"), std::vector<int>{7});
    setLock("Num_Lock", true);
    EXPECT_EQ(pressAndCollect("ctrl+shift+F5"), std::vector<int>{7});
    setLock("Caps_Lock", true);
    EXPECT_EQ(pressAndCollect("ctrl+shift+F5"), std::vector<int>{7});
    setLock("Caps_Lock", false);
    setLock("Num_Lock", false);
    EXPECT_TRUE(pressAndCollect("ctrl+F5").empty());  // another combination
    hotkeys.unregisterHotkey(7);
    EXPECT_TRUE(pressAndCollect("ctrl+shift+F5").empty());
}

// Layouts may give Scroll Lock a modifier of its own (mod3 here): while the lock is on, every
// press carries it. The grabs taken before that mapping change follow it, and none is left
// behind once the combination is given back.
TEST_F(X11HotkeysTest, APressReachesItsRegistrationWithScrollLockOn) {
    ASSERT_TRUE(hotkeys.registerHotkey(7, kControl | kShift, kF5));
    scrollLockIsModifier = true;
    testing::runCommand({"xmodmap", "-e", "add mod3 = Scroll_Lock"});
    XSync(connection->display(), False);
    connection->dispatchPendingEvents();
    ASSERT_TRUE(hotkeys.registerHotkey(8, kShift, kF9));
    setLock("Scroll_Lock", true);
    EXPECT_EQ(pressAndCollect("ctrl+shift+F5"), std::vector<int>{7});
    EXPECT_EQ(pressAndCollect("shift+F9"), std::vector<int>{8});
    setLock("Num_Lock", true);
    EXPECT_EQ(pressAndCollect("ctrl+shift+F5"), std::vector<int>{7});

    hotkeys.unregisterHotkey(7);
    auto other = connect();
    const int keycode = XKeysymToKeycode(other->display(), XK_F5);
    const int error = other->checked([&] {
        XGrabKey(other->display(), keycode, ControlMask | ShiftMask | Mod3Mask | Mod2Mask,
                 other->root(), False, GrabModeAsync, GrabModeAsync);
    });
    EXPECT_EQ(error, 0) << "a grab with Scroll Lock and Num Lock was left behind";
}

TEST_F(X11HotkeysTest, ACombinationAnotherClientHoldsIsRefusedSilently) {
    auto other = connect();
    const int keycode = XKeysymToKeycode(other->display(), XK_F9);
    XGrabKey(other->display(), keycode, ControlMask | ShiftMask, other->root(), False,
             GrabModeAsync, GrabModeAsync);
    XSync(other->display(), False);

    ::testing::internal::CaptureStderr();
    const bool registered = hotkeys.registerHotkey(1, kControl | kShift, kF9);
    XSync(connection->display(), False);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(registered);

    // Once the other client lets go, the combination is ours; none of our variants was kept
    // from the refused attempt, so the later grab is whole.
    other.reset();
    ASSERT_TRUE(hotkeys.registerHotkey(1, kControl | kShift, kF9));
    setLock("Num_Lock", true);
    EXPECT_EQ(pressAndCollect("ctrl+shift+F9"), std::vector<int>{1});
}

TEST_F(X11HotkeysTest, AnEarlierRegistrationOfOursKeepsTheCombination) {
    ASSERT_TRUE(hotkeys.registerHotkey(1, kShift, kF5));
    EXPECT_FALSE(hotkeys.registerHotkey(2, kShift, kF5));
    hotkeys.unregisterHotkey(2);  // the refused one holds nothing to give back
    EXPECT_EQ(pressAndCollect("shift+F5"), std::vector<int>{1});
}

TEST_F(X11HotkeysTest, GrabsFollowAKeyboardMappingChange) {
    ASSERT_TRUE(hotkeys.registerHotkey(3, kControl, kF5));
    const int oldKeycode = XKeysymToKeycode(connection->display(), XK_F5);
    const int newKeycode = XKeysymToKeycode(connection->display(), XK_F9);
    // Swap F5 and F9 on the keyboard: F5 now lies on the keycode F9 had.
    testing::runCommand({"xmodmap", "-e", "keycode " + std::to_string(oldKeycode) + " = F9", "-e",
                         "keycode " + std::to_string(newKeycode) + " = F5"});
    connection->dispatchPendingEvents();
    EXPECT_EQ(pressAndCollect("ctrl+F5"), std::vector<int>{3});
    testing::runCommand({"xmodmap", "-e", "keycode " + std::to_string(oldKeycode) + " = F5", "-e",
                         "keycode " + std::to_string(newKeycode) + " = F9"});
    connection->dispatchPendingEvents();
    EXPECT_EQ(pressAndCollect("ctrl+F5"), std::vector<int>{3});
}

}  // namespace
}  // namespace keyloom::x11
