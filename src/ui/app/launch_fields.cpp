#include "ui/app/launch_fields.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/app/form_controls.h"

namespace keyloom::ui {
LaunchFields::LaunchFields(const Captions& captions, const Names& names, FileChooser chooseFile,
                           QWidget* parent)
    : QWidget(parent), m_chooseFile(std::move(chooseFile)), m_folderPrompt(captions.folderPrompt) {
    m_command = new QLineEdit;
    m_command->setObjectName(names.command);
    m_browse = plainButton(names.browse, captions.browse);
    m_parameters = new QLineEdit;
    m_parameters->setObjectName("edtParameters");
    m_startIn = new QLineEdit;
    m_startIn->setObjectName("edtStartIn");
    m_chooseFolder = plainButton(names.chooseFolder, captions.chooseFolder);

    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setColumnStretch(1, 1);
    // Tab goes through the rows as they read: each field, then its button.
    m_commandLabel = addRow(0, captions.command, m_command, m_browse);
    m_parametersLabel = addRow(1, captions.parameters, m_parameters, nullptr);
    m_startInLabel = addRow(2, captions.startIn, m_startIn, m_chooseFolder);

    connect(m_browse, &QPushButton::clicked, this, [this] { browseClick(); });
    connect(m_chooseFolder, &QPushButton::clicked, this, [this] { chooseFolderClick(); });
}

QLabel* LaunchFields::addRow(int row, const QString& caption, QLineEdit* field,
                             QPushButton* button) {
    auto* label = new QLabel(caption);
    label->setBuddy(field);
    field->setAccessibleName(nameOfLabel(caption));
    m_grid->addWidget(label, row, 0);
    m_grid->addWidget(field, row, 1);
    if (button != nullptr) {
        m_grid->addWidget(button, row, 2);
    }
    return label;
}

LaunchValue LaunchFields::value() const {
    return LaunchValue{m_command->text().toStdString(), m_parameters->text().toStdString(),
                       m_startIn->text().toStdString()};
}

void LaunchFields::setValue(const LaunchValue& launch) {
    m_command->setText(QString::fromStdString(launch.command));
    m_parameters->setText(QString::fromStdString(launch.parameters));
    m_startIn->setText(QString::fromStdString(launch.folder));
}

void LaunchFields::browseClick() {
    const QString file = m_chooseFile(window());
    if (!file.isEmpty()) {
        m_command->setText(file);
    }
}

// The chooser opens at the folder typed so far.
void LaunchFields::chooseFolderClick() {
    const QString folder =
        QFileDialog::getExistingDirectory(window(), m_folderPrompt, m_startIn->text());
    if (!folder.isEmpty()) {
        m_startIn->setText(folder);
    }
}

}  // namespace keyloom::ui
