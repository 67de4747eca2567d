#include "ui/authoring/wizard_pages.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/app/form_controls.h"
#include "ui/triggers/abbreviation_note.h"

namespace keyloom::ui {
namespace {

// The pages' texts, in one translation context.
struct Pages {
    Q_DECLARE_TR_FUNCTIONS(keyloom::ui::WizardPages)
};

QLabel* addText(QVBoxLayout* body, const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    // The label is made without a parent; the page's layout gives it the page as one here.
    body->addWidget(label);
    return label;
}

QLabel* addHeading(QVBoxLayout* body, const QString& text) {
    QLabel* label = addText(body, text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// A choice and its description below it, indented.
QRadioButton* addChoice(QVBoxLayout* body, const char* name, const QString& caption,
                        const QString& description) {
    auto* choice = new QRadioButton(caption);
    choice->setObjectName(name);
    body->addWidget(choice);
    if (!description.isEmpty()) {
        QLabel* text = addText(body, description);
        text->setIndent(20);
        // With a buddy set, a single "&" in the description would be taken as a shortcut mark and
        // not shown, so the descriptions passed in do without one.
        text->setBuddy(choice);
    }
    return choice;
}

// The field has no parent until the caller puts it in a layout, so every field made here must be
// placed.
QLineEdit* lineEdit(const char* name, const QString& accessibleName) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setAccessibleName(accessibleName);
    return edit;
}

}  // namespace

// `body` is only written to: it receives a new layout that the page owns, with the title already
// in it as the first entry. What the caller adds therefore appears below the title.
QWidget* createPage(const char* objectName, const QString& title, QVBoxLayout** body) {
    auto* page = new QWidget;
    page->setObjectName(objectName);
    page->setAccessibleName(title);
    *body = new QVBoxLayout(page);
    QLabel* heading = addHeading(*body, title);
    QFont font = heading->font();
    // The title is set larger than the section headings, which are only bold: a 10 point font
    // becomes 12 points.
    font.setPointSizeF(font.pointSizeF() * 1.2);
    heading->setFont(font);
    return page;
}

StartPage createStartPage() {
    QVBoxLayout* body = nullptr;
    StartPage start{};
    start.page = createPage("pnlStart", Pages::tr("What would you like this macro to do?"), &body);
    start.optRecKeys = addChoice(
        body, "optRecKeys", Pages::tr("&Create a macro using advanced options."),
        Pages::tr(
            "This option will allow you to construct a macro that consists of various "
            "sophistacated options such as typing keys, repeating sequences, working with specific "
            "windows, pausing, gathering and typing user input, etc.."));
    start.optRecMouse = addChoice(body, "optRecMouse",
                                  Pages::tr("&Playback mouse movements, clicks, and keystrokes."),
                                  Pages::tr("Use this option to playback all mouse movements, "
                                            "clicks and keystrokes that you record."));
    start.optStartApp = addChoice(
        body, "optStartApp", Pages::tr("&Start an Application or Launch a Document"),
        Pages::tr(
            "This option will allow you to launch any application or document on your system as "
            "well as instantly access web sites and send eMail with just one keystroke."));
    start.optRecKeys->setChecked(true);
    body->addStretch();
    return start;
}

NamePage createNamePage() {
    QVBoxLayout* body = nullptr;
    NamePage name{};
    name.page = createPage("pnlName", Pages::tr("Name Your Macro"), &body);
    QLabel* text = addText(
        body, Pages::tr("Type a unique name for this macro in the space below and select 'Next'."));
    name.edtMacroName = lineEdit("edtMacroName", Pages::tr("Name"));
    text->setBuddy(name.edtMacroName);
    body->addWidget(name.edtMacroName);
    body->addStretch();
    return name;
}

TriggersPage createTriggersPage(QWidget* hotKeyField, bool canWatchTyping) {
    QVBoxLayout* body = nullptr;
    TriggersPage triggers{};
    triggers.page = createPage("pnlHotKey", Pages::tr("Select Triggers"), &body);

    addHeading(body, Pages::tr("Hot Key"));
    addText(body, Pages::tr("Run when a certain set of keys is pressed."));
    auto* hotKeyRow = new QHBoxLayout;
    triggers.cmdHotKeyHelp = plainButton("cmdHotKeyHelp", Pages::tr("Help"));
    triggers.cmdHotKeyHelp->setAccessibleDescription(Pages::tr("Hot Key"));
    hotKeyRow->addWidget(hotKeyField);
    hotKeyRow->addWidget(triggers.cmdHotKeyHelp);
    body->addLayout(hotKeyRow);

    addHeading(body, Pages::tr("Window Title"));
    addText(body, Pages::tr("Run when a certain window appears."));
    auto* titleRow = new QHBoxLayout;
    triggers.edtTrigger = lineEdit("edtTrigger", Pages::tr("Window Title"));
    triggers.cmdWinTitleHelp = plainButton("cmdWinTitleHelp", Pages::tr("Help"));
    triggers.cmdWinTitleHelp->setAccessibleDescription(Pages::tr("Window Title"));
    titleRow->addWidget(triggers.edtTrigger);
    titleRow->addWidget(triggers.cmdWinTitleHelp);
    body->addLayout(titleRow);

    addHeading(body, Pages::tr("Abbreviation"));
    addText(body, Pages::tr("Run when a certain text is typed in any window; the text is erased."));
    triggers.edtAbbreviation = lineEdit("edtAbbreviation", Pages::tr("Abbreviation"));
    triggers.edtAbbreviation->setPlaceholderText(Pages::tr("for example ;sig"));
    body->addWidget(triggers.edtAbbreviation);
    body->addWidget(
        abbreviationUnavailableNote(canWatchTyping, *triggers.edtAbbreviation, triggers.page));

    // A list box reads its chosen item as its name: its heading is read as its label.
    QLabel* shortCutHeading = addHeading(body, Pages::tr("ShortCut Icon"));
    addText(body, Pages::tr("Create a shortcut to launch this macro."));
    triggers.cbShortCuts = new QComboBox;
    triggers.cbShortCuts->setObjectName("cbShortCuts");
    triggers.cbShortCuts->setAccessibleName(Pages::tr("ShortCut Icon"));
    shortCutHeading->setBuddy(triggers.cbShortCuts);
    triggers.cbShortCuts->addItems(
        {Pages::tr("No Shortcut"), Pages::tr("On Desktop"), Pages::tr("On Start Menu"),
         Pages::tr("On Programs Menu"), Pages::tr("In StartUp Folder"),
         Pages::tr("In Favorites Folder"), Pages::tr("In Personal Folder")});
    body->addWidget(triggers.cbShortCuts);
    body->addStretch();
    return triggers;
}

KeysTypePage createKeysTypePage() {
    QVBoxLayout* body = nullptr;
    KeysTypePage kind{};
    kind.page = createPage("pnlKeystype", Pages::tr("Record just keys or mouse and keys?"), &body);
    kind.optCapture = addChoice(
        body, "optCapture", Pages::tr("&Only capture keystrokes."),
        Pages::tr("This option will record all of the keystrokes that you type and ignore mouse "
                  "movements and clicks."));
    kind.optManual =
        addChoice(body, "optManual", Pages::tr("Capture all mouse and keyboard actions."),
                  Pages::tr("This option will allow you to record and playback all actions "
                            "performed with your mouse and your keyboard as you perform them."));
    kind.optCapture->setChecked(true);
    body->addStretch();
    return kind;
}

StartAppPage createStartAppPage(const QString& folderPrompt, LaunchFields::FileChooser chooseFile) {
    QVBoxLayout* body = nullptr;
    StartAppPage app{};
    app.page = createPage("pnlStartApp", Pages::tr("Start an Application"), &body);
    addText(body, Pages::tr("Select 'Browse' to choose the application that will be launched."));
    addText(body,
            Pages::tr(
                "Note that you may enter a document name to launch instead of an executable file. "
                "Leave the parameters and start in folder blank if they are not applicable."));
    addHeading(body, Pages::tr("Example Command Lines:"));
    addText(body, Pages::tr("C:\\Documents\\Fax Cover.doc\nhttps://www.example.org/\n"
                            "mailto:someone@example.org"));

    app.fields = new LaunchFields(
        {Pages::tr("Command Line:"), Pages::tr("Parameters:"), Pages::tr("Start In:"),
         Pages::tr("&Browse"), Pages::tr("&Browse"), folderPrompt},
        {"edtCommandLine", "cmdBrowse", "cmdStartIn"}, std::move(chooseFile));
    app.fields->browse().setAccessibleDescription(Pages::tr("Command Line"));
    app.fields->chooseFolder().setAccessibleDescription(Pages::tr("Start In"));
    body->addWidget(app.fields);
    body->addStretch();
    return app;
}

FinishedPage createFinishedPage() {
    QVBoxLayout* body = nullptr;
    FinishedPage finished{};
    finished.page = createPage("pnlFinished", Pages::tr("Finished"), &body);
    addText(body,
            Pages::tr(
                "To complete the creation of this macro select 'Finished'.  To modify any previous "
                "settings select 'Back'."));
    auto* lines = new QFormLayout;
    // Each value is named by its text, as a screen reader reads it after its caption.
    const auto addLine = [lines](const char* name, const QString& caption) {
        auto* value = new QLabel;
        value->setObjectName(name);
        value->setTextFormat(Qt::PlainText);
        lines->addRow(caption, value);
        return value;
    };
    finished.lblMacroName = addLine("lblMacroName", Pages::tr("Macro Name:"));
    finished.lblMacroType = addLine("lblMacroType", Pages::tr("Macro Type:"));
    finished.lblShortcutKeys = addLine("lblShortcutKeys", Pages::tr("Shortcut Keys:"));
    finished.lblWTrigger = addLine("lblWTrigger", Pages::tr("Window Trigger:"));
    body->addLayout(lines);
    body->addStretch();
    return finished;
}

}  // namespace keyloom::ui
