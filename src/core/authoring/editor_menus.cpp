#include "core/authoring/editor_menus.h"

#include "core/text/user_text.h"

namespace keyloom::authoring {
namespace {

constexpr std::string_view kModifierHint = UserText::noop(
    "You have selected a key modifyer.  To mate this key with another, simply type the key or "
    "select it from the list of special keys directly *after* the modifyer ( eg. <<ALT>>f ).  For "
    "more information review the pre-installed examples.");

constexpr EditorItem kSpecialKeys[] = {
    {UserText::noop("Ctrl"), kModifierHint, InsertText{"<<CTRL>>"}},
    {UserText::noop("Alt"), kModifierHint, InsertText{"<<ALT>>"}},
    {UserText::noop("Shift"), kModifierHint, InsertText{"<<SHIFT>>"}},
    {UserText::noop("Ctrl+Alt"), kModifierHint, InsertText{"<<CTRL+ALT>>"}},
    {UserText::noop("Ctrl+Shift"), kModifierHint, InsertText{"<<CTRL+SHIFT>>"}},
    {UserText::noop("Shift+Alt"), kModifierHint, InsertText{"<<SHIFT+ALT>>"}},
    {UserText::noop("Enter"), {}, InsertText{"<<ENTER>>"}},
    {"F1", {}, InsertText{"<<F1>>"}},
    {"F2", {}, InsertText{"<<F2>>"}},
    {"F3", {}, InsertText{"<<F3>>"}},
    {"F4", {}, InsertText{"<<F4>>"}},
    {"F5", {}, InsertText{"<<F5>>"}},
    {"F6", {}, InsertText{"<<F6>>"}},
    {"F7", {}, InsertText{"<<F7>>"}},
    {"F8", {}, InsertText{"<<F8>>"}},
    {"F9", {}, InsertText{"<<F9>>"}},
    {"F10", {}, InsertText{"<<F10>>"}},
    {"F11", {}, InsertText{"<<F11>>"}},
    {"F12", {}, InsertText{"<<F12>>"}},
    {UserText::noop("Esc"), {}, InsertText{"<<ESC>>"}},
    {UserText::noop("Tab"), {}, InsertText{"<<TAB>>"}},
    {UserText::noop("Backspace"), {}, InsertText{"<<BACKSPACE>>"}},
    {UserText::noop("Insert"), {}, InsertText{"<<INSERT>>"}},
    {UserText::noop("Delete"), {}, InsertText{"<<DELETE>>"}},
};

constexpr EditorItem kMoreKeys[] = {
    {UserText::noop("Home"), {}, InsertText{"<<HOME>>"}},
    {UserText::noop("End"), {}, InsertText{"<<END>>"}},
    {UserText::noop("Page Up"), {}, InsertText{"<<PAGEUP>>"}},
    {UserText::noop("Page Down"), {}, InsertText{"<<PAGEDOWN>>"}},
    {UserText::noop("Print Screen"), {}, InsertText{"<<PRINTSCREEN>>"}},
    {UserText::noop("Up Arrow"), {}, InsertText{"<<UP>>"}},
    {UserText::noop("Down Arrow"), {}, InsertText{"<<DOWN>>"}},
    {UserText::noop("Left Arrow"), {}, InsertText{"<<LEFT>>"}},
    {UserText::noop("Right Arrow"), {}, InsertText{"<<RIGHT>>"}},
};

constexpr EditorItem kDateTime[] = {
    {UserText::noop("Current Date in Short Format"),
     UserText::noop(
         "The way your system defines a short date is explained in Regional Settings, under your "
         "Control Panel."),
     InsertText{"<<SHORTDATE>>"}},
    {UserText::noop("Current Date in Long Format"),
     UserText::noop(
         "The way your system defines a long date is explained in Regional Settings, under your "
         "Control Panel."),
     InsertText{"<<LONGDATE>>"}},
    {UserText::noop("Current Time in Short Format"),
     UserText::noop("A short time is written in with no AM/PM description, eg. 15:30."),
     InsertText{"<<SHORTTIME>>"}},
    {UserText::noop("Current Time in Long Format"),
     UserText::noop(
         "A long time is written with the AM/PM description that your Regional Settings provides "
         "for, if any, eg. 3:30 PM."),
     InsertText{"<<LONGTIME>>"}},
};

constexpr EditorItem kRepeat[] = {
    {UserText::noop("Start Repeat Sequence"),
     UserText::noop(
         "Use this option to repeat either the entire macro, or a segment of the macro a given "
         "amount of times.  Note that for this function to work properly you will need an End "
         "Repetition statement for each repetition within the macro."),
     OpenDialog{CommandDialog::kRepeat, true}},
    {UserText::noop("End Repeat Sequence"),
     UserText::noop("Use this option to complete a segment of repetition."),
     InsertText{"<<ENDREP>>"}},
};

constexpr EditorItem kMisc[] = {
    {UserText::noop("Display an input box and get a value"),
     UserText::noop(
         "Use this option to display a dialog box with a title that you specify.  This dialog box "
         "will allow you to type in information that can be later utilized by Keyloom."),
     OpenDialog{CommandDialog::kInputBox, true}},
    {UserText::noop("Write stored value"),
     UserText::noop(
         "This option will type the value that was previously obtained by the \"Get a Value\" "
         "option."),
     InsertText{"<<WRITEVALUE>>"}},
    {UserText::noop("Run another macro"),
     UserText::noop("Use this option to run any pre-existing macros from within this one."),
     AskText{UserText::noop("Run another macro"),
             UserText::noop("Type the exact name of the existing macro to run"), "<<RUN:"}},
    {UserText::noop("Wait for a window to be present"),
     UserText::noop(
         "Use this option to have Keyloom wait for a window with a specified title to appear."),
     OpenDialog{CommandDialog::kWaitForWindow, true}},
    {UserText::noop("Bring a window into the foreground"),
     UserText::noop(
         "Use this option to bring a window to the foreground so that it may accept keystrokes and "
         "other input."),
     AskText{UserText::noop("Bring a window into focus"),
             UserText::noop("Title of the window to bring to the foreground."), "<<FOCUS:"}},
    {UserText::noop("Start an Application or Document"),
     UserText::noop(
         "Note that you may use this option to not only start regular programs, but also launch "
         "any windows documents with valid associations.  For example, \"example.txt\" would "
         "launch Notepad with that document.  A web address such as \"https://www.example.com\" "
         "brings up your default browser with that site, and a mail address such as "
         "\"mailto:someone@example.com\" opens your default e-mail program with that address in "
         "the \"To\" field."),
     OpenDialog{CommandDialog::kExecute, false}},
};

// Each caption's mnemonic letter is its own on the editor page, the assistant's Save, Cancel,
// Back and Next included: the letter presses its button.
constexpr EditorButtonInfo kButtons[] = {
    {EditorButton::kSpecialKeys, "cmdSpecialKeys", UserText::noop("Special &Keys"), kSpecialKeys},
    {EditorButton::kMoreKeys, "EPMenuButton3", UserText::noop("&More Keys"), kMoreKeys},
    {EditorButton::kDateTime, "EPMenuButton1", UserText::noop("&Date / Time"), kDateTime},
    {EditorButton::kRepeat, "EPMenuButton2", UserText::noop("&Repeat"), kRepeat},
    {EditorButton::kMisc, "EPMenuButton4", UserText::noop("M&isc."), kMisc},
};

constexpr EditorItem kDelay{
    UserText::noop("Start a De&lay"),
    UserText::noop(
        "This option is especially useful when you are performing extensive operations within an "
        "application and would like to wait for them to finish, or when you need to wait a few "
        "seconds for a program to load before sending keystrokes to it."),
    OpenDialog{CommandDialog::kWait, false}};

}  // namespace

std::span<const EditorButtonInfo> editorButtons() {
    return kButtons;
}

const EditorButtonInfo& editorButton(EditorButton button) {
    // Indexes without a range check, so `button` has to be one of the declared enumerators:
    // kDateTime is 2 and gives the third row.
    return kButtons[static_cast<std::size_t>(button)];
}

const EditorItem& delayButton() {
    return kDelay;
}

std::optional<std::string> askedCommand(const AskText& ask, std::string_view answer) {
    // Only a truly empty answer is turned down; one made of blanks still becomes a command.
    if (answer.empty()) {
        return std::nullopt;
    }
    // The answer goes in untrimmed: opening "<<RUN:" and answer "Mail" give "<<RUN:Mail>>".
    return std::string(ask.opening) + std::string(answer) + ">>";
}

}  // namespace keyloom::authoring
