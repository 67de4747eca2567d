#include "core/playback/script_reader.h"

#include <iterator>
#include <limits>

#include "core/error.h"
#include "core/text/text.h"
#include "core/text/user_text.h"

namespace keyloom::script {
namespace {

// modifierInfo() uses the enum value as an index here, so the rows must stay in the order of
// Modifier.
constexpr ModifierInfo kModifiers[] = {
    {Modifier::kCtrl, U"<<CTRL>>", U"^"},
    {Modifier::kAlt, U"<<ALT>>", U"@"},
    {Modifier::kShift, U"<<SHIFT>>", U"~"},
    {Modifier::kCtrlAlt, U"<<CTRL+ALT>>", U"^@"},
    {Modifier::kCtrlShift, U"<<CTRL+SHIFT>>", U"^~"},
    {Modifier::kShiftAlt, U"<<SHIFT+ALT>>", U"~@"},
};

// KeyCommand and ModifierCommand store a position in this table, not the key itself. Each command
// includes its closing ">>", so "<<F1>>" cannot match the start of "<<F10>>" and the row order
// does not affect recognition.
constexpr KeyCommandInfo kKeys[] = {
    {U"<<ENTER>>", U"{ENTER}", true},    {U"<<F1>>", U"{F1}", true},
    {U"<<F2>>", U"{F2}", true},          {U"<<F3>>", U"{F3}", true},
    {U"<<F4>>", U"{F4}", true},          {U"<<F5>>", U"{F5}", true},
    {U"<<F6>>", U"{F6}", true},          {U"<<F7>>", U"{F7}", true},
    {U"<<F8>>", U"{F8}", true},          {U"<<F9>>", U"{F9}", true},
    {U"<<F10>>", U"{F10}", true},        {U"<<F11>>", U"{F11}", true},
    {U"<<F12>>", U"{F12}", true},        {U"<<TAB>>", U"{TAB}", true},
    {U"<<BACKSPACE>>", U"{BKSP}", true}, {U"<<INSERT>>", U"{INSERT}", true},
    {U"<<DELETE>>", U"{DELETE}", true},  {U"<<HOME>>", U"{HOME}", true},
    {U"<<END>>", U"{END}", true},        {U"<<PAGEUP>>", U"{PGUP}", true},
    {U"<<PAGEDOWN>>", U"{PGDN}", true},  {U"<<PRINTSCREEN>>", U"{PRTSC}", false},
    {U"<<UP>>", U"{UP}", true},          {U"<<DOWN>>", U"{DOWN}", true},
    {U"<<LEFT>>", U"{LEFT}", true},      {U"<<RIGHT>>", U"{RIGHT}", true},
    {U"<<ESC>>", U"{ESC}", true},
};

struct WordCommand {
    std::u32string_view word;
    DateTimeKind kind;
};

constexpr WordCommand kDateTimes[] = {
    {U"<<SHORTDATE>>", DateTimeKind::kShortDate},
    {U"<<LONGDATE>>", DateTimeKind::kLongDate},
    {U"<<SHORTTIME>>", DateTimeKind::kShortTime},
    {U"<<LONGTIME>>", DateTimeKind::kLongTime},
};

constexpr std::u32string_view kOpen = U"<<";
constexpr std::u32string_view kEndRep = U"<<ENDREP>>";
constexpr std::u32string_view kExecuteSeparator = U"~~";

}  // namespace

std::span<const KeyCommandInfo> keyCommands() {
    return kKeys;
}

const ModifierInfo& modifierInfo(Modifier modifier) {
    return kModifiers[static_cast<std::size_t>(modifier)];
}

ScriptReader::ScriptReader(std::u32string_view text, std::function<std::u32string()> waitSeparator)
    : m_text(text), m_waitSeparator(std::move(waitSeparator)) {}

// The length test comes first because substr throws when pos lies past the end of the text.
bool ScriptReader::startsWith(std::size_t pos, std::u32string_view opening) const {
    return pos <= m_text.size() && text::startsWithIgnoringAsciiCase(m_text.substr(pos), opening);
}

// Keeps one remembered search per text sought. The wait separator is such a text too, so a changed
// separator gets an entry of its own.
std::size_t ScriptReader::find(std::u32string_view what, std::size_t from) {
    constexpr auto npos = std::u32string_view::npos;
    // An empty text would otherwise match right at `from`; readLookFor() relies on npos here when
    // the separator is empty.
    if (what.empty() || from > m_text.size()) {
        return npos;
    }
    for (auto& found : m_found) {
        if (found.what != what) {
            continue;
        }
        // The old answer still holds if the new start lies between the old start and the match. If
        // ">" was sought from 5 and found at 20, a search from 12 returns 20 at once, while one
        // from 21 scans again. After npos, any later start also gives npos.
        if (found.from <= from && (found.at == npos || from <= found.at)) {
            return found.at;
        }
        found.from = from;
        found.at = m_text.find(what, from);
        return found.at;
    }
    m_found.push_back({std::u32string(what), from, m_text.find(what, from)});
    return m_found.back().at;
}

// Both ends are clamped to the text, and a range that is empty or runs backwards gives an empty
// string.
std::u32string ScriptReader::slice(std::size_t from, std::size_t to) const {
    from = std::min(from, m_text.size());
    to = std::min(to, m_text.size());
    return std::u32string(m_text.substr(from, to > from ? to - from : 0));
}

ReadElement ScriptReader::next() {
    ReadElement read = m_text.substr(m_pos).starts_with(kOpen)
                           ? readCommand()
                           : ReadElement{PlainCharacter{m_text[m_pos]}, m_pos, m_pos + 1, true};
    // A count whose ">" is the last character puts the end one past the text: in "<<SECS5>" the
    // ">" is at 7 and the end comes out as 9, cut here to 8. Without this, the next substr at
    // m_pos would throw.
    read.end = std::min(read.end, m_text.size());
    m_pos = read.end;
    return read;
}

// Expects "<<" at m_pos and leaves m_pos alone; the first opening that matches decides the
// element. The fixed offsets added to `begin` below are the lengths of the openings and must
// change with them.
ReadElement ScriptReader::readCommand() {
    const std::size_t begin = m_pos;
    const std::size_t size = m_text.size();
    constexpr auto npos = std::u32string_view::npos;

    for (const auto& info : kModifiers) {
        if (startsWith(begin, info.opening)) {
            return readModifier(info);
        }
    }
    for (std::size_t k = 0; k < std::size(kKeys); ++k) {
        if (startsWith(begin, kKeys[k].command)) {
            return {KeyCommand{k}, begin, begin + kKeys[k].command.size(), true};
        }
    }

    // A count runs to the first ">"; the command ends one character after it.
    const auto countTo = [&](std::size_t from, std::u32string& count, std::size_t& end) {
        // For "<<SECS5>>" the search starts at 6 and finds ">" at 7, so the count is "5" and the
        // end is 9, past both brackets.
        const std::size_t gt = find(U">", from);
        count = slice(from, gt == npos ? size : gt);
        end = gt == npos ? size : gt + 2;
        return gt != npos;
    };
    // Only the opening is matched, so "<<SECSx>>" is still a pause, with the count "x"; toCount()
    // is what rejects it.
    if (startsWith(begin, U"<<SECS") || startsWith(begin, U"<<MINS")) {
        PauseCommand pause{startsWith(begin, U"<<SECS") ? TimeUnit::kSeconds : TimeUnit::kMinutes,
                           {}};
        std::size_t end = 0;
        const bool terminated = countTo(begin + 6, pause.count, end);
        return {std::move(pause), begin, end, terminated};
    }
    if (startsWith(begin, U"<<REP")) {
        RepeatCommand repeat;
        std::size_t bodyStart = 0;
        if (!countTo(begin + 5, repeat.count, bodyStart)) {
            return {std::move(repeat), begin, size, false};
        }
        // The first "<<ENDREP>>" closes the repetition, so repetitions do not nest: an inner
        // "<<REP" becomes part of the body, and a second "<<ENDREP>>" is read later as an
        // unrecognised command. In "<<REP2>>a<<ENDREP>>" the body starts at 8, the end marker is
        // at 9, and reading goes on at 19.
        const std::size_t endRep = find(kEndRep, std::min(bodyStart, size));
        if (endRep == npos) {
            // No end: nothing is repeated and the text after the count plays once. (Letting
            // the body run to the end of the text would nest one run per "<<REP" in it.)
            return {std::move(repeat), begin, bodyStart, false};
        }
        repeat.body = slice(bodyStart, endRep);
        return {std::move(repeat), begin, endRep + kEndRep.size(), true};
    }
    for (const auto& dateTime : kDateTimes) {
        if (startsWith(begin, dateTime.word)) {
            return {DateTimeCommand{dateTime.kind}, begin, begin + dateTime.word.size(), true};
        }
    }

    // An argument running to the first ">>"; the command ends with it.
    const auto toDoubleGt = [&](std::size_t from, std::u32string& argument, std::size_t& end) {
        // Unlike a count, this argument may contain a single ">", since only two in a row end it.
        const std::size_t gt = find(U">>", from);
        argument = slice(from, gt == npos ? size : gt);
        end = gt == npos ? size : gt + 2;
        return gt != npos;
    };
    if (startsWith(begin, U"<<INPUT:")) {
        InputCommand input;
        std::size_t end = 0;
        const bool terminated = toDoubleGt(begin + 8, input.prompt, end);
        return {std::move(input), begin, end, terminated};
    }
    if (startsWith(begin, U"<<WRITEVALUE>>")) {
        return {WriteValueCommand{}, begin, begin + 14, true};
    }
    if (startsWith(begin, U"<<RUN:")) {
        RunCommand run;
        std::size_t end = 0;
        // The name is read by the rule for counts, so it stops at the first single ">".
        const bool terminated = countTo(begin + 6, run.name, end);
        return {std::move(run), begin, end, terminated};
    }
    if (startsWith(begin, U"<<LOOKFOR:")) {
        return readLookFor();
    }
    if (startsWith(begin, U"<<FOCUS:")) {
        // The title runs to the first ">", the command to the first ">>".
        FocusCommand focus;
        const std::size_t gt = find(U">", begin + 8);
        focus.title = slice(begin + 8, gt == npos ? size : gt);
        // Searched from the start of the title again, not from `gt`: "<<FOCUS:a>b>>" gives the
        // title "a" but is consumed through the final ">>".
        const std::size_t end = find(U">>", begin + 8);
        if (end != npos) {
            return {std::move(focus), begin, end + 2, true};
        }
        // With no ">>" at all, only the title and its ">" are consumed, and the text after them is
        // read as usual.
        return {std::move(focus), begin, gt == npos ? size : gt + 1, false};
    }
    if (startsWith(begin, U"<<EXECUTE:")) {
        return readExecute();
    }
    // Only the brackets are consumed, so "<<FOO>>" goes on as the plain characters "FOO>>".
    return {UnrecognisedCommand{}, begin, begin + 2, true};
}

// Looks one element ahead, because the modifier and what it applies to are returned as a single
// element.
ReadElement ScriptReader::readModifier(const ModifierInfo& info) {
    const std::size_t begin = m_pos;
    const std::size_t after = begin + info.opening.size();
    ModifierCommand command{info.modifier, ModifierCommand::Target::kNothing};
    if (after >= m_text.size()) {
        return {command, begin, after, true};
    }
    // A lone "<" counts as a plain character here; only "<<" leads on to the key commands.
    if (!m_text.substr(after).starts_with(kOpen)) {
        command.target = ModifierCommand::Target::kCharacter;
        command.character = m_text[after];
        return {command, begin, after + 1, true};
    }
    for (std::size_t k = 0; k < std::size(kKeys); ++k) {
        if (kKeys[k].mayFollowModifier && startsWith(after, kKeys[k].command)) {
            command.target = ModifierCommand::Target::kKey;
            command.key = k;
            return {command, begin, after + kKeys[k].command.size(), true};
        }
    }
    // Reached for any command not allowed after a modifier, PRINTSCREEN included.
    // "<<CTRL>><<SHIFT>>x" ends this element at 10, and "SHIFT>>x" is then read as plain
    // characters.
    command.target = ModifierCommand::Target::kDropped;
    return {command, begin, after + kOpen.size(), true};
}

ReadElement ScriptReader::readLookFor() {
    const std::size_t begin = m_pos;
    const std::size_t size = m_text.size();
    constexpr auto npos = std::u32string_view::npos;
    LookForCommand look;

    const std::u32string waitSeparator = m_waitSeparator();
    // The search covers all the remaining text, not just this command, so a separator further on
    // is taken even if a ">>" comes before it.
    const std::size_t separator = find(waitSeparator, begin + 10);
    if (separator == npos) {
        // No separator anywhere: the title runs to the first ">>" and there is no wait.
        const std::size_t gt = find(U">>", begin + 10);
        look.title = slice(begin + 10, gt == npos ? size : gt);
        return {std::move(look), begin, gt == npos ? size : gt + 2, false};
    }
    look.title = slice(begin + 10, separator);
    std::size_t pos = separator + waitSeparator.size();
    bool terminated = true;
    // The order of the labels matters: after the separator, "SECS:5>>MINS:1>>" gives two waits,
    // but with "MINS:" first the "SECS:" part is left over as plain text. If neither label
    // follows, the element ends right after the separator.
    for (const auto& [label, unit] :
         {std::pair{U"SECS:", TimeUnit::kSeconds}, std::pair{U"MINS:", TimeUnit::kMinutes}}) {
        if (!startsWith(pos, label)) {
            continue;
        }
        const std::size_t gt = find(U">>", pos + 5);
        look.waits.push_back({unit, slice(pos + 5, gt == npos ? size : gt)});
        pos = gt == npos ? size : gt + 2;
        terminated = terminated && gt != npos;
    }
    return {std::move(look), begin, pos, terminated};
}

ReadElement ScriptReader::readExecute() {
    const std::size_t begin = m_pos;
    const std::size_t size = m_text.size();
    constexpr auto npos = std::u32string_view::npos;
    ExecuteCommand execute;
    std::size_t pos = begin + 10;

    // `argument` refers to a member of `execute`, so it must be filled before `execute` is moved
    // into the result.
    const auto toDoubleGt = [&](std::size_t from, std::u32string& argument) {
        const std::size_t gt = find(U">>", from);
        argument = slice(from, gt == npos ? size : gt);
        return gt == npos ? ReadElement{std::move(execute), begin, size, false}
                          : ReadElement{std::move(execute), begin, gt + 2, true};
    };
    // As with the wait separator, a "~~" anywhere later in the text counts. "<<EXECUTE:a~~b~~c>>"
    // gives command "a", parameters "b" and folder "c"; with no "~~" the command alone runs to
    // ">>".
    const std::size_t first = find(kExecuteSeparator, pos);
    if (first == npos) {
        return toDoubleGt(pos, execute.command);
    }
    execute.command = slice(pos, first);
    pos = first + kExecuteSeparator.size();
    const std::size_t second = find(kExecuteSeparator, pos);
    if (second == npos) {
        // Only one separator: the parameters run to the first ">>", the folder is empty.
        ReadElement read = toDoubleGt(pos, execute.parameters);
        // Reported even when ">>" was found, because the second separator is the terminator that
        // is missing.
        read.terminated = false;
        return read;
    }
    execute.parameters = slice(pos, second);
    return toDoubleGt(second + kExecuteSeparator.size(), execute.folder);
}

std::int32_t toCount(std::u32string_view count) {
    const auto invalid = [&] {
        return Error(UserText::tr("'%1' is not a valid integer value", {text::toUtf8(count)}));
    };
    std::size_t pos = 0;
    const bool negative = !count.empty() && count[0] == U'-';
    if (!count.empty() && (count[0] == U'-' || count[0] == U'+')) {
        pos = 1;
    }
    if (pos == count.size()) {
        throw invalid();
    }
    std::int64_t value = 0;
    for (; pos < count.size(); ++pos) {
        if (count[pos] < U'0' || count[pos] > U'9') {
            throw invalid();
        }
        value = value * 10 + (count[pos] - U'0');
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) {
            throw invalid();
        }
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<std::int32_t>::max()) {
        throw invalid();
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace keyloom::script
