#pragma once
// The advanced macro script language: takes a script apart, from the front, into plain
// characters and "<<...>>" commands with their arguments and ends. Openings are recognised
// without regard to ASCII letter case; terminators (">", ">>", "~~", the wait separator) and
// "<<ENDREP>>" only as written. An argument runs to its own terminator, past any "<<". A
// missing terminator lets the argument run to the end of the text, except that a repetition
// without "<<ENDREP>>" has an empty body and ends after its count; such an element reports
// terminated = false. Used by the interpreter, the editor and the script check.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace keyloom::script {

enum class Modifier { kCtrl, kAlt, kShift, kCtrlAlt, kCtrlShift, kShiftAlt };

struct ModifierInfo {
    Modifier modifier;
    std::u32string_view opening;  // "<<CTRL>>"
    std::u32string_view prefix;   // the keys held, in the sender's notation: "^"
};

struct KeyCommandInfo {
    std::u32string_view command;     // "<<ENTER>>"
    std::u32string_view senderKeys;  // "{ENTER}"
    bool mayFollowModifier;          // false only for "<<PRINTSCREEN>>"
};

// The key commands in the order they are recognised.
std::span<const KeyCommandInfo> keyCommands();
const ModifierInfo& modifierInfo(Modifier modifier);

enum class TimeUnit { kSeconds, kMinutes };
enum class DateTimeKind { kShortDate, kLongDate, kShortTime, kLongTime };

struct PlainCharacter {
    char32_t character;
};

// A modifier command and what directly follows it, which decides its effect.
struct ModifierCommand {
    enum class Target {
        kCharacter,  // the one plain character after it is typed with the modifier
        kKey,        // a key command (not PRINTSCREEN) is pressed with the modifier
        kNothing,    // the text ends: the modifier stays pending in the sender
        kDropped,    // another command follows: the modifier and that command's "<<" go
    };
    Modifier modifier;
    Target target;
    char32_t character = 0;  // kCharacter
    std::size_t key = 0;     // kKey: index into keyCommands()
};

struct KeyCommand {
    std::size_t key;  // index into keyCommands()
};

struct PauseCommand {
    TimeUnit unit;
    std::u32string count;
};

struct RepeatCommand {
    std::u32string count;
    std::u32string body;
};

struct DateTimeCommand {
    DateTimeKind kind;
};

struct InputCommand {
    std::u32string prompt;
};

struct WriteValueCommand {};

struct RunCommand {
    std::u32string name;
};

struct WindowWait {
    TimeUnit unit;
    std::u32string count;
};

// No wait at all when the text after the separator begins with neither "SECS:" nor "MINS:";
// a "SECS:" wait may be followed by a "MINS:" wait directly after its ">>".
struct LookForCommand {
    std::u32string title;
    std::vector<WindowWait> waits;
};

struct FocusCommand {
    std::u32string title;
};

struct ExecuteCommand {
    std::u32string command;
    std::u32string parameters;
    std::u32string folder;
};

// "<<" that begins no known command: the two brackets are dropped.
struct UnrecognisedCommand {};

using Element =
    std::variant<PlainCharacter, ModifierCommand, KeyCommand, PauseCommand, RepeatCommand,
                 DateTimeCommand, InputCommand, WriteValueCommand, RunCommand, LookForCommand,
                 FocusCommand, ExecuteCommand, UnrecognisedCommand>;

struct ReadElement {
    Element element;
    std::size_t begin;  // position of the element in the text
    std::size_t end;    // reading goes on here
    bool terminated;    // false when a terminator was missing
};

class ScriptReader final {
public:
    // `text` must outlive the reader. `waitSeparator` gives Main/WaitForSeparator, asked each
    // time a wait command is read (an empty separator is never found).
    ScriptReader(std::u32string_view text, std::function<std::u32string()> waitSeparator);

    bool atEnd() const { return m_pos >= m_text.size(); }
    std::size_t position() const { return m_pos; }
    // Reads the element at the current position and moves past it. Not at the end.
    ReadElement next();

private:
    ReadElement readCommand();
    ReadElement readModifier(const ModifierInfo& info);
    ReadElement readLookFor();
    ReadElement readExecute();
    bool startsWith(std::size_t pos, std::u32string_view opening) const;
    // Finds `what` at or after `from`. Reading only moves forward, so the last answer for each
    // text sought is kept: a text full of commands lacking their terminators is still read in
    // linear time.
    std::size_t find(std::u32string_view what, std::size_t from);
    std::u32string slice(std::size_t from, std::size_t to) const;

    std::u32string_view m_text;
    std::function<std::u32string()> m_waitSeparator;
    std::size_t m_pos = 0;
    struct Found {
        std::u32string what;
        std::size_t from;
        std::size_t at;  // npos: not after `from`
    };
    std::vector<Found> m_found;
};

// A count as written in a command: decimal digits with an optional sign, in 32-bit range.
// Throws Error "'<count>' is not a valid integer value".
std::int32_t toCount(std::u32string_view count);

}  // namespace keyloom::script
