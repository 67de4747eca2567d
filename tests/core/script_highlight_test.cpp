// What the editor marks in a script: texts against the same texts with every command in
// [brackets] and every problem in ![brackets], and the reason each problem gives.

#include "core/authoring/script_highlight.h"

#include <gtest/gtest.h>

#include <chrono>

#include "core/playback/script_reader.h"
#include "core/text/text.h"
#include "support/printable.h"

namespace keyloom::authoring {
namespace {

using testing::printable;

// Rebuilds the text by copying the gap before each range, then the range in brackets; `at` is the
// end of the last range copied. Ranges must therefore be sorted, disjoint and not empty.
// "Hello<<ENTER>>" with the one range 5 to 14 gives "Hello[<<ENTER>>]". Ranges from highlight()
// count char32_t units while substr counts bytes, so the two agree for ASCII texts only.
std::string marked(std::string_view text, const std::vector<HighlightRange>& ranges) {
    std::string out;
    std::size_t at = 0;
    for (const HighlightRange& range : ranges) {
        // EXPECT, since the ASSERT macros return without a value and cannot stand in a function
        // that returns a string. After a failure `range.begin - at` wraps to a huge length, which
        // substr cuts at the end of the text.
        EXPECT_LE(at, range.begin) << "ranges overlap or go backwards in " << printable(text);
        EXPECT_LT(range.begin, range.end) << printable(text);
        out.append(text.substr(at, range.begin - at));
        out += range.kind == HighlightRange::Kind::kProblem ? "![" : "[";
        out.append(text.substr(range.begin, range.end - range.begin)) += "]";
        at = range.end;
    }
    // substr throws when its start lies beyond the end; the min turns a last range that ends too
    // far into a plain mismatch with the expected text.
    return out.append(text.substr(std::min(at, text.size())));
}

// The separator matters to <<LOOKFOR:...>>: "<<LOOKFOR:Notepad|MINS:10>>" is a command with "|"
// and a problem with the default "~~".
std::vector<HighlightRange> highlight(std::string_view text, std::string_view separator = "~~") {
    return highlightScript(text::toUtf32(text), text::toUtf32(separator));
}

// The views own nothing, so a case must be built from string literals, which outlive the
// registered parameters.
struct Case {
    std::string_view text;
    std::string_view marked;
    std::vector<std::string_view> reasons = {};  // a part of each problem's reason, in order
    // Stands last so that most cases can leave it out; a case that sets it has to write its
    // reasons too, if only as {}.
    std::string_view separator = "~~";
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case; a
// failure then names the script instead of dumping the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << printable(c.text);
}

class ScriptHighlightTest : public ::testing::TestWithParam<Case> {};

// Checks the positions through marked(), then the reasons of the problem ranges alone, in the
// order of the text.
TEST_P(ScriptHighlightTest, MarksWhatPlaysAsACommandAndWhatDoesNot) {
    const Case& c = GetParam();
    const auto ranges = highlight(c.text, c.separator);
    EXPECT_EQ(marked(c.text, ranges), c.marked);
    std::vector<std::string> reasons;
    for (const HighlightRange& range : ranges) {
        if (range.kind == HighlightRange::Kind::kProblem) {
            reasons.push_back(range.reason);
        } else {
            // A range that is a plain command must give no reason.
            EXPECT_EQ(range.reason, "");
        }
    }
    // ASSERT, because the loop below indexes both lists with the same i and would read past the
    // shorter one.
    ASSERT_EQ(reasons.size(), c.reasons.size()) << printable(c.text);
    for (std::size_t i = 0; i < reasons.size(); ++i) {
        // The case holds only a fragment, so the wording around it, such as the count quoted in
        // it, may change without breaking the test.
        EXPECT_NE(reasons[i].find(c.reasons[i]), std::string::npos)
            << reasons[i] << " lacks " << c.reasons[i];
    }
}

// Fragments that several cases share. This one fits whatever count the message quotes before it,
// such as "x" for <<SECSx>>.
constexpr std::string_view kCount = "is not a whole number";
constexpr std::string_view kNoCount = "count is missing";
constexpr std::string_view kNoEndRep = "No <<ENDREP>> ends this repetition";
constexpr std::string_view kStrayEndRep = "belongs to no repetition";

// A problem's mark shows how far the reader got. A dropped modifier takes the "<<" after it along,
// so "<<CTRL>><<SECS5>>" is marked over its first 10 characters. An unknown command is marked up
// to its ">>", but only over "<<" when a line end or another "<<" comes first. In the nested
// repetition the outer body ends at the first <<ENDREP>>, which leaves the inner <<REP3>> without
// an end and the second <<ENDREP>> without a beginning.
INSTANTIATE_TEST_SUITE_P(
    ReadersCases, ScriptHighlightTest,
    ::testing::Values(
        Case{"Hello<<ENTER>>", "Hello[<<ENTER>>]"}, Case{"<<ctrl>>c", "[<<ctrl>>c]"},
        Case{"<<SHIFT+ALT>>x", "[<<SHIFT+ALT>>x]"},
        Case{"<<CTRL+SHIFT>><<ESC>>", "[<<CTRL+SHIFT>><<ESC>>]"},
        Case{"<<F1>>0<<F10>>", "[<<F1>>]0[<<F10>>]"}, Case{"ab<<CTRL>>", "ab[<<CTRL>>]"},
        Case{"<<CTRL>> x", "[<<CTRL>> ]x"},
        // The text plays without its surrounding blanks: the modifier ends it.
        Case{"  <<CTRL>>\r\n", "  [<<CTRL>>]\r\n"},
        Case{"<<CTRL>><<SECS5>>", "![<<CTRL>><<]SECS5>>", {"drops the modifier"}},
        Case{"<<CTRL>><<PRINTSCREEN>>", "![<<CTRL>><<]PRINTSCREEN>>", {"drops the modifier"}},
        Case{"<<CTRL>><<ALT>>x", "![<<CTRL>><<]ALT>>x", {"drops the modifier"}},
        Case{"<<ALT>>{", "![<<ALT>>{]", {"brace"}}, Case{"50% ^2 @x ~y {z}", "50% ^2 @x ~y {z}"},
        Case{"<<SECS5>><<mins2>><<SECS0>>", "[<<SECS5>>][<<mins2>>][<<SECS0>>]"},
        Case{"<<SECS>>", "![<<SECS>>]", {kNoCount}},
        Case{"<<SECSx>>", "![<<SECSx>>]", {"\"x\" is not a whole number"}},
        Case{"<<SECS5", "![<<SECS5]", {"No \">\" ends this pause"}},
        Case{"<<REP3>>ab<<ENDREP>>", "[<<REP3>>]ab[<<ENDREP>>]"},
        Case{"<<REP3>> <<TAB>> <<ENDREP>>", "[<<REP3>>] [<<TAB>>] [<<ENDREP>>]"},
        // Inside a repetition the body is a script of its own: the modifier ends it.
        Case{"<<REP2>>x<<CTRL>> <<ENDREP>>", "[<<REP2>>]x[<<CTRL>>] [<<ENDREP>>]"},
        Case{"<<REP0>>x<<ENDREP>>y", "[<<REP0>>]x[<<ENDREP>>]y"},
        Case{"<<REPx>>a<<ENDREP>>", "![<<REPx>>]a[<<ENDREP>>]", {kCount}},
        Case{"<<REP2>>x<<endrep>>", "![<<REP2>>]x![<<endrep>>]", {kNoEndRep, "Unknown command"}},
        Case{"<<REP3", "![<<REP3]", {"No \">\" ends this repetition's count"}},
        Case{"<<REP2>>a<<REP3>>b<<ENDREP>>c<<ENDREP>>",
             "[<<REP2>>]a![<<REP3>>]b[<<ENDREP>>]c![<<ENDREP>>]",
             {kNoEndRep, kStrayEndRep}},
        Case{"<<ENDREP>>", "![<<ENDREP>>]", {kStrayEndRep}},
        Case{"<<SHORTDATE>><<longdate>><<SHORTTIME>><<LONGTIME>>",
             "[<<SHORTDATE>>][<<longdate>>][<<SHORTTIME>>][<<LONGTIME>>]"},
        Case{"<<INPUT:Name>><<WRITEVALUE>>", "[<<INPUT:Name>>][<<WRITEVALUE>>]"},
        Case{"<<INPUT:a<<b>>!", "[<<INPUT:a<<b>>]!"},
        Case{"<<INPUT:Name", "![<<INPUT:Name]", {"No \">>\""}},
        Case{"<<RUN:Daily>>", "[<<RUN:Daily>>]"},
        Case{"<<RUN:Daily", "![<<RUN:Daily]", {"No \">\" ends this macro name"}},
        Case{"<<LOOKFOR:Report~~SECS:10>>.", "[<<LOOKFOR:Report~~SECS:10>>]."},
        Case{"<<LOOKFOR:Report~~mins:1>>", "[<<LOOKFOR:Report~~mins:1>>]"},
        Case{"<<LOOKFOR:Report>>x", "![<<LOOKFOR:Report>>]x", {"No separator \"~~\""}},
        Case{"<<LOOKFOR:Report~~10>>", "![<<LOOKFOR:Report~~]10>>", {"Neither SECS: nor MINS:"}},
        Case{"<<LOOKFOR:Report~~SECS:10", "![<<LOOKFOR:Report~~SECS:10]", {"No \">>\" ends"}},
        Case{"<<LOOKFOR:Report~~SECS:>>", "![<<LOOKFOR:Report~~SECS:>>]", {kNoCount}},
        Case{"<<LOOKFOR:Notepad|MINS:10>>", "[<<LOOKFOR:Notepad|MINS:10>>]", {}, "|"},
        Case{"<<LOOKFOR:Notepad|MINS:10>>", "![<<LOOKFOR:Notepad|MINS:10>>]", {"\"~~\""}},
        Case{"<<FOCUS:Editor>>", "[<<FOCUS:Editor>>]"},
        Case{"<<FOCUS:Editor", "![<<FOCUS:Editor]", {"No \">>\""}},
        Case{"<<EXECUTE:xterm~~-e top~~/tmp>>", "[<<EXECUTE:xterm~~-e top~~/tmp>>]"},
        Case{"<<EXECUTE:xterm~~~~>>", "[<<EXECUTE:xterm~~~~>>]"},
        Case{"<<EXECUTE:xterm>>", "[<<EXECUTE:xterm>>]"},
        Case{"<<EXECUTE:xterm~~-e>>", "![<<EXECUTE:xterm~~-e>>]", {"\"~~\" before its folder"}},
        Case{"<<EXECUTE:xterm~~~~", "![<<EXECUTE:xterm~~~~]", {"\">>\" at its end"}},
        Case{"<<HELLO>> there", "![<<HELLO>>] there", {"typed as \"HELLO>>\""}},
        Case{"<<HELLO", "![<<]HELLO", {"typed as \"\""}},
        Case{"a <<", "a ![<<]", {"Unknown command"}},
        Case{"a\r\n<<HELLO\r\n>>", "a\r\n![<<]HELLO\r\n>>", {"Unknown command"}},
        Case{"<<HELLO <<ENTER>>", "![<<]HELLO [<<ENTER>>]", {"Unknown command"}}));

// Takes its cases from the reader's own key table, so a command added there is covered without a
// change here.
TEST(ScriptHighlightKeysTest, EveryKeyCommandInAnyLetterCaseIsACommand) {
    // Lowers A to Z only and leaves digits and brackets alone, whatever the locale.
    const auto lower = [](std::string s) {
        for (char& c : s) {
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
        return s;
    };
    for (const auto& key : script::keyCommands()) {
        for (const std::string& written :
             {text::toUtf8(key.command), lower(text::toUtf8(key.command))}) {
            // The letters on both sides show that the mark neither starts early nor runs on past
            // the command.
            const std::string text = "x" + written + "y";
            EXPECT_EQ(marked(text, highlight(text)), "x[" + written + "]y");
        }
    }
}

TEST(ScriptHighlightPositionsTest, PositionsCountTheCodeUnitsGiven) {
    // The editor hands its UTF-16 text over one unit per char32_t: a character beyond the
    // basic plane takes two positions, as it does in the editor.
    const std::u32string text = {0xD83D, 0xDE00, U'<', U'<', U'T', U'A', U'B', U'>', U'>'};
    const auto ranges = highlightScript(text, U"~~");
    ASSERT_EQ(ranges.size(), 1u);
    // The two surrogates hold positions 0 and 1; the seven units of <<TAB>> then run from 2 up to,
    // but not including, 9.
    EXPECT_EQ(ranges[0].begin, 2u);
    EXPECT_EQ(ranges[0].end, 9u);
}

}  // namespace
}  // namespace keyloom::authoring

namespace keyloom::authoring {
namespace {

// Commands that search the rest of the text in vain, each of them: marked in one pass, not
// with a search to the end for every one of them.
TEST(ScriptHighlightLengthTest, CommandsLackingWhatTheySeekAreMarkedInOnePass) {
    // What they seek in vain is "~~" for EXECUTE, <<ENDREP>> for REP and the separator for
    // LOOKFOR. EXECUTE is valid without its "~~", yet the text still has to be searched to know
    // that.
    const std::string_view commands[] = {"<<EXECUTE:a>> ", "<<REP1>>a", "<<LOOKFOR:a>> "};
    for (const std::string_view command : commands) {
        std::string script;
        // Whole commands only, so the length is an exact multiple: 28,572 copies of the 14
        // characters of the first command make 400,008.
        while (script.size() < 400'000) {
            script += command;
        }
        // Taken after the script is built, so that only the marking is timed; a steady clock does
        // not jump when the system time is set.
        const auto started = std::chrono::steady_clock::now();
        const auto ranges = highlight(script);
        const auto took = std::chrono::steady_clock::now() - started;
        // One range for each command: one that lacks its end must not swallow those after it.
        EXPECT_EQ(ranges.size(), script.size() / command.size()) << command;
        // Searching to the end for each of 28,572 commands would step over some 5.7 billion
        // characters, so the limit can be generous and still tell the two apart.
        EXPECT_LT(took, std::chrono::seconds(2)) << command;
    }
}

}  // namespace
}  // namespace keyloom::authoring

namespace keyloom::authoring {
namespace {

// A macro with commands over several lines, a repetition spanning lines, problems, a command
// that the end of a line does not end, an unknown command the reader looks past for its end,
// a modifier before an unfinished command, and trailing blanks.
constexpr std::string_view kLetter =
    "Dear <<INPUT:Name>>,<<ENTER>>thanks\n"
    "<<REP3>><<CTRL>>c<<TAB>>\n"
    "<<SECS1>><<ENDREP>> and <<ALT>>f\n"
    "<<LOOKFOR:Edit~~SECS:10>><<FOCUS:Edit>> x\n"
    "<<EXECUTE:xterm~~-e top~~/tmp>> <<HELLO there, on a line that goes on a while <<SECSx>>\n"
    "<<ALT>><<TAB then\n"
    "<<INPUT:two\nlines>> end <<CTRL>>  ";

struct Edit {
    std::string_view name;
    std::size_t position;
    std::size_t removed;
    std::string_view added;
};

void PrintTo(const Edit& e, std::ostream* os) {
    *os << e.name;
}

// Marks the text after `edit` as a change of the marks of the text before it, and checks them
// against reading the new text whole; marks outside the span said to have changed stay.
void expectRemarkedAsWhole(ScriptMarks& marks, std::u32string& text, const Edit& edit) {
    const std::vector<HighlightRange> before = marks.ranges();
    const std::u32string added = text::toUtf32(edit.added);
    text.replace(edit.position, edit.removed, added);
    const TextChange change{edit.position, edit.removed, added.size()};
    const TextSpan span = marks.remark(text, change);
    const std::string shown = printable(text::toUtf8(text));
    ASSERT_EQ(marks.ranges(), highlightScript(text, U"~~")) << shown;

    EXPECT_LE(span.begin, change.position) << shown;
    EXPECT_GE(span.end, change.position + change.added) << shown;
    const auto outside = [&](const HighlightRange& r) {
        return r.end <= span.begin || r.begin >= span.end;
    };
    std::vector<HighlightRange> stayed;
    for (HighlightRange r : before) {
        if (r.begin >= change.position + change.removed) {
            r.begin = r.begin - change.removed + change.added;
            r.end = r.end - change.removed + change.added;
        } else if (r.end > change.position) {
            continue;  // it covered the change
        }
        if (outside(r)) {
            stayed.push_back(r);
        }
    }
    std::vector<HighlightRange> now;
    std::copy_if(marks.ranges().begin(), marks.ranges().end(), std::back_inserter(now), outside);
    EXPECT_EQ(now, stayed) << shown;
}

class ScriptRemarkTest : public ::testing::TestWithParam<Edit> {};

TEST_P(ScriptRemarkTest, GivesTheMarksOfAWholeReading) {
    std::u32string text = text::toUtf32(kLetter);
    ScriptMarks marks;
    marks.markAll(text, U"~~");
    expectRemarkedAsWhole(marks, text, GetParam());
}

constexpr std::size_t at(std::string_view what) {
    return kLetter.find(what);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ScriptRemarkTest,
    ::testing::Values(
        Edit{"TypingAtTheStart", 0, 0, "x"}, Edit{"ACommandAtTheStart", 0, 0, "<<TAB>>"},
        Edit{"BlanksAtTheStart", 0, 0, "  \n"}, Edit{"TypingInPlainText", at("thanks"), 0, "y"},
        Edit{"TypingAtTheEnd", kLetter.size(), 0, "z"},
        Edit{"AnUnendedCommandAtTheEnd", kLetter.size(), 0, "<<TAB"},
        Edit{"DeletingTheTrailingBlanks", kLetter.size() - 2, 2, ""},
        Edit{"BreakingACommandsWord", at("INPUT:Name") + 1, 1, ""},
        Edit{"UnendingACommand", at("Name>>") + 4, 2, ""},
        Edit{"UnendingTheRepetition", at("ENDREP") + 1, 1, ""},
        Edit{"EndingARepetitionEarlier", at("<<CTRL>>c"), 0, "<<ENDREP>>"},
        Edit{"DeletingAcrossTheRepetitionsEnd", at("SECS1") + 2, at(" and") - at("SECS1"), ""},
        Edit{"ALineInsideACommand", at("Edit~~") + 2, 0, "\n"},
        Edit{"ClosingAnUnknownCommandLaterOnItsLine", at("there") + 5, 0, ">>"},
        Edit{"AModifierBeforeACommand", at("<<SECSx"), 0, "<<SHIFT>>"},
        Edit{"TheSeparatorOfAWaitGone", at("~~SECS:10"), 2, ""},
        Edit{"TheSeparatorOfAWaitTyped", at("Edit>>") + 2, 0, "~~"},
        Edit{"EndingTheTwoLineCommandEarly", at("two") + 3, 0, ">>"},
        Edit{"ReplacingTheMiddle", at("<<LOOKFOR"), at("<<INPUT:two") - at("<<LOOKFOR"),
             "<<RUN:x>>\n"},
        Edit{"DeletingEverything", 0, kLetter.size(), ""},
        Edit{"ReplacingEverything", 0, kLetter.size(), "<<ENTER>>"}),
    [](const auto& info) { return std::string(info.param.name); });

// The reading of the last command saw where the text ends, however far past it the change is:
// a modifier at the end takes the first character typed after the blanks that follow it.
TEST(ScriptRemarkAtTheEndTest, ReadsTheLastCommandAgainAfterAnyChangeBeyondIt) {
    std::u32string text = U"a <<CTRL>>" + std::u32string(60, U' ');
    ScriptMarks marks;
    marks.markAll(text, U"~~");
    expectRemarkedAsWhole(marks, text, {"", text.size(), 0, "x"});
}

// Every small edit at every place of the text, each from the text as it is.
TEST(ScriptRemarkEveryPlaceTest, GivesTheMarksOfAWholeReading) {
    const std::u32string letter = text::toUtf32(kLetter);
    ScriptMarks fresh;
    fresh.markAll(letter, U"~~");
    for (std::size_t position = 0; position <= letter.size(); ++position) {
        for (const std::string_view added : {"", "<", ">", "~", "\n", "x", "<<", ">>", " "}) {
            for (const std::size_t removed : {0, 1, 3}) {
                if (position + removed > letter.size() || (removed == 0 && added.empty())) {
                    continue;
                }
                ScriptMarks marks = fresh;
                std::u32string text = letter;
                SCOPED_TRACE(::testing::Message() << "at " << position << " " << removed
                                                  << " replaced by " << printable(added));
                expectRemarkedAsWhole(marks, text, {"", position, removed, added});
                if (HasFatalFailure()) {
                    return;
                }
            }
        }
    }
}

// Edits one after another, each marked on the marks the last one left.
TEST(ScriptRemarkSeriesTest, GivesTheMarksOfAWholeReadingAfterEachEdit) {
    std::u32string text = text::toUtf32(kLetter);
    ScriptMarks marks;
    marks.markAll(text, U"~~");
    const std::string_view pieces[] = {"<<",    ">>",       "\n",         "x",
                                       "~~",    "<<REP2>>", "<<ENDREP>>", "<<CTRL>>",
                                       "SECS:", "<<INPUT:", " "};
    std::uint32_t seed = 7;
    const auto next = [&](std::size_t below) {
        seed = seed * 1664525u + 1013904223u;
        return below == 0 ? 0 : static_cast<std::size_t>(seed >> 8) % below;
    };
    for (int step = 0; step < 2000; ++step) {
        const std::size_t position = next(text.size() + 1);
        const std::size_t removed = std::min(next(4), text.size() - position);
        const std::string_view added = pieces[next(std::size(pieces))];
        SCOPED_TRACE(::testing::Message() << "step " << step);
        expectRemarkedAsWhole(marks, text, {"", position, removed, added});
        if (HasFatalFailure()) {
            return;
        }
    }
}

}  // namespace
}  // namespace keyloom::authoring
