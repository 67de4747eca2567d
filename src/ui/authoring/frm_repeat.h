#pragma once
// "Number of Times to Repeat": the start of a repetition with its count.

#include <QLineEdit>
#include <QPushButton>

#include "ui/authoring/command_dialog.h"

namespace keyloom::ui {

class TfrmRepeat final : public CommandDialog {
public:
    TfrmRepeat();

    QLineEdit edtRepCount;
    QPushButton cmdFinished;
    QPushButton cmdStepBack;
    QLineEdit edtTemp;  // staging field

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace keyloom::ui
