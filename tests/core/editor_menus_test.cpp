// The editor's buttons: every menu item against the caption it shows, whether a hint comes
// first, and what it does; and the commands the standard input box's answers make.

#include "core/authoring/editor_menus.h"

#include <gtest/gtest.h>

#include <string>

#include "support/printable.h"

namespace keyloom::authoring {
namespace {

// Shared by the six modifier items. The spelling has to match the hint text letter for letter,
// because the test compares it as a prefix.
constexpr std::string_view kModifierHintStart = "You have selected a key modifyer.";

// Flattens an action into one line of text, so that the table below can state any kind of action
// as a plain string and a failure shows both sides readably. A text insertion becomes its bare
// token, such as <<ENTER>>, while the other two kinds start with "dialog" or "ask".
std::string describe(const ItemAction& action) {
    if (const auto* insert = std::get_if<InsertText>(&action)) {
        return std::string(insert->token);
    }
    if (const auto* open = std::get_if<OpenDialog>(&action)) {
        // Indexed by the dialog's enum value, so the names must stay in the order of that enum,
        // and a new dialog needs a name here before an item can use it. With focusTextAfter set,
        // the second name gives "dialog repeat, then the text area".
        static constexpr const char* kNames[] = {"wait", "repeat", "input box", "wait for window",
                                                 "execute"};
        return std::string("dialog ") + kNames[static_cast<int>(open->dialog)] +
               (open->focusTextAfter ? ", then the text area" : "");
    }
    // The last kind is taken without a test: std::get throws std::bad_variant_access if the action
    // holds anything else, so a further kind of action would fail the test instead of being
    // described wrongly.
    const auto& ask = std::get<AskText>(action);
    return "ask " + std::string(ask.caption) + " / " + std::string(ask.prompt) + " / " +
           std::string(ask.opening);
}

// One expected menu item, found by its button and its zero-based place in that button's menu.
// Caption and action are owned strings because the function key rows are built at run time. The
// hint is only a view, so it must point at text that lives as long as the program, as literals do.
struct ItemCase {
    EditorButton button;
    std::size_t index;
    std::string caption;
    std::string_view hintStart;  // empty: no hint
    std::string action;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the failing row;
// otherwise it would fall back to its own generic output for the struct.
void PrintTo(const ItemCase& c, std::ostream* os) {
    *os << static_cast<int>(c.button) << "/" << c.index << " " << c.caption;
}

class EditorItemTest : public ::testing::TestWithParam<ItemCase> {};

TEST_P(EditorItemTest, ShowsItsCaptionHintsAndActs) {
    const ItemCase& c = GetParam();
    const auto items = editorButton(c.button).items;
    // Stops the test here when the menu is shorter than the table expects, since the next line
    // would index past its end.
    ASSERT_LT(c.index, items.size());
    const EditorItem& item = items[c.index];
    EXPECT_EQ(item.caption, c.caption);
    // The empty case needs its own branch: every string starts with an empty prefix, so
    // starts_with would accept an unwanted hint.
    if (c.hintStart.empty()) {
        EXPECT_TRUE(item.hint.empty()) << item.hint;
    } else {
        EXPECT_TRUE(item.hint.starts_with(c.hintStart)) << item.hint;
    }
    EXPECT_EQ(describe(item.action), c.action);
}

// Builds the table in menu order: seven rows written out, twelve made by the loop, then the rest,
// 45 in all. The number of rows matters as well as their content, because the button test compares
// it with the number of items in the menus.
std::vector<ItemCase> allItems() {
    using enum EditorButton;
    std::vector<ItemCase> cases = {
        {kSpecialKeys, 0, "Ctrl", kModifierHintStart, "<<CTRL>>"},
        {kSpecialKeys, 1, "Alt", kModifierHintStart, "<<ALT>>"},
        {kSpecialKeys, 2, "Shift", kModifierHintStart, "<<SHIFT>>"},
        {kSpecialKeys, 3, "Ctrl+Alt", kModifierHintStart, "<<CTRL+ALT>>"},
        {kSpecialKeys, 4, "Ctrl+Shift", kModifierHintStart, "<<CTRL+SHIFT>>"},
        {kSpecialKeys, 5, "Shift+Alt", kModifierHintStart, "<<SHIFT+ALT>>"},
        {kSpecialKeys, 6, "Enter", {}, "<<ENTER>>"},
    };
    // Enter sits at index 6, so F1 lands at 7 and F12 at 18, and the written rows go on with Esc
    // at 19. An item added before Esc shifts these numbers.
    for (std::size_t f = 1; f <= 12; ++f) {
        const std::string name = "F" + std::to_string(f);
        cases.push_back({kSpecialKeys, 6 + f, name, {}, "<<" + name + ">>"});
    }
    // The hint column is compared as a beginning only, so a row may give just the first words of a
    // longer hint. Caption and action must match in full.
    const std::vector<ItemCase> rest = {
        {kSpecialKeys, 19, "Esc", {}, "<<ESC>>"},
        {kSpecialKeys, 20, "Tab", {}, "<<TAB>>"},
        {kSpecialKeys, 21, "Backspace", {}, "<<BACKSPACE>>"},
        {kSpecialKeys, 22, "Insert", {}, "<<INSERT>>"},
        {kSpecialKeys, 23, "Delete", {}, "<<DELETE>>"},
        {kMoreKeys, 0, "Home", {}, "<<HOME>>"},
        {kMoreKeys, 1, "End", {}, "<<END>>"},
        {kMoreKeys, 2, "Page Up", {}, "<<PAGEUP>>"},
        {kMoreKeys, 3, "Page Down", {}, "<<PAGEDOWN>>"},
        {kMoreKeys, 4, "Print Screen", {}, "<<PRINTSCREEN>>"},
        {kMoreKeys, 5, "Up Arrow", {}, "<<UP>>"},
        {kMoreKeys, 6, "Down Arrow", {}, "<<DOWN>>"},
        {kMoreKeys, 7, "Left Arrow", {}, "<<LEFT>>"},
        {kMoreKeys, 8, "Right Arrow", {}, "<<RIGHT>>"},
        {kDateTime, 0, "Current Date in Short Format",
         "The way your system defines a short date is explained in Regional Settings, under your "
         "Control Panel.",
         "<<SHORTDATE>>"},
        {kDateTime, 1, "Current Date in Long Format",
         "The way your system defines a long date is explained in Regional Settings, under your "
         "Control Panel.",
         "<<LONGDATE>>"},
        {kDateTime, 2, "Current Time in Short Format",
         "A short time is written in with no AM/PM description, eg. 15:30.", "<<SHORTTIME>>"},
        {kDateTime, 3, "Current Time in Long Format",
         "A long time is written with the AM/PM description that your Regional Settings provides "
         "for, if any, eg. 3:30 PM.",
         "<<LONGTIME>>"},
        {kRepeat, 0, "Start Repeat Sequence",
         "Use this option to repeat either the entire macro, or a segment of the macro a given "
         "amount of times.  Note that for this function to work properly you will need an End "
         "Repetition statement for each repetition within the macro.",
         "dialog repeat, then the text area"},
        {kRepeat, 1, "End Repeat Sequence", "Use this option to complete a segment of repetition.",
         "<<ENDREP>>"},
        {kMisc, 0, "Display an input box and get a value",
         "Use this option to display a dialog box with a title that you specify.  This dialog box "
         "will allow you to type in information that can be later utilized by Keyloom.",
         "dialog input box, then the text area"},
        {kMisc, 1, "Write stored value",
         "This option will type the value that was previously obtained by the \"Get a Value\" "
         "option.",
         "<<WRITEVALUE>>"},
        {kMisc, 2, "Run another macro",
         "Use this option to run any pre-existing macros from within this one.",
         "ask Run another macro / Type the exact name of the existing macro to run / <<RUN:"},
        {kMisc, 3, "Wait for a window to be present",
         "Use this option to have Keyloom wait for a window with a specified title to appear.",
         "dialog wait for window, then the text area"},
        {kMisc, 4, "Bring a window into the foreground",
         "Use this option to bring a window to the foreground so that it may accept keystrokes "
         "and other input.",
         "ask Bring a window into focus / Title of the window to bring to the foreground. / "
         "<<FOCUS:"},
        {kMisc, 5, "Start an Application or Document",
         "Note that you may use this option to not only start regular programs, but also launch "
         "any windows documents with valid associations.  For example, \"example.txt\" would "
         "launch Notepad with that document",
         "dialog execute"},
    };
    cases.insert(cases.end(), rest.begin(), rest.end());
    return cases;
}

// ValuesIn copies the rows, so the temporary vector may go away. Each row becomes a test of its
// own, numbered from 0 to 44.
INSTANTIATE_TEST_SUITE_P(EveryItem, EditorItemTest, ::testing::ValuesIn(allItems()));

TEST(EditorButtonsTest, TheButtonsInTheirOrderWithNoItemLeftUntested) {
    struct Expected {
        std::string_view objectName, caption;
        std::size_t items;
    };
    // Captions are compared with their & signs, so moving an access key to another letter fails
    // here too.
    const Expected expected[] = {{"cmdSpecialKeys", "Special &Keys", 24},
                                 {"EPMenuButton3", "&More Keys", 9},
                                 {"EPMenuButton1", "&Date / Time", 4},
                                 {"EPMenuButton2", "&Repeat", 2},
                                 {"EPMenuButton4", "M&isc.", 6}};
    const auto buttons = editorButtons();
    // Must hold before the loop, which uses the index of one list to read the other.
    ASSERT_EQ(buttons.size(), std::size(expected));
    std::size_t itemCount = 0;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // The enum values have to count up from 0 in the order of the buttons; reordering one
        // without the other breaks this.
        EXPECT_EQ(buttons[i].button, static_cast<EditorButton>(i));
        EXPECT_EQ(buttons[i].objectName, expected[i].objectName);
        EXPECT_EQ(buttons[i].caption, expected[i].caption);
        EXPECT_EQ(buttons[i].items.size(), expected[i].items);
        itemCount += buttons[i].items.size();
    }
    // 24 + 9 + 4 + 2 + 6 makes 45, the number of rows in the table. An item added to a menu fails
    // here until it has a row of its own, even once the count above is raised.
    EXPECT_EQ(itemCount, allItems().size());
}

TEST(EditorButtonsTest, StartADelayHintsThenOpensTheWaitDialog) {
    const EditorItem& delay = delayButton();
    EXPECT_EQ(delay.caption, "Start a De&lay");
    EXPECT_EQ(delay.hint,
              "This option is especially useful when you are performing extensive operations "
              "within an application and would like to wait for them to finish, or when you need "
              "to wait a few seconds for a program to load before sending keystrokes to it.");
    // No text area is mentioned, so this dialog must leave focusTextAfter unset, unlike the repeat
    // dialog. The hint above is compared in full, not by its beginning.
    EXPECT_EQ(describe(delay.action), "dialog wait");
}

TEST(AskedCommandTest, TheAnswerAsTypedOrNothingWhenEmpty) {
    // Items 2 and 4 are the two in this menu that ask for text, "Run another macro" and "Bring a
    // window into the foreground". If the menu is reordered, std::get throws for an item of
    // another kind.
    const AskText run = std::get<AskText>(editorButton(EditorButton::kMisc).items[2].action);
    const AskText focus = std::get<AskText>(editorButton(EditorButton::kMisc).items[4].action);
    struct Case {
        // A reference, so the two actions above must outlive the table; both are locals of the
        // same test.
        const AskText& ask;
        std::string_view answer;
        // No value means that no command is made at all, which differs from a command with an
        // empty name such as <<RUN:>>.
        std::optional<std::string> command;
    };
    // The command is the item's opening, the answer and ">>". Blanks around the answer are kept: "
    // my macro " turns into "<<RUN:  my macro >>", so only a truly empty answer gives nothing.
    const Case cases[] = {
        {run, "Daily", "<<RUN:Daily>>"},
        {run, "  my macro ", "<<RUN:  my macro >>"},
        {run, "", std::nullopt},
        {focus, "Untitled - Editor", "<<FOCUS:Untitled - Editor>>"},
        {focus, "", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(askedCommand(c.ask, c.answer), c.command) << testing::printable(c.answer);
    }
}

}  // namespace
}  // namespace keyloom::authoring
