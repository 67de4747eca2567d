#include "ui/authoring/wizard_pages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace keyloom::ui {
namespace {

QLabel* addText(QVBoxLayout* body, const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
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
        text->setBuddy(choice);
    }
    return choice;
}

QLineEdit* lineEdit(const char* name, const QString& accessibleName) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setAccessibleName(accessibleName);
    return edit;
}

QPushButton* button(const char* name, const QString& caption) {
    auto* pushButton = new QPushButton(caption);
    pushButton->setObjectName(name);
    pushButton->setAutoDefault(false);
    return pushButton;
}

}  // namespace

QWidget* createPage(const char* objectName, const QString& title, QVBoxLayout** body) {
    auto* page = new QWidget;
    page->setObjectName(objectName);
    page->setAccessibleName(title);
    *body = new QVBoxLayout(page);
    QLabel* heading = addHeading(*body, title);
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.2);
    heading->setFont(font);
    return page;
}

StartPage createStartPage() {
    QVBoxLayout* body = nullptr;
    StartPage start{};
    start.page = createPage("pnlStart", "What would you like this macro to do?", &body);
    start.optRecKeys = addChoice(
        body, "optRecKeys", "&Create a macro using advanced options.",
        "This option will allow you to construct a macro that consists of various sophistacated "
        "options such as typing keys, repeating sequences, working with specific windows, "
        "pausing, gathering and typing user input, etc..");
    start.optRecMouse = addChoice(
        body, "optRecMouse", "&Playback mouse movements, clicks, and keystrokes.",
        "Use this option to playback all mouse movements, clicks and keystrokes that you record.");
    start.optStartApp = addChoice(
        body, "optStartApp", "&Start an Application or Launch a Document",
        "This option will allow you to launch any application or document on your system as "
        "well as instantly access web sites and send eMail with just one keystroke.");
    start.optRecKeys->setChecked(true);
    body->addStretch();
    return start;
}

NamePage createNamePage() {
    QVBoxLayout* body = nullptr;
    NamePage name{};
    name.page = createPage("pnlName", "Name Your Macro", &body);
    QLabel* text =
        addText(body, "Type a unique name for this macro in the space below and select 'Next'.");
    name.edtMacroName = lineEdit("edtMacroName", "Name");
    text->setBuddy(name.edtMacroName);
    body->addWidget(name.edtMacroName);
    body->addStretch();
    return name;
}

TriggersPage createTriggersPage(QWidget* hotKeyField) {
    QVBoxLayout* body = nullptr;
    TriggersPage triggers{};
    triggers.page = createPage("pnlHotKey", "Select Triggers", &body);

    addHeading(body, "Hot Key");
    addText(body, "Run when a certain set of keys is pressed.");
    auto* hotKeyRow = new QHBoxLayout;
    triggers.cmdHotKeyHelp = button("cmdHotKeyHelp", "Help");
    triggers.cmdHotKeyHelp->setAccessibleDescription("Hot Key");
    hotKeyRow->addWidget(hotKeyField);
    hotKeyRow->addWidget(triggers.cmdHotKeyHelp);
    body->addLayout(hotKeyRow);

    addHeading(body, "Window Title");
    addText(body, "Run when a certain window appears.");
    auto* titleRow = new QHBoxLayout;
    triggers.edtTrigger = lineEdit("edtTrigger", "Window Title");
    triggers.cmdWinTitleHelp = button("cmdWinTitleHelp", "Help");
    triggers.cmdWinTitleHelp->setAccessibleDescription("Window Title");
    titleRow->addWidget(triggers.edtTrigger);
    titleRow->addWidget(triggers.cmdWinTitleHelp);
    body->addLayout(titleRow);

    // A list box reads its chosen item as its name: its heading is read as its label.
    QLabel* shortCutHeading = addHeading(body, "ShortCut Icon");
    addText(body, "Create a shortcut to launch this macro.");
    triggers.cbShortCuts = new QComboBox;
    triggers.cbShortCuts->setObjectName("cbShortCuts");
    triggers.cbShortCuts->setAccessibleName("ShortCut Icon");
    shortCutHeading->setBuddy(triggers.cbShortCuts);
    triggers.cbShortCuts->addItems({"No Shortcut", "On Desktop", "On Start Menu",
                                    "On Programs Menu", "In StartUp Folder", "In Favorites Folder",
                                    "In Personal Folder"});
    body->addWidget(triggers.cbShortCuts);
    body->addStretch();
    return triggers;
}

KeysTypePage createKeysTypePage() {
    QVBoxLayout* body = nullptr;
    KeysTypePage kind{};
    kind.page = createPage("pnlKeystype", "Record just keys or mouse and keys?", &body);
    kind.optCapture = addChoice(body, "optCapture", "&Only capture keystrokes.",
                                "This option will record all of the keystrokes that you type and "
                                "ignore mouse movements and clicks.");
    kind.optManual = addChoice(body, "optManual", "Capture all mouse and keyboard actions.",
                               "This option will allow you to record and playback all actions "
                               "performed with your mouse and your keyboard as you perform them.");
    kind.optCapture->setChecked(true);
    body->addStretch();
    return kind;
}

StartAppPage createStartAppPage() {
    QVBoxLayout* body = nullptr;
    StartAppPage app{};
    app.page = createPage("pnlStartApp", "Start an Application", &body);
    addText(body, "Select 'Browse' to choose the application that will be launched.");
    addText(body,
            "Note that you may enter a document name to launch instead of an executable file. "
            "Leave the parameters and start in folder blank if they are not applicable.");
    addHeading(body, "Example Command Lines:");
    addText(body,
            "C:\\Documents\\Fax Cover.doc\nhttps://www.example.org/\n"
            "mailto:someone@example.org");

    auto* fields = new QFormLayout;
    const auto addField = [fields](const QString& caption, QLineEdit* edit, QPushButton* browse) {
        auto* row = new QHBoxLayout;
        row->addWidget(edit);
        if (browse != nullptr) {
            row->addWidget(browse);
        }
        fields->addRow(caption, row);
        if (auto* label = qobject_cast<QLabel*>(fields->labelForField(row))) {
            label->setBuddy(edit);
        }
    };
    app.edtCommandLine = lineEdit("edtCommandLine", "Command Line");
    app.cmdBrowse = button("cmdBrowse", "&Browse");
    app.cmdBrowse->setAccessibleDescription("Command Line");
    app.edtParameters = lineEdit("edtParameters", "Parameters");
    app.edtStartIn = lineEdit("edtStartIn", "Start In");
    app.cmdStartIn = button("cmdStartIn", "&Browse");
    app.cmdStartIn->setAccessibleDescription("Start In");
    addField("Command Line:", app.edtCommandLine, app.cmdBrowse);
    addField("Parameters:", app.edtParameters, nullptr);
    addField("Start In:", app.edtStartIn, app.cmdStartIn);
    body->addLayout(fields);
    body->addStretch();
    return app;
}

FinishedPage createFinishedPage() {
    QVBoxLayout* body = nullptr;
    FinishedPage finished{};
    finished.page = createPage("pnlFinished", "Finished", &body);
    addText(body,
            "To complete the creation of this macro select 'Finished'.  To modify any previous "
            "settings select 'Back'.");
    auto* lines = new QFormLayout;
    // Each value is named by its text, as a screen reader reads it after its caption.
    const auto addLine = [lines](const char* name, const QString& caption) {
        auto* value = new QLabel;
        value->setObjectName(name);
        value->setTextFormat(Qt::PlainText);
        lines->addRow(caption, value);
        return value;
    };
    finished.lblMacroName = addLine("lblMacroName", "Macro Name:");
    finished.lblMacroType = addLine("lblMacroType", "Macro Type:");
    finished.lblShortcutKeys = addLine("lblShortcutKeys", "Shortcut Keys:");
    finished.lblWTrigger = addLine("lblWTrigger", "Window Trigger:");
    body->addLayout(lines);
    body->addStretch();
    return finished;
}

}  // namespace keyloom::ui
