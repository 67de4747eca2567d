#pragma once
// The editor's insert operation: a text goes through a staging field and the system clipboard
// into the editor's text area, replacing its selection or going in at its caret. The clipboard
// keeps the text afterwards. Also where a staging field sits: behind another control.

#include <QLineEdit>
#include <QPlainTextEdit>

namespace keyloom::ui {

void InsertToken(QLineEdit& staging, QPlainTextEdit& textArea, const QString& text);

// Keeps `staging` exactly behind `front` (a control already in its window's layout), out of
// sight but able to take the focus.
void placeBehind(QLineEdit& staging, QWidget& front);

}  // namespace keyloom::ui
