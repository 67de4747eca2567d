// List window benchmark: the time from showing the macro list window (as "&Open" does: its
// rows are loaded already) to its list painted, with 100 and with 10,000 macros, beside a bare
// QTableView on a QStandardItemModel showing the same rows, measured in the same run. Each
// showing is of a new window, as the first "&Open" of a run is. Fails (exit 1) when the list
// window takes more than 1.5 times the bare view at 10,000 rows.
//
//   build/bench/listwin/list_window_bench

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

#include "core/catalogue/macro_list.h"
#include "platform/sim/sim_keyboard.h"
#include "support/big_catalogue.h"
#include "support/temp_dir.h"
#include "ui/app/program_services.h"
#include "ui/catalogue/frm_main.h"

namespace {

using namespace keyloom;

constexpr int kRounds = 5;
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

// Notes the first paint of a view's rows.
class PaintWatch final : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
        painted = painted || event->type() == QEvent::Paint;
        return false;
    }
};

// Seconds from show() to the first paint of the view's rows.
double timeToPaint(QWidget& window, const std::function<QAbstractItemView*()>& view) {
    QElapsedTimer clock;
    clock.start();
    window.show();
    PaintWatch watch;
    view()->viewport()->installEventFilter(&watch);
    while (!watch.painted) {
        if (clock.elapsed() > kPaintDeadlineMs) {
            std::fprintf(stderr, "list_window_bench: the list was not painted within %lld ms\n",
                         static_cast<long long>(kPaintDeadlineMs));
            std::exit(2);
        }
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    window.hide();
    return seconds;
}

double keyloomList(ListOnlyProgram& program, const std::vector<MacroRow>& rows) {
    ui::TfrmMain frmMain(program);
    frmMain.showRows(rows);
    return timeToPaint(frmMain, [&] { return frmMain.findChild<QTreeView*>("lvMacro"); });
}

double bareView(const std::vector<MacroRow>& rows) {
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

double best(const std::function<double()>& run) {
    double fastest = run();
    for (int round = 1; round < kRounds; ++round) {
        fastest = std::min(fastest, run());
    }
    return fastest;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    sim::SimKeyboard layout;
    double ratioAtMost = 0;
    for (const int macros : {100, 10000}) {
        testing::TempDir dir;
        ListOnlyProgram program(dir.path().string() + "/");
        dir.write("macros.ini", testing::catalogueWithSlots(macros));
        const std::vector<MacroRow> rows = macroListRows(program.catalogue(), layout);
        // Fonts and styles load on the first window of the process: neither pays for them.
        bareView(rows);
        const double keyloom = best([&] { return keyloomList(program, rows); });
        const double bare = best([&] { return bareView(rows); });
        const double ratio = keyloom / bare;
        std::printf("%6d macros: list window %.2f ms, bare QTableView %.2f ms, ratio %.2f\n",
                    macros, keyloom * 1e3, bare * 1e3, ratio);
        ratioAtMost = ratio;
    }
    if (ratioAtMost > kMostRatio) {
        std::printf("FAIL: the list window takes more than %.1f times the bare view\n", kMostRatio);
        return 1;
    }
    return 0;
}
