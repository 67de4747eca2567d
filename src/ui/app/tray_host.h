#pragma once
// The hidden tray host: it never shows itself; it carries the notification-area icon with its
// menu, and the close timer of /CLOSE. Its menu's items and the double-click are signals, which
// the program connects to what they do.

#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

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

signals:
    // "&Open" or the double-click: the list window is to show on top, where it was placed;
    // `activate` also gives it the focus (the double-click does, "&Open" does not).
    void openMacroListRequested(bool activate);
    void printMacroListRequested();
    // "&Show Hints" chosen: Qt has turned its mark already; the receiver sets it as the setting
    // then stands.
    void showHintsChosen();
    void exitRequested();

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
