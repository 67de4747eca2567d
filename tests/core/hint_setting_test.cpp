// The "Show Hints" setting, switched from the hints window and from the tray menu.

#include <gtest/gtest.h>

#include "core/app/hint_setting.h"
#include "support/printable.h"
#include "support/temp_dir.h"

namespace keyloom {
namespace {

struct CloseCase {
    const char* before;  // the [Main] section before
    bool ticked;         // the window's "Show hints" box
    bool checkMark;      // the tray item afterwards
    const char* after;   // the [Main] section afterwards
};

void PrintTo(const CloseCase& c, std::ostream* out) {
    *out << (c.ticked ? "ticked" : "unticked") << " over " << testing::printable(c.before);
}

class HintWindowClosedTest : public ::testing::TestWithParam<CloseCase> {};

TEST_P(HintWindowClosedTest, AnUntickedBoxSwitchesHintsOffATickedOneWritesNothing) {
    testing::TempDir dir;
    dir.write("macros.ini", GetParam().before);
    Catalogue catalogue(dir.file("macros.ini"));
    EXPECT_EQ(hintWindowClosed(catalogue, GetParam().ticked), GetParam().checkMark);
    EXPECT_EQ(dir.read("macros.ini"), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    States, HintWindowClosedTest,
    ::testing::Values(CloseCase{"[Main]\nEntries=0\n", true, true, "[Main]\nEntries=0\n"},
                      // Ticked writes nothing, even over a setting that is off.
                      CloseCase{"[Main]\nShow Hints=0\n", true, true, "[Main]\nShow Hints=0\n"},
                      CloseCase{"[Main]\nEntries=0\n", false, false,
                                "[Main]\nEntries=0\nShow Hints=0\n"},
                      CloseCase{"[Main]\nShow Hints=1\n", false, false, "[Main]\nShow Hints=0\n"}));

TEST(HintSetting, AMissingKeyShowsHints) {
    testing::TempDir dir;
    Catalogue catalogue(dir.file("macros.ini"));
    EXPECT_TRUE(hintsShown(catalogue));
    dir.write("macros.ini", "[Main]\nEntries=0\n");
    EXPECT_TRUE(hintsShown(catalogue));
}

// The setting is read afresh: a write of another copy of the program counts at once.
TEST(HintSetting, IsReadAfreshAtEveryRequest) {
    testing::TempDir dir;
    Catalogue catalogue(dir.file("macros.ini"));
    dir.write("macros.ini", "[Main]\nShow Hints=0\n");
    EXPECT_FALSE(hintsShown(catalogue));
    dir.write("macros.ini", "[Main]\nShow Hints=1\n");
    EXPECT_TRUE(hintsShown(catalogue));
}

TEST(HintSetting, TheTrayItemSwitchesHintsTheOtherWayBothWays) {
    testing::TempDir dir;
    Catalogue catalogue(dir.file("macros.ini"));
    bool checkMark = hintsShown(catalogue);
    checkMark = showHintsChosen(catalogue, checkMark);
    EXPECT_FALSE(checkMark);
    EXPECT_FALSE(hintsShown(catalogue));
    EXPECT_EQ(dir.read("macros.ini"), "[Main]\nShow Hints=0\n");
    checkMark = showHintsChosen(catalogue, checkMark);
    EXPECT_TRUE(checkMark);
    EXPECT_TRUE(hintsShown(catalogue));
    EXPECT_EQ(dir.read("macros.ini"), "[Main]\nShow Hints=1\n");
}

// The window's box is not touched by the tray item: after switching hints off in the window and
// on from the tray, closing the window with the box still unticked switches them off again.
TEST(HintSetting, TheWindowsBoxKeepsItsStateAcrossTheTrayItem) {
    testing::TempDir dir;
    Catalogue catalogue(dir.file("macros.ini"));
    const bool ticked = false;
    bool checkMark = hintWindowClosed(catalogue, ticked);
    checkMark = showHintsChosen(catalogue, checkMark);
    EXPECT_TRUE(hintsShown(catalogue));
    checkMark = hintWindowClosed(catalogue, ticked);
    EXPECT_FALSE(checkMark);
    EXPECT_FALSE(hintsShown(catalogue));
}

}  // namespace
}  // namespace keyloom
