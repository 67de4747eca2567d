/*
 * Derives field names from label captions and makes buttons that stay out of a dialog's automatic
 * default choice.
 */
#include "ui/app/form_controls.h"

#include <QPushButton>

namespace keyloom::ui {

QString nameOfLabel(QString caption) {
    caption.remove(QChar('&'));
    if (caption.endsWith(QChar(':'))) {
        caption.chop(1);
    }
    return caption;
}

QPushButton* plainButton(const char* name, const QString& caption) {
    // Made without a parent, so the caller has to give it an owner.
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

}  // namespace keyloom::ui
