// The advanced macro editor page on the offscreen platform: its items insert their tokens
// through the clipboard where the selection or caret is, hints come first only when they are
// on, the command dialogs and input boxes write their commands, and Enter presses the button
// connected to the text area.

#include "ui/authoring/manual_keys_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

#include "core/catalogue/settings.h"
#include "modal_watch.h"
#include "support/temp_dir.h"
#include "ui/app/frm_hint.h"
#include "ui/authoring/frm_execute.h"
#include "ui/authoring/frm_input_box.h"
#include "ui/authoring/frm_repeat.h"
#include "ui/authoring/frm_wait.h"
#include "ui/authoring/frm_waitfor_window.h"

namespace keyloom::ui {
namespace {

using authoring::EditorButton;
using testing::ModalWatch;

class ManualKeysPageTest : public ::testing::Test {
protected:
    // Focus takes effect only in the active window, so the page is shown and activated before its
    // text area asks for it.
    void SetUp() override {
        page.show();
        page.activateWindow();
        page.mmoManKeys.setFocus();
    }

    void setHints(bool on) { writeSetting(catalogue, settings::kShowHints, on); }

    // The text with the caret at `caret`, or the range [from, caret) selected.
    void setText(const QString& text, int caret, int from = -1) {
        page.mmoManKeys.setPlainText(text);
        QTextCursor cursor = page.mmoManKeys.textCursor();
        // The anchor goes down first and the caret is then moved away from it. With caret 6 and
        // from 3, "XYZ" of "abcXYZdef" is selected; with 3 and 6 the same range is selected
        // backwards. A negative `from` puts both at the caret, which selects nothing.
        cursor.setPosition(from < 0 ? caret : from);
        cursor.setPosition(caret, QTextCursor::KeepAnchor);
        page.mmoManKeys.setTextCursor(cursor);
    }

    // Triggers the action without opening the menu. The call returns once the item's work is done,
    // including any modal dialog it runs, so a test that expects a dialog must have its ModalWatch
    // in place first. The index counts the menu's actions from 0. A failed ASSERT leaves only this
    // helper, and the test goes on.
    void choose(EditorButton button, int index) {
        QMenu* menu = page.menuButton(button).menu();
        ASSERT_NE(menu, nullptr);
        ASSERT_LT(index, menu->actions().size());
        menu->actions()[index]->trigger();
    }

    QString text() const { return page.mmoManKeys.toPlainText(); }

    keyloom::testing::TempDir folder;
    Catalogue catalogue{folder.file("macros.ini")};
    TfrmHint frmHint;
    Hints hints{catalogue, frmHint};
    TfrmWait frmWait;
    TfrmRepeat frmRepeat;
    TfrmInputBox frmInputBox;
    TfrmWaitforWindow frmWaitforWindow{catalogue};
    // Stands for the user's pick in the file chooser. The function given to frmExecute reads it
    // when called, so a test may set it just before pressing Browse.
    QString chosenFile;
    TfrmExecute frmExecute{[this](QWidget*) { return chosenFile; }};
    // Declared last because it refers to the catalogue, the hints and all five dialogs; it is also
    // the first to be destroyed.
    ManualKeysPage page{
        catalogue, hints,
        CommandDialogs{frmWait, frmRepeat, frmInputBox, frmWaitforWindow, frmExecute}};
};

TEST_F(ManualKeysPageTest, ATokenReplacesTheSelectionOrGoesInAtTheCaret) {
    setHints(false);
    struct Case {
        EditorButton button;
        int index;
        QString token;
        QString text;
        int from, caret;  // from < 0: nothing selected
        QString expected;
    };
    // The first two rows select the same range from opposite ends and must give the same result.
    // The others cover a caret inside a line, an empty text, the end of the text, the start of a
    // second line, and a selection of the whole text.
    const Case cases[] = {
        {EditorButton::kSpecialKeys, 11, "<<F5>>", "abcXYZdef", 3, 6, "abc<<F5>>def"},
        {EditorButton::kSpecialKeys, 11, "<<F5>>", "abcXYZdef", 6, 3, "abc<<F5>>def"},
        {EditorButton::kSpecialKeys, 6, "<<ENTER>>", "Hello World", -1, 5, "Hello<<ENTER>> World"},
        {EditorButton::kMoreKeys, 8, "<<RIGHT>>", "", -1, 0, "<<RIGHT>>"},
        {EditorButton::kDateTime, 0, "<<SHORTDATE>>", "on ", -1, 3, "on <<SHORTDATE>>"},
        {EditorButton::kRepeat, 1, "<<ENDREP>>", "ab\ncd", -1, 3, "ab\n<<ENDREP>>cd"},
        {EditorButton::kMisc, 1, "<<WRITEVALUE>>", "x", 0, 1, "<<WRITEVALUE>>"},
    };
    for (const Case& c : cases) {
        // The first two rows insert the same token, so without this reset the clipboard check
        // could pass on what the row before had left there.
        QApplication::clipboard()->setText("what the clipboard held before");
        setText(c.text, c.caret, c.from);
        choose(c.button, c.index);
        EXPECT_EQ(text(), c.expected) << c.text.toStdString();
        EXPECT_EQ(QApplication::clipboard()->text(), c.token);
        // The caret stands after the token, nothing selected.
        const int start = c.from < 0 ? c.caret : std::min(c.from, c.caret);
        // For "abcXYZdef" with 3 and 6, the start is 3 and "<<F5>>" has 6 characters, so the caret
        // must stand at 9. The backwards row gives 9 as well, as the lower end counts.
        EXPECT_EQ(page.mmoManKeys.textCursor().position(), start + c.token.size());
        EXPECT_FALSE(page.mmoManKeys.textCursor().hasSelection());
    }
}

// Had the first insertion left its token selected, the second would replace it and only one
// <<CTRL>> would remain.
TEST_F(ManualKeysPageTest, TheSameItemTwiceInsertsItsTokenTwice) {
    setHints(false);
    setText("", 0);
    choose(EditorButton::kSpecialKeys, 0);
    choose(EditorButton::kSpecialKeys, 0);
    EXPECT_EQ(text(), "<<CTRL>><<CTRL>>");
}

TEST_F(ManualKeysPageTest, HintsComeBeforeTheActionOnlyWhenTheyAreOn) {
    struct Case {
        bool hintsOn;
        EditorButton button;
        int index;
        bool hinted;
        QString token;
    };
    // A hint is expected only when the setting is on and the item has one: <<ENTER>> and
    // <<PRINTSCREEN>> bring none even with hints on.
    const Case cases[] = {
        {true, EditorButton::kSpecialKeys, 0, true, "<<CTRL>>"},
        {false, EditorButton::kSpecialKeys, 0, false, "<<CTRL>>"},
        {true, EditorButton::kSpecialKeys, 5, true, "<<SHIFT+ALT>>"},
        {true, EditorButton::kSpecialKeys, 6, false, "<<ENTER>>"},
        {true, EditorButton::kMoreKeys, 4, false, "<<PRINTSCREEN>>"},
        {true, EditorButton::kDateTime, 3, true, "<<LONGTIME>>"},
        {false, EditorButton::kDateTime, 3, false, "<<LONGTIME>>"},
        {true, EditorButton::kRepeat, 1, true, "<<ENDREP>>"},
        {true, EditorButton::kMisc, 1, true, "<<WRITEVALUE>>"},
    };
    for (const Case& c : cases) {
        setHints(c.hintsOn);
        setText("ab", 1);
        // A value that the text never has, so an answer that did not run cannot pass for one that
        // saw "ab".
        QString textWhileHinted = "(no hint)";
        QString hint;
        // The watch looks from a timer, which keeps firing inside the hint's own modal loop. The
        // text is read before the hint is accepted, which is how the order of hint and token can
        // be checked.
        ModalWatch watch({[&](QDialog& modal) {
            textWhileHinted = text();
            hint = frmHint.mmoHint.toPlainText();
            modal.accept();
        }});
        choose(c.button, c.index);
        // The same index picks the menu action and the entry in the button's table, so the
        // expected hint is taken from the table and not repeated here.
        const auto& item =
            authoring::editorButton(c.button).items[static_cast<std::size_t>(c.index)];
        if (c.hinted) {
            // An ASSERT, since without the hint form the two checks below would only compare
            // placeholders.
            ASSERT_EQ(watch.seen(), std::vector<QString>{"frmHint"}) << item.caption;
            EXPECT_EQ(hint.toStdString(), item.hint);
            EXPECT_EQ(textWhileHinted, "ab") << "the token came before its hint";
        } else {
            EXPECT_TRUE(watch.seen().empty()) << item.caption;
        }
        // The caret stood at 1, so the first row gives "a<<CTRL>>b", whether or not a hint came
        // first.
        EXPECT_EQ(text(), "a" + c.token + "b") << item.caption;
    }
}

TEST_F(ManualKeysPageTest, EnterPressesTheConnectedButtonAndNeverStartsALine) {
    QPushButton next("&Next >");
    QSignalSpy pressed(&next, &QPushButton::clicked);
    // The text area only emits enterPressed; which button that presses is decided by whoever makes
    // the connection, here the test.
    QObject::connect(&page.mmoManKeys, &ScriptEdit::enterPressed, &next, &QPushButton::click);
    setText("ab", 1);
    QTest::keyClick(&page.mmoManKeys, Qt::Key_Return);
    // Qt has separate codes for the main Return key and the keypad's Enter, and both must press
    // the button.
    QTest::keyClick(&page.mmoManKeys, Qt::Key_Enter);
    EXPECT_EQ(pressed.count(), 2);
    // An ordinary key still types. "axb" also shows that the two Enter keys left no line break and
    // did not move the caret from 1.
    QTest::keyClicks(&page.mmoManKeys, "x");
    EXPECT_EQ(text(), "axb");
}

TEST_F(ManualKeysPageTest, CommandDialogsWriteTheirCommandsAndKeepTheirFields) {
    setHints(false);
    writeSetting(catalogue, settings::kWaitForSeparator, "|");
    const auto type = [](QLineEdit& field, const QString& keys) {
        field.selectAll();
        field.del();
        field.setCursorPosition(0);
        QTest::keyClicks(&field, keys);
    };
    QString initialWait, initialWindowTime, reopenedRepeat, refusal;
    ModalWatch watch({
        [&](QDialog&) {  // Start a Delay: 30 minutes
            initialWait = frmWait.edtTime.displayText();
            type(frmWait.edtTime, "30");
            frmWait.optMinutes.setChecked(true);
            frmWait.cmdFinished.click();
        },
        [&](QDialog&) {  // Start Repeat Sequence: left blank
            type(frmRepeat.edtRepCount, "");
            frmRepeat.cmdFinished.click();
        },
        [&](QDialog&) {  // Start Repeat Sequence again: the blank kept, then 3
            reopenedRepeat = frmRepeat.edtRepCount.displayText();
            type(frmRepeat.edtRepCount, "3");
            frmRepeat.cmdFinished.click();
        },
        [&](QDialog&) {  // Display an input box: a title with blanks around it
            frmInputBox.edtInputName.setText("  Your name ");
            frmInputBox.Button1.click();
        },
        [&](QDialog&) {  // Wait for a window: no title yet
            initialWindowTime = frmWaitforWindow.edtTime.displayText();
            frmWaitforWindow.cmdOK.click();
        },
        [&](QDialog& box) {
            refusal = static_cast<QMessageBox&>(box).text();
            box.accept();
        },
        [&](QDialog&) {  // still open: Notepad for 10 minutes
            frmWaitforWindow.edtWinTitle.setText("Notepad");
            type(frmWaitforWindow.edtTime, "10");
            frmWaitforWindow.optMinutes.setChecked(true);
            frmWaitforWindow.cmdOK.click();
        },
        [&](QDialog&) {  // Start an Application: fields as typed, the file from Browse
            chosenFile = "/usr/bin/xterm";
            frmExecute.cmdBrowse.click();
            frmExecute.edtParameters.setText(" -e top ");
            frmExecute.edtStartIn.setText("");
            frmExecute.cmdFinished.click();
        },
        [&](QDialog&) {  // Start a Delay again: the last time and unit kept, cancelled
            EXPECT_EQ(frmWait.edtTime.displayText(), "30_");
            EXPECT_TRUE(frmWait.optMinutes.isChecked());
            frmWait.cmdStepBack.click();
        },
    });
    setText("", 0);
    page.cmdDelay.click();
    choose(EditorButton::kRepeat, 0);
    choose(EditorButton::kRepeat, 0);
    choose(EditorButton::kMisc, 0);
    choose(EditorButton::kMisc, 3);
    choose(EditorButton::kMisc, 5);
    page.cmdDelay.click();

    EXPECT_EQ(text(),
              "<<MINS30>><<REP>><<REP3>><<INPUT:Your name>><<LOOKFOR:Notepad|MINS:10>>"
              "<<EXECUTE:/usr/bin/xterm~~ -e top ~~>>");
    EXPECT_EQ(QApplication::clipboard()->text(), "<<EXECUTE:/usr/bin/xterm~~ -e top ~~>>");
    EXPECT_EQ(initialWait, "___");
    EXPECT_EQ(reopenedRepeat, "___");
    EXPECT_EQ(initialWindowTime, "5__");
    EXPECT_EQ(refusal, "Please specify the title of the window that you would like to look for.");
    EXPECT_EQ(watch.seen(), (std::vector<QString>{"frmWait", "frmRepeat", "frmRepeat",
                                                  "frmInputBox", "frmWaitforWindow", "Keyloom",
                                                  "frmWaitforWindow", "frmExecute", "frmWait"}));
}

TEST_F(ManualKeysPageTest, WaitForAWindowRefusesABlankTimeAndTakesABlankTitle) {
    setHints(false);
    QString refusal;
    bool timeFocused = false;
    ModalWatch watch({
        [&](QDialog&) {
            // Three blanks pass the check that refuses an empty title, yet nothing of them is
            // written: the command has "~~" straight after "LOOKFOR:".
            frmWaitforWindow.edtWinTitle.setText("   ");
            frmWaitforWindow.edtTime.clear();
            frmWaitforWindow.cmdOK.click();
        },
        [&](QDialog& box) {
            refusal = static_cast<QMessageBox&>(box).text();
            box.accept();
        },
        [&](QDialog&) {
            // Read before anything else is done to the reopened form, so it shows where the
            // refusal itself put the focus.
            timeFocused = frmWaitforWindow.focusWidget() == &frmWaitforWindow.edtTime;
            frmWaitforWindow.edtTime.setText("5");
            frmWaitforWindow.optSeconds.setChecked(true);
            frmWaitforWindow.cmdOK.click();
        },
    });
    setText("", 0);
    choose(EditorButton::kMisc, 3);
    EXPECT_EQ(refusal, "Please specify a length of time to wait before timing out.");
    EXPECT_TRUE(timeFocused);
    // No separator was written to this test's catalogue, so the default "~~" stands between title
    // and time.
    EXPECT_EQ(text(), "<<LOOKFOR:~~SECS:5>>");
}

TEST_F(ManualKeysPageTest, TheStandardInputBoxesInsertWhatIsTypedOrNothing) {
    setHints(false);
    struct Case {
        int index;
        QString caption, prompt;
        bool confirmed;
        QString typed;
        QString expected;
    };
    // Nothing is inserted when the box is cancelled, even with text typed, nor when it is
    // confirmed empty. A confirmed text goes in as typed, so " Editor " keeps its blanks.
    const Case cases[] = {
        {2, "Run another macro", "Type the exact name of the existing macro to run", true, "Daily",
         "<<RUN:Daily>>"},
        {2, "Run another macro", "Type the exact name of the existing macro to run", false, "Daily",
         ""},
        {2, "Run another macro", "Type the exact name of the existing macro to run", true, "", ""},
        {4, "Bring a window into focus", "Title of the window to bring to the foreground.", true,
         " Editor ", "<<FOCUS: Editor >>"},
        {4, "Bring a window into focus", "Title of the window to bring to the foreground.", false,
         "Editor", ""},
    };
    for (const Case& c : cases) {
        setText("", 0);
        // The placeholder differs from the empty value expected below, so a box that never opened
        // fails the check.
        QString caption, prompt, shownValue = "(not shown)";
        ModalWatch watch({[&](QDialog& modal) {
            auto& box = static_cast<QInputDialog&>(modal);
            caption = box.windowTitle();
            prompt = box.labelText();
            // Read before the new value is set: the box must open empty although the row before it
            // typed something.
            shownValue = box.textValue();
            box.setTextValue(c.typed);
            c.confirmed ? box.accept() : box.reject();
        }});
        choose(EditorButton::kMisc, c.index);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(prompt, c.prompt);
        EXPECT_EQ(shownValue, "");
        EXPECT_EQ(text(), c.expected) << c.typed.toStdString();
    }
}

TEST_F(ManualKeysPageTest, EveryControlHasAnAccessibleName) {
    std::vector<QWidget*> windows = {&page,        &frmWait,          &frmRepeat,
                                     &frmInputBox, &frmWaitforWindow, &frmExecute};
    for (QWidget* window : windows) {
        // The search goes through all levels of children. Buttons may be named by their text or by
        // an accessible name; line and text edits show no caption of their own and need the
        // accessible name. Other widgets are passed over.
        for (const QWidget* control : window->findChildren<QWidget*>()) {
            const auto* button = qobject_cast<const QAbstractButton*>(control);
            const bool field = qobject_cast<const QLineEdit*>(control) ||
                               qobject_cast<const QPlainTextEdit*>(control);
            if (button != nullptr) {
                EXPECT_FALSE(button->text().isEmpty() && button->accessibleName().isEmpty())
                    << control->objectName().toStdString();
            } else if (field) {
                EXPECT_FALSE(control->accessibleName().isEmpty())
                    << window->objectName().toStdString() << " "
                    << control->objectName().toStdString();
            }
        }
    }
    EXPECT_EQ(page.menuButton(EditorButton::kSpecialKeys).accessibleName(), "Special Keys");
    EXPECT_EQ(page.mmoManKeys.accessibleName(), "Advanced Macro");
    EXPECT_EQ(frmWaitforWindow.edtWinTitle.accessibleName(), "Window Title to Wait For");
    EXPECT_EQ(frmExecute.edtCommandLine.accessibleName(), "Command Line");
    EXPECT_EQ(frmRepeat.edtRepCount.accessibleName(), "Repeat this sequence");
}

}  // namespace
}  // namespace keyloom::ui
