#include "ui/authoring/script_edit.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>

namespace keyloom::ui {

ScriptEdit::ScriptEdit(std::function<std::u32string()> waitSeparator)
    : m_highlighter(*document(), std::move(waitSeparator)) {
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_highlighter.marked = [this] { followCaret(); };
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &ScriptEdit::followCaret);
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
        // The caret position nearest to the pointer may lie just after the character under it.
        if (const auto reason = problemNear(cursorForPosition(help->pos()).position())) {
            QToolTip::showText(help->globalPos(), QString::fromStdString(*reason), viewport());
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QPlainTextEdit::viewportEvent(event);
}

std::optional<std::string> ScriptEdit::problemNear(int position) const {
    auto reason = m_highlighter.problemAt(position);
    if (!reason && position > 0) {
        reason = m_highlighter.problemAt(position - 1);
    }
    return reason;
}

void ScriptEdit::followCaret() {
    const QString reason =
        QString::fromStdString(problemNear(textCursor().position()).value_or(""));
    if (reason == m_caretProblem) {
        return;
    }
    m_caretProblem = reason;
    setAccessibleDescription(reason);
    Q_EMIT caretProblemChanged(reason);
}

}  // namespace keyloom::ui
