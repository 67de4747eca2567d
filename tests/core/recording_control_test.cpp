// Recording and trial playback in the assistant's two pages and the properties dialog's panel,
// on the simulated desktop: which buttons each step leaves enabled, which windows it leaves on
// screen, what the recorder records and replays, and when the stop hotkey is held.

#include <gtest/gtest.h>

#include <tuple>

#include "core/recording/recording_control.h"
#include "core/sim_program.h"
#include "core/triggers/hotkey_router.h"

namespace keyloom {
// Outside the unnamed namespace, where the test's failure messages find it.
std::ostream& operator<<(std::ostream& out, const RecordButtons& b) {
    // Flags print as 1 or 0, so stopped buttons read {start 1, stop 0, play 1}.
    return out << "{start " << b.start << ", stop " << b.stop << ", play " << b.play << "}";
}

namespace {

// The windows the user would see, kept by the callbacks in the fixture. The defaults stand for a
// program with only its main window open, and the defaulted comparison lets a test check all three
// flags at once.
struct Screen {
    bool main = true;
    bool assistant = false;
    bool properties = false;
    bool operator==(const Screen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Screen& s) {
    return out << "{main " << s.main << ", assistant " << s.assistant << ", properties "
               << s.properties << "}";
}

// failureCaseName uses these values as indexes into its name table, so a new place or a new order
// must be carried over there.
enum class Place { kKeys, kMouse, kKeysMacro, kMouseMacro };  // pages; properties of types 2, 3
// Each state is reached through the ones before it: reach() opens the place, starts, stops and
// then plays, leaving off where the wanted state is met.
enum class State { kDesigned, kRecording, kStopped, kPlaying };
// kStop calls the control as the Stop button would, while kStopHotkey goes through the simulated
// keyboard and the router. kPlaybackEnds waits for a running replay and does not end it itself.
enum class Action { kStart, kStop, kStopHotkey, kPlay, kPlaybackEnds, kClose };

// Drives a real RecordingControl against simulated devices. The control changes windows only
// through its callbacks, which here set flags, so a test acts on a place and then compares flags,
// buttons and the simulated journal. SimProgram is a base class, so its devices exist before the
// router and control members that refer to them.
class RecordingControlTest : public ::testing::Test, protected testing::SimProgram {
protected:
    // The members are declared further down but are all constructed before this body runs, so the
    // callbacks can be attached to the control and can capture this.
    RecordingControlTest() {
        RecordingWindows& w = control.windows;
        // Besides the text, the hint keeps what was true at the moment it was shown. Looking
        // afterwards would be too late, as by then the recording has begun and the windows may be
        // hidden.
        w.showHint = [this](const std::string& text) {
            hints.push_back(text);
            hintSawRecording = control.recordingPlace().has_value();
            hintSawScreen = screen;
        };
        w.hideMainWindow = [this] { screen.main = false; };
        w.showMainWindow = [this] { screen.main = true; };
        w.hideAssistant = [this] { screen.assistant = false; };
        w.showAssistant = [this] { screen.assistant = true; };
        // Hiding the dialog reports back to the control, from inside the control's own call. A
        // mouse recording hides the dialog itself, so this report must not end it as a user's
        // closing would; the mouse_macro_start row checks that.
        w.hideProperties = [this] {
            screen.properties = false;
            control.propertiesHidden();
        };
        w.showProperties = [this] { screen.properties = true; };
        w.enableNext = [this] { nextEnabled = true; };
        w.disableNext = [this] { nextEnabled = false; };
    }

    bool isAssistant(Place place) const { return place == Place::kKeys || place == Place::kMouse; }

    // Does what the program does when the place opens: the window is shown, then the control is
    // told. The dialog also hands over the macro's type and its present recording, Old.dat, which
    // the panel replays until something new is recorded.
    void open(Place place) {
        if (isAssistant(place)) {
            screen.assistant = true;
            control.assistantShown();
            control.newMacroOpened();
            nextEnabled = false;  // the page flow disables Next on entering a recording page
        } else {
            screen.properties = true;
            control.propertiesShown(
                place == Place::kKeysMacro ? MacroType::kRecordedKeys : MacroType::kRecordedMouse,
                "Old.dat");
        }
    }

    // Performs one step the way the place offers it. The pages name their own recording file,
    // while the panel is given none and chooses the file itself.
    void act(Place place, Action action) {
        switch (action) {
            case Action::kStart:
                if (place == Place::kKeys) {
                    control.startKeystrokeRecording(dir.file("Typed.dat"));
                } else if (place == Place::kMouse) {
                    control.startMouseRecording(dir.file("Clicked.dat"));
                } else {
                    control.startPanelRecording();
                }
                // Gives the recorder something to take down after the start. When the start has
                // failed, this input arrives with no recording running.
                sim.journal.input("live input");
                break;
            case Action::kStop:
                if (place == Place::kKeys) {
                    control.stopKeystrokeRecording();
                } else if (place == Place::kMouse) {
                    control.stopMouseRecording();
                } else {
                    control.stopPanelRecording();
                }
                break;
            case Action::kStopHotkey:
                sim.hotkeys.press(
                    platform::hotkey_modifier::kControl | platform::hotkey_modifier::kShift,
                    platform::vk::kF12);
                // Lets the program deal with the key press before the test looks at the result.
                host.processPendingEvents();
                break;
            case Action::kPlay:
                if (place == Place::kKeys) {
                    control.playKeystrokeRecording();
                } else if (place == Place::kMouse) {
                    // The page takes the chosen speed from its caller: high here, while the panel
                    // below is played at recorded speed. ReplayTest covers the other choices.
                    control.playMouseRecording(true);
                } else {
                    control.playPanelRecording(false);
                }
                break;
            case Action::kPlaybackEnds:
                // A failed ASSERT leaves only act(), not the test that called it, so the
                // expectations after it still run.
                ASSERT_TRUE(host.pumpUntil([this] { return !sim.journal.replaying(); }));
                break;
            case Action::kClose:
                // The window is gone before the control hears of it, since the user closed it and
                // not the control. For the dialog the order is hidden first, then closed.
                if (isAssistant(place)) {
                    screen.assistant = false;
                    control.assistantClosed();
                } else {
                    screen.properties = false;
                    control.propertiesHidden();
                    control.propertiesClosed();
                }
                break;
        }
    }

    // Brings a place into a state the way a user does.
    void reach(Place place, State state) {
        // The place is always opened, even for kDesigned, as the stop hotkey and the panel's type
        // depend on it.
        open(place);
        if (state == State::kDesigned) {
            return;
        }
        act(place, Action::kStart);
        if (state == State::kRecording) {
            return;
        }
        // A mouse recording hides the windows, so the user has no Stop button to click and must
        // press the stop keys. The keystroke places stay on screen and use the button.
        act(place, hidesWindows(place) ? Action::kStopHotkey : Action::kStop);
        if (state == State::kPlaying) {
            act(place, Action::kPlay);
        }
    }

    // Only recordings that include the mouse hide the windows, whether from the page or from the
    // dialog.
    bool hidesWindows(Place place) const {
        return place == Place::kMouse || place == Place::kMouseMacro;
    }

    // The pages record into the files that act() names. Both kinds of panel recording go to
    // ~temp.dat, so the macro's own file stays untouched while the dialog is open.
    std::string recordingFile(Place place) const {
        switch (place) {
            case Place::kKeys:
                return dir.file("Typed.dat");
            case Place::kMouse:
                return dir.file("Clicked.dat");
            default:
                return dir.file("~temp.dat");
        }
    }

    // Both properties places share one panel, while each assistant page has its own buttons.
    const RecordButtons& buttons(Place place) const {
        switch (place) {
            case Place::kKeys:
                return control.keystrokePage();
            case Place::kMouse:
                return control.mousePage();
            default:
                return control.panel();
        }
    }

    // The control uses the router, so the router must be declared first: it is then built earlier
    // and destroyed later.
    HotkeyRouter router{sim.hotkeys, host};
    RecordingControl control{sim.journal, router, dispatcher, dir.path().string() + "/"};
    Screen screen;
    bool nextEnabled = false;
    std::vector<std::string> hints;
    // Written by the showHint callback and read by the test of the hints' timing.
    bool hintSawRecording = false;
    Screen hintSawScreen;
};

// One step: open the place, bring it to the state before, perform the action, then compare
// everything from the buttons on.
struct Case {
    const char* name;
    Place place;
    State before;
    Action action;
    RecordButtons buttons;
    bool nextOrOkEnabled;  // the assistant's Next, or the dialog's OK and Cancel
    Screen screen;
    bool recording;
    bool stopHotkeyHeld;
};

// The order is start, stop, play. While recording only Stop can be pressed, and during a page's
// playback only Start.
constexpr RecordButtons kRecordingButtons{false, true, false};
constexpr RecordButtons kStoppedButtons{true, false, true};
constexpr RecordButtons kReplayingButtons{true, false, false};
constexpr Screen kAssistantShown{true, true, false};
constexpr Screen kPropertiesShown{true, false, true};
// The main window goes too, so a mouse recording has the whole desktop to itself.
constexpr Screen kAllHidden{false, false, false};

// The stop hotkey is held as long as a place is open, recording or not, so only the closing rows
// expect it released. Closing during a recording stops it but does not enable Next or bring back
// hidden windows: mouse_close_stops ends with nothing on screen. The stop keys on the mouse page
// act as a stop even when nothing was recorded. During playback a page disables Play, while the
// panel keeps its stopped buttons.
const Case kCases[] = {
    // The keystroke page hides nothing.
    {"keys_start", Place::kKeys, State::kDesigned, Action::kStart, kRecordingButtons, false,
     kAssistantShown, true, true},
    {"keys_stop", Place::kKeys, State::kRecording, Action::kStop, kStoppedButtons, true,
     kAssistantShown, false, true},
    {"keys_stop_hotkey", Place::kKeys, State::kRecording, Action::kStopHotkey, kStoppedButtons,
     true, kAssistantShown, false, true},
    {"keys_close_stops",
     Place::kKeys,
     State::kRecording,
     Action::kClose,
     kStoppedButtons,
     false,
     {true, false, false},
     false,
     false},
    {"keys_play", Place::kKeys, State::kStopped, Action::kPlay, kReplayingButtons, true,
     kAssistantShown, false, true},
    {"keys_playback_ends", Place::kKeys, State::kPlaying, Action::kPlaybackEnds, kStoppedButtons,
     true, kAssistantShown, false, true},
    // The mouse page hides the list and the assistant until the stop keys.
    {"mouse_start", Place::kMouse, State::kDesigned, Action::kStart, kRecordingButtons, false,
     kAllHidden, true, true},
    {"mouse_stop_hotkey", Place::kMouse, State::kRecording, Action::kStopHotkey, kStoppedButtons,
     true, kAssistantShown, false, true},
    {"mouse_stop_button", Place::kMouse, State::kRecording, Action::kStop, kStoppedButtons, true,
     kAssistantShown, false, true},
    {"mouse_hotkey_without_recording", Place::kMouse, State::kDesigned, Action::kStopHotkey,
     kStoppedButtons, true, kAssistantShown, false, true},
    {"mouse_close_stops", Place::kMouse, State::kRecording, Action::kClose, kStoppedButtons, false,
     kAllHidden, false, false},
    {"mouse_play", Place::kMouse, State::kStopped, Action::kPlay, kReplayingButtons, true,
     kAssistantShown, false, true},
    {"mouse_playback_ends", Place::kMouse, State::kPlaying, Action::kPlaybackEnds, kStoppedButtons,
     true, kAssistantShown, false, true},
    // The properties dialog: OK and Cancel wait for the stop; Playback stays as it is.
    {"keys_macro_start", Place::kKeysMacro, State::kDesigned, Action::kStart, kRecordingButtons,
     false, kPropertiesShown, true, true},
    {"keys_macro_stop", Place::kKeysMacro, State::kRecording, Action::kStop, kStoppedButtons, true,
     kPropertiesShown, false, true},
    {"keys_macro_close_stops",
     Place::kKeysMacro,
     State::kRecording,
     Action::kClose,
     kStoppedButtons,
     true,
     {true, false, false},
     false,
     false},
    {"keys_macro_play", Place::kKeysMacro, State::kStopped, Action::kPlay, kStoppedButtons, true,
     kPropertiesShown, false, true},
    {"mouse_macro_start", Place::kMouseMacro, State::kDesigned, Action::kStart, kRecordingButtons,
     false, kAllHidden, true, true},
    {"mouse_macro_stop_hotkey", Place::kMouseMacro, State::kRecording, Action::kStopHotkey,
     kStoppedButtons, true, kPropertiesShown, false, true},
    {"mouse_macro_play", Place::kMouseMacro, State::kStopped, Action::kPlay, kStoppedButtons, true,
     kPropertiesShown, false, true},
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// The fixture already derives from ::testing::Test, so the parameter comes through
// WithParamInterface. TestWithParam would bring in Test a second time.
class RecordingStepTest : public RecordingControlTest,
                          public ::testing::WithParamInterface<Case> {};

TEST_P(RecordingStepTest, ButtonsAndWindowsFollowTheStep) {
    const Case& c = GetParam();
    reach(c.place, c.before);
    act(c.place, c.action);
    EXPECT_EQ(buttons(c.place), c.buttons);
    // Next is known only from the callbacks, so the fixture's flag is read; OK and Cancel are
    // asked of the control itself.
    EXPECT_EQ(isAssistant(c.place) ? nextEnabled : control.okCancelEnabled(), c.nextOrOkEnabled);
    EXPECT_EQ(screen, c.screen);
    EXPECT_EQ(control.recordingPlace().has_value(), c.recording);
    // Counts registrations instead of asking for the key, so a hotkey registered twice or left
    // behind after closing fails as well.
    EXPECT_EQ(sim.hotkeys.registrationCount(), c.stopHotkeyHeld ? 1u : 0u);
    // When a replay has run to its end, the control must also have left the result in the
    // program's shared state.
    if (c.action == Action::kPlaybackEnds) {
        EXPECT_EQ(state.FinishStatus, "True");
        EXPECT_TRUE(state.PlaybackDone);
    }
}

// Names the tests after the rows. GoogleTest accepts only letters, digits and underscores here,
// and each name must be unique.
INSTANTIATE_TEST_SUITE_P(Table, RecordingStepTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What each Playback replays, and at which speed.
struct ReplayCase {
    // The two speeds are separate because they can differ: highSpeedChosen is what the user
    // picked, hiSpeed what the player must be told.
    const char* name;
    Place place;
    bool recordFirst;
    bool highSpeedChosen;
    const char* file;
    bool hiSpeed;
};

void PrintTo(const ReplayCase& c, std::ostream* out) {
    *out << c.name;
}

class ReplayTest : public RecordingControlTest, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(ReplayTest, PlaybackReplaysTheRecordingOfItsPlace) {
    const ReplayCase& c = GetParam();
    // Without a recording first, the place is only opened, so Playback must fall back on the
    // macro's existing file.
    reach(c.place, c.recordFirst ? State::kStopped : State::kDesigned);
    if (c.recordFirst) {
        // Separates a recording that was never made from a replay that picked the wrong file.
        EXPECT_EQ(sim.journal.journals.count(dir.file(c.file)), 1u) << "nothing recorded";
    }
    if (c.place == Place::kMouse) {
        control.playMouseRecording(c.highSpeedChosen);
    } else if (c.place == Place::kKeys) {
        control.playKeystrokeRecording();
    } else {
        control.playPanelRecording(c.highSpeedChosen);
    }
    // This must be an ASSERT, as the lines below read the first replay and would run past the end
    // of an empty list.
    ASSERT_EQ(sim.journal.replays.size(), 1u);
    EXPECT_EQ(sim.journal.replays[0].file, dir.file(c.file));
    EXPECT_EQ(sim.journal.replays[0].hiSpeed, c.hiSpeed);
}

// Keystrokes replay at high speed whatever was chosen: keys_macro_its_file passes false and
// expects true. Mouse recordings follow the choice. In the dialog the file changes from Old.dat to
// ~temp.dat once something has been recorded.
INSTANTIATE_TEST_SUITE_P(
    Places, ReplayTest,
    ::testing::Values(
        ReplayCase{"keys_page_at_high_speed", Place::kKeys, true, false, "Typed.dat", true},
        ReplayCase{"mouse_page_recorded_speed", Place::kMouse, true, false, "Clicked.dat", false},
        ReplayCase{"mouse_page_high_speed", Place::kMouse, true, true, "Clicked.dat", true},
        ReplayCase{"keys_macro_its_file", Place::kKeysMacro, false, false, "Old.dat", true},
        ReplayCase{"keys_macro_new_recording", Place::kKeysMacro, true, false, "~temp.dat", true},
        ReplayCase{"mouse_macro_its_file", Place::kMouseMacro, false, true, "Old.dat", true},
        ReplayCase{"mouse_macro_new_recording", Place::kMouseMacro, true, false, "~temp.dat",
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// A recording whose file cannot be written (a full disk) fails at its start, while it runs or
// at its stop, in a place that has or has not recorded before.
enum class Failure { kAtStart, kWhileRecording, kAtStop };

using FailureCase = std::tuple<Place, Failure, bool>;

// Both tables are indexed by the enum values, so their order must match the enums. kMouseMacro,
// kAtStop and true give mouse_macro_at_stop_after_a_recording.
std::string failureCaseName(const ::testing::TestParamInfo<FailureCase>& info) {
    static const char* const places[] = {"keys", "mouse", "keys_macro", "mouse_macro"};
    static const char* const failures[] = {"at_start", "while_recording", "at_stop"};
    const auto [place, failure, recordedBefore] = info.param;
    return std::string(places[static_cast<int>(place)]) + "_" +
           failures[static_cast<int>(failure)] + (recordedBefore ? "_after_a_recording" : "");
}

class RecordingFailureTest : public RecordingControlTest,
                             public ::testing::WithParamInterface<FailureCase> {};

// Whenever the disk fills up, the outcome must be the same: one error, no file, the windows as
// before and no recording to finish with. What differs is the fallback, as a page has nothing left
// to play while the dialog still has the macro's old file.
TEST_P(RecordingFailureTest, PutsThePlaceBackAsBeforeTheStartWithoutARecording) {
    const auto [place, failure, recordedBefore] = GetParam();
    reach(place, recordedBefore ? State::kStopped : State::kDesigned);
    // Taken after reach(), when an earlier mouse recording has already brought its windows back.
    const Screen before = screen;
    if (failure == Failure::kAtStart) {
        sim.journal.diskFull = true;
    }
    act(place, Action::kStart);
    if (failure == Failure::kWhileRecording) {
        sim.journal.diskFull = true;
        // A full disk shows only when something is written, so more input is needed to make the
        // running recording fail. The pending events are then handled so that the failure reaches
        // the control.
        sim.journal.input("more input");
        host.processPendingEvents();
    }
    if (failure == Failure::kAtStop) {
        sim.journal.diskFull = true;
        act(place, hidesWindows(place) ? Action::kStopHotkey : Action::kStop);
    }

    // Exactly one message may appear: a failure must not be reported again while the place is put
    // back.
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_NE(host.errors[0].find("No space left on device"), std::string::npos) << host.errors[0];
    // With an earlier recording this also means that the old journal is gone, since the new start
    // used the same file name.
    EXPECT_EQ(sim.journal.journals.count(recordingFile(place)), 0u) << "the file stayed";
    EXPECT_FALSE(control.recordingPlace().has_value());
    EXPECT_EQ(screen, before);
    // The place is still open after the failure, so its stop hotkey stays registered.
    EXPECT_EQ(sim.hotkeys.registrationCount(), 1u);
    if (isAssistant(place)) {
        // Playback is off even if it was enabled by an earlier recording, as that file no longer
        // exists.
        EXPECT_EQ(buttons(place), (RecordButtons{true, false, false}));
        EXPECT_FALSE(nextEnabled) << "Next would finish a macro without its recording";
        return;
    }
    // The panel keeps Playback enabled because Old.dat was never written to; the replay at the end
    // proves that it is the file used.
    EXPECT_EQ(buttons(place), kStoppedButtons);
    EXPECT_TRUE(control.okCancelEnabled());
    EXPECT_FALSE(control.NewRecording()) << "OK would put a missing file in the macro's place";
    control.playPanelRecording(false);
    EXPECT_EQ(sim.journal.replays.back().file, dir.file("Old.dat"));
}

// Every place meets every moment of failure, with and without an earlier recording: 4 x 3 x 2 = 24
// tests.
INSTANTIATE_TEST_SUITE_P(
    Places, RecordingFailureTest,
    ::testing::Combine(
        ::testing::Values(Place::kKeys, Place::kMouse, Place::kKeysMacro, Place::kMouseMacro),
        ::testing::Values(Failure::kAtStart, Failure::kWhileRecording, Failure::kAtStop),
        ::testing::Bool()),
    failureCaseName);

TEST_F(RecordingControlTest, HintsComeBeforeWhatTheyAnnounce) {
    for (const Place place : {Place::kKeys, Place::kMouse}) {
        // Both pages run on one fixture, so the hints and the windows left by the first pass are
        // cleared before the second.
        hints.clear();
        screen = {};
        reach(place, State::kRecording);
        ASSERT_EQ(hints.size(), 1u);
        // At the moment of the hint no recording may be running and the assistant must still be
        // visible. On the mouse page this means that the hint comes before the windows are hidden,
        // or the user would not learn how to stop.
        EXPECT_FALSE(hintSawRecording);
        EXPECT_EQ(hintSawScreen, kAssistantShown);
        // Searching backwards from position 0 can match only at the start, so this checks how the
        // hint begins and leaves the rest of its wording free.
        EXPECT_EQ(hints[0].rfind("When you close this box, Keyloom will ", 0), 0u) << hints[0];
        // Ends the recording, so the next page starts with nothing running.
        control.stopHotkeyPressed();
    }
}

TEST_F(RecordingControlTest, ANewMacroStartsWithBothPlaybacksDisabledAndTheOtherButtonsAsLeft) {
    // Leaves the mouse page with Playback enabled. The keystroke recording that follows is cut off
    // by closing, so both pages have something to reset when the next macro opens.
    reach(Place::kMouse, State::kStopped);
    control.startKeystrokeRecording(dir.file("Typed.dat"));
    control.assistantClosed();  // ends the keystroke recording
    open(Place::kKeys);
    EXPECT_EQ(control.keystrokePage(), (RecordButtons{true, false, false}));
    // The mouse page is reset although the keystroke page was opened: its buttons go from {1, 0,
    // 1} to {1, 0, 0}.
    EXPECT_EQ(control.mousePage(), (RecordButtons{true, false, false}));
    EXPECT_FALSE(control.AssistantRecording());
}

// The recorder is told which key combinations mean stop, and the set must change with the way a
// recording runs and ends. The table compares it once during the recording and once as it stood
// when the recorder was stopped.
TEST_F(RecordingControlTest, TheStopKeysAndTheStopButtonsMnemonicAreTheRecordersStopCombinations) {
    using StopKeys = platform::JournalRecorder::StopKeys;
    using namespace platform::hotkey_modifier;
    const StopKeys hotkey{kControl | kShift, platform::vk::kF12};
    const StopKeys mnemonic{kAlt, 'R'};
    // Before any recording only the hotkey is set; the mnemonic is added when a keystroke
    // recording starts.
    EXPECT_EQ(sim.journal.StopCombinations, std::vector{hotkey});
    // This local Case hides the table type of the same name above. whileRecording is the set after
    // the start, atTheStop the set in force when the recorder stopped.
    struct Case {
        const char* name;
        std::function<void()> start, stop;
        std::vector<StopKeys> whileRecording, atTheStop;
    };
    // Alt+R remains in the set at the stop only when it was the key that stopped the recording.
    // After a click or the stop keys it must be taken out before the recorder stops. A mouse
    // recording never has it, as its Stop button is hidden.
    const Case cases[] = {
        {"keystrokes stopped by Alt+R",
         [&] { control.startKeystrokeRecording(dir.file("a.dat")); },
         [&] { control.stopKeystrokeRecording(StopPress::kMnemonic); },
         {hotkey, mnemonic},
         {hotkey, mnemonic}},
        {"keystrokes stopped by a click",
         [&] { control.startKeystrokeRecording(dir.file("a.dat")); },
         [&] { control.stopKeystrokeRecording(); },
         {hotkey, mnemonic},
         {hotkey}},
        {"keystrokes stopped by the stop keys",
         [&] { control.startKeystrokeRecording(dir.file("a.dat")); },
         [&] { control.stopHotkeyPressed(); },
         {hotkey, mnemonic},
         {hotkey}},
        {"mouse and keyboard",
         [&] { control.startMouseRecording(dir.file("m.dat")); },
         [&] { control.stopHotkeyPressed(); },
         {hotkey},
         {hotkey}},
    };
    // One control runs all the rows in turn, so each start must also set up the combinations
    // afresh after the stop before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.start();
        EXPECT_EQ(sim.journal.StopCombinations, c.whileRecording);
        c.stop();
        EXPECT_EQ(sim.journal.stoppedWith, c.atTheStop);
    }
}

// While the recording counts as new, Playback uses ~temp.dat. Once the dialog has cleared it, the
// panel must go back to Old.dat, although nothing else was opened or closed in between.
TEST_F(RecordingControlTest, APropertiesRecordingIsNewUntilTheDialogClearsIt) {
    reach(Place::kKeysMacro, State::kStopped);
    EXPECT_TRUE(control.NewRecording());
    control.clearNewRecording();
    control.playPanelRecording(false);
    EXPECT_EQ(sim.journal.replays.back().file, dir.file("Old.dat"));
}

}  // namespace
}  // namespace keyloom
