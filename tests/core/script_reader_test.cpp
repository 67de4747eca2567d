// The script language reader: texts against the elements they are taken apart into.

#include "core/playback/script_reader.h"

#include <gtest/gtest.h>

#include "core/error.h"
#include "core/text/text.h"
#include "support/printable.h"

namespace keyloom::script {
namespace {

// Joins several lambdas into one visitor: each is a base class, and the using line brings their
// call operators into one overload set, from which std::visit picks by the type of the element. An
// element type without a lambda here fails to compile.
template <typename... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Lets the compiler deduce the bases from the lambdas in the braces, whose types cannot be written
// out.
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

std::string utf8(const std::u32string& s) {
    return text::toUtf8(s);
}

// Shared by pauses and by the waits of <<LOOKFOR:...>>, so both read alike in the expected texts.
std::string unit(TimeUnit u) {
    return u == TimeUnit::kSeconds ? "secs" : "mins";
}

// One element as short text: "a" for a character, "[...]" for a command.
std::string describe(const Element& element) {
    // Text taken from the script is quoted, which keeps empty and blank parts visible: <<SECS>>
    // gives [secs ''] and <<SECS 5>> gives [secs ' 5'], the count still being unconverted text.
    return std::visit(
        Overloaded{
            [](const PlainCharacter& c) { return utf8(std::u32string(1, c.character)); },
            [](const ModifierCommand& m) {
                // Shows the sender's prefix characters for the modifier, so <<CTRL+SHIFT>> reads
                // as "^~".
                std::string out = "[mod " + utf8(std::u32string(modifierInfo(m.modifier).prefix));
                switch (m.target) {
                    case ModifierCommand::Target::kCharacter:
                        return out + " char " + utf8(std::u32string(1, m.character)) + "]";
                    case ModifierCommand::Target::kKey:
                        // `key` is an index into keyCommands() and is looked up for this target
                        // only; `character` likewise is read only for kCharacter.
                        return out + " key " +
                               utf8(std::u32string(keyCommands()[m.key].senderKeys)) + "]";
                    // The text ended right after the modifier. This differs from kDropped, where
                    // another "<<" followed that begins no key command.
                    case ModifierCommand::Target::kNothing:
                        return out + " nothing]";
                    case ModifierCommand::Target::kDropped:
                        // The "<<" that followed belongs to this element, so "<<CTRL>><<SECS5>>"
                        // goes on with the plain characters SECS5>>.
                        return out + " dropped]";
                }
                // Reached only by a value outside the four enumerators; it gives every path a
                // return.
                return out;
            },
            [](const KeyCommand& k) {
                return "[key " + utf8(std::u32string(keyCommands()[k.key].senderKeys)) + "]";
            },
            [](const PauseCommand& p) { return "[" + unit(p.unit) + " '" + utf8(p.count) + "']"; },
            [](const RepeatCommand& r) {
                // The body is shown as raw text. A command inside it is not taken apart here,
                // which is why a nested <<REP3>> appears unread in the body of the outer one.
                return "[rep '" + utf8(r.count) + "' '" + utf8(r.body) + "']";
            },
            [](const DateTimeCommand& d) {
                // Prints the number of the enumerator, so the expected texts depend on the order
                // short date, long date, short time, long time, from 0 to 3.
                return "[datetime " + std::to_string(static_cast<int>(d.kind)) + "]";
            },
            [](const InputCommand& i) { return "[input '" + utf8(i.prompt) + "']"; },
            [](const WriteValueCommand&) { return std::string("[writevalue]"); },
            [](const RunCommand& r) { return "[run '" + utf8(r.name) + "']"; },
            [](const LookForCommand& l) {
                std::string out = "[lookfor '" + utf8(l.title) + "'";
                // There may be no wait or several: "~~SECS:5>>MINS:1>>" gives secs '5' and mins
                // '1', and a separator followed by neither unit gives just the title.
                for (const auto& wait : l.waits) {
                    out += " " + unit(wait.unit) + " '" + utf8(wait.count) + "'";
                }
                return out + "]";
            },
            [](const FocusCommand& f) { return "[focus '" + utf8(f.title) + "']"; },
            [](const ExecuteCommand& e) {
                // All three parts are printed even when empty, so a part put in the wrong place
                // shows up.
                return "[execute '" + utf8(e.command) + "' '" + utf8(e.parameters) + "' '" +
                       utf8(e.folder) + "']";
            },
            [](const UnrecognisedCommand&) { return std::string("[<<]"); },
        },
        element);
}

// Reads the whole script and joins the descriptions. Along the way it checks that the elements
// cover the text without gap or overlap, so each case tests positions as well as contents.
std::string readAll(const std::string& script, const std::string& separator) {
    const std::u32string text = text::toUtf32(script);
    // The reader gets the separator from a callable instead of a value; the lambda refers to the
    // parameter, which outlives the reader.
    ScriptReader reader(text, [&] { return text::toUtf32(separator); });
    std::string out;
    std::size_t expectedBegin = 0;
    while (!reader.atEnd()) {
        const ReadElement read = reader.next();
        EXPECT_EQ(read.begin, expectedBegin);
        // Each element must take at least one character, or the loop would never reach the end.
        EXPECT_GT(read.end, read.begin);
        expectedBegin = read.end;
        out += describe(read.element) + (read.terminated ? "" : "!");
    }
    // The last element has to end exactly at the end of the text; for an empty script both sides
    // are 0.
    EXPECT_EQ(expectedBegin, text.size());
    return out;
}

struct ReadCase {
    const char* script;
    const char* elements;  // "!" after an element whose terminator was missing
    const char* separator = "~~";
};

// The separator is printed too, since the same script reads differently with another one.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << testing::printable(c.script) << " by " << testing::printable(c.separator);
}

class ScriptReaderTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ScriptReaderTest, TakesTheTextApart) {
    EXPECT_EQ(readAll(GetParam().script, GetParam().separator), GetParam().elements);
}

// Some endings are easy to misread. In "<<SECS5>x" the count stops at the first ">" and the x is
// swallowed as the one character after it. In "<<EXECUTE:a>>b~~c~~d>>" the first ">>" belongs to
// the command, because a "~~" still follows. With only one "~~", as in "<<EXECUTE:a~~b>>c", the
// parameters stop at ">>", the folder stays empty and the element counts as unterminated, while c
// is read as text.
const ReadCase kReadCases[] = {
    {"Hello<<ENTER>>", "Hello[key {ENTER}]"},
    {"a < b", "a < b"},
    {"50% ^2 @x ~y {z}", "50% ^2 @x ~y {z}"},
    // Openings ignore letter case; key commands match as a whole.
    {"<<enter>><<Tab>><<bAcKsPaCe>>", "[key {ENTER}][key {TAB}][key {BKSP}]"},
    {"<<F1>><<F10>><<F12>>", "[key {F1}][key {F10}][key {F12}]"},
    {"<<F1>0", "[<<]F1>0"},
    {"<<PAGEUP>><<PAGEDOWN>><<PRINTSCREEN>><<ESC>>",
     "[key {PGUP}][key {PGDN}][key {PRTSC}][key {ESC}]"},
    // Unrecognised commands lose their two brackets.
    {"<<HELLO>>", "[<<]HELLO>>"},
    {"<<ENDREP>>", "[<<]ENDREP>>"},
    {"ab<<", "ab[<<]"},
    {"<<<<ENTER>>", "[<<][key {ENTER}]"},
    // What follows a modifier decides its effect.
    {"<<ctrl>>c", "[mod ^ char c]"},
    {"<<SHIFT>>a", "[mod ~ char a]"},
    {"<<ALT>>{", "[mod @ char {]"},
    {"<<CTRL>><<ESC>>", "[mod ^ key {ESC}]"},
    {"<<CTRL+SHIFT>><<esc>>x", "[mod ^~ key {ESC}]x"},
    {"<<SHIFT+ALT>><<F10>>", "[mod ~@ key {F10}]"},
    {"<<CTRL+ALT>>x", "[mod ^@ char x]"},
    {"<<CTRL>><<PRINTSCREEN>>", "[mod ^ dropped]PRINTSCREEN>>"},
    {"<<CTRL>><<SECS5>>", "[mod ^ dropped]SECS5>>"},
    {"<<CTRL>><<ALT>>x", "[mod ^ dropped]ALT>>x"},
    {"<<CTRL>><<", "[mod ^ dropped]"},
    {"<<CTRL>>", "[mod ^ nothing]"},
    {"<<CTRL>><", "[mod ^ char <]"},
    // Pauses: the count runs to the first ">", the command ends one character after it.
    {"<<SECS5>>x", "[secs '5']x"},
    {"<<Mins2>>", "[mins '2']"},
    {"<<SECS>>", "[secs '']"},
    {"<<SECS 5>>", "[secs ' 5']"},
    {"<<SECS5>x", "[secs '5']"},
    {"<<SECS5", "[secs '5']!"},
    {"<<SECS5>", "[secs '5']"},
    // Repetitions: the body runs to the first "<<ENDREP>>" in capitals.
    {"<<REP3>>ab<<ENDREP>>c", "[rep '3' 'ab']c"},
    {"<<REP3>> ab <<ENDREP>>", "[rep '3' ' ab ']"},
    {"<<rep0>>x<<ENDREP>>y", "[rep '0' 'x']y"},
    {"<<REP2>>x<<endrep>>", "[rep '2' '']!x[<<]endrep>>"},
    {"<<REP2>>a<<REP3>>b<<ENDREP>>c<<ENDREP>>", "[rep '2' 'a<<REP3>>b']c[<<]ENDREP>>"},
    {"<<REP>>x<<ENDREP>>", "[rep '' 'x']"},
    {"<<REP5", "[rep '5' '']!"},
    {"<<REP5>>", "[rep '5' '']!"},
    {"<<REP5>>ab", "[rep '5' '']!ab"},
    {"<<REP2>><<ENDREP>>", "[rep '2' '']"},
    // Dates and times.
    {"<<SHORTDATE>><<longdate>><<ShortTime>><<LONGTIME>>",
     "[datetime 0][datetime 1][datetime 2][datetime 3]"},
    {"<<SHORTDATE>", "[<<]SHORTDATE>"},
    // Arguments run to their own terminators, past any "<<".
    {"<<INPUT:Your name?>>x", "[input 'Your name?']x"},
    {"<<input:a<<ENTER>>b>>", "[input 'a<<ENTER']b>>"},
    {"<<INPUT:ask", "[input 'ask']!"},
    {"<<WRITEVALUE>><<writevalue>>", "[writevalue][writevalue]"},
    {"<<RUN:Daily>>x", "[run 'Daily']x"},
    {"<<RUN:a>b>>", "[run 'a']>>"},
    {"<<RUN:name", "[run 'name']!"},
    {"<<FOCUS:Report>>", "[focus 'Report']"},
    {"<<FOCUS: Report>>", "[focus ' Report']"},
    {"<<FOCUS:a>b>>c", "[focus 'a']c"},
    {"<<FOCUS:a>b", "[focus 'a']!b"},
    // The wait: title to the separator, then SECS: or MINS: in any case.
    {"<<LOOKFOR:Report~~SECS:5>>x", "[lookfor 'Report' secs '5']x"},
    {"<<LOOKFOR: Report ~~secs:5>>", "[lookfor ' Report ' secs '5']"},
    {"<<LOOKFOR:Report~~Mins:2>>", "[lookfor 'Report' mins '2']"},
    {"<<LOOKFOR:Report~~SECS:5>>MINS:1>>x", "[lookfor 'Report' secs '5' mins '1']x"},
    {"<<LOOKFOR:Report~~5>>", "[lookfor 'Report']5>>"},
    {"<<LOOKFOR:a>>b~~SECS:1>>", "[lookfor 'a>>b' secs '1']"},
    {"<<LOOKFOR:Report>>x", "[lookfor 'Report']!x"},
    {"<<LOOKFOR:Report~~SECS:5", "[lookfor 'Report' secs '5']!"},
    {"<<LOOKFOR:a~~b##SECS:1>>", "[lookfor 'a~~b' secs '1']", "##"},
    {"<<LOOKFOR:a~~SECS:1>>", "[lookfor 'a~~SECS:1']!", ""},
    // The launch: "~~" anywhere splits command, parameters and folder.
    {"<<EXECUTE:xterm~~-e cat~~/tmp>>", "[execute 'xterm' '-e cat' '/tmp']"},
    {"<<EXECUTE:xterm~~~~>>x", "[execute 'xterm' '' '']x"},
    {"<<execute:xterm>>x", "[execute 'xterm' '' '']x"},
    {"<<EXECUTE:a>>b~~c~~d>>", "[execute 'a>>b' 'c' 'd']"},
    {"<<EXECUTE:a~~b>>c", "[execute 'a' 'b' '']!c"},
    {"<<EXECUTE:a~~b~~c", "[execute 'a' 'b' 'c']!"},
    {"<<EXECUTE:a", "[execute 'a' '' '']!"},
};

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptReaderTest, ::testing::ValuesIn(kReadCases));

// Each of these commands lacks a terminator that appears nowhere after it; reading a long
// run of them must not search the rest of the text again for every one.
TEST(ScriptReaderScaleTest, CommandsLackingTerminatorsAreReadInLinearTime) {
    // The missing pieces are "~~", the separator, <<ENDREP>> and, for FOCUS, a double ">>": its
    // chunk ends in a single ">", so repeating it never makes two in a row.
    for (const char* chunk : {"<<EXECUTE:a>>", "<<LOOKFOR:a>>", "<<REP1>>", "<<FOCUS:a>"}) {
        std::u32string script;
        // Long enough for the difference to be felt: the first chunk has 13 characters, so the
        // script has 2.6 million, and searching to the end each time would take some 260 billion
        // steps.
        constexpr int kCount = 200'000;
        for (int i = 0; i < kCount; ++i) {
            script += text::toUtf32(chunk);
        }
        ScriptReader reader(script, [] { return std::u32string(U"~~"); });
        int elements = 0;
        while (!reader.atEnd()) {
            reader.next();
            ++elements;
        }
        // One element for each chunk shows that an unterminated command stops at its own end and
        // leaves the next one to be read.
        EXPECT_EQ(elements, kCount) << chunk;
    }
}

struct CountCase {
    const char* count;
    std::int32_t value;  // when valid
    bool valid;
};

void PrintTo(const CountCase& c, std::ostream* out) {
    *out << testing::printable(c.count);
}

class CountTest : public ::testing::TestWithParam<CountCase> {};

// Covers both outcomes of toCount: the value, or an Error that quotes the text it was given.
TEST_P(CountTest, ConvertsOrRaisesTheConversionError) {
    const CountCase& c = GetParam();
    if (c.valid) {
        EXPECT_EQ(toCount(text::toUtf32(c.count)), c.value);
        // Ends a valid case here, as the rest expects an exception.
        return;
    }
    try {
        toCount(text::toUtf32(c.count));
        // Reached only when toCount returned instead of throwing.
        FAIL() << c.count;
    } catch (const Error& error) {
        // The text comes back unaltered, blanks and non-ASCII characters included, so " 5" is
        // quoted with its blank.
        EXPECT_EQ(error.what(), "'" + std::string(c.count) + "' is not a valid integer value");
    }
}

// The accepted range is that of a signed 32-bit integer, tested at both limits and one step beyond
// each. The lowest value is written as -2147483647 - 1 because 2147483648 does not fit an int
// literal. The last case is a digit of another script: only ASCII digits count.
INSTANTIATE_TEST_SUITE_P(
    Counts, CountTest,
    ::testing::Values(CountCase{"5", 5, true}, CountCase{"007", 7, true}, CountCase{"-3", -3, true},
                      CountCase{"+7", 7, true}, CountCase{"2147483647", 2147483647, true},
                      CountCase{"-2147483648", -2147483647 - 1, true},
                      CountCase{"2147483648", 0, false}, CountCase{"-2147483649", 0, false},
                      CountCase{"99999999999999999999", 0, false}, CountCase{"", 0, false},
                      CountCase{"-", 0, false}, CountCase{"x", 0, false}, CountCase{" 5", 0, false},
                      CountCase{"5 ", 0, false}, CountCase{"1e3", 0, false},
                      CountCase{"٣", 0, false}));

}  // namespace
}  // namespace keyloom::script
