// Typing on a headless sway through our virtual keyboard: text of every kind arrives exactly in
// a foot terminal, the first character included, and key strings with modifiers and special
// keys give the bytes a terminal makes of them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/playback/send_key.h"
#include "core/text/text.h"
#include "support/type_text.h"
#include "wayland/sway_test.h"

namespace keyloom::wayland {
namespace {

using namespace std::chrono_literals;
using testing::eventually;

class WaylandKeyboardTest : public testing::SwayDesktopTest {
protected:
    void setUpOnDesktop() override {
        m_sink = m_sway->openSink("Sink", m_dir.file("typed"));
        ASSERT_TRUE(m_sway->focus("Sink"));
    }

    // Waits until the sink holds `expected` (or the deadline), and returns what it holds.
    std::string typedWhenItIs(const std::string& expected) {
        eventually([&] { return m_dir.read("typed") == expected; }, 10s);
        return m_dir.read("typed");
    }

    std::unique_ptr<testing::Process> m_sink;
};

// A fresh keyboard's first key, shifted letters, digits, punctuation, accented letters and
// symbols no US key has (each one a new keymap upload in mid-typing, with the key after it).
TEST_F(WaylandKeyboardTest, TypesMixedTextExactlyFirstCharacterIncluded) {
    const std::u32string text =
        U"Hello, W\u00f6rld! 123 \u2713 The quick brown fox JUMPS over the lazy dog 0123456789 "
        U"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ caf\u00e9 \u00fcber 5\u20ac \u2192 \u4e2d\u6587 "
        U"\u00e7\u00c9\u00df end";
    testing::typeText(desktop().keyboard, desktop().injector, m_host, text);
    desktop().injector.typingFinished();
    const std::string expected = text::toUtf8(text);
    EXPECT_EQ(typedWhenItIs(expected), expected);
}

// More characters outside the US keys than the keymap has spare keycodes: the ones used longest
// ago give their keycodes up, and every character still comes out as itself.
TEST_F(WaylandKeyboardTest, TypesMoreCharactersThanSpareKeycodesExactly) {
    std::u32string text;
    for (char32_t ch = U'\u4e00'; ch < U'\u4e00' + 150; ++ch) {
        text += ch;
    }
    text += U"\u4e00\u4e01 again";  // the first ones, given up by now, come back
    testing::typeText(desktop().keyboard, desktop().injector, m_host, text);
    const std::string expected = text::toUtf8(text);
    EXPECT_EQ(typedWhenItIs(expected), expected);
}

// Long texts typed back to back, each into a new terminal after another virtual keyboard
// (wtype's) typed there: no terminal is cut off by the compositor for keys coming faster than
// it reads them, and none loses a key.
TEST_F(WaylandKeyboardTest, LongTextsReachEveryNewWindowWhole) {
    std::u32string text;
    for (int i = 0; i < 8; ++i) {
        text += U"The quick brown fox JUMPS over the lazy dog 0123456789 (caf\u00e9) ";
    }
    const std::string expected = text::toUtf8(text);
    for (int round = 0; round < 3; ++round) {
        const std::string name = "Long" + std::to_string(round);
        auto sink = m_sway->openSink(name, m_dir.file(name));
        ASSERT_TRUE(m_sway->focus(name));
        ASSERT_EQ(m_sway->wtype({"wtype"}), 0);
        testing::typeText(desktop().keyboard, desktop().injector, m_host, text);
        // wtype now and then loses the first key after its keymap upload (a fault of its own):
        // its word may come without its "w". Ours must come whole.
        eventually([&] { return m_dir.read(name).ends_with(expected); }, 10s);
        const std::string typed = m_dir.read(name);
        ASSERT_TRUE(typed == "wtype" + expected || typed == "type" + expected)
            << "round " << round << ": " << typed;
    }
}

// Key strings as the keystroke sender types them, and the bytes a terminal in raw mode makes.
TEST_F(WaylandKeyboardTest, ModifiersAndSpecialKeysReachTheTerminal) {
    TSendKey sender(desktop().keyboard, desktop().injector, m_host);
    TSendKey::resetProcessState();
    for (const char32_t* keys : {U"a", U"^a", U"^A", U"~b", U"{ENTER}", U"{TAB}", U"{BKSP}",
                                 U"{UP}", U"@x", U"{ESC}", U"z"}) {
        sender.Send(keys);
    }
    const std::string expected = std::string(
        "a\x01\x01"
        "B\r\t\x7f\x1b[A\x1bx\x1bz");
    EXPECT_EQ(typedWhenItIs(expected), expected);
}

// The keys hold the names and scan codes of a US keyboard, as the hotkey field and list show.
TEST_F(WaylandKeyboardTest, LayoutNamesKeysLikeAUsKeyboard) {
    auto& layout = desktop().keyboard;
    EXPECT_EQ(layout.scanCode('A'), 30);
    EXPECT_EQ(layout.keyName(layout.scanCode('A')), "A");
    EXPECT_EQ(layout.keyName(layout.scanCode(0xBA)), ";");
    EXPECT_EQ(layout.keyName(layout.scanCode(platform::vk::kSpace)), "Space");
    EXPECT_EQ(layout.scanCode(platform::vk::kF12), 88);
    const auto shifted = layout.keyForCharacter(U'?');
    ASSERT_TRUE(shifted.has_value());
    EXPECT_EQ(shifted->virtualKey, 0xBF);
    EXPECT_EQ(shifted->shiftState, platform::shift_state::kShift);
    EXPECT_EQ(layout.keyForCharacter(U'\u00e9')->virtualKey, platform::vk::kPacket);
    EXPECT_FALSE(layout.keyForCharacter(U'\n').has_value());
}

}  // namespace
}  // namespace keyloom::wayland
