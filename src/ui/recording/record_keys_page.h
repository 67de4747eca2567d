#pragma once
// The assistant's page "Record Keystrokes" (pnlRecordKeys): Start, Stop and Playback of a
// keystroke recording, and a place to type while recording.

#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <string>

#include "core/recording/recording_control.h"

namespace keyloom::ui {

class RecordKeysPage final : public QWidget {
    Q_OBJECT
public:
    // `recordFile` names the file the recording goes to when Start Recording is pressed.
    RecordKeysPage(RecordingControl& control, std::function<std::string()> recordFile,
                   QWidget* parent = nullptr);

    QPushButton* cmdStartKeys;
    QPushButton* cmdStopKeys;
    QPushButton* cmdPlayKeys;
    QPlainTextEdit* mmoKeys;

private:
    void cmdStartKeysClick();
    void cmdPlayKeysClick();

    RecordingControl& m_control;
    std::function<std::string()> m_recordFile;
};

}  // namespace keyloom::ui
