#pragma once
// The hidden tray host: it never shows itself; it carries the close timer of /CLOSE.

#include <QTimer>
#include <QWidget>

namespace keyloom::ui {

class TKeyloom final : public QWidget {
    Q_OBJECT
public:
    TKeyloom();

    // The close check, once a second once enabled; disabled at start.
    QTimer PlaybackTimer;
};

}  // namespace keyloom::ui
