// The recording pages and panel as widgets, offscreen, over the simulated desktop: a dialog
// hidden for a recording keeps its modal loop, and the panel tells its dialog when to disable
// and enable OK and Cancel.

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>

#include "core/recording/recording_control.h"
#include "core/sim_program.h"
#include "core/triggers/hotkey_router.h"
#include "ui/recording/pnl_record.h"
#include "ui/recording/record_keys_page.h"
#include "ui/recording/record_mouse_page.h"
#include "ui/recording/recording_windows.h"

namespace keyloom::ui {
namespace {

// The step is queued before exec() and so runs inside the modal loop. It hides the dialog, looks
// at it 50 ms later from that same loop, shows it again and accepts it. An Accepted result
// therefore proves that the loop outlived the hiding.
TEST(RecordingWindowsTest, ADialogHiddenForARecordingStaysInItsModalLoop) {
    QDialog dialog;
    bool hiddenWhileRunning = false;
    bool shownAgain = false;
    QTimer::singleShot(0, &dialog, [&] {
        hideForRecording(dialog);
        QTimer::singleShot(50, &dialog, [&] {
            hiddenWhileRunning = !dialog.isVisible();
            showAfterRecording(dialog);
            shownAgain = dialog.isVisible() && dialog.isModal();
            dialog.accept();
        });
    });
    // If the dialog never comes back, this timer rejects it after ten seconds, so a failure shows
    // as a wrong result and not as a test that hangs.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &dialog, [&] { dialog.reject(); });
    deadline.start(10000);
    EXPECT_EQ(dialog.exec(), QDialog::Accepted) << "the loop ended before the dialog came back";
    EXPECT_TRUE(hiddenWhileRunning);
    EXPECT_TRUE(shownAgain);
}

// SimProgram is a base class so that it is built before the members below, whose constructors take
// its journal, host and dispatcher, and is destroyed after them. For the same reason the router
// stands before the control.
class RecordingWidgetsTest : public ::testing::Test, protected testing::SimProgram {
protected:
    HotkeyRouter router{sim.hotkeys, host};
    RecordingControl control{sim.journal, router, dispatcher, dir.path().string() + "/"};
};

TEST_F(RecordingWidgetsTest, PanelReportsRecordingStartedAndStoppedOnce) {
    PnlRecord panel(control, [] { return false; });
    int started = 0;
    int stopped = 0;
    QObject::connect(&panel, &PnlRecord::recordingStarted, [&] { ++started; });
    QObject::connect(&panel, &PnlRecord::recordingStopped, [&] { ++stopped; });
    // Text left from an earlier showing must be gone after dialogShown(), so the field is filled
    // first to make the clearing visible.
    panel.mmoKeys->setPlainText("typed before");
    panel.dialogShown(MacroType::kRecordedKeys, "Mail.dat");
    EXPECT_TRUE(panel.mmoKeys->toPlainText().isEmpty());
    panel.cmdRecord->click();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(stopped, 0);
    EXPECT_FALSE(panel.cmdRecord->isEnabled());
    EXPECT_TRUE(panel.cmdStop->isEnabled());
    EXPECT_FALSE(panel.cmdPlay->isEnabled());
    EXPECT_TRUE(panel.NewRecording());
    panel.cmdStop->click();
    // Both counters are read again after the stop: stopping must not report a second start.
    EXPECT_EQ(started, 1);
    EXPECT_EQ(stopped, 1);
    EXPECT_TRUE(panel.cmdPlay->isEnabled());
    panel.cmdPlay->click();
    // An ASSERT, because the next line reads the first replay and there must be one.
    ASSERT_EQ(sim.journal.replays.size(), 1u);
    EXPECT_EQ(sim.journal.replays[0].file, panel.temporaryRecording());
}

// Where the desktop cannot record (Wayland), the pages and the panel say so and cannot start
// a recording; elsewhere they say nothing of it. Playback stays as it was.
TEST_F(RecordingWidgetsTest, WhereNothingCanBeRecordedThePagesSaySo) {
    for (const bool possible : {true, false}) {
        SCOPED_TRACE(possible ? "X11" : "Wayland");
        // Set before the pages and the panel are built, so the expectations also hold for a widget
        // that asks for it once, in its constructor.
        sim.journal.recordingPossible = possible;
        RecordKeysPage keys(control, [this] { return dir.file("Typed.dat"); });
        RecordMousePage mouse(control, [this] { return dir.file("Clicked.dat"); });
        PnlRecord panel(control, [] { return false; });
        // Each place is paired with the button that starts its recording, so one loop puts the
        // same demands on all three.
        const std::pair<QWidget*, QPushButton*> places[] = {
            {&keys, keys.cmdStartKeys}, {&mouse, mouse.cmdRecordMouse}, {&panel, panel.cmdRecord}};
        for (const auto& [place, start] : places) {
            SCOPED_TRACE(place->objectName().toStdString());
            auto* note = place->findChild<QLabel*>("lblRecordingUnavailable");
            ASSERT_NE(note, nullptr);
            EXPECT_EQ(note->text(), "Recording needs an X11 session");
            // The widgets are never shown here, so isVisible() would be false in both rounds.
            // isVisibleTo() tells whether the note would appear if its place were shown.
            EXPECT_EQ(note->isVisibleTo(place), !possible);
            EXPECT_EQ(start->isEnabled(), possible);
        }
        EXPECT_TRUE(mouse.cmdPlayMouse->isEnabled());
    }
}

TEST_F(RecordingWidgetsTest, BothPagesShowTheButtonsOfTheirOwnPlace) {
    RecordKeysPage keys(control, [this] { return dir.file("Typed.dat"); });
    RecordMousePage mouse(control, [this] { return dir.file("Clicked.dat"); });
    // After these two calls neither page has anything to play, so both Play buttons start out
    // disabled.
    control.assistantShown();
    control.newMacroOpened();
    EXPECT_FALSE(keys.cmdPlayKeys->isEnabled());
    EXPECT_FALSE(mouse.cmdPlayMouse->isEnabled());
    keys.cmdStartKeys->click();
    EXPECT_FALSE(keys.cmdStartKeys->isEnabled());
    EXPECT_TRUE(keys.cmdStopKeys->isEnabled());
    // Both pages share one control, yet a recording begun on the keys page leaves the mouse page's
    // own start button enabled.
    EXPECT_TRUE(mouse.cmdRecordMouse->isEnabled());
    keys.cmdStopKeys->click();
    EXPECT_TRUE(keys.cmdPlayKeys->isEnabled());
    EXPECT_EQ(sim.journal.journals.count(dir.file("Typed.dat")), 1u);
    mouse.optHighSpeed->setChecked(true);
    mouse.cmdRecordMouse->click();
    // The mouse recording is ended through the hotkey's entry into the control, not through a
    // button of the page; the page must be able to play afterwards all the same.
    control.stopHotkeyPressed();
    mouse.cmdPlayMouse->click();
    EXPECT_FALSE(mouse.cmdPlayMouse->isEnabled());
    ASSERT_EQ(sim.journal.replays.size(), 1u);
    EXPECT_EQ(sim.journal.replays[0].file, dir.file("Clicked.dat"));
    EXPECT_TRUE(sim.journal.replays[0].hiSpeed);
    // Play stays disabled while the replay runs. The simulated host has to be pumped until the
    // replay ends, or the buttons would have no occasion to change back.
    ASSERT_TRUE(host.pumpUntil([this] { return !sim.journal.replaying(); }));
    EXPECT_TRUE(mouse.cmdPlayMouse->isEnabled());
    EXPECT_TRUE(keys.cmdPlayKeys->isEnabled());
}

// The assistant stores the speed the page says was chosen; the page keeps its buttons to itself.
TEST_F(RecordingWidgetsTest, TheMousePageSaysWhichSpeedIsChosen) {
    RecordMousePage mouse(control, [this] { return dir.file("Clicked.dat"); });
    QSignalSpy chosen(&mouse, &RecordMousePage::speedChosen);
    mouse.optHighSpeed->click();
    mouse.optNormalSpeed->click();
    // Two clicks must give exactly two signals: one for each choice, and none for the button that
    // loses it. The argument is true for high speed.
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(0), QList<QVariant>{true});
    EXPECT_EQ(chosen.at(1), QList<QVariant>{false});
}

}  // namespace
}  // namespace keyloom::ui
