#pragma once
// SIGTERM and the desktop session's end stop the program at once. The signal handler only
// writes to a pipe; the event loop then runs `endNow`.

#include <functional>

class QGuiApplication;

namespace keyloom::ui {

void endProcessOnSessionEnd(QGuiApplication& app, std::function<void()> endNow);

}  // namespace keyloom::ui
