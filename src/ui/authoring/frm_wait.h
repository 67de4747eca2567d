#pragma once
// "Wait Time": the pause command, in seconds or minutes.

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ui/authoring/command_dialog.h"

namespace keyloom::ui {

class TfrmWait final : public CommandDialog {
    Q_DECLARE_TR_FUNCTIONS(keyloom::ui::TfrmWait)

public:
    TfrmWait();

    QLineEdit edtTime;
    QRadioButton optSeconds;
    QRadioButton optMinutes;
    QPushButton cmdFinished;
    QPushButton cmdStepBack;
    QLineEdit edtText;  // staging field

protected:
    void showEvent(QShowEvent* event) override;

private:
    void cmdFinishedClick();
};

}  // namespace keyloom::ui
