#include "ui/app/label_name.h"

namespace keyloom::ui {

QString nameOfLabel(QString caption) {
    caption.remove(QChar('&'));
    if (caption.endsWith(QChar(':'))) {
        caption.chop(1);
    }
    return caption;
}

}  // namespace keyloom::ui
