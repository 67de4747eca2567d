#pragma once
// Hiding a window while the desktop is recorded, and showing it again on top of the others.
// A dialog that runs its own modal loop (exec) stays in that loop while it is hidden: QDialog's
// hide would end the loop as if the dialog had been closed.

#include <QWidget>

namespace keyloom::ui {

void hideForRecording(QWidget& window);
void showAfterRecording(QWidget& window);

}  // namespace keyloom::ui
