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

#include "ui/authoring/script_edit.h"

namespace keyloom::ui {
namespace {

// A paragraph's marks as "start+length:c" (command) or ":p" (problem).
std::string marks(const QTextBlock& block) {
    std::string out;
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        const bool problem = range.format.underlineStyle() == QTextCharFormat::WaveUnderline;
        const bool command = range.format.hasProperty(QTextFormat::ForegroundBrush);
        EXPECT_NE(problem, command);
        out += (out.empty() ? "" : " ") + std::to_string(range.start) + "+" +
               std::to_string(range.length) + (problem ? ":p" : ":c");
    }
    return out;
}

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
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            now = allMarks(*edit.document());
        }
        return now;
    }

    std::u32string separator = U"~~";
    ScriptEdit edit{[this] { return separator; }};
};

TEST_F(ScriptHighlighterTest, MarksCommandsAndProblemsInTheParagraphsTheyTouch) {
    // The last command runs over two paragraphs.
    edit.setPlainText("Hi<<ENTER>>\n<<HELLO>> x\n<<REP2>>a\n<<ENDREP>>\n<<INPUT:a\nb>>");
    edit.highlighter().rehighlight();
    EXPECT_EQ(allMarks(*edit.document()),
              (std::vector<std::string>{"2+9:c", "0+9:p", "0+8:c", "0+10:c", "0+10:c", "0+3:c"}));
}

TEST_F(ScriptHighlighterTest, LeavesTheTextAndItsUndoHistoryAlone) {
    const QString script = "<<CTRL>>a<<SECSx>><<HELLO>>";
    edit.setPlainText(script);
    const int revision = edit.document()->revision();
    edit.highlighter().rehighlight();
    EXPECT_EQ(edit.toPlainText(), script);
    EXPECT_FALSE(edit.document()->isModified());
    EXPECT_FALSE(edit.document()->isUndoAvailable());
    EXPECT_EQ(edit.document()->revision(), revision);
}

TEST_F(ScriptHighlighterTest, AChangeIsMarkedOnceTypingPauses) {
    edit.setPlainText("<<INPUT:name\nmore\nend");
    const std::vector<std::string> unterminated = {"0+13:p", "0+5:p", "0+3:p"};
    EXPECT_EQ(marksOnceThey(unterminated), unterminated);
    QTextCursor cursor(edit.document());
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
    auto* layout = new ChangesNoted(edit.document());
    edit.document()->setDocumentLayout(layout);
    edit.setPlainText(script);
    edit.highlighter().rehighlight();
    const QTextBlock changed = edit.document()->findBlockByNumber(100);
    QTextCursor cursor(changed);
    cursor.insertText("y");
    layout->changes.clear();
    edit.highlighter().rehighlight();
    ASSERT_EQ(layout->changes.size(), 1u);
    EXPECT_EQ(layout->changes[0], std::pair(changed.position(), changed.length()));
    EXPECT_EQ(marks(changed), "1+9:c 11+7:c");
    EXPECT_EQ(marks(edit.document()->findBlockByNumber(101)), "0+9:c 10+7:c");
}

TEST_F(ScriptHighlighterTest, TheSeparatorIsTheOneGivenAtEachReading) {
    edit.setPlainText("<<LOOKFOR:Notepad|MINS:10>>");
    edit.highlighter().rehighlight();
    EXPECT_EQ(marks(edit.document()->begin()), "0+27:p");
    separator = std::u32string(1, U'|');
    edit.highlighter().rehighlight();
    EXPECT_EQ(marks(edit.document()->begin()), "0+27:c");
}

TEST_F(ScriptHighlighterTest, TheTooltipOverAProblemSaysWhy) {
    edit.resize(400, 200);
    edit.show();
    edit.setPlainText("ok <<REP3>>abc");
    edit.highlighter().rehighlight();
    EXPECT_EQ(edit.highlighter().problemAt(2), std::nullopt);
    const auto reason = edit.highlighter().problemAt(5);
    ASSERT_TRUE(reason.has_value());
    EXPECT_NE(reason->find("No <<ENDREP>>"), std::string::npos) << *reason;

    QTextCursor cursor(edit.document());
    cursor.setPosition(5);
    const QPoint over = edit.cursorRect(cursor).center() + QPoint(2, 0);
    QHelpEvent help(QEvent::ToolTip, over, edit.viewport()->mapToGlobal(over));
    QCoreApplication::sendEvent(edit.viewport(), &help);
    EXPECT_EQ(QToolTip::text().toStdString(), *reason);
}

}  // namespace
}  // namespace keyloom::ui
