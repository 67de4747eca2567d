// Hotkey latency benchmark: a combination injected with XTest runs a slot's advanced macro
// through X11Hotkeys, the hotkey bank and the dispatcher; the macro types one key with XTest.
// Measured at a client window, over a few hundred presses: the time from injecting the
// combination, and from releasing its last modifier, to the macro's key arriving. Beside it,
// in the same run, the time an `xdotool key` process takes to start and type one key (what a
// shell-based hotkey pipeline pays per press).
//
//   scripts/with-display build/bench/triggers/hotkey_latency_bench

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/catalogue_keys.h"
#include "core/catalogue/hotkey_value.h"
#include "core/playback/dispatcher.h"
#include "core/triggers/hotkey_bank.h"
#include "platform/sim/sim_hotkeys.h"
#include "platform/sim/sim_journal.h"
#include "platform/sim/sim_shell.h"
#include "platform/sim/sim_windows.h"
#include "platform/x11/x11_hotkeys.h"
#include "platform/x11/x11_keyboard.h"
#include "support/process.h"
#include "support/real_time_host.h"
#include "support/temp_dir.h"
#include "support/x_events.h"

namespace {

using namespace keyloom;
using Clock = std::chrono::steady_clock;

constexpr int kPresses = 300;
constexpr int kXdotoolRuns = 50;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Summary {
    double median;
    double p95;
};

Summary summarize(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values[values.size() * 95 / 100]};
}

// The macro: types the key "a" through XTest on the program's own connection.
class OneKeyPlayer final : public ScriptPlayer {
public:
    explicit OneKeyPlayer(Display* display)
        : m_display(display), m_keycode(XKeysymToKeycode(display, XK_a)) {}
    void SendKeys(const std::u32string&) override {
        XTestFakeKeyEvent(m_display, m_keycode, True, CurrentTime);
        XTestFakeKeyEvent(m_display, m_keycode, False, CurrentTime);
        XFlush(m_display);
    }

private:
    Display* m_display;
    KeyCode m_keycode;
};

// Keyloom's side, on a thread of its own with its own connection: the event loop with the
// bank, from `ready` until `stop` is set (`failed` when it cannot connect).
void runProgram(const std::string& folder, std::atomic<bool>& ready, std::atomic<bool>& failed,
                std::atomic<bool>& stop) {
    std::string error;
    auto connection = x11::X11Connection::open(nullptr, &error);
    if (connection == nullptr) {
        std::fprintf(stderr, "hotkey_latency_bench: %s\n", error.c_str());
        failed = true;
        return;
    }
    testing::RealTimeHost host([&] { connection->dispatchPendingEvents(); });
    x11::X11Keyboard keyboard(*connection, host);
    x11::X11Hotkeys hotkeys(
        *connection, [&](std::uint8_t virtualKey) { return keyboard.keycodeFor(virtualKey); });
    sim::SimHost simHost;
    sim::SimWindows windows;
    sim::SimShell shell;
    sim::SimJournal journal(simHost);
    platform::Desktop desktop{keyboard, keyboard, hotkeys, windows, shell, journal};
    ProgramState state;
    Catalogue catalogue(folder + "/macros.ini");
    Dispatcher dispatcher(catalogue, folder + "/", host, desktop, state);
    OneKeyPlayer player(connection->display());
    dispatcher.setScriptPlayer(player);
    HotkeyRouter router(hotkeys, host);
    HotkeyBank bank(router, catalogue, dispatcher, host, keyboard, state);
    bank.AssignMacroHotKeys();
    ready = true;
    pollfd fd{connection->fileDescriptor(), POLLIN, 0};
    while (!stop) {
        host.processPendingEvents();
        poll(&fd, 1, 20);
    }
}

// A focused client window that reports when the key "a" arrives.
class ClientWindow {
public:
    ClientWindow() : m_display(XOpenDisplay(nullptr)) {
        if (m_display == nullptr) {
            throw std::runtime_error("cannot open the X display");
        }
        m_window =
            XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 50, 50, 300, 200, 0, 0, 0);
        XSelectInput(m_display, m_window, KeyPressMask | StructureNotifyMask);
        XMapRaised(m_display, m_window);
        testing::expectEvent(
            m_display,
            [&](const XEvent& event) {
                return event.type == MapNotify && event.xmap.window == m_window;
            },
            std::chrono::seconds(10), "the MapNotify of the client window");
        // Asked again while the window manager, still framing the window, moves it elsewhere.
        const bool focused = testing::eventually(
            [&] {
                XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
                ::Window focus = 0;
                int revert = 0;
                XGetInputFocus(m_display, &focus, &revert);
                return focus == m_window;
            },
            std::chrono::seconds(5));
        if (!focused) {
            throw std::runtime_error("the client window did not get the focus within 5 s");
        }
        m_a = XKeysymToKeycode(m_display, XK_a);
    }
    ~ClientWindow() { XCloseDisplay(m_display); }
    Display* display() const { return m_display; }

    // Waits for the next "a" and returns when it arrived (time_point{} after 2 s).
    Clock::time_point waitForA() {
        const auto a = testing::waitForEvent(
            m_display,
            [&](const XEvent& event) {
                return event.type == KeyPress && event.xkey.keycode == m_a;
            },
            std::chrono::seconds(2));
        return a ? Clock::now() : Clock::time_point{};
    }
    void drain() {
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
        }
    }

private:
    Display* m_display;
    ::Window m_window = 0;
    KeyCode m_a = 0;
};

// The program's thread, stopped and joined however the measurement ends.
class ProgramThread {
public:
    explicit ProgramThread(const std::string& folder)
        : m_thread(runProgram, folder, std::ref(m_ready), std::ref(m_failed), std::ref(m_stop)) {}
    ~ProgramThread() {
        m_stop = true;
        m_thread.join();
    }
    // The hotkeys are registered; false when the program failed or took more than `timeout`.
    bool waitUntilReady(std::chrono::milliseconds timeout) {
        testing::eventually([&] { return m_ready || m_failed; }, timeout);
        return m_ready;
    }

private:
    std::atomic<bool> m_ready = false;
    std::atomic<bool> m_failed = false;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

int measure() {
    XInitThreads();
    const testing::TempDir dir;
    const std::filesystem::path folder = dir.path();
    std::ofstream(folder / "inject.key") << "a";
    Catalogue catalogue((folder / "macros.ini").string());
    catalogue.edit([](ProfileDocument& doc) {
        using namespace catalogue_keys;
        doc.writeInteger(kMain, kEntries, 1);
        doc.writeString("Macro1", kName, "inject");
        doc.writeInteger("Macro1", kType, 4);
        doc.writeString("Macro1", kFileName, "inject.key");
        doc.writeInteger("Macro1", kHotKey, kHotkeyCtrl | kHotkeyShift | 0x74);  // Ctrl+Shift+F5
    });

    ClientWindow client;
    ProgramThread program(folder.string());
    if (!program.waitUntilReady(std::chrono::seconds(10))) {
        throw std::runtime_error("the program did not register its hotkey within 10 s");
    }

    Display* injector = XOpenDisplay(nullptr);
    const KeyCode ctrl = XKeysymToKeycode(injector, XK_Control_L);
    const KeyCode shift = XKeysymToKeycode(injector, XK_Shift_L);
    const KeyCode f5 = XKeysymToKeycode(injector, XK_F5);
    std::vector<double> fromInjection;
    std::vector<double> fromRelease;
    int lost = 0;
    for (int i = 0; i < kPresses; ++i) {
        client.drain();
        const auto start = Clock::now();
        XTestFakeKeyEvent(injector, ctrl, True, CurrentTime);
        XTestFakeKeyEvent(injector, shift, True, CurrentTime);
        XTestFakeKeyEvent(injector, f5, True, CurrentTime);
        XTestFakeKeyEvent(injector, f5, False, CurrentTime);
        XTestFakeKeyEvent(injector, shift, False, CurrentTime);
        XTestFakeKeyEvent(injector, ctrl, False, CurrentTime);
        XFlush(injector);
        const auto released = Clock::now();
        const auto arrived = client.waitForA();
        if (arrived == Clock::time_point{}) {
            ++lost;
            continue;
        }
        fromInjection.push_back(ms(arrived - start));
        fromRelease.push_back(ms(arrived - released));
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }

    std::vector<double> xdotoolProcess;
    std::vector<double> xdotoolArrival;
    for (int i = 0; i < kXdotoolRuns; ++i) {
        client.drain();
        const auto start = Clock::now();
        testing::Process xdotool({"xdotool", "key", "--delay", "0", "a"});
        if (!xdotool.waitFor(std::chrono::seconds(10))) {
            throw std::runtime_error("xdotool key did not end within 10 s");
        }
        const auto exited = Clock::now();
        const auto arrived = client.waitForA();
        xdotoolProcess.push_back(ms(exited - start));
        if (arrived != Clock::time_point{}) {
            xdotoolArrival.push_back(ms(arrived - start));
        }
    }
    XCloseDisplay(injector);

    if (fromInjection.empty() || xdotoolProcess.empty() || xdotoolArrival.empty()) {
        std::fprintf(stderr, "no key arrived at the client window\n");
        return 1;
    }
    const Summary injection = summarize(fromInjection);
    const Summary release = summarize(fromRelease);
    const Summary process = summarize(xdotoolProcess);
    const Summary arrival = summarize(xdotoolArrival);
    std::printf("hotkey latency, %zu presses (%d lost), ms           median     p95\n",
                fromInjection.size(), lost);
    std::printf("  Keyloom: combination injected -> macro key at client  %7.3f %7.3f\n",
                injection.median, injection.p95);
    std::printf("  Keyloom: last modifier released -> macro key at client %7.3f %7.3f\n",
                release.median, release.p95);
    std::printf("  xdotool key --delay 0 a: process start to exit      %7.3f %7.3f\n",
                process.median, process.p95);
    std::printf("  xdotool key --delay 0 a: start -> key at client     %7.3f %7.3f\n",
                arrival.median, arrival.p95);
    std::printf("  ratio xdotool process / Keyloom (medians, from injection): %.1f\n",
                process.median / injection.median);
    return 0;
}

}  // namespace

int main() {
    try {
        return measure();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "hotkey_latency_bench: %s\n", error.what());
        return 1;
    }
}
