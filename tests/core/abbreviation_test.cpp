// Abbreviations: what the fields accept, what the matcher finds in the typed characters, and
// the trigger that erases a typed abbreviation and runs its macro as its hotkey would.

#include <gtest/gtest.h>

#include "core/catalogue/catalogue_keys.h"
#include "core/sim_program.h"
#include "core/text/text.h"
#include "core/triggers/abbreviation_matcher.h"
#include "core/triggers/abbreviation_rules.h"
#include "core/triggers/abbreviation_trigger.h"
#include "core/triggers/release_watch.h"
#include "platform/sim/sim_typing_watch.h"

namespace keyloom {
namespace {

using namespace catalogue_keys;
using Completed = AbbreviationMatcher::Completed;

TEST(AbbreviationRules, RefusesShortBlankAndTakenAbbreviations) {
    const std::vector<OtherAbbreviation> others = {{"Signature", ";sig"}, {"Mail", "@@"}};
    const std::string tooShort = UserText::tr(kAbbreviationTooShortMessage);
    const std::string blanks = UserText::tr(kAbbreviationBlanksMessage);
    const std::string takenBySignature = UserText::tr(kAbbreviationTakenMessage, {"Signature"});
    struct Case {
        std::string typed;
        std::optional<std::string> refusal;
        std::string stored;
    };
    const std::vector<Case> cases = {
        {"", std::nullopt, ""},              // no abbreviation
        {"   ", std::nullopt, ""},           // blanks alone are none
        {"x", tooShort, "x"},                //
        {" x ", tooShort, "x"},              // trimmed before it is counted
        {"\xc3\xa9", tooShort, "\xc3\xa9"},  // one character, two bytes
        {";\xc3\xa9", std::nullopt, ";\xc3\xa9"},
        {"; sig", blanks, "; sig"},             //
        {";s\tig", blanks, ";s\tig"},           //
        {";sig", takenBySignature, ";sig"},     //
        {"  ;sig ", takenBySignature, ";sig"},  // taken once trimmed
        {";Sig", std::nullopt, ";Sig"},         // letter case counts
        {"sig", std::nullopt, "sig"},           // ending another is no clash
        {"@@@", std::nullopt, "@@@"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(abbreviationRefusal(c.typed, others), c.refusal);
        EXPECT_EQ(storedAbbreviation(c.typed), c.stored);
    }
}

TEST(AbbreviationRules, OtherSlotsAbbreviationsLeaveOutTheEditedSlotAndEmptyOnes) {
    testing::SimProgram d;
    d.addLaunch(1, "one");
    d.addLaunch(2, "two");
    d.addLaunch(3, "three");
    d.catalogue.writeString(macroSection(1), kAbbreviation, ";one");
    d.catalogue.writeString(macroSection(3), kAbbreviation, ";three");
    const auto others = otherSlotAbbreviations(*d.catalogue.current(), 3);
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0].abbreviation, ";one");
    EXPECT_EQ(others[0].macroName, d.catalogue.readString(macroSection(1), kName));
    EXPECT_EQ(otherSlotAbbreviations(*d.catalogue.current(), 0).size(), 2u);
}

// Feeds `typed` ('|' moves the caret, '\b' is a BackSpace) and gives each completion with the
// number of characters typed before it.
std::vector<std::pair<std::size_t, Completed>> completions(AbbreviationMatcher& matcher,
                                                           std::u32string_view typed) {
    std::vector<std::pair<std::size_t, Completed>> found;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (typed[i] == U'|') {
            matcher.reset();
        } else if (typed[i] == U'\b') {
            matcher.takeBack();
        } else if (const auto completed = matcher.type(typed[i])) {
            found.emplace_back(i + 1, *completed);
        }
    }
    return found;
}

TEST(AbbreviationMatcher, FindsTheLongestCompletedAbbreviation) {
    AbbreviationMatcher matcher;
    matcher.setAbbreviations({{U";sig", 1},
                              {U"sig", 2},
                              {U"@@", 3},
                              {U";\u00e9t\u00e9", 4},
                              {U"", 5},
                              {U"sig", 6},
                              {U"Ab", 7}});
    using Found = std::vector<std::pair<std::size_t, Completed>>;
    struct Case {
        std::u32string typed;
        Found found;
    };
    const std::vector<Case> cases = {
        {U";sig", {{4, {1, 4}}}},               // the longer of ;sig and sig
        {U"xsig", {{4, {2, 3}}}},               // sig alone
        {U"sig", {{3, {2, 3}}}},                //
        {U";si|g", {}},                         // the caret moved: nothing completes
        {U";s|sig", {{6, {2, 3}}}},             // only what follows the move counts
        {U"@@@@", {{2, {3, 2}}, {4, {3, 2}}}},  // a completed one is typed over
        {U";\u00e9t\u00e9 ", {{4, {4, 4}}}},    // accented letters are characters
        {U"ab AB aB Ab", {{11, {7, 2}}}},       // letter case counts
        {U"hello world; si g", {}},             //
        {std::u32string(5000, U'x') + U";sig", {{5004, {1, 4}}}},
        // A BackSpace takes back the newest character, and only that.
        {U";sgi\b\big", {{8, {1, 4}}}},         // ;sgi corrected to ;sig
        {U";six\bg", {{6, {1, 4}}}},            //
        {U";sig\b", {{4, {1, 4}}}},             // completed before the BackSpace
        {U"\b\b;sig", {{6, {1, 4}}}},           // nothing to take back
        {U";\b;sig", {{6, {1, 4}}}},            //
        {U";s\b\bsig", {{7, {2, 3}}}},          // the ; is gone: sig alone
        {U"x;si\b\b\b\bsig", {{11, {2, 3}}}},   // more BackSpaces than the tail holds
        {U";sigg\b", {{4, {1, 4}}}},            //
        {U";\u00e9x\bt\u00e9", {{6, {4, 4}}}},  // an accented letter is one character
        {U";si\bi\bi\bg", {}},                  // ;sg: the last i taken back too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text::toUtf8(c.typed.substr(0, 40)));
        matcher.reset();
        EXPECT_EQ(completions(matcher, c.typed), c.found);
    }
}

TEST(AbbreviationMatcher, WithoutAbbreviationsNothingCompletes) {
    AbbreviationMatcher matcher;
    EXPECT_TRUE(matcher.empty());
    EXPECT_EQ(matcher.type(U'a'), std::nullopt);
    matcher.setAbbreviations({{U"ab", 1}});
    EXPECT_FALSE(matcher.empty());
    EXPECT_EQ(matcher.type(U'a'), std::nullopt);
    matcher.setAbbreviations({});  // forgets the "a" as well
    EXPECT_EQ(matcher.type(U'b'), std::nullopt);
}

// The trigger on the simulated desktop: the user's typing comes from a simulated watch.
class AbbreviationTriggerTest : public ::testing::Test {
protected:
    AbbreviationTriggerTest() {
        d.addLaunch(1, "signature");
        d.catalogue.writeString(macroSection(1), kAbbreviation, ";sig");
        d.addLaunch(2, "short");
        d.catalogue.writeString(macroSection(2), kAbbreviation, "sig");
        d.addLaunch(3, "none");
        trigger.paused = [this] { return paused; };
        trigger.reload();
    }

    int backSpaces() const {
        int count = 0;
        for (const auto& event : d.sim.keyboard.events) {
            count += event.virtualKey == platform::vk::kBack && !event.release;
        }
        return count;
    }

    testing::SimProgram d;
    sim::SimTypingWatch watch;
    bool paused = false;
    AbbreviationTrigger trigger{watch, d.catalogue, d.dispatcher, d.host, d.sim.desktop, d.state};
};

TEST_F(AbbreviationTriggerTest, ErasesTheTypedAbbreviationAndRunsItsMacro) {
    watch.userTypes(U"Regards;sig");
    EXPECT_EQ(d.launched(), std::vector<std::string>{"signature"});
    EXPECT_EQ(backSpaces(), 4);
    EXPECT_FALSE(d.state.HotKeyBusy);
    // The shorter one, typed alone, runs its own macro.
    watch.userTypes(U" sig");
    EXPECT_EQ(d.launched(), (std::vector<std::string>{"signature", "short"}));
    EXPECT_EQ(backSpaces(), 7);
}

TEST_F(AbbreviationTriggerTest, ForgetsTheTypedTailWhenTheCaretMovesOrTheUserPauses) {
    watch.userTypes(U";s");
    watch.userMovesCaret();
    watch.userTypes(U"ig");
    EXPECT_TRUE(d.launched().empty());

    watch.userTypes(U";si");
    d.host.pumpUntil([] { return false; }, AbbreviationTrigger::kForgetAfterMs + 100);
    watch.userTypes(U"g");
    EXPECT_TRUE(d.launched().empty());

    // A pause shorter than that forgets nothing.
    watch.userTypes(U" ;si");
    d.host.pumpUntil([] { return false; }, AbbreviationTrigger::kForgetAfterMs - 500);
    watch.userTypes(U"g");
    EXPECT_EQ(d.launched(), std::vector<std::string>{"signature"});
}

TEST_F(AbbreviationTriggerTest, ABackSpaceTakesBackOneTypedCharacter) {
    watch.userTypes(U";sgi\b\big");
    EXPECT_EQ(d.launched(), std::vector<std::string>{"signature"});
    EXPECT_EQ(backSpaces(), 4);  // what the window shows: ;sig
}

TEST_F(AbbreviationTriggerTest, TypingCountsForNothingWhilePausedSuspendedOrBusy) {
    paused = true;  // a recording runs, or a window of the program has the focus
    watch.userTypes(U";sig");
    paused = false;
    watch.userTypes(U"g");  // what was typed while paused is not remembered
    d.state.HotKeysSuspended = true;
    watch.userTypes(U" ;sig");
    d.state.HotKeysSuspended = false;
    d.state.HotKeyBusy = true;  // a hotkey's macro types
    watch.userTypes(U" ;sig");
    d.state.HotKeyBusy = false;
    d.state.PlaybackDone = false;  // a replay types
    watch.userTypes(U" ;sig");
    d.state.PlaybackDone = true;
    EXPECT_TRUE(d.launched().empty());
    EXPECT_EQ(backSpaces(), 0);
}

TEST_F(AbbreviationTriggerTest, RunsOnceTheUsersKeysAreUp) {
    d.sim.keyboard.setPhysicalKeyDown(platform::vk::kShift, true);
    d.sim.keyboard.setPhysicalKeyDown('G', true);
    d.host.post([this] { d.sim.keyboard.setPhysicalKeyDown(platform::vk::kShift, false); }, 50);
    d.host.post([this] { d.sim.keyboard.setPhysicalKeyDown('G', false); }, 80);
    watch.userTypes(U";sig");
    EXPECT_GE(d.host.elapsedMs(), 80);
    EXPECT_EQ(d.launched(), std::vector<std::string>{"signature"});
    EXPECT_TRUE(d.sim.keyboard.keysLeftDown().empty());
}

// The macro runs at the release of the held key and not before. Where the desktop tells of
// releases the wait sleeps in the event loop, with no pause to look at the keys again while
// the key is held; where it cannot, it looks after short pauses, serving events in between.
TEST_F(AbbreviationTriggerTest, RunsAtTheReleaseAndSleepsInTheEventLoopMeanwhile) {
    struct Case {
        const char* name;
        bool desktopTellsOfReleases;
        std::int64_t maxSleptMs;
    };
    constexpr std::int64_t kHeldMs = 1000;
    for (const Case& c :
         {Case{"releases told", true, 0}, Case{"releases not told", false, kHeldMs}}) {
        SCOPED_TRACE(c.name);
        d.sim.hotkeys.reportsKeyReleases = c.desktopTellsOfReleases;
        const std::size_t before = d.launched().size();
        const int backSpacesBefore = backSpaces();
        const std::int64_t start = d.host.elapsedMs();
        const std::int64_t sleptBefore = d.host.sleptMs();
        std::size_t launchedWhileHeld = 0;
        int backSpacesWhileHeld = 0;
        d.sim.keyboard.setPhysicalKeyDown('G', true);
        d.host.post(
            [&] {
                launchedWhileHeld = d.launched().size() - before;
                backSpacesWhileHeld = backSpaces() - backSpacesBefore;
                d.sim.keyboard.setPhysicalKeyDown('G', false);
            },
            kHeldMs);
        watch.userTypes(U" ;sig");
        EXPECT_EQ(launchedWhileHeld, 0u);
        EXPECT_EQ(backSpacesWhileHeld, 0);
        EXPECT_EQ(d.launched().size(), before + 1);
        EXPECT_EQ(backSpaces() - backSpacesBefore, 4);
        // A few pumps of the simulated loop (10 ms each) after the release at most: the one that
        // lets the key go, the one that reports it, and a pause where nothing reports it.
        EXPECT_LE(d.host.elapsedMs() - start, kHeldMs + 3 * 10 + ReleaseWatch::kKeyPollMs);
        EXPECT_LE(d.host.sleptMs() - sleptBefore, c.maxSleptMs) << "ms slept while a key was held";
        EXPECT_FALSE(d.sim.hotkeys.watchingKeyReleases());
        EXPECT_FALSE(d.state.HotKeyBusy);
    }
}

// While the abbreviation's last key is held, the keyboard goes on typing into the window: the
// key's auto-repeat, or other keys pressed meanwhile. The erasing takes those characters too,
// and they start no abbreviation of their own.
TEST_F(AbbreviationTriggerTest, ErasesWhatIsTypedWhileItsLastKeyIsHeld) {
    struct Case {
        const char* name;
        std::u32string typedWhileHeld;
        int backSpaces;
    };
    for (const Case& c :
         {Case{"nothing", U"", 4}, Case{"repeats of the last key", U"ggg", 7},
          Case{"another key", U"x", 5}, Case{"a BackSpace into the abbreviation", U"g\b\b", 3},
          Case{"the abbreviation again", U";sig", 8}}) {
        SCOPED_TRACE(c.name);
        const std::size_t launchedBefore = d.launched().size();
        const int backSpacesBefore = backSpaces();
        d.sim.keyboard.setPhysicalKeyDown('G', true);
        d.host.post([&] { watch.userTypes(c.typedWhileHeld); }, 700);
        d.host.post([this] { d.sim.keyboard.setPhysicalKeyDown('G', false); }, 800);
        watch.userTypes(U" ;sig");
        EXPECT_EQ(backSpaces() - backSpacesBefore, c.backSpaces);
        EXPECT_EQ(d.launched().size(), launchedBefore + 1);
        // What follows is typed afresh.
        watch.userTypes(U"g ;sig");
        EXPECT_EQ(d.launched().size(), launchedBefore + 2);
        EXPECT_EQ(backSpaces() - backSpacesBefore, c.backSpaces + 4);
    }
}

TEST_F(AbbreviationTriggerTest, WatchesOnlyWhileAMacroHasAnAbbreviation) {
    EXPECT_TRUE(watch.watching());
    d.catalogue.writeString(macroSection(1), kAbbreviation, "");
    d.catalogue.writeString(macroSection(2), kAbbreviation, "");
    trigger.reload();
    EXPECT_FALSE(watch.watching());
    EXPECT_FALSE(trigger.watching());
    // A catalogue without the key: nothing is watched, nothing runs.
    watch.userTypes(U";sig");
    EXPECT_TRUE(d.launched().empty());
    // A desktop that cannot watch leaves the trigger off.
    watch.canWatch = false;
    d.catalogue.writeString(macroSection(3), kAbbreviation, ";no");
    trigger.reload();
    EXPECT_FALSE(trigger.watching());
}

}  // namespace
}  // namespace keyloom
