/*
 * Turns an unmodified Enter or Return on a focused, enabled push button into a click and lets
 * other events through.
 */
#include "ui/app/enter_on_button.h"

#include <QKeyEvent>
#include <QPushButton>

namespace keyloom::ui {

bool EnterPressesFocusedButton::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter on the number pad arrives with KeypadModifier set, which would otherwise fail the
    // no-modifier test below.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!enter || modifiers != Qt::NoModifier || button == nullptr || !button->hasFocus() ||
        !button->isEnabled()) {
        return false;
    }
    button->animateClick();
    return true;
}

}  // namespace keyloom::ui
