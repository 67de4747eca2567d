#pragma once
// A dialog of the program, created once with its form name and caption; the subsystem that
// owns it fills it with its controls. It keeps one X window for its whole life: Qt destroys the
// X window of a window it closes, so the dialog never closes, it hides. Window triggers and
// other clients see it as the one window it is.

#include <QCloseEvent>
#include <QDialog>

namespace keyloom::ui {

class FormShell : public QDialog {
public:
    FormShell(const char* formName, const QString& caption) {
        setObjectName(formName);
        setWindowTitle(caption);
    }

    // Ends the dialog as QDialog's does (the result, its signals, the end of exec()), by
    // hiding it.
    void done(int result) override {
        setResult(result);
        hide();
        if (result == Accepted) {
            emit accepted();
        } else if (result == Rejected) {
            emit rejected();
        }
        emit finished(result);
    }

    // Another client has destroyed the dialog's X window, which Qt does not notice: the dialog
    // closes as by its close box, and Qt lets go of the dead window, so that the next showing
    // makes a new one.
    void nativeWindowDestroyed() {
        m_windowLost = true;
        if (isVisible()) {
            close();
        }
        destroy();
    }
    // Whether that has happened to this dialog.
    bool lostItsWindow() const { return m_windowLost; }

protected:
    // The close box and Alt+F4 reject the dialog, as QDialog does; the window stays, hidden.
    void closeEvent(QCloseEvent* event) override {
        QDialog::closeEvent(event);
        event->ignore();
    }

private:
    bool m_windowLost = false;
};

}  // namespace keyloom::ui
