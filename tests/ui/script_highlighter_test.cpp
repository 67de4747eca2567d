// The text area's marks on the offscreen platform: commands coloured and problems underlined in
// the paragraphs they touch, with their reason as the tooltip; the text and its undo history
// untouched; a change re-marked once typing pauses, laying out again only the paragraphs whose
// marks changed.

#include "ui/authoring/script_highlighter.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHelpEvent>
#include <QPlainTextDocumentLayout>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolTip>
#include <functional>

#include "ui/authoring/script_edit.h"

namespace keyloom::ui {
namespace {

// A paragraph's marks as "start+length:c" (command) or ":p" (problem).
std::string marks(const QTextBlock& block) {
    // The formats read here belong to the paragraph's layout and not to the document's text, and
    // their positions count from the start of the paragraph. In "Hi<<ENTER>>" the command starts
    // at 2 and is 9 long, which gives "2+9:c".
    std::string out;
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        const bool problem = range.format.underlineStyle() == QTextCharFormat::WaveUnderline;
        const bool command = range.format.hasProperty(QTextFormat::ForegroundBrush);
        // A range has to be either a problem or a command. One with both marks, or with neither,
        // fails whichever test is reading the marks.
        EXPECT_NE(problem, command);
        out += (out.empty() ? "" : " ") + std::to_string(range.start) + "+" +
               std::to_string(range.length) + (problem ? ":p" : ":c");
    }
    return out;
}

// An unmarked paragraph gives an empty string and is not left out, so an entry's index is the
// number of its paragraph.
std::vector<std::string> allMarks(const QTextDocument& document) {
    std::vector<std::string> out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        out.push_back(marks(block));
    }
    return out;
}

// The text area's own layout, noting each range of the text it is told to lay out again.
class ChangesNoted final : public QPlainTextDocumentLayout {
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;
    std::vector<std::pair<int, int>> changes;

protected:
    // The range is noted before it is passed on. The base class must still get the call, as it
    // does the real layout work for the text area.
    void documentChanged(int from, int removed, int added) override {
        changes.emplace_back(from, added);
        QPlainTextDocumentLayout::documentChanged(from, removed, added);
    }
};

class ScriptHighlighterTest : public ::testing::Test {
protected:
    // The marks once they are `expected`, or as they stand after two seconds.
    std::vector<std::string> marksOnceThey(const std::vector<std::string>& expected) {
        QElapsedTimer clock;
        clock.start();
        std::vector<std::string> now = allMarks(*edit.document());
        while (now != expected && clock.elapsed() < 2000) {
            // The delayed marking needs a running event loop. Waiting without handling events
            // would let the two seconds pass with no timer firing.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            now = allMarks(*edit.document());
        }
        // The last reading is returned even when it is not the expected one, so the caller's
        // comparison prints the marks that were really there.
        return now;
    }

    // Declared before the text area because the area's callback reads it. A test may assign
    // another value at any time.
    std::u32string separator = U"~~";
    ScriptEdit edit{[this] { return separator; }};
};

TEST_F(ScriptHighlighterTest, MarksCommandsAndProblemsInTheParagraphsTheyTouch) {
    // The last command runs over two paragraphs.
    edit.setPlainText("Hi<<ENTER>>\n<<HELLO>> x\n<<REP2>>a\n<<ENDREP>>\n<<INPUT:a\nb>>");
    edit.highlighter().rehighlight();
    // A command that runs on into the next paragraph covers the paragraph's end as well:
    // "<<INPUT:a" has 9 characters but is marked 0+10, and the rest, "b>>", is marked 0+3.
    EXPECT_EQ(allMarks(*edit.document()),
              (std::vector<std::string>{"2+9:c", "0+9:p", "0+8:c", "0+10:c", "0+10:c", "0+3:c"}));
}

TEST_F(ScriptHighlighterTest, LeavesTheTextAndItsUndoHistoryAlone) {
    const QString script = "<<CTRL>>a<<SECSx>><<HELLO>>";
    edit.setPlainText(script);
    // Taken after setPlainText(), which changes the document itself, so that a difference could
    // come from the marking alone.
    const int revision = edit.document()->revision();
    edit.highlighter().rehighlight();
    EXPECT_EQ(edit.toPlainText(), script);
    EXPECT_FALSE(edit.document()->isModified());
    EXPECT_FALSE(edit.document()->isUndoAvailable());
    EXPECT_EQ(edit.document()->revision(), revision);
}

TEST_F(ScriptHighlighterTest, AChangeIsMarkedOnceTypingPauses) {
    edit.setPlainText("<<INPUT:name\nmore\nend");
    // The unterminated command reaches to the end of the text. The first two paragraphs count
    // their line ends, 12 + 1 and 4 + 1; the last has none to count and gives 3.
    const std::vector<std::string> unterminated = {"0+13:p", "0+5:p", "0+3:p"};
    EXPECT_EQ(marksOnceThey(unterminated), unterminated);
    QTextCursor cursor(edit.document());
    // Position 12 is the end of "<<INPUT:name", so the typed ">>" closes the command there. It is
    // then 14 long and no longer covers the line end.
    cursor.setPosition(12);
    edit.setTextCursor(cursor);
    QTest::keyClicks(&edit, ">>");
    // The end of the first line ends the command: the later lines are plain again.
    const std::vector<std::string> ended = {"0+14:c", "", ""};
    EXPECT_EQ(marksOnceThey(ended), ended);
}

TEST_F(ScriptHighlighterTest, OnlyTheParagraphsWhoseMarksChangeAreLaidOutAgain) {
    QString script;
    for (int line = 0; line < 200; ++line) {
        script += "<<ENTER>>x<<TAB>>\n";
    }
    // The document takes ownership of the layout, so the test must not delete it. It is installed
    // before the text is set, and the marking below already runs with it.
    auto* layout = new ChangesNoted(edit.document());
    edit.document()->setDocumentLayout(layout);
    edit.setPlainText(script);
    edit.highlighter().rehighlight();
    const QTextBlock changed = edit.document()->findBlockByNumber(100);
    QTextCursor cursor(changed);
    cursor.insertText("y");
    // Drops what the filling, the first marking and the typed "y" noted, leaving the ranges of the
    // next marking to be counted.
    layout->changes.clear();
    edit.highlighter().rehighlight();
    ASSERT_EQ(layout->changes.size(), 1u);
    // The "y" moves the position of each later paragraph by one, but marks count from their own
    // paragraph's start, so those paragraphs keep theirs. One range remains, the whole of
    // paragraph 100 with its line end.
    EXPECT_EQ(layout->changes[0], std::pair(changed.position(), changed.length()));
    EXPECT_EQ(marks(changed), "1+9:c 11+7:c");
    EXPECT_EQ(marks(edit.document()->findBlockByNumber(101)), "0+9:c 10+7:c");
}

// Edits of a text area, gathered until the marks are read again: the marks come out as those of
// a text area given the edited text at once.
TEST_F(ScriptHighlighterTest, ChangesGiveTheMarksOfTheWholeText) {
    struct Step {
        const char* name;
        std::function<void(QTextCursor&)> edit;
    };
    // Moves the cursor without changing the text, for a step that must leave the marks as they
    // are.
    const auto at = [](int position) {
        return [position](QTextCursor& cursor) { cursor.setPosition(position); };
    };
    const auto typed = [](int position, QString text) {
        return [position, text](QTextCursor& cursor) {
            cursor.setPosition(position);
            cursor.insertText(text);
        };
    };
    // The end is exclusive. deleted(29, 31) on the script below takes the line end at 29, which
    // joins the first two paragraphs, and the "<" at 30.
    const auto deleted = [](int from, int to) {
        return [from, to](QTextCursor& cursor) {
            cursor.setPosition(from);
            cursor.setPosition(to, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        };
    };
    const std::vector<std::vector<Step>> series = {
        {{"a paragraph inside a command", typed(20, "\n")}},
        {{"an end inside the repetition", typed(44, "<<ENDREP>>")}},
        {{"the command's end deleted", deleted(16, 18)}, {"typed again", typed(16, ">>")}},
        {{"two paragraphs joined", deleted(29, 31)}},
        {{"a line end and a non-breaking space",
          typed(3, QString(QChar::LineSeparator) + "<<TAB>>" + QChar::Nbsp + "<<CTRL>>")}},
        {{"at the start", typed(0, "<<REP2>>")},
         {"at the end", typed(0, "")},
         {"and the end",
          [](QTextCursor& c) {
              c.movePosition(QTextCursor::End);
              c.insertText("<<ENDREP>>\n<<HELLO");
          }}},
        {{"everything replaced", deleted(0, 60)}, {"nothing", at(0)}},
    };
    const QString script =
        "Dear <<INPUT:Name>>,<<ENTER>>\n<<REP3>><<CTRL>>c\n<<TAB>><<ENDREP>> and <<ALT>>f\n"
        "<<LOOKFOR:Edit~~SECS:10>> <<HELLO there\n<<INPUT:two\nlines>> end";
    for (const auto& steps : series) {
        edit.setPlainText(script);
        edit.highlighter().rehighlight();
        std::string names;
        for (const Step& step : steps) {
            // Each step gets a fresh cursor, and nothing is marked between the steps of a series.
            // The highlighter thus has to bring several edits together in the one rehighlight()
            // that follows.
            QTextCursor cursor(edit.document());
            step.edit(cursor);
            names += std::string(step.name) + "; ";
        }
        edit.highlighter().rehighlight();
        // The same text to the unit, line separators and non-breaking spaces kept.
        ScriptEdit whole{[this] { return separator; }};
        // toRawText() keeps the characters that toPlainText() would turn into plain line ends and
        // spaces. insertText() makes paragraphs of its separators again, so both documents have
        // the same paragraphs.
        QTextCursor(whole.document()).insertText(edit.document()->toRawText());
        ASSERT_EQ(whole.document()->toRawText(), edit.document()->toRawText());
        whole.highlighter().rehighlight();
        EXPECT_EQ(allMarks(*edit.document()), allMarks(*whole.document())) << names;
        // characterCount() includes the final paragraph's end, so the position just behind the
        // last character is compared too.
        for (int position = 0; position < edit.document()->characterCount(); ++position) {
            EXPECT_EQ(edit.highlighter().problemAt(position),
                      whole.highlighter().problemAt(position))
                << names << " at " << position;
        }
    }
}

TEST_F(ScriptHighlighterTest, TheSeparatorIsTheOneGivenAtEachReading) {
    edit.setPlainText("<<LOOKFOR:Notepad|MINS:10>>");
    edit.highlighter().rehighlight();
    EXPECT_EQ(marks(edit.document()->begin()), "0+27:p");
    separator = std::u32string(1, U'|');
    // The text has not changed since the last marking; the new separator alone must turn the 27
    // characters from a problem into a command.
    edit.highlighter().rehighlight();
    EXPECT_EQ(marks(edit.document()->begin()), "0+27:c");
}

TEST_F(ScriptHighlighterTest, TheTooltipOverAProblemSaysWhy) {
    edit.resize(400, 200);
    // The area has to be shown at a known size, because the tooltip is asked for at a point on the
    // screen further down.
    edit.show();
    edit.setPlainText("ok <<REP3>>abc");
    edit.highlighter().rehighlight();
    // The command starts at 3. Position 2 is the space before it and has no problem, while
    // position 5 is the "R" inside it.
    EXPECT_EQ(edit.highlighter().problemAt(2), std::nullopt);
    const auto reason = edit.highlighter().problemAt(5);
    ASSERT_TRUE(reason.has_value());
    EXPECT_NE(reason->find("No <<ENDREP>>"), std::string::npos) << *reason;

    QTextCursor cursor(edit.document());
    cursor.setPosition(5);
    // cursorRect() is the thin line before the character. Two pixels to the right puts the point
    // on the character itself. The point is in the viewport's coordinates, so the event goes to
    // the viewport.
    const QPoint over = edit.cursorRect(cursor).center() + QPoint(2, 0);
    QHelpEvent help(QEvent::ToolTip, over, edit.viewport()->mapToGlobal(over));
    QCoreApplication::sendEvent(edit.viewport(), &help);
    EXPECT_EQ(QToolTip::text().toStdString(), *reason);
}

}  // namespace
}  // namespace keyloom::ui
