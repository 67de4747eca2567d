// The hotkey bank on the simulated desktop: registration from the catalogue, presses that run
// their slot once their keys are released (woken by the release), and the guards against
// re-entry.

#include <gtest/gtest.h>

#include <functional>

#include "core/catalogue/catalogue_keys.h"
#include "core/catalogue/delete_macro.h"
#include "core/catalogue/hotkey_value.h"
#include "core/catalogue/macro_files.h"
#include "core/catalogue/settings.h"
#include "core/sim_program.h"
#include "core/triggers/hotkey_bank.h"
#include "core/triggers/release_watch.h"
#include "support/printable.h"

namespace keyloom {
namespace {

using namespace catalogue_keys;
using platform::hotkey_modifier::kAlt;
using platform::hotkey_modifier::kControl;
using platform::hotkey_modifier::kShift;

// A hotkey value joins modifier flags with a virtual-key code in the low byte, while the simulated
// desktop takes modifiers and key apart. A test that registers one of these values must therefore
// press the matching pair, for example kControl | kShift with 0x74.
constexpr int kCtrlShiftF5 = kHotkeyCtrl | kHotkeyShift | 0x74;
constexpr int kCtrlF6 = kHotkeyCtrl | 0x75;
constexpr int kAltF7 = kHotkeyAlt | 0x76;
// In hex this is 0x607B: 0x4000 for Ctrl, 0x2000 for Shift and 0x7B for F12.
constexpr int kCtrlShiftF12 = 24699;

// Types a script by pumping the event loop for a while, as the interpreter does.
class PumpingPlayer final : public ScriptPlayer {
public:
    explicit PumpingPlayer(sim::SimHost& host) : m_host(host) {}
    // Serving events inside the call lets a posted press arrive while the macro still counts as
    // running, which is how the tests reach the guard against re-entry. The script is recorded
    // first, so a nested run would show as a second entry.
    void SendKeys(const std::u32string& script) override {
        played.push_back(script);
        for (int i = 0; i < 20; ++i) {
            m_host.processPendingEvents();
        }
    }
    std::vector<std::u32string> played;

private:
    sim::SimHost& m_host;
};

class HotkeyBankTest : public ::testing::Test {
protected:
    HotkeyBankTest()
        : router(d.sim.hotkeys, d.host),
          bank(router, d.catalogue, d.dispatcher, d.host, d.sim.keyboard, d.state),
          player(d.host) {
        bank.onReloaded = [this] { ++refreshes; };
        d.dispatcher.setScriptPlayer(player);
    }

    // Presses the combination and lets the event loop run for a while.
    bool press(unsigned modifiers, std::uint8_t key) {
        // True means only that the simulated desktop took the combination as registered. Whether a
        // macro ran has to be read from the launches or the played scripts.
        const bool taken = d.sim.hotkeys.press(modifiers, key);
        // The condition is never true, so the loop runs to its limit of 200 and gives the handler
        // time to wait for the release and run the slot.
        d.host.pumpUntil([] { return false; }, 200);
        return taken;
    }

    testing::SimProgram d;
    HotkeyRouter router;
    HotkeyBank bank;
    PumpingPlayer player;
    int refreshes = 0;
};

// A press of Ctrl+Shift+F5 with its keys let go one by one, in the order of the case.
struct ReleaseCase {
    const char* name;
    // The list has two uses: each key in it is set down before the press, then let go in this
    // order. A key left out, such as F5 in ModifiersOnly, is not reported as held at all.
    std::vector<std::uint8_t> releases;  // one every 100 ms of the event loop
};

void PrintTo(const ReleaseCase& c, std::ostream* out) {
    *out << c.name;
}

// The fixture is already a Test, so the parameter comes from WithParamInterface. TestWithParam
// would bring in a second Test base.
class HotkeyReleaseOrder : public HotkeyBankTest,
                           public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(HotkeyReleaseOrder, PressRunsTheSlotOnlyAfterEveryKeyOfItIsReleased) {
    d.addLaunch(1, "one", kCtrlShiftF5);
    bank.AssignMacroHotKeys();
    // The keys must be down before the press is delivered, or the handler would find nothing held
    // and launch at once.
    for (const std::uint8_t key : GetParam().releases) {
        d.sim.keyboard.setPhysicalKeyDown(key, true);
    }
    ASSERT_TRUE(d.sim.hotkeys.press(kControl | kShift, 0x74));
    // The releases arrive through the event loop that the waiting handler keeps serving.
    std::vector<std::size_t> launchesSeen;
    int delay = 100;
    for (const std::uint8_t key : GetParam().releases) {
        // The key is captured by value because the loop variable is gone when the closure runs.
        // The list outlives the pumping below, so a reference is enough.
        d.host.post(
            [&, key] {
                // The count is taken before the key goes up, so even the last entry describes a
                // moment when a key was still held.
                launchesSeen.push_back(d.launched().size());
                EXPECT_TRUE(d.state.HotKeyBusy);
                d.sim.keyboard.setPhysicalKeyDown(key, false);
            },
            delay);
        // Three keys go up at 100, 200 and 300, well inside the limit of 1000 given to the pump
        // below.
        delay += 100;
    }
    d.host.pumpUntil([&] { return !d.launched().empty(); }, 1000);
    // One zero per release proves two things: no launch came early, and every posted release was
    // served while the handler waited.
    EXPECT_EQ(launchesSeen, std::vector<std::size_t>(GetParam().releases.size(), 0));
    EXPECT_EQ(d.launched(), std::vector<std::string>{"one"});
    EXPECT_FALSE(d.state.HotKeyBusy);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, HotkeyReleaseOrder,
    ::testing::Values(
        ReleaseCase{"ModifiersOnly", {platform::vk::kControl, platform::vk::kShift}},
        ReleaseCase{"ModifiersBeforeTheKey", {platform::vk::kControl, platform::vk::kShift, 0x74}},
        ReleaseCase{"KeyBeforeTheModifiers", {0x74, platform::vk::kShift, platform::vk::kControl}}),
    [](const auto& info) { return std::string(info.param.name); });

// Reports Ctrl held until the simulated clock reaches a time, and counts the looks.
class CtrlHeldUntil final : public platform::KeyInjector {
public:
    CtrlHeldUntil(const sim::SimHost& host, std::int64_t releaseMs)
        : m_host(host), m_releaseMs(releaseMs) {}
    void injectKey(const platform::KeyEvent&) override {}
    // A look is counted whichever key is asked about, so the total covers the whole polling round
    // and not just Ctrl.
    bool isKeyDown(std::uint8_t virtualKey) const override {
        ++looks;
        // The bound only ends a wait that never lets the clock move.
        return virtualKey == platform::vk::kControl && m_host.elapsedMs() < m_releaseMs &&
               looks < kGiveUpAfter;
    }
    // Far above the number of looks the test allows, so a spinning wait ends and fails the check
    // instead of hanging the run.
    static constexpr int kGiveUpAfter = 100'000;
    mutable int looks = 0;

private:
    const sim::SimHost& m_host;
    std::int64_t m_releaseMs;
};

// On a desktop that cannot tell when a key is let go.
TEST(HotkeyBankWait, AHeldModifierIsWatchedWithPausesNotBySpinning) {
    testing::SimProgram d;
    d.sim.hotkeys.reportsKeyReleases = false;
    d.host.setStepMs(0);  // the clock moves only while the wait sleeps
    HotkeyRouter router(d.sim.hotkeys, d.host);
    CtrlHeldUntil ctrl(d.host, 1000);
    HotkeyBank bank(router, d.catalogue, d.dispatcher, d.host, ctrl, d.state);
    d.addLaunch(1, "one", kCtrlF6);
    bank.AssignMacroHotKeys();
    ASSERT_TRUE(d.sim.hotkeys.press(kControl, 0x75));
    d.host.processPendingEvents();  // delivers the press; the handler waits inside
    EXPECT_EQ(d.launched(), std::vector<std::string>{"one"});
    EXPECT_GE(d.host.elapsedMs(), 1000);
    // A look at three keys every few milliseconds, not hundreds per millisecond.
    EXPECT_LT(ctrl.looks, 4 * 1000 / ReleaseWatch::kKeyPollMs) << "looks in one held second";
}

// Counts the looks at the keys of the simulated keyboard.
class CountedKeys final : public platform::KeyInjector {
public:
    explicit CountedKeys(const sim::SimKeyboard& keys) : m_keys(keys) {}
    void injectKey(const platform::KeyEvent&) override {}
    bool isKeyDown(std::uint8_t virtualKey) const override {
        ++looks;
        return m_keys.isKeyDown(virtualKey);
    }
    mutable int looks = 0;

private:
    const sim::SimKeyboard& m_keys;
};

// The wait sleeps in the event loop and looks at the keys again only when one is let go: a
// key outside the combination does not end it, the combination's last one does.
TEST(HotkeyBankWait, HeldKeysAreLookedAtAgainOnlyWhenAKeyIsLetGo) {
    testing::SimProgram d;
    HotkeyRouter router(d.sim.hotkeys, d.host);
    CountedKeys keys(d.sim.keyboard);
    HotkeyBank bank(router, d.catalogue, d.dispatcher, d.host, keys, d.state);
    d.addLaunch(1, "one", kCtrlF6);
    bank.AssignMacroHotKeys();
    d.sim.keyboard.setPhysicalKeyDown(platform::vk::kControl, true);
    d.sim.keyboard.setPhysicalKeyDown('A', true);
    ASSERT_TRUE(d.sim.hotkeys.press(kControl, 0x75));
    d.host.post([&] { d.sim.keyboard.setPhysicalKeyDown('A', false); }, 300);
    std::size_t launchesWhileHeld = 0;
    int looksWhileHeld = 0;
    d.host.post(
        [&] {
            launchesWhileHeld = d.launched().size();
            looksWhileHeld = keys.looks;
            EXPECT_TRUE(d.sim.hotkeys.watchingKeyReleases());
            d.sim.keyboard.setPhysicalKeyDown(platform::vk::kControl, false);
        },
        1000);
    d.host.pumpUntil([&] { return !d.launched().empty(); }, 2000);
    EXPECT_EQ(launchesWhileHeld, 0u);
    EXPECT_EQ(d.launched(), std::vector<std::string>{"one"});
    // A look when the press came and one when A was let go, each at no more than four keys.
    EXPECT_LE(looksWhileHeld, 2 * 4) << "looks in one held second";
    EXPECT_FALSE(d.sim.hotkeys.watchingKeyReleases());
    EXPECT_FALSE(d.state.HotKeyBusy);
}

TEST_F(HotkeyBankTest, APressWhileTheAdvancedMacroTypesDoesNothing) {
    d.addAdvanced(1, "typing", "abc", kCtrlF6);
    d.addLaunch(2, "two", kAltF7);
    bank.AssignMacroHotKeys();
    d.sim.hotkeys.press(kControl, 0x75);
    // Both presses are timed to land while the player is pumping: first the running macro's own
    // combination, then another slot's. The guard has to drop either one.
    d.host.post([&] { d.sim.hotkeys.press(kControl, 0x75); }, 30);
    d.host.post([&] { d.sim.hotkeys.press(kAlt, 0x76); }, 40);
    d.host.pumpUntil([] { return false; }, 500);
    // The pump runs long enough for a delayed press to show, so a single script and no launch mean
    // the presses were dropped, not queued.
    EXPECT_EQ(player.played.size(), 1u);
    EXPECT_TRUE(d.launched().empty());
    EXPECT_FALSE(d.state.HotKeyBusy);
    press(kAlt, 0x76);  // afterwards presses work again
    EXPECT_EQ(d.launched(), std::vector<std::string>{"two"});
}

TEST_F(HotkeyBankTest, SuspendedBankIgnoresPressesButKeepsTheCombinations) {
    d.addLaunch(1, "one", kCtrlF6);
    bank.AssignMacroHotKeys();
    d.state.HotKeysSuspended = true;
    EXPECT_TRUE(press(kControl, 0x75));  // still taken away from other programs
    EXPECT_TRUE(d.launched().empty());
    d.state.HotKeysSuspended = false;
    press(kControl, 0x75);
    EXPECT_EQ(d.launched(), std::vector<std::string>{"one"});
}

TEST_F(HotkeyBankTest, TwoSlotsWithOneCombinationRunOnlyTheLowerOne) {
    d.addLaunch(1, "other", kAltF7);
    d.addLaunch(2, "lower", kCtrlF6);
    d.addLaunch(3, "higher", kCtrlF6);
    bank.AssignMacroHotKeys();
    EXPECT_TRUE(bank.hotkeyOfSlot(2).registered());
    EXPECT_FALSE(bank.hotkeyOfSlot(3).registered());
    EXPECT_EQ(bank.hotkeyOfSlot(3).HotKey(), kCtrlF6);  // it keeps its value all the same
    press(kControl, 0x75);
    EXPECT_EQ(d.launched(), std::vector<std::string>{"lower"});
}

TEST_F(HotkeyBankTest, AValueWithBitsAboveTheKeyByteRegistersNothing) {
    // Value AND 0x1FFF is the key: 0x175 and 0x1F75 name no key, not F6.
    d.addLaunch(1, "low bits", kHotkeyCtrl | 0x0100 | 0x75);
    d.addLaunch(2, "all bits", kHotkeyCtrl | 0x1F00 | 0x75);
    bank.AssignMacroHotKeys();
    EXPECT_FALSE(bank.hotkeyOfSlot(1).registered());
    EXPECT_FALSE(bank.hotkeyOfSlot(2).registered());
    EXPECT_EQ(d.sim.hotkeys.registrationCount(), 0u);
    EXPECT_FALSE(press(kControl, 0x75));
    EXPECT_TRUE(d.launched().empty());
}

TEST_F(HotkeyBankTest, ACombinationHeldByAnotherProgramIsRefusedSilently) {
    d.sim.hotkeys.holdElsewhere(kControl, 0x75);
    d.addLaunch(1, "one", kCtrlF6);
    bank.AssignMacroHotKeys();
    EXPECT_FALSE(bank.hotkeyOfSlot(1).registered());
    EXPECT_FALSE(press(kControl, 0x75));
    EXPECT_TRUE(d.launched().empty());
    EXPECT_TRUE(d.host.errors.empty());
}

TEST_F(HotkeyBankTest, AfterADeletionLaterSlotsRunUnderTheirNewNumbers) {
    d.addLaunch(1, "first", kCtrlF6);
    d.addLaunch(2, "second", kAltF7);
    d.addLaunch(3, "third", kCtrlShiftF5);
    bank.AssignMacroHotKeys();
    DeleteMacro(d.catalogue, d.dir.path().string() + "/",
                ShownMacro{1, "first", MacroType::kLaunch});
    bank.AssignMacroHotKeys();
    EXPECT_EQ(readSetting(d.catalogue, settings::kEntries), 2);
    EXPECT_EQ(bank.hotkeyOfSlot(1).HotKey(), kAltF7);
    EXPECT_EQ(bank.hotkeyOfSlot(2).HotKey(), kCtrlShiftF5);
    EXPECT_EQ(bank.hotkeyOfSlot(3).HotKey(), 0);
    EXPECT_FALSE(press(kControl, 0x75));  // the deleted macro's combination is free again
    press(kControl | kShift, 0x74);
    press(kAlt, 0x76);
    EXPECT_EQ(d.launched(), (std::vector<std::string>{"third", "second"}));
}

// The bank ends at slot 100. The hundred macros before it carry no hotkey, so a registration count
// of 0 speaks for slot 101 alone.
TEST_F(HotkeyBankTest, Slot101sHotkeyDoesNothing) {
    for (int n = 1; n <= 100; ++n) {
        d.addLaunch(n, "slot" + std::to_string(n));
    }
    d.addLaunch(101, "slot101", kCtrlF6);
    bank.AssignMacroHotKeys();
    EXPECT_FALSE(press(kControl, 0x75));
    EXPECT_TRUE(d.launched().empty());
    EXPECT_EQ(d.sim.hotkeys.registrationCount(), 0u);
}

TEST_F(HotkeyBankTest, ASectionAboveEntriesStillRegistersWithinTheBank) {
    d.addLaunch(1, "one");
    d.addLaunch(7, "seven", kCtrlF6);
    writeSetting(d.catalogue, settings::kEntries, 1);
    bank.AssignMacroHotKeys();
    press(kControl, 0x75);
    EXPECT_EQ(d.launched(), std::vector<std::string>{"seven"});
}

TEST_F(HotkeyBankTest, AFailingMacroIsReportedAndLaterPressesWork) {
    d.addAdvanced(1, "gone", "", kCtrlF6);
    d.addLaunch(2, "two", kAltF7);
    bank.AssignMacroHotKeys();
    press(kControl, 0x75);
    ASSERT_EQ(d.host.errors.size(), 1u);
    EXPECT_NE(d.host.errors[0].find("Cannot open file"), std::string::npos);
    // The busy flag must be cleared on the failing path too. If it stayed set, the next press
    // would be ignored like one during a running macro.
    EXPECT_FALSE(d.state.HotKeyBusy);
    press(kAlt, 0x76);
    EXPECT_EQ(d.launched(), std::vector<std::string>{"two"});
}

TEST_F(HotkeyBankTest, TheStopRecordingKeyWorksBesideTheBank) {
    d.addLaunch(1, "one", kCtrlF6);
    bank.AssignMacroHotKeys();
    TEPHotKey stopKey(router);
    int stops = 0;
    stopKey.OnHotKey = [&](TEPHotKey&) { ++stops; };
    stopKey.setHotKey(kCtrlShiftF12);
    press(kControl | kShift, 0x7B);
    press(kControl, 0x75);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(d.launched(), std::vector<std::string>{"one"});
    // Disabling gives the combination back to the desktop but keeps the value, so enabling
    // registers it again without another setHotKey.
    stopKey.setEnabled(false);
    EXPECT_FALSE(press(kControl | kShift, 0x7B));
    stopKey.setEnabled(true);
    press(kControl | kShift, 0x7B);
    EXPECT_EQ(stops, 2);
}

TEST_F(HotkeyBankTest, ANonGlobalComponentActsOnlyWhileTheProgramIsActive) {
    bool active = false;
    // The router asks this at each press, and the capture by reference lets the test switch the
    // answer between two presses. Only the second one counts.
    router.applicationActive = [&] { return active; };
    TEPHotKey local(router);
    local.Global = false;
    int presses = 0;
    local.OnHotKey = [&](TEPHotKey&) { ++presses; };
    local.setHotKey(kCtrlF6);
    press(kControl, 0x75);
    active = true;
    press(kControl, 0x75);
    EXPECT_EQ(presses, 1);
}

TEST(TEPHotKey, DestructionAndZeroReleaseTheRegistration) {
    testing::SimProgram d;
    HotkeyRouter router(d.sim.hotkeys, d.host);
    {
        TEPHotKey key(router);
        key.setHotKey(kCtrlF6);
        EXPECT_TRUE(d.sim.hotkeys.isRegistered(key.id()));
        key.setHotKey(0);
        EXPECT_FALSE(d.sim.hotkeys.isRegistered(key.id()));
        // Registered again on purpose, so that the destructor at the end of the block has
        // something to release.
        key.setHotKey(kCtrlF6);
    }
    EXPECT_EQ(d.sim.hotkeys.registrationCount(), 0u);
}

// AssignMacroHotKeys: one reload and one refresh, however many slots there are; none for 0 slots.
struct RefreshCase {
    int entries;
    int refreshes;
};

void PrintTo(const RefreshCase& c, std::ostream* out) {
    *out << c.entries << " entries";
}

class AssignRefreshes : public ::testing::TestWithParam<RefreshCase> {};

TEST_P(AssignRefreshes, RefreshOnceWhateverTheNumberOfSlots) {
    testing::SimProgram d;
    HotkeyRouter router(d.sim.hotkeys, d.host);
    HotkeyBank bank(router, d.catalogue, d.dispatcher, d.host, d.sim.keyboard, d.state);
    int refreshes = 0;
    bank.onReloaded = [&] { ++refreshes; };
    d.addLaunch(2, "two", kCtrlF6);
    writeSetting(d.catalogue, settings::kEntries, GetParam().entries);
    bank.AssignMacroHotKeys();
    EXPECT_EQ(refreshes, GetParam().refreshes);
    EXPECT_EQ(bank.hotkeyOfSlot(2).HotKey(), GetParam().entries > 0 ? kCtrlF6 : 0);
}

INSTANTIATE_TEST_SUITE_P(Entries, AssignRefreshes,
                         ::testing::Values(RefreshCase{-3, 0}, RefreshCase{0, 0}, RefreshCase{1, 1},
                                           RefreshCase{100, 1}, RefreshCase{101, 1},
                                           RefreshCase{250, 1}, RefreshCase{100000, 1}));

// holdsStoredHotKeys after a reload, then a write by another copy: only a change of what the
// bank would hold counts.
struct HeldCase {
    const char* write;
    std::function<void(Catalogue&)> change;
    bool held;
};

void PrintTo(const HeldCase& c, std::ostream* out) {
    *out << c.write;
}

class HoldsStoredHotKeys : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HoldsStoredHotKeys, AfterAWrite) {
    testing::SimProgram d;
    HotkeyRouter router(d.sim.hotkeys, d.host);
    HotkeyBank bank(router, d.catalogue, d.dispatcher, d.host, d.sim.keyboard, d.state);
    d.addLaunch(2, "two", kCtrlF6);
    bank.AssignMacroHotKeys();
    GetParam().change(d.catalogue);
    EXPECT_EQ(bank.holdsStoredHotKeys(), GetParam().held);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, HoldsStoredHotKeys,
    ::testing::Values(
        HeldCase{"nothing", [](Catalogue&) {}, true},
        HeldCase{"a new name",
                 [](Catalogue& c) { c.writeString(macroSection(2), kName, "renamed"); }, true},
        HeldCase{"the placement", [](Catalogue& c) { writeSetting(c, settings::kWidth, 500); },
                 true},
        HeldCase{"a hotkey of slot 101",
                 [](Catalogue& c) { c.writeInteger(macroSection(101), kHotKey, kAltF7); }, true},
        HeldCase{"another hotkey",
                 [](Catalogue& c) { c.writeInteger(macroSection(2), kHotKey, kAltF7); }, false},
        HeldCase{"a hotkey for slot 1",
                 [](Catalogue& c) { c.writeInteger(macroSection(1), kHotKey, kAltF7); }, false},
        HeldCase{"no slots left", [](Catalogue& c) { writeSetting(c, settings::kEntries, 0); },
                 false}));

}  // namespace
}  // namespace keyloom
