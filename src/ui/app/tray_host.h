#pragma once
// The hidden tray host: it never shows itself; it carries the notification-area icon with its
// menu, and the close timer of /CLOSE. What the menu's items do to the rest of the program is
// wired in by the program.

#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>
#include <functional>

class QAction;

namespace keyloom::ui {

class TKeyloom final : public QWidget {
    Q_OBJECT
public:
    TKeyloom();

    // The close check, once a second once enabled; disabled at start.
    QTimer PlaybackTimer;

    // Start-up has dealt with the command line: "&Open" and the double-click open the list.
    void enableOpen();
    void setShowHintsChecked(bool checked);
    // While a recording runs the icon carries a recording mark and the tip says so.
    void setRecording(bool recording);
    // While the user's Esc stops the running macro the tip says so.
    void setEscapeStopsMacro(bool stops);

    // Restores the list window's placement and shows it on top; `activate` also gives it the
    // focus (the double-click does, "&Open" does not).
    std::function<void(bool activate)> openMacroList;
    std::function<void()> printMacroList;
    // "&Show Hints" chosen.
    std::function<void()> showHintsChosen;
    std::function<void()> exitProgram;

private:
    void createPopupMenu();
    void TrayIcon1Activated(QSystemTrayIcon::ActivationReason reason);

    QSystemTrayIcon TrayIcon1;
    QMenu PopupMenu1;
    QAction* Open1 = nullptr;
    QAction* mnuShowHints = nullptr;
    bool m_recording = false;
    bool m_escapeStopsMacro = false;
};

}  // namespace keyloom::ui
