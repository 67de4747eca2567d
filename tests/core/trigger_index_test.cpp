// The index of the window triggers: it finds for every slot the window that a search for the
// slot's trigger finds, and follows the catalogue's changes.

#include <gtest/gtest.h>

#include "core/catalogue/catalogue_keys.h"
#include "core/catalogue/settings.h"
#include "core/catalogue/slots.h"
#include "core/playback/window_search.h"
#include "core/sim_program.h"
#include "core/triggers/trigger_index.h"

namespace keyloom {
// Outside the unnamed namespace, where the test's failure messages find it.
std::ostream& operator<<(std::ostream& out, const TriggerIndex::Match& m) {
    return out << "slot " << m.slot << " window " << m.window;
}

namespace {

using namespace catalogue_keys;
using Matches = std::vector<TriggerIndex::Match>;

// The plain way: a window search for every slot's trigger.
Matches plainScan(const Catalogue& catalogue, const platform::WindowSystem& windows) {
    Matches found;
    const int entries = catalogue.slotCount();
    for (int n = 1; n <= entries; ++n) {
        const std::string trigger = catalogue.readString(macroSection(n), kTrigger);
        if (trigger.empty()) {
            continue;
        }
        WindowSearch search{trigger};
        searchTopLevelWindows(windows, search);
        if (search.found) {
            found.push_back({n, search.foundWindow});
        }
    }
    return found;
}

TEST(TriggerIndex, FindsWhatAWindowSearchForEverySlotFinds) {
    const std::string longTitle(260, 'w');
    // Triggers of slots 1.., and the titles of the open windows, bottom of the stack first.
    const std::vector<std::string> triggers = {
        "Report",
        "report",
        "  REPORT ",
        "Report - draft",
        "Rep",
        "",
        "Mail",
        "Log",
        longTitle,
        longTitle.substr(0, 249),
        "Caf\xc3\xa9",
        "CAF\xc3\x89",
        "Editor: notes.txt",
        "report",
        "unopened",
    };
    const std::vector<std::string> titles = {
        "Report",  " report  ",   "Report - draft - more", "log",
        longTitle, "Caf\xc3\xa9", "Editor: notes.txt",     "Report",
    };
    testing::SimProgram d;
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        d.addLaunch(static_cast<int>(i) + 1, "m" + std::to_string(i + 1), 0, triggers[i]);
    }
    for (const auto& title : titles) {
        d.sim.windows.open(title);
    }
    d.sim.windows.open("Mail", false);  // hidden windows are found too

    TriggerIndex index;
    const Matches plain = plainScan(d.catalogue, d.sim.windows);
    EXPECT_EQ(index.matches(d.catalogue, d.sim.windows), plain);
    ASSERT_EQ(plain.size(), 9u);  // slots 1-3, 7, 8, 10, 11, 13 and 14
    // Only the slots after a given one.
    Matches later;
    for (const auto& m : plain) {
        if (m.slot > 7) {
            later.push_back(m);
        }
    }
    EXPECT_EQ(index.matches(d.catalogue, d.sim.windows, 7), later);

    // Windows come and go, change their titles and their order: the index is the same.
    d.sim.windows.raise(d.sim.windows.topLevelWindows().back());
    d.sim.windows.setTitle(d.sim.windows.topLevelWindows()[1], "Rep");
    d.sim.windows.close(d.sim.windows.topLevelWindows()[2]);
    d.sim.windows.open("UNOPENED");
    EXPECT_EQ(index.matches(d.catalogue, d.sim.windows), plainScan(d.catalogue, d.sim.windows));
}

TEST(TriggerIndex, FollowsTheCatalogueWhenItChanges) {
    testing::SimProgram d;
    d.addLaunch(1, "one", 0, "Report");
    d.addLaunch(2, "two", 0, "Mail");
    const auto report = d.sim.windows.open("Report");
    const auto log = d.sim.windows.open("Log");
    TriggerIndex index;
    EXPECT_EQ(index.matches(d.catalogue, d.sim.windows), (Matches{{1, report}}));
    EXPECT_TRUE(index.slotsListingWindows(d.catalogue).empty());

    d.catalogue.writeString("Macro2", kTrigger, "log");
    d.addLaunch(3, "three", 0, "Report");
    EXPECT_EQ(index.matches(d.catalogue, d.sim.windows),
              (Matches{{1, report}, {2, log}, {3, report}}));

    d.catalogue.writeString("Macro1", kTrigger, "");
    d.catalogue.writeString("Macro3", kFoundHandle, std::to_string(report));
    EXPECT_EQ(index.matches(d.catalogue, d.sim.windows), (Matches{{2, log}, {3, report}}));
    EXPECT_EQ(index.slotsListingWindows(d.catalogue), std::vector<int>{3});

    writeSetting(d.catalogue, settings::kEntries, 2);  // slot 3 is no longer there
    EXPECT_EQ(index.matches(d.catalogue, d.sim.windows), (Matches{{2, log}}));
    EXPECT_TRUE(index.slotsListingWindows(d.catalogue).empty());
}

}  // namespace
}  // namespace keyloom
