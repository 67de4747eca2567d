#pragma once
// How the process ends from outside. SIGTERM (also the session manager's), SIGINT and SIGHUP end
// it at once from a watcher thread, with every key and button given back, whatever the event
// loop is doing (a long handler, a wait for the catalogue's lock); so does an exit() from a
// library. The end of the event loop (the session's end, for one) ends it too; a session
// checkpoint does not.

#include <functional>
#include <memory>

#include "platform/desktop_session.h"

class QCoreApplication;

namespace keyloom::ui {

void endProcessOnSignals(std::unique_ptr<platform::InputRelease> release);

// `endNow` runs when the application's event loop has ended.
void endProcessOnQuit(QCoreApplication& app, std::function<void()> endNow);

}  // namespace keyloom::ui
