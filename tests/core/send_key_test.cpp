// The keystroke sender: key strings against the key events they inject and the errors they
// raise, on the simulated US keyboard.

#include "core/playback/send_key.h"

#include <gtest/gtest.h>

#include "core/error.h"
#include "core/key_events.h"
#include "core/text/text.h"
#include "platform/sim/sim_host.h"
#include "platform/sim/sim_keyboard.h"
#include "support/printable.h"

namespace keyloom {
namespace {

namespace vk = platform::vk;
namespace shift_state = platform::shift_state;

// One call of Send, and optionally a second one. `events` lists presses as "+" and releases as
// "-"; `typed` is what the simulated keyboard makes of them, with named keys in braces and key
// combinations in angle brackets.
struct SendCase {
    const char* keys;
    bool tokensOnly;
    const char* events;
    const char* error;  // "" when Send succeeds
    const char* typed;
    const char* then = nullptr;  // a second Send, to see modifiers left pending
    const char* thenEvents = "";
};

void PrintTo(const SendCase& c, std::ostream* out) {
    *out << testing::printable(c.keys) << (c.tokensOnly ? " tokens only" : "");
    // Cases may share their first string, so the second one is printed as well when there is one.
    if (c.then != nullptr) {
        *out << " then " << testing::printable(c.then);
    }
}

// Common ground for the suites below; the parameter is the type of their cases. GoogleTest builds
// a new object for each test, so the keyboard and the host always start out fresh.
template <typename Case>
class SenderTest : public ::testing::TestWithParam<Case> {
protected:
    SenderTest() {
        // The tokens-only switch and the pending modifiers belong to the process, not to a sender.
        // Without the reset, a case that ends in "^" would add Ctrl to the first key of the next
        // test.
        TSendKey::resetProcessState();
        // Characters this US layout gives through other shift states.
        keyboard.mapCharacter(U'€', {'E', shift_state::kCtrl | shift_state::kAlt});
        // Three bits at once: Shift comes on top of the Ctrl and Alt that make up AltGr.
        keyboard.mapCharacter(U'§',
                              {'S', shift_state::kCtrl | shift_state::kAlt | shift_state::kShift});
        // Ctrl without Alt is no AltGr, so this one arrives as the combination <^~K> and not as a
        // character.
        keyboard.mapCharacter(U'µ', {'K', shift_state::kCtrl | shift_state::kShift});
        keyboard.mapCharacter(U'¶', {'P', shift_state::kCtrl});
        keyboard.mapCharacter(U'¤', {'J', shift_state::kAlt});
    }
    // Resets again, so that tests outside this fixture find nothing pending either.
    ~SenderTest() override { TSendKey::resetProcessState(); }

    // Returns the message instead of letting the exception out, so a test can go on to check the
    // keys sent before the error; "" means that Send succeeded.
    std::string sendCapturingError(TSendKey& sender, const char* keys) {
        try {
            sender.Send(text::toUtf32(keys));
        } catch (const Error& error) {
            return error.what();
        }
        return "";
    }

    sim::SimHost host;
    sim::SimKeyboard keyboard;
};

class SendKeyTest : public SenderTest<SendCase> {};

TEST_P(SendKeyTest, InjectsTheKeyEventsOfTheString) {
    const SendCase& c = GetParam();
    // The one simulated keyboard fills both keyboard arguments, so the layout it reports and the
    // events it receives are in the same object.
    TSendKey sender(keyboard, keyboard, host);
    sender.setTokensOnly(c.tokensOnly);

    // Runs first, as the checks below look at what it injected. Keys before an error stay sent:
    // "a{" gives +A -A and then "No Closing brackets".
    EXPECT_EQ(sendCapturingError(sender, c.keys), c.error);
    // Modifiers go down in the order Alt, Ctrl, Shift, whatever order the string gives:
    // "^@{DELETE}" starts with +Alt +Ctrl. A pending Shift is pressed and released twice, as in
    // "~a", while the Shift of a capital alone comes once.
    EXPECT_EQ(test::describeKeyEvents(keyboard.events), c.events);
    EXPECT_EQ(keyboard.typedText(), c.typed);
    // Holds after an error too: no modifier may stay pressed.
    EXPECT_TRUE(keyboard.keysLeftDown().empty());

    if (c.then != nullptr) {
        // Leaves just the events of the second call to be compared; the typed text is not checked
        // again.
        keyboard.events.clear();
        TSendKey other(keyboard, keyboard, host);  // pending modifiers are process-wide
        EXPECT_EQ(sendCapturingError(other, c.then), "");
        EXPECT_EQ(test::describeKeyEvents(keyboard.events), c.thenEvents);
    }
}

// A single brace is a character only when it is the whole string; "{{" already looks for a closing
// brace. That search covers names of up to seven characters, so {ABCDEFG} is an invalid token
// while {ABCDEFGH} counts as unclosed. A modifier read before an error stays pending, as "^{"
// followed by "a" shows. In "^€" Ctrl goes down twice, once for the prefix and once for the
// character's own shift state.
const SendCase kSendCases[] = {
    {"a", false, "+A -A", "", "a"},
    {"A", false, "+Shift +A -A -Shift", "", "A"},
    {"1!", false, "+1 -1 +Shift +1 -1 -Shift", "", "1!"},
    {" ", false, "+Space -Space", "", " "},
    {"\r", false, "+Enter -Enter", "", "\n"},
    {"\t", false, "+Tab -Tab", "", "\t"},
    {"\n", false, "", "", ""},  // no key gives a line feed: skipped
    {"é", false, "+Pk(é) -Pk(é)", "", "é"},
    // Braces: alone they are characters; otherwise they enclose a key name.
    {"{", false, "+Shift +[ -[ -Shift", "", "{"},
    {"}", false, "+Shift +] -] -Shift", "", "}"},
    {"{{", false, "", "No Closing brackets", ""},
    {"a}", false, "+A -A", "Invalid token", "a"},
    {"a{", false, "+A -A", "No Closing brackets", "a"},
    {"{ENT", false, "", "No Closing brackets", ""},
    {"{ABCDEFGH}", false, "", "No Closing brackets", ""},
    {"{ABCDEFG}", false, "", "Invalid token", ""},
    {"{}", false, "", "Invalid token", ""},
    {"{ENTER}", false, "+Enter -Enter", "", "\n"},
    {"{enter}", false, "+Enter -Enter", "", "\n"},
    {"{Enter}", false, "+Enter -Enter", "", "\n"},
    {"{ESCAPE}{ESC}", false, "+Esc -Esc +Esc -Esc", "", "{ESC}{ESC}"},
    {"{DEL}{DELETE}{INSERT}", false, "+Del -Del +Del -Del +Ins -Ins", "",
     "{DELETE}{DELETE}{INSERT}"},
    {"{PGUP}{PGDN}{HOME}{END}", false, "+PgUp -PgUp +PgDn -PgDn +Home -Home +End -End", "",
     "{PGUP}{PGDN}{HOME}{END}"},
    {"{UP}{DN}{DOWN}{L}{LEFT}{R}{RIGHT}", false,
     "+Up -Up +Down -Down +Down -Down +Left -Left +Left -Left +Right -Right +Right -Right", "",
     "{UP}{DOWN}{DOWN}{LEFT}{LEFT}{RIGHT}{RIGHT}"},
    {"{F1}{f12}{SPACE}{BKSP}{TAB}{PRTSC}", false,
     "+F1 -F1 +F12 -F12 +Space -Space +Bksp -Bksp +Tab -Tab +PrtSc -PrtSc", "",
     "{F1}{F12} {BKSP}\t{PRTSC}"},
    // Only the capitalised modifier names act as modifiers.
    {"{ALT}f", false, "+Alt +F -F -Alt", "", "<@F>"},
    {"{alt}f", false, "+Alt -Alt +F -F", "", "{ALT}f"},
    {"{MENU}", false, "+Alt -Alt", "", "{ALT}"},
    {"{Ctrl}", false, "+Ctrl -Ctrl", "", "{CTRL}"},
    {"{Shift}", false, "+Shift -Shift", "", "{SHIFT}"},
    {"{CTRL}c", false, "+Ctrl +C -C -Ctrl", "", "<^C>"},
    {"{SHIFT}a", false, "+Shift +Shift +A -A -Shift -Shift", "", "A"},
    {"{ALT}{CTRL}{SHIFT}x", false, "+Alt +Ctrl +Shift +Shift +X -X -Shift -Shift -Ctrl -Alt", "",
     "<^@~X>"},
    // Prefixes.
    {"^a", false, "+Ctrl +A -A -Ctrl", "", "<^A>"},
    {"^A", false, "+Ctrl +A -A -Ctrl", "", "<^A>"},  // Ctrl drops the capital's Shift
    {"~a", false, "+Shift +Shift +A -A -Shift -Shift", "", "A"},
    {"~A", false, "+Shift +Shift +A -A -Shift -Shift", "", "A"},
    {"@f", false, "+Alt +F -F -Alt", "", "<@F>"},
    {"^@{DELETE}", false, "+Alt +Ctrl +Del -Del -Ctrl -Alt", "", "<^@{DELETE}>"},
    {"^~{ESC}", false, "+Ctrl +Shift +Shift +Esc -Esc -Shift -Shift -Ctrl", "", "<^~{ESC}>"},
    {"~@{F10}", false, "+Alt +Shift +Shift +F10 -F10 -Shift -Shift -Alt", "", "<@~{F10}>"},
    {"~{UP}", false, "+Shift +Shift +Up -Up -Shift -Shift", "", "<~{UP}>"},
    // Modifiers left pending apply to the next key typed by any later call.
    {"^", false, "", "", "", "b", "+Ctrl +B -B -Ctrl"},
    {"~@", false, "", "", "", "{ENTER}", "+Alt +Shift +Shift +Enter -Enter -Shift -Shift -Alt"},
    {"^{", false, "", "No Closing brackets", "", "a", "+Ctrl +A -A -Ctrl"},
    {"a^}", false, "+A -A", "Invalid token", "a", "{TAB}", "+Ctrl +Tab -Tab -Ctrl"},
    // Cleared once a key has been typed.
    {"^a", false, "+Ctrl +A -A -Ctrl", "", "<^A>", "a", "+A -A"},
    // TokensOnly: the prefixes are characters, braces keep their meaning.
    {"a^b@c~d", true,
     "+A -A +Shift +6 -6 -Shift +B -B +Shift +2 -2 -Shift +C -C +Shift +` -` -Shift +D -D", "",
     "a^b@c~d"},
    {"{TAB}", true, "+Tab -Tab", "", "\t"},
    {"^{X}", true, "+Shift +6 -6 -Shift", "Invalid token", "^"},
    // Shift states other than Shift alone, as a layout reports them for a character.
    {"€", false, "+Ctrl +Alt +E -E -Ctrl -Alt", "", "€"},  // AltGr
    {"§", false, "+Shift +Ctrl +Alt +Shift +S -S -Shift -Shift -Ctrl -Alt", "", "§"},
    {"µ", false, "+Ctrl +Shift +Shift +K -K -Shift -Shift -Ctrl", "", "<^~K>"},
    {"¶", false, "+Ctrl +P -P -Ctrl", "", "<^P>"},
    {"¤", false, "+J -J", "", "j"},  // the Alt bit alone is never pressed
    {"^€", false, "+Ctrl +Ctrl +Alt +E -E -Ctrl -Ctrl -Alt", "", "€"},
};

INSTANTIATE_TEST_SUITE_P(KeyStrings, SendKeyTest, ::testing::ValuesIn(kSendCases));

// The empty string has a result of its own, -1, where other successful calls return 0, and it
// leaves before the message pump.
TEST_F(SendKeyTest, EmptyStringReturnsMinusOneAndPumpsNothing) {
    TSendKey sender(keyboard, keyboard, host);
    EXPECT_EQ(sender.Send(U""), -1);
    EXPECT_EQ(host.pumpCount(), 0);
    EXPECT_TRUE(keyboard.events.empty());
}

// The count goes up by one for each call, not for each key: four keys in the first string, one
// pump.
TEST_F(SendKeyTest, EveryNonEmptyStringEndsWithOnePump) {
    TSendKey sender(keyboard, keyboard, host);
    EXPECT_EQ(sender.Send(U"abc{ENTER}"), 0);
    EXPECT_EQ(host.pumpCount(), 1);
    EXPECT_EQ(sender.Send(U"^"), 0);  // nothing typed, still one pump
    EXPECT_EQ(host.pumpCount(), 2);
    // No key gives a line feed, so nothing is injected, yet the string is not empty and the pump
    // still runs.
    EXPECT_EQ(sender.Send(U"\n"), 0);
    EXPECT_EQ(host.pumpCount(), 3);
}

// The exception leaves Send before it reaches the pump, even though a and b came before the faulty
// brace.
TEST_F(SendKeyTest, NoPumpAfterAnError) {
    TSendKey sender(keyboard, keyboard, host);
    EXPECT_THROW(sender.Send(U"ab{"), Error);
    EXPECT_EQ(host.pumpCount(), 0);
}

TEST_F(SendKeyTest, OnlyTheFirst255CharactersAreRead) {
    TSendKey sender(keyboard, keyboard, host);
    // 254 times a and one b make 255. Were the 256th character read, the open brace would raise an
    // error and end the test.
    sender.Send(std::u32string(254, U'a') + U"b{");  // the brace lies beyond the limit
    EXPECT_EQ(keyboard.typedText(), std::string(254, 'a') + "b");
}

// Sets the switch through one sender and reads it through the other, in both directions.
TEST_F(SendKeyTest, TokensOnlyIsSharedByEveryInstance) {
    TSendKey first(keyboard, keyboard, host);
    TSendKey second(keyboard, keyboard, host);
    first.setTokensOnly(true);
    EXPECT_TRUE(second.TokensOnly());
    // As a token "^" is typed at once; with the switch off it would only be left pending and the
    // typed text would stay empty.
    second.Send(U"^");
    EXPECT_EQ(keyboard.typedText(), "^");
    second.setTokensOnly(false);
    EXPECT_FALSE(first.TokensOnly());
}

// `virtualKey` selects the events to check, which need not be those of the key typed: for "^b" it
// is Ctrl.
struct ExtendedCase {
    const char* keys;
    std::uint8_t virtualKey;
    bool extended;
};

void PrintTo(const ExtendedCase& c, std::ostream* out) {
    *out << testing::printable(c.keys);
}

class ExtendedKeyTest : public SenderTest<ExtendedCase> {};

// Scan codes of 0x20 and above carry the extended-key flag, on press and release alike.
TEST_P(ExtendedKeyTest, ScanCodeDecidesTheExtendedFlag) {
    const ExtendedCase& c = GetParam();
    TSendKey sender(keyboard, keyboard, host);
    sender.Send(text::toUtf32(c.keys));
    // Counts the matching events, since a loop that met none would otherwise pass without having
    // checked anything.
    int seen = 0;
    for (const auto& event : keyboard.events) {
        // Skips the other keys of the string, whose scan codes may lie on the other side of the
        // limit.
        if (event.virtualKey == c.virtualKey) {
            ++seen;
            EXPECT_EQ(event.scanCode, keyboard.scanCode(c.virtualKey));
            EXPECT_EQ(event.extended, c.extended) << c.keys;
        }
    }
    // One press and one release.
    EXPECT_EQ(seen, 2);
}

// The limit is met from both sides: a has 0x1E and stays plain, d has 0x20 and is flagged,
// although both are letters. The modifiers tested are Ctrl and Alt; a pending Shift is pressed
// twice and would give four events instead of two.
INSTANTIATE_TEST_SUITE_P(Keys, ExtendedKeyTest,
                         ::testing::Values(ExtendedCase{"{UP}", vk::kUp, true},
                                           ExtendedCase{"{DELETE}", vk::kDelete, true},
                                           ExtendedCase{"{ENTER}", vk::kReturn, false},
                                           ExtendedCase{"{ESC}", vk::kEscape, false},
                                           ExtendedCase{"a", 'A', false},  // 0x1E
                                           ExtendedCase{"d", 'D', true},   // 0x20
                                           ExtendedCase{" ", vk::kSpace, true},
                                           ExtendedCase{"{F1}", 0x70, true},
                                           ExtendedCase{"^b", vk::kControl, false},  // 0x1D
                                           ExtendedCase{"@b", vk::kMenu, true}));

}  // namespace
}  // namespace keyloom
