// The macro list window's enabling rules and status texts.

#include <gtest/gtest.h>

#include <cctype>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/macro_list_rules.h"
#include "support/temp_dir.h"

namespace keyloom {
namespace {

constexpr auto kKeep = StatusChange::kKeep;
constexpr auto kShow = StatusChange::kShowSelected;
constexpr auto kClear = StatusChange::kClear;
// An empty optional means the rule leaves the item alone, which is not the same as false, which
// disables it.
constexpr std::nullopt_t kAsItWas = std::nullopt;

struct RuleCase {
    const char* what;
    ListAction action;
    ListState state;           // rows, selected, focused, foreground
    ListItemChanges expected;  // deleteButton, deleteMenuItem, editButton, propertiesMenuItem,
                               // createShortcutMenu, status
};

const RuleCase kRuleCases[] = {
    {"click on a row",
     ListAction::kClick,
     {true, true, true, true},
     {true, true, kAsItWas, true, true, kShow}},
    {"click beside the rows",
     ListAction::kClick,
     {true, false, false, true},
     {false, false, kAsItWas, false, false, kClear}},
    {"click on an empty list",
     ListAction::kClick,
     {false, false, false, true},
     {false, false, kAsItWas, false, false, kClear}},
    {"mouse release on a focused row",
     ListAction::kMouseUp,
     {true, true, true, true},
     {true, true, true, true, true, kKeep}},
    {"mouse release on a selected row without the focus mark",
     ListAction::kMouseUp,
     {true, true, false, true},
     {false, false, false, false, false, kKeep}},
    {"mouse release beside the rows",
     ListAction::kMouseUp,
     {true, false, true, true},
     {false, false, false, false, false, kKeep}},
    {"key release on a selected row",
     ListAction::kKeyUp,
     {true, true, true, true},
     {kAsItWas, kAsItWas, kAsItWas, kAsItWas, kAsItWas, kShow}},
    {"key release in a window in the background",
     ListAction::kKeyUp,
     {true, true, true, false},
     {kAsItWas, kAsItWas, kAsItWas, kAsItWas, kAsItWas, kKeep}},
    {"key release with no row selected",
     ListAction::kKeyUp,
     {true, false, true, true},
     {kAsItWas, kAsItWas, kAsItWas, kAsItWas, kAsItWas, kKeep}},
    {"after a delete",
     ListAction::kDeleted,
     {true, true, true, true},
     {false, false, false, false, false, kClear}},
};

void PrintTo(const RuleCase& c, std::ostream* out) {
    *out << c.what;
}

class ListRulesTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ListRulesTest, ChangesTheItemsTheRuleNames) {
    const ListItemChanges got = listItemChanges(GetParam().action, GetParam().state);
    const ListItemChanges& want = GetParam().expected;
    EXPECT_EQ(got.deleteButton, want.deleteButton);
    EXPECT_EQ(got.deleteMenuItem, want.deleteMenuItem);
    EXPECT_EQ(got.editButton, want.editButton);
    EXPECT_EQ(got.propertiesMenuItem, want.propertiesMenuItem);
    EXPECT_EQ(got.createShortcutMenu, want.createShortcutMenu);
    EXPECT_EQ(got.status, want.status);
}

INSTANTIATE_TEST_SUITE_P(Actions, ListRulesTest, ::testing::ValuesIn(kRuleCases),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and each name must be unique, so two descriptions must
                             // differ in more than punctuation. "click on a row" becomes
                             // "click_on_a_row".
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c) {
                                 // The cast is needed because isalnum is undefined for negative
                                 // values, which a plain char may have.
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

TEST(MacroStatusText, NamesTheMacroAndWhatItsTypeDoes) {
    testing::TempDir dir;
    // Slots 1 to 4 cover the known types in order. Type 9 has no description, so slot 5 shows its
    // name alone, without the dash.
    dir.write("macros.ini",
              "[Main]\nEntries=7\n"
              "[Macro1]\nName=Editor\nType=1\n[Macro2]\nName=Greeting\nType=2\n"
              "[Macro3]\nName=Clicks\nType=3\n[Macro4]\nName=Letter\nType=4\n"
              "[Macro5]\nName=Odd\nType=9\n[Macro6]\nType=2\n[Macro7]\nName=Untyped\n");
    const Catalogue catalogue(dir.file("macros.ini"));
    EXPECT_EQ(macroStatusText(catalogue, 1), "Editor - Starts an Application or Document");
    EXPECT_EQ(macroStatusText(catalogue, 2), "Greeting - Plays back Keystrokes");
    EXPECT_EQ(macroStatusText(catalogue, 3), "Clicks - Plays back Mouse and Keyboard");
    EXPECT_EQ(macroStatusText(catalogue, 4), "Letter - Advanced Macro");
    EXPECT_EQ(macroStatusText(catalogue, 5), "Odd");
    EXPECT_EQ(macroStatusText(catalogue, 6), " - Plays back Keystrokes");  // no Name: empty
    EXPECT_EQ(macroStatusText(catalogue, 7), "Untyped");                   // no Type: 0
}

}  // namespace
}  // namespace keyloom
