/*
 * Decides which page of the assistant follows which and how the buttons stand, and leaves the
 * display to the caller: a move updates m_page and m_buttons and returns a WizardStep with the
 * message, focus and other work to carry out. One of the two open methods sets the starting state,
 * then next() and back() walk the pages. Both take the current choices as an argument, so the
 * branch for a launch, a script or a recording is worked out anew at the move that needs it. The
 * recording calls just switch Next on or off.
 */
#include "core/authoring/wizard_flow.h"

#include "core/authoring/macro_name_rules.h"
#include "core/text/text.h"
#include "core/text/user_text.h"

namespace keyloom {
namespace {

WizardStep focusOn(WizardFocus focus) {
    WizardStep step;
    step.focus = focus;
    return step;
}

}  // namespace

// `record` counts only when `start` is kRecording: kLaunch with kKeystrokes still gives kLaunch.
MacroType macroKind(StartChoice start, RecordChoice record) {
    switch (start) {
        case StartChoice::kAdvanced:
            return MacroType::kAdvanced;
        case StartChoice::kLaunch:
            return MacroType::kLaunch;
        case StartChoice::kRecording:
            break;
    }
    return record == RecordChoice::kKeystrokes ? MacroType::kRecordedKeys
                                               : MacroType::kRecordedMouse;
}

void WizardFlow::openForNewMacro() {
    // Next and Back start afresh: a cancel on a recording page must not leave Next disabled
    // for the next macro.
    m_editing = false;
    m_page = WizardPage::kStart;
    m_buttons = WizardButtons{};
}

void WizardFlow::openForEditing() {
    // This flag makes next() and back() return an empty step, so hiding the buttons is not all
    // that keeps an edit on the script page.
    m_editing = true;
    m_page = WizardPage::kScript;
    m_buttons = WizardButtons{};
    m_buttons.nextVisible = false;
    m_buttons.backVisible = false;
    m_buttons.saveVisible = true;
}

// Sets Back alone. Next's state and the visible buttons carry over from page to page, so whoever
// changes them must also restore them.
void WizardFlow::show(WizardPage page) {
    m_page = page;
    m_buttons.backEnabled = page != WizardPage::kStart;
}

WizardStep WizardFlow::toSummary() {
    show(WizardPage::kSummary);
    // back() reverses these two settings when it leaves the summary.
    m_buttons.finishedVisible = true;
    m_buttons.nextVisible = false;
    WizardStep step;
    step.fillSummary = true;
    return step;
}

WizardStep WizardFlow::next(const WizardChoices& choices) {
    // A call that arrives while Next is hidden or disabled changes nothing, so a recording page
    // cannot be left forwards before recordingStopped().
    if (m_editing || !m_buttons.nextVisible || !m_buttons.nextEnabled) {
        return {};
    }
    switch (m_page) {
        case WizardPage::kStart:
            show(WizardPage::kName);
            return focusOn(WizardFocus::kMacroName);
        case WizardPage::kName:
            // A refusal returns before show(), so the page stays. saveNewMacro() checks the name
            // again under the catalogue's lock, as another copy may take it meanwhile.
            if (auto refusal = nameRefusal(choices.name, choices.listedNames)) {
                return WizardStep{std::move(*refusal), WizardFocus::kMacroName, true, false};
            }
            show(WizardPage::kTriggers);
            return WizardStep{"", WizardFocus::kHotkey, true, false};
        case WizardPage::kTriggers:
            if (auto refusal =
                    abbreviationRefusal(choices.abbreviation, choices.listedAbbreviations)) {
                return WizardStep{std::move(*refusal), WizardFocus::kAbbreviation, false, false};
            }
            // Both recording kinds share the next page, so which of them is set does not matter
            // yet.
            switch (choices.kind()) {
                case MacroType::kNone:
                case MacroType::kAdvanced:
                    show(WizardPage::kScript);
                    return focusOn(WizardFocus::kScript);
                case MacroType::kLaunch:
                    show(WizardPage::kLaunch);
                    return focusOn(WizardFocus::kBrowseForCommand);
                case MacroType::kRecordedKeys:
                case MacroType::kRecordedMouse:
                    break;
            }
            show(WizardPage::kRecordingKind);
            return {};
        case WizardPage::kRecordingKind:
            // The kind is read afresh here, so a choice changed since the triggers page takes
            // effect.
            show(choices.kind() == MacroType::kRecordedKeys ? WizardPage::kRecordKeystrokes
                                                            : WizardPage::kRecordMouse);
            // Until a recording is stopped there is nothing to finish.
            m_buttons.nextEnabled = false;
            return WizardStep{"", WizardFocus::kUnchanged, false, true};
        case WizardPage::kLaunch:
            if (text::trimmedView(choices.commandLine).empty()) {
                return WizardStep{UserText::tr(kNoCommandLineMessage),
                                  WizardFocus::kBrowseForCommand, false, false};
            }
            return toSummary();
        case WizardPage::kRecordKeystrokes:
        case WizardPage::kRecordMouse:
        case WizardPage::kScript:
            return toSummary();
        case WizardPage::kSummary:
            break;
    }
    return {};
}

WizardStep WizardFlow::back(const WizardChoices& choices) {
    if (m_editing || !m_buttons.backEnabled) {
        return {};
    }
    // Frees Next after a recording page disabled it; otherwise the recording kind page would offer
    // no way forwards. Going back from the summary to a recording page also leaves Next enabled,
    // so the recording need not be repeated.
    m_buttons.nextEnabled = true;
    switch (m_page) {
        case WizardPage::kStart:
            return {};
        case WizardPage::kName:
            show(WizardPage::kStart);
            return {};
        case WizardPage::kTriggers:
            show(WizardPage::kName);
            return focusOn(WizardFocus::kMacroName);
        case WizardPage::kRecordingKind:
        case WizardPage::kScript:
            show(WizardPage::kTriggers);
            return {};
        case WizardPage::kLaunch:
            show(WizardPage::kTriggers);
            return focusOn(WizardFocus::kHotkey);
        case WizardPage::kRecordKeystrokes:
        case WizardPage::kRecordMouse:
            show(WizardPage::kRecordingKind);
            return {};
        case WizardPage::kSummary:
            break;
    }
    // Every other page has returned by now: this is the way back from the summary, to the page the
    // current kind came through.
    m_buttons.finishedVisible = false;
    m_buttons.nextVisible = true;
    switch (choices.kind()) {
        case MacroType::kLaunch:
            show(WizardPage::kLaunch);
            return focusOn(WizardFocus::kBrowseForCommand);
        case MacroType::kRecordedKeys:
            show(WizardPage::kRecordKeystrokes);
            return {};
        case MacroType::kRecordedMouse:
            show(WizardPage::kRecordMouse);
            return {};
        case MacroType::kNone:
        case MacroType::kAdvanced:
            break;
    }
    show(WizardPage::kScript);
    return focusOn(WizardFocus::kScript);
}

void WizardFlow::recordingStopped() {
    m_buttons.nextEnabled = true;
}

void WizardFlow::recordingFailed() {
    // A failure reported after the user has left the recording page must not disable Next
    // elsewhere.
    if (m_page == WizardPage::kRecordKeystrokes || m_page == WizardPage::kRecordMouse) {
        m_buttons.nextEnabled = false;
    }
}

// A hotKey of 0 shows "None" whatever `hotkeyText` holds, and so does an empty trigger. The type
// is picked as untranslated text and translated once, at the end.
WizardSummary summaryOf(const WizardChoices& choices, const std::string& hotkeyText) {
    const char* type = UserText::noop("Playback advanced macro");
    switch (choices.kind()) {
        case MacroType::kLaunch:
            type = UserText::noop("Start an Application");
            break;
        case MacroType::kRecordedKeys:
            type = UserText::noop("Playback keyboard");
            break;
        case MacroType::kRecordedMouse:
            type = UserText::noop("Playback mouse and keyboard");
            break;
        case MacroType::kNone:
        case MacroType::kAdvanced:
            break;
    }
    const std::string none = UserText::tr("None");
    return WizardSummary{choices.name, UserText::tr(type), choices.hotKey != 0 ? hotkeyText : none,
                         choices.trigger.empty() ? none : choices.trigger};
}

}  // namespace keyloom
