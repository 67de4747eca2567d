#pragma once
// "Wait for a Window": the command that waits for a window of a title, with its time-out. The
// separator between title and time-out is the catalogue's, read at every OK.

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/catalogue/catalogue.h"
#include "ui/authoring/command_dialog.h"

namespace keyloom::ui {

class TfrmWaitforWindow final : public CommandDialog {
    Q_DECLARE_TR_FUNCTIONS(keyloom::ui::TfrmWaitforWindow)

public:
    explicit TfrmWaitforWindow(Catalogue& catalogue);

    QLineEdit edtWinTitle;
    QLineEdit edtTime;
    QRadioButton optSeconds;
    QRadioButton optMinutes;
    QPushButton cmdOK;
    QPushButton cmdCancel;
    QLineEdit edtText;  // staging field

private:
    void cmdOKClick();

    Catalogue& m_catalogue;
};

}  // namespace keyloom::ui
