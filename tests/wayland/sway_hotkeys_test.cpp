// Hotkeys on a headless sway, bound through its IPC: a press made with wtype (a virtual
// keyboard, whose keys go through sway's bindings) calls onHotkey in the event loop; an
// unregistered combination and one of a desktop that is gone no longer do; a combination
// already ours and a key without a name are refused.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/wayland/sway_bindings_probe.h"
#include "platform/wayland/sway_hotkeys.h"
#include "platform/wayland/sway_ipc.h"
#include "wayland/sway_test.h"

namespace keyloom::wayland {
namespace {

using namespace std::chrono_literals;
namespace modifier = platform::hotkey_modifier;

class SwayHotkeysTest : public testing::SwayDesktopTest {
protected:
    void setUpOnDesktop() override { notePresses(); }

    void notePresses() {
        hotkeys().onHotkey = [this](int id) { m_pressed.push_back(id); };
    }

    platform::HotkeyService& hotkeys() { return desktop().hotkeys; }

    void pressCtrlAltG() { ASSERT_EQ(m_sway->wtype(testing::kWtypeCtrlAltG), 0); }

    std::vector<int> m_pressed;
};

TEST_F(SwayHotkeysTest, PressCallsOnHotkeyUntilUnregistered) {
    ASSERT_TRUE(hotkeys().registerHotkey(7, modifier::kControl | modifier::kAlt, 'G'));
    pressCtrlAltG();
    EXPECT_TRUE(m_host.runUntil([&] { return !m_pressed.empty(); }, 10s));
    EXPECT_EQ(m_pressed, std::vector<int>{7});

    hotkeys().unregisterHotkey(7);
    m_pressed.clear();
    pressCtrlAltG();
    m_host.runFor(500ms);
    EXPECT_TRUE(m_pressed.empty());
}

TEST_F(SwayHotkeysTest, RefusesATakenCombinationAndAKeyWithoutName) {
    ASSERT_TRUE(hotkeys().registerHotkey(1, modifier::kControl | modifier::kAlt, 'G'));
    EXPECT_FALSE(hotkeys().registerHotkey(2, modifier::kControl | modifier::kAlt, 'G'));
    EXPECT_FALSE(hotkeys().registerHotkey(3, modifier::kControl, 0xFF));
    EXPECT_TRUE(
        hotkeys().registerHotkey(4, modifier::kControl | modifier::kShift, platform::vk::kF12));
}

// The bindings go with the desktop: sway no longer runs them, and a new copy can bind them.
TEST_F(SwayHotkeysTest, BindingsGoWithTheDesktop) {
    ASSERT_TRUE(hotkeys().registerHotkey(1, modifier::kControl | modifier::kAlt, 'G'));
    m_host.setDispatcher({});
    m_wayland.reset();
    std::string error;
    auto watcher = SwayIpc::open(m_sway->swaySocket(), &error);
    ASSERT_NE(watcher, nullptr) << error;
    ASSERT_TRUE(watcher->request(SwayIpc::kSubscribe, "[\"binding\"]").has_value());
    pressCtrlAltG();
    m_host.runFor(500ms);
    EXPECT_TRUE(watcher->takeEvents().empty());
    connectDesktop();
    ASSERT_FALSE(HasFatalFailure());
    notePresses();
    ASSERT_TRUE(hotkeys().registerHotkey(9, modifier::kControl | modifier::kAlt, 'G'));
    pressCtrlAltG();
    EXPECT_TRUE(m_host.runUntil([&] { return !m_pressed.empty(); }, 10s));
    EXPECT_EQ(m_pressed, std::vector<int>{9});
}

TEST(SwayComboText, NamesModifiersInSwaysNotation) {
    EXPECT_EQ(SwayHotkeys::comboText(modifier::kControl | modifier::kAlt, "g"), "Ctrl+Alt+g");
    EXPECT_EQ(SwayHotkeys::comboText(modifier::kShift | modifier::kControl, "F12"),
              "Ctrl+Shift+F12");
    EXPECT_EQ(SwayHotkeys::comboText(0, "Escape"), "Escape");
    EXPECT_EQ(SwayHotkeys::comboText(modifier::kControl, ""), "");
}

// The HotKey field's probe sees the bindings of sway's configuration (the harness binds
// $mod+Return and Ctrl+Alt+t), not those made at run time, ours among them.
TEST_F(SwayHotkeysTest, TheProbeSeesTheBindingsOfTheConfiguration) {
    hotkeys();
    ASSERT_TRUE(hotkeys().registerHotkey(7, modifier::kControl | modifier::kAlt, 'G'));
    std::string error;
    auto probe = m_wayland->openHotkeyProbe(&error);
    ASSERT_NE(probe, nullptr) << error;
    EXPECT_TRUE(probe->heldElsewhere(modifier::kControl | modifier::kAlt, 'T'));
    EXPECT_FALSE(probe->heldElsewhere(modifier::kControl | modifier::kAlt | modifier::kShift, 'T'));
    EXPECT_FALSE(probe->heldElsewhere(modifier::kControl | modifier::kAlt, 'G'));
}

TEST(SwayBindings, ConfigurationLinesGiveTheCombinationsOutsideModes) {
    const std::string config =
        "set $mod Mod4\n"
        "set $left h\n"
        "  bindsym $mod+$left focus left\n"
        "bindsym --no-repeat --to-code Ctrl+Shift+F12 nop\n"
        "bindsym Control+Mod1+Delete exec x\n"
        "bindcode 36 exec y\n"
        "mode \"resize\" {\n"
        "    bindsym Ctrl+r resize\n"
        "}\n"
        "bindsym Alt+Return exec foot\n";
    EXPECT_EQ(
        SwayBindingsProbe::boundCombos(config),
        (std::set<std::string>{"h+super", "ctrl+f12+shift", "alt+ctrl+delete", "alt+return"}));
    EXPECT_EQ(SwayBindingsProbe::comboKey("Ctrl+Alt+Delete"), "alt+ctrl+delete");
}

}  // namespace
}  // namespace keyloom::wayland
