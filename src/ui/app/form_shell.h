#pragma once
// A dialog of the program, created once at start-up with its form name and caption; the
// subsystem that owns it fills it with its controls.

#include <QDialog>

namespace keyloom::ui {

class FormShell : public QDialog {
public:
    FormShell(const char* formName, const char* caption) {
        setObjectName(formName);
        setWindowTitle(caption);
    }
};

}  // namespace keyloom::ui
