#pragma once
// The fields that say what a launch starts: the program, document or address with its Browse
// button, the parameters, and the start folder with its folder chooser, in rows of label, field
// and button. The assistant, the properties dialog and "Execute an Application" each word and
// name them their own way; each field is named for accessibility after its label.

#include <QWidget>
#include <functional>

#include "core/catalogue/macro_files.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace keyloom::ui {

class LaunchFields final : public QWidget {
public:
    // What a form shows: the three labels, the two buttons' captions and the folder chooser's
    // prompt.
    struct Captions {
        QString command;
        QString parameters;
        QString startIn;
        QString browse;
        QString chooseFolder;
        QString folderPrompt;
    };
    // The object names a form's windows tests find the controls by.
    struct Names {
        const char* command;
        const char* browse;
        const char* chooseFolder;
    };
    // The file chooser behind Browse: the chosen file, or empty when given up.
    using FileChooser = std::function<QString(QWidget* owner)>;

    LaunchFields(const Captions& captions, const Names& names, FileChooser chooseFile,
                 QWidget* parent = nullptr);

    LaunchValue value() const;
    void setValue(const LaunchValue& launch);

    QLabel& commandLabel() const { return *m_commandLabel; }
    QLabel& parametersLabel() const { return *m_parametersLabel; }
    QLabel& startInLabel() const { return *m_startInLabel; }
    QLineEdit& command() const { return *m_command; }
    QPushButton& browse() const { return *m_browse; }
    QLineEdit& parameters() const { return *m_parameters; }
    QLineEdit& startIn() const { return *m_startIn; }
    QPushButton& chooseFolder() const { return *m_chooseFolder; }
    // The rows, for a form that lines up more rows with them.
    QGridLayout& grid() const { return *m_grid; }

private:
    QLabel* addRow(int row, const QString& caption, QLineEdit* field, QPushButton* button);
    void browseClick();
    void chooseFolderClick();

    FileChooser m_chooseFile;
    QString m_folderPrompt;
    QGridLayout* m_grid = nullptr;
    QLineEdit* m_command = nullptr;
    QPushButton* m_browse = nullptr;
    QLineEdit* m_parameters = nullptr;
    QLineEdit* m_startIn = nullptr;
    QPushButton* m_chooseFolder = nullptr;
    QLabel* m_commandLabel = nullptr;
    QLabel* m_parametersLabel = nullptr;
    QLabel* m_startInLabel = nullptr;
};

}  // namespace keyloom::ui
