#pragma once
// "Execute an Application": the command that starts a program or document, with its
// parameters and start-in folder exactly as typed.

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include "ui/app/launch_fields.h"
#include "ui/authoring/command_dialog.h"

namespace keyloom::ui {

class TfrmExecute final : public CommandDialog {
    Q_DECLARE_TR_FUNCTIONS(keyloom::ui::TfrmExecute)

public:
    // `chooseFile` is the assistant's file-open dialog: the chosen file, or empty.
    explicit TfrmExecute(LaunchFields::FileChooser chooseFile);

private:
    LaunchFields m_fields;  // made first: the fields below are its controls

public:
    QLineEdit& edtCommandLine;
    QPushButton& cmdBrowse;
    QLineEdit& edtParameters;
    QLineEdit& edtStartIn;
    QPushButton& Button1;  // Browse for the start-in folder
    QPushButton cmdFinished;
    QPushButton cmdStepBack;
    QLineEdit edtTemp;  // staging field
};

}  // namespace keyloom::ui
