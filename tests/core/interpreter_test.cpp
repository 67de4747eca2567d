// The script interpreter on the simulated desktop: what a script types, how long it pauses
// and waits on the virtual clock, and what it does to windows, the shell and other macros.

#include "core/playback/interpreter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "core/error.h"
#include "core/sim_program.h"
#include "core/text/text.h"
#include "support/printable.h"

namespace keyloom {
namespace {

// SimProgram is a base class, so its host, catalogue and dispatcher exist before the members below
// are built from them. The interpreter and the dispatcher then refer to each other: a RUN token
// goes from the interpreter to the dispatcher, which hands a script macro back to the interpreter.
class InterpreterTest : public ::testing::Test, protected testing::SimProgram {
protected:
    InterpreterTest() {
        // The typed dates and times must not depend on the machine's zone; tzset makes the C
        // library take up the changed variable.
        setenv("TZ", "UTC", 1);
        tzset();
        // The sender keeps state for the whole process, so it is reset before and after a test.
        // Otherwise something left over, such as a pending modifier, could change what the next
        // test types.
        TSendKey::resetProcessState();
        timer1->start(1000);
        dispatcher.setScriptPlayer(interpreter);
        // Reports the end of a recorded macro to the dispatcher, as playback outlasts the RUN
        // token that started it.
        journal.OnFinished = [this](bool userCancel) { dispatcher.replayFinished(userCancel); };
    }
    ~InterpreterTest() override { TSendKey::resetProcessState(); }

    // Plays a script; returns the error message, "" when it played to its end.
    std::string play(const std::string& script) { return playOn(interpreter, script); }
    // Takes the player as an argument because some tests build an interpreter of their own. Only
    // Error becomes a message; another exception leaves this function and fails the test.
    std::string playOn(ScriptInterpreter& player, const std::string& script) {
        try {
            player.SendKeys(text::toUtf32(script));
        } catch (const Error& error) {
            return error.what();
        }
        return "";
    }

    // An advanced macro in catalogue slot `slot`, stored in "<name>.key".
    void advancedMacro(int slot, const std::string& name, const std::string& script) {
        // Type 4 marks a script macro. The catalogue stores just the file name, so it has to match
        // the file written to the test directory.
        macro(slot, name, 4, name + ".key");
        dir.write(name + ".key", script);
    }
    void macro(int slot, const std::string& name, int type, const std::string& fileName) {
        const std::string section = "Macro" + std::to_string(slot);
        catalogue.writeString(section, "Name", name);
        catalogue.writeInteger(section, "Type", type);
        catalogue.writeString(section, "FileName", fileName);
        // The count is raised but not lowered: adding slot 1 after slot 3 leaves Entries at 3, so
        // slot 3 stays within the count.
        if (slot > catalogue.readInteger("Main", "Entries", 0)) {
            catalogue.writeInteger("Main", "Entries", slot);
        }
    }

    sim::SimKeyboard& keyboard = sim.keyboard;
    sim::SimWindows& windows = sim.windows;
    sim::SimShell& shell = sim.shell;
    sim::SimJournal& journal = sim.journal;
    platform::Desktop& desktop = sim.desktop;
    // Counts the ticks of timer1, which lets a test see whether the trigger scan ran during a
    // pause.
    int scans = 0;
    std::unique_ptr<Timer> timer1 = host.createTimer([this] { ++scans; });
    TSendKey sender{keyboard, keyboard, host};
    // The interpreter gets a plain pointer to the timer and references to the sender and others,
    // so those members have to be declared above it and outlive it.
    ScriptInterpreter interpreter{host,  sender,  catalogue,   dispatcher,
                                  state, desktop, timer1.get()};
};

struct TypingCase {
    const char* script;
    const char* typed;
    const char* error = "";
};

void PrintTo(const TypingCase& c, std::ostream* out) {
    *out << testing::printable(c.script);
}

class TypingTest : public InterpreterTest, public ::testing::WithParamInterface<TypingCase> {};

// The last three checks hold for failing scripts too: an error may not leave a key down, the
// sender in its tokens-only mode, or the end of typing unreported.
TEST_P(TypingTest, TypesWhatTheScriptSays) {
    const TypingCase& c = GetParam();
    EXPECT_EQ(play(c.script), c.error);
    EXPECT_EQ(keyboard.typedText(), c.typed);
    EXPECT_TRUE(keyboard.keysLeftDown().empty());
    EXPECT_FALSE(sender.TokensOnly());
    EXPECT_EQ(keyboard.typingRuns, 1);
}

// In the typed text ^ is Ctrl, @ is Alt and ~ is Shift, within angle brackets. An unknown or
// misplaced token loses its opening brackets and the rest is typed as text. A repetition runs to
// the first ENDREP: with REP2 around "a", REP3, "b", the body plays twice, and the inner REP3,
// which has no end inside that body, types its "b" once. That gives "abab", then "c", then the
// second ENDREP as text. Token names ignore case for CTRL but not for ENDREP.
const TypingCase kTypingCases[] = {
    {"Hello<<ENTER>>", "Hello\n"},
    {"  Hello  ", "Hello"},
    {"a b", "a b"},
    {" \r\n\t \r\n", ""},
    {"one\r\ntwo\r\n", "one\ntwo"},  // CR presses Enter, LF is skipped
    {"é€→中", "é€→中"},
    {"50% ^2 @x ~y {z}", "50% ^2 @x ~y {z}"},
    {"{TAB}", "{TAB}"},
    {"a<b", "a<b"},
    {"<<ctrl>>c<<CTRL>>A", "<^C><^A>"},
    {"<<SHIFT>>a", "A"},
    {"<<ALT>>f", "<@F>"},
    {"<<SHIFT+ALT>>x", "<@~X>"},
    {"<<CTRL+ALT>><<DELETE>>", "<^@{DELETE}>"},
    {"<<CTRL+SHIFT>><<ESC>>", "<^~{ESC}>"},
    {"<<SHIFT+ALT>><<F10>>", "<@~{F10}>"},
    {"<<CTRL>><<PRINTSCREEN>>", "PRINTSCREEN>>"},
    {"<<CTRL>><<SECS5>>", "SECS5>>"},
    {"<<CTRL>><<ALT>>x", "ALT>>x"},
    {"<<CTRL>>^a", "<^A>"},  // the character after a modifier keeps its sender meaning
    {"<<HELLO>>", "HELLO>>"},
    {"<<ENDREP>>", "ENDREP>>"},
    {"x<<", "x"},
    {"<<F5>><<BACKSPACE>><<PAGEUP>><<PAGEDOWN>><<HOME>><<END>><<INSERT>><<TAB>>",
     "{F5}{BKSP}{PGUP}{PGDN}{HOME}{END}{INSERT}\t"},
    {"<<UP>><<DOWN>><<LEFT>><<RIGHT>><<PRINTSCREEN>><<F12>>",
     "{UP}{DOWN}{LEFT}{RIGHT}{PRTSC}{F12}"},
    {"<<REP3>>ab<<ENDREP>>", "ababab"},
    {"<<REP3>> ab <<ENDREP>>", "ababab"},
    {"<<REP0>>x<<ENDREP>>y", "y"},
    {"<<REP-2>>x<<ENDREP>>y", "y"},
    {"<<REP2>>x<<endrep>>", "xendrep>>"},
    {"<<REP2>>a<<REP3>>b<<ENDREP>>c<<ENDREP>>", "ababcENDREP>>"},
    {"<<REP2>>x", "x"},
    {"<<SECS0>>x<<SECS-1>>", "x"},
    {"<<SHORTDATE>> <<LONGDATE>> <<SHORTTIME>> <<LONGTIME>>",
     "18/12/2026 Friday, 18 December 2026 09:00 09:00:00"},
    {"<<LOOKFOR:Nothing~~SECS:0>>x", "x"},
    {"<<LOOKFOR:Nothing~~5>>", "5>>"},
    {"<<WRITEVALUE>>x", "x"},
    // Errors end the whole run; what was typed stays typed.
    {"a<<CTRL>>{b", "a", "No Closing brackets"},
    {"a<<CTRL>>}b", "a", "Invalid token"},
    {"ab<<SECS>>cd", "ab", "'' is not a valid integer value"},
    {"<<SECSx>>", "", "'x' is not a valid integer value"},
    {"<<MINS 1>>", "", "' 1' is not a valid integer value"},
    {"<<SECS2147483648>>", "", "'2147483648' is not a valid integer value"},
    {"<<REP99999999999>>a<<ENDREP>>", "", "'99999999999' is not a valid integer value"},
    {"x<<REP3>>a<<SECSz>>b<<ENDREP>>y", "xa", "'z' is not a valid integer value"},
    {"<<LOOKFOR:a~~SECS:q>>", "", "'q' is not a valid integer value"},
    {"<<LOOKFOR:a~~MINS:>>", "", "'' is not a valid integer value"},
};

INSTANTIATE_TEST_SUITE_P(Scripts, TypingTest, ::testing::ValuesIn(kTypingCases));

TEST_F(InterpreterTest, ManyUnendedRepetitionsDoNotNest) {
    std::string script;
    for (int i = 0; i < 100'000; ++i) {
        // All the opened repetitions face a single ENDREP, which belongs to the first one. Its
        // body plays twice and the 100,000 others add nothing, so the result is "xx". Nesting a
        // call per token could exhaust the stack, and doubling per token would not end.
        script += "<<REP2>>";
    }
    EXPECT_EQ(play("<<REP2>>" + script + "x<<ENDREP>>"), "");
    EXPECT_EQ(keyboard.typedText(), "xx");
}

TEST_F(InterpreterTest, AModifierAtTheEndStaysPendingForTheNextMacro) {
    EXPECT_EQ(play("x<<CTRL>>"), "");
    // The Ctrl left over from the first script is applied to the first character of the second and
    // is then used up.
    EXPECT_EQ(play("a"), "");
    EXPECT_EQ(keyboard.typedText(), "x<^A>");
}

TEST_F(InterpreterTest, PrefixCharactersOfTheTextAreTypedAsCharacters) {
    EXPECT_EQ(play("^@~"), "");
    EXPECT_EQ(keyboard.typedText(), "^@~");
    EXPECT_FALSE(sender.TokensOnly());
}

TEST_F(InterpreterTest, EveryCharacterIsASenderCallWithItsOwnPump) {
    // Three letters and Enter make four sender calls, hence four pumps. The pumps keep events
    // served while a long text is typed.
    play("abc<<ENTER>>");
    EXPECT_EQ(host.pumpCount(), 4);
}

TEST_F(InterpreterTest, DateAndTimeFormatsAreReadOnceAndKeepSenderNotation) {
    LocaleFormats formats = host.localeFormats();
    // The formatted date goes through the sender as notation, not as plain text. The date is 18
    // December 2026, so this pattern gives "2026~12"; the "~" then shifts the 1, which is "!" on
    // the US layout, and the 2 follows unshifted.
    formats.shortDate = "yyyy~M";
    formats.longDate = "d{";
    formats.shortTime = "h:mm AP";
    host.setLocaleFormats(formats);
    // The formats are taken when an interpreter is built. The fixture's own interpreter already
    // has the old ones, so a new one is needed here.
    ScriptInterpreter local{host, sender, catalogue, dispatcher, state, desktop, timer1.get()};
    host.setLocaleFormats(LocaleFormats{});  // later changes are not seen

    EXPECT_EQ(playOn(local, "<<SHORTDATE>> <<SHORTTIME>>"), "");
    EXPECT_EQ(keyboard.typedText(), "2026!2 9:00 AM");  // "~" shifts the month's first digit
    // The pattern "d{" gives "18{", and the sender reports the brace that is not closed.
    EXPECT_EQ(playOn(local, "<<LONGDATE>>"), "No Closing brackets");
}

// The C locale's short pattern shows seconds and its long one a time zone: the short time is
// the hour and the minutes, the long time adds the seconds, and neither types a zone letter.
TEST_F(InterpreterTest, ShortTimeIsHoursAndMinutesAndNoTimeIsTypedWithAZone) {
    LocaleFormats formats = host.localeFormats();
    formats.shortTime = "HH:mm:ss";
    formats.longTime = "HH:mm:ss t";
    host.setLocaleFormats(formats);
    ScriptInterpreter local{host, sender, catalogue, dispatcher, state, desktop, timer1.get()};
    EXPECT_EQ(playOn(local, "<<SHORTTIME>>|<<LONGTIME>>"), "");
    EXPECT_EQ(keyboard.typedText(), "09:00|09:00:00");
}

TEST_F(InterpreterTest, PauseLastsItsCountOfIntervalsWithTheTriggerScanStopped) {
    bool scanDuringPause = true;
    // Looks at the timer halfway through the pause; the answer starts as true so that a check that
    // did not run would fail the test.
    host.post([&] { scanDuringPause = timer1->isActive(); }, 2500);
    const int scansBefore = scans;
    EXPECT_EQ(play("a<<SECS5>>b"), "");
    EXPECT_GE(host.elapsedMs(), 5000);
    // The bound leaves room for the pumps that typing "a" and "b" adds to the five seconds.
    EXPECT_LT(host.elapsedMs(), 5100);
    EXPECT_FALSE(scanDuringPause);
    // A running timer of 1000 ms would have ticked several times in five seconds.
    EXPECT_EQ(scans, scansBefore);
    EXPECT_TRUE(timer1->isActive());
    // The scan has to resume with its old interval, not with one used for the pause.
    EXPECT_EQ(timer1->intervalMs(), 1000);
    EXPECT_EQ(keyboard.typedText(), "ab");
}

TEST_F(InterpreterTest, MinutePausesCountMinutes) {
    EXPECT_EQ(play("<<MINS2>>"), "");
    EXPECT_GE(host.elapsedMs(), 120'000);
    EXPECT_LT(host.elapsedMs(), 120'100);
}

TEST_F(InterpreterTest, APauseOfZeroOrLessServesEventsOnceAndGoesOn) {
    play("<<SECS0>>");
    // Even a pause without length pumps once, so a script that repeats it still lets events
    // through. The count runs on over both scripts, hence 1 and then 2.
    EXPECT_EQ(host.pumpCount(), 1);
    play("<<SECS-3>>");
    EXPECT_EQ(host.pumpCount(), 2);
    EXPECT_TRUE(timer1->isActive());
}

TEST_F(InterpreterTest, NestedPauseNeitherRestartsNorEndsTheOuterOne) {
    // A macro started from inside the pause (as a hotkey would) pauses for two seconds.
    bool scanAfterInner = true;
    std::int64_t innerEnd = 0;
    host.post(
        [&] {
            // Starts at about 1000 ms and ends at about 3000 ms, while the outer pause still has
            // two seconds to go. The outer one has to end near 5000 ms: ending near 3000 would
            // mean that the inner pause cut it short, and near 7000 that it was restarted or
            // extended.
            play("<<SECS2>>x");
            innerEnd = host.elapsedMs();
            // Posted rather than read here, so that the timer is looked at after the inner script
            // has returned and the outer pause has gone on.
            host.post([&] { scanAfterInner = timer1->isActive(); });
        },
        1000);
    EXPECT_EQ(play("<<SECS5>>y"), "");
    EXPECT_GE(innerEnd, 3000);
    EXPECT_LT(innerEnd, 3100);
    EXPECT_GE(host.elapsedMs(), 5000);
    EXPECT_LT(host.elapsedMs(), 5100);
    EXPECT_FALSE(scanAfterInner);  // the outer pause is still in progress
    EXPECT_TRUE(timer1->isActive());
    EXPECT_EQ(keyboard.typedText(), "xy");
}

TEST_F(InterpreterTest, PausesWorkWithoutATriggerTimer) {
    ScriptInterpreter local{host, sender, catalogue, dispatcher, state, desktop, nullptr};
    EXPECT_EQ(playOn(local, "<<SECS1>>z"), "");
    EXPECT_GE(host.elapsedMs(), 1000);
    EXPECT_EQ(keyboard.typedText(), "z");
}

TEST_F(InterpreterTest, TypingFinishedComesOnceAtTheEndOfTheOutermostRun) {
    play("<<REP3>>a<<ENDREP>>");
    EXPECT_EQ(keyboard.typingRuns, 1);
    // An error still reports the end of typing once, which raises the count from 1 to 2.
    play("<<REP3>>a<<ENDREP>><<SECSx>>");
    EXPECT_EQ(keyboard.typingRuns, 2);
}

// Times are milliseconds on the virtual clock, and both bounds are inclusive.
struct WaitCase {
    const char* script;
    const char* windowTitle;  // "" for none
    bool visible;
    std::int64_t appearsAtMs;  // when the window opens
    std::int64_t minMs;
    std::int64_t maxMs;
};

void PrintTo(const WaitCase& c, std::ostream* out) {
    *out << testing::printable(c.script) << " window " << testing::printable(c.windowTitle)
         << (c.visible ? " visible" : " hidden") << " at " << c.appearsAtMs;
}

class WaitTest : public InterpreterTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTest, WaitsUntilTheWindowIsSeenOrTheTimeIsUp) {
    const WaitCase& c = GetParam();
    if (*c.windowTitle != '\0') {
        if (c.appearsAtMs == 0) {
            windows.open(c.windowTitle, c.visible);
        } else {
            // The window opens from a posted event, so it can appear only if the wait keeps
            // serving events.
            host.post([&] { windows.open(c.windowTitle, c.visible); }, c.appearsAtMs);
        }
    }
    const platform::WindowId before = windows.foregroundWindow();
    // The added "x" shows that the script goes on after the wait, whether or not the window was
    // found. Its pump accounts for the 10 ms in the cases with no wait.
    EXPECT_EQ(play(std::string(c.script) + "x"), "");
    EXPECT_GE(host.elapsedMs(), c.minMs);
    EXPECT_LE(host.elapsedMs(), c.maxMs);
    EXPECT_EQ(keyboard.typedText(), "x");
    // Checked only for windows opened beforehand, since one that opens during the wait may take
    // the foreground by itself.
    if (c.appearsAtMs == 0) {
        EXPECT_EQ(windows.foregroundWindow(), before);  // the window is not brought forward
    }
}

// The title has to match as a whole: "Reports" does not satisfy "Report" and the full five seconds
// pass. Case, surrounding blanks and visibility do not matter. A wait counted in minutes still
// looks about once a second: a window opened at 30.5 s ends it by 32.4 s, not at the full minute.
INSTANTIATE_TEST_SUITE_P(
    Windows, WaitTest,
    ::testing::Values(
        WaitCase{"<<LOOKFOR:Report~~SECS:5>>", "REPORT", true, 0, 0, 100},
        WaitCase{"<<LOOKFOR:Report~~SECS:5>>", "", true, 0, 5000, 5100},
        // Opened by the pump after the check at about 3 s, seen by the next check.
        WaitCase{"<<LOOKFOR:Report~~SECS:5>>", "Report", true, 2500, 4000, 4100},
        WaitCase{"<<LOOKFOR:Report~~SECS:5>>", "Report", false, 0, 0, 100},  // hidden counts
        WaitCase{"<<LOOKFOR: Report ~~SECS:5>>", "Report", true, 0, 0, 100},
        WaitCase{"<<LOOKFOR:Report~~SECS:5>>", "  report\t", true, 0, 0, 100},
        WaitCase{"<<LOOKFOR:Report~~SECS:5>>", "Reports", true, 0, 5000, 5100},
        WaitCase{"<<LOOKFOR:Report~~SECS:0>>", "", true, 0, 10, 10},  // the pump of "x" alone
        WaitCase{"<<LOOKFOR:Report~~SECS:-4>>", "", true, 0, 10, 10},
        WaitCase{"<<LOOKFOR:Report~~mins:1>>", "", true, 0, 60'000, 61'000},
        WaitCase{"<<LOOKFOR:Report~~mins:1>>", "Report", true, 30'500, 31'000, 32'400}));

TEST_F(InterpreterTest, TheWaitSeparatorComesFromTheCatalogue) {
    // Written after the interpreter was built and still honoured, unlike the locale formats. With
    // "~~" as separator the title would be cut after "a"; with "##" the whole "a~~b" is looked for
    // and found at once.
    catalogue.writeString("Main", "WaitForSeparator", "##");
    windows.open("a~~b");
    EXPECT_EQ(play("<<LOOKFOR:a~~b##SECS:5>>x"), "");
    EXPECT_LT(host.elapsedMs(), 100);
    EXPECT_EQ(keyboard.typedText(), "x");
}

// Blanks count here, unlike in LOOKFOR: " Padded " is found with its blanks and missed without
// them. A title that matches nothing is no error and leaves the foreground as it was.
TEST_F(InterpreterTest, FocusMatchesTheWholeTitleIgnoringCaseButNotBlanks) {
    const auto report = windows.open("Report");
    const auto padded = windows.open(" Padded ");
    const auto other = windows.open("Other");
    struct Case {
        const char* script;
        platform::WindowId foreground;
    };
    const Case cases[] = {
        {"<<FOCUS:report>>", report}, {"<<FOCUS:Other>>", other},     {"<<FOCUS: Report>>", other},
        {"<<FOCUS:Nothing>>", other}, {"<<FOCUS: padded >>", padded}, {"<<FOCUS:Padded>>", other},
    };
    for (const auto& c : cases) {
        // Puts the same window in front before each case, so a match is not carried over to the
        // next.
        windows.setForegroundWindow(other);
        EXPECT_EQ(play(c.script), "") << c.script;
        EXPECT_EQ(windows.foregroundWindow(), c.foreground) << c.script;
    }
    EXPECT_EQ(keyboard.typedText(), "");
}

TEST_F(InterpreterTest, ExecuteOpensTheCommandThroughTheShell) {
    EXPECT_EQ(play("<<EXECUTE:xterm~~-e cat~~/tmp>>a<<EXECUTE:gedit~~~~>>b<<EXECUTE:true>>c"), "");
    // The parts are command, arguments and folder. Parts left empty and parts left out both arrive
    // as empty strings.
    const std::vector<sim::SimShell::Request> expected = {
        {"xterm", "-e cat", "/tmp"}, {"gedit", "", ""}, {"true", "", ""}};
    EXPECT_EQ(shell.opened, expected);
    EXPECT_EQ(keyboard.typedText(), "abc");
}

TEST_F(InterpreterTest, AProgramThatCannotStartIsReportedAndTheScriptGoesOn) {
    shell.failure = "Cannot start /x/prog: Exec format error";
    EXPECT_EQ(play("a<<EXECUTE:/x/prog>>b"), "");
    // The failure goes to the host's error list and is not thrown, which is why play returns ""
    // and "b" is still typed.
    EXPECT_EQ(host.errors, (std::vector<std::string>{shell.failure}));
    EXPECT_EQ(keyboard.typedText(), "ab");
}

struct InputCase {
    const char* entered;
    const char* typed;
    const char* error;
};

void PrintTo(const InputCase& c, std::ostream* out) {
    *out << testing::printable(c.entered);
}

class InputTest : public InterpreterTest, public ::testing::WithParamInterface<InputCase> {};

// The entered text follows rules between those of script text and sender notation: ^, @ and ~ are
// typed as they are, but braces name a key, so "{TAB}x" types a tab and "x". A brace without its
// partner ends the run after the characters before it.
TEST_P(InputTest, WriteValueTypesTheEnteredText) {
    const InputCase& c = GetParam();
    host.inputAnswers = {c.entered};
    EXPECT_EQ(play("<<INPUT:Your name?>><<WRITEVALUE>>"), c.error);
    EXPECT_EQ(host.inputPrompts, std::vector<std::string>{"Your name?"});
    // The value is kept as entered, even when typing it fails halfway.
    EXPECT_EQ(state.InputValue, c.entered);
    EXPECT_EQ(keyboard.typedText(), c.typed);
    EXPECT_FALSE(sender.TokensOnly());
    EXPECT_TRUE(keyboard.keysLeftDown().empty());
}

INSTANTIATE_TEST_SUITE_P(Entries, InputTest,
                         ::testing::Values(InputCase{"Bob ^@~", "Bob ^@~", ""},
                                           InputCase{"{TAB}x", "\tx", ""},
                                           InputCase{"a{b", "a", "No Closing brackets"},
                                           InputCase{"a}", "a", "Invalid token"},
                                           InputCase{"", "", ""}, InputCase{"Zoë", "Zoë", ""}));

TEST_F(InterpreterTest, WriteValueTypesAtMost255Characters) {
    host.inputAnswers = {std::string(300, 'v')};
    EXPECT_EQ(play("<<INPUT:long>><<WRITEVALUE>>"), "");
    EXPECT_EQ(keyboard.typedText(), std::string(255, 'v'));
}

TEST_F(InterpreterTest, TheInputBoxGivesTheForegroundBack) {
    const auto editor = windows.open("Editor");
    // Opened without taking the foreground, so the editor is in front when the script starts; the
    // callback below brings the box forward as a real one would.
    const auto box = windows.open("Keyloom Input Box", false);
    host.whileInputBoxOpen = [&] { windows.setForegroundWindow(box); };
    EXPECT_EQ(play("<<INPUT:Name>>"), "");
    EXPECT_EQ(windows.foregroundWindow(), editor);
}

// The key that confirmed the box may still be down when it closes: typing waits until it is
// up, or until it has been held so long that it is taken as stuck.
TEST_F(InterpreterTest, TypingAfterTheInputBoxWaitsForHeldKeysToComeUp) {
    const struct {
        std::int64_t heldMs;  // -1: never released
        std::int64_t minElapsedMs;
    } cases[] = {{300, 300}, {-1, 5000}};
    for (const auto& c : cases) {
        // The typed text and the clock carry over from one case to the next, so the keyboard is
        // cleared and the time is measured from a new start.
        keyboard.clear();
        const std::int64_t start = host.elapsedMs();
        // Stays empty if the release did not happen during the run. A stored 0 proves both that
        // the key came up and that nothing had been sent before.
        std::optional<std::size_t> eventsWhenReleased;
        host.inputAnswers = {"{ENTER}a"};
        host.whileInputBoxOpen = [&] {
            keyboard.setPhysicalKeyDown(platform::vk::kReturn, true);
            if (c.heldMs >= 0) {
                // The release is an event on the virtual clock, so the wait for held keys has to
                // serve events or it would run to its limit.
                host.post(
                    [&] {
                        keyboard.setPhysicalKeyDown(platform::vk::kReturn, false);
                        eventsWhenReleased = keyboard.events.size();
                    },
                    c.heldMs);
            }
        };
        EXPECT_EQ(play("<<INPUT:Name>><<WRITEVALUE>>"), "");
        keyboard.setPhysicalKeyDown(platform::vk::kReturn, false);
        EXPECT_EQ(keyboard.typedText(), "\na");
        // The key held for 300 ms delays typing by at least that long; the one that stays down
        // delays it for at least 5000 ms and less than 6000.
        EXPECT_GE(host.elapsedMs() - start, c.minElapsedMs);
        if (c.heldMs >= 0) {
            EXPECT_EQ(eventsWhenReleased, std::optional<std::size_t>(0))
                << "typed while the key was down";
        } else {
            EXPECT_LT(host.elapsedMs() - start, 6000) << "a stuck key held typing up";
        }
    }
}

TEST_F(InterpreterTest, AnInputInARepetitionAsksEveryTime) {
    host.inputAnswers = {"one", "two"};
    EXPECT_EQ(play("<<REP2>><<INPUT:n>><<ENDREP>><<WRITEVALUE>>"), "");
    EXPECT_EQ(host.inputPrompts.size(), 2u);
    // The second answer replaces the first, and WRITEVALUE after the repetition finds just the
    // last one.
    EXPECT_EQ(keyboard.typedText(), "two");
}

TEST_F(InterpreterTest, RunPlaysEveryMacroOfTheNameInSlotOrder) {
    advancedMacro(1, "Daily", "d");
    advancedMacro(2, "Other", "o");
    advancedMacro(3, "DAILY", "D");
    // The name is matched without regard to case, so slots 1 and 3 play, in that order. "Nobody"
    // matches nothing and is passed over, and so is " Other", because its leading blank counts.
    EXPECT_EQ(play("<<RUN:daily>>x<<RUN:Nobody>>y<<RUN: Other>>z"), "");
    EXPECT_EQ(keyboard.typedText(), "dDxyz");
    // The macros run inside the outer script, so the end of typing is reported once for the whole
    // run.
    EXPECT_EQ(keyboard.typingRuns, 1);
}

TEST_F(InterpreterTest, RunOfAMacroAlreadyOnTheChainIsRefused) {
    advancedMacro(1, "Loop", "a<<RUN:loop>>b");
    advancedMacro(2, "Ping", "p<<RUN:Pong>>");
    advancedMacro(3, "Pong", "q<<RUN:Ping>>");
    // The message shows the name as the catalogue has it, although the script asked for "loop".
    // The error also ends the outer script, so neither "b" nor "c" is typed.
    EXPECT_EQ(play("<<RUN:Loop>>c"), "Macro \"Loop\" is already running");
    EXPECT_EQ(keyboard.typedText(), "a");
    EXPECT_EQ(play("<<RUN:Ping>>"), "Macro \"Ping\" is already running");
    // The text adds up over the runs: "a" from Loop, then "p" and "q" before Pong's call back to
    // Ping is refused.
    EXPECT_EQ(keyboard.typedText(), "apq");
    // The chain is left empty by the error: the same macro runs again.
    advancedMacro(4, "Fine", "f");
    EXPECT_EQ(play("<<RUN:Fine>><<RUN:Fine>>"), "");
    EXPECT_EQ(keyboard.typedText(), "apqff");
}

// A macro started by its slot (command line, hotkey, trigger) is on the chain from the start.
TEST_F(InterpreterTest, AMacroStartedBySlotCannotRunItself) {
    advancedMacro(1, "Self", "a<<RUN:Self>>b");
    try {
        // Goes to the dispatcher directly and not through play, so the error has to be caught
        // here.
        dispatcher.ProcessHotKey(1);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), "Macro \"Self\" is already running");
    }
    EXPECT_EQ(keyboard.typedText(), "a");
    advancedMacro(2, "Twice", "t<<RUN:Other>>");
    advancedMacro(3, "Other", "o");
    dispatcher.ProcessHotKey(2);
    dispatcher.ProcessHotKey(2);  // the first run left the chain
    // The "a" is from Self, and the two runs of Twice add "to" each.
    EXPECT_EQ(keyboard.typedText(), "atoto");
}

TEST_F(InterpreterTest, RunLeavesTheInputValueOfTheMacroItRan) {
    advancedMacro(1, "Ask", "<<INPUT:q>>");
    advancedMacro(2, "Quiet", "-");
    host.inputAnswers = {"first", "inner"};
    // Ask overwrites "first" with "inner", and the outer script types the newer value.
    EXPECT_EQ(play("<<INPUT:p>><<RUN:Ask>><<WRITEVALUE>>"), "");
    host.inputAnswers = {"again"};
    // Quiet asks for nothing, yet "again" is gone afterwards: running a macro empties the input
    // value. Only the "-" is added, which gives "inner-".
    EXPECT_EQ(play("<<INPUT:p>><<RUN:Quiet>><<WRITEVALUE>>"), "");
    EXPECT_EQ(keyboard.typedText(), "inner-");
}

TEST_F(InterpreterTest, AnErrorInARunMacroEndsTheOuterRun) {
    advancedMacro(1, "Bad", "b<<SECSx>>");
    // The message reaches the caller unchanged, and the outer script does not get to "c".
    EXPECT_EQ(play("a<<RUN:Bad>>c"), "'x' is not a valid integer value");
    EXPECT_EQ(keyboard.typedText(), "ab");
}

TEST_F(InterpreterTest, RunOfARecordedMacroReturnsAtOnceAndTheFileWaitsForIt) {
    macro(1, "Rec", 3, "Rec.dat");
    // The simulated journal looks recordings up by full path, so the key is the file's path in the
    // test directory and not the bare name in the catalogue.
    journal.journals[dir.file("Rec.dat")] = {"e1", "e2", "e3"};
    advancedMacro(2, "Outer", "<<RUN:Rec>>x");
    // When this returns, the three recorded events have been played and their end reported through
    // OnFinished, so the checks below need no further pumping.
    dispatcher.ProcessHotKey(2);
    EXPECT_EQ(keyboard.typedText(), "x");
    EXPECT_EQ(journal.played, (std::vector<std::string>{"e1", "e2", "e3"}));
    EXPECT_TRUE(state.PlaybackDone);
    EXPECT_EQ(state.FinishStatus, "NoRecord");
}

}  // namespace
}  // namespace keyloom
