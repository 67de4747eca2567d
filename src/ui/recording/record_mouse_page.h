#pragma once
// The assistant's page "Record Mouse and Keyboard" (pnlRecordMouse): Start, Stop and Playback
// of a recording of the whole desktop, and the speed the macro plays at.

#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <functional>
#include <string>

#include "core/recording/recording_control.h"

namespace keyloom::ui {

class RecordMousePage final : public QWidget {
    Q_OBJECT
public:
    // `recordFile` names the file the recording goes to when Start Recording is pressed.
    RecordMousePage(RecordingControl& control, std::function<std::string()> recordFile,
                    QWidget* parent = nullptr);

    QPushButton* cmdRecordMouse;
    QPushButton* cmdStopMouse;
    QPushButton* cmdPlayMouse;
    QRadioButton* optNormalSpeed;
    QRadioButton* optHighSpeed;

signals:
    // The speed chosen for the macro: true for high speed.
    void speedChosen(bool highSpeed);

private:
    RecordingControl& m_control;
    std::function<std::string()> m_recordFile;
};

}  // namespace keyloom::ui
