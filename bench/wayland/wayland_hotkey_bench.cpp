// Hotkey latency on a headless sway: the real program (keyloom, with a catalogue of its own in
// a temporary XDG_CONFIG_HOME and no X display) holds Ctrl+Alt+G for an advanced macro that
// types "x", bound through sway's IPC as the program binds every hotkey there. The benchmark
// presses the combination with a virtual keyboard of its own (no process start is measured)
// and times from the press of G, the key sway runs the binding on, to the key's arrival at a
// focused window of its own (KeyLogWindow), both on the steady clock of this process.
//
// A terminal as the window would measure mostly itself: the typing keyboard is another than
// the one that pressed the combination, so the compositor sends the focused client that
// keyboard's keymap first, and foot compiles it (some 4 ms here) before it reads the key; that
// is the same for every program that types on Wayland. The benchmark's window only copies it.
//
// The peer is bare_sway_hotkey on Ctrl+Alt+H: the binding event on a socket of its own, and the
// same virtual keyboard typing "x" (see there). Both run at once; their presses take turns,
// A B A B, kPairs pairs, with minimum, median and 95th percentile.
//
// Bound: Keyloom's median <= 2x the bare client's, its p95 <= 2.5x. Exits 1 when a bound is
// missed, or when a press typed another text than "x" or none.
//
//   scripts/bench wayland-hotkey

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/bench_main.h"
#include "common/hotkey_catalogue.h"
#include "common/sample_stats.h"
#include "common/summary_row.h"
#include "core/playback/send_key.h"
#include "key_log_window.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_keyboard.h"
#include "support/printable.h"
#include "support/process.h"
#include "support/temp_dir.h"
#include "wayland/sway_session.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using namespace keyloom;
namespace vk = platform::vk;

namespace {

constexpr int kPairs = 30;
constexpr double kMedianBound = 2.0;
constexpr double kP95Bound = 2.5;
const std::string kText = "x";
// Ctrl+Alt+G as the catalogue stores it: 0x4000 Ctrl + 0x8000 Alt + virtual key 'G'.
constexpr int kHotKeyValue = 0x4000 | 0x8000 | 'G';
const std::string kPeerCombo = "Ctrl+Alt+h";

// A virtual keyboard of the benchmark's own that presses Ctrl+Alt and a key.
class Presser {
public:
    Presser() {
        std::string error;
        m_connection = wayland::WaylandConnection::open(&error);
        if (!m_connection) {
            throw std::runtime_error(error);
        }
        m_keyboard = std::make_unique<wayland::WaylandKeyboard>(*m_connection);
    }

    // Holds Ctrl and Alt down and presses `key`; the time just before the press is sent.
    Clock::time_point press(std::uint8_t key) {
        inject(vk::kControl, false);
        inject(vk::kMenu, false);
        // Past the keyboard's pace of presses, so that the press of `key` goes out at once.
        std::this_thread::sleep_for(5ms);
        const auto pressed = Clock::now();
        inject(key, false);
        return pressed;
    }

    void release(std::uint8_t key) {
        for (const std::uint8_t held : {key, vk::kMenu, vk::kControl}) {
            inject(held, true);
        }
    }

private:
    void inject(std::uint8_t key, bool release) {
        m_keyboard->injectKey(makeKeyEvent(*m_keyboard, key, release));
    }

    std::unique_ptr<wayland::WaylandConnection> m_connection;
    std::unique_ptr<wayland::WaylandKeyboard> m_keyboard;
};

struct Side {
    const char* name;
    std::uint8_t key;
    std::vector<double> latencyMs;
    int wrong = 0;  // presses that typed another text than kText, or nothing
};

// One press of the side's combination: its latency, and whether it typed kText.
void pressOnce(Presser& presser, bench::KeyLogWindow& window, Side& side) {
    const auto pressed = presser.press(side.key);
    const auto first = window.pressesAfter(pressed, 1, 2s);
    presser.release(side.key);
    std::string text;
    for (const auto& press : window.pressesAfter(pressed, kText.size() + 1, 30ms)) {
        text += press.text;  // and anything after the text
    }
    if (first.empty() || text != kText) {
        ++side.wrong;
        std::fprintf(stderr, "  %s typed %s instead of \"%s\"\n", side.name,
                     testing::printable(text).c_str(), kText.c_str());
        return;
    }
    side.latencyMs.push_back(
        std::chrono::duration<double, std::milli>(first.front().time - pressed).count());
}

// Presses until the side types (its binding is made once it has started).
void waitUntilBound(Presser& presser, bench::KeyLogWindow& window, Side& side,
                    testing::Process& program) {
    const auto readyBy = Clock::now() + 15s;
    for (;;) {
        const auto pressed = presser.press(side.key);
        const bool typed = !window.pressesAfter(pressed, 1, 1s).empty();
        presser.release(side.key);
        if (typed) {
            std::this_thread::sleep_for(200ms);  // for anything after the text
            return;
        }
        if (Clock::now() > readyBy || !program.running()) {
            throw std::runtime_error(std::string(side.name) +
                                     " typed nothing for its hotkey within 15 s");
        }
    }
}

int measure(const std::string& keyloom, const std::string& bare) {
    std::string skip;
    auto sway = testing::SwaySession::start(&skip);
    if (!sway) {
        std::printf("skipped: %s\n", skip.c_str());
        return 0;
    }
    const testing::TempDir config;
    bench::writeHotkeyCatalogue(config, kHotKeyValue, kText);
    std::vector<std::string> keyloomEnv = sway->clientEnvironment();
    keyloomEnv.insert(keyloomEnv.end(), {"DISPLAY=", "XDG_CONFIG_HOME=" + config.path().string()});
    testing::Process program({keyloom}, keyloomEnv, config.file("keyloom.log"));
    // Without a notification area the program shows its list window, which takes the focus.
    if (!testing::eventually(
            [&] {
                return sway->swaymsg({"-t", "get_tree"}).find(" Keyloom\"") != std::string::npos;
            },
            15s)) {
        throw std::runtime_error("the program's list window did not come within 15 s: " +
                                 config.read("keyloom.log"));
    }
    testing::Process peer({bare, kPeerCombo, kText}, sway->clientEnvironment(),
                          config.file("bare.log"));
    Presser presser;  // the seat's keyboard, if the program has not made one yet
    bench::KeyLogWindow window("Key log");
    if (!sway->focus("Key log") || !window.waitForFocus(10s)) {
        throw std::runtime_error("the key log window did not get the keyboard focus");
    }
    Side ours{"Keyloom", 'G', {}};
    Side bareSide{"bare_sway_hotkey", 'H', {}};
    waitUntilBound(presser, window, ours, program);
    waitUntilBound(presser, window, bareSide, peer);
    for (int pair = 0; pair < kPairs; ++pair) {
        pressOnce(presser, window, ours);
        pressOnce(presser, window, bareSide);
    }

    std::printf(
        "hotkey latency on sway: press of G of Ctrl+Alt+G -> the key of \"%s\" at a window, ms;\n"
        "%d pairs A B A B\n",
        kText.c_str(), kPairs);
    if (ours.latencyMs.empty() || bareSide.latencyMs.empty()) {
        std::fprintf(stderr, "FAILED: no press typed its text (Keyloom %d, bare %d wrong)\n",
                     ours.wrong, bareSide.wrong);
        return 1;
    }
    const auto a = bench::sampleStats(ours.latencyMs);
    const auto b = bench::sampleStats(bareSide.latencyMs);
    const double medianRatio = a.median / b.median;
    const double p95Ratio = a.p95 / b.p95;
    const bool withinBounds = medianRatio <= kMedianBound && p95Ratio <= kP95Bound;
    std::printf("  %-18s %8s %8s %8s\n", "program", "min", "median", "p95");
    std::printf("  %-18s %8.3f %8.3f %8.3f\n", ours.name, a.min, a.median, a.p95);
    std::printf("  %-18s %8.3f %8.3f %8.3f\n", bareSide.name, b.min, b.median, b.p95);
    std::printf("  %-18s %7.2fx %7.2fx %7.2fx   bound: median <= %.1fx, p95 <= %.1fx\n", "ratio",
                a.min / b.min, medianRatio, p95Ratio, kMedianBound, kP95Bound);
    std::printf("  wrong or missing texts: Keyloom %d, bare_sway_hotkey %d\n", ours.wrong,
                bareSide.wrong);
    const bool exact = ours.wrong == 0 && bareSide.wrong == 0;
    bench::printSummaryRow(
        "hotkey press to first key at a window on sway (median, p95)",
        bench::figure(a.median, "ms", 3) + ", " + bench::figure(a.p95, "ms", 3),
        "IPC client " + bench::figure(b.median, "ms", 3) + ", " + bench::figure(b.p95, "ms", 3),
        bench::times(medianRatio) + ", " + bench::times(p95Ratio),
        "<= " + bench::times(kMedianBound) + ", <= " + bench::times(kP95Bound) + ", 0 wrong",
        withinBounds && exact);
    if (!exact || !withinBounds) {
        std::fprintf(stderr, "FAILED: %s\n",
                     exact ? "Keyloom misses the bound" : "a press typed a wrong text or none");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    return bench::benchmarkMain(
        argc, argv, "wayland_hotkey_bench", "KEYLOOM BARE_SWAY_HOTKEY", 2,
        [](const std::vector<std::string>& programs) { return measure(programs[0], programs[1]); });
}
