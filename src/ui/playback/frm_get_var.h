#pragma once
// The run-time input box of advanced macros: a prompt, one edit field and OK; no Cancel and
// no close box. Whatever is in the field when it closes is the value.

#include "ui/app/form_shell.h"

class QLabel;
class QLineEdit;

namespace keyloom::ui {

class TfrmGetVar final : public FormShell {
    Q_OBJECT
public:
    TfrmGetVar();

    // Shows the box modally with `prompt`; returns the text entered and empties the field.
    std::string ask(const std::string& prompt);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* lblPrompt;
    QLineEdit* edtVal;
};

}  // namespace keyloom::ui
