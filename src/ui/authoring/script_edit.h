#pragma once
// The advanced macro's text area: lines wrap on screen only, Enter never starts a line (it is
// reported, for the window's default button), and the text is marked as it will play, with the
// reason of a marked problem as the tooltip over it.

#include <QPlainTextEdit>
#include <functional>

#include "ui/authoring/script_highlighter.h"

namespace keyloom::ui {

class ScriptEdit final : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ScriptEdit(std::function<std::u32string()> waitSeparator);

    ScriptHighlighter& highlighter() { return m_highlighter; }

Q_SIGNALS:
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    ScriptHighlighter m_highlighter;
};

}  // namespace keyloom::ui
