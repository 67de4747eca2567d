#include "ui/authoring/frm_wait.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/authoring/command_texts.h"

namespace keyloom::ui {

TfrmWait::TfrmWait()
    : CommandDialog("frmWait", tr("Wait Time"), Border::kToolWindow),
      optSeconds(tr("&Seconds")),
      optMinutes(tr("&Minutes")),
      cmdFinished(tr("&OK")),
      cmdStepBack(tr("&Cancel")) {
    edtTime.setObjectName("edtTime");
    makeCountField(edtTime);
    optSeconds.setChecked(true);
    cmdFinished.setDefault(true);
    cmdStepBack.setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fieldLabel(tr("Please enter the time to wait:"), edtTime));
    auto* time = new QHBoxLayout;
    time->addWidget(&edtTime);
    time->addWidget(&optSeconds);
    time->addWidget(&optMinutes);
    layout->addLayout(time);
    addButtonRow(*layout, cmdFinished, cmdStepBack);

    connect(&cmdFinished, &QPushButton::clicked, this, [this] { cmdFinishedClick(); });
    connect(&cmdStepBack, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmWait::showEvent(QShowEvent* event) {
    CommandDialog::showEvent(event);
    edtTime.setFocus();
}

void TfrmWait::cmdFinishedClick() {
    // Reading one button is enough: if seconds is not checked, minutes is.
    const auto unit =
        optSeconds.isChecked() ? authoring::Unit::kSeconds : authoring::Unit::kMinutes;
    insertAndClose(edtText, authoring::waitCommand(countFieldText(edtTime), unit));
}

}  // namespace keyloom::ui
