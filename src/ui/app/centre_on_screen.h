#pragma once
// Places a window in the middle of the primary screen's work area.

class QWidget;

namespace keyloom::ui {

// Moves `window` so that its middle is the middle of the primary screen's available area; does
// nothing without a screen.
void centreOnScreen(QWidget& window);

}  // namespace keyloom::ui
