#pragma once
// The editor's insert operation: a text goes through a staging field and the system clipboard
// into the editor's text area, replacing its selection or going in at its caret. The clipboard
// keeps the text afterwards. A staging field belongs to no window: it is never shown, takes no
// Tab stop and no focus, and assistive tools never meet it.

#include <QLineEdit>
#include <QPlainTextEdit>

namespace keyloom::ui {

void InsertToken(QLineEdit& staging, QPlainTextEdit& textArea, const QString& text);

}  // namespace keyloom::ui
