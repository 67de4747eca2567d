#pragma once
// Marks an advanced macro's text as it will play: every command coloured, every problem
// underlined with its reason at hand for the tooltip and the caret. Works on the text's layout only
// (the text and its undo history stay as they are). The changes made while typing are gathered
// and, once typing pauses, only the commands they can have touched are read again; only the
// paragraphs whose marks changed are laid out again.

#include <QObject>
#include <QTextDocument>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/authoring/script_highlight.h"

namespace keyloom::ui {

class ScriptHighlighter final : public QObject {
public:
    // `waitSeparator` gives the catalogue's separator of the wait-for-window command.
    ScriptHighlighter(QTextDocument& document, std::function<std::u32string()> waitSeparator);

    // Marks the text as it is now (what a change schedules); `marked` follows.
    void rehighlight();
    std::function<void()> marked;
    // The reason of the problem marked at `position`, if one is.
    std::optional<std::string> problemAt(int position) const;

private:
    void noteChange(int position, int removed, int added);
    // Brings m_units up to the document by the gathered change; false when they do not add up.
    bool followChange();
    void applyMarks(authoring::TextSpan span);

    QTextDocument& m_document;
    std::function<std::u32string()> m_waitSeparator;
    authoring::ScriptMarks m_marks;
    std::u32string m_units;  // the text last marked, one UTF-16 unit each
    // The changes since, as one: m_units' [position, position + removed) is now the
    // document's [position, position + added).
    std::optional<authoring::TextChange> m_change;
    bool m_markedOnce = false;
    QTimer m_pending;
};

}  // namespace keyloom::ui
