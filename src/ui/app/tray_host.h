#pragma once
// The hidden tray host: it never shows itself; it carries the notification-area icon with its
// menu, and the close timer of /CLOSE. Its menu's items and the double-click are signals, which
// the program connects to what they do.

#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>
#include <memory>

class QAction;

namespace keyloom::ui {

class TKeyloom final : public QWidget {
    Q_OBJECT
public:
    TKeyloom();

    // Puts the icon, with its menu, in the notification area. Start-up leaves it to the first
    // turn of the event loop: the icon looks for the area over D-Bus as it is made, and the
    // macros of the command line need not wait for that.
    void showIcon();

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
    // The picture and the tip for the recording state.
    void showState();
    void TrayIcon1Activated(QSystemTrayIcon::ActivationReason reason);

    std::unique_ptr<QSystemTrayIcon> TrayIcon1;  // none until showIcon
    QMenu PopupMenu1;
    QAction* Open1 = nullptr;
    QAction* mnuShowHints = nullptr;
    bool m_recording = false;
    bool m_escapeStopsMacro = false;
};

}  // namespace keyloom::ui
