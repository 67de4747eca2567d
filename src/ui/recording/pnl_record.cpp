/*
 * Connects a row of recording buttons and a typing area to the shared RecordingControl. Clicks and
 * the dialog's show, hide and close calls go to the control, which holds the recording state; its
 * change reports come back through update(), which sets the buttons and tells the dialog when OK
 * and Cancel must change.
 */
#include "ui/recording/pnl_record.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/recording/recording_widgets.h"

namespace keyloom::ui {

PnlRecord::PnlRecord(RecordingControl& control, std::function<bool()> highSpeedSelected,
                     QWidget* parent)
    : QWidget(parent),
      cmdRecord(recordingButton(tr("&Start Recording"), this)),
      cmdStop(recordingButton(tr("Stop &Recording"), this)),
      cmdPlay(recordingButton(tr("&Playback"), this)),
      mmoKeys(new QPlainTextEdit(this)),
      m_control(control),
      m_highSpeedSelected(std::move(highSpeedSelected)) {
    setObjectName("pnlRecord");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdRecord);
    buttons->addWidget(cmdStop);
    buttons->addWidget(cmdPlay);
    layout->addLayout(buttons);
    layout->addWidget(recordingUnavailableNote(control, this));
    mmoKeys->setObjectName("mmoKeys");
    mmoKeys->setAccessibleName(tr("Keys"));
    layout->addWidget(mmoKeys, 1);
    layout->addWidget(stopKeysLabel(this));

    connect(cmdRecord, &QPushButton::clicked, this, &PnlRecord::cmdRecordClick);
    connectStopButton(*cmdStop, [this](StopPress press) { m_control.stopPanelRecording(press); });
    connect(cmdPlay, &QPushButton::clicked, this, &PnlRecord::cmdPlayClick);
    // Comes last because it calls update() at once, which needs the three buttons to exist.
    followRecordingControl(*this, control, [this] { update(); });
}

void PnlRecord::dialogShown(MacroType macroType, const std::string& slotFileName) {
    mmoKeys->clear();
    m_control.propertiesShown(macroType, slotFileName);
}

void PnlRecord::dialogHidden() {
    m_control.propertiesHidden();
}

void PnlRecord::dialogClosed() {
    m_control.propertiesClosed();
}

void PnlRecord::cmdRecordClick() {
    // The focus moves off the button first, so that typed keys land in the typing area once
    // recording runs.
    mmoKeys->setFocus();
    m_control.startPanelRecording();
}

void PnlRecord::cmdPlayClick() {
    mmoKeys->setFocus();
    // The speed is asked for at each press, so a changed choice counts at once. Without a callback
    // the playback is at normal speed.
    m_control.playPanelRecording(m_highSpeedSelected && m_highSpeedSelected());
}

void PnlRecord::update() {
    showButtons(m_control, m_control.panel(), *cmdRecord, *cmdStop, *cmdPlay);
    // update() runs at every change the control reports, but a signal goes out only when the flag
    // flips: true to false emits recordingStarted once, and further updates with false emit
    // nothing.
    if (m_control.okCancelEnabled() != m_okCancelEnabled) {
        // Stored before the signal, so an update() called from a connected slot finds no change
        // and does not emit again.
        m_okCancelEnabled = m_control.okCancelEnabled();
        if (m_okCancelEnabled) {
            emit recordingStopped();
        } else {
            emit recordingStarted();
        }
    }
}

}  // namespace keyloom::ui
