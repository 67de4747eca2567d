// Main/Entries is typed by hand: an absurd count neither crashes nor stalls the list, start-up,
// the hotkey bank or the command line. Only slots up to the last one with a section are
// visited; those after it read as nothing but defaults.

#include <gtest/gtest.h>

#include <chrono>

#include "core/app/command_line.h"
#include "core/app/startup.h"
#include "core/catalogue/hotkey_value.h"
#include "core/catalogue/macro_list.h"
#include "core/sim_program.h"
#include "core/triggers/hotkey_bank.h"

namespace keyloom {
namespace {

using namespace std::chrono_literals;

constexpr int kCtrlF6 = kHotkeyCtrl | 0x75;

TEST(HugeEntries, EveryLoopOverTheSlotsStopsAtTheLastSection) {
    testing::SimProgram d;
    d.addLaunch(1, "one", kCtrlF6);
    d.addLaunch(3, "three");
    d.catalogue.edit([](ProfileDocument& doc) {
        doc.writeString("Macro1", "FoundHandle", "7");
        doc.writeInteger("Main", "Entries", 2000000000);
    });
    const auto began = std::chrono::steady_clock::now();

    const auto rows = macroListRows(d.catalogue, d.sim.keyboard);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].name, "Macro2");  // a slot between two sections is listed with defaults
    EXPECT_EQ(rows[2].name, "three");

    resetFoundHandles(d.catalogue);
    EXPECT_EQ(d.catalogue.readString("Macro1", "FoundHandle", "x"), "");

    HotkeyRouter router(d.sim.hotkeys, d.host);
    HotkeyBank bank(router, d.catalogue, d.dispatcher, d.host, d.sim.keyboard, d.state);
    bank.AssignMacroHotKeys();
    EXPECT_EQ(bank.hotkeyOfSlot(1).HotKey(), kCtrlF6);

    DoCommandLine({"/OPEN:three"}, d.catalogue, d.dispatcher, d.host, d.state);
    EXPECT_EQ(d.launched(), std::vector<std::string>{"three"});

    EXPECT_LT(std::chrono::steady_clock::now() - began, 10s);
}

}  // namespace
}  // namespace keyloom
