// Window-trigger scan benchmark: the CPU and wall time of one scan over catalogues of 1,000
// and 10,000 slots with triggers while 50 windows are open, done by the program (catalogue
// parse cache, X11Windows' event-kept cache) beside the plain way measured in the same run:
// the catalogue file re-read and parsed for every value, and the server asked for the window
// list, each window's client and each title on every search.
//
// Half the triggers name one of the open windows (found, already seen), half name none (every
// window is compared). Run on an X display with a window manager:
//
//   scripts/with-display build/bench/triggers/trigger_scan_bench

#include <X11/Xatom.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/catalogue_keys.h"
#include "core/catalogue/file_system.h"
#include "core/catalogue/profile_document.h"
#include "core/playback/dispatcher.h"
#include "core/playback/window_search.h"
#include "core/triggers/found_handles.h"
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

template <typename F>
Cost measure(int runs, F&& scan) {
    const double cpu0 = cpuSeconds();
    const double wall0 = wallSeconds();
    for (int i = 0; i < runs; ++i) {
        scan();
    }
    return {(cpuSeconds() - cpu0) / runs, (wallSeconds() - wall0) / runs};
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

// A catalogue value the plain way: the file read and parsed for each one.
std::string plainRead(const std::string& path, std::string_view section, std::string_view key) {
    return ProfileDocument::parse(keyloom::fs::readFile(path).bytes).readString(section, key);
}

// The scan, step for step as the program's, over `slots` slots of the file.
void plainScan(const std::string& path, const PlainWindows& windows, int slots) {
    const int entries = std::stoi("0" + plainRead(path, kMain, kEntries));
    for (int n = 1; n <= std::min(entries, slots); ++n) {
        const std::string section = macroSection(n);
        const std::string trigger = plainRead(path, section, kTrigger);
        if (trigger.empty()) {
            continue;
        }
        WindowSearch search{trigger};
        searchTopLevelWindows(windows, search);
        if (!search.found) {
            continue;
        }
        const std::string found = plainRead(path, section, kFoundHandle);
        if (foundHandlesContain(found, search.foundWindow)) {
            continue;
        }
        windows.isWindowVisible(search.foundWindow);
    }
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
        doc.writeInteger(kMain, kEntries, slots);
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

    std::printf("window-trigger scan, %d open windows (times per scan)\n", kWindows);
    std::printf("%8s  %12s %12s  %12s %12s  %9s %9s\n", "slots", "ours cpu ms", "ours wall ms",
                "plain cpu ms", "plain wall ms", "cpu x", "wall x");
    for (const int slots : sizes) {
        const stdfs::path dir =
            stdfs::temp_directory_path() / ("keyloom-scan-bench-" + std::to_string(getpid()));
        stdfs::create_directories(dir);
        const std::string path = (dir / "macros.ini").string();
        Catalogue catalogue(path);
        writeCatalogue(catalogue, slots, open);
        Dispatcher dispatcher(catalogue, dir.string() + "/", host, desktop, state);
        WindowTrigger trigger(catalogue, dispatcher, host, windows);
        trigger.Timer1Timer();  // fills the window cache
        connection->dispatchPendingEvents();
        const Cost ours = measure(5, [&] {
            connection->dispatchPendingEvents();
            trigger.Timer1Timer();
        });

        // The plain way is slow: it is measured on the first 100 slots and scaled. The trigger
        // pattern repeats every 100 slots and every read parses the whole file, so each
        // hundred costs the same.
        const int sample = 100;
        Cost plain = measure(1, [&] { plainScan(path, plainWindows, sample); });
        plain.cpu *= static_cast<double>(slots) / sample;
        plain.wall *= static_cast<double>(slots) / sample;
        std::printf("%8d  %12.2f %12.2f  %12.1f %12.1f  %9.0f %9.0f%s\n", slots, ours.cpu * 1e3,
                    ours.wall * 1e3, plain.cpu * 1e3, plain.wall * 1e3, plain.cpu / ours.cpu,
                    plain.wall / ours.wall, sample < slots ? "  (plain: 100 slots, scaled)" : "");
        if (!shell.opened.empty()) {
            std::fprintf(stderr, "a scan ran %zu macros: the windows were not seen\n",
                         shell.opened.size());
            return 1;
        }
        stdfs::remove_all(dir);
    }
    return 0;
}
