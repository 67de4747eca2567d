#pragma once
// The advanced macro's text area: lines wrap on screen only, Enter never starts a line (it is
// reported, for the window's default button), and the text is marked as it will play. The
// reason of a marked problem is the tooltip over it and, while the caret stands in it, the
// area's accessible description and what caretProblemChanged tells (for a status line).

#include <QPlainTextEdit>
#include <functional>
#include <optional>
#include <string>

#include "ui/authoring/script_highlighter.h"

namespace keyloom::ui {

class ScriptEdit final : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ScriptEdit(std::function<std::u32string()> waitSeparator);

    ScriptHighlighter& highlighter() { return m_highlighter; }

Q_SIGNALS:
    void enterPressed();
    void caretProblemChanged(const QString& reason);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // The problem at `position` or just before it (a caret after its last character).
    std::optional<std::string> problemNear(int position) const;
    void followCaret();

    ScriptHighlighter m_highlighter;
    QString m_caretProblem;
};

}  // namespace keyloom::ui
