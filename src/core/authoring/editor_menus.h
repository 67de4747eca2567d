#pragma once
// The advanced macro editor's buttons: each drop-down button's items in menu order, with the
// hint shown before an item (none when empty) and what the item then does: insert a token,
// open a command dialog, or ask for a text in the standard input box and insert a command made
// of it.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace keyloom::authoring {

enum class CommandDialog { kWait, kRepeat, kInputBox, kWaitForWindow, kExecute };

struct InsertText {
    std::string_view token;
};

struct OpenDialog {
    CommandDialog dialog;
    bool focusTextAfter;  // the text area takes the focus when the dialog has closed
};

// The standard input box: the typed text, as typed, between `opening` and ">>".
struct AskText {
    std::string_view caption;
    std::string_view prompt;
    std::string_view opening;
};

using ItemAction = std::variant<InsertText, OpenDialog, AskText>;

struct EditorItem {
    std::string_view caption;
    std::string_view hint;
    ItemAction action;
};

enum class EditorButton { kSpecialKeys, kMoreKeys, kDateTime, kRepeat, kMisc };

struct EditorButtonInfo {
    EditorButton button;
    std::string_view objectName;
    std::string_view caption;
    std::span<const EditorItem> items;
};

// The drop-down buttons in their order on the page.
std::span<const EditorButtonInfo> editorButtons();
const EditorButtonInfo& editorButton(EditorButton button);
// "&Start a Delay", a plain button: its hint and its dialog.
const EditorItem& delayButton();

// The command the standard input box's answer makes; nothing for a cancelled or empty answer.
std::optional<std::string> askedCommand(const AskText& ask, std::string_view answer);

}  // namespace keyloom::authoring
