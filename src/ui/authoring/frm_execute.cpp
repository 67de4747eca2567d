#include "ui/authoring/frm_execute.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/authoring/command_texts.h"

namespace keyloom::ui {

TfrmExecute::TfrmExecute(std::function<QString(QWidget* owner)> chooseFile)
    : CommandDialog("frmExecute", tr("Execute an Application"), Border::kDialog),
      cmdBrowse(tr("&Browse")),
      Button1(tr("&Browse")),
      cmdFinished(tr("&OK")),
      cmdStepBack(tr("&Cancel")),
      m_chooseFile(std::move(chooseFile)) {
    edtCommandLine.setObjectName("edtCommandLine");
    edtParameters.setObjectName("edtParameters");
    edtStartIn.setObjectName("edtStartIn");
    cmdBrowse.setAccessibleName(tr("Browse for the command line"));
    Button1.setAccessibleName(tr("Browse for the start folder"));
    for (QPushButton* button : {&cmdBrowse, &Button1, &cmdFinished, &cmdStepBack}) {
        button->setAutoDefault(false);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Enter the command information below")));
    auto* fields = new QGridLayout;
    fields->addWidget(fieldLabel(tr("Command Line:"), edtCommandLine), 0, 0);
    fields->addWidget(&edtCommandLine, 0, 1);
    fields->addWidget(&cmdBrowse, 0, 2);
    fields->addWidget(fieldLabel(tr("Parameters:"), edtParameters), 1, 0);
    fields->addWidget(&edtParameters, 1, 1);
    fields->addWidget(fieldLabel(tr("Start In:"), edtStartIn), 2, 0);
    fields->addWidget(&edtStartIn, 2, 1);
    fields->addWidget(&Button1, 2, 2);
    layout->addLayout(fields);
    addButtonRow(*layout, cmdFinished, cmdStepBack);

    connect(&cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowseClick(); });
    connect(&Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(&cmdFinished, &QPushButton::clicked, this, [this] {
        insertAndClose(edtTemp, authoring::executeCommand(edtCommandLine.text().toStdString(),
                                                          edtParameters.text().toStdString(),
                                                          edtStartIn.text().toStdString()));
    });
    connect(&cmdStepBack, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmExecute::cmdBrowseClick() {
    const QString file = m_chooseFile(this);
    if (!file.isEmpty()) {
        edtCommandLine.setText(file);
    }
}

void TfrmExecute::Button1Click() {
    const QString folder = QFileDialog::getExistingDirectory(
        QApplication::activeWindow(), tr("Choose a folder below:"), edtStartIn.text(),
        QFileDialog::ShowDirsOnly);
    if (!folder.isEmpty()) {
        edtStartIn.setText(folder);
    }
}

}  // namespace keyloom::ui
