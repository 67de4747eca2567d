#pragma once
// The properties dialog's recording panel (pnlRecord): a recorded macro recorded again into
// "~temp.dat", tried out, and left for the dialog's OK to put in the slot's place. The dialog
// calls the three handlers below from its own show, hide and close handlers, reads and clears
// NewRecording in its OK and Cancel, and follows recordingStarted/recordingStopped with its OK
// and Cancel buttons. The dialog's windows are hidden and shown through the recording control.

#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <string>

#include "core/recording/recording_control.h"

namespace keyloom::ui {

class PnlRecord final : public QWidget {
    Q_OBJECT
public:
    // `highSpeedSelected` tells whether the dialog's "Play this macro back at high speed" is
    // selected (read for a mouse and keyboard macro only).
    PnlRecord(RecordingControl& control, std::function<bool()> highSpeedSelected,
              QWidget* parent = nullptr);

    // FormShow, for every type (it registers the stop hotkey): empties the typing area; for
    // types 2 and 3 prepares the recorder for the slot's file (its "FileName" value) and a new
    // recording.
    void dialogShown(MacroType macroType, const std::string& slotFileName);
    void dialogHidden();
    // FormClose, after the dialog's Cancel or OK: a keystroke recording still running stops.
    void dialogClosed();

    bool NewRecording() const { return m_control.NewRecording(); }
    void clearNewRecording() { m_control.clearNewRecording(); }
    // The new recording's file, which the dialog's OK renames to the macro's file.
    std::string temporaryRecording() const { return m_control.temporaryRecording(); }

    QPushButton* cmdRecord;
    QPushButton* cmdStop;
    QPushButton* cmdPlay;
    QPlainTextEdit* mmoKeys;

signals:
    // OK and Cancel are disabled from the first and enabled again by the second.
    void recordingStarted();
    void recordingStopped();

private:
    void cmdRecordClick();
    void cmdPlayClick();
    void update();

    RecordingControl& m_control;
    std::function<bool()> m_highSpeedSelected;
    bool m_okCancelEnabled = true;
};

}  // namespace keyloom::ui
