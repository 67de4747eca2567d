// Editor benchmark: one keystroke into an advanced macro of 100,000 and of 1,000,000 characters
// (lines of text and commands, some of them not as they should be), typed in the middle of the
// text and painted, in the editor's text area and in a bare QPlainTextEdit holding the same
// text, in turns (bare, editor, bare, ...); and the re-highlighting the editor does after each
// keystroke (once typing pauses), which reads again only the commands the keystroke can have
// touched and lays out again the paragraphs whose marks changed. Prints the fastest and the
// median of each. Fails (exit 1) when a keystroke into the editor takes more than 1.3 times the
// bare one (medians), when the re-highlighting takes more than a frame (16 ms, median), or when
// the texts typed or the marks come out other than a reading of the whole text gives.
//
//   build/bench/editor/editor_bench

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/summary_row.h"
#include "ui/authoring/script_edit.h"

namespace {

constexpr int kKeystrokes = 101;
constexpr double kMostRatio = 1.3;
constexpr double kMostHighlightMs = 16.0;
constexpr int kShowDeadlineMs = 10000;

QString macroText(int characters) {
    const QString lines[] = {
        "Dear <<INPUT:Name>>,<<ENTER>>thank you for your letter of <<SHORTDATE>>.",
        "<<REP3>><<CTRL>>c<<TAB>><<SECS1>><<ENDREP>> and then <<ALT>>f to go on",
        "<<LOOKFOR:Report - Editor~~SECS:10>><<FOCUS:Report - Editor>> typed text",
        "<<EXECUTE:xterm~~-e top~~/tmp>> <<HELLO>> an unknown one, <<SECSx>> a bad count",
        "plain words of a letter that goes on for a while without any command in it",
    };
    QString text;
    for (int line = 0; text.size() < characters; ++line) {
        text += lines[line % std::size(lines)] + '\n';
    }
    text.truncate(characters);
    return text;
}

struct Times {
    std::vector<double> ms;
    double fastest() const { return *std::min_element(ms.begin(), ms.end()); }
    double median() const {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

void showWithText(QPlainTextEdit& edit, const QString& text) {
    edit.setPlainText(text);
    edit.resize(800, 600);
    edit.show();
    QElapsedTimer shown;
    shown.start();
    while (!(edit.windowHandle() != nullptr && edit.windowHandle()->isExposed())) {
        if (shown.elapsed() > kShowDeadlineMs) {
            std::fprintf(stderr, "editor_bench: the text area was not shown within %d ms\n",
                         kShowDeadlineMs);
            std::exit(2);
        }
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QTextCursor cursor(edit.document());
    cursor.setPosition(static_cast<int>(text.size() / 2));
    edit.setTextCursor(cursor);
    QApplication::processEvents();
}

// Milliseconds of one keystroke typed at the caret and painted.
double keystroke(QPlainTextEdit& edit) {
    QElapsedTimer clock;
    clock.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&edit, &press);
    edit.viewport()->repaint();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Every paragraph's marks, for the comparison with a reading of the whole text.
std::vector<QList<QTextLayout::FormatRange>> marks(const QTextDocument& document) {
    std::vector<QList<QTextLayout::FormatRange>> out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        out.push_back(block.layout()->formats());
    }
    return out;
}

// False, with a note, when the texts or the marks are not what they should be.
bool cameOutRight(const QString& text, const QPlainTextEdit& bare,
                  keyloom::ui::ScriptEdit& editor) {
    QString typed = text;
    typed.insert(text.size() / 2, QString(kKeystrokes, 'a'));
    if (bare.toPlainText() != typed || editor.toPlainText() != typed) {
        std::printf("FAIL: the keystrokes did not all arrive at the caret\n");
        return false;
    }
    keyloom::ui::ScriptEdit whole([] { return std::u32string(U"~~"); });
    whole.setPlainText(typed);
    whole.highlighter().rehighlight();
    if (marks(*editor.document()) != marks(*whole.document())) {
        std::printf("FAIL: the re-highlighted marks differ from those of the whole text\n");
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Fonts and styles load with the first window of the process: neither pays for them.
    {
        QPlainTextEdit warm;
        showWithText(warm, macroText(1000));
        keystroke(warm);
    }
    std::printf(
        "a keystroke in the middle of the text, painted; %d in turns; bounds: %.1fx the "
        "bare one, re-highlighting %.0f ms\n",
        kKeystrokes, kMostRatio, kMostHighlightMs);
    std::printf("%10s  %19s  %19s  %13s  %19s\n", "characters", "editor min/med", "bare min/med",
                "ratio min/med", "re-highlight min/med");
    int status = 0;
    for (const int characters : {100'000, 1'000'000}) {
        const QString text = macroText(characters);
        QPlainTextEdit bare;
        showWithText(bare, text);
        keyloom::ui::ScriptEdit editor([] { return std::u32string(U"~~"); });
        showWithText(editor, text);
        editor.highlighter().rehighlight();
        Times bareTimes;
        Times editorTimes;
        Times highlightTimes;
        for (int k = 0; k < kKeystrokes; ++k) {
            bareTimes.ms.push_back(keystroke(bare));
            editorTimes.ms.push_back(keystroke(editor));
            QElapsedTimer clock;
            clock.start();
            editor.highlighter().rehighlight();
            highlightTimes.ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        }
        const double ratio = editorTimes.median() / bareTimes.median();
        std::printf("%10d  %8.3f / %6.3f ms  %8.3f / %6.3f ms  %5.2f / %5.2f  %8.3f / %6.3f ms\n",
                    characters, editorTimes.fastest(), editorTimes.median(), bareTimes.fastest(),
                    bareTimes.median(), editorTimes.fastest() / bareTimes.fastest(), ratio,
                    highlightTimes.fastest(), highlightTimes.median());
        const std::string size = std::to_string(characters) + " characters";
        keyloom::bench::printSummaryRow(
            "keystroke into " + size + " (median)",
            keyloom::bench::figure(editorTimes.median(), "ms", 3),
            "QPlainTextEdit " + keyloom::bench::figure(bareTimes.median(), "ms", 3),
            keyloom::bench::times(ratio), "<= " + keyloom::bench::times(kMostRatio),
            ratio <= kMostRatio);
        keyloom::bench::printSummaryRow("re-highlighting after it, " + size + " (median)",
                                        keyloom::bench::figure(highlightTimes.median(), "ms", 3),
                                        "", "",
                                        "<= " + keyloom::bench::figure(kMostHighlightMs, "ms", 0),
                                        highlightTimes.median() <= kMostHighlightMs);
        if (!cameOutRight(text, bare, editor)) {
            status = 1;
        }
        if (ratio > kMostRatio) {
            std::printf(
                "FAIL: at %d characters a keystroke into the editor takes %.2f times the "
                "bare one, more than %.1f\n",
                characters, ratio, kMostRatio);
            status = 1;
        }
        if (highlightTimes.median() > kMostHighlightMs) {
            std::printf("FAIL: at %d characters re-highlighting takes %.1f ms, more than %.0f\n",
                        characters, highlightTimes.median(), kMostHighlightMs);
            status = 1;
        }
    }
    return status;
}
