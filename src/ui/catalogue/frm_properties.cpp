#include "ui/catalogue/frm_properties.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QShowEvent>

#include "core/app/help_pages.h"
#include "core/authoring/macro_name_rules.h"
#include "ui/app/help.h"
#include "ui/app/message_box.h"
#include "ui/app/plain_dialogs.h"
#include "ui/app/program_services.h"
#include "ui/authoring/name_field_limit.h"
#include "ui/recording/pnl_record.h"
#include "ui/triggers/hotkey_edit.h"

namespace keyloom::ui {

namespace {

const char* typeText(int type) {
    switch (type) {
        case kLaunch:
            return QT_TRANSLATE_NOOP("keyloom::ui::TfrmProperties",
                                     "Start an Application or Launch a Document");
        case kRecordedKeys:
            return QT_TRANSLATE_NOOP("keyloom::ui::TfrmProperties", "Playback Keystrokes");
        case kRecordedMouse:
            return QT_TRANSLATE_NOOP("keyloom::ui::TfrmProperties", "Playback Mouse and Keyboard");
        default:
            return QT_TRANSLATE_NOOP("keyloom::ui::TfrmProperties",
                                     "Playback Manually Created Keystrokes");
    }
}

const char* typePicture(int type) {
    switch (type) {
        case kLaunch:
            return ":/catalogue/launch.svg";
        case kRecordedKeys:
            return ":/catalogue/keystrokes.svg";
        case kRecordedMouse:
            return ":/catalogue/mouse_and_keys.svg";
        default:
            return ":/catalogue/advanced.svg";
    }
}

// The type picture's object name, which says which picture shows.
const char* pictureName(int type) {
    switch (type) {
        case kLaunch:
            return "imgStartApp";
        case kRecordedKeys:
            return "imgKeys";
        case kRecordedMouse:
            return "imgRecorder";
        default:
            return "imgManKeys";
    }
}

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

TfrmProperties::TfrmProperties(ProgramServices& program)
    : FormShell("frmProperties", tr("Macro Properties")),
      m_program(program),
      m_edit(program.catalogue(), program.macroFolder()) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(358, 392);
    setWindowModality(Qt::ApplicationModal);
    createControls();
    connect(this, &QDialog::finished, this, [this] { m_open = false; });
}

TfrmProperties::~TfrmProperties() = default;

QLabel* TfrmProperties::addLabel(const char* name, const QString& caption, QRect place) {
    auto* label = new QLabel(caption, this);
    label->setObjectName(name);
    label->setGeometry(place);
    return label;
}

// A field with its label to the left; the field is named after the label.
QLineEdit* TfrmProperties::addField(const char* name, const QString& label, QRect place) {
    auto* field = new QLineEdit(this);
    field->setObjectName(name);
    field->setGeometry(place);
    QString caption = QString(label).remove(':');
    field->setAccessibleName(caption);
    return field;
}

QPushButton* TfrmProperties::addButton(const char* name, const QString& caption, QRect place,
                                       void (TfrmProperties::*handler)()) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    return button;
}

void TfrmProperties::createControls() {
    imgType = new QLabel(this);
    imgType->setGeometry(8, 8, 32, 32);
    auto* Label5 =
        addLabel("Label5", tr("Use the options below to modify the properties of this macro."),
                 QRect(48, 8, 300, 32));
    Label5->setWordWrap(true);

    addLabel("Label2", tr("Type:"), QRect(8, 50, 68, 16));
    lblMacroType = addLabel("lblMacroType", "", QRect(80, 50, 270, 16));

    auto* Label1 = addLabel("Label1", tr("Name:"), QRect(8, 74, 68, 16));
    edtMacroName = addField("edtMacroName", tr("Name:"), QRect(80, 72, 190, 21));
    m_nameLimit = new NameFieldLimit(edtMacroName, kPropertiesNameCharacters);
    Label1->setBuddy(edtMacroName);

    auto* lblF = addLabel("lblF", tr("FileName:"), QRect(8, 100, 68, 16));
    edtFileName = addField("edtFileName", tr("FileName:"), QRect(80, 98, 190, 21));
    lblF->setBuddy(edtFileName);
    cmdBrowse = addButton("cmdBrowse", tr("&Browse"), QRect(276, 97, 74, 23),
                          &TfrmProperties::cmdBrowseClick);
    cmdEditManKeys = addButton("cmdEditManKeys", tr("&Edit Macro"), QRect(276, 97, 74, 23),
                               &TfrmProperties::cmdEditManKeysClick);
    auto* lblParams = addLabel("lblParams", tr("Parameters:"), QRect(8, 126, 68, 16));
    edtParameters = addField("edtParameters", tr("Parameters:"), QRect(80, 124, 190, 21));
    lblParams->setBuddy(edtParameters);
    auto* lblStartIn = addLabel("lblStartIn", tr("Start In:"), QRect(8, 152, 68, 16));
    edtStartIn = addField("edtStartIn", tr("Start In:"), QRect(80, 150, 190, 21));
    lblStartIn->setBuddy(edtStartIn);
    cmdStartIn =
        addButton("cmdStartIn", "..", QRect(276, 149, 24, 23), &TfrmProperties::cmdStartInClick);
    cmdStartIn->setAccessibleName(tr("Choose the start folder"));
    m_launchControls = {lblF,       edtFileName,   cmdBrowse,  lblParams,
                        lblStartIn, edtParameters, edtStartIn, cmdStartIn};

    optNormalSpeed = new QRadioButton(tr("Play this macro back at its recorded speed."), this);
    optNormalSpeed->setObjectName("optNormalSpeed");
    optNormalSpeed->setGeometry(16, 124, 330, 20);
    optNormalSpeed->setChecked(true);
    optHighSpeed = new QRadioButton(tr("Play this macro back at high speed"), this);
    optHighSpeed->setObjectName("optHighSpeed");
    optHighSpeed->setGeometry(16, 146, 330, 20);

    lblTriggers = addLabel("lblTriggers", tr("Triggers..."), QRect(8, 178, 200, 16));
    QFont bold = lblTriggers->font();
    bold.setBold(true);
    lblTriggers->setFont(bold);

    auto* Label4 = addLabel("Label4", tr("HotKey:"), QRect(16, 202, 60, 16));
    HotKey1 = new HotKeyEdit(m_program.hotKeyEditServices(), this);
    HotKey1->setObjectName("HotKey1");
    HotKey1->setGeometry(80, 200, 190, 21);
    Label4->setBuddy(HotKey1);
    auto* Label3 = addLabel("Label3", tr("Window:"), QRect(16, 228, 60, 16));
    edtTrigger = addField("edtTrigger", tr("Window:"), QRect(80, 226, 270, 21));
    Label3->setBuddy(edtTrigger);

    pnlRecord = new PnlRecord(
        m_program.recording(), [this] { return optHighSpeed->isChecked(); }, this);
    pnlRecord->setGeometry(8, 254, 342, 100);
    // No OK and no Cancel while a recording runs.
    connect(pnlRecord, &PnlRecord::recordingStarted, this, [this] { enableOkCancel(false); });
    connect(pnlRecord, &PnlRecord::recordingStopped, this, [this] { enableOkCancel(true); });

    Button2 =
        addButton("Button2", tr("&OK"), QRect(188, 362, 78, 24), &TfrmProperties::Button2Click);
    Button2->setDefault(true);
    cmdCancelProps = addButton("cmdCancelProps", tr("&Cancel"), QRect(272, 362, 78, 24),
                               &TfrmProperties::cmdCancelPropsClick);

    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [] { openHelp(HelpPage::kProperties); });
}

void TfrmProperties::showModal(int slot) {
    m_slot = slot;
    m_open = true;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    show();
    // A loop of its own, not exec(): hiding the dialog for a recording must not end it.
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    if (m_open) {
        loop.exec();
    }
}

void TfrmProperties::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Each showing by the program, also the one after a mouse and keyboard recording.
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TfrmProperties::enableOkCancel(bool enabled) {
    Button2->setEnabled(enabled);
    cmdCancelProps->setEnabled(enabled);
}

void TfrmProperties::FormShow() {
    m_program.setHotKeysSuspended(true);
    edtMacroName->setFocus();
    const MacroProperties shown = m_edit.show(m_slot);
    pnlRecord->dialogShown(shown.type, shown.fileName);
    if (shown.type >= kLaunch && shown.type <= kAdvanced) {
        showType(shown.type);
    }
    if (shown.type == kLaunch) {
        edtFileName->setText(fromUtf8(shown.launch.command));
        edtParameters->setText(fromUtf8(shown.launch.parameters));
        edtStartIn->setText(fromUtf8(shown.launch.folder));
    }
    if (shown.type == kRecordedMouse) {
        (shown.highSpeed ? optHighSpeed : optNormalSpeed)->setChecked(true);
    }
    m_nameLimit->show(fromUtf8(shown.name));
    HotKey1->setOwnSlot(m_slot);
    HotKey1->setHotKey(shown.hotKey);
    edtTrigger->setText(fromUtf8(shown.trigger));
}

// Shows the controls of a type and hides the others.
void TfrmProperties::showType(int type) {
    lblMacroType->setText(tr(typeText(type)));
    imgType->setObjectName(pictureName(type));
    imgType->setAccessibleName(tr(typeText(type)));
    imgType->setPixmap(QIcon(typePicture(type)).pixmap(32, 32));
    for (QWidget* control : m_launchControls) {
        control->setVisible(type == kLaunch);
    }
    cmdEditManKeys->setVisible(type == kAdvanced);
    optNormalSpeed->setVisible(type == kRecordedMouse);
    optHighSpeed->setVisible(type == kRecordedMouse);
    lblTriggers->setVisible(type != kLaunch);
    pnlRecord->setVisible(type == kRecordedKeys || type == kRecordedMouse);
}

void TfrmProperties::Button2Click() {
    const PropertiesFields fields{
        edtMacroName->text().toStdString(), HotKey1->hotKey(), edtTrigger->text().toStdString(),
        LaunchValue{edtFileName->text().toStdString(), edtParameters->text().toStdString(),
                    edtStartIn->text().toStdString()},
        optHighSpeed->isChecked()};
    const std::optional<std::string> newRecording =
        pnlRecord->NewRecording() ? std::optional(pnlRecord->temporaryRecording()) : std::nullopt;
    std::optional<PropertiesRefusal> refusal;
    try {
        refusal = m_edit.confirm(fields, newRecording);
    } catch (const CatalogueChanged&) {
        // The macro shown is no longer in its slot: the dialog closes on the list as it now is.
        closeDialog();
        m_program.reloadFromCatalogue();
        throw;
    }
    if (refusal) {
        MessageBox::critical(this, tr("Error"), fromUtf8(refusal->message));
        (refusal->focusesBrowse ? static_cast<QWidget*>(cmdBrowse) : edtMacroName)->setFocus();
        return;
    }
    m_program.updateMacroList();
    m_program.assignMacroHotKeys();
    closeDialog();
}

void TfrmProperties::cmdCancelPropsClick() {
    closeDialog();
}

// OK and Cancel end here: the new recording is committed or given up by now.
void TfrmProperties::closeDialog() {
    pnlRecord->clearNewRecording();
    m_program.setHotKeysSuspended(false);
    accept();
    pnlRecord->dialogClosed();
}

void TfrmProperties::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous()) {
        pnlRecord->dialogHidden();
    }
}

void TfrmProperties::closeEvent(QCloseEvent* event) {
    // The close box, the window menu and Alt+F4 are Cancel.
    event->ignore();
    cmdCancelPropsClick();
}

void TfrmProperties::keyPressEvent(QKeyEvent* event) {
    // Escape presses Cancel, when Cancel can be pressed.
    if (event->key() == Qt::Key_Escape) {
        if (cmdCancelProps->isEnabled()) {
            cmdCancelPropsClick();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmProperties::cmdEditManKeysClick() {
    std::string text;
    try {
        text = m_edit.loadAdvancedText();
    } catch (const std::exception&) {
        MessageBox::critical(this, tr("Keyloom"),
                             tr("Error: Keyloom could not load the macro file for this macro"));
        return;
    }
    emit advancedMacroEditRequested(
        fromUtf8(text), [this](const std::string& saved) { m_edit.saveAdvancedText(saved); });
}

void TfrmProperties::cmdBrowseClick() {
    const QString file = QFileDialog::getOpenFileName(this, tr("Open"), edtFileName->text(),
                                                      UiText::tr(kProgramFileFilters));
    if (!file.isEmpty()) {
        edtFileName->setText(file);
    }
}

void TfrmProperties::cmdStartInClick() {
    const QString folder =
        QFileDialog::getExistingDirectory(this, tr("Choose a folder below:"), edtStartIn->text());
    if (!folder.isEmpty()) {
        edtStartIn->setText(folder);
    }
}

}  // namespace keyloom::ui
