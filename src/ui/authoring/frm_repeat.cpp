#include "ui/authoring/frm_repeat.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/authoring/command_texts.h"

namespace keyloom::ui {

TfrmRepeat::TfrmRepeat()
    : CommandDialog("frmRepeat", tr("Number of Times to Repeat"), Border::kToolWindow),
      cmdFinished(tr("&OK")),
      cmdStepBack(tr("&Cancel")) {
    edtRepCount.setObjectName("edtRepCount");
    makeCountField(edtRepCount);
    cmdFinished.setAutoDefault(false);
    cmdStepBack.setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    auto* explanation = new QLabel(
        tr("Use this function to repeat all or a part of this macro a given number of times.  Make "
           "sure that you end the repetition with an end repeat command later in the macro."));
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    auto* count = new QHBoxLayout;
    count->addWidget(fieldLabel(tr("Repeat this sequence"), edtRepCount));
    count->addWidget(&edtRepCount);
    count->addWidget(new QLabel(tr("times.")));
    count->addStretch();
    layout->addLayout(count);
    addButtonRow(*layout, cmdFinished, cmdStepBack);

    connect(&cmdFinished, &QPushButton::clicked, this, [this] {
        insertAndClose(edtTemp, authoring::repeatCommand(countFieldText(edtRepCount)));
    });
    connect(&cmdStepBack, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmRepeat::showEvent(QShowEvent* event) {
    CommandDialog::showEvent(event);
    edtRepCount.setFocus();
}

}  // namespace keyloom::ui
