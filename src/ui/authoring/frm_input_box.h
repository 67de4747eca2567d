#pragma once
// "Input Box": the run-time input box command with the title it shows.

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include "ui/authoring/command_dialog.h"

namespace keyloom::ui {

class TfrmInputBox final : public CommandDialog {
    Q_DECLARE_TR_FUNCTIONS(keyloom::ui::TfrmInputBox)

public:
    TfrmInputBox();

    QLineEdit edtInputName;
    QPushButton Button1;
    QPushButton Button2;
    QLineEdit edtText;  // staging field

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace keyloom::ui
