// The hotkey field's logic on the simulated US keyboard: which keys make a hotkey value, the
// text shown while a combination is pressed, and who holds a combination already.

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "core/catalogue/catalogue_keys.h"
#include "core/catalogue/hotkey_value.h"
#include "core/sim_program.h"
#include "core/triggers/hotkey_bank.h"
#include "core/triggers/hotkey_entry.h"
#include "core/triggers/hotkey_holder.h"

namespace keyloom {
namespace {

using namespace catalogue_keys;
namespace vk = platform::vk;

// The three flags are Shift, Ctrl and Alt in that order, so {true, false, true} reads as Shift
// with Alt. Swapped flags would still compile and show up only as wrong values in the tables
// below.
constexpr HeldModifiers kNone{};
constexpr HeldModifiers kShift{true, false, false};
constexpr HeldModifiers kCtrl{false, true, false};
constexpr HeldModifiers kAlt{false, false, true};
constexpr HeldModifiers kCtrlAlt{false, true, true};
constexpr HeldModifiers kShiftCtrl{true, true, false};
constexpr HeldModifiers kShiftAlt{true, false, true};

constexpr std::uint8_t kF4 = 0x73;
constexpr std::uint8_t kF12 = 0x7B;
constexpr std::uint8_t kSemicolon = 0xBA;
constexpr std::uint8_t kLeftWindows = 0x5B;
constexpr std::uint8_t kCapsLock = 0x14;

// Here held has to include the modifiers that are down when key is pressed, and a value of 0 means
// that the keys make no hotkey.
struct KeysCase {
    const char* name;
    std::uint8_t key;
    HeldModifiers held;
    std::uint16_t value;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// KeysCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const KeysCase& c, std::ostream* out) {
    *out << c.name;
}

class HotkeyOfKeysTest : public ::testing::TestWithParam<KeysCase> {};

TEST_P(HotkeyOfKeysTest, GivesTheValueOrZero) {
    const sim::SimKeyboard layout;
    EXPECT_EQ(hotkeyOfKeys(GetParam().key, GetParam().held, layout), GetParam().value);
}

// A value is the virtual key in the low byte plus 0x2000 for Shift, 0x4000 for Ctrl and 0x8000 for
// Alt. Shift+Ctrl+F12 is therefore 0x2000 + 0x4000 + 0x7B = 0x607B, written 24699 here. The zero
// cases mark the limits: Ctrl or Alt has to be held, as Shift alone is not enough even with F12;
// the key may not be a modifier itself; and it needs a virtual key and a name in the layout.
INSTANTIATE_TEST_SUITE_P(
    Keys, HotkeyOfKeysTest,
    ::testing::Values(
        KeysCase{"CtrlA", 'A', kCtrl, 0x4041}, KeysCase{"CtrlAltG", 'G', kCtrlAlt, 0xC047},
        KeysCase{"ShiftCtrlF12", kF12, kShiftCtrl, 24699}, KeysCase{"AltF4", kF4, kAlt, 0x8073},
        KeysCase{"ShiftAltDel", vk::kDelete, kShiftAlt, 0xA02E},
        KeysCase{"CtrlTab", vk::kTab, kCtrl, 0x4009}, KeysCase{"CtrlDigit", '7', kCtrl, 0x4037},
        KeysCase{"CtrlSemicolonByItsLayoutName", kSemicolon, kCtrl, 0x40BA},
        KeysCase{"PlainLetter", 'A', kNone, 0}, KeysCase{"PlainFunctionKey", kF4, kNone, 0},
        KeysCase{"ShiftAlone", 'A', kShift, 0}, KeysCase{"ShiftWithFunctionKey", kF12, kShift, 0},
        KeysCase{"CtrlKeyItself", vk::kControl, kCtrl, 0},
        KeysCase{"ShiftKeyWithCtrl", vk::kShift, kShiftCtrl, 0},
        KeysCase{"AltKeyWithCtrl", vk::kMenu, kCtrlAlt, 0},
        KeysCase{"KeyWithoutVirtualKey", 0, kCtrl, 0},
        KeysCase{"KeyWithoutNameWindows", kLeftWindows, kCtrl, 0},
        KeysCase{"KeyWithoutNameCapsLock", kCapsLock, kCtrlAlt, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// One key event in the field and what it shows afterwards.
struct Step {
    bool down;
    std::uint8_t key;
    HeldModifiers held;  // after the event
    const char* text;
    // The stored value can differ from the text: with Shift held over a field that holds 0x4041,
    // the text is "Shift+" and the value is still 0x4041.
    std::uint16_t value;
};

struct EntryCase {
    const char* name;
    std::uint16_t start;
    std::vector<Step> steps;
};

void PrintTo(const EntryCase& c, std::ostream* out) {
    *out << c.name;
}

class HotkeyEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(HotkeyEntryTest, ShowsTheCombinationAsItIsPressed) {
    const sim::SimKeyboard layout;
    HotkeyEntry entry(layout);
    entry.setValue(GetParam().start);
    // Holds the value before the coming event, so that a change can be told from a repeat.
    std::uint16_t before = entry.value();
    int n = 0;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(++n));
        if (step.down) {
            // The result of keyDown says whether the value changed, not whether the text did.
            // Pressing Ctrl in an empty field shows "Ctrl+" but gives false, and so does a
            // repeated G, which goes from 0xC047 to 0xC047.
            EXPECT_EQ(entry.keyDown(step.key, step.held), step.value != before);
        } else {
            entry.keyUp(step.key, step.held);
        }
        EXPECT_EQ(entry.text(), step.text);
        EXPECT_EQ(entry.value(), step.value);
        before = entry.value();
    }
}

constexpr bool kDown = true;
constexpr bool kUp = false;

// Letting modifiers go has two outcomes. Before a key has completed the combination, the text
// follows what is still held and at last falls back to the stored value, "Ctrl+A" for 0x4041 or ""
// for 0. After a key has completed it, the text stays, although the modifiers come up one by one.
// A key that makes no hotkey, such as Backspace or Shift+A, sets the value to 0.
INSTANTIATE_TEST_SUITE_P(
    Sequences, HotkeyEntryTest,
    ::testing::Values(
        EntryCase{"ModifiersThenKey",
                  0,
                  {{kDown, vk::kControl, kCtrl, "Ctrl+", 0},
                   {kDown, vk::kMenu, kCtrlAlt, "Ctrl+Alt+", 0},
                   {kDown, 'G', kCtrlAlt, "Ctrl+Alt+G", 0xC047},
                   {kUp, 'G', kCtrlAlt, "Ctrl+Alt+G", 0xC047},
                   {kUp, vk::kMenu, kCtrl, "Ctrl+Alt+G", 0xC047},
                   {kUp, vk::kControl, kNone, "Ctrl+Alt+G", 0xC047}}},
        EntryCase{"ModifiersShownInTheirOrder",
                  0,
                  {{kDown, vk::kMenu, kAlt, "Alt+", 0},
                   {kDown, vk::kShift, kShiftAlt, "Shift+Alt+", 0},
                   {kDown, vk::kControl, {true, true, true}, "Shift+Ctrl+Alt+", 0}}},
        EntryCase{"ModifiersLetGoWithoutKeyKeepTheValue",
                  0x4041,
                  {{kDown, vk::kShift, kShift, "Shift+", 0x4041},
                   {kUp, vk::kShift, kNone, "Ctrl+A", 0x4041}}},
        EntryCase{"ModifiersLetGoOneByOneShowWhatIsHeld",
                  0,
                  {{kDown, vk::kControl, kCtrl, "Ctrl+", 0},
                   {kDown, vk::kMenu, kCtrlAlt, "Ctrl+Alt+", 0},
                   {kUp, vk::kMenu, kCtrl, "Ctrl+", 0},
                   {kUp, vk::kControl, kNone, "", 0}}},
        EntryCase{"ShiftAndLetterEmptyTheField",
                  0x4041,
                  {{kDown, vk::kShift, kShift, "Shift+", 0x4041},
                   {kDown, 'A', kShift, "", 0},
                   {kUp, 'A', kShift, "", 0},
                   {kUp, vk::kShift, kNone, "", 0}}},
        EntryCase{"PlainKeyEmptiesTheField", 0x4041, {{kDown, vk::kBack, kNone, "", 0}}},
        EntryCase{"NewCombinationReplacesTheOld",
                  0x4041,
                  {{kDown, vk::kMenu, kAlt, "Alt+", 0x4041}, {kDown, kF4, kAlt, "Alt+F4", 0x8073}}},
        EntryCase{"SecondKeyUnderTheSameModifiers",
                  0,
                  {{kDown, vk::kControl, kCtrl, "Ctrl+", 0},
                   {kDown, 'A', kCtrl, "Ctrl+A", 0x4041},
                   {kUp, 'A', kCtrl, "Ctrl+A", 0x4041},
                   {kDown, 'B', kCtrl, "Ctrl+B", 0x4042},
                   {kUp, vk::kControl, kNone, "Ctrl+B", 0x4042}}},
        EntryCase{"RepeatedKeyIsNoChange",
                  0,
                  {{kDown, 'G', kCtrlAlt, "Ctrl+Alt+G", 0xC047},
                   {kDown, 'G', kCtrlAlt, "Ctrl+Alt+G", 0xC047}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HotkeyEntry, SetValueEndsTheModifiersBeingGathered) {
    const sim::SimKeyboard layout;
    HotkeyEntry entry(layout);
    // Starts gathering, so the field shows "Ctrl+" when the new value arrives. The text has to
    // switch to that value at once, while Ctrl is still down, and the later release must not
    // disturb it.
    entry.keyDown(vk::kControl, kCtrl);
    entry.setValue(0x8073);
    EXPECT_EQ(entry.text(), "Alt+F4");
    entry.keyUp(vk::kControl, kNone);
    EXPECT_EQ(entry.text(), "Alt+F4");
}

// The bank loaded from a catalogue, another hotkey component of Keyloom's own, and combinations
// that "another program" holds on the simulated desktop.
class HotkeyHolderTest : public ::testing::Test {
protected:
    // Members are built in the order of their declaration: the router needs the simulated desktop
    // inside d, and the bank needs the router. Reordering the declarations would hand out
    // references to objects not yet built.
    HotkeyHolderTest()
        : router(d.sim.hotkeys, d.host),
          bank(router, d.catalogue, d.dispatcher, d.host, d.sim.keyboard, d.state) {
        bank.onReloaded = [] {};
    }

    // Records the keys twice: the simulated desktop then refuses them to Keyloom, and the set
    // answers the question asked in holderOf. The key is cut to one byte, so value must not carry
    // a virtual key above 0xFF.
    void holdElsewhere(std::uint16_t value) {
        const DecodedHotkey key = decodeHotkey(value);
        d.sim.hotkeys.holdElsewhere(key.modifiers(), static_cast<std::uint8_t>(key.virtualKey));
        elsewhere.emplace(key.modifiers(), static_cast<std::uint8_t>(key.virtualKey));
    }

    HotkeyHolder holderOf(std::uint16_t value) {
        return findHotkeyHolder(value, bank, router, [this](unsigned modifiers, std::uint8_t key) {
            // Counting the questions lets a test prove that the search ended before it reached the
            // desktop.
            ++desktopAsked;
            return elsewhere.contains({modifiers, key});
        });
    }

    testing::SimProgram d;
    HotkeyRouter router;
    HotkeyBank bank;
    std::set<std::pair<unsigned, std::uint8_t>> elsewhere;
    int desktopAsked = 0;
};

constexpr std::uint16_t kCtrlAltM = 0xC04D;
constexpr std::uint16_t kCtrlAltN = 0xC04E;
constexpr std::uint16_t kCtrlAltP = 0xC050;
constexpr std::uint16_t kCtrlShiftF12 = 24699;

TEST_F(HotkeyHolderTest, MacroOfTheBankHoldsItsKeysAndTheLowerSlotWins) {
    d.addLaunch(1, "a", kCtrlAltN);
    d.addLaunch(2, "b", kCtrlAltM);
    d.addLaunch(3, "c", kCtrlAltM);
    d.catalogue.writeString(macroSection(2), kName, "Mail");
    // The bank knows a macro's keys only after this call, so the catalogue has to be filled first.
    bank.AssignMacroHotKeys();

    const HotkeyHolder holder = holderOf(kCtrlAltM);
    EXPECT_EQ(holder, (HotkeyHolder{HotkeyHolder::Kind::kMacro, 2}));
    // The last argument is the slot being edited. Slot 0 matches no macro here, so the reason is
    // given, whereas slot 2 would be told about its own keys and gets an empty text.
    EXPECT_EQ(hotkeyTakenReason(holder, d.catalogue, 0),
              "These keys already run the macro \"Mail\".");
    EXPECT_EQ(hotkeyTakenReason(holder, d.catalogue, 3),
              "These keys already run the macro \"Mail\".");
    EXPECT_EQ(hotkeyTakenReason(holder, d.catalogue, 2), "") << "the macro being edited";
    // The desktop would find our own grab there and call it another program's.
    EXPECT_EQ(desktopAsked, 0);
}

TEST_F(HotkeyHolderTest, AnotherProgramHoldsWhatNoneOfOursHolds) {
    // Has to come before the bank loads, or slot 1 would get the keys itself.
    holdElsewhere(kCtrlAltP);
    d.addLaunch(1, "a", kCtrlAltP);  // its registration is refused
    bank.AssignMacroHotKeys();
    ASSERT_FALSE(bank.hotkeyOfSlot(1).registered());

    const HotkeyHolder holder = holderOf(kCtrlAltP);
    EXPECT_EQ(holder.kind, HotkeyHolder::Kind::kOtherProgram);
    EXPECT_EQ(hotkeyTakenReason(holder, d.catalogue, 0),
              "Another program uses these keys, so they will not run this macro.");
    // Slot 1 has these keys in the catalogue but could not register them, so editing that very
    // macro still gives the reason.
    EXPECT_EQ(hotkeyTakenReason(holder, d.catalogue, 1),
              "Another program uses these keys, so they will not run this macro.");
}

TEST_F(HotkeyHolderTest, KeyloomsOtherKeysDoNotCountAsTaken) {
    // Registered through the same router but unknown to the bank, so the router has to recognise
    // it before the desktop is asked.
    TEPHotKey stopKey(router);
    stopKey.setHotKey(kCtrlShiftF12);
    ASSERT_TRUE(stopKey.registered());

    const HotkeyHolder holder = holderOf(kCtrlShiftF12);
    EXPECT_EQ(holder.kind, HotkeyHolder::Kind::kKeyloom);
    EXPECT_EQ(hotkeyTakenReason(holder, d.catalogue, 0), "");
    EXPECT_EQ(desktopAsked, 0);
}

TEST_F(HotkeyHolderTest, FreeKeysAndNoneAreHeldByNobody) {
    d.addLaunch(1, "a", kCtrlAltN);
    bank.AssignMacroHotKeys();
    d.addLaunch(2, "b", kCtrlAltM);  // in the catalogue, not yet in the bank

    EXPECT_EQ(holderOf(kCtrlAltM).kind, HotkeyHolder::Kind::kNobody);
    EXPECT_EQ(desktopAsked, 1);
    EXPECT_EQ(holderOf(0).kind, HotkeyHolder::Kind::kNobody);
    // The value 0x4175 has a key part of 0x175, more than a byte holds. Like 0, it is answered
    // without a question to the desktop, which is why the count stays at 1.
    EXPECT_EQ(holderOf(0x4000 | 0x175).kind, HotkeyHolder::Kind::kNobody) << "no such key";
    EXPECT_EQ(desktopAsked, 1);
    EXPECT_EQ(hotkeyTakenReason(holderOf(kCtrlAltM), d.catalogue, 0), "");
}

}  // namespace
}  // namespace keyloom
