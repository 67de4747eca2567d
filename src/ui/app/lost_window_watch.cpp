#include "ui/app/lost_window_watch.h"

#include <xcb/xproto.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "ui/app/form_shell.h"

namespace keyloom::ui {

bool LostWindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_DESTROY_NOTIFY) {
        return false;
    }
    // Qt lets go of an X window before it destroys it: one that a dialog still holds was
    // destroyed by someone else.
    const auto gone = static_cast<const xcb_destroy_notify_event_t*>(message)->window;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = dynamic_cast<FormShell*>(window);
        if (dialog != nullptr && dialog->internalWinId() == gone) {
            QTimer::singleShot(0, dialog, [dialog] { dialog->nativeWindowDestroyed(); });
        }
    }
    return false;
}

}  // namespace keyloom::ui
