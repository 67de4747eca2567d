#pragma once
// What the recording pages and the properties dialog's recording panel share: their buttons,
// kept as the recording control's state for the place says, the stop keys' label, the texts.

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "core/recording/recording_control.h"

namespace keyloom::ui {

// A push button whose accessible name is its caption without the mnemonic.
QPushButton* recordingButton(const QString& caption, QWidget* parent);
// Calls `stop` at every click of a Stop Recording button, saying whether its mnemonic
// pressed it.
void connectStopButton(QPushButton& button, std::function<void(StopPress)> stop);
// The bold "Shift+Ctrl+F12" label.
QLabel* stopKeysLabel(QWidget* parent);
// A page's bold title (also the page's accessible name), and a wrapped text.
QLabel* pageTitle(const QString& title, QWidget* parent);
QLabel* pageText(const QString& text, QWidget* parent);

// Calls `update` now and after every change the control reports, until `owner` is destroyed.
void followRecordingControl(QObject& owner, RecordingControl& control,
                            std::function<void()> update);

// Start Recording is enabled only where the desktop can record.
void showButtons(const RecordingControl& control, const RecordButtons& buttons, QPushButton& start,
                 QPushButton& stop, QPushButton& play);

// "Recording needs an X11 session", shown only where the desktop cannot record.
QLabel* recordingUnavailableNote(const RecordingControl& control, QWidget* parent);

}  // namespace keyloom::ui
