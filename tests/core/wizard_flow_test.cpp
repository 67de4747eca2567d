// The Macro Assistant's page flow: every page's Next and Back for every kind of macro, with
// the checks, the buttons they leave and what the form is told to do.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "core/authoring/macro_name_rules.h"
#include "core/authoring/wizard_flow.h"

namespace keyloom {
namespace {

using P = WizardPage;
using F = WizardFocus;

// The button a row presses. Both are called with the same choices, so one test body can serve
// either direction.
enum class Action { kNext, kBack };

// Button states by where the user is: Next visible and enabled, Back visible and enabled,
// Finished visible, Save visible.
constexpr WizardButtons kOnStart{true, true, true, false, false, false};
// Next and Back both work here. Pages where a check refused the entry also expect this state, so a
// refusal leaves both buttons usable.
constexpr WizardButtons kOnLaterPage{true, true, true, true, false, false};
// Next stays visible but is disabled until a recording has been stopped, while Back works, so the
// user can leave without recording.
constexpr WizardButtons kRecordingAwaited{true, false, true, true, false, false};
// Next is hidden yet still counts as enabled, because visibility and enabling are separate flags
// and the comparison covers both. Finished takes its place.
constexpr WizardButtons kOnSummary{false, true, true, true, true, false};
// Next is hidden but enabled, Back is hidden and disabled, and Save alone is on view.
constexpr WizardButtons kInTheEditor{false, true, false, false, false, true};

// The names already taken. "Mail" is what the rows typing "mAIL" and "Mail  " collide with.
// "Letter" must stay out of this list, since the walks to later pages type it and would be refused
// on the name page.
const std::vector<std::string> kListed = {"Editor", "Mail", "Greeting"};

// One press of a button: where the walk stops, what is pressed, and the page, buttons and step
// expected afterwards. The last three members have defaults, so a row gives them only when they
// matter. Rows are filled in by position, so one that sets recordingStopped has to spell out the
// name and command line before it.
struct FlowCase {
    const char* what;
    MacroType kind;
    P from;
    Action action;
    P to;
    WizardButtons buttons;
    WizardStep step;
    std::string name = "Letter";
    std::string commandLine = "xterm";
    bool recordingStopped = false;  // on the recording page, before the action
};

// GoogleTest finds this by argument-dependent lookup and prints the row's description when it
// fails, so each description should tell its row apart from the others.
void PrintTo(const FlowCase& c, std::ostream* out) {
    *out << c.what;
}

// What a step tells the form besides the page: an error, the focus, "No Shortcut", the summary.
const WizardStep kNothing{"", F::kUnchanged, false, false};
// The form is told to fill the summary not only on reaching the last page: the rows expect it on
// entering a recording page from the kind page as well.
const WizardStep kSummaryStep{"", F::kUnchanged, false, true};

// A step whose sole instruction is to move the focus, with no error, no shortcut reset and no
// summary.
WizardStep focusOn(F focus) {
    return WizardStep{"", focus, false, false};
}

// A refused name: the message, the focus on the name, the shortcut choice reset all the same.
WizardStep nameRefused(const char* message) {
    return WizardStep{message, F::kMacroName, true, false};
}

const FlowCase kFlowCases[] = {
    // The start page.
    {"start, Next", MacroType::kAdvanced, P::kStart, Action::kNext, P::kName, kOnLaterPage,
     focusOn(F::kMacroName)},
    {"start, Back enables Next and stays", MacroType::kAdvanced, P::kStart, Action::kBack,
     P::kStart, kOnStart, kNothing},
    // The name page and its checks; every Next there resets the shortcut choice.
    {"name, Next",
     MacroType::kAdvanced,
     P::kName,
     Action::kNext,
     P::kTriggers,
     kOnLaterPage,
     {"", F::kHotkey, true, false}},
    {"name, Next with an empty name", MacroType::kAdvanced, P::kName, Action::kNext, P::kName,
     kOnLaterPage, nameRefused(kNoNameMessage), ""},
    {"name, Next with blanks alone", MacroType::kLaunch, P::kName, Action::kNext, P::kName,
     kOnLaterPage, nameRefused(kNoNameMessage), "   "},
    {"name, Next with a listed name in other letters", MacroType::kRecordedKeys, P::kName,
     Action::kNext, P::kName, kOnLaterPage, nameRefused(kExistingNameMessage), "mAIL"},
    {"name, Next with a listed name and trailing blanks", MacroType::kAdvanced, P::kName,
     Action::kNext, P::kName, kOnLaterPage, nameRefused(kExistingNameMessage), "Mail  "},
    {"name, Next with a slash", MacroType::kAdvanced, P::kName, Action::kNext, P::kName,
     kOnLaterPage, nameRefused(kNotAFileNameMessage), "a/b"},
    {"name, Back", MacroType::kAdvanced, P::kName, Action::kBack, P::kStart, kOnStart, kNothing},
    // The triggers page leads to the kind's content.
    {"triggers, Next, advanced", MacroType::kAdvanced, P::kTriggers, Action::kNext, P::kScript,
     kOnLaterPage, focusOn(F::kScript)},
    {"triggers, Next, launch", MacroType::kLaunch, P::kTriggers, Action::kNext, P::kLaunch,
     kOnLaterPage, focusOn(F::kBrowseForCommand)},
    {"triggers, Next, keystrokes", MacroType::kRecordedKeys, P::kTriggers, Action::kNext,
     P::kRecordingKind, kOnLaterPage, kNothing},
    {"triggers, Next, mouse and keyboard", MacroType::kRecordedMouse, P::kTriggers, Action::kNext,
     P::kRecordingKind, kOnLaterPage, kNothing},
    {"triggers, Back", MacroType::kLaunch, P::kTriggers, Action::kBack, P::kName, kOnLaterPage,
     focusOn(F::kMacroName)},
    // The recording kind and the recording pages: Next waits for a stopped recording.
    {"recording kind, Next, keystrokes", MacroType::kRecordedKeys, P::kRecordingKind, Action::kNext,
     P::kRecordKeystrokes, kRecordingAwaited, kSummaryStep},
    {"recording kind, Next, mouse and keyboard", MacroType::kRecordedMouse, P::kRecordingKind,
     Action::kNext, P::kRecordMouse, kRecordingAwaited, kSummaryStep},
    {"recording kind, Back", MacroType::kRecordedMouse, P::kRecordingKind, Action::kBack,
     P::kTriggers, kOnLaterPage, kNothing},
    {"keystrokes page, Next before a recording does nothing", MacroType::kRecordedKeys,
     P::kRecordKeystrokes, Action::kNext, P::kRecordKeystrokes, kRecordingAwaited, kNothing},
    {"keystrokes page, Next after a recording", MacroType::kRecordedKeys, P::kRecordKeystrokes,
     Action::kNext, P::kSummary, kOnSummary, kSummaryStep, "Letter", "xterm", true},
    {"mouse page, Next after a recording", MacroType::kRecordedMouse, P::kRecordMouse,
     Action::kNext, P::kSummary, kOnSummary, kSummaryStep, "Letter", "xterm", true},
    {"keystrokes page, Back enables Next", MacroType::kRecordedKeys, P::kRecordKeystrokes,
     Action::kBack, P::kRecordingKind, kOnLaterPage, kNothing},
    {"mouse page, Back after a recording", MacroType::kRecordedMouse, P::kRecordMouse,
     Action::kBack, P::kRecordingKind, kOnLaterPage, kNothing, "Letter", "xterm", true},
    // The content pages.
    {"advanced text, Next (an empty text is accepted)", MacroType::kAdvanced, P::kScript,
     Action::kNext, P::kSummary, kOnSummary, kSummaryStep},
    {"advanced text, Back", MacroType::kAdvanced, P::kScript, Action::kBack, P::kTriggers,
     kOnLaterPage, kNothing},
    {"application, Next", MacroType::kLaunch, P::kLaunch, Action::kNext, P::kSummary, kOnSummary,
     kSummaryStep},
    {"application, Next without a command line",
     MacroType::kLaunch,
     P::kLaunch,
     Action::kNext,
     P::kLaunch,
     kOnLaterPage,
     {kNoCommandLineMessage, F::kBrowseForCommand, false, false},
     "Letter",
     ""},
    {"application, Next with a command line of blanks",
     MacroType::kLaunch,
     P::kLaunch,
     Action::kNext,
     P::kLaunch,
     kOnLaterPage,
     {kNoCommandLineMessage, F::kBrowseForCommand, false, false},
     "Letter",
     "  "},
    {"application, Back", MacroType::kLaunch, P::kLaunch, Action::kBack, P::kTriggers, kOnLaterPage,
     focusOn(F::kHotkey)},
    // The summary: Next is hidden; Back returns to the kind's content page.
    {"summary, Next does nothing", MacroType::kAdvanced, P::kSummary, Action::kNext, P::kSummary,
     kOnSummary, kNothing},
    {"summary, Back, advanced", MacroType::kAdvanced, P::kSummary, Action::kBack, P::kScript,
     kOnLaterPage, focusOn(F::kScript)},
    {"summary, Back, launch", MacroType::kLaunch, P::kSummary, Action::kBack, P::kLaunch,
     kOnLaterPage, focusOn(F::kBrowseForCommand)},
    {"summary, Back, keystrokes keeps the recording", MacroType::kRecordedKeys, P::kSummary,
     Action::kBack, P::kRecordKeystrokes, kOnLaterPage, kNothing},
    {"summary, Back, mouse and keyboard keeps the recording", MacroType::kRecordedMouse,
     P::kSummary, Action::kBack, P::kRecordMouse, kOnLaterPage, kNothing},
};

WizardChoices choicesFor(MacroType kind) {
    WizardChoices choices;
    choices.start = kind == MacroType::kAdvanced ? StartChoice::kAdvanced
                    : kind == MacroType::kLaunch ? StartChoice::kLaunch
                                                 : StartChoice::kRecording;
    choices.record = kind == MacroType::kRecordedMouse ? RecordChoice::kMouseAndKeyboard
                                                       : RecordChoice::kKeystrokes;
    choices.name = "Letter";
    choices.commandLine = "xterm";
    choices.listedNames = kListed;
    return choices;
}

// Walks with valid entries from the start page to `page`, stopping a recording on the way.
void reach(WizardFlow& flow, const WizardChoices& choices, P page) {
    flow.openForNewMacro();
    for (int steps = 0; flow.page() != page; ++steps) {
        ASSERT_LT(steps, 8) << "the page was not reached";
        if (flow.page() == P::kRecordKeystrokes || flow.page() == P::kRecordMouse) {
            flow.recordingStopped();
        }
        const P before = flow.page();
        ASSERT_EQ(flow.next(choices).error, "");
        ASSERT_NE(flow.page(), before);
    }
}

// The rows run under the suite name EveryPage/FlowTest, so the plain tests below can use the name
// FlowTest without a clash.
class FlowTest : public ::testing::TestWithParam<FlowCase> {};

TEST_P(FlowTest, LeadsToItsPageWithItsButtons) {
    const FlowCase& c = GetParam();
    WizardFlow flow;
    WizardChoices choices = choicesFor(c.kind);
    reach(flow, choices, c.from);
    // Needed because the walk does not stop a recording on the page where it ends. Rows starting
    // on the summary leave the flag false, as the walk has stopped one on the way there.
    if (c.recordingStopped) {
        flow.recordingStopped();
    }
    // Put in only after the walk: an empty name set earlier would be refused on the name page, and
    // the row's starting page would never be reached.
    choices.name = c.name;
    choices.commandLine = c.commandLine;
    const WizardStep step = c.action == Action::kNext ? flow.next(choices) : flow.back(choices);
    EXPECT_EQ(flow.page(), c.to);
    EXPECT_EQ(flow.buttons(), c.buttons);
    // The step is compared member by member, so a failure shows which instruction to the form
    // differs.
    EXPECT_EQ(step.error, c.step.error);
    EXPECT_EQ(step.focus, c.step.focus);
    EXPECT_EQ(step.selectNoShortcut, c.step.selectNoShortcut);
    EXPECT_EQ(step.fillSummary, c.step.fillSummary);
}

INSTANTIATE_TEST_SUITE_P(EveryPage, FlowTest, ::testing::ValuesIn(kFlowCases));

TEST(FlowTest, OpeningForANewMacroStartsAfreshWhereverTheLastOneEnded) {
    WizardFlow flow;
    // Cancelled on a recording page before any recording: Next was disabled there.
    reach(flow, choicesFor(MacroType::kRecordedMouse), P::kRecordingKind);
    flow.next(choicesFor(MacroType::kRecordedMouse));
    ASSERT_FALSE(flow.buttons().nextEnabled);
    flow.openForNewMacro();
    EXPECT_EQ(flow.page(), P::kStart);
    EXPECT_EQ(flow.buttons(), kOnStart);
    // Closed on the summary.
    reach(flow, choicesFor(MacroType::kAdvanced), P::kSummary);
    flow.openForNewMacro();
    EXPECT_EQ(flow.page(), P::kStart);
    EXPECT_EQ(flow.buttons(), kOnStart);
}

TEST(FlowTest, AStoppedRecordingEnablesNextOnlyWhenStopped) {
    WizardFlow flow;
    reach(flow, choicesFor(MacroType::kRecordedKeys), P::kRecordingKind);
    flow.next(choicesFor(MacroType::kRecordedKeys));
    EXPECT_FALSE(flow.buttons().nextEnabled);
    flow.recordingStopped();
    EXPECT_TRUE(flow.buttons().nextEnabled);
    // Back to the kind page and forth again: the page waits for a recording once more.
    flow.back(choicesFor(MacroType::kRecordedKeys));
    flow.next(choicesFor(MacroType::kRecordedKeys));
    EXPECT_EQ(flow.page(), P::kRecordKeystrokes);
    EXPECT_FALSE(flow.buttons().nextEnabled);
}

TEST(FlowTest, AFailedRecordingTakesBackNextOnItsPageOnly) {
    WizardFlow flow;
    reach(flow, choicesFor(MacroType::kRecordedMouse), P::kRecordingKind);
    flow.next(choicesFor(MacroType::kRecordedMouse));
    flow.recordingStopped();
    flow.recordingFailed();  // a second recording, which replaced the first, failed
    EXPECT_FALSE(flow.buttons().nextEnabled);
    // A recording that fails after Back to the kind page leaves that page's Next alone.
    flow.back(choicesFor(MacroType::kRecordedMouse));
    flow.recordingFailed();
    EXPECT_TRUE(flow.buttons().nextEnabled);
}

TEST(FlowTest, TheEditorShowsItsPageWithSaveAloneAndClosesWithoutAQuestion) {
    WizardFlow flow;
    reach(flow, choicesFor(MacroType::kLaunch), P::kLaunch);
    EXPECT_TRUE(flow.cancelAsks());
    flow.openForEditing();
    EXPECT_EQ(flow.page(), P::kScript);
    EXPECT_EQ(flow.buttons(), kInTheEditor);
    EXPECT_FALSE(flow.cancelAsks());
    // Next and Back are hidden there: Enter in the text area leads nowhere.
    EXPECT_EQ(flow.next(choicesFor(MacroType::kAdvanced)), kNothing);
    EXPECT_EQ(flow.back(choicesFor(MacroType::kAdvanced)), kNothing);
    EXPECT_EQ(flow.page(), P::kScript);
    flow.openForNewMacro();
    EXPECT_TRUE(flow.cancelAsks());
    EXPECT_EQ(flow.buttons(), kOnStart);
}

// The triggers page keeps its page and takes the focus to the abbreviation it refuses.
TEST(FlowTest, TheTriggersPageRefusesAnAbbreviationByItsRules) {
    struct Case {
        const char* abbreviation;
        const char* error;
    };
    const Case cases[] = {
        {"", ""},
        {";s", ""},
        {";", kAbbreviationTooShortMessage},
        {"; s", kAbbreviationBlanksMessage},
        {" ;sig", "The macro \"Mail\" uses this abbreviation already, please type another."},
        {";SIG", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.abbreviation);
        WizardFlow flow;
        WizardChoices choices = choicesFor(MacroType::kAdvanced);
        reach(flow, choices, P::kTriggers);
        choices.abbreviation = c.abbreviation;
        choices.listedAbbreviations = {{"Mail", ";sig"}};
        const WizardStep step = flow.next(choices);
        EXPECT_EQ(step.error, c.error);
        EXPECT_EQ(flow.page(), *c.error ? P::kTriggers : P::kScript);
        EXPECT_EQ(step.focus, *c.error ? F::kAbbreviation : F::kScript);
    }
}

TEST(FlowTest, TheKindFollowsTheTwoChoices) {
    EXPECT_EQ(macroKind(StartChoice::kAdvanced, RecordChoice::kMouseAndKeyboard),
              MacroType::kAdvanced);
    EXPECT_EQ(macroKind(StartChoice::kLaunch, RecordChoice::kMouseAndKeyboard), MacroType::kLaunch);
    EXPECT_EQ(macroKind(StartChoice::kRecording, RecordChoice::kKeystrokes),
              MacroType::kRecordedKeys);
    EXPECT_EQ(macroKind(StartChoice::kRecording, RecordChoice::kMouseAndKeyboard),
              MacroType::kRecordedMouse);
}

// The shortcut appears twice because summaryOf takes its code within the choices and its readable
// text as a separate argument. The two must be kept in step by hand in each row.
struct SummaryCase {
    MacroType kind;
    std::uint16_t hotKey;
    std::string hotkeyText;
    std::string trigger;
    WizardSummary expected;
};

TEST(FlowTest, TheSummaryNamesTheKindAndSaysNoneForWhatIsNotSet) {
    const SummaryCase cases[] = {
        {MacroType::kAdvanced,
         0x4000 | 0x8000 | 'G',
         "Ctrl+Alt+G",
         "",
         {"Letter ", "Playback advanced macro", "Ctrl+Alt+G", "None"}},
        {MacroType::kLaunch, 0, "", "Mail", {"Letter ", "Start an Application", "None", "Mail"}},
        {MacroType::kRecordedKeys, 0, "", "", {"Letter ", "Playback keyboard", "None", "None"}},
        {MacroType::kRecordedMouse,
         0x2000 | 0x4000 | 0x7B,
         "Shift+Ctrl+F12",
         " x ",
         {"Letter ", "Playback mouse and keyboard", "Shift+Ctrl+F12", " x "}},
    };
    for (const SummaryCase& c : cases) {
        WizardChoices choices = choicesFor(c.kind);
        choices.name = "Letter ";  // as typed
        choices.hotKey = c.hotKey;
        choices.trigger = c.trigger;
        EXPECT_EQ(summaryOf(choices, c.hotkeyText), c.expected) << c.expected.macroType;
    }
}

// What is typed and the message it should be refused with; nullopt means the name is accepted.
struct NameCase {
    const char* typed;
    std::optional<std::string> refusal;
};

// The quotes make leading and trailing blanks visible in a failure, which is what several of these
// names are about.
void PrintTo(const NameCase& c, std::ostream* out) {
    *out << '"' << c.typed << '"';
}

class NameRuleTest : public ::testing::TestWithParam<NameCase> {};

// The last listed name itself ends in a blank, yet typing it without one must be refused: trailing
// blanks are ignored on both sides of the comparison.
TEST_P(NameRuleTest, RefusesNamesThatAreTakenEmptyOrNoFileName) {
    EXPECT_EQ(nameRefusal(GetParam().typed, {"Editor", "Mail", "Ünïcode "}), GetParam().refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameRuleTest,
    ::testing::Values(
        NameCase{"Letter", std::nullopt}, NameCase{"  Letter", std::nullopt},
        NameCase{"MAIL", kExistingNameMessage}, NameCase{"editor\t ", kExistingNameMessage},
        // Only a to z change case: these are other names.
        NameCase{"ünïcode", std::nullopt}, NameCase{"Ünïcode", kExistingNameMessage},
        NameCase{"", kNoNameMessage}, NameCase{" \t", kNoNameMessage},
        NameCase{"a/b", kNotAFileNameMessage}, NameCase{"/", kNotAFileNameMessage},
        NameCase{"say \"hi\"", kNotAFileNameMessage}, NameCase{"a\tb", kNotAFileNameMessage},
        NameCase{"a\x7f", kNotAFileNameMessage}, NameCase{"a\u0085b", kNotAFileNameMessage},
        NameCase{".", kNotAFileNameMessage}, NameCase{"..", kNotAFileNameMessage},
        NameCase{".. ", kNotAFileNameMessage}, NameCase{"...", std::nullopt},
        NameCase{"$(touch x)", std::nullopt}, NameCase{"`id`", std::nullopt},
        NameCase{"-x y", std::nullopt}, NameCase{"'single' quotes", std::nullopt},
        NameCase{"50% %f", std::nullopt}, NameCase{"back\\slash", std::nullopt},
        NameCase{"Grüße 😀 שלום", std::nullopt},
        // Checked as they read back: blanks at both ends and one pair of quotes would go.
        NameCase{" Mail", kExistingNameMessage}, NameCase{"\t ünïcode  ", std::nullopt},
        NameCase{" Ünïcode", kExistingNameMessage}, NameCase{"'Single'", kNotAFileNameMessage},
        NameCase{" 'Mail' ", kNotAFileNameMessage}, NameCase{"''", kNotAFileNameMessage},
        NameCase{"'", std::nullopt}, NameCase{"'tis", std::nullopt},
        NameCase{"Bob's 'car'", std::nullopt}, NameCase{"\"Double\"", kNotAFileNameMessage}));

// An edit of a name field limited to five characters: from `before` to `after`, the caret
// behind what the edit put in.
struct NameEditCase {
    const char* what;
    std::u32string before;
    std::u32string after;
    std::size_t caret;
    NameFieldText kept;
};

void PrintTo(const NameEditCase& c, std::ostream* out) {
    *out << c.what;
}

class NameEditTest : public ::testing::TestWithParam<NameEditCase> {};

TEST_P(NameEditTest, KeepsOfWhatIsPutInOnlyWhatFits) {
    const NameEditCase& c = GetParam();
    EXPECT_EQ(limitNameEdit(c.before, c.after, c.caret, 5), c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, NameEditTest,
    ::testing::Values(
        NameEditCase{"a key at the start of a full name", U"abcde", U"Xabcde", 1, {U"abcde", 0}},
        NameEditCase{"a key inside a full name", U"abcde", U"abXcde", 3, {U"abcde", 2}},
        NameEditCase{"a key at the end of a full name", U"abcde", U"abcdeX", 6, {U"abcde", 5}},
        NameEditCase{"a key where there is room", U"abcd", U"Xabcd", 1, {U"Xabcd", 1}},
        NameEditCase{"a key among letters alike", U"aaaaa", U"aaXaaa", 3, {U"aaaaa", 2}},
        NameEditCase{"a paste is cut to the room", U"abcd", U"aXYZbcd", 4, {U"aXbcd", 2}},
        NameEditCase{"a paste over a selection", U"abcde", U"aXYZde", 4, {U"aXYde", 3}},
        NameEditCase{"a whole text put in at once", U"", U"abcdefg", 7, {U"abcde", 5}},
        NameEditCase{
            "a longer name shown loses nothing", U"abcdefg", U"abcdefg", 7, {U"abcdefg", 7}},
        NameEditCase{"a longer name may be shortened", U"abcdefg", U"abdefg", 2, {U"abdefg", 2}},
        NameEditCase{"a longer name does not grow", U"abcdefg", U"abcXdefg", 4, {U"abcdefg", 3}},
        NameEditCase{"characters, not UTF-16 units", U"😀😀😀😀", U"😀😀😀😀😀", 5, {U"😀😀😀😀😀", 5}}));

}  // namespace
}  // namespace keyloom
