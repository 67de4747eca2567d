#pragma once
// The hints window: a modal explanation of what is about to happen, with a box to switch the
// hints off. Created once; the box keeps its state from one showing to the next.

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/app/form_shell.h"

namespace keyloom::ui {

class TfrmHint final : public FormShell {
    Q_OBJECT
public:
    TfrmHint();

    QPlainTextEdit mmoHint;
    QCheckBox cbShowHint;
    QPushButton cmdOK;

signals:
    // Every way of closing the window ends here, with the state of the "Show hints" box.
    void closed(bool showHintTicked);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
};

}  // namespace keyloom::ui
