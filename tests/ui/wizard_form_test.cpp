// The Macro Assistant's form offscreen: the editor's Save and Cancel, Enter in the advanced
// macro's text, the name's length, the suspended hotkeys, and the places the recording pages
// take, down to the recording that follows the name at Finished.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "core/catalogue/catalogue.h"
#include "core/error.h"
#include "core/recording/recording_control.h"
#include "core/sim_program.h"
#include "core/triggers/hotkey_router.h"
#include "core/triggers/shortcuts.h"
#include "platform/sim/sim_keyboard.h"
#include "support/temp_dir.h"
#include "ui/app/frm_hint.h"
#include "ui/app/hints.h"
#include "ui/app/message_box.h"
#include "ui/app/program_services.h"
#include "ui/authoring/frm_execute.h"
#include "ui/authoring/frm_input_box.h"
#include "ui/authoring/frm_repeat.h"
#include "ui/authoring/frm_wait.h"
#include "ui/authoring/frm_waitfor_window.h"
#include "ui/authoring/frm_wizard.h"
#include "ui/authoring/manual_keys_page.h"
#include "ui/offscreen_hotkey_services.h"
#include "ui/triggers/hotkey_edit_services.h"

namespace keyloom::ui {
namespace {

// The program as far as the assistant asks of it: a catalogue and a home of the test's own,
// and the simulated US keyboard.
class AssistantProgram final : public ProgramServices {
public:
    // The temporary folder is declared before both members and exists when they are built. The
    // folder name ends in a slash because file names are appended to it directly.
    AssistantProgram() : m_folder(dir.path().string() + "/"), m_catalogue(dir.file("macros.ini")) {}
    Catalogue& catalogue() override { return m_catalogue; }
    const std::string& macroFolder() const override { return m_folder; }
    void updateMacroList() override {}
    // Counts the reloads and loads nothing, so a test can tell that finishing asked for the
    // hotkeys exactly once.
    void assignMacroHotKeys() override { ++hotKeyReloads; }
    void setHotKeysSuspended(bool suspended) override { m_suspended = suspended; }
    bool hotKeysSuspended() const override { return m_suspended; }
    RecordingControl& recording() override { return m_recording; }
    bool canWatchTyping() const override { return typingWatched; }
    const platform::KeyboardLayout& keyboardLayout() const override { return m_keyboard; }
    HotKeyEditServices& hotKeyEditServices() override { return m_hotKeys; }
    void slotDeleted(int) override {}
    void Shortcut_Create(TShellFolder folder, int slot) override {
        // The home lies inside the temporary folder, and each environment variable reads as unset.
        // The shortcut therefore lands below that home whatever the environment of the person
        // running the tests says.
        const UserEnvironment user{dir.file("home"),
                                   [](const std::string&) { return std::optional<std::string>(); }};
        keyloom::Shortcut_Create(folder, slot, m_catalogue,
                                 ShortcutPlaces{user, m_folder, m_folder});
    }

    testing::TempDir dir;
    int hotKeyReloads = 0;
    // False stands for a desktop that does not let the program watch typing (Wayland).
    bool typingWatched = true;

private:
    std::string m_folder;
    Catalogue m_catalogue;
    sim::SimKeyboard m_keyboard;
    OffscreenHotKeyServices m_hotKeys{m_keyboard};
    bool m_suspended = false;
    // The recorder behind the recording pages, which the assistant's own pages leave idle.
    testing::SimProgram m_sim;
    // Built from the simulated program above, and itself handed to the recording control below.
    // The order of these three members must stay as it is.
    HotkeyRouter m_router{m_sim.sim.hotkeys, m_sim.host};
    RecordingControl m_recording{m_sim.sim.journal, m_router, m_sim.dispatcher, m_folder};
};

class WizardFormTest : public ::testing::Test {
protected:
    // Controls are found by object name and type, so renaming one in a form breaks the tests that
    // ask for it; the failure prints the name that was not found.
    template <typename T>
    T* child(const char* name) {
        T* found = wizard.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QPushButton* button(const char* name) { return child<QPushButton>(name); }
    QPlainTextEdit* text() { return child<QPlainTextEdit>("mmoManKeys"); }

    // Runs `steps` inside the modal assistant that `show` opens; fails (and closes the
    // assistant) when it is still open after them.
    void whileShown(const std::function<void()>& show, const std::function<void()>& steps) {
        // Queued before show(), which does not return until the assistant closes, so the steps run
        // inside its modal loop. A failed ASSERT in the steps leaves just the steps; the check
        // after them still closes the assistant and the test goes on.
        QTimer::singleShot(0, &wizard, [&] {
            steps();
            if (wizard.isVisible()) {
                ADD_FAILURE() << "the assistant is still open";
                wizard.done(0);
            }
        });
        show();
    }

    // The text of the message box that `cause` shows, answered with `answer`; "" for none.
    QString answerMessageBox(QMessageBox::StandardButton answer,
                             const std::function<void()>& cause) {
        // The answer must be in place before the cause runs, because the box opens and is answered
        // within that call.
        MessageBox::answerNext({answer});
        cause();
        const std::vector<MessageBox::Answered> boxes = MessageBox::takeAnswered();
        return boxes.empty() ? QString() : boxes.front().text;
    }

    void pressEnterIn(QWidget* widget) {
        // The event is sent straight to the widget, so the result does not depend on which control
        // has the focus. It has been handled when sendEvent() returns.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(widget, &press);
    }

    WizardFormTest() {
        // The page is made in the constructor's body, when the catalogue, the hints and the five
        // command dialogs it is given have all been built.
        wizard.setEditorPage(new ManualKeysPage(
            program.catalogue(), hints,
            CommandDialogs{frmWait, frmRepeat, frmInputBox, frmWaitforWindow, frmExecute}));
    }

    AssistantProgram program;
    TfrmHint frmHint;
    Hints hints{program.catalogue(), frmHint};
    TfrmWait frmWait;
    TfrmRepeat frmRepeat;
    TfrmInputBox frmInputBox;
    TfrmWaitforWindow frmWaitforWindow{program.catalogue()};
    TfrmExecute frmExecute{[](QWidget*) { return QString(); }};
    // Declared last and so destroyed first, while the program it refers to and the dialogs given
    // to its editor page still exist.
    TfrmWizard wizard{program};
};

TEST_F(WizardFormTest, TheEditorSavesTheTextAndClosesWithoutSuspendingOrResumingHotkeys) {
    // The test sets this itself and reads it again at the end. An assistant that resumed the
    // hotkeys on closing, as it does after a new macro, would leave it false.
    program.setHotKeysSuspended(true);  // as the properties dialog has them while it is open
    // A value that the editor cannot deliver here, so a callback that never ran is told apart from
    // one that was given an empty text.
    std::string saved = "(not saved)";
    whileShown(
        [&] {
            wizard.editAdvancedMacro("Dear<<ENTER>>",
                                     [&](const std::string& text) { saved = text; });
        },
        [&] {
            EXPECT_EQ(text()->toPlainText(), "Dear<<ENTER>>");
            EXPECT_TRUE(button("cmdSave")->isVisible());
            EXPECT_FALSE(button("cmdNext")->isVisible());
            EXPECT_FALSE(button("cmdStepBack")->isVisible());
            EXPECT_FALSE(button("cmdFinished")->isVisible());
            EXPECT_TRUE(child<QWidget>("imgEditWizard")->isVisible());
            EXPECT_FALSE(child<QWidget>("imgWizard")->isVisible());
            // Enter never starts a line there, and with Next hidden it leads nowhere.
            pressEnterIn(text());
            EXPECT_EQ(text()->toPlainText(), "Dear<<ENTER>>");
            // appendPlainText() starts a new paragraph, which reaches the save callback as a line
            // end between the two texts.
            text()->appendPlainText("Yours");
            button("cmdSave")->click();
        });
    EXPECT_EQ(saved, "Dear<<ENTER>>\nYours");
    EXPECT_TRUE(program.hotKeysSuspended());
}

TEST_F(WizardFormTest, AFailedSaveIsReportedAndTheEditorStaysUntilCancelWhichAsksNothing) {
    int saves = 0;
    whileShown(
        [&] {
            wizard.editAdvancedMacro("x", [&](const std::string&) {
                ++saves;
                // The error's own text becomes the message, with a full stop added at its end, as
                // the expected string below shows.
                throw Error("Cannot create file /nowhere/x.key");
            });
        },
        [&] {
            EXPECT_EQ(answerMessageBox(QMessageBox::Ok, [&] { button("cmdSave")->click(); }),
                      "Cannot create file /nowhere/x.key.");
            EXPECT_TRUE(wizard.isVisible());
            // An empty result means that no box appeared at all: the editor's Cancel closes
            // without a question, unlike Cancel in the middle of a new macro.
            EXPECT_EQ(answerMessageBox(QMessageBox::Ok, [&] { button("cmdCancel")->click(); }), "");
        });
    // Cancel must not try to save again after the failed attempt.
    EXPECT_EQ(saves, 1);
}

TEST_F(WizardFormTest, ANewMacroSuspendsHotkeysUntilTheAssistantCloses) {
    whileShown([&] { wizard.newMacro(); },
               [&] {
                   EXPECT_TRUE(program.hotKeysSuspended());
                   wizard.close();  // the close box asks nothing
               });
    // Read after newMacro() has returned, so it is the closing that resumed the hotkeys.
    EXPECT_FALSE(program.hotKeysSuspended());
}

TEST_F(WizardFormTest, EnterInTheAdvancedMacrosTextPressesNext) {
    whileShown([&] { wizard.newMacro(); },
               [&] {
                   // With this choice, and no capture asked for, the macro is written as a script.
                   // The three clicks on Next leave the first page, the name page and the triggers
                   // page, the last with nothing filled in.
                   child<QRadioButton>("optRecKeys")->setChecked(true);
                   button("cmdNext")->click();
                   child<QLineEdit>("edtMacroName")->setText("Greeting");
                   button("cmdNext")->click();
                   button("cmdNext")->click();
                   ASSERT_EQ(wizard.flow().page(), WizardPage::kScript);
                   text()->setPlainText("hello<<ENTER>>");
                   // Enter has to do what Next does and must not reach the text as a line end, so
                   // the page and the unchanged text are both checked.
                   pressEnterIn(text());
                   EXPECT_EQ(wizard.flow().page(), WizardPage::kSummary);
                   EXPECT_EQ(text()->toPlainText(), "hello<<ENTER>>");
                   button("cmdFinished")->click();
               });
    // The script goes into the macro folder under the macro's name with ".key" added, exactly as
    // it was typed.
    EXPECT_EQ(program.dir.read("Greeting.key"), "hello<<ENTER>>");
    EXPECT_EQ(program.hotKeyReloads, 1);
}

TEST_F(WizardFormTest, ALaunchGetsItsShortcutAndReopenedKeepsTheChoicesButNoEntry) {
    // The steps for a complete launch macro. Name, trigger, command line, parameters and start
    // folder get values of their own, so the second opening shows which are kept and which are
    // cleared.
    const auto finishLaunch = [&] {
        child<QRadioButton>("optStartApp")->setChecked(true);
        button("cmdNext")->click();
        child<QLineEdit>("edtMacroName")->setText("Terminal");
        button("cmdNext")->click();
        child<QLineEdit>("edtTrigger")->setText("Mail");
        child<QComboBox>("cbShortCuts")->setCurrentText("In StartUp Folder");
        button("cmdNext")->click();
        child<QLineEdit>("edtCommandLine")->setText("xterm");
        child<QLineEdit>("edtParameters")->setText("-T Hello");
        child<QLineEdit>("edtStartIn")->setText("/tmp");
        button("cmdNext")->click();
        button("cmdFinished")->click();
    };
    whileShown([&] { wizard.newMacro(); }, finishLaunch);
    // The same assistant object is opened a second time. It starts again at the first page and
    // keeps the chosen type, the parameters and the start folder, but it empties the name, the
    // trigger and the command line, which belong to one macro.
    whileShown([&] { wizard.newMacro(); },
               [&] {
                   EXPECT_EQ(wizard.flow().page(), WizardPage::kStart);
                   EXPECT_TRUE(child<QRadioButton>("optStartApp")->isChecked());
                   EXPECT_EQ(child<QLineEdit>("edtMacroName")->text(), "");
                   EXPECT_EQ(child<QLineEdit>("edtTrigger")->text(), "");
                   EXPECT_EQ(child<QLineEdit>("edtCommandLine")->text(), "");
                   EXPECT_EQ(child<QLineEdit>("edtParameters")->text(), "-T Hello");
                   EXPECT_EQ(child<QLineEdit>("edtStartIn")->text(), "/tmp");
                   wizard.close();
               });
    // The three parts of a launch are stored in one value, joined by "~~": the command line, the
    // parameters and the start folder. The first macro of an empty catalogue takes slot 1.
    EXPECT_EQ(program.catalogue().readString("Macro1", "FileName"), "xterm~~-T Hello~~/tmp");
    EXPECT_EQ(program.catalogue().readString("Macro1", "Trigger"), "Mail");
    // With no variable set, the autostart folder is .config/autostart below the home, and the file
    // name is made from the macro's name.
    EXPECT_TRUE(std::filesystem::exists(
        program.dir.file("home/.config/autostart/keyloom-Terminal.desktop")));
}

TEST_F(WizardFormTest, AShortcutThatCannotBeMadeIsReportedAndTheHotkeysLoadAllTheSame) {
    // A plain file takes the place of the home folder, so no folder can be created below it and
    // making the shortcut has to fail.
    program.dir.write("home", "a file where the home folder should be");
    QString report;
    whileShown([&] { wizard.newMacro(); },
               [&] {
                   button("cmdNext")->click();
                   child<QLineEdit>("edtMacroName")->setText("Letter");
                   button("cmdNext")->click();
                   child<QComboBox>("cbShortCuts")->setCurrentText("On Desktop");
                   button("cmdNext")->click();
                   button("cmdNext")->click();
                   // Finished shows the error box while the click is still being handled, so the
                   // click is the cause passed in, and the text is kept for checking once the
                   // assistant has closed.
                   report =
                       answerMessageBox(QMessageBox::Ok, [&] { button("cmdFinished")->click(); });
               });
    EXPECT_EQ(report, QString::fromUtf8("Erreur en écriture."));
    // The failed shortcut undoes nothing: the macro's entry stays in the catalogue, and the
    // hotkeys are still loaded once.
    EXPECT_EQ(program.catalogue().readString("Macro1", "FileName"), "Letter.key");
    EXPECT_EQ(program.hotKeyReloads, 1);
}

// A page left incomplete is an error with OK; Cancel past the first page asks with Yes and No:
// No keeps the assistant, Yes leaves it.
TEST_F(WizardFormTest, ANameLeftOutIsAnErrorAndCancelAsksBeforeLeaving) {
    whileShown([&] { wizard.newMacro(); },
               [&] {
                   button("cmdNext")->click();
                   // Answered by hand instead of through answerMessageBox(), because the icon, the
                   // title and the buttons are checked as well as the text.
                   MessageBox::answerNext({QMessageBox::Ok});
                   button("cmdNext")->click();
                   std::vector<MessageBox::Answered> boxes = MessageBox::takeAnswered();
                   ASSERT_EQ(boxes.size(), 1u);
                   EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
                   EXPECT_EQ(boxes[0].title, "Error");
                   EXPECT_EQ(boxes[0].text, "Please type a name for this macro.");
                   EXPECT_EQ(boxes[0].buttons, QMessageBox::Ok);
                   // The error leaves the assistant on the page where the name is missing, so it
                   // can be filled in there.
                   EXPECT_EQ(wizard.flow().page(), WizardPage::kName);

                   MessageBox::answerNext({QMessageBox::No});
                   button("cmdCancel")->click();
                   EXPECT_TRUE(wizard.isVisible());
                   MessageBox::answerNext({QMessageBox::Yes});
                   button("cmdCancel")->click();
                   EXPECT_FALSE(wizard.isVisible());
                   // Both questions are fetched together, the one answered No and the one answered
                   // Yes, and they must look alike. The list is complete because the first box was
                   // taken out earlier.
                   boxes = MessageBox::takeAnswered();
                   ASSERT_EQ(boxes.size(), 2u);
                   for (const MessageBox::Answered& box : boxes) {
                       EXPECT_EQ(box.icon, QMessageBox::Warning);
                       EXPECT_EQ(box.title, "Warning");
                       EXPECT_TRUE(box.text.startsWith("The Macro Assistant has not finished"));
                       EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No);
                   }
               });
}

TEST_F(WizardFormTest, TheNameHoldsThirtyCharactersEvenBeyondUtf16) {
    auto* name = child<QLineEdit>("edtMacroName");
    // Each of these characters takes two UTF-16 units. The 31 make 62 units and must be cut to 30
    // characters, which is 60 units; a limit counted in units would stop at 15.
    name->setText(QString::fromUtf8("😀").repeated(31));
    EXPECT_EQ(name->text(), QString::fromUtf8("😀").repeated(30));
    // The limit is reached exactly, 29 letters and one accented letter, and nothing may be lost.
    name->setText(QString("a").repeated(29) + "é");
    EXPECT_EQ(name->text().size(), 30);
}

// The recording pages come from the recording windows; a recording made under the first name
// and finished under another becomes the final name's file.
TEST_F(WizardFormTest, ARecordingPageTakesItsPlaceAndItsRecordingFollowsTheName) {
    // An empty widget is enough for the page, since the test itself writes the recording's file
    // and calls recordingStopped() where a real page would report the end.
    auto* page = new QWidget;
    wizard.setPageWidget(WizardPage::kRecordKeystrokes, page);
    whileShown([&] { wizard.newMacro(); },
               [&] {
                   child<QRadioButton>("optRecMouse")->setChecked(true);
                   child<QRadioButton>("optCapture")->setChecked(true);
                   button("cmdNext")->click();
                   // The space at the end is deliberate: the recording's file must be "Draft.dat",
                   // without it.
                   child<QLineEdit>("edtMacroName")->setText("Draft ");
                   button("cmdNext")->click();
                   button("cmdNext")->click();
                   button("cmdNext")->click();
                   ASSERT_TRUE(page->isVisible());
                   // There is nothing to go on with yet. Next stays disabled until the assistant
                   // hears that a recording has stopped.
                   EXPECT_FALSE(button("cmdNext")->isEnabled());
                   const std::string file = wizard.recordingFile();
                   EXPECT_EQ(file, program.macroFolder() + "Draft.dat");
                   // Written between asking for the file name and reporting the stop, as a
                   // recorder would do it.
                   program.dir.write("Draft.dat", "journal");
                   wizard.recordingStopped();
                   EXPECT_TRUE(button("cmdNext")->isEnabled());
                   // Back to the name page and renamed; the recording is kept.
                   for (int page = 0; page < 3; ++page) {
                       // Four clicks on Next led from the first page to the recording page, so
                       // three steps back end on the name page.
                       button("cmdStepBack")->click();
                   }
                   child<QLineEdit>("edtMacroName")->setText("Final");
                   for (int page = 0; page < 3; ++page) {
                       button("cmdNext")->click();
                   }
                   // The stop is reported again, but no new file is written. What Final.dat holds
                   // in the end can therefore have come from Draft.dat alone.
                   wizard.recordingStopped();
                   button("cmdNext")->click();
                   button("cmdFinished")->click();
               });
    EXPECT_EQ(program.dir.read("Final.dat"), "journal");
    EXPECT_EQ(program.catalogue().readString("Macro1", "FileName"), "Final.dat");
}

// Where the desktop cannot watch typing (Wayland) the triggers page says so under the
// Abbreviation field, and what is typed into it is kept all the same: the catalogue serves X11
// sessions too. Elsewhere the page says nothing of it.
TEST_F(WizardFormTest, WhereTypingIsNotWatchedTheAbbreviationFieldSaysSoAndKeepsItsValue) {
    AssistantProgram wayland;
    // Set before the assistant is built, so the test also holds if the form asks for it once, in
    // its constructor. The fixture's own assistant was built with typing watched and serves as the
    // other case.
    wayland.typingWatched = false;
    TfrmWizard waylandWizard{wayland};
    waylandWizard.setEditorPage(new ManualKeysPage(
        wayland.catalogue(), hints,
        CommandDialogs{frmWait, frmRepeat, frmInputBox, frmWaitforWindow, frmExecute}));
    for (const auto& [assistant, watched] :
         {std::pair<TfrmWizard*, bool>{&wizard, true}, {&waylandWizard, false}}) {
        SCOPED_TRACE(watched ? "typing watched" : "typing not watched");
        auto* note = assistant->findChild<QLabel*>("lblAbbreviationUnavailable");
        auto* field = assistant->findChild<QLineEdit*>("edtAbbreviation");
        ASSERT_NE(note, nullptr);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(note->text(), "Abbreviations need an X11 session");
        // Neither assistant is open at this point, so isVisible() would be false for both. Asking
        // relative to the field's parent tells whether the note would appear with its page.
        EXPECT_EQ(note->isVisibleTo(field->parentWidget()), !watched);
        // The description gives the same note to a screen reader, and it must be empty where
        // typing is watched.
        EXPECT_EQ(field->accessibleDescription(),
                  watched ? QString() : "Abbreviations need an X11 session");
        EXPECT_TRUE(field->isEnabled());
    }

    bool finished = false;
    // whileShown() and child() work on the fixture's assistant, so the steps for this second one
    // are queued and looked up on it directly.
    QTimer::singleShot(0, &waylandWizard, [&] {
        const auto find = [&](const char* name) { return waylandWizard.findChild<QWidget*>(name); };
        const auto next = [&] { qobject_cast<QPushButton*>(find("cmdNext"))->click(); };
        qobject_cast<QRadioButton*>(find("optStartApp"))->setChecked(true);
        next();
        qobject_cast<QLineEdit*>(find("edtMacroName"))->setText("Terminal");
        next();
        // The triggers page is now really on the screen, so plain visibility can be checked here.
        EXPECT_TRUE(find("lblAbbreviationUnavailable")->isVisible());
        qobject_cast<QLineEdit*>(find("edtAbbreviation"))->setText(";term");
        next();
        qobject_cast<QLineEdit*>(find("edtCommandLine"))->setText("xterm");
        next();
        qobject_cast<QPushButton*>(find("cmdFinished"))->click();
        finished = !waylandWizard.isVisible();
        // If a step did not lead to the end, the assistant is closed here; otherwise newMacro()
        // would not return and the test would hang instead of failing.
        if (!finished) {
            waylandWizard.done(0);
        }
    });
    waylandWizard.newMacro();
    EXPECT_TRUE(finished);
    EXPECT_EQ(wayland.catalogue().readString("Macro1", "Abbreviation"), ";term");
}

}  // namespace
}  // namespace keyloom::ui
