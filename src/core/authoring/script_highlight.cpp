#include "core/authoring/script_highlight.h"

#include <algorithm>
#include <functional>

#include "core/error.h"
#include "core/playback/script_reader.h"
#include "core/text/text.h"
#include "core/text/user_text.h"

namespace keyloom::authoring {
namespace {

using namespace keyloom::script;
using Kind = HighlightRange::Kind;

constexpr std::u32string_view kOpen = U"<<";
constexpr std::u32string_view kEndRep = U"<<ENDREP>>";
// How far past an element the reader may have compared: more than its longest word
// ("<<PRINTSCREEN>>" after a modifier, 15 units).
constexpr std::size_t kLookahead = 32;
using Run = ScriptMarks::Run;

bool isBlank(char32_t c) {
    // Covers the space and all control characters below it, line ends included.
    return c <= 32;
}

std::string quoted(std::u32string_view text) {
    return "\"" + keyloom::text::toUtf8(text) + "\"";
}

// Why a count will stop the macro, or nothing when it is a number.
std::string countProblem(std::u32string_view count) {
    try {
        toCount(count);
        return {};
    } catch (const Error&) {
        return count.empty()
                   ? UserText::tr("The count is missing: the macro stops here with an error.")
                   : UserText::tr(
                         "The count %1 is not a whole number: the macro stops here with an error.",
                         {quoted(count)});
    }
}

class Highlighter {
public:
    Highlighter(std::u32string_view text, std::u32string_view separator,
                std::vector<HighlightRange>& ranges)
        : m_text(text), m_separator(separator), m_ranges(ranges) {}

    // Reads the text's runs of commands from `start` (0, or where plain text follows a run)
    // until `known(begin)` says the marks from the run at `begin` on are known already.
    // Returns where reading stopped: that run's start, or the text's size.
    std::size_t readRuns(std::size_t start, std::vector<Run>& runs,
                         const std::function<bool(std::size_t)>& known) {
        std::size_t from = 0;
        std::size_t to = m_text.size();
        trim(from, to);
        const std::u32string_view script = m_text.substr(0, to);
        std::size_t pos = std::max(start, from);
        while (pos < to) {
            const std::size_t at = script.find(kOpen, pos);
            if (at == std::u32string_view::npos) {
                break;
            }
            if (known(at)) {
                return at;
            }
            m_reach = at;
            pos = at + readCommands(script.substr(at), at);
            // What lies at the end of the text was seen as its end: any change after the run
            // can change its reading.
            runs.push_back({at, pos, m_reach >= to ? Run::kEverything : m_reach});
        }
        return m_text.size();
    }

private:
    void add(std::size_t begin, std::size_t end, std::string reason = {}) {
        // An empty range is dropped, together with its reason.
        if (begin < end) {
            // The reason alone chooses the kind: an empty one makes a command, any other a
            // problem. Braces evaluate from left to right, so it is tested before it is moved
            // from.
            m_ranges.push_back(
                {begin, end, reason.empty() ? Kind::kCommand : Kind::kProblem, std::move(reason)});
        }
    }

    // The script is read without its surrounding blanks.
    void trim(std::size_t& from, std::size_t& to) const {
        while (from < to && isBlank(m_text[from])) {
            ++from;
        }
        while (to > from && isBlank(m_text[to - 1])) {
            --to;
        }
    }

    void lookedAt(std::size_t end) { m_reach = std::max(m_reach, end); }

    // [from, to) read as one script, as the interpreter plays it: a repetition's body.
    void readScript(std::size_t from, std::size_t to) {
        trim(from, to);
        const std::u32string_view script = m_text.substr(from, to - from);
        // Plain characters are elements of their own, and reading from the start of any
        // element gives what reading up to it would: only the commands are read.
        std::size_t pos = 0;
        while (pos < script.size()) {
            const std::size_t at = script.find(kOpen, pos);
            if (at == std::u32string_view::npos) {
                return;
            }
            pos = at + readCommands(script.substr(at), from + at);
        }
    }

    // Reads the commands at the start of `rest` (at `offset` in the text) and returns where
    // plain text follows them. A reader that searched the text to its end in vain keeps
    // reading to the end instead, so that its answers serve every later command.
    std::size_t readCommands(std::u32string_view rest, std::size_t offset) {
        ScriptReader reader(rest, [this] { return std::u32string(m_separator); });
        bool searchedInVain = false;
        while (!reader.atEnd()) {
            if (!searchedInVain && !rest.substr(reader.position()).starts_with(kOpen)) {
                lookedAt(offset + reader.position() + kOpen.size());
                return reader.position();
            }
            const ReadElement read = reader.next();
            lookedAt(offset + read.end + kLookahead);
            element(read, offset, rest);
            // A command line without "~~" was looked for "~~" to the end of the text.
            searchedInVain = searchedInVain || !read.terminated ||
                             (std::holds_alternative<ExecuteCommand>(read.element) &&
                              rest.substr(read.begin, read.end - read.begin).find(U"~~") ==
                                  std::u32string_view::npos);
        }
        lookedAt(offset + rest.size());
        return rest.size();
    }

    void element(const ReadElement& read, std::size_t offset, std::u32string_view script) {
        const std::size_t begin = offset + read.begin;
        const std::size_t end = offset + read.end;
        const auto unterminated = [&](std::string reason) {
            add(begin, end, read.terminated ? std::string() : std::move(reason));
        };
        std::visit(
            [&](const auto& command) {
                using T = std::decay_t<decltype(command)>;
                if constexpr (std::is_same_v<T, PlainCharacter>) {
                } else if constexpr (std::is_same_v<T, UnrecognisedCommand>) {
                    unknown(read.begin, offset, script);
                } else if constexpr (std::is_same_v<T, ModifierCommand>) {
                    modifier(command, begin, end);
                } else if constexpr (std::is_same_v<T, PauseCommand>) {
                    std::string problem = read.terminated
                                              ? countProblem(command.count)
                                              : UserText::tr("No \">\" ends this pause.");
                    add(begin, end, std::move(problem));
                } else if constexpr (std::is_same_v<T, RepeatCommand>) {
                    repeat(command, read, offset, script);
                } else if constexpr (std::is_same_v<T, InputCommand>) {
                    unterminated(UserText::tr("No \">>\" ends this input box's title."));
                } else if constexpr (std::is_same_v<T, RunCommand>) {
                    unterminated(UserText::tr("No \">\" ends this macro name."));
                } else if constexpr (std::is_same_v<T, LookForCommand>) {
                    lookFor(command, read, begin, end);
                } else if constexpr (std::is_same_v<T, FocusCommand>) {
                    unterminated(UserText::tr("No \">>\" ends this window title."));
                } else if constexpr (std::is_same_v<T, ExecuteCommand>) {
                    unterminated(UserText::tr(
                        "This command needs \"~~\" before its parameters, \"~~\" before its "
                        "folder and \">>\" at its end."));
                } else {
                    add(begin, end);
                }
            },
            read.element);
    }

    // "<<" that starts no command: marked up to a ">>" on the same line, if there is one.
    void unknown(std::size_t at, std::size_t offset, std::u32string_view script) {
        std::size_t end = at + 2;
        std::size_t i = at + 2;
        for (; i + 1 < script.size(); ++i) {
            const char32_t c = script[i];
            if (c == U'\r' || c == U'\n' || script.substr(i).starts_with(U"<<")) {
                break;
            }
            if (script.substr(i).starts_with(U">>")) {
                end = i + 2;
                break;
            }
        }
        lookedAt(offset + std::min(i + 2, script.size()));
        const std::u32string_view written = script.substr(at, end - at);
        std::string reason =
            written == kEndRep
                ? UserText::tr(
                      "This end of a repetition belongs to no repetition: it is typed as "
                      "\"ENDREP>>\".")
                : UserText::tr("Unknown command: it is typed as %1.", {quoted(written.substr(2))});
        add(offset + at, offset + end, std::move(reason));
    }

    void modifier(const ModifierCommand& command, std::size_t begin, std::size_t end) {
        using Target = ModifierCommand::Target;
        if (command.target == Target::kDropped) {
            add(begin, end,
                UserText::tr("A command after a modifier drops the modifier, and the command is "
                             "typed as text."));
        } else if (command.target == Target::kCharacter &&
                   (command.character == U'{' || command.character == U'}')) {
            add(begin, end,
                UserText::tr("A brace after a modifier stops the macro with an error."));
        } else {
            add(begin, end);
        }
    }

    void repeat(const RepeatCommand& command, const ReadElement& read, std::size_t offset,
                std::u32string_view script) {
        const std::size_t begin = offset + read.begin;
        if (!read.terminated) {
            const bool counted = script.find(U'>', read.begin) != std::u32string_view::npos;
            add(begin, offset + read.end,
                counted ? UserText::tr("No <<ENDREP>> ends this repetition (a repetition inside "
                                       "another one ends the outer one).")
                        : UserText::tr("No \">\" ends this repetition's count."));
            return;
        }
        const std::size_t closing = offset + read.end - kEndRep.size();
        const std::size_t bodyBegin = closing - command.body.size();
        add(begin, bodyBegin, countProblem(command.count));
        readScript(bodyBegin, closing);
        add(closing, offset + read.end);
    }

    void lookFor(const LookForCommand& command, const ReadElement& read, std::size_t begin,
                 std::size_t end) {
        if (!read.terminated && command.waits.empty()) {
            add(begin, end,
                UserText::tr("No separator %1 between the window title and the time.",
                             {quoted(m_separator)}));
            return;
        }
        if (!read.terminated) {
            add(begin, end, UserText::tr("No \">>\" ends this wait."));
            return;
        }
        if (command.waits.empty()) {
            add(begin, end,
                UserText::tr("Neither SECS: nor MINS: follows the separator: there is no wait."));
            return;
        }
        std::string problem;
        for (const auto& wait : command.waits) {
            if (problem.empty()) {
                problem = countProblem(wait.count);
            }
        }
        add(begin, end, std::move(problem));
    }

    std::u32string_view m_text;
    std::u32string_view m_separator;
    std::vector<HighlightRange>& m_ranges;
    std::size_t m_reach = 0;  // of the run being read
};

bool never(std::size_t) {
    return false;
}

// `x`, a place at or after a change's end before it, where it is after it.
std::size_t moved(std::size_t x, const TextChange& change) {
    return x - change.removed + change.added;
}

}  // namespace

std::vector<HighlightRange> highlightScript(std::u32string_view text,
                                            std::u32string_view waitSeparator) {
    ScriptMarks marks;
    marks.markAll(text, waitSeparator);
    return marks.ranges();
}

void ScriptMarks::markAll(std::u32string_view text, std::u32string_view waitSeparator) {
    m_separator = waitSeparator;
    m_ranges.clear();
    m_runs.clear();
    Highlighter(text, m_separator, m_ranges).readRuns(0, m_runs, never);
}

TextSpan ScriptMarks::remark(std::u32string_view text, TextChange change) {
    // The first run whose reading looked at the changed text, and the runs before it stand.
    auto first = std::partition_point(m_runs.begin(), m_runs.end(),
                                      [&](const Run& run) { return run.begin < change.position; });
    while (first != m_runs.begin() && std::prev(first)->reach > change.position) {
        --first;
    }
    const std::size_t restart = first == m_runs.begin() ? 0 : std::prev(first)->end;

    // Read again up to a run that starts after the change where one started before it: from
    // there on the text, and so its reading, is as it was.
    std::vector<HighlightRange> ranges;
    std::vector<Run> runs;
    auto resumed = std::partition_point(first, m_runs.end(), [&](const Run& run) {
        return run.begin < change.position + change.removed;
    });
    bool resumes = false;
    const std::size_t stop =
        Highlighter(text, m_separator, ranges).readRuns(restart, runs, [&](std::size_t at) {
            if (at < change.position + change.added) {
                return false;
            }
            const std::size_t before = at - change.added + change.removed;
            while (resumed != m_runs.end() && resumed->begin < before) {
                ++resumed;
            }
            resumes = resumed != m_runs.end() && resumed->begin == before;
            return resumes;
        });
    if (!resumes) {
        resumed = m_runs.end();
    }

    const std::size_t keptFrom = resumed == m_runs.end() ? std::size_t(-1) : resumed->begin;
    const auto rangesFrom =
        std::partition_point(m_ranges.begin(), m_ranges.end(),
                             [&](const HighlightRange& r) { return r.begin < restart; });
    const auto rangesKept = std::partition_point(
        rangesFrom, m_ranges.end(), [&](const HighlightRange& r) { return r.begin < keptFrom; });
    for (auto r = rangesKept; r != m_ranges.end(); ++r) {
        r->begin = moved(r->begin, change);
        r->end = moved(r->end, change);
    }
    for (auto run = resumed; run != m_runs.end(); ++run) {
        run->begin = moved(run->begin, change);
        run->end = moved(run->end, change);
        run->reach = run->reach == Run::kEverything ? Run::kEverything : moved(run->reach, change);
    }
    const auto at = m_ranges.erase(rangesFrom, rangesKept);
    m_ranges.insert(at, ranges.begin(), ranges.end());
    const auto runAt = m_runs.erase(first, resumed);
    m_runs.insert(runAt, runs.begin(), runs.end());
    return {restart, stop};
}

}  // namespace keyloom::authoring
