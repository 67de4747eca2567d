#include "ui/authoring/frm_wizard.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/authoring/macro_name_rules.h"
#include "core/authoring/new_macro.h"
#include "core/catalogue/hotkey_value.h"
#include "core/catalogue/macro_names.h"
#include "core/recording/recording_control.h"
#include "ui/app/centre_on_screen.h"
#include "ui/app/error_report.h"
#include "ui/app/help.h"
#include "ui/app/help_key.h"
#include "ui/app/message_box.h"
#include "ui/app/plain_dialogs.h"
#include "ui/app/program_services.h"
#include "ui/app/run_modal.h"
#include "ui/authoring/manual_keys_page.h"
#include "ui/authoring/name_field_limit.h"
#include "ui/triggers/hotkey_edit.h"

namespace keyloom::ui {
namespace {

QLabel* picture(const char* name, const char* file) {
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setAccessibleName(TfrmWizard::tr("Macro Assistant"));
    label->setPixmap(QPixmap(file));
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    return label;
}

}  // namespace

TfrmWizard::TfrmWizard(ProgramServices& program)
    : FormShell("frmWizard", tr("Macro Assistant")), m_program(program) {
    createControls();
    m_flow.openForNewMacro();
    showFlow();
}

TfrmWizard::~TfrmWizard() = default;

void TfrmWizard::createControls() {
    m_start = createStartPage();
    m_name = createNamePage();
    HotKey1 = new HotKeyEdit(m_program.hotKeyEditServices());
    HotKey1->setObjectName("HotKey1");
    HotKey1->setAccessibleName(tr("Hot Key"));
    m_triggers = createTriggersPage(HotKey1, m_program.canWatchTyping());
    m_keysType = createKeysTypePage();
    m_startApp = createStartAppPage(tr("Choose a folder below:"),
                                    [this](QWidget* owner) { return OpenDialog1(owner); });
    m_finished = createFinishedPage();

    m_pages = new QStackedWidget;
    m_pages->setObjectName("pages");
    const std::pair<WizardPage, QWidget*> pages[] = {
        {WizardPage::kStart, m_start.page},
        {WizardPage::kName, m_name.page},
        {WizardPage::kTriggers, m_triggers.page},
        {WizardPage::kRecordingKind, m_keysType.page},
        // The recording pages and the editor page are placed by their owners.
        {WizardPage::kRecordKeystrokes, new QWidget},
        {WizardPage::kRecordMouse, new QWidget},
        {WizardPage::kScript, new QWidget},
        {WizardPage::kLaunch, m_startApp.page},
        {WizardPage::kSummary, m_finished.page},
    };
    for (const auto& [page, widget] : pages) {
        m_pages->addWidget(widget);
        m_pageWidgets[page] = widget;
    }

    // The left strip; in the editor the narrow picture covers its left edge instead.
    imgWizard = picture("imgWizard", ":/authoring/wizard_strip.svg");
    imgEditWizard = picture("imgEditWizard", ":/authoring/edit_strip.svg");
    auto* pictures = new QHBoxLayout;
    pictures->setSpacing(0);
    pictures->addWidget(imgEditWizard);
    pictures->addWidget(imgWizard);

    auto* content = new QHBoxLayout;
    content->addLayout(pictures);
    content->addWidget(m_pages, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdStepBack = addButton("cmdStepBack", tr("< &Back"), &TfrmWizard::cmdStepBackClick);
    cmdNext = addButton("cmdNext", tr("&Next >"), &TfrmWizard::cmdNextClick);
    cmdFinished = addButton("cmdFinished", tr("&Finished"), &TfrmWizard::cmdFinishedClick);
    cmdSave = addButton("cmdSave", tr("&Save"), &TfrmWizard::cmdSaveClick);
    cmdCancel = addButton("cmdCancel", tr("&Cancel"), &TfrmWizard::cmdCancelClick);
    for (QPushButton* button : {cmdStepBack, cmdNext, cmdFinished, cmdSave, cmdCancel}) {
        buttons->addWidget(button);
    }
    cmdNext->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(content, 1);
    layout->addLayout(buttons);
    resize(520, 380);

    connect(m_triggers.cmdHotKeyHelp, &QPushButton::clicked, this,
            [this] { cmdHotKeyHelpClick(); });
    connect(m_triggers.cmdWinTitleHelp, &QPushButton::clicked, this,
            [this] { cmdWinTitleHelpClick(); });
    new NameFieldLimit(m_name.edtMacroName, kAssistantNameCharacters);
    onHelpKey(*this, [] { openHelp(HelpPage::kOperation); });
}

QPushButton* TfrmWizard::addButton(const char* name, const QString& caption,
                                   void (TfrmWizard::*handler)()) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    return button;
}

void TfrmWizard::newMacro() {
    m_flow.openForNewMacro();
    showModal();
}

void TfrmWizard::editAdvancedMacro(const QString& text,
                                   std::function<void(const std::string&)> save) {
    m_save = std::move(save);
    m_flow.openForEditing();
    m_manual->mmoManKeys.setPlainText(text);
    showFlow();
    showModal();
    m_save = nullptr;
}

// Modal like exec(), except that hiding the form (for a mouse and keyboard recording) does
// not end it: only closing does.
void TfrmWizard::showModal() {
    centreOnScreen(*this);
    runModal(*this);
}

void TfrmWizard::done(int result) {
    FormClose();
    FormShell::done(result);
}

void TfrmWizard::showEvent(QShowEvent* event) {
    FormShell::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window; they must not reset what the user has entered.
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TfrmWizard::FormShow() {
    emit showing();
    if (m_program.recording().AssistantRecording()) {
        return;
    }
    if (m_flow.editing()) {
        m_manual->mmoManKeys.setFocus();
        return;
    }
    m_program.setHotKeysSuspended(true);
    resetForNewMacro();
}

void TfrmWizard::resetForNewMacro() {
    m_flow.openForNewMacro();
    m_name.edtMacroName->clear();
    m_startApp.fields->command().clear();
    m_triggers.edtTrigger->clear();
    m_triggers.edtAbbreviation->clear();
    HotKey1->setHotKey(0);
    m_manual->mmoManKeys.clear();
    m_recordedUnder.clear();
    showFlow();
}

void TfrmWizard::FormClose() {
    // The properties dialog keeps the hotkeys suspended while its editor closes.
    if (!m_flow.editing()) {
        m_program.setHotKeysSuspended(false);
    }
    emit closed();
}

void TfrmWizard::keyPressEvent(QKeyEvent* event) {
    // Plain Escape takes the same path as the Cancel button, including its question; QDialog's own
    // handling would reject at once.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdCancelClick();
        return;
    }
    FormShell::keyPressEvent(event);
}

void TfrmWizard::setEditorPage(ManualKeysPage* editor) {
    QVBoxLayout* body = nullptr;
    QWidget* page = createPage("pnlManualKeys", tr("Create an advanced macro"), &body);
    body->addWidget(editor);
    setPageWidget(WizardPage::kScript, page);
    m_manual = editor;
    // Enter in the text never starts a line: it presses Next, where Next shows.
    connect(&editor->mmoManKeys, &ScriptEdit::enterPressed, this, [this] {
        if (cmdNext->isVisible() && cmdNext->isEnabled()) {
            cmdNext->click();
        }
    });
}

// Swaps the widget of a page already in the map. `place` is a reference into the map, so assigning
// it at the end updates the entry. The new widget takes the old one's index; removeWidget does not
// delete, hence deleteLater. Whether the page was current has to be noted first, because removing
// the current widget makes the stack show another.
void TfrmWizard::setPageWidget(WizardPage page, QWidget* widget) {
    QWidget*& place = m_pageWidgets[page];
    const bool current = m_pages->currentWidget() == place;
    const int index = m_pages->indexOf(place);
    m_pages->insertWidget(index, widget);
    m_pages->removeWidget(place);
    place->deleteLater();
    place = widget;
    if (current) {
        m_pages->setCurrentWidget(widget);
    }
}

void TfrmWizard::recordingStopped() {
    m_flow.recordingStopped();
    showFlow();
}

void TfrmWizard::recordingFailed() {
    m_flow.recordingFailed();
    showFlow();
}

std::string TfrmWizard::recordingFile() {
    m_recordedUnder = storedMacroName(m_name.edtMacroName->text().toStdString());
    return m_program.macroFolder() + macroFileName(m_recordedUnder, MacroType::kRecordedKeys);
}

WizardChoices TfrmWizard::choices() const {
    WizardChoices choices;
    choices.start = m_start.optStartApp->isChecked()   ? StartChoice::kLaunch
                    : m_start.optRecMouse->isChecked() ? StartChoice::kRecording
                                                       : StartChoice::kAdvanced;
    choices.record = m_keysType.optManual->isChecked() ? RecordChoice::kMouseAndKeyboard
                                                       : RecordChoice::kKeystrokes;
    choices.name = m_name.edtMacroName->text().toStdString();
    choices.hotKey = HotKey1->hotKey();
    choices.trigger = m_triggers.edtTrigger->text().toStdString();
    choices.abbreviation = m_triggers.edtAbbreviation->text().toStdString();
    choices.commandLine = m_startApp.fields->command().text().toStdString();
    if (m_flow.page() == WizardPage::kName) {
        choices.listedNames = otherSlotNames(m_program.catalogue(), 0);  // every slot's name
    }
    if (m_flow.page() == WizardPage::kTriggers) {
        choices.listedAbbreviations = otherSlotAbbreviations(*m_program.catalogue().current(), 0);
    }
    return choices;
}

void TfrmWizard::apply(const WizardStep& step) {
    if (step.selectNoShortcut) {
        m_triggers.cbShortCuts->setCurrentIndex(0);
    }
    if (step.fillSummary) {
        fillSummary();
    }
    showFlow();
    if (!step.error.empty()) {
        MessageBox::critical(this, tr("Error"), QString::fromStdString(step.error));
    }
    switch (step.focus) {
        case WizardFocus::kUnchanged:
            break;
        case WizardFocus::kMacroName:
            m_name.edtMacroName->setFocus();
            break;
        case WizardFocus::kHotkey:
            HotKey1->setFocus();
            break;
        case WizardFocus::kAbbreviation:
            m_triggers.edtAbbreviation->setFocus();
            break;
        case WizardFocus::kScript:
            m_manual->mmoManKeys.setFocus();
            break;
        case WizardFocus::kBrowseForCommand:
            m_startApp.fields->browse().setFocus();
            break;
    }
}

void TfrmWizard::showFlow() {
    m_pages->setCurrentWidget(m_pageWidgets.at(m_flow.page()));
    const WizardButtons& buttons = m_flow.buttons();
    // Finished shows before Next goes, so that a focus on Next moves on to Finished, not to
    // Cancel; Enter presses the button that ends the page.
    cmdFinished->setVisible(buttons.finishedVisible);
    cmdFinished->setDefault(buttons.finishedVisible);
    cmdNext->setVisible(buttons.nextVisible);
    cmdNext->setEnabled(buttons.nextEnabled);
    cmdNext->setDefault(!buttons.finishedVisible);
    cmdStepBack->setVisible(buttons.backVisible);
    cmdStepBack->setEnabled(buttons.backEnabled);
    cmdSave->setVisible(buttons.saveVisible);
    imgEditWizard->setVisible(m_flow.editing());
    imgWizard->setVisible(!m_flow.editing());
}

void TfrmWizard::fillSummary() {
    const WizardChoices current = choices();
    // The hotkey is worded for the current keyboard layout, then combined with the other choices
    // into the texts shown.
    const WizardSummary summary =
        summaryOf(current, hotkeyText(current.hotKey, m_program.keyboardLayout()));
    m_finished.lblMacroName->setText(QString::fromStdString(summary.macroName));
    m_finished.lblMacroType->setText(QString::fromStdString(summary.macroType));
    m_finished.lblShortcutKeys->setText(QString::fromStdString(summary.shortcutKeys));
    m_finished.lblWTrigger->setText(QString::fromStdString(summary.windowTrigger));
}

void TfrmWizard::cmdNextClick() {
    apply(m_flow.next(choices()));
}

void TfrmWizard::cmdStepBackClick() {
    apply(m_flow.back(choices()));
}

void TfrmWizard::cmdCancelClick() {
    if (m_flow.cancelAsks() &&
        !MessageBox::warningYesNo(this, tr("Warning"), userText(kCancelQuestion))) {
        return;
    }
    reject();
}

void TfrmWizard::cmdFinishedClick() {
    const WizardChoices current = choices();
    NewMacro macro;
    macro.kind = current.kind();
    macro.name = current.name;
    macro.hotKey = current.hotKey;
    macro.trigger = current.trigger;
    macro.abbreviation = current.abbreviation;
    macro.launch = m_startApp.fields->value();
    macro.highSpeed = m_highSpeed;
    macro.text = m_manual->mmoManKeys.toPlainText().toStdString();
    macro.recordedUnder = m_recordedUnder;
    int slot = 0;
    if (!runGuarded(
            [&] { slot = saveNewMacro(m_program.catalogue(), m_program.macroFolder(), macro); })) {
        return;
    }
    accept();
    // The shortcut reads the slot's name from the catalogue: it is made once the slot is.
    createShortcut(slot);
    QCoreApplication::processEvents();
    runGuarded([this] { m_program.assignMacroHotKeys(); });
}

// A shortcut that cannot be made is reported; the new macro's hotkey is loaded all the same.
void TfrmWizard::createShortcut(int slot) {
    const TShellFolder folder = shortcutFolder(m_triggers.cbShortCuts->currentIndex());
    if (folder == TShellFolder::sfNone) {
        return;
    }
    runGuarded([&] { m_program.Shortcut_Create(folder, slot); });
}

void TfrmWizard::cmdSaveClick() {
    const bool saved = runGuarded([this] {
        if (m_save) {
            m_save(m_manual->mmoManKeys.toPlainText().toStdString());
        }
    });
    if (saved) {
        accept();
    }
}

void TfrmWizard::cmdHotKeyHelpClick() {
    const QUrl support = helpUrl(HelpPage::kSupport, QCoreApplication::applicationDirPath());
    showPlainMessage(
        this,
        tr("If you would like to launch this macro using a set of keys, type them directly into "
           "this area.  You may use Alt, Ctrl, and or Shift together with other keys to create a "
           "valid shortcut combination.  It is important to choose a unique set of keys that are "
           "not globally assigned or used by the program that this macro is intended for.  For "
           "more information, see %1")
            .arg(support.toString()));
}

void TfrmWizard::cmdWinTitleHelpClick() {
    showPlainMessage(
        this,
        tr("To have this macro run when a particular window appears, type the entire title (not "
           "case sensitive) of the window that you would like Keyloom to look for before running "
           "this macro.  To skip this option, leave the area blank."));
}

QString TfrmWizard::OpenDialog1(QWidget* owner) {
    return QFileDialog::getOpenFileName(owner, tr("Open"), QString(),
                                        UiText::tr(kProgramFileFilters));
}

}  // namespace keyloom::ui
