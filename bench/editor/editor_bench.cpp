// Editor benchmark: one keystroke into a 100,000-character advanced macro (lines of text and
// commands, some of them not as they should be), typed in the middle of the text and painted,
// in the editor's text area and in a bare QPlainTextEdit holding the same text; and the
// re-highlighting the editor does after it (once typing pauses), which reads the whole text
// again and lays out again the paragraphs whose marks changed. Medians of 101 keystrokes in
// the same run. Fails (exit 1) when a keystroke into the editor takes more than 1.5 times the
// bare one, or the re-highlighting more than a frame (16 ms).
//
//   build/bench/editor/editor_bench

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "ui/authoring/script_edit.h"

namespace {

constexpr int kCharacters = 100'000;
constexpr int kKeystrokes = 101;
constexpr double kMostRatio = 1.5;
constexpr double kMostHighlightMs = 16.0;
constexpr int kShowDeadlineMs = 10000;

QString macroText() {
    const QString lines[] = {
        "Dear <<INPUT:Name>>,<<ENTER>>thank you for your letter of <<SHORTDATE>>.",
        "<<REP3>><<CTRL>>c<<TAB>><<SECS1>><<ENDREP>> and then <<ALT>>f to go on",
        "<<LOOKFOR:Report - Editor~~SECS:10>><<FOCUS:Report - Editor>> typed text",
        "<<EXECUTE:xterm~~-e top~~/tmp>> <<HELLO>> an unknown one, <<SECSx>> a bad count",
        "plain words of a letter that goes on for a while without any command in it",
    };
    QString text;
    for (int line = 0; text.size() < kCharacters; ++line) {
        text += lines[line % std::size(lines)] + '\n';
    }
    text.truncate(kCharacters);
    return text;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Milliseconds of each `step` after a keystroke typed in the middle of the text; `step`s are
// the keystroke itself and what follows it.
std::vector<std::vector<double>> type(QPlainTextEdit& edit,
                                      const std::vector<std::function<void()>>& after) {
    edit.setPlainText(macroText());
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
    cursor.setPosition(kCharacters / 2);
    edit.setTextCursor(cursor);
    QApplication::processEvents();
    std::vector<std::vector<double>> times(1 + after.size());
    for (int k = 0; k < kKeystrokes; ++k) {
        QElapsedTimer clock;
        clock.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QApplication::sendEvent(&edit, &press);
        edit.viewport()->repaint();
        times[0].push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        for (std::size_t step = 0; step < after.size(); ++step) {
            clock.restart();
            after[step]();
            times[step + 1].push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        }
    }
    edit.hide();
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Fonts and styles load with the first window of the process: neither pays for them.
    {
        QPlainTextEdit warm;
        type(warm, {});
    }
    QPlainTextEdit bare;
    const double bareMs = median(type(bare, {})[0]);
    keyloom::ui::ScriptEdit editor([] { return std::u32string(U"~~"); });
    const auto times = type(editor, {[&] { editor.highlighter().rehighlight(); }});
    const double editorMs = median(times[0]);
    const double highlightMs = median(times[1]);
    std::printf(
        "%d characters: keystroke into the editor %.3f ms, into a bare QPlainTextEdit "
        "%.3f ms, ratio %.2f; re-highlighting after it %.3f ms\n",
        kCharacters, editorMs, bareMs, editorMs / bareMs, highlightMs);
    int status = 0;
    if (editorMs > kMostRatio * bareMs) {
        std::printf("FAIL: a keystroke into the editor takes more than %.1f times the bare one\n",
                    kMostRatio);
        status = 1;
    }
    if (highlightMs > kMostHighlightMs) {
        std::printf("FAIL: re-highlighting takes more than %.0f ms\n", kMostHighlightMs);
        status = 1;
    }
    return status;
}
