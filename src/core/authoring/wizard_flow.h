#pragma once
// The Macro Assistant's page flow: which page shows, what Next, Back and Cancel do from each
// page, the checks on the way, the state of the buttons and the summary. The form shows what
// this decides and knows nothing of the order of the pages.

#include <cstdint>
#include <string>
#include <vector>

#include "core/catalogue/macro_files.h"
#include "core/text/user_text.h"
#include "core/triggers/abbreviation_rules.h"

namespace keyloom {

// The pages, in the order a new macro meets them; exactly one shows at a time.
enum class WizardPage {
    kStart,             // what kind of macro
    kName,              // its name
    kTriggers,          // its hotkey, shortcut folder and window trigger
    kRecordingKind,     // keystrokes only, or mouse and keyboard
    kRecordKeystrokes,  // the keystroke recording
    kRecordMouse,       // the mouse-and-keyboard recording
    kScript,            // the advanced macro's text (the editor's one page)
    kLaunch,            // the application or document to launch
    kSummary,           // the summary before Finished
};

// The start page's choice: an advanced macro, a recording, or a launch.
enum class StartChoice { kAdvanced, kRecording, kLaunch };
// The recording-kind page's choice: keystrokes only, or mouse and keyboard.
enum class RecordChoice { kKeystrokes, kMouseAndKeyboard };

MacroType macroKind(StartChoice start, RecordChoice record);

// Where the keyboard focus goes after a step: the name, the hotkey, the abbreviation, the
// advanced macro's text, or the Browse button of the command line.
enum class WizardFocus {
    kUnchanged,
    kMacroName,
    kHotkey,
    kAbbreviation,
    kScript,
    kBrowseForCommand
};

struct WizardButtons {
    bool nextVisible = true;
    bool nextEnabled = true;
    bool backVisible = true;
    bool backEnabled = false;
    bool finishedVisible = false;
    bool saveVisible = false;
    bool operator==(const WizardButtons&) const = default;
};

// What the form's fields hold when a button is pressed.
struct WizardChoices {
    StartChoice start = StartChoice::kAdvanced;
    RecordChoice record = RecordChoice::kKeystrokes;
    std::string name;          // as typed
    std::uint16_t hotKey = 0;  // 0: none
    std::string trigger;       // the window title, as typed
    std::string abbreviation;  // as typed
    // The other macros' abbreviations: the new one must differ from all of them.
    std::vector<OtherAbbreviation> listedAbbreviations;
    std::string commandLine;
    // The names the macro list shows, in list order: a new name must differ from all of them.
    std::vector<std::string> listedNames;

    MacroType kind() const { return macroKind(start, record); }
};

// What the form does besides showing the page and the buttons.
struct WizardStep {
    std::string error;  // shown in an error box; the page stays
    WizardFocus focus = WizardFocus::kUnchanged;
    bool selectNoShortcut = false;  // the shortcut list goes back to "No Shortcut"
    bool fillSummary = false;
    bool operator==(const WizardStep&) const = default;
};

inline constexpr const char* kExistingNameMessage =
    UserText::noop("You have selected a name of an existing macro, please select another.");
inline constexpr const char* kNoNameMessage = UserText::noop("Please type a name for this macro.");
inline constexpr const char* kNoCommandLineMessage = UserText::noop(
    "Please specify an application or document to launch.  You can search for files by selecting "
    "'Browse'.");
inline constexpr const char* kCancelQuestion = UserText::noop(
    "The Macro Assistant has not finished creating your macro.  Are you sure you want to exit the "
    "assistant?");

class WizardFlow {
public:
    // A new macro: the start page, Next enabled, Back disabled, Finished and Save hidden.
    void openForNewMacro();
    // The editor of an existing advanced macro: its page alone, with Save in place of the rest.
    void openForEditing();

    WizardStep next(const WizardChoices& choices);
    WizardStep back(const WizardChoices& choices);
    // A recording stopped on a recording page: the existing recording may be kept.
    void recordingStopped();
    // A recording failed: its page has no recording to finish with (another page keeps Next).
    void recordingFailed();
    // Cancel asks before closing, except in the editor, which closes at once.
    bool cancelAsks() const { return !m_editing; }

    WizardPage page() const { return m_page; }
    const WizardButtons& buttons() const { return m_buttons; }
    bool editing() const { return m_editing; }

private:
    WizardStep toSummary();
    void show(WizardPage page);

    WizardPage m_page = WizardPage::kStart;
    WizardButtons m_buttons;
    bool m_editing = false;
};

// The summary page's four lines.
struct WizardSummary {
    std::string macroName;
    std::string macroType;
    std::string shortcutKeys;
    std::string windowTrigger;
    bool operator==(const WizardSummary&) const = default;
};

// `hotkeyText` is the text form of the hotkey (as the macro list's column shows it).
WizardSummary summaryOf(const WizardChoices& choices, const std::string& hotkeyText);

}  // namespace keyloom
