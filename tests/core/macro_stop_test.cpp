// The user's Esc stops every running macro, on the simulated desktop: whatever the macro is
// doing at the moment, it ends within a few pumps, types nothing more, holds no key, reports
// nothing and counts as ended for /CLOSE; [Main] StopOnEscape=0 turns this off.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/command_line.h"
#include "core/catalogue/macro_files.h"
#include "core/playback/interpreter.h"
#include "core/sim_program.h"

namespace keyloom {
namespace {

class MacroStopTest : public ::testing::Test, protected testing::SimProgram {
protected:
    MacroStopTest() {
        TSendKey::resetProcessState();
        dispatcher.setScriptPlayer(interpreter);
        sim.journal.OnFinished = [this](bool userCancel) { dispatcher.replayFinished(userCancel); };
        dispatcher.macroStop().onEscapeStopsChanged = [this](bool stops) {
            escapeStopsChanges.push_back(stops);
            typedWhenTheWatchChanged.push_back(sim.keyboard.typedText());
        };
        addAdvanced(kMainSlot, "Main", "");
        addAdvanced(kInnerSlot, "Inner", "<<REP100000>>i<<ENDREP>>");
        addSlot(kReplaySlot, "Replay", MacroType::kRecordedMouse, "replay.dat", 0, "");
        catalogue.writeInteger("Macro3", "Speed", 1);  // one event per pump
        sim.journal.journals[dir.path().string() + "/replay.dat"] =
            std::vector<std::string>(100'000, "move");
        addAdvanced(kAfterSlot, "After", "ok");
    }
    ~MacroStopTest() override { TSendKey::resetProcessState(); }

    void runMain(const std::string& script) {
        dir.write("Main.key", script);
        dispatcher.ProcessHotKey(kMainSlot);
    }

    static constexpr int kMainSlot = 1;
    static constexpr int kInnerSlot = 2;
    static constexpr int kReplaySlot = 3;
    static constexpr int kAfterSlot = 4;

    TSendKey sender{sim.keyboard, sim.keyboard, host};
    ScriptInterpreter interpreter{host, sender, catalogue, dispatcher, state, sim.desktop, nullptr};
    std::vector<bool> escapeStopsChanges;
    std::vector<std::string> typedWhenTheWatchChanged;
};

struct StopCase {
    const char* doing;
    std::string script;
    std::int64_t escapeAtMs;
    const char* typedBefore;  // what the macro has typed when the Esc comes
    // The Esc reaches only the replay, as on X11 where a replay's Esc is the replay's to cancel.
    bool onlyTheReplayHearsIt = false;
};

TEST_F(MacroStopTest, TheUsersEscStopsWhateverTheMacroIsDoing) {
    const StopCase cases[] = {
        {"typing", std::string(5000, 'a') + "Z", 200, nullptr},
        {"a repeat", "<<REP100000>>b<<ENDREP>>Z", 200, nullptr},
        {"a pause", "x<<SECS60>>Z", 2000, "x"},
        {"a minute pause", "x<<MINS5>>Z", 2000, "x"},
        {"a wait for a window", "x<<LOOKFOR:Never~~SECS:60>>Z", 2500, "x"},
        // "x" is typed by 10 ms; the box's modal loop serves the pump at 20 ms.
        {"an input box", "x<<INPUT:Name>><<WRITEVALUE>>Z", 15, "x"},
        {"a chained macro", "a<<RUN:Inner>>Z", 200, nullptr},
        // The watch starts with the first step's end, or before the step waits.
        {"a pause at the start", "<<SECS60>>Z", 2000, ""},
        {"a wait for a window at the start", "<<LOOKFOR:Never~~SECS:60>>Z", 2500, ""},
        {"an input box at the start", "<<INPUT:Name>>Z", 5, ""},
        // The script goes on while the replay plays; its end waits for the replay.
        {"a replay", "a<<RUN:Replay>>Z", 300, "aZ"},
        {"a replay", "a<<RUN:Replay>>Z", 300, "aZ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.doing);
        sim.keyboard.clear();
        sim.journal.played.clear();
        host.inputAnswers = {"value"};
        host.inputBoxesClosed = 0;
        state.FinishStatus.clear();
        const std::int64_t start = host.elapsedMs();
        if (c.onlyTheReplayHearsIt) {
            host.post([this] { sim.journal.cancelByUser(); }, c.escapeAtMs);
        } else {
            sim.userKeys.pressEscapeAt(start + c.escapeAtMs);
        }
        runMain(c.script);

        EXPECT_LE(host.elapsedMs() - start, c.escapeAtMs + 50);
        const std::string typed = sim.keyboard.typedText();
        if (c.typedBefore != nullptr) {
            EXPECT_EQ(typed, c.typedBefore);
        } else {
            EXPECT_FALSE(typed.empty());
            EXPECT_EQ(typed.find('Z'), std::string::npos) << typed;
        }
        EXPECT_TRUE(sim.keyboard.keysLeftDown().empty());
        EXPECT_TRUE(host.errors.empty());
        EXPECT_EQ(state.FinishStatus, "NoRecord");  // a pending /CLOSE goes ahead
        EXPECT_FALSE(sim.userKeys.watching());
        EXPECT_FALSE(sim.journal.replaying());
        EXPECT_LT(sim.journal.played.size(), 100u);
        EXPECT_EQ(host.inputBoxesClosed,
                  std::string(c.doing).find("input box") != std::string::npos ? 1 : 0);

        // Nothing of the stop is left for the next macro.
        host.pumpUntil([] { return false; }, 100);
        sim.keyboard.clear();
        dispatcher.ProcessHotKey(kAfterSlot);
        EXPECT_EQ(sim.keyboard.typedText(), "ok");
    }
}

TEST_F(MacroStopTest, TheStopEndsTheMacrosThatOtherTriggersStartedInsideTheRunning) {
    // A macro that a window trigger or a second start runs while another pauses runs inside
    // it, from an event handler: the stop ends both, and reaches the handler's caller not at
    // all (on the real event loop, it would be an unexpected error).
    bool escapedTheHandler = false;
    host.post(
        [&] {
            try {
                dispatcher.ProcessHotKey(kInnerSlot);
            } catch (...) {
                escapedTheHandler = true;
            }
        },
        100);
    sim.userKeys.pressEscapeAt(300);
    runMain("x<<SECS60>>Z");
    EXPECT_LE(host.elapsedMs(), 350);
    EXPECT_FALSE(escapedTheHandler);
    EXPECT_EQ(sim.keyboard.typedText().find('Z'), std::string::npos);
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(MacroStopTest, WithStopOnEscapeOffTheMacroPlaysToItsEnd) {
    catalogue.writeInteger("Main", "StopOnEscape", 0);
    sim.userKeys.pressEscapeAt(100);
    runMain(std::string(50, 'a') + "Z");
    EXPECT_EQ(sim.keyboard.typedText(), std::string(50, 'a') + "Z");
    EXPECT_TRUE(escapeStopsChanges.empty());
}

TEST_F(MacroStopTest, TheWatchRunsOnlyWhileAMacroRuns) {
    sim.userKeys.pressEscapeAt(0);  // no macro runs: nothing to stop, nothing kept for later
    host.pumpUntil([] { return false; }, 50);
    EXPECT_FALSE(sim.userKeys.watching());
    runMain("a<<RUN:After>>b");
    EXPECT_EQ(sim.keyboard.typedText(), "aokb");
    EXPECT_FALSE(sim.userKeys.watching());
    // Told once for the outermost run, not for the macro it ran; the first key goes out
    // without waiting for the watch to start.
    EXPECT_EQ(escapeStopsChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(typedWhenTheWatchChanged, (std::vector<std::string>{"a", "aokb"}));
}

TEST_F(MacroStopTest, APrefixLeftPendingByTheStopDoesNotReachTheNextMacro) {
    // Each key of the body takes a pump: one of the two moments stops the macro with Ctrl
    // pending.
    for (const std::int64_t after : {100, 110}) {
        SCOPED_TRACE(after);
        sim.userKeys.pressEscapeAt(host.elapsedMs() + after);
        runMain("<<REP100000>>b<<CTRL>><<ENDREP>>");
        sim.keyboard.clear();
        dispatcher.ProcessHotKey(kAfterSlot);
        EXPECT_EQ(sim.keyboard.typedText(), "ok");
    }
}

TEST_F(MacroStopTest, AStoppedMacroLetsAPendingCloseEndTheProgram) {
    dir.write("Main.key", std::string(5000, 'a'));
    sim.userKeys.pressEscapeAt(100);
    DoCommandLine({"Main", "/CLOSE"}, catalogue, dispatcher, host, state);
    EXPECT_LT(sim.keyboard.typedText().size(), 5000u);
    EXPECT_TRUE(closeCheckPasses(state));
}

}  // namespace
}  // namespace keyloom
