#pragma once
// F1 in a window, whichever of its controls has the focus.

#include <functional>

class QWidget;

namespace keyloom::ui {

// Runs `showHelp` when F1 is pressed anywhere in `window`.
void onHelpKey(QWidget& window, std::function<void()> showHelp);

}  // namespace keyloom::ui
