#pragma once
// "Number of Times to Repeat": the start of a repetition with its count.

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include "ui/authoring/command_dialog.h"

namespace keyloom::ui {

class TfrmRepeat final : public CommandDialog {
    Q_DECLARE_TR_FUNCTIONS(keyloom::ui::TfrmRepeat)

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
