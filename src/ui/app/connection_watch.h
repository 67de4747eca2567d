#pragma once
// A connection to the desktop served by the Qt event loop: what arrives on its socket, and,
// before the loop sleeps, what the connection's library has read already.

#include <QObject>
#include <functional>

namespace keyloom::ui {

// `dispatchPending` handles what the connection has received and says whether there was
// anything. When there was, the loop does not sleep: a handler may have ended what a wait of
// the program is waiting for, or read more events off another connection as it made its
// requests, and both are looked at before the loop blocks. The watch lives as long as `owner`.
void watchConnection(QObject& owner, int fd, std::function<bool()> dispatchPending);

}  // namespace keyloom::ui
