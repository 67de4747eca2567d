#include "ui/authoring/insert_token.h"

namespace keyloom::ui {

void InsertToken(QLineEdit& staging, QPlainTextEdit& textArea, const QString& text) {
    staging.setText(text);
    staging.selectAll();
    staging.copy();
    textArea.paste();
    textArea.setFocus();
}

}  // namespace keyloom::ui
