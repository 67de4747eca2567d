/*
 * Lays out the keystroke page and hands its buttons to the shared RecordingControl. The page keeps
 * no recording state of its own: Start passes on the file name, Stop and Playback pass on the
 * request, and the control's change reports decide which buttons are enabled.
 */
#include "ui/recording/record_keys_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/recording/recording_widgets.h"

namespace keyloom::ui {

RecordKeysPage::RecordKeysPage(RecordingControl& control, std::function<std::string()> recordFile,
                               QWidget* parent)
    : QWidget(parent),
      cmdStartKeys(recordingButton(tr("&Start Recording"), this)),
      cmdStopKeys(recordingButton(tr("Stop &Recording"), this)),
      cmdPlayKeys(recordingButton(tr("&Playback"), this)),
      mmoKeys(new QPlainTextEdit(this)),
      m_control(control),
      m_recordFile(std::move(recordFile)) {
    setObjectName("pnlRecordKeys");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pageTitle(tr("Record Keystrokes"), this));
    layout->addWidget(pageText(
        tr("Select 'Start Recording' to begin recording each key that you type.  If you need a "
           "place to type you may use the space below.  When you are finshed, select 'Stop "
           "Recording'."),
        this));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdStartKeys);
    buttons->addWidget(cmdStopKeys);
    buttons->addWidget(cmdPlayKeys);
    layout->addLayout(buttons);
    layout->addWidget(recordingUnavailableNote(control, this));
    mmoKeys->setObjectName("mmoKeys");
    // The field has no label of its own, so a screen reader needs this name.
    mmoKeys->setAccessibleName(tr("Keys"));
    // The stretch of 1 gives the spare height of the page to the typing area.
    layout->addWidget(mmoKeys, 1);
    layout->addWidget(pageText(
        tr("Note that you do not have to type in the above box for the keys to be recorded.  "
           "Special keys such as Ctrl and Alt will not show up, but are recorded nonetheless."),
        this));

    connect(cmdStartKeys, &QPushButton::clicked, this, &RecordKeysPage::cmdStartKeysClick);
    // The control is told how Stop was pressed, because a mnemonic is itself typed on the keyboard
    // while keys are being recorded, and a mouse click is not.
    connectStopButton(*cmdStopKeys,
                      [this](StopPress press) { m_control.stopKeystrokeRecording(press); });
    connect(cmdPlayKeys, &QPushButton::clicked, this, &RecordKeysPage::cmdPlayKeysClick);
    // Runs the lambda once right away and again at each change, so the buttons are correct before
    // the page is first shown. They must have been created by then.
    followRecordingControl(*this, control, [this] {
        showButtons(m_control, m_control.keystrokePage(), *cmdStartKeys, *cmdStopKeys,
                    *cmdPlayKeys);
    });
}

// The file name is asked for at each press, not when the page is built, so it follows whatever the
// assistant holds at that moment.
void RecordKeysPage::cmdStartKeysClick() {
    // The hint comes first: the typing area takes the focus once it has closed.
    m_control.startKeystrokeRecording(m_recordFile());
    mmoKeys->setFocus();
}

void RecordKeysPage::cmdPlayKeysClick() {
    // The order matters: with the focus still on the Playback button, replayed keys such as Space
    // could press it again.
    mmoKeys->setFocus();  // the replayed keys land here
    m_control.playKeystrokeRecording();
}

}  // namespace keyloom::ui
