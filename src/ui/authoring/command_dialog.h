#pragma once
// What the editor's command dialogs share: created once and kept, fields kept between uses;
// opened for the editor's text area, into which OK inserts the dialog's command through the
// dialog's own staging field. The count fields hold up to three digits, blanks shown as "_".

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <string>

#include "ui/app/form_shell.h"

namespace keyloom::ui {

class CommandDialog : public FormShell {
public:
    enum class Border { kToolWindow, kDialog };
    // Escape closes the dialog as its Cancel does.
    CommandDialog(const char* formName, const QString& caption, Border border);

    // Shows the dialog modally for `textArea`.
    void execFor(QPlainTextEdit& textArea);

protected:
    // InsertToken through `staging` into the text area, then closes the dialog.
    void insertAndClose(QLineEdit& staging, const std::string& command);
    QPlainTextEdit& textArea() const { return *m_textArea; }

private:
    QPlainTextEdit* m_textArea = nullptr;
};

// A label for `field`, which takes the label's text, without colon and mnemonic, as its name.
QLabel* fieldLabel(const QString& text, QLineEdit& field);
// The dialog's OK and Cancel at the bottom right.
void addButtonRow(QBoxLayout& layout, QPushButton& ok, QPushButton& cancel);

// A count field: up to three digits, blanks shown as "_".
void makeCountField(QLineEdit& field);
// The count field's text as displayed, its blanks read as spaces.
std::string countFieldText(const QLineEdit& field);

}  // namespace keyloom::ui
