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

MacroType macroKind(StartChoice start, RecordChoice record) {
    switch (start) {
        case StartChoice::optRecKeys:
            return kAdvanced;
        case StartChoice::optStartApp:
            return kLaunch;
        case StartChoice::optRecMouse:
            break;
    }
    return record == RecordChoice::optCapture ? kRecordedKeys : kRecordedMouse;
}

void WizardFlow::openForNewMacro() {
    // Next and Back start afresh: a cancel on a recording page must not leave Next disabled
    // for the next macro.
    m_editing = false;
    m_page = WizardPage::pnlStart;
    m_buttons = WizardButtons{};
}

void WizardFlow::openForEditing() {
    m_editing = true;
    m_page = WizardPage::pnlManualKeys;
    m_buttons = WizardButtons{};
    m_buttons.nextVisible = false;
    m_buttons.backVisible = false;
    m_buttons.saveVisible = true;
}

void WizardFlow::show(WizardPage page) {
    m_page = page;
    m_buttons.backEnabled = page != WizardPage::pnlStart;
}

WizardStep WizardFlow::toSummary() {
    show(WizardPage::pnlFinished);
    m_buttons.finishedVisible = true;
    m_buttons.nextVisible = false;
    WizardStep step;
    step.fillSummary = true;
    return step;
}

WizardStep WizardFlow::next(const WizardChoices& choices) {
    if (m_editing || !m_buttons.nextVisible || !m_buttons.nextEnabled) {
        return {};
    }
    switch (m_page) {
        case WizardPage::pnlStart:
            show(WizardPage::pnlName);
            return focusOn(WizardFocus::edtMacroName);
        case WizardPage::pnlName:
            if (auto refusal = nameRefusal(choices.name, choices.listedNames)) {
                return WizardStep{std::move(*refusal), WizardFocus::edtMacroName, true, false};
            }
            show(WizardPage::pnlHotKey);
            return WizardStep{"", WizardFocus::HotKey1, true, false};
        case WizardPage::pnlHotKey:
            switch (choices.kind()) {
                case kAdvanced:
                    show(WizardPage::pnlManualKeys);
                    return focusOn(WizardFocus::mmoManKeys);
                case kLaunch:
                    show(WizardPage::pnlStartApp);
                    return focusOn(WizardFocus::cmdBrowse);
                case kRecordedKeys:
                case kRecordedMouse:
                    break;
            }
            show(WizardPage::pnlKeystype);
            return {};
        case WizardPage::pnlKeystype:
            show(choices.kind() == kRecordedKeys ? WizardPage::pnlRecordKeys
                                                 : WizardPage::pnlRecordMouse);
            // Until a recording is stopped there is nothing to finish.
            m_buttons.nextEnabled = false;
            return WizardStep{"", WizardFocus::kUnchanged, false, true};
        case WizardPage::pnlStartApp:
            if (text::trimmedView(choices.commandLine).empty()) {
                return WizardStep{UserText::tr(kNoCommandLineMessage), WizardFocus::cmdBrowse,
                                  false, false};
            }
            return toSummary();
        case WizardPage::pnlRecordKeys:
        case WizardPage::pnlRecordMouse:
        case WizardPage::pnlManualKeys:
            return toSummary();
        case WizardPage::pnlFinished:
            break;
    }
    return {};
}

WizardStep WizardFlow::back(const WizardChoices& choices) {
    if (m_editing || !m_buttons.backEnabled) {
        return {};
    }
    m_buttons.nextEnabled = true;
    switch (m_page) {
        case WizardPage::pnlStart:
            return {};
        case WizardPage::pnlName:
            show(WizardPage::pnlStart);
            return {};
        case WizardPage::pnlHotKey:
            show(WizardPage::pnlName);
            return focusOn(WizardFocus::edtMacroName);
        case WizardPage::pnlKeystype:
        case WizardPage::pnlManualKeys:
            show(WizardPage::pnlHotKey);
            return {};
        case WizardPage::pnlStartApp:
            show(WizardPage::pnlHotKey);
            return focusOn(WizardFocus::HotKey1);
        case WizardPage::pnlRecordKeys:
        case WizardPage::pnlRecordMouse:
            show(WizardPage::pnlKeystype);
            return {};
        case WizardPage::pnlFinished:
            break;
    }
    m_buttons.finishedVisible = false;
    m_buttons.nextVisible = true;
    switch (choices.kind()) {
        case kLaunch:
            show(WizardPage::pnlStartApp);
            return focusOn(WizardFocus::cmdBrowse);
        case kRecordedKeys:
            show(WizardPage::pnlRecordKeys);
            return {};
        case kRecordedMouse:
            show(WizardPage::pnlRecordMouse);
            return {};
        case kAdvanced:
            break;
    }
    show(WizardPage::pnlManualKeys);
    return focusOn(WizardFocus::mmoManKeys);
}

void WizardFlow::recordingStopped() {
    m_buttons.nextEnabled = true;
}

void WizardFlow::recordingFailed() {
    if (m_page == WizardPage::pnlRecordKeys || m_page == WizardPage::pnlRecordMouse) {
        m_buttons.nextEnabled = false;
    }
}

WizardSummary summaryOf(const WizardChoices& choices, const std::string& hotkeyText) {
    const char* type = UserText::noop("Playback advanced macro");
    switch (choices.kind()) {
        case kLaunch:
            type = UserText::noop("Start an Application");
            break;
        case kRecordedKeys:
            type = UserText::noop("Playback keyboard");
            break;
        case kRecordedMouse:
            type = UserText::noop("Playback mouse and keyboard");
            break;
        case kAdvanced:
            break;
    }
    const std::string none = UserText::tr("None");
    return WizardSummary{choices.name, UserText::tr(type), choices.hotKey != 0 ? hotkeyText : none,
                         choices.trigger.empty() ? none : choices.trigger};
}

}  // namespace keyloom
