#include "core/authoring/editor_menus.h"

namespace keyloom::authoring {
namespace {

constexpr std::string_view kModifierHint =
    "You have selected a key modifyer.  To mate this key with another, simply type the key or "
    "select it from the list of special keys directly *after* the modifyer ( eg. <<ALT>>f ).  "
    "For more information review the pre-installed examples.";

constexpr EditorItem kSpecialKeys[] = {
    {"Ctrl", kModifierHint, InsertText{"<<CTRL>>"}},
    {"Alt", kModifierHint, InsertText{"<<ALT>>"}},
    {"Shift", kModifierHint, InsertText{"<<SHIFT>>"}},
    {"Ctrl+Alt", kModifierHint, InsertText{"<<CTRL+ALT>>"}},
    {"Ctrl+Shift", kModifierHint, InsertText{"<<CTRL+SHIFT>>"}},
    {"Shift+Alt", kModifierHint, InsertText{"<<SHIFT+ALT>>"}},
    {"Enter", {}, InsertText{"<<ENTER>>"}},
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
    {"Esc", {}, InsertText{"<<ESC>>"}},
    {"Tab", {}, InsertText{"<<TAB>>"}},
    {"Backspace", {}, InsertText{"<<BACKSPACE>>"}},
    {"Insert", {}, InsertText{"<<INSERT>>"}},
    {"Delete", {}, InsertText{"<<DELETE>>"}},
};

constexpr EditorItem kMoreKeys[] = {
    {"Home", {}, InsertText{"<<HOME>>"}},
    {"End", {}, InsertText{"<<END>>"}},
    {"Page Up", {}, InsertText{"<<PAGEUP>>"}},
    {"Page Down", {}, InsertText{"<<PAGEDOWN>>"}},
    {"Print Screen", {}, InsertText{"<<PRINTSCREEN>>"}},
    {"Up Arrow", {}, InsertText{"<<UP>>"}},
    {"Down Arrow", {}, InsertText{"<<DOWN>>"}},
    {"Left Arrow", {}, InsertText{"<<LEFT>>"}},
    {"Right Arrow", {}, InsertText{"<<RIGHT>>"}},
};

constexpr EditorItem kDateTime[] = {
    {"Current Date in Short Format",
     "The way your system defines a short date is explained in Regional Settings, under your "
     "Control Panel.",
     InsertText{"<<SHORTDATE>>"}},
    {"Current Date in Long Format",
     "The way your system defines a long date is explained in Regional Settings, under your "
     "Control Panel.",
     InsertText{"<<LONGDATE>>"}},
    {"Current Time in Short Format",
     "A short time is written in with no AM/PM description, eg. 15:30.",
     InsertText{"<<SHORTTIME>>"}},
    {"Current Time in Long Format",
     "A long time is written with the AM/PM description that your Regional Settings provides "
     "for, if any, eg. 3:30 PM.",
     InsertText{"<<LONGTIME>>"}},
};

constexpr EditorItem kRepeat[] = {
    {"Start Repeat Sequence",
     "Use this option to repeat either the entire macro, or a segment of the macro a given "
     "amount of times.  Note that for this function to work properly you will need an End "
     "Repetition statement for each repetition within the macro.",
     OpenDialog{CommandDialog::kRepeat, true}},
    {"End Repeat Sequence", "Use this option to complete a segment of repetition.",
     InsertText{"<<ENDREP>>"}},
};

constexpr EditorItem kMisc[] = {
    {"Display an input box and get a value",
     "Use this option to display a dialog box with a title that you specify.  This dialog box "
     "will allow you to type in information that can be later utilized by Keyloom.",
     OpenDialog{CommandDialog::kInputBox, true}},
    {"Write stored value",
     "This option will type the value that was previously obtained by the \"Get a Value\" "
     "option.",
     InsertText{"<<WRITEVALUE>>"}},
    {"Run another macro", "Use this option to run any pre-existing macros from within this one.",
     AskText{"Run another macro", "Type the exact name of the existing macro to run", "<<RUN:"}},
    {"Wait for a window to be present",
     "Use this option to have Keyloom wait for a window with a specified title to appear.",
     OpenDialog{CommandDialog::kWaitForWindow, true}},
    {"Bring a window into the foreground",
     "Use this option to bring a window to the foreground so that it may accept keystrokes and "
     "other input.",
     AskText{"Bring a window into focus", "Title of the window to bring to the foreground.",
             "<<FOCUS:"}},
    {"Start an Application or Document",
     "Note that you may use this option to not only start regular programs, but also launch any "
     "windows documents with valid associations.  For example, \"example.txt\" would launch "
     "Notepad with that document.  A web address such as \"https://www.example.com\" brings up "
     "your default browser with that site, and a mail address such as "
     "\"mailto:someone@example.com\" opens your default e-mail program with that address in the "
     "\"To\" field.",
     OpenDialog{CommandDialog::kExecute, false}},
};

// Each caption's mnemonic letter is its own on the editor page, the assistant's Save, Cancel,
// Back and Next included: the letter presses its button.
constexpr EditorButtonInfo kButtons[] = {
    {EditorButton::kSpecialKeys, "cmdSpecialKeys", "Special &Keys", kSpecialKeys},
    {EditorButton::kMoreKeys, "EPMenuButton3", "&More Keys", kMoreKeys},
    {EditorButton::kDateTime, "EPMenuButton1", "&Date / Time", kDateTime},
    {EditorButton::kRepeat, "EPMenuButton2", "&Repeat", kRepeat},
    {EditorButton::kMisc, "EPMenuButton4", "M&isc.", kMisc},
};

constexpr EditorItem kDelay{
    "Start a De&lay",
    "This option is especially useful when you are performing extensive operations within an "
    "application and would like to wait for them to finish, or when you need to wait a few "
    "seconds for a program to load before sending keystrokes to it.",
    OpenDialog{CommandDialog::kWait, false}};

}  // namespace

std::span<const EditorButtonInfo> editorButtons() {
    return kButtons;
}

const EditorButtonInfo& editorButton(EditorButton button) {
    return kButtons[static_cast<std::size_t>(button)];
}

const EditorItem& delayButton() {
    return kDelay;
}

std::optional<std::string> askedCommand(const AskText& ask, std::string_view answer) {
    if (answer.empty()) {
        return std::nullopt;
    }
    return std::string(ask.opening) + std::string(answer) + ">>";
}

}  // namespace keyloom::authoring
