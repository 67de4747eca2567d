#include "ui/authoring/frm_waitfor_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/authoring/command_texts.h"
#include "core/catalogue/settings.h"
#include "ui/app/plain_dialogs.h"

namespace keyloom::ui {

TfrmWaitforWindow::TfrmWaitforWindow(Catalogue& catalogue)
    : CommandDialog("frmWaitforWindow", tr("Wait for a Window"), Border::kToolWindow),
      optSeconds(tr("&Seconds")),
      optMinutes(tr("&Minutes")),
      cmdOK(tr("&OK")),
      cmdCancel(tr("&Cancel")),
      m_catalogue(catalogue) {
    edtWinTitle.setObjectName("edtWinTitle");
    edtTime.setObjectName("edtTime");
    makeCountField(edtTime);
    edtTime.setText("5");
    optSeconds.setChecked(true);
    cmdOK.setAutoDefault(false);
    cmdCancel.setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    auto* explanation = new QLabel(
        tr("Use this function to wait for a particular window to become visible before continuing "
           "with your macro.  You can look for both application windows and dialog boxes.  This "
           "function is not case sensitive, but the window title to look for must be typed exactly "
           "as it will appear on the actual window."));
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    layout->addWidget(fieldLabel(tr("Window Title to Wait For"), edtWinTitle));
    layout->addWidget(&edtWinTitle);
    layout->addWidget(new QLabel(tr("Example: This window's title is Wait for a Window.")));
    layout->addWidget(fieldLabel(tr("How long do you want to wait for this window before timing "
                                    "out and continuing the macro?"),
                                 edtTime));
    auto* time = new QHBoxLayout;
    time->addWidget(&edtTime);
    time->addWidget(&optSeconds);
    time->addWidget(&optMinutes);
    time->addStretch();
    layout->addLayout(time);
    addButtonRow(*layout, cmdOK, cmdCancel);

    connect(&cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });
    connect(&cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmWaitforWindow::cmdOKClick() {
    const auto unit =
        optSeconds.isChecked() ? authoring::Unit::kSeconds : authoring::Unit::kMinutes;
    const std::string separator = readSetting(m_catalogue, settings::kWaitForSeparator);
    const auto written = authoring::waitForWindowCommand(edtWinTitle.text().toStdString(),
                                                         countFieldText(edtTime), unit, separator);
    if (const auto* refusal = std::get_if<authoring::WaitForWindowRefusal>(&written)) {
        showPlainMessage(this, userText(refusal->message));
        (refusal->field == authoring::WaitForWindowField::kTitle ? edtWinTitle : edtTime)
            .setFocus();
        return;
    }
    insertAndClose(edtText, std::get<std::string>(written));
}

}  // namespace keyloom::ui
