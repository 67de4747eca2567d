#include "ui/recording/recording_windows.h"

namespace keyloom::ui {

void hideForRecording(QWidget& window) {
    window.QWidget::setVisible(false);  // QWidget's own: not the dialog's, which ends exec()
}

void showAfterRecording(QWidget& window) {
    window.QWidget::setVisible(true);
    window.raise();
    window.activateWindow();
}

}  // namespace keyloom::ui
