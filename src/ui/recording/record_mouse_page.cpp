/*
 * Lays out the page for recording mouse and keyboard together and passes its button presses to the
 * shared RecordingControl, whose change reports set the buttons in return. The page itself holds
 * only the choice of speed, which Playback reads when pressed and speedChosen announces when it
 * changes.
 */
#include "ui/recording/record_mouse_page.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/recording/recording_widgets.h"

namespace keyloom::ui {

RecordMousePage::RecordMousePage(RecordingControl& control, std::function<std::string()> recordFile,
                                 QWidget* parent)
    : QWidget(parent),
      cmdRecordMouse(recordingButton(tr("&Start Recording"), this)),
      cmdStopMouse(recordingButton(tr("Stop &Recording"), this)),
      cmdPlayMouse(recordingButton(tr("&Playback"), this)),
      optNormalSpeed(new QRadioButton(tr("Play this macro back at its recorded speed."), this)),
      optHighSpeed(new QRadioButton(tr("Play this macro back at high speed."), this)),
      m_control(control),
      m_recordFile(std::move(recordFile)) {
    setObjectName("pnlRecordMouse");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pageTitle(tr("Record Mouse and Keyboard"), this));
    layout->addWidget(pageText(
        tr("Select 'Start Recording' to begin recording all mouse movements, clicks and "
           "keystrokes.  When you are finshed type Shift+Ctrl+F12 to end recording.  To cancel "
           "playback press 'Esc'."),
        this));
    layout->addWidget(stopKeysLabel(this));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdRecordMouse);
    buttons->addWidget(cmdStopMouse);
    buttons->addWidget(cmdPlayMouse);
    layout->addLayout(buttons);
    layout->addWidget(recordingUnavailableNote(control, this));
    // Done before toggled is connected below, so the starting choice sends no signal. A listener
    // has to take normal speed as the default.
    optNormalSpeed->setChecked(true);
    layout->addWidget(optNormalSpeed);
    layout->addWidget(optHighSpeed);
    // The spare height goes below the last option, which keeps the controls together at the top.
    layout->addStretch(1);

    // The callback runs at the press, so the recording goes to the file named at that moment.
    connect(cmdRecordMouse, &QPushButton::clicked, this,
            [this] { m_control.startMouseRecording(m_recordFile()); });
    // Unlike the keystroke page, this stop does not say whether a click or a mnemonic pressed the
    // button.
    connect(cmdStopMouse, &QPushButton::clicked, this, [this] { m_control.stopMouseRecording(); });
    connect(cmdPlayMouse, &QPushButton::clicked, this,
            [this] { m_control.playMouseRecording(optHighSpeed->isChecked()); });
    // One button covers both directions, since the two options exclude each other under the same
    // parent: choosing high speed sends true, going back to normal unchecks it and sends false.
    connect(optHighSpeed, &QRadioButton::toggled, this, &RecordMousePage::speedChosen);
    // The first call happens here, so the buttons must already exist.
    followRecordingControl(*this, control, [this] {
        showButtons(m_control, m_control.mousePage(), *cmdRecordMouse, *cmdStopMouse,
                    *cmdPlayMouse);
    });
}

}  // namespace keyloom::ui
