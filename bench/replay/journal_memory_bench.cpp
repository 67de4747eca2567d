// Resident memory of Keyloom replaying a 1 GiB keystroke journal (key taps, played at high
// speed) beside the same program replaying a 1 MiB one, in interleaved pairs. Each replay is
// watched until two seconds after its first event reached the server (the small one ends
// sooner), then cancelled with Esc; the journals live in a temporary folder removed at the
// end. Also printed: the time from the start to the first event (which includes reading the
// whole file through once to check it).
//
// Bounds (exit status 1 when one is missed, or when a replay did not start or end):
// the peak resident set (VmHWM) of the 1 GiB replay is at most 64 MiB, and at most 1.25x that
// of the 1 MiB replay (medians over the runs).
//
// Run: scripts/with-display build/bench/replay/journal_memory_bench KEYLOOM

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/summary_row.h"
#include "platform/common/journal_file.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_input_monitor.h"
#include "platform/x11/x11_journal_player.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace keyloom::bench {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using journal::EventType;

constexpr int kPairs = 5;
constexpr std::uint64_t kLargeBytes = 1ull << 30;
constexpr std::uint64_t kSmallBytes = 1ull << 20;
constexpr long kBoundKb = 64 * 1024;
constexpr double kBoundRatio = 1.25;
constexpr auto kWatchAfterFirstEvent = 2s;

// A keystroke journal of about `bytes`: taps of the key "a", all at time 0.
void writeJournal(x11::X11Connection& connection, const std::string& path, std::uint64_t bytes) {
    const auto keycode = static_cast<std::uint8_t>(XKeysymToKeycode(connection.display(), XK_a));
    std::string block;
    for (int i = 0; i < 87380; ++i) {  // about 1 MiB, an even number of records
        block += journal::encodeEvent(
            {0, i % 2 == 0 ? EventType::kKeyPress : EventType::kKeyRelease, keycode, 0, 0});
    }
    std::ofstream out(path, std::ios::binary);
    out << journal::encodeHeader(x11::currentJournalHeader(connection, true));
    for (std::uint64_t written = 0; written + block.size() <= bytes; written += block.size()) {
        out << block;
    }
    if (!out.flush()) {
        std::fprintf(stderr, "journal_memory_bench: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

// The peak resident set of a running process in kB ("VmHWM"); nullopt once it is gone.
std::optional<long> peakResidentKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return std::nullopt;
}

struct Run {
    long peakKb = 0;
    double firstEventMs = 0;
    bool ok = false;
};

Run replay(x11::X11Connection& connection, const std::string& keyloom,
           const std::string& configHome, const std::string& macro) {
    bool seen = false;
    std::string error;
    auto monitor = x11::X11InputMonitor::start(
        connection, false, [&](const x11::InputEvent&, bool) { seen = true; }, &error);
    if (!monitor) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    Run run;
    const auto start = Clock::now();
    testing::Process process({keyloom, "/OPEN:" + macro, "/CLOSE"},
                             {"XDG_CONFIG_HOME=" + configHome, "LC_ALL=C"}, "/dev/null");
    auto watchUntil = start + 60s;
    while (Clock::now() < watchUntil && process.running()) {
        if (const auto peak = peakResidentKb(process.pid())) {
            run.peakKb = std::max(run.peakKb, *peak);
        }
        XSync(connection.display(), False);  // makes the server hand over what it captured
        monitor->poll();
        if (seen && run.firstEventMs == 0) {
            run.firstEventMs =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            watchUntil = Clock::now() + kWatchAfterFirstEvent;
        }
        std::this_thread::sleep_for(10ms);
    }
    monitor->stop();
    if (process.running()) {
        const KeyCode escape = XKeysymToKeycode(connection.display(), XK_Escape);
        XTestFakeKeyEvent(connection.display(), escape, True, CurrentTime);
        XTestFakeKeyEvent(connection.display(), escape, False, CurrentTime);
        XSync(connection.display(), False);
    }
    const auto status = process.waitFor(10s);
    if (!status) {
        std::fprintf(stderr, "journal_memory_bench: the %s replay did not end on Esc\n",
                     macro.c_str());
        process.signal(SIGKILL);
        process.waitFor(1s);
    }
    run.ok = seen && status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
    if (!seen) {
        std::fprintf(stderr, "journal_memory_bench: the %s replay typed nothing\n", macro.c_str());
    }
    return run;
}

std::pair<double, double> minMedian(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2]};
}

void printRow(const char* name, const std::vector<Run>& runs) {
    std::vector<double> peaks;
    std::vector<double> firsts;
    for (const auto& run : runs) {
        peaks.push_back(static_cast<double>(run.peakKb) / 1024);
        firsts.push_back(run.firstEventMs);
    }
    const auto [peakMin, peakMedian] = minMedian(peaks);
    const auto [firstMin, firstMedian] = minMedian(firsts);
    std::printf("  %-22s %9.1f %9.1f %11.0f %9.0f\n", name, peakMin, peakMedian, firstMin,
                firstMedian);
}

double medianPeakKb(const std::vector<Run>& runs) {
    std::vector<double> peaks;
    for (const auto& run : runs) {
        peaks.push_back(static_cast<double>(run.peakKb));
    }
    return minMedian(peaks).second;
}

int run(const std::string& keyloom) {
    std::string error;
    auto connection = x11::X11Connection::open(nullptr, &error);
    if (!connection) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const testing::TempDir configHome;
    const auto folder = configHome.path() / "keyloom";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "macros.ini") << "[Main]\nEntries=2\nFirstRun=0\n"
                                            "[Macro1]\nName=large\nType=2\nFileName=large.dat\n"
                                            "[Macro2]\nName=small\nType=2\nFileName=small.dat\n";
    writeJournal(*connection, (folder / "large.dat").string(), kLargeBytes);
    writeJournal(*connection, (folder / "small.dat").string(), kSmallBytes);

    std::vector<Run> large;
    std::vector<Run> small;
    bool allOk = true;
    for (int i = 0; i < kPairs; ++i) {
        large.push_back(replay(*connection, keyloom, configHome.path().string(), "large"));
        small.push_back(replay(*connection, keyloom, configHome.path().string(), "small"));
        allOk &= large.back().ok && small.back().ok;
    }

    std::printf(
        "Keystroke journal replays at high speed, %d interleaved pairs; peak resident "
        "set (VmHWM) until 2 s after the first event\n",
        kPairs);
    std::printf("  %-22s %9s %9s %11s %9s\n", "journal", "MiB min", "median", "first ev ms",
                "median");
    printRow("1 GiB (89 M events)", large);
    printRow("1 MiB (87 k events)", small);
    const double largeKb = medianPeakKb(large);
    const double ratio = largeKb / medianPeakKb(small);
    std::printf("ratio 1 GiB / 1 MiB: %.2f (bounds: 1 GiB <= %ld MiB and ratio <= %.2f)\n", ratio,
                kBoundKb / 1024, kBoundRatio);
    printSummaryRow("peak memory replaying a 1 GiB journal (median)",
                    figure(largeKb / 1024, "MiB", 1),
                    "1 MiB journal " + figure(medianPeakKb(small) / 1024, "MiB", 1), times(ratio),
                    "<= " + std::to_string(kBoundKb / 1024) + " MiB, <= " + times(kBoundRatio),
                    allOk && largeKb <= kBoundKb && ratio <= kBoundRatio);
    bool passed = true;
    if (!allOk) {
        std::printf("FAILED: a replay did not start or did not end\n");
        passed = false;
    }
    if (largeKb > kBoundKb || ratio > kBoundRatio) {
        std::printf("FAILED: the 1 GiB replay held %.1f MiB\n", largeKb / 1024);
        passed = false;
    }
    return passed ? 0 : 1;
}

}  // namespace
}  // namespace keyloom::bench

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: journal_memory_bench KEYLOOM\n");
        return 2;
    }
    return keyloom::bench::run(argv[1]);
}
