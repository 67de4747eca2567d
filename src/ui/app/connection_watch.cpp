#include "ui/app/connection_watch.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>

namespace keyloom::ui {

void watchConnection(QObject& owner, int fd, std::function<bool()> dispatchPending) {
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, &owner);
    QObject::connect(notifier, &QSocketNotifier::activated, &owner,
                     [dispatchPending] { dispatchPending(); });
    // A wake-up from here keeps the dispatcher that is about to block from blocking (the glib
    // one and Qt's own alike): the loop comes round, and every connection is looked at again.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &owner,
                     [dispatcher, dispatchPending] {
                         if (dispatchPending()) {
                             dispatcher->wakeUp();
                         }
                     });
}

}  // namespace keyloom::ui
