#include "ui/authoring/frm_execute.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/authoring/command_texts.h"

namespace keyloom::ui {

TfrmExecute::TfrmExecute(LaunchFields::FileChooser chooseFile)
    : CommandDialog("frmExecute", tr("Execute an Application"), Border::kDialog),
      m_fields({tr("Command Line:"), tr("Parameters:"), tr("Start In:"), tr("&Browse"),
                tr("&Browse"), tr("Choose a folder below:")},
               {"edtCommandLine", "cmdBrowse", "Button1"}, std::move(chooseFile)),
      edtCommandLine(m_fields.command()),
      cmdBrowse(m_fields.browse()),
      edtParameters(m_fields.parameters()),
      edtStartIn(m_fields.startIn()),
      Button1(m_fields.chooseFolder()),
      cmdFinished(tr("&OK")),
      cmdStepBack(tr("&Cancel")) {
    cmdBrowse.setAccessibleName(tr("Browse for the command line"));
    Button1.setAccessibleName(tr("Browse for the start folder"));
    for (QPushButton* button : {&cmdFinished, &cmdStepBack}) {
        button->setAutoDefault(false);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Enter the command information below")));
    layout->addWidget(&m_fields);
    addButtonRow(*layout, cmdFinished, cmdStepBack);

    connect(&cmdFinished, &QPushButton::clicked, this, [this] {
        const LaunchValue launch = m_fields.value();
        insertAndClose(edtTemp,
                       authoring::executeCommand(launch.command, launch.parameters, launch.folder));
    });
    connect(&cmdStepBack, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace keyloom::ui
