// Window-trigger scan benchmark: the wall and CPU time of one scan over catalogues of 1,000 and
// 10,000 slots with triggers while 50 windows are open, done by the program (the trigger index,
// the catalogue's parse cache, X11Windows' event-kept window list) beside the plain way on the
// same catalogue and windows: the file read and parsed once, the server asked once for the
// windows and their titles, and every slot's trigger compared with every title. The two run in
// turn, 7 pairs of 10 scans each; minimum and median per scan.
//
// Half the triggers name one of the open windows (found, already seen), half name none.
// Bound: the program's median wall time per scan at most half the plain way's at every size.
// Exits 1 when a bound is missed, when the two found different windows for the slots, or when
// a scan ran a macro (every window had run its macros before).
//
//   scripts/with-display build/bench/triggers/trigger_scan_bench [SLOTS]

#include <X11/Xatom.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/summary_row.h"
#include "core/catalogue/catalogue.h"
#include "core/catalogue/catalogue_keys.h"
#include "core/catalogue/file_system.h"
#include "core/catalogue/profile_document.h"
#include "core/catalogue/settings.h"
#include "core/catalogue/slots.h"
#include "core/playback/dispatcher.h"
#include "core/playback/window_search.h"
#include "core/triggers/found_handles.h"
#include "core/triggers/trigger_index.h"
#include "core/triggers/window_trigger.h"
#include "platform/sim/sim_host.h"
#include "platform/sim/sim_hotkeys.h"
#include "platform/sim/sim_journal.h"
#include "platform/sim/sim_shell.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_windows.h"
#include "support/process.h"

namespace {

using namespace keyloom;
using namespace keyloom::catalogue_keys;
namespace stdfs = std::filesystem;

constexpr int kWindows = 50;

constexpr int kPairs = 7;
constexpr int kScansPerRun = 10;
constexpr double kBound = 0.5;  // most the program may take, in multiples of the plain way

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Cost {
    double cpu = 0;
    double wall = 0;
};

// The cost of one scan, from a run of kScansPerRun.
template <typename F>
Cost measure(F&& scan) {
    const double cpu0 = cpuSeconds();
    const double wall0 = wallSeconds();
    for (int i = 0; i < kScansPerRun; ++i) {
        scan();
    }
    return {(cpuSeconds() - cpu0) / kScansPerRun, (wallSeconds() - wall0) / kScansPerRun};
}

struct Figures {
    double min = 0;
    double median = 0;
};

Figures figuresOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2]};
}

// The window list the plain way: every call asks the server again.
class PlainWindows final : public platform::WindowSystem {
public:
    explicit PlainWindows(x11::X11Connection& connection) : m_connection(connection) {}

    std::vector<platform::WindowId> topLevelWindows() const override {
        std::vector<platform::WindowId> ids;
        for (const ::Window child : children(m_connection.root())) {
            ids.insert(ids.begin(), clientUnder(child));
        }
        return ids;
    }
    std::string windowTitle(platform::WindowId window) const override {
        for (const Atom name : {m_connection.atom("_NET_WM_NAME"), Atom{XA_WM_NAME}}) {
            Atom type = None;
            int format = 0;
            unsigned long count = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(m_connection.display(), window, name, 0, 1024, False,
                                   AnyPropertyType, &type, &format, &count, &after,
                                   &data) == Success &&
                data != nullptr) {
                std::string title(reinterpret_cast<char*>(data), count);
                XFree(data);
                return title;
            }
        }
        return {};
    }
    bool isWindowVisible(platform::WindowId window) const override {
        XWindowAttributes attributes;
        return XGetWindowAttributes(m_connection.display(), window, &attributes) != 0 &&
               attributes.map_state == IsViewable;
    }
    platform::WindowId foregroundWindow() const override { return 0; }
    void setForegroundWindow(platform::WindowId) override {}

private:
    std::vector<::Window> children(::Window window) const {
        ::Window root = 0;
        ::Window parent = 0;
        ::Window* list = nullptr;
        unsigned int count = 0;
        std::vector<::Window> result;
        if (XQueryTree(m_connection.display(), window, &root, &parent, &list, &count) != 0) {
            result.assign(list, list + count);
            XFree(list);
        }
        return result;
    }
    bool hasWmState(::Window window) const {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(m_connection.display(), window, m_connection.atom("WM_STATE"), 0, 0,
                           False, AnyPropertyType, &type, &format, &count, &after, &data);
        if (data != nullptr) {
            XFree(data);
        }
        return type != None;
    }
    ::Window clientUnder(::Window window) const {
        if (hasWmState(window)) {
            return window;
        }
        for (const ::Window child : children(window)) {
            if (hasWmState(child)) {
                return child;
            }
        }
        return window;
    }

    x11::X11Connection& m_connection;
};

// The scan the plain way: one read of the file, one look at the windows, every slot's trigger
// compared with every title. Gives each slot whose trigger names a window, with the first such
// window, and what the program would check next for it (is it listed, is it visible).
std::vector<TriggerIndex::Match> plainScan(const std::string& path, const PlainWindows& windows) {
    const ProfileDocument doc = ProfileDocument::parse(keyloom::fs::readFile(path).bytes);
    std::vector<std::pair<platform::WindowId, std::string>> titles;
    for (const auto window : windows.topLevelWindows()) {
        titles.emplace_back(window, windows.windowTitle(window));
    }
    std::vector<TriggerIndex::Match> found;
    const int entries = slotCount(doc);
    for (int n = 1; n <= entries; ++n) {
        const std::string section = macroSection(n);
        const std::string trigger = doc.readString(section, kTrigger);
        if (trigger.empty()) {
            continue;
        }
        for (const auto& [window, title] : titles) {
            if (sameTitle(searchedTitle(title), trigger)) {
                found.push_back({n, window});
                if (!foundHandlesContain(doc.readString(section, kFoundHandle), window)) {
                    windows.isWindowVisible(window);
                }
                break;
            }
        }
    }
    return found;
}

// The window manager has put every window in a frame and shows it.
bool allFramed(Display* display, const std::vector<::Window>& windows) {
    for (const ::Window window : windows) {
        ::Window root = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned count = 0;
        XWindowAttributes attributes{};
        if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
            return false;
        }
        if (children != nullptr) {
            XFree(children);
        }
        if (parent == root || XGetWindowAttributes(display, window, &attributes) == 0 ||
            attributes.map_state != IsViewable) {
            return false;
        }
    }
    return true;
}

// Slots whose trigger names an open window have already run for it, as after the first scan.
void writeCatalogue(Catalogue& catalogue, int slots, const std::vector<::Window>& open) {
    catalogue.edit([&](ProfileDocument& doc) {
        writeSetting(doc, settings::kEntries, slots);
        for (int n = 1; n <= slots; ++n) {
            const std::string section = macroSection(n);
            doc.writeString(section, kName, "m" + std::to_string(n));
            doc.writeInteger(section, kType, 1);
            doc.writeString(section, kFileName, "true~~~~");
            doc.writeString(section, kTrigger, "Bench window " + std::to_string(n % 100));
            if (n % 100 < kWindows) {
                doc.writeString(section, kFoundHandle, std::to_string(open[n % 100]));
            }
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::vector<int> sizes{1000, 10000};
    if (argc > 1) {
        sizes.assign({std::atoi(argv[1])});
    }
    std::string error;
    auto connection = x11::X11Connection::open(nullptr, &error);
    auto client = x11::X11Connection::open(nullptr, &error);
    if (!connection || !client) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::vector<::Window> open;
    for (int i = 0; i < kWindows; ++i) {
        const ::Window window = XCreateSimpleWindow(client->display(), client->root(), 20 + i,
                                                    20 + i, 200, 100, 0, 0, 0);
        XStoreName(client->display(), window, ("Bench window " + std::to_string(i)).c_str());
        XMapWindow(client->display(), window);
        open.push_back(window);
    }
    XSync(client->display(), False);
    if (!testing::eventually([&] { return allFramed(client->display(), open); },
                             std::chrono::seconds(10))) {
        std::fprintf(stderr, "the window manager did not frame and show the %d windows in 10 s\n",
                     kWindows);
        return 1;
    }

    sim::SimHost host;
    x11::X11Windows windows(*connection);
    PlainWindows plainWindows(*connection);
    // The program's pump serves the connection's events, which keep the cache current.
    sim::SimShell shell;
    sim::SimJournal journal(host);
    sim::SimHotkeys hotkeys(host);
    struct NoKeys final : platform::KeyInjector, platform::KeyboardLayout {
        void injectKey(const platform::KeyEvent&) override {}
        bool isKeyDown(std::uint8_t) const override { return false; }
        std::optional<platform::KeyStroke> keyForCharacter(char32_t) const override {
            return std::nullopt;
        }
        std::uint16_t scanCode(std::uint8_t) const override { return 0; }
        std::string keyName(std::uint16_t) const override { return {}; }
    } keys;
    platform::Desktop desktop{keys, keys, hotkeys, windows, shell, journal};
    ProgramState state;

    std::printf("window-trigger scan, %d open windows, %d pairs of %d scans (times per scan)\n",
                kWindows, kPairs, kScansPerRun);
    std::printf("%7s  %9s %9s %9s  %9s %9s %9s  %7s %7s  %s\n", "slots", "ours min", "ours med",
                "ours cpu", "plain min", "plain med", "plain cpu", "min x", "med x", "bound");
    bool withinBounds = true;
    for (const int slots : sizes) {
        const stdfs::path dir =
            stdfs::temp_directory_path() / ("keyloom-scan-bench-" + std::to_string(getpid()));
        stdfs::create_directories(dir);
        const std::string path = (dir / "macros.ini").string();
        Catalogue catalogue(path);
        writeCatalogue(catalogue, slots, open);
        Dispatcher dispatcher(catalogue, dir.string() + "/", host, desktop, state);
        WindowTrigger trigger(catalogue, dispatcher, host, windows);
        trigger.scanWindows();  // fills the window cache and makes the index
        connection->dispatchPendingEvents();

        TriggerIndex index;
        const auto ours = index.matches(catalogue, windows);
        const auto plain = plainScan(path, plainWindows);
        if (ours != plain || plain.size() != static_cast<std::size_t>(slots / 2)) {
            std::fprintf(stderr,
                         "at %d slots the program found %zu slots' windows, the plain way "
                         "%zu, not the same\n",
                         slots, ours.size(), plain.size());
            return 1;
        }
        std::vector<double> oursWall, oursCpu, plainWall, plainCpu;
        for (int i = 0; i < kPairs; ++i) {
            const Cost o = measure([&] {
                connection->dispatchPendingEvents();
                trigger.scanWindows();
            });
            const Cost p = measure([&] { plainScan(path, plainWindows); });
            oursWall.push_back(o.wall * 1e3);
            oursCpu.push_back(o.cpu * 1e3);
            plainWall.push_back(p.wall * 1e3);
            plainCpu.push_back(p.cpu * 1e3);
        }
        const Figures o = figuresOf(oursWall);
        const Figures p = figuresOf(plainWall);
        const double ratio = o.median / p.median;
        const bool missed = ratio > kBound;
        withinBounds = withinBounds && !missed;
        std::printf("%7d  %9.3f %9.3f %9.3f  %9.3f %9.3f %9.3f  %7.3f %7.3f  %s<= %.1fx\n", slots,
                    o.min, o.median, figuresOf(oursCpu).median, p.min, p.median,
                    figuresOf(plainCpu).median, o.min / p.min, ratio, missed ? "MISSED " : "",
                    kBound);
        bench::printSummaryRow("one trigger scan, " + std::to_string(slots) + " slots (median)",
                               bench::figure(o.median, "ms", 3),
                               "plain scan " + bench::figure(p.median, "ms", 3),
                               bench::times(ratio), "<= " + bench::times(kBound), !missed);
        if (!shell.opened.empty()) {
            std::fprintf(stderr, "a scan ran %zu macros: the windows were not seen\n",
                         shell.opened.size());
            return 1;
        }
        stdfs::remove_all(dir);
    }
    if (!withinBounds) {
        std::fprintf(stderr, "trigger_scan_bench: a bound was missed\n");
        return 1;
    }
    return 0;
}
