/*
 * Takes two kinds of event away from the plain text editor: Enter becomes the enterPressed()
 * signal, and a tooltip request is answered from the ranges the highlighter found at its last
 * marking.
 */
#include "ui/authoring/script_edit.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>

namespace keyloom::ui {

ScriptEdit::ScriptEdit(std::function<std::u32string()> waitSeparator)
    : m_highlighter(*document(), std::move(waitSeparator)) {
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

void ScriptEdit::keyPressEvent(QKeyEvent* event) {
    // Modifiers are not looked at, so Shift+Enter, which would otherwise put in a line separator,
    // is reported too.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        Q_EMIT enterPressed();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool ScriptEdit::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QTextCursor cursor = cursorForPosition(help->pos());
        // The caret position nearest to the pointer may lie just after the character under it.
        auto reason = m_highlighter.problemAt(cursor.position());
        // In "abc" a pointer on the right half of "b" gives caret position 2, while "b" itself is
        // at 1.
        if (!reason && cursor.position() > 0) {
            reason = m_highlighter.problemAt(cursor.position() - 1);
        }
        if (reason) {
            QToolTip::showText(help->globalPos(), QString::fromStdString(*reason), viewport());
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QPlainTextEdit::viewportEvent(event);
}

}  // namespace keyloom::ui
