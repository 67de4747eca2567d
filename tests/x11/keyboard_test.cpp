// The X11 keyboard against a real server: layout tables, typing into xterm under several
// layouts at full speed, modifier state seen by xev, held keys, spare keycodes given back.

// gtest before Xlib, whose macros (None, Bool) clash with gtest names.
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/text/text.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_keyboard.h"
#include "platform/x11/x11_virtual_keys.h"
#include "support/caps_lock.h"
#include "support/printable.h"
#include "support/real_time_host.h"
#include "support/type_text.h"
#include "support/x_clients.h"

namespace keyloom::x11 {
namespace {

using namespace std::chrono_literals;
namespace vk = platform::vk;
using testing::runCommand;

constexpr std::uint8_t kShift = platform::shift_state::kShift;
constexpr std::uint8_t kOemSemicolon = 0xBA;

// The characters of keysyms: the legacy table (Latin-1, Greek, the euro, keysyms it lists
// twice), the Unicode range, and keys that type nothing.
TEST(KeysymCharacters, TheTableTheUnicodeRangeAndKeysThatTypeNothing) {
    const struct {
        KeySym keysym;
        char32_t character;
    } cases[] = {
        {XK_a, U'a'},
        {XK_asciitilde, U'~'},
        {XK_Ooblique, U'\u00d8'},
        {XK_oslash, U'\u00f8'},
        {XK_Greek_LAMBDA, U'\u039b'},
        {XK_EuroSign, U'\u20ac'},
        {0x1000416, U'\u0416'},
        {XK_F1, 0},
        {XK_Shift_L, 0},
        {NoSymbol, 0},
        {0xffffff, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(characterOfKeysym(c.keysym), c.character) << std::hex << c.keysym;
    }
}

// Every printable ASCII character, blanks and Enter (CR LF: the LF is skipped), and characters
// that a US layout has on no key.
const std::u32string kMixedText =
    U"The quick brown fox JUMPS over the lazy dog 0123456789\r\n"
    U"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ \t end\r\n"
    U"\u00e9\u20ac\u00fc\u2192\u4e2d caf\u00e9 \u00fcber 5\u20ac \u2192 \u4e2d\u6587\r\n";

// Keymap keycodes without any keysym.
std::vector<int> emptyKeycodeList(Display* display) {
    // XkbGetMap asks the server on every call and returns a new description owned by the caller,
    // so two calls around a change can be compared. Only the keysym part is requested, which is
    // what XkbKeyNumSyms reads.
    XkbDescPtr xkb = XkbGetMap(display, XkbKeySymsMask, XkbUseCoreKbd);
    std::vector<int> keycodes;
    // Both bounds are inclusive, hence <=.
    for (int keycode = xkb->min_key_code; keycode <= xkb->max_key_code; ++keycode) {
        if (XkbKeyNumSyms(xkb, keycode) == 0) {
            keycodes.push_back(keycode);
        }
    }
    // With True the whole description is freed, including its maps, and the part mask 0 is
    // ignored.
    XkbFreeKeyboard(xkb, 0, True);
    return keycodes;
}

int emptyKeycodes(Display* display) {
    return static_cast<int>(emptyKeycodeList(display).size());
}

// Gives each test its own connection, keyboard and event loop, while the X server and its keymap
// are shared by all of them. Whatever a test changes on the server therefore outlives it unless it
// is put back.
class X11KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        m_connection = X11Connection::open(nullptr, &error);
        ASSERT_NE(m_connection, nullptr) << error;
        // The dispatcher dereferences m_connection whenever events are served, so it is set only
        // after the connection is known to exist. Keymap changes reach the keyboard only while
        // m_host runs.
        m_host.setDispatcher([this] { m_connection->dispatchPendingEvents(); });
        m_keyboard = std::make_unique<X11Keyboard>(*m_connection, m_host);
        // The process id keeps test processes that run side by side from writing to the same file.
        m_output = "/tmp/keyloom-keyboard-test-" + std::to_string(getpid()) + ".out";
    }

    void TearDown() override {
        // Pending events are served before the check. A modifier left down would stay down on the
        // server and change what the next test types; the unary plus prints its code as a number
        // instead of a character.
        m_host.processPendingEvents();
        for (auto modifier : {vk::kShift, vk::kControl, vk::kMenu}) {
            EXPECT_FALSE(m_keyboard->isKeyDown(modifier)) << "modifier left down: " << +modifier;
        }
        // The keyboard holds references to the connection and the host, so it goes first, while
        // both still exist.
        m_keyboard.reset();
        unlink(m_output.c_str());
    }

    // Switches the server's layout and waits until the keyboard has rebuilt its maps.
    void setLayout(const std::string& arguments) {
        // The count is taken before the command runs, so the rebuild it causes cannot be missed.
        // Comparing with > also accepts several rebuilds for one command.
        const int before = m_keyboard->rebuilds();
        // Going through sh splits the arguments, so "-layout us -variant dvorak" reaches setxkbmap
        // as four words.
        runCommand({"sh", "-c", "setxkbmap " + arguments});
        ASSERT_TRUE(m_host.runUntil([&] { return m_keyboard->rebuilds() > before; }, 5s))
            << "no rebuild after setxkbmap " << arguments;
    }

    // Types `text` into a fresh raw xterm and returns what it received.
    std::string typeIntoXterm(const std::u32string& text) {
        testing::CatXterm xterm("keyloom-keyboard-test", m_output);
        // ASSERT_TRUE needs a function that returns void, so a missing focus is only recorded here
        // and typing goes on.
        EXPECT_TRUE(xterm.focus());
        testing::typeText(*m_keyboard, *m_keyboard, m_host, text);
        // The length to wait for comes from the expected bytes, not from text.size(), since one
        // character can take several bytes and the LF of a CR LF gives none.
        return xterm.waitForBytes(testing::rawXtermBytes(text).size(), 10s);
    }

    // Members are destroyed in reverse order, so the host declared first outlives the connection
    // and the keyboard that use it.
    testing::RealTimeHost m_host;
    std::unique_ptr<X11Connection> m_connection;
    std::unique_ptr<X11Keyboard> m_keyboard;
    std::string m_output;
};

// An empty stroke means that keyForCharacter must give no key at all, which differs from a stroke
// with vk::kPacket.
struct LayoutCase {
    char32_t character;
    std::optional<platform::KeyStroke> stroke;
};

// gtest finds PrintTo by the argument's type and uses it to show the parameter in failure
// messages.
void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << testing::printable(c.character);
}

class X11KeyboardUsLayoutTest : public X11KeyboardTest,
                                public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(X11KeyboardUsLayoutTest, CharacterGivesKeyAndShiftState) {
    const auto& c = GetParam();
    const auto stroke = m_keyboard->keyForCharacter(c.character);
    // Once both sides agree on having a value, testing `stroke` alone is enough to dereference
    // c.stroke as well.
    ASSERT_EQ(stroke.has_value(), c.stroke.has_value());
    if (stroke) {
        EXPECT_EQ(stroke->virtualKey, c.stroke->virtualKey);
        EXPECT_EQ(stroke->shiftState, c.stroke->shiftState);
    }
}

// The cases cover three outcomes. A character on the US layout gives its key and shift state, so
// '!' is key '1' with kShift; one the layout lacks, such as U+20AC, gives vk::kPacket without
// Shift; and LF, 0x01 and 0x7F give nothing, although CR, tab, backspace and escape have keys.
INSTANTIATE_TEST_SUITE_P(
    Characters, X11KeyboardUsLayoutTest,
    ::testing::Values(LayoutCase{U'a', {{'A', 0}}}, LayoutCase{U'A', {{'A', kShift}}},
                      LayoutCase{U'z', {{'Z', 0}}}, LayoutCase{U'0', {{'0', 0}}},
                      LayoutCase{U'!', {{'1', kShift}}}, LayoutCase{U')', {{'0', kShift}}},
                      LayoutCase{U';', {{kOemSemicolon, 0}}},
                      LayoutCase{U':', {{kOemSemicolon, kShift}}}, LayoutCase{U'/', {{0xBF, 0}}},
                      LayoutCase{U'?', {{0xBF, kShift}}}, LayoutCase{U'`', {{0xC0, 0}}},
                      LayoutCase{U'~', {{0xC0, kShift}}}, LayoutCase{U'[', {{0xDB, 0}}},
                      LayoutCase{U'\'', {{0xDE, 0}}}, LayoutCase{U'"', {{0xDE, kShift}}},
                      LayoutCase{U' ', {{vk::kSpace, 0}}}, LayoutCase{U'\r', {{vk::kReturn, 0}}},
                      LayoutCase{U'\t', {{vk::kTab, 0}}}, LayoutCase{U'\b', {{vk::kBack, 0}}},
                      LayoutCase{U'\x1b', {{vk::kEscape, 0}}}, LayoutCase{U'\n', std::nullopt},
                      LayoutCase{U'\x01', std::nullopt}, LayoutCase{U'\x7f', std::nullopt},
                      LayoutCase{U'\u00e9', {{vk::kPacket, 0}}},
                      LayoutCase{U'\u20ac', {{vk::kPacket, 0}}},
                      LayoutCase{U'\u4e2d', {{vk::kPacket, 0}}}));

struct ScanCodeCase {
    std::uint8_t virtualKey;
    std::uint16_t scanCode;
    std::string keyName;
};

void PrintTo(const ScanCodeCase& c, std::ostream* out) {
    *out << "vk " << +c.virtualKey << " " << c.keyName;
}

class X11KeyboardScanCodeTest : public X11KeyboardTest,
                                public ::testing::WithParamInterface<ScanCodeCase> {};

TEST_P(X11KeyboardScanCodeTest, VirtualKeyGivesScanCodeAndName) {
    const auto& c = GetParam();
    EXPECT_EQ(m_keyboard->scanCode(c.virtualKey), c.scanCode);
    // The name is looked up with the expected scan code, not the returned one, so a wrong scanCode
    // does not make this check fail too.
    EXPECT_EQ(m_keyboard->keyName(c.scanCode), c.keyName);
}

// Scan codes here are X keycodes minus 8: 'A' is keycode 38, which gives 30 or 0x1E. vk::kPacket
// belongs to no fixed key, so it has scan code 0, and that code has an empty name.
INSTANTIATE_TEST_SUITE_P(
    Keys, X11KeyboardScanCodeTest,
    ::testing::Values(
        ScanCodeCase{'A', 0x1E, "A"}, ScanCodeCase{'Q', 0x10, "Q"}, ScanCodeCase{'1', 0x02, "1"},
        ScanCodeCase{'0', 0x0B, "0"}, ScanCodeCase{kOemSemicolon, 0x27, ";"},
        ScanCodeCase{0xBC, 0x33, ","}, ScanCodeCase{vk::kReturn, 0x1C, "Return"},
        ScanCodeCase{vk::kSpace, 0x39, "Space"}, ScanCodeCase{vk::kShift, 0x2A, "Shift_L"},
        ScanCodeCase{vk::kControl, 0x1D, "Control_L"}, ScanCodeCase{vk::kMenu, 0x38, "Alt_L"},
        ScanCodeCase{vk::kF1, 0x3B, "F1"}, ScanCodeCase{vk::kF12, 0x58, "F12"},
        ScanCodeCase{vk::kUp, 0x67, "Up"}, ScanCodeCase{vk::kDelete, 0x6F, "Delete"},
        ScanCodeCase{0x60, 0x52, "KP_Insert"}, ScanCodeCase{vk::kPacket, 0, ""}));

TEST_F(X11KeyboardTest, TypesMixedTextIntoXtermAtFullSpeed) {
    // Comparing the whole byte string catches lost, doubled and swapped characters alike.
    EXPECT_EQ(typeIntoXterm(kMixedText), testing::rawXtermBytes(kMixedText));
}

TEST_F(X11KeyboardTest, CapsLockChangesNoLetterAndStaysOn) {
    testing::CapsLockOnForTest capsLock;
    ASSERT_TRUE(capsLock.on()) << "the server did not take Caps Lock";
    // The prefix mixes cases so that a lock taking effect shows at once: "Hello" would arrive as
    // "hELLO".
    const std::u32string text = U"Hello World 123 abc\r" + kMixedText;
    EXPECT_EQ(typeIntoXterm(text), testing::rawXtermBytes(text));
    EXPECT_TRUE(testing::capsLockOn()) << "Caps Lock is off after typing";
}

TEST_F(X11KeyboardTest, CapsLockComesBackWhileTypingPauses) {
    testing::CapsLockOnForTest capsLock;
    ASSERT_TRUE(capsLock.on()) << "the server did not take Caps Lock";
    testing::CatXterm xterm("keyloom-keyboard-test", m_output);
    ASSERT_TRUE(xterm.focus());
    // Presses and releases one key without calling typingFinished, so the keyboard is not told
    // that typing has ended. The wait below then shows that a pause alone brings the lock back.
    const auto typeKey = [&](std::uint8_t virtualKey) {
        testing::injectKey(*m_keyboard, *m_keyboard, virtualKey, false);
        testing::injectKey(*m_keyboard, *m_keyboard, virtualKey, true);
    };
    typeKey('A');
    // A script pausing (or waiting on its input box) is no typing: the user's lock is back.
    EXPECT_TRUE(m_host.runUntil([] { return testing::capsLockOn(); }, 2s))
        << "Caps Lock stays off while typing pauses";
    // The lock is on again at this point, so a lowercase "b" in the xterm shows that typing after
    // a pause deals with it anew.
    typeKey('B');
    m_keyboard->typingFinished();
    EXPECT_TRUE(xterm.waitForText("ab", 5s)) << xterm.text();
    EXPECT_TRUE(testing::capsLockOn());
}

// The lock is known from the server's state events, and from the keyboard's own changes: a
// run that starts at once after the last one gave the lock back still finds it on, and the
// first key of a run waits for no answer of the server.
TEST_F(X11KeyboardTest, CapsLockIsKnownAtTheFirstKeyOfARunWithoutAskingTheServer) {
    testing::CatXterm xterm("keyloom-keyboard-test", m_output);
    ASSERT_TRUE(xterm.focus());
    Display* display = m_connection->display();
    const auto requestsOfAPress = [&](std::uint8_t virtualKey) {
        const unsigned long before = NextRequest(display);
        testing::injectKey(*m_keyboard, *m_keyboard, virtualKey, false);
        const unsigned long requests = NextRequest(display) - before;
        testing::injectKey(*m_keyboard, *m_keyboard, virtualKey, true);
        m_keyboard->typingFinished();
        return requests;
    };
    EXPECT_EQ(requestsOfAPress('A'), 1u) << "more than the key itself with Caps Lock off";
    {
        testing::CapsLockOnForTest capsLock;
        ASSERT_TRUE(capsLock.on()) << "the server did not take Caps Lock";
        // No event is served between the runs: the second learns from the first's change.
        for (const std::uint8_t virtualKey : {'B', 'C'}) {
            testing::injectKey(*m_keyboard, *m_keyboard, virtualKey, false);
            testing::injectKey(*m_keyboard, *m_keyboard, virtualKey, true);
            m_keyboard->typingFinished();
        }
        EXPECT_TRUE(xterm.waitForText("abc", 5s)) << xterm.text();
        EXPECT_TRUE(testing::capsLockOn()) << "Caps Lock is off after typing";
    }
    m_host.processPendingEvents();
    EXPECT_EQ(requestsOfAPress('D'), 1u) << "the lock the user turned off is taken for on";
    EXPECT_TRUE(xterm.waitForText("abcd", 5s)) << xterm.text();
}

TEST_F(X11KeyboardTest, MapsEachForeignCharacterOnceAndGivesTheKeycodesBack) {
    const int emptyBefore = emptyKeycodes(m_connection->display());
    const int rebuildsBefore = m_keyboard->rebuilds();
    // Seven characters but only two different ones, so exactly two keymap changes are expected;
    // one change per character would give seven.
    const std::u32string text = U"\u00e9\u00e9\u20ac\u00e9\u20ac\u20ac\u00e9";
    EXPECT_EQ(typeIntoXterm(text), testing::rawXtermBytes(text));
    EXPECT_EQ(m_keyboard->keymapChanges(), 2);
    // Straight after typing, both keycodes are still taken.
    EXPECT_EQ(emptyKeycodes(m_connection->display()), emptyBefore - 2);

    // The keycodes come back only after some idle time, and events have to be served meanwhile.
    // The rebuild count must not move, because the keyboard's own changes also come back to it as
    // keymap notifications.
    m_host.runFor(2500ms);
    EXPECT_EQ(emptyKeycodes(m_connection->display()), emptyBefore);
    EXPECT_EQ(m_keyboard->rebuilds(), rebuildsBefore) << "own keymap changes were taken as foreign";
}

TEST_F(X11KeyboardTest, KeyboardClosedRightAfterTypingGivesTheKeycodesBackAfterwards) {
    const int emptyBefore = emptyKeycodes(m_connection->display());
    const std::u32string text = U"\u00e9\u20ac\u2192\u4e2d";
    testing::CatXterm xterm("keyloom-keyboard-test", m_output);
    ASSERT_TRUE(xterm.focus());
    {
        // A second connection with its own keyboard, so that closing them leaves the fixture's
        // connection free to inspect the server. At the end of the block the keyboard is destroyed
        // first, then the host, then the connection.
        auto connection = X11Connection::open(nullptr, nullptr);
        testing::RealTimeHost host([&] { connection->dispatchPendingEvents(); });
        X11Keyboard keyboard(*connection, host);
        testing::typeText(keyboard, keyboard, host, text);
    }
    // No events are served between the block and this count, so the keycodes must have been given
    // back by the time the keyboard was destroyed.
    EXPECT_EQ(emptyKeycodes(m_connection->display()), emptyBefore);
    // The text is read only after the keyboard is gone: giving the keycodes back too early would
    // let the xterm look up keys that no longer carry their characters.
    EXPECT_EQ(xterm.waitForBytes(testing::rawXtermBytes(text).size(), 5s),
              testing::rawXtermBytes(text));
}

TEST_F(X11KeyboardTest, AnotherClientsKeymapChangeRebuildsTheLayout) {
    // A keycode without keysyms is used, so no existing key is overwritten and clearing it later
    // restores the old state.
    const std::string keycode = std::to_string(emptyKeycodeList(m_connection->display()).back());
    const int before = m_keyboard->rebuilds();
    runCommand({"xmodmap", "-e", "keycode " + keycode + " = eacute Eacute"});
    ASSERT_TRUE(m_host.runUntil([&] { return m_keyboard->rebuilds() > before; }, 5s));
    // The answers are collected while the foreign mapping exists and checked only after it is
    // removed, so a failing check below cannot leave it on the server.
    const auto eacute = m_keyboard->keyForCharacter(U'\u00e9');
    const auto capital = m_keyboard->keyForCharacter(U'\u00c9');
    const auto scanCode = eacute ? m_keyboard->scanCode(eacute->virtualKey) : 0;
    runCommand({"xmodmap", "-e", "keycode " + keycode + " ="});
    // Serves events so that the removal reaches the keyboard before the last check.
    m_host.runFor(300ms);

    ASSERT_TRUE(eacute.has_value() && capital.has_value());
    EXPECT_NE(eacute->virtualKey, vk::kPacket);
    EXPECT_EQ(eacute->shiftState, 0);
    EXPECT_EQ(capital->virtualKey, eacute->virtualKey);
    EXPECT_EQ(capital->shiftState, kShift);
    // The key is reported like any other, as its keycode minus 8: keycode 255 would give scan code
    // 247.
    EXPECT_EQ(scanCode, std::stoi(keycode) - 8);
    // With the mapping gone, the character is foreign again.
    EXPECT_EQ(m_keyboard->keyForCharacter(U'\u00e9')->virtualKey, vk::kPacket);
}

TEST_F(X11KeyboardTest, MoreForeignCharactersThanSpareKeycodesStillArriveExactly) {
    const int spare = emptyKeycodes(m_connection->display());
    std::u32string text;
    // Gives spare + 10 different characters, more than can be mapped at the same time. With 40
    // spare keycodes that makes 50 characters, and 100 once the text is doubled.
    for (char32_t ch = 0x4E00; ch < 0x4E00 + static_cast<char32_t>(spare) + 10; ++ch) {
        text += ch;
    }
    text += text;
    EXPECT_EQ(typeIntoXterm(text), testing::rawXtermBytes(text));
    // More changes than spare keycodes means that at least one keycode was given a second
    // character while the text was typed.
    EXPECT_GT(m_keyboard->keymapChanges(), spare) << "no keycode was taken over";
}

// Modifiers are listed in the order they are pressed. The state and keysym are those expected of
// the final 'A' press, not of the modifiers.
struct ModifierCase {
    std::vector<std::uint8_t> modifiers;
    unsigned xState;
    std::string keysym;
};

void PrintTo(const ModifierCase& c, std::ostream* out) {
    *out << c.keysym << " state " << c.xState;
}

class X11KeyboardModifierTest : public X11KeyboardTest,
                                public ::testing::WithParamInterface<ModifierCase> {};

TEST_P(X11KeyboardModifierTest, XevSeesTheModifierState) {
    const auto& c = GetParam();
    const std::string log = m_output + ".xev";
    {
        auto xev = testing::startXev("keyloom-xev-test", log);
        ASSERT_TRUE(xev->focus());
        for (auto modifier : c.modifiers) {
            testing::injectKey(*m_keyboard, *m_keyboard, modifier, false);
        }
        testing::injectKey(*m_keyboard, *m_keyboard, 'A', false);
        testing::injectKey(*m_keyboard, *m_keyboard, 'A', true);
        // Released in reverse order, as nested key combinations are.
        for (auto it = c.modifiers.rbegin(); it != c.modifiers.rend(); ++it) {
            testing::injectKey(*m_keyboard, *m_keyboard, *it, true);
        }
        // xev writes its log on its own time, so the wait happens while it is still running. The
        // result is not used, because the checks below report a missing press.
        m_host.runUntil(
            [&] {
                for (const auto& press : testing::parseXevKeyPresses(testing::readFile(log))) {
                    if (press.keysym == c.keysym) {
                        return true;
                    }
                }
                return false;
            },
            5s);
    }
    const auto presses = testing::parseXevKeyPresses(testing::readFile(log));
    unlink(log.c_str());
    // Guards the calls to back() below, which need at least one press.
    ASSERT_FALSE(presses.empty());
    EXPECT_EQ(presses.back().keysym, c.keysym);
    // The low eight bits hold the modifiers, from ShiftMask to Mod5Mask; mouse buttons and the
    // keyboard group lie above them. Control with Shift gives 4 | 1 = 5, and a Caps Lock left on
    // would add 2 and fail the test.
    EXPECT_EQ(presses.back().state & 0xFF, c.xState);
    // One press per modifier plus the 'A': Control with Shift gives three, so a repeated or
    // additional press is noticed.
    EXPECT_EQ(presses.size(), c.modifiers.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(
    States, X11KeyboardModifierTest,
    ::testing::Values(ModifierCase{{}, 0, "a"}, ModifierCase{{vk::kShift}, ShiftMask, "A"},
                      ModifierCase{{vk::kControl}, ControlMask, "a"},
                      ModifierCase{{vk::kMenu}, Mod1Mask, "a"},
                      ModifierCase{{vk::kControl, vk::kShift}, ControlMask | ShiftMask, "A"}));

struct HeldKeyCase {
    std::string xdotoolKey;
    std::uint8_t virtualKey;
};

void PrintTo(const HeldKeyCase& c, std::ostream* out) {
    *out << c.xdotoolKey;
}

class X11KeyboardHeldKeyTest : public X11KeyboardTest,
                               public ::testing::WithParamInterface<HeldKeyCase> {};

TEST_P(X11KeyboardHeldKeyTest, IsKeyDownFollowsAKeyHeldElsewhere) {
    const auto& c = GetParam();
    EXPECT_FALSE(m_keyboard->isKeyDown(c.virtualKey));
    runCommand({"xdotool", "keydown", c.xdotoolKey});
    // No events are served after xdotool returns, so isKeyDown has to know the state without help
    // from the event loop.
    EXPECT_TRUE(m_keyboard->isKeyDown(c.virtualKey));
    // A key that was not pressed must stay up. 'A' serves for this, except in the case that holds
    // 'A' itself, which checks 'B'.
    EXPECT_FALSE(m_keyboard->isKeyDown(c.virtualKey == 'A' ? 'B' : 'A'));
    runCommand({"xdotool", "keyup", c.xdotoolKey});
    EXPECT_FALSE(m_keyboard->isKeyDown(c.virtualKey));
}

// The left and right keys of Shift and Control share one virtual key, so holding either one must
// count.
INSTANTIATE_TEST_SUITE_P(Keys, X11KeyboardHeldKeyTest,
                         ::testing::Values(HeldKeyCase{"Shift_L", vk::kShift},
                                           HeldKeyCase{"Shift_R", vk::kShift},
                                           HeldKeyCase{"Control_L", vk::kControl},
                                           HeldKeyCase{"Control_R", vk::kControl},
                                           HeldKeyCase{"Alt_L", vk::kMenu}, HeldKeyCase{"a", 'A'},
                                           HeldKeyCase{"F5", 0x74}));

// `name` becomes part of the test's name, so it may hold only letters, digits and underscores.
struct OtherLayoutCase {
    std::string name;
    std::string setxkbmapArguments;
    std::uint8_t virtualKey;    // a key that moved against US ...
    std::uint16_t scanCode;     // ... to this place
    std::string keyName;        // ... where it has this name
    char32_t character;         // a character that needs Shift ...
    std::uint8_t characterKey;  // ... on this key
    std::u32string nativeText;  // text of the layout's own letters
};

void PrintTo(const OtherLayoutCase& c, std::ostream* out) {
    *out << c.name;
}

// Tests that switch the server's layout; US comes back afterwards.
class X11KeyboardRelayoutTest : public X11KeyboardTest {
protected:
    void TearDown() override {
        // Must come before the base TearDown, which destroys the keyboard that setLayout waits on.
        setLayout("us");
        X11KeyboardTest::TearDown();
    }
};

TEST_F(X11KeyboardRelayoutTest, ReleaseGoesToThePressedKeyAcrossALayoutChange) {
    // On us this holds the key with scan code 0x15. Under de the same key is Z, so 'Z' must read
    // as down after the change.
    testing::injectKey(*m_keyboard, *m_keyboard, 'Y', false);
    EXPECT_TRUE(m_keyboard->isKeyDown('Y'));
    setLayout("de");  // Y and Z swap places
    EXPECT_TRUE(m_keyboard->isKeyDown('Z'));
    // The release has to reach the key that was pressed. Looking 'Y' up anew under de would
    // release the key at 0x2C instead and leave the held one down.
    testing::injectKey(*m_keyboard, *m_keyboard, 'Y', true);
    EXPECT_FALSE(m_keyboard->isKeyDown('Z'));
    EXPECT_FALSE(m_keyboard->isKeyDown('Y'));
}

TEST_F(X11KeyboardRelayoutTest, FollowsTheActiveGroup) {
    // Both layouts are loaded as groups of one keymap, with us active first, so Z is at 0x2C.
    setLayout("-layout us,de");
    EXPECT_EQ(m_keyboard->scanCode('Z'), 0x2C);
    const int before = m_keyboard->rebuilds();
    // Only the active group changes here, not the keymap, and this too must trigger a rebuild. Z
    // then moves to 0x15, its place under de.
    XkbLockGroup(m_connection->display(), XkbUseCoreKbd, 1);
    // Xlib buffers requests, so the flush sends the lock to the server now.
    XFlush(m_connection->display());
    ASSERT_TRUE(m_host.runUntil([&] { return m_keyboard->rebuilds() > before; }, 5s));
    EXPECT_EQ(m_keyboard->scanCode('Z'), 0x15);
    EXPECT_EQ(m_keyboard->keyForCharacter(U'\u00f6')->virtualKey, 0xBA);
    EXPECT_EQ(typeIntoXterm(kMixedText), testing::rawXtermBytes(kMixedText));
    XkbLockGroup(m_connection->display(), XkbUseCoreKbd, 0);
    XFlush(m_connection->display());
}

class X11KeyboardLayoutChangeTest : public X11KeyboardRelayoutTest,
                                    public ::testing::WithParamInterface<OtherLayoutCase> {};

TEST_P(X11KeyboardLayoutChangeTest, LayoutIsRebuiltAndTypesExactly) {
    const auto& c = GetParam();
    setLayout(c.setxkbmapArguments);
    EXPECT_EQ(m_keyboard->scanCode(c.virtualKey), c.scanCode);
    EXPECT_EQ(m_keyboard->keyName(c.scanCode), c.keyName);
    const auto stroke = m_keyboard->keyForCharacter(c.character);
    ASSERT_TRUE(stroke.has_value());
    EXPECT_EQ(stroke->virtualKey, c.characterKey);
    EXPECT_EQ(stroke->shiftState, kShift);
    // The layout's own letters must be found on real keys; vk::kPacket would mean they are treated
    // as foreign although a key types them.
    for (char32_t ch : c.nativeText) {
        EXPECT_NE(m_keyboard->keyForCharacter(ch)->virtualKey, vk::kPacket)
            << "U+" << std::hex << static_cast<unsigned>(ch) << " is on the layout";
    }
    // Typing goes on with the mixed text, so keys of the layout and characters it lacks are used
    // together. On ru, for instance, the Latin letters have no key.
    const std::u32string text = c.nativeText + U"\r" + kMixedText;
    EXPECT_EQ(typeIntoXterm(text), testing::rawXtermBytes(text));
}

// Each row names a key that moved and a character that needs Shift. On fr, A sits at 0x10, where
// us has Q, and the digit 1 is the shifted side of its key; on dvorak, S sits at 0x27, the place
// of the us semicolon.
INSTANTIATE_TEST_SUITE_P(
    Layouts, X11KeyboardLayoutChangeTest,
    ::testing::Values(OtherLayoutCase{"de", "de", 'Z', 0x15, "Z", U'&', '6',
                                      U"Gr\u00fc\u00dfe \u00e4\u00f6\u00fc \u00c4\u00d6\u00dc"},
                      OtherLayoutCase{"fr", "fr", 'A', 0x10, "A", U'1', '1',
                                      U"\u00e0 \u00e9t\u00e9 o\u00f9 \u00e7a"},
                      OtherLayoutCase{"dvorak", "-layout us -variant dvorak", 'S', 0x27, "S", U':',
                                      0xBA, U"Pack my box"},
                      OtherLayoutCase{
                          "ru", "ru", 'Q', 0x10, "\u0419", U'\u0419', 'Q',
                          U"\u0421\u044a\u0435\u0448\u044c \u0436\u0435 \u0435\u0449\u0451 "
                          U"\u044d\u0442\u0438\u0445 \u043c\u044f\u0433\u043a\u0438\u0445"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace keyloom::x11
