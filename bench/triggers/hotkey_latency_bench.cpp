// Hotkey latency benchmark: the real program (keyloom, with a catalogue of its own in a
// temporary XDG_CONFIG_HOME) holds Ctrl+Shift+F5 for an advanced macro that types a short
// text. The benchmark presses the combination with XTest and lets its keys go in both orders
// (the modifiers first, then F5; F5 first, then the modifiers), and a client window of its own
// measures the time from the release of the last key (its XInput 2 raw event) to the first
// typed key (its KeyPress), both on the client's connection and the steady clock.
//
// The peer is bare_hotkey: XGrabKey and XTest and nothing else. The two take turns, A B A B,
// each turn with a fresh start of the program and kPresses presses in each order.
//
// While it waits for the typed key the client reads its connection without sleeping: a client
// that sleeps in poll() adds its own wake-up to every figure, and on a loaded machine that
// wake-up (a scheduler's slice, not either program's work) is most of what it would measure.
// --busy N runs N busy loops beside the whole measurement, the same for both programs, to show
// the figures of a loaded machine.
//
// Bound, for each order: Keyloom's median <= 1.5x the bare program's, its p95 <= 2x. Exits 1
// when a bound is missed, or when a press typed a wrong text or none.
//
//   scripts/bench hotkey-latency
//   build/bench/triggers/hotkey_latency_bench KEYLOOM BARE_HOTKEY [--busy N]

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/summary_row.h"
#include "support/process.h"
#include "support/temp_dir.h"
#include "support/x_events.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using keyloom::bench::figure;
using keyloom::bench::printSummaryRow;
using keyloom::bench::times;
using keyloom::testing::Process;

constexpr int kPairs = 6;
constexpr int kPresses = 20;  // per order and turn
constexpr double kMedianBound = 1.5;
constexpr double kP95Bound = 2.0;
const std::string kText = "okay";
// Ctrl+Shift+F5 as the catalogue stores it: 0x4000 Ctrl + 0x2000 Shift + virtual key 0x74.
constexpr int kHotKeyValue = 0x4000 | 0x2000 | 0x74;
// Between two key events of a press, as a quick hand leaves them.
constexpr auto kKeyGap = 8ms;

enum Order { kModifiersFirst, kKeyFirst, kOrders };
const std::array<const char*, kOrders> kOrderNames = {"modifiers first", "key first"};

struct Stats {
    double min = 0;
    double median = 0;
    double p95 = 0;
};

Stats statsOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const auto at = [&](double q) {
        return values[std::min(values.size() - 1, static_cast<std::size_t>(q * values.size()))];
    };
    return {values.front(), at(0.5), at(0.95)};
}

struct Results {
    std::array<std::vector<double>, kOrders> latencyMs;
    int wrong = 0;  // presses that typed another text than kText, or nothing
};

// A focused window of the benchmark's own that hears the desktop's raw key releases and the
// keys typed into it, and presses the combination with XTest.
class Client {
public:
    Client() : m_display(XOpenDisplay(nullptr)) {
        if (m_display == nullptr) {
            throw std::runtime_error("cannot open the X display");
        }
        int event = 0;
        int error = 0;
        int major = 2;
        int minor = 2;
        if (!XQueryExtension(m_display, "XInputExtension", &m_xiOpcode, &event, &error) ||
            XIQueryVersion(m_display, &major, &minor) != Success) {
            throw std::runtime_error("the server has no XInput 2");
        }
        std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> bits{};
        XISetMask(bits.data(), XI_RawKeyRelease);
        XIEventMask mask{XIAllMasterDevices, static_cast<int>(bits.size()), bits.data()};
        XISelectEvents(m_display, DefaultRootWindow(m_display), &mask, 1);

        m_window =
            XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 50, 50, 300, 200, 0, 0, 0);
        XSelectInput(m_display, m_window, KeyPressMask | StructureNotifyMask);
        XMapRaised(m_display, m_window);
        keyloom::testing::expectEvent(
            m_display,
            [&](const XEvent& e) { return e.type == MapNotify && e.xmap.window == m_window; }, 10s,
            "the MapNotify of the client window");
        m_ctrl = XKeysymToKeycode(m_display, XK_Control_L);
        m_shift = XKeysymToKeycode(m_display, XK_Shift_L);
        m_f5 = XKeysymToKeycode(m_display, XK_F5);
    }
    ~Client() { XCloseDisplay(m_display); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Asked again while the window manager, still framing the window, moves it elsewhere.
    void takeFocus() {
        const bool focused = keyloom::testing::eventually(
            [&] {
                XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
                ::Window focus = 0;
                int revert = 0;
                XGetInputFocus(m_display, &focus, &revert);
                return focus == m_window;
            },
            5s);
        if (!focused) {
            throw std::runtime_error("the client window did not get the focus within 5 s");
        }
    }

    struct Press {
        std::optional<double> latencyMs;  // none when nothing was typed
        std::string text;
    };

    // Presses Ctrl+Shift+F5, lets its keys go in `order`, and reads what is typed within
    // `timeout` (until kText's length has come).
    Press press(Order order, std::chrono::milliseconds timeout) {
        drain();
        key(m_ctrl, true);
        key(m_shift, true);
        key(m_f5, true);
        const std::array<KeyCode, 3> releases = order == kModifiersFirst
                                                    ? std::array{m_ctrl, m_shift, m_f5}
                                                    : std::array{m_f5, m_shift, m_ctrl};
        for (const KeyCode keycode : releases) {
            std::this_thread::sleep_for(kKeyGap);
            key(keycode, false);
        }
        return readTyped(releases.back(), timeout);
    }

    // Drops what the display has sent so far.
    void drain() {
        XSync(m_display, False);
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
        }
    }

private:
    void key(KeyCode keycode, bool down) {
        XTestFakeKeyEvent(m_display, keycode, down ? True : False, CurrentTime);
        XFlush(m_display);
    }

    Press readTyped(KeyCode lastReleased, std::chrono::milliseconds timeout) {
        Press press;
        std::optional<Clock::time_point> released;
        const auto deadline = Clock::now() + timeout;
        while (press.text.size() < kText.size() && Clock::now() < deadline) {
            if (XPending(m_display) == 0) {
                continue;  // no sleep: see the head of the file
            }
            XEvent event;
            XNextEvent(m_display, &event);
            const auto now = Clock::now();
            if (event.type == GenericEvent && event.xcookie.extension == m_xiOpcode &&
                event.xcookie.evtype == XI_RawKeyRelease && !released &&
                XGetEventData(m_display, &event.xcookie)) {
                const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
                if (raw->detail == lastReleased) {
                    released = now;
                }
                XFreeEventData(m_display, &event.xcookie);
            } else if (event.type == KeyPress && event.xkey.window == m_window) {
                if (!press.latencyMs && released) {
                    press.latencyMs =
                        std::chrono::duration<double, std::milli>(now - *released).count();
                }
                char buffer[8] = {};
                KeySym keysym = 0;
                const int length =
                    XLookupString(&event.xkey, buffer, sizeof buffer, &keysym, nullptr);
                press.text.append(buffer, static_cast<std::size_t>(std::max(0, length)));
            }
        }
        return press;
    }

    Display* m_display;
    ::Window m_window = 0;
    int m_xiOpcode = 0;
    KeyCode m_ctrl = 0;
    KeyCode m_shift = 0;
    KeyCode m_f5 = 0;
};

// One turn of a program: started afresh, pressed until it types (it holds the
// combination then), then kPresses presses in each order.
void runTurn(Client& client, const std::vector<std::string>& argv,
             const std::vector<std::string>& env, const std::string& log, Results& results) {
    Process program(argv, env, log);
    const auto readyBy = Clock::now() + 15s;
    // The program may show a window as it starts, which takes the focus.
    for (client.takeFocus(); client.press(kModifiersFirst, 500ms).text.empty();
         client.takeFocus()) {
        if (Clock::now() > readyBy || !program.running()) {
            throw std::runtime_error(argv[0] + " typed nothing for its hotkey within 15 s");
        }
    }
    for (int i = 0; i < kPresses; ++i) {
        for (const Order order : {kModifiersFirst, kKeyFirst}) {
            const Client::Press press = client.press(order, 2s);
            if (press.text != kText || !press.latencyMs) {
                ++results.wrong;
                std::fprintf(stderr, "  %s, %s: typed \"%s\" instead of \"%s\"\n", argv[0].c_str(),
                             kOrderNames[order], press.text.c_str(), kText.c_str());
                continue;
            }
            results.latencyMs[order].push_back(*press.latencyMs);
            std::this_thread::sleep_for(10ms);
        }
    }
}

// Busy loops, one process each, for as long as it lives (and not beyond the benchmark's end,
// however it ends).
class BusyLoops {
public:
    explicit BusyLoops(int count) {
        for (int i = 0; i < count; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (getppid() == 1) {
                    _exit(0);  // the benchmark is gone already
                }
                volatile unsigned long spins = 0;
                for (;;) {
                    spins = spins + 1;
                }
            }
            if (pid > 0) {
                m_pids.push_back(pid);
            }
        }
    }
    ~BusyLoops() {
        for (const pid_t pid : m_pids) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    BusyLoops(const BusyLoops&) = delete;
    BusyLoops& operator=(const BusyLoops&) = delete;

private:
    std::vector<pid_t> m_pids;
};

int measure(const std::string& keyloom, const std::string& bare, int busyLoops) {
    const keyloom::testing::TempDir config;
    std::filesystem::create_directories(config.path() / "keyloom");
    config.write("keyloom/macros.ini",
                 "[Main]\nEntries=1\nFirstRun=0\nShow Hints=0\nSearchInterval=0\n\n"
                 "[Macro1]\nName=bench\nType=4\nHotKey=" +
                     std::to_string(kHotKeyValue) + "\nFileName=bench.key\n");
    config.write("keyloom/bench.key", kText);
    const std::vector<std::string> keyloomEnv = {"XDG_CONFIG_HOME=" + config.path().string()};

    Client client;
    const BusyLoops load(busyLoops);
    Results ours;
    Results peer;
    for (int pair = 0; pair < kPairs; ++pair) {
        runTurn(client, {keyloom}, keyloomEnv, config.file("keyloom.log"), ours);
        runTurn(client, {bare, kText}, {}, config.file("bare.log"), peer);
    }

    std::printf(
        "hotkey latency: last key of Ctrl+Shift+F5 released -> first key of \"%s\" at a\n"
        "client window, ms; %d pairs A B A B, %d presses per order and turn; %d busy loops\n",
        kText.c_str(), kPairs, kPresses, busyLoops);
    std::printf("  %-16s %-12s %8s %8s %8s\n", "order", "program", "min", "median", "p95");
    bool withinBounds = true;
    for (const Order order : {kModifiersFirst, kKeyFirst}) {
        if (ours.latencyMs[order].empty() || peer.latencyMs[order].empty()) {
            std::fprintf(stderr,
                         "FAILED: no press of order \"%s\" typed its text (wrong or missing: "
                         "Keyloom %d, bare_hotkey %d)\n",
                         kOrderNames[order], ours.wrong, peer.wrong);
            return 1;
        }
        const Stats a = statsOf(ours.latencyMs[order]);
        const Stats b = statsOf(peer.latencyMs[order]);
        const double medianRatio = a.median / b.median;
        const double p95Ratio = a.p95 / b.p95;
        std::printf("  %-16s %-12s %8.3f %8.3f %8.3f\n", kOrderNames[order], "Keyloom", a.min,
                    a.median, a.p95);
        std::printf("  %-16s %-12s %8.3f %8.3f %8.3f\n", "", "bare_hotkey", b.min, b.median, b.p95);
        std::printf("  %-16s %-12s %8.2fx %7.2fx %7.2fx   bound: median <= %.1fx, p95 <= %.1fx\n",
                    "", "ratio", a.min / b.min, medianRatio, p95Ratio, kMedianBound, kP95Bound);
        withinBounds = withinBounds && medianRatio <= kMedianBound && p95Ratio <= kP95Bound;
        printSummaryRow(std::string("last key let go to first typed key, ") + kOrderNames[order] +
                            " (median, p95)",
                        figure(a.median, "ms", 3) + ", " + figure(a.p95, "ms", 3),
                        "XGrabKey " + figure(b.median, "ms", 3) + ", " + figure(b.p95, "ms", 3),
                        times(medianRatio) + ", " + times(p95Ratio),
                        "<= " + times(kMedianBound) + ", <= " + times(kP95Bound),
                        medianRatio <= kMedianBound && p95Ratio <= kP95Bound);
    }
    std::printf("  wrong or missing texts: Keyloom %d, bare_hotkey %d\n", ours.wrong, peer.wrong);
    if (ours.wrong > 0 || peer.wrong > 0) {
        std::fprintf(stderr, "FAILED: a press typed a wrong text or none\n");
        return 1;
    }
    if (!withinBounds) {
        std::fprintf(stderr, "FAILED: Keyloom misses the bound\n");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool busy = argc == 5 && std::string(argv[3]) == "--busy";
    if (argc != 3 && !busy) {
        std::fprintf(stderr, "usage: hotkey_latency_bench KEYLOOM BARE_HOTKEY [--busy N]\n");
        return 2;
    }
    try {
        return measure(argv[1], argv[2], busy ? std::stoi(argv[4]) : 0);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "hotkey_latency_bench: %s\n", error.what());
        return 1;
    }
}
