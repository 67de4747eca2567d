#include "ui/catalogue/frm_properties.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/app/help_pages.h"
#include "core/authoring/macro_name_rules.h"
#include "ui/app/centre_on_screen.h"
#include "ui/app/form_controls.h"
#include "ui/app/help.h"
#include "ui/app/help_key.h"
#include "ui/app/launch_fields.h"
#include "ui/app/message_box.h"
#include "ui/app/plain_dialogs.h"
#include "ui/app/program_services.h"
#include "ui/app/run_modal.h"
#include "ui/authoring/name_field_limit.h"
#include "ui/recording/pnl_record.h"
#include "ui/triggers/abbreviation_note.h"
#include "ui/triggers/hotkey_edit.h"

namespace keyloom::ui {

namespace {

const char* typeText(MacroType type) {
    switch (type) {
        case MacroType::kLaunch:
            return QT_TRANSLATE_NOOP("keyloom::ui::TfrmProperties",
                                     "Start an Application or Launch a Document");
        case MacroType::kRecordedKeys:
            return QT_TRANSLATE_NOOP("keyloom::ui::TfrmProperties", "Playback Keystrokes");
        case MacroType::kRecordedMouse:
            return QT_TRANSLATE_NOOP("keyloom::ui::TfrmProperties", "Playback Mouse and Keyboard");
        default:
            return QT_TRANSLATE_NOOP("keyloom::ui::TfrmProperties",
                                     "Playback Manually Created Keystrokes");
    }
}

const char* typePicture(MacroType type) {
    switch (type) {
        case MacroType::kLaunch:
            return ":/catalogue/launch.svg";
        case MacroType::kRecordedKeys:
            return ":/catalogue/keystrokes.svg";
        case MacroType::kRecordedMouse:
            return ":/catalogue/mouse_and_keys.svg";
        default:
            return ":/catalogue/advanced.svg";
    }
}

// The type picture's object name, which says which picture shows.
const char* pictureName(MacroType type) {
    switch (type) {
        case MacroType::kLaunch:
            return "imgStartApp";
        case MacroType::kRecordedKeys:
            return "imgKeys";
        case MacroType::kRecordedMouse:
            return "imgRecorder";
        default:
            return "imgManKeys";
    }
}

// The widths the labels and the buttons beside the fields have at least, the room between
// rows and columns, and the indent of the trigger rows.
constexpr int kLabelWidth = 68;
constexpr int kButtonWidth = 74;
constexpr int kRowSpacing = 4;
constexpr int kColumnSpacing = 6;
constexpr int kTriggerIndent = 8;

// Label, field and button columns, the same in every grid of the dialog; the fields take the
// rest of the width.
void alignColumns(QGridLayout& grid) {
    grid.setColumnMinimumWidth(0, kLabelWidth);
    grid.setColumnMinimumWidth(2, kButtonWidth);
    grid.setColumnStretch(1, 1);
    grid.setHorizontalSpacing(kColumnSpacing);
    grid.setVerticalSpacing(kRowSpacing);
}

// A control that a type hides keeps its room, so that the rows below stay where they are.
void keepPlaceWhenHidden(QWidget& control) {
    QSizePolicy policy = control.sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    control.setSizePolicy(policy);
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
    setWindowModality(Qt::ApplicationModal);
    createControls();
    // Its own size, or larger where the texts of a translation need more room.
    setFixedSize(minimumSizeHint().expandedTo(QSize(358, 392)));
}

TfrmProperties::~TfrmProperties() = default;

QLabel* TfrmProperties::addLabel(const char* name, const QString& caption) {
    auto* label = new QLabel(caption);
    label->setObjectName(name);
    return label;
}

// A field named, for accessibility, after its label.
QLineEdit* TfrmProperties::addField(const char* name, const QString& label) {
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setAccessibleName(nameOfLabel(label));
    return field;
}

QPushButton* TfrmProperties::addButton(const char* name, const QString& caption,
                                       void (TfrmProperties::*handler)()) {
    QPushButton* button = plainButton(name, caption);
    connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    return button;
}

void TfrmProperties::createControls() {
    imgType = new QLabel;
    imgType->setFixedSize(32, 32);
    auto* Label5 =
        addLabel("Label5", tr("Use the options below to modify the properties of this macro."));
    Label5->setWordWrap(true);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(imgType, 0, Qt::AlignTop);
    heading->addWidget(Label5, 1);

    // Labels, fields and their buttons in three columns, the launch fields' rows lined up with
    // the others.
    auto* fields = new QGridLayout;
    alignColumns(*fields);
    auto* Label2 = addLabel("Label2", tr("Type:"));
    lblMacroType = addLabel("lblMacroType", "");
    fields->addWidget(Label2, 0, 0);
    fields->addWidget(lblMacroType, 0, 1, 1, 2);

    auto* Label1 = addLabel("Label1", tr("Name:"));
    edtMacroName = addField("edtMacroName", tr("Name:"));
    m_nameLimit = new NameFieldLimit(edtMacroName, kPropertiesNameCharacters);
    Label1->setBuddy(edtMacroName);
    fields->addWidget(Label1, 1, 0);
    fields->addWidget(edtMacroName, 1, 1);

    fields->addWidget(createTypeControls(), 2, 0, 1, 3);

    lblTriggers = addLabel("lblTriggers", tr("Triggers..."));
    QFont bold = lblTriggers->font();
    bold.setBold(true);
    lblTriggers->setFont(bold);
    keepPlaceWhenHidden(*lblTriggers);
    fields->addWidget(lblTriggers, 3, 0, 1, 3);

    auto* Label4 = addLabel("Label4", tr("HotKey:"));
    Label4->setIndent(kTriggerIndent);
    HotKey1 = new HotKeyEdit(m_program.hotKeyEditServices());
    HotKey1->setObjectName("HotKey1");
    Label4->setBuddy(HotKey1);
    fields->addWidget(Label4, 4, 0);
    fields->addWidget(HotKey1, 4, 1);
    auto* Label3 = addLabel("Label3", tr("Window:"));
    Label3->setIndent(kTriggerIndent);
    edtTrigger = addField("edtTrigger", tr("Window:"));
    Label3->setBuddy(edtTrigger);
    fields->addWidget(Label3, 5, 0);
    fields->addWidget(edtTrigger, 5, 1, 1, 2);
    auto* lblAbbreviation = addLabel("lblAbbreviation", tr("Abbreviation:"));
    lblAbbreviation->setIndent(kTriggerIndent);
    edtAbbreviation = addField("edtAbbreviation", tr("Abbreviation:"));
    edtAbbreviation->setPlaceholderText(tr("typed in any window, for example ;sig"));
    lblAbbreviation->setBuddy(edtAbbreviation);
    // A row of its own across the columns: the longer label leaves the others' column as it is.
    auto* abbreviationRow = new QHBoxLayout;
    abbreviationRow->addWidget(lblAbbreviation);
    abbreviationRow->addWidget(edtAbbreviation, 1);
    fields->addLayout(abbreviationRow, 6, 0, 1, 3);
    fields->addWidget(
        abbreviationUnavailableNote(m_program.canWatchTyping(), *edtAbbreviation, this), 7, 0, 1,
        3);

    pnlRecord = new PnlRecord(m_program.recording(), [this] { return optHighSpeed->isChecked(); });
    pnlRecord->setMinimumSize(342, 96);
    keepPlaceWhenHidden(*pnlRecord);
    // No OK and no Cancel while a recording runs.
    connect(pnlRecord, &PnlRecord::recordingStarted, this, [this] { enableOkCancel(false); });
    connect(pnlRecord, &PnlRecord::recordingStopped, this, [this] { enableOkCancel(true); });

    Button2 = addButton("Button2", tr("&OK"), &TfrmProperties::Button2Click);
    Button2->setDefault(true);
    cmdCancelProps =
        addButton("cmdCancelProps", tr("&Cancel"), &TfrmProperties::cmdCancelPropsClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {Button2, cmdCancelProps}) {
        button->setMinimumSize(78, 24);
        buttons->addWidget(button);
    }

    // The controls join the dialog in the order they read, which is the order Tab takes.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 6);
    layout->setSpacing(kRowSpacing);
    layout->addLayout(heading);
    layout->addLayout(fields);
    layout->addWidget(pnlRecord);
    layout->addStretch();
    layout->addLayout(buttons);

    onHelpKey(*this, [] { openHelp(HelpPage::kProperties); });
}

// The controls that only some types show, in one place that keeps its size: the launch
// fields, the advanced macro's Edit button where Browse is, and the two playback speeds.
QWidget* TfrmProperties::createTypeControls() {
    // Browse opens at the file typed so far.
    auto chooseFile = [this](QWidget* owner) {
        return QFileDialog::getOpenFileName(owner, tr("Open"), m_launch->command().text(),
                                            UiText::tr(kProgramFileFilters));
    };
    m_launch = new LaunchFields({tr("FileName:"), tr("Parameters:"), tr("Start In:"), tr("&Browse"),
                                 "..", tr("Choose a folder below:")},
                                {"edtFileName", "cmdBrowse", "cmdStartIn"}, chooseFile);
    m_launch->commandLabel().setObjectName("lblF");
    m_launch->parametersLabel().setObjectName("lblParams");
    m_launch->startInLabel().setObjectName("lblStartIn");
    m_launch->chooseFolder().setAccessibleName(tr("Choose the start folder"));
    alignColumns(m_launch->grid());

    cmdEditManKeys =
        addButton("cmdEditManKeys", tr("&Edit Macro"), &TfrmProperties::cmdEditManKeysClick);
    cmdEditManKeys->setMinimumWidth(kButtonWidth);
    auto* advanced = new QWidget;
    auto* advancedRow = new QHBoxLayout(advanced);
    advancedRow->setContentsMargins(0, 0, 0, 0);
    advancedRow->addStretch();
    advancedRow->addWidget(cmdEditManKeys, 0, Qt::AlignTop);

    optNormalSpeed = new QRadioButton(tr("Play this macro back at its recorded speed."));
    optNormalSpeed->setObjectName("optNormalSpeed");
    optNormalSpeed->setChecked(true);
    optHighSpeed = new QRadioButton(tr("Play this macro back at high speed"));
    optHighSpeed->setObjectName("optHighSpeed");
    auto* speeds = new QWidget;
    auto* speedRows = new QVBoxLayout(speeds);
    speedRows->setContentsMargins(kTriggerIndent, 0, 0, 0);
    speedRows->setSpacing(kRowSpacing);
    speedRows->addStretch();
    speedRows->addWidget(optNormalSpeed);
    speedRows->addWidget(optHighSpeed);

    m_typeControls = new QStackedWidget;
    for (QWidget* page : {static_cast<QWidget*>(m_launch), advanced, speeds, new QWidget}) {
        m_typeControls->addWidget(page);
    }
    m_typePages = {{MacroType::kLaunch, m_launch},
                   {MacroType::kAdvanced, advanced},
                   {MacroType::kRecordedMouse, speeds}};
    return m_typeControls;
}

void TfrmProperties::showModal(int slot) {
    m_slot = slot;
    centreOnScreen(*this);
    // Not exec(): hiding the dialog for a recording must not end it.
    runModal(*this);
}

// A spontaneous event comes from the window system, for example on restoring a minimized window.
// Loading the macro then would overwrite what the user has typed.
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
    if (isKnownType(shown.type)) {
        showType(shown.type);
    }
    if (shown.type == MacroType::kLaunch) {
        m_launch->setValue(shown.launch);
    }
    if (shown.type == MacroType::kRecordedMouse) {
        (shown.highSpeed ? optHighSpeed : optNormalSpeed)->setChecked(true);
    }
    m_nameLimit->show(fromUtf8(shown.name));
    HotKey1->setOwnSlot(m_slot);
    HotKey1->setHotKey(shown.hotKey);
    edtTrigger->setText(fromUtf8(shown.trigger));
    edtAbbreviation->setText(fromUtf8(shown.abbreviation));
}

// Shows the controls of a type and hides the others.
void TfrmProperties::showType(MacroType type) {
    lblMacroType->setText(tr(typeText(type)));
    imgType->setObjectName(pictureName(type));
    imgType->setAccessibleName(tr(typeText(type)));
    imgType->setPixmap(QIcon(typePicture(type)).pixmap(32, 32));
    const auto page = m_typePages.find(type);
    m_typeControls->setCurrentIndex(page == m_typePages.end()
                                        ? m_typeControls->count() - 1
                                        : m_typeControls->indexOf(page->second));
    lblTriggers->setVisible(type != MacroType::kLaunch);
    pnlRecord->setVisible(isRecorded(type));
}

void TfrmProperties::Button2Click() {
    const PropertiesFields fields{
        edtMacroName->text().toStdString(), HotKey1->hotKey(),
        edtTrigger->text().toStdString(),   m_launch->value(),
        optHighSpeed->isChecked(),          edtAbbreviation->text().toStdString()};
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
        QWidget* field = edtMacroName;
        if (refusal->focusesBrowse) {
            field = &m_launch->browse();
        } else if (refusal->focusesAbbreviation) {
            field = edtAbbreviation;
        }
        field->setFocus();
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
    // The order matters: accept() hides the dialog, which brings dialogHidden() through
    // hideEvent(), and then emits finished(), which ends the loop in showModal(). dialogClosed()
    // therefore comes after dialogHidden(), yet before showModal() returns, as quit() only marks
    // the loop to end. Cancel uses accept() too, since no result code is read here.
    pnlRecord->clearNewRecording();
    m_program.setHotKeysSuspended(false);
    accept();
    pnlRecord->dialogClosed();
}

// Comes both when the dialog closes and when it is hidden for a recording; only closing is
// followed by dialogClosed(). Hiding by the window system, such as minimizing, is not passed on.
void TfrmProperties::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous()) {
        pnlRecord->dialogHidden();
    }
}

// The event is ignored so that QDialog does not close by itself and skip closeDialog().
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
        // Escape is used up even while Cancel is disabled. QDialog would answer it with reject(),
        // which ends the dialog without closeDialog().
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

}  // namespace keyloom::ui
