#include "ui/authoring/command_dialog.h"

#include "ui/app/form_controls.h"
#include "ui/authoring/insert_token.h"

namespace keyloom::ui {

CommandDialog::CommandDialog(const char* formName, const QString& caption, Border border)
    : FormShell(formName, caption) {
    if (border == Border::kToolWindow) {
        setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    } else {
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    }
    setModal(true);
}

void CommandDialog::execFor(QPlainTextEdit& textArea) {
    // insertAndClose dereferences this pointer, so a dialog must be opened through execFor, not
    // through exec() or show().
    m_textArea = &textArea;
    exec();
}

void CommandDialog::insertAndClose(QLineEdit& staging, const std::string& command) {
    InsertToken(staging, *m_textArea, QString::fromStdString(command));
    accept();
}

QLabel* fieldLabel(const QString& text, QLineEdit& field) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setBuddy(&field);
    field.setAccessibleName(nameOfLabel(text));
    return label;
}

void addButtonRow(QBoxLayout& layout, QPushButton& ok, QPushButton& cancel) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(&ok);
    buttons->addWidget(&cancel);
    layout.addLayout(buttons);
}

void makeCountField(QLineEdit& field) {
    // In the mask, 0 permits a digit without requiring one, so the field may be left partly or
    // wholly blank.
    field.setInputMask("000;_");
}

std::string countFieldText(const QLineEdit& field) {
    // text() would leave the blanks out; displayText() keeps the width. A typed 5 shows as "5__"
    // and is returned as "5" followed by two spaces.
    return field.displayText().replace(QChar('_'), QChar(' ')).toStdString();
}

}  // namespace keyloom::ui
