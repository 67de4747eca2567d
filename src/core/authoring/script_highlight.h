#pragma once
// What the editor marks in an advanced macro's text: every command the script reader
// recognises, and every place that will not play as it looks (an unknown command, a missing
// terminator, a count that is no number, a modifier that a command follows), with the reason.
// The text is read as it is played: without its surrounding blanks, and a repetition's body on
// its own.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace keyloom::authoring {

struct HighlightRange {
    enum class Kind { kCommand, kProblem };
    std::size_t begin;
    std::size_t end;
    Kind kind;
    std::string reason;  // a kProblem's, for its tooltip

    bool operator==(const HighlightRange&) const = default;
};

// Ranges in text order, none overlapping. Positions count the text's code units, so a text
// given one unit per char32_t (UTF-16 units included) gets positions in those units.
std::vector<HighlightRange> highlightScript(std::u32string_view text,
                                            std::u32string_view waitSeparator);

// Where `removed` units at `position` gave way to `added` units.
struct TextChange {
    std::size_t position = 0;
    std::size_t removed = 0;
    std::size_t added = 0;
};

// [begin, end) of a text.
struct TextSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The marks of a text kept across its changes: after a change only the commands the change can
// have touched are read again, and the marks come out as highlightScript() gives them for the
// whole new text. The text is read in runs of commands, each read from its own start as the
// whole text's reading reaches it; a run is read again when the change lies within what its
// reading looked at, and reading stops at the first run after the change that starts where
// one started before it.
class ScriptMarks {
public:
    // Reads `text` whole.
    void markAll(std::u32string_view text, std::u32string_view waitSeparator);
    // `text` is the text after `change` (made to the text last marked); the separator is the
    // one last marked with. Returns the span of `text` whose marks may differ from before; it
    // covers the changed text.
    TextSpan remark(std::u32string_view text, TextChange change);

    const std::vector<HighlightRange>& ranges() const { return m_ranges; }
    const std::u32string& waitSeparator() const { return m_separator; }

    // A reading of commands from a "<<" after plain text (or the start) to where plain text
    // follows them; `reach` is where its reading looked up to (kEverything: to the end).
    struct Run {
        static constexpr std::size_t kEverything = static_cast<std::size_t>(-1);
        std::size_t begin;
        std::size_t end;
        std::size_t reach;
    };

private:
    std::vector<HighlightRange> m_ranges;
    std::vector<Run> m_runs;
    std::u32string m_separator;
};

}  // namespace keyloom::authoring
