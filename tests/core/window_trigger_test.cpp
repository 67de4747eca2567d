// The window-title trigger on the simulated desktop: one run per visible window, hidden
// windows waiting until shown, ids given again to new windows, no scan inside a running
// macro's scan, and the seen-window list past the length a catalogue value can be read back
// with.

#include <gtest/gtest.h>

#include "core/app/startup.h"
#include "core/catalogue/catalogue_keys.h"
#include "core/catalogue/delete_macro.h"
#include "core/catalogue/macro_files.h"
#include "core/catalogue/settings.h"
#include "core/sim_program.h"
#include "core/triggers/found_handles.h"
#include "core/triggers/window_trigger.h"
#include "support/printable.h"

namespace keyloom {
namespace {

using namespace catalogue_keys;

constexpr int kInterval = 1000;

class WindowTriggerTest : public ::testing::Test {
protected:
    WindowTriggerTest() : trigger(d.catalogue, d.dispatcher, d.host, d.sim.windows) {
        d.host.setStepMs(50);
        trigger.scanTimer().start(kInterval);
    }

    // Lets one interval (and a little) of the event loop pass.
    void tick() {
        d.host.pumpUntil([] { return false; }, kInterval + 50);
    }

    testing::SimProgram d;
    WindowTrigger trigger;
};

TEST_F(WindowTriggerTest, ANewWindowRunsItsMacroOnceWithinOneInterval) {
    d.addLaunch(1, "other", 0, "Elsewhere");
    d.addLaunch(3, "report", 0, "report");
    d.sim.windows.open("Report");
    d.host.pumpUntil([&] { return !d.launched().empty(); }, kInterval + 50);
    EXPECT_EQ(d.launched(), std::vector<std::string>{"report"});
    tick();
    tick();
    EXPECT_EQ(d.launched().size(), 1u);
}

TEST_F(WindowTriggerTest, ASecondWindowRunsOnlyWhenItComesFirst) {
    d.addLaunch(1, "report", 0, "Report");
    const auto first = d.sim.windows.open("Report");
    tick();
    const auto second = d.sim.windows.open("Report");
    d.sim.windows.raise(first);
    tick();
    EXPECT_EQ(d.launched().size(), 1u);  // the first window is found first: already seen
    d.sim.windows.close(first);
    tick();
    EXPECT_EQ(d.launched().size(), 2u);
    EXPECT_EQ(d.catalogue.readString("Macro1", kFoundHandle), std::to_string(second));
}

// The system gives a closed window's id to a later window: that is a new window, and every
// list forgets the closed one, in memory and in the catalogue, past the value limit too.
TEST_F(WindowTriggerTest, AWindowOpenedWithTheIdOfAClosedOneRunsAgain) {
    d.addLaunch(1, "report", 0, "Report");
    d.addLaunch(2, "also", 0, "Report");
    std::vector<platform::WindowId> older;
    for (int i = 0; i < 200; ++i) {  // the id below drops out of the stored value
        older.push_back(d.sim.windows.open("Report"));
        tick();
        d.sim.windows.close(older.back());
    }
    ASSERT_EQ(d.launched().size(), 400u);
    for (const auto id : {older.front(), older.back()}) {
        d.sim.windows.openAs(id, "Report");
        tick();
        d.sim.windows.close(id);
    }
    EXPECT_EQ(d.launched().size(), 404u);
    EXPECT_EQ(d.catalogue.readString("Macro1", kFoundHandle), "");
    EXPECT_EQ(d.catalogue.readString("Macro2", kFoundHandle), "");
}

TEST_F(WindowTriggerTest, AClosedWindowThatRanNoTriggerLeavesTheCatalogueAlone) {
    d.addLaunch(1, "report", 0, "Report");
    const auto version = d.catalogue.version();
    d.sim.windows.close(d.sim.windows.open("Editor"));
    EXPECT_EQ(d.catalogue.version(), version);
}

// A hand-typed Entries far past the last slot: a closing window is looked up in the slots
// there are, not in two thousand million (which would freeze the program).
TEST_F(WindowTriggerTest, AClosedWindowIsLookedUpOnlyInTheSlotsThereAre) {
    d.addLaunch(1, "report", 0, "Report");
    d.catalogue.writeInteger("Main", "Entries", 2000000000);
    const auto window = d.sim.windows.open("Report");
    tick();
    ASSERT_EQ(d.launched().size(), 1u);
    d.sim.windows.close(window);
    EXPECT_EQ(d.catalogue.readString("Macro1", kFoundHandle), "");
}

TEST_F(WindowTriggerTest, AHiddenWindowIsNotRecordedUntilShown) {
    d.addLaunch(1, "report", 0, "Report");
    const auto window = d.sim.windows.open("Report", false);
    tick();
    tick();
    EXPECT_TRUE(d.launched().empty());
    EXPECT_EQ(d.catalogue.readString("Macro1", kFoundHandle), "");
    d.sim.windows.setVisible(window, true);
    tick();
    EXPECT_EQ(d.launched().size(), 1u);
}

TEST_F(WindowTriggerTest, HidingAndShowingOrRetitlingKeepsTheWindowSeen) {
    d.addLaunch(1, "report", 0, "Report");
    const auto window = d.sim.windows.open("Report");
    tick();
    d.sim.windows.setVisible(window, false);
    tick();
    d.sim.windows.setVisible(window, true);
    d.sim.windows.setTitle(window, "Other");
    tick();
    d.sim.windows.setTitle(window, "Report");
    tick();
    EXPECT_EQ(d.launched().size(), 1u);
}

// Each slot keeps its own list, also when two slots hold the same name and trigger.
struct TwinSlots {
    std::string secondName;
    std::string secondTrigger;
};

void PrintTo(const TwinSlots& c, std::ostream* out) {
    *out << c.secondName << " on " << c.secondTrigger;
}

class TwoSlotsOneTitle : public ::testing::TestWithParam<TwinSlots> {};

TEST_P(TwoSlotsOneTitle, BothRunLowerFirstOncePerWindow) {
    testing::SimProgram d;
    WindowTrigger trigger(d.catalogue, d.dispatcher, d.host, d.sim.windows);
    d.addLaunch(1, "first", 0, "Report");
    d.addLaunch(2, GetParam().secondName, 0, GetParam().secondTrigger);
    d.sim.windows.open("Report");
    trigger.scanWindows();
    trigger.scanWindows();
    EXPECT_EQ(d.launched(), (std::vector<std::string>{"first", GetParam().secondName}));
}

INSTANTIATE_TEST_SUITE_P(Slots, TwoSlotsOneTitle,
                         ::testing::Values(TwinSlots{"second", "REPORT"},
                                           TwinSlots{"first", "Report"}));

// Deleting a slot moves the in-memory lists of the later slots down with them: windows that
// fell out of the stored value still count as seen by the macro that ran for them.
TEST_F(WindowTriggerTest, TheListsMoveWithTheSlotsWhenOneIsDeleted) {
    d.addLaunch(1, "gone");
    d.addLaunch(2, "report", 0, "Report");
    std::vector<platform::WindowId> opened;
    for (int i = 0; i < 200; ++i) {
        opened.push_back(d.sim.windows.open("Report"));
        tick();
    }
    ASSERT_EQ(d.launched().size(), 200u);
    ASSERT_FALSE(
        foundHandlesContain(d.catalogue.readString("Macro2", kFoundHandle), opened.front()));
    DeleteMacro(d.catalogue, d.dir.path().string(), ShownMacro{1, "gone", MacroType::kLaunch},
                [&](int slot) { trigger.slotDeleted(slot); });
    d.sim.windows.raise(opened.front());
    tick();
    EXPECT_EQ(d.launched().size(), 200u);
}

// A timer with no interval never fires: no scan at all, also after a scripted pause has
// stopped and restarted the timer.
class NoInterval : public ::testing::TestWithParam<int> {};

TEST_P(NoInterval, RunsNoScan) {
    testing::SimProgram d;
    WindowTrigger trigger(d.catalogue, d.dispatcher, d.host, d.sim.windows);
    writeSetting(d.catalogue, settings::kSearchInterval, GetParam());
    d.addLaunch(1, "report", 0, "Report");
    d.sim.windows.open("Report");
    trigger.scanTimer().start(searchInterval(d.catalogue));
    d.host.pumpUntil([] { return false; }, 5000);
    trigger.scanTimer().stop();
    trigger.scanTimer().start(trigger.scanTimer().intervalMs());
    d.host.pumpUntil([] { return false; }, 5000);
    EXPECT_FALSE(trigger.scanTimer().isActive());
    EXPECT_TRUE(d.launched().empty());
}

INSTANTIATE_TEST_SUITE_P(SearchIntervals, NoInterval, ::testing::Values(0, -1, -1000));

TEST_F(WindowTriggerTest, NoScanWhileTheTimerIsStoppedForAPause) {
    d.addLaunch(1, "report", 0, "Report");
    trigger.scanTimer().stop();
    d.sim.windows.open("Report");
    tick();
    tick();
    EXPECT_TRUE(d.launched().empty());
    trigger.scanTimer().start(kInterval);
    tick();
    EXPECT_EQ(d.launched().size(), 1u);
}

// The scan timer is never re-entered: a window that appears while a trigger's macro plays
// runs its own macro after that one has ended, within one interval, never inside it.
class PumpingPlayer final : public ScriptPlayer {
public:
    explicit PumpingPlayer(std::function<void()> whilePlaying) : m_whilePlaying(whilePlaying) {}
    void SendKeys(const std::u32string&) override { m_whilePlaying(); }

private:
    std::function<void()> m_whilePlaying;
};

TEST_F(WindowTriggerTest, AWindowThatAppearsWhileAMacroPlaysRunsAfterIt) {
    d.addAdvanced(1, "slow", "x", 0, "Report");
    d.addLaunch(2, "inner", 0, "Log");
    std::vector<std::string> seenInside{"not played"};
    std::int64_t endedAt = 0;
    PumpingPlayer player([&] {
        d.sim.windows.open("Log");
        d.host.pumpUntil([] { return false; }, 3 * kInterval);
        seenInside = d.launched();
        endedAt = d.host.elapsedMs();
    });
    d.dispatcher.setScriptPlayer(player);
    d.sim.windows.open("Report");
    ASSERT_TRUE(d.host.pumpUntil([&] { return !d.launched().empty(); }, 6 * kInterval));
    EXPECT_TRUE(seenInside.empty());
    EXPECT_LE(d.host.elapsedMs() - endedAt, kInterval + 50);
    tick();
    tick();
    EXPECT_EQ(d.launched(), std::vector<std::string>{"inner"});  // slow ran once
}

TEST_F(WindowTriggerTest, AFailingMacroIsReportedAndItsWindowStaysRecorded) {
    d.addAdvanced(1, "gone", "", 0, "Report");
    const auto window = d.sim.windows.open("Report");
    tick();
    tick();
    ASSERT_EQ(d.host.errors.size(), 1u);
    EXPECT_NE(d.host.errors[0].find("Cannot open file"), std::string::npos);
    EXPECT_EQ(d.catalogue.readString("Macro1", kFoundHandle), std::to_string(window));
}

TEST_F(WindowTriggerTest, AWindowRecordedByAnotherCopyDoesNotRun) {
    d.addLaunch(1, "report", 0, "Report");
    const auto window = d.sim.windows.open("Report");
    d.catalogue.writeString("Macro1", kFoundHandle, "17," + std::to_string(window));
    tick();
    EXPECT_TRUE(d.launched().empty());
}

// Hundreds of windows, each run once, then every one of them brought back to the top: none
// runs again although the catalogue value holds only the newest of them.
TEST_F(WindowTriggerTest, OneRunPerWindowHoldsPastTheValueLimit) {
    d.addLaunch(1, "report", 0, "Report");
    std::vector<platform::WindowId> opened;
    for (int i = 0; i < 300; ++i) {
        opened.push_back(d.sim.windows.open("Report"));
        tick();
    }
    ASSERT_EQ(d.launched().size(), 300u);
    const std::string stored = d.catalogue.readString("Macro1", kFoundHandle);
    EXPECT_LE(stored.size(), 1023u);
    EXPECT_TRUE(foundHandlesContain(stored, opened.back()));
    EXPECT_FALSE(foundHandlesContain(stored, opened.front()));
    for (const auto window : opened) {
        d.sim.windows.raise(window);
        tick();
    }
    EXPECT_EQ(d.launched().size(), 300u);
}

// The title match: whole titles, letter case and surrounding blanks ignored.
struct MatchCase {
    std::string trigger;
    std::string title;
    bool runs;
};

void PrintTo(const MatchCase& c, std::ostream* out) {
    *out << testing::printable(c.trigger) << " on " << testing::printable(c.title);
}

class TriggerMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(TriggerMatch, WholeTitleIgnoringCaseAndBlanks) {
    testing::SimProgram d;
    WindowTrigger trigger(d.catalogue, d.dispatcher, d.host, d.sim.windows);
    d.addLaunch(1, "report", 0, GetParam().trigger);
    d.sim.windows.open(GetParam().title);
    trigger.scanWindows();
    EXPECT_EQ(d.launched().size(), GetParam().runs ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Titles, TriggerMatch,
                         ::testing::Values(MatchCase{"report", "Report", true},
                                           MatchCase{"  Report ", "REPORT", true},
                                           MatchCase{"Report", "  report\t", true},
                                           MatchCase{"Report", "Report - Editor", false},
                                           MatchCase{"Report", "Daily Report", false},
                                           MatchCase{"", "", false}));

// Parsing and appending the stored list.
TEST(FoundHandles, ParseSkipsWhatIsNotANumber) {
    EXPECT_EQ(parseFoundHandles("1,-2,x,,30"), (std::vector<std::int32_t>{1, -2, 30}));
    EXPECT_EQ(appendFoundHandle("", 0x80000001u), "-2147483647");
    EXPECT_TRUE(foundHandlesContain("5,-2147483647", 0x80000001u));
    const std::string full = appendFoundHandle(std::string(1016, '1'), 1234567);
    EXPECT_EQ(full, "1234567");  // an element too long to keep goes whole
}

}  // namespace
}  // namespace keyloom
