#include "ui/authoring/frm_input_box.h"

#include <QVBoxLayout>

#include "core/authoring/command_texts.h"

namespace keyloom::ui {

TfrmInputBox::TfrmInputBox()
    : CommandDialog("frmInputBox", tr("Input Box"), Border::kToolWindow),
      Button1(tr("&OK")),
      Button2(tr("&Cancel")) {
    edtInputName.setObjectName("edtInputName");
    edtInputName.setMaxLength(50);
    Button1.setDefault(true);
    Button2.setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fieldLabel(
        tr("Enter the text that will appear as the title of this input box."), edtInputName));
    layout->addWidget(&edtInputName);
    addButtonRow(*layout, Button1, Button2);

    connect(&Button1, &QPushButton::clicked, this, [this] {
        insertAndClose(edtText, authoring::inputBoxCommand(edtInputName.text().toStdString()));
    });
    connect(&Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmInputBox::showEvent(QShowEvent* event) {
    CommandDialog::showEvent(event);
    // The dialog is reused, so the focus would otherwise stay where the last use left it.
    edtInputName.setFocus();
}

}  // namespace keyloom::ui
