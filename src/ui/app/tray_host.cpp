#include "ui/app/tray_host.h"

namespace keyloom::ui {

TKeyloom::TKeyloom() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName("Keyloom");
    PlaybackTimer.setInterval(1000);
}

}  // namespace keyloom::ui
