// Benchmark at a million slots, each with a window trigger: the program's start to the launch of
// `keyloom /OPEN:Last /CLOSE` and its peak memory until then, beside a bare Qt Widgets program
// (5 pairs, in turn); then the CPU that a running copy uses while windows come and go, beside a
// running copy with 10 slots measured over the same seconds; then one window whose title a
// trigger names, which must run its macro.
//
// Bounds: /OPEN to the launch at most 3 s (median), peak memory at most 500 MB (the file, 117 MB,
// is held whole, and the list has a row per slot), the running copy at most 5 % of a core while
// windows come and go. Exits 1 when one is missed, when a launch did not happen, or when the
// trigger window ran no macro.
//
//   million_slots_bench KEYLOOM BARE_QT     (on an X display with a window manager)

#include <X11/Xlib.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/startup/launch_timing.h"
#include "common/summary_row.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace keyloom::bench;
using namespace std::chrono_literals;

constexpr int kSlots = 1'000'000;
constexpr int kPeerSlots = 10;
constexpr int kPairs = 5;
constexpr double kMostOpenMs = 3000;
constexpr long kMostPeakMb = 500;
constexpr double kMostIdleCpu = 0.05;  // of one core
constexpr auto kIdleMeasured = 5s;
constexpr auto kWindowEvery = 250ms;

// User and system CPU seconds of a process so far.
double cpuSecondsOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');
    if (close == std::string::npos) {
        throw std::runtime_error("process " + std::to_string(pid) + " is gone");
    }
    std::istringstream fields(stat.substr(close + 2));
    std::string skip;
    for (int field = 3; field < 14; ++field) {
        fields >> skip;
    }
    double user = 0;
    double system = 0;
    fields >> user >> system;
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Waits until the process has used no CPU for a second: its start-up is over.
void waitUntilIdle(pid_t pid) {
    const auto end = std::chrono::steady_clock::now() + 120s;
    double before = cpuSecondsOf(pid);
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(1s);
        const double now = cpuSecondsOf(pid);
        if (now - before < 0.02) {
            return;
        }
        before = now;
    }
    throw std::runtime_error("a running copy did not settle within 120 s");
}

class TestWindows {
public:
    TestWindows() : m_display(XOpenDisplay(nullptr)) {
        if (m_display == nullptr) {
            throw std::runtime_error("cannot open the X display");
        }
    }
    ~TestWindows() { XCloseDisplay(m_display); }

    Window open(const std::string& title) {
        const Window window =
            XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 40, 40, 200, 80, 0, 0, 0);
        XStoreName(m_display, window, title.c_str());
        XMapWindow(m_display, window);
        XFlush(m_display);
        return window;
    }
    void close(Window window) {
        XDestroyWindow(m_display, window);
        XFlush(m_display);
    }

private:
    Display* m_display;
};

bool waitForFile(const fs::path& file, std::chrono::seconds timeout) {
    return keyloom::testing::eventually(
        [&] {
            std::error_code error;
            return fs::file_size(file, error) > 0 && !error;
        },
        timeout);
}

bool measure(const std::string& keyloom, const std::string& bareQt) {
    const std::string self = fs::canonical("/proc/self/exe").string();
    const keyloom::testing::TempDir work;
    const fs::path mark = work.path() / "mark";
    const fs::path big = work.path() / "big";
    const fs::path small = work.path() / "small";
    writeLaunchCatalogue(big / "keyloom", kSlots, true, self, mark, work.path() / "big-triggered");
    writeLaunchCatalogue(small / "keyloom", kPeerSlots, true, self, mark,
                         work.path() / "small-triggered");
    bool within = true;
    const auto verdict = [&within](bool kept) {
        within = within && kept;
        return kept ? "" : "  MISSED";
    };

    std::vector<double> bare;
    std::vector<double> ours;
    long peakKb = 0;
    for (int i = 0; i < kPairs; ++i) {
        bare.push_back(millisecondsToMark({bareQt, mark.string()}, {}, mark));
        long runPeakKb = 0;
        ours.push_back(millisecondsToMark({keyloom, "/OPEN:Last", "/CLOSE"},
                                          {"XDG_CONFIG_HOME=" + big.string()}, mark, &runPeakKb));
        peakKb = std::max(peakKb, runPeakKb);
    }
    const Figures b = figuresOf(bare);
    const Figures o = figuresOf(ours);
    std::printf("%d slots with triggers, %d pairs run in turn\n", kSlots, kPairs);
    std::printf(
        "  /OPEN to launch: bare Qt min %.1f med %.1f ms; keyloom min %.1f med %.1f ms "
        "(%.1fx bare); bound %.0f ms%s\n",
        b.min, b.median, o.min, o.median, o.median / b.median, kMostOpenMs,
        verdict(o.median <= kMostOpenMs));
    std::printf("  peak memory until the launch: %ld MB; bound %ld MB%s\n", peakKb / 1024,
                kMostPeakMb, verdict(peakKb / 1024 <= kMostPeakMb));
    using keyloom::bench::figure;
    using keyloom::bench::printSummaryRow;
    printSummaryRow("/OPEN: of the last of 1,000,000 slots with triggers (median)",
                    figure(o.median, "ms", 0), "bare Qt " + figure(b.median, "ms", 0),
                    keyloom::bench::times(o.median / b.median),
                    "<= " + figure(kMostOpenMs, "ms", 0), o.median <= kMostOpenMs);
    printSummaryRow("peak memory of that start", std::to_string(peakKb / 1024) + " MB", "", "",
                    "<= " + std::to_string(kMostPeakMb) + " MB", peakKb / 1024 <= kMostPeakMb);

    keyloom::testing::Process bigCopy({keyloom}, {"XDG_CONFIG_HOME=" + big.string()});
    keyloom::testing::Process smallCopy({keyloom}, {"XDG_CONFIG_HOME=" + small.string()});
    waitUntilIdle(bigCopy.pid());
    waitUntilIdle(smallCopy.pid());
    TestWindows windows;
    std::deque<Window> open;
    const double bigCpu0 = cpuSecondsOf(bigCopy.pid());
    const double smallCpu0 = cpuSecondsOf(smallCopy.pid());
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; std::chrono::steady_clock::now() - start < kIdleMeasured; ++k) {
        open.push_back(windows.open("Bench window " + std::to_string(k)));
        if (open.size() > 4) {
            windows.close(open.front());
            open.pop_front();
        }
        std::this_thread::sleep_for(kWindowEvery);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double bigIdle = (cpuSecondsOf(bigCopy.pid()) - bigCpu0) / seconds;
    const double smallIdle = (cpuSecondsOf(smallCopy.pid()) - smallCpu0) / seconds;
    std::printf(
        "  running, a window opened and one closed every %lld ms for %.1f s: %.2f %% of "
        "a core, %d slots %.2f %%; bound %.0f %%%s\n",
        static_cast<long long>(kWindowEvery.count()), seconds, bigIdle * 100, kPeerSlots,
        smallIdle * 100, kMostIdleCpu * 100, verdict(bigIdle <= kMostIdleCpu));
    printSummaryRow("CPU of a running copy while windows come and go",
                    figure(bigIdle * 100, "% of a core"),
                    std::to_string(kPeerSlots) + " slots " + figure(smallIdle * 100, "%"), "",
                    "<= " + figure(kMostIdleCpu * 100, "%", 0), bigIdle <= kMostIdleCpu);
    std::printf("  resident memory of the running copy: %ld MB\n",
                statusKilobytes(bigCopy.pid(), "VmRSS") / 1024);

    const auto shown = std::chrono::steady_clock::now();
    windows.open(kBenchTriggerTitle);
    const bool bigRan = waitForFile(work.path() / "big-triggered", 20s);
    const double ranAfter =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - shown).count();
    const bool smallRan = waitForFile(work.path() / "small-triggered", 5s);
    std::printf("  a window the middle slot's trigger names: %s after %.1f s (%d slots: %s)%s\n",
                bigRan ? "ran" : "NOT RUN", ranAfter, kPeerSlots, smallRan ? "ran" : "NOT RUN",
                verdict(bigRan && smallRan));
    bigCopy.signal(SIGTERM);
    smallCopy.signal(SIGTERM);
    return within;
}

}  // namespace

int main(int argc, char** argv) {
    return keyloom::bench::runStartupBenchmark(argc, argv, "million_slots_bench", measure);
}
