// List window benchmark: the time from showing the macro list window (as "&Open" does: its
// rows are loaded already) to its list painted, with 100, 10,000 and 100,000 macros, beside a
// bare QTableView on a QStandardItemModel showing the same rows, measured in the same run in
// turns (list window, bare view, list window, ...). Each showing is of a new window, as the
// first "&Open" of a run is. Prints the fastest and the median of each and the ratio of the
// medians. Fails (exit 1) when the list window takes more than 1.5 times the bare view, or
// when either shows another number of rows or another first row than the catalogue has.
//
//   build/bench/listwin/list_window_bench

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QString>
#include <QTableView>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "common/summary_row.h"
#include "core/catalogue/macro_list.h"
#include "platform/sim/sim_keyboard.h"
#include "support/big_catalogue.h"
#include "support/temp_dir.h"
#include "ui/app/program_services.h"
#include "ui/catalogue/frm_main.h"

namespace {

using namespace keyloom;

constexpr int kPairs = 7;
constexpr double kMostRatio = 1.5;
constexpr qint64 kPaintDeadlineMs = 10000;

// The program as far as showing the list asks of it.
class ListOnlyProgram final : public ui::ProgramServices {
public:
    explicit ListOnlyProgram(const std::string& folder)
        : m_folder(folder), m_catalogue(folder + "macros.ini") {}
    Catalogue& catalogue() override { return m_catalogue; }
    const std::string& macroFolder() const override { return m_folder; }
    void updateMacroList() override {}
    void assignMacroHotKeys() override {}
    void setHotKeysSuspended(bool) override {}
    bool hotKeysSuspended() const override { return false; }
    RecordingControl& recording() override {
        throw std::logic_error("showing the list records nothing");
    }
    bool canWatchTyping() const override { return true; }
    const platform::KeyboardLayout& keyboardLayout() const override {
        throw std::logic_error("showing the list names no hotkeys");
    }
    ui::HotKeyEditServices& hotKeyEditServices() override {
        throw std::logic_error("showing the list needs no hotkey field");
    }
    void slotDeleted(int) override {}
    void Shortcut_Create(TShellFolder, int) override {
        throw std::logic_error("showing the list makes no shortcut");
    }

private:
    std::string m_folder;
    Catalogue m_catalogue;
};

// What a view showed, for the check that both did the same work.
struct Shown {
    double seconds = 0;
    int rows = 0;
    QString firstRow;
};

// Notes what a view's rows show at their first paint.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QAbstractItemView& view) : m_view(view) {}
    bool painted = false;
    Shown shown;
    bool eventFilter(QObject*, QEvent* event) override {
        if (!painted && event->type() == QEvent::Paint) {
            painted = true;
            // The rows this paint draws (indexAt() lays them out first, as painting does).
            const QAbstractItemModel* model = m_view.model();
            shown.rows = model != nullptr ? model->rowCount() : 0;
            shown.firstRow = m_view.indexAt(QPoint(1, 1)).siblingAtColumn(0).data().toString();
        }
        return false;
    }

private:
    QAbstractItemView& m_view;
};

// Seconds from show() to the first paint of the view's rows, and the rows that paint shows.
Shown timeToPaint(QWidget& window, const std::function<QAbstractItemView*()>& view) {
    QElapsedTimer clock;
    clock.start();
    window.show();
    PaintWatch watch(*view());
    view()->viewport()->installEventFilter(&watch);
    while (!watch.painted) {
        if (clock.elapsed() > kPaintDeadlineMs) {
            std::fprintf(stderr, "list_window_bench: the list was not painted within %lld ms\n",
                         static_cast<long long>(kPaintDeadlineMs));
            std::exit(2);
        }
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    Shown shown = watch.shown;
    shown.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    window.hide();
    return shown;
}

Shown keyloomList(ListOnlyProgram& program, const std::vector<MacroRow>& rows) {
    ui::TfrmMain frmMain(program);
    frmMain.showRows(rows);
    return timeToPaint(frmMain, [&] { return frmMain.findChild<QTreeView*>("lvMacro"); });
}

Shown bareView(const std::vector<MacroRow>& rows) {
    QStandardItemModel model(static_cast<int>(rows.size()), 3);
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const MacroRow& macro = rows[static_cast<std::size_t>(row)];
        model.setItem(row, 0, new QStandardItem(QString::fromStdString(macro.name)));
        model.setItem(row, 1, new QStandardItem(QString::fromStdString(macro.hotkeyText)));
        model.setItem(row, 2, new QStandardItem(QString::fromStdString(macro.trigger)));
    }
    QTableView view;
    view.setModel(&model);
    view.resize(413, 316);
    return timeToPaint(view, [&] { return &view; });
}

struct Times {
    std::vector<double> seconds;
    double fastest() const { return *std::min_element(seconds.begin(), seconds.end()); }
    double median() const {
        std::vector<double> sorted = seconds;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

// False, with a note, when `shown` is not the catalogue's list.
bool showsCatalogue(const char* who, const Shown& shown, const std::vector<MacroRow>& rows) {
    const QString first = QString::fromStdString(rows.front().name);
    if (shown.rows == static_cast<int>(rows.size()) && shown.firstRow == first) {
        return true;
    }
    std::printf("FAIL: the %s showed %d rows starting with \"%s\", not %zu starting with \"%s\"\n",
                who, shown.rows, qPrintable(shown.firstRow), rows.size(), qPrintable(first));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    sim::SimKeyboard layout;
    std::printf("list window to its first paint, %d turns each, bound %.1fx the bare view\n",
                kPairs, kMostRatio);
    std::printf("%8s  %21s  %21s  %14s\n", "macros", "list window min/med", "bare view min/med",
                "ratio min/med");
    int status = 0;
    for (const int macros : {100, 10000, 100000}) {
        testing::TempDir dir;
        ListOnlyProgram program(dir.path().string() + "/");
        dir.write("macros.ini", testing::catalogueWithSlots(macros));
        const std::vector<MacroRow> rows = macroListRows(program.catalogue(), layout);
        // Fonts and styles load on the first window of the process: neither pays for them.
        bareView(rows);
        keyloomList(program, rows);
        Times keyloom;
        Times bare;
        bool right = true;
        for (int pair = 0; pair < kPairs; ++pair) {
            const Shown list = keyloomList(program, rows);
            const Shown view = bareView(rows);
            // One note of a wrong list is enough.
            right = right && showsCatalogue("list window", list, rows) &&
                    showsCatalogue("bare view", view, rows);
            keyloom.seconds.push_back(list.seconds);
            bare.seconds.push_back(view.seconds);
        }
        const double ratio = keyloom.median() / bare.median();
        std::printf("%8d  %9.2f / %6.2f ms  %9.2f / %6.2f ms  %6.2f / %5.2f\n", macros,
                    keyloom.fastest() * 1e3, keyloom.median() * 1e3, bare.fastest() * 1e3,
                    bare.median() * 1e3, keyloom.fastest() / bare.fastest(), ratio);
        bench::printSummaryRow("first paint, " + std::to_string(macros) + " macros (median)",
                               bench::figure(keyloom.median() * 1e3, "ms"),
                               "QTableView " + bench::figure(bare.median() * 1e3, "ms"),
                               bench::times(ratio), "<= " + bench::times(kMostRatio),
                               ratio <= kMostRatio && right);
        if (!right) {
            status = 1;
        }
        if (ratio > kMostRatio) {
            std::printf(
                "FAIL: at %d macros the list window takes %.2f times the bare view, more "
                "than %.1f\n",
                macros, ratio, kMostRatio);
            status = 1;
        }
    }
    return status;
}
