#include "core/authoring/script_highlight.h"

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

bool isBlank(char32_t c) {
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
    Highlighter(std::u32string_view text, std::u32string_view separator)
        : m_text(text), m_separator(separator) {}

    std::vector<HighlightRange> run() {
        readScript(0, m_text.size());
        return std::move(m_ranges);
    }

private:
    void add(std::size_t begin, std::size_t end, std::string reason = {}) {
        if (begin < end) {
            m_ranges.push_back(
                {begin, end, reason.empty() ? Kind::kCommand : Kind::kProblem, std::move(reason)});
        }
    }

    // [from, to) read as one script, as the interpreter plays it.
    void readScript(std::size_t from, std::size_t to) {
        while (from < to && isBlank(m_text[from])) {
            ++from;
        }
        while (to > from && isBlank(m_text[to - 1])) {
            --to;
        }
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
                return reader.position();
            }
            const ReadElement read = reader.next();
            element(read, offset, rest);
            // A command line without "~~" was looked for "~~" to the end of the text.
            searchedInVain = searchedInVain || !read.terminated ||
                             (std::holds_alternative<ExecuteCommand>(read.element) &&
                              rest.substr(read.begin, read.end - read.begin).find(U"~~") ==
                                  std::u32string_view::npos);
        }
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
        for (std::size_t i = at + 2; i + 1 < script.size(); ++i) {
            const char32_t c = script[i];
            if (c == U'\r' || c == U'\n' || script.substr(i).starts_with(U"<<")) {
                break;
            }
            if (script.substr(i).starts_with(U">>")) {
                end = i + 2;
                break;
            }
        }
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
    std::vector<HighlightRange> m_ranges;
};

}  // namespace

std::vector<HighlightRange> highlightScript(std::u32string_view text,
                                            std::u32string_view waitSeparator) {
    return Highlighter(text, waitSeparator).run();
}

}  // namespace keyloom::authoring
