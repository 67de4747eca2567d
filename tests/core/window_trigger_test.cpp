// The window-title trigger on the simulated desktop: one run per visible window, hidden
// windows waiting until shown, nesting inside a running macro, and the seen-window list past
// the length a catalogue value can be read back with.

#include <gtest/gtest.h>

#include "core/catalogue/catalogue_keys.h"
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
        trigger.Timer1().start(kInterval);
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
    EXPECT_EQ(d.catalogue.readString("Macro1", kFoundHandle),
              std::to_string(first) + "," + std::to_string(second));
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

TEST_F(WindowTriggerTest, TwoSlotsWithOneTitleBothRunLowerFirst) {
    d.addLaunch(1, "first", 0, "Report");
    d.addLaunch(2, "second", 0, "REPORT");
    d.sim.windows.open("Report");
    tick();
    EXPECT_EQ(d.launched(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(WindowTriggerTest, NoScanWhileTheTimerIsStoppedForAPause) {
    d.addLaunch(1, "report", 0, "Report");
    trigger.Timer1().stop();
    d.sim.windows.open("Report");
    tick();
    tick();
    EXPECT_TRUE(d.launched().empty());
    trigger.Timer1().start(kInterval);
    tick();
    EXPECT_EQ(d.launched().size(), 1u);
}

// A scan nested in a running macro sees what the outer scan recorded and runs other slots.
class PumpingPlayer final : public ScriptPlayer {
public:
    explicit PumpingPlayer(std::function<void()> whilePlaying) : m_whilePlaying(whilePlaying) {}
    void SendKeys(const std::u32string&) override { m_whilePlaying(); }

private:
    std::function<void()> m_whilePlaying;
};

TEST_F(WindowTriggerTest, ANestedScanRunsAnotherSlotInsideTheRunningMacro) {
    d.addAdvanced(1, "slow", "x", 0, "Report");
    d.addLaunch(2, "inner", 0, "Log");
    std::vector<std::string> seenInside;
    PumpingPlayer player([&] {
        d.sim.windows.open("Log");
        d.host.pumpUntil([] { return false; }, 3 * kInterval);
        seenInside = d.launched();
    });
    d.dispatcher.setScriptPlayer(player);
    d.sim.windows.open("Report");
    tick();
    tick();
    EXPECT_EQ(seenInside, std::vector<std::string>{"inner"});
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
    trigger.Timer1Timer();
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
