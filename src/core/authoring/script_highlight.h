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

}  // namespace keyloom::authoring
