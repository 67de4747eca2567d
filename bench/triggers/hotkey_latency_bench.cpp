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
// --busy N runs N busy loops beside the whole measurement, the same for both programs, to show
// the figures of a loaded machine.
//
// Bound, for each order: Keyloom's median <= 1.5x the bare program's, its p95 <= 2x. Exits 1
// when a bound is missed, or when a press typed a wrong text or none.
//
//   scripts/bench hotkey-latency
//   build/bench/triggers/hotkey_latency_bench KEYLOOM BARE_HOTKEY [--busy N]

#include <X11/keysym.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/hotkey_catalogue.h"
#include "common/sample_stats.h"
#include "common/summary_row.h"
#include "key_latency_client.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using keyloom::bench::figure;
using keyloom::bench::KeyLatencyClient;
using keyloom::bench::printSummaryRow;
using keyloom::bench::sampleStats;
using keyloom::bench::SampleStats;
using keyloom::bench::times;
using keyloom::testing::Process;

constexpr int kPairs = 6;
constexpr int kPresses = 20;  // per order and turn
constexpr double kMedianBound = 1.5;
constexpr double kP95Bound = 2.0;
const std::string kText = "okay";
// Ctrl+Shift+F5 as the catalogue stores it: 0x4000 Ctrl + 0x2000 Shift + virtual key 0x74.
constexpr int kHotKeyValue = 0x4000 | 0x2000 | 0x74;

enum Order { kModifiersFirst, kKeyFirst, kOrders };
const std::array<const char*, kOrders> kOrderNames = {"modifiers first", "key first"};

// Presses Ctrl+Shift+F5, lets its keys go in `order`, and reads what is typed within
// `timeout` (until kText's length has come).
KeyLatencyClient::Typed pressHotKey(KeyLatencyClient& client, Order order,
                                    std::chrono::milliseconds timeout) {
    const KeyCode ctrl = client.keycode(XK_Control_L);
    const KeyCode shift = client.keycode(XK_Shift_L);
    const KeyCode f5 = client.keycode(XK_F5);
    const std::vector<KeyCode> releases =
        order == kModifiersFirst ? std::vector{ctrl, shift, f5} : std::vector{f5, shift, ctrl};
    client.press({ctrl, shift, f5}, releases);
    return client.readTyped(releases.back(), kText.size(), timeout);
}

struct Results {
    std::array<std::vector<double>, kOrders> latencyMs;
    int wrong = 0;  // presses that typed another text than kText, or nothing
};

// One turn of a program: started afresh, pressed until it types (it holds the
// combination then), then kPresses presses in each order.
void runTurn(KeyLatencyClient& client, const std::vector<std::string>& argv,
             const std::vector<std::string>& env, const std::string& log, Results& results) {
    Process program(argv, env, log);
    const auto readyBy = Clock::now() + 15s;
    // The program may show a window as it starts, which takes the focus.
    for (client.takeFocus(); pressHotKey(client, kModifiersFirst, 500ms).text.empty();
         client.takeFocus()) {
        if (Clock::now() > readyBy || !program.running()) {
            throw std::runtime_error(argv[0] + " typed nothing for its hotkey within 15 s");
        }
    }
    for (int i = 0; i < kPresses; ++i) {
        for (const Order order : {kModifiersFirst, kKeyFirst}) {
            const KeyLatencyClient::Typed press = pressHotKey(client, order, 2s);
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
    keyloom::bench::writeHotkeyCatalogue(config, kHotKeyValue, kText);
    const std::vector<std::string> keyloomEnv = {"XDG_CONFIG_HOME=" + config.path().string()};

    KeyLatencyClient client;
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
        const SampleStats a = sampleStats(ours.latencyMs[order]);
        const SampleStats b = sampleStats(peer.latencyMs[order]);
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
