#pragma once
// Watches Qt's X connection for the destruction of a dialog's X window by another client
// (xdotool windowclose, for one). Qt takes no notice of it and would go on with a window that
// is no more: a modal dialog that nobody sees would hold the program.

#include <QAbstractNativeEventFilter>

namespace keyloom::ui {

class LostWindowWatch final : public QAbstractNativeEventFilter {
public:
    // Tells every dialog whose X window has gone, once the event loop runs again.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
};

}  // namespace keyloom::ui
