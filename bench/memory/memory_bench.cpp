// Memory benchmark: the idle resident memory of Keyloom with its tray icon and 100 macros,
// hidden as it starts (each window is made when it is first opened), and with the list window
// shown at a first start, beside a bare Qt Widgets program with one tray icon, all in one run on
// one display with one tray (trayer). Fails only when something did not start.
//
//   memory_bench KEYLOOM BARE_TRAY     (on an X display)

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/summary_row.h"
#include "resident_memory.h"
#include "support/big_catalogue.h"
#include "support/process.h"
#include "support/temp_dir.h"
#include "tray_windows.h"

namespace {

namespace fs = std::filesystem;
using keyloom::bench::ClientWindows;
using keyloom::testing::eventually;
using keyloom::testing::Process;
using namespace std::chrono_literals;

constexpr int kMacros = 100;
// Keyloom idle in the tray against the bare tray program of the same run: the libraries both
// map count in both, so the ratio holds where the absolute figure moves with the system's.
constexpr double kMostRssRatio = 1.35;

struct Figures {
    keyloom::bench::SettledMemory settled;
    bool iconInTray = false;
};

double mib(long kb) {
    return static_cast<double>(kb) / 1024.0;
}

class Bench {
public:
    explicit Bench(Display* display) : m_display(display) {}

    void startTray() {
        m_tray = std::make_unique<Process>(
            std::vector<std::string>{"trayer", "--edge", "top", "--align", "right", "--widthtype",
                                     "request", "--height", "24", "--SetDockType", "true"},
            std::vector<std::string>{}, m_work.file("trayer.log"));
        if (keyloom::bench::waitForTrayOwner(m_display, 20s) == None) {
            fail("trayer took no notification area within 20 s", "trayer.log");
        }
    }

    // Starts a program, waits for what it must show (its icon in the tray, or a window too),
    // then for its memory to settle; the program is ended afterwards.
    Figures measure(const std::string& label, const std::vector<std::string>& argv,
                    const std::vector<std::string>& env, bool iconRequired, bool windowRequired) {
        const std::string log = label + ".log";
        Process program(argv, env, m_work.file(log));
        ClientWindows windows;
        const bool shown = eventually(
            [&] {
                if (!program.running()) {
                    return true;
                }
                windows = keyloom::bench::clientWindows(m_display, program.pid(), m_tray->pid());
                return windows.iconInTray && (!windowRequired || windows.shownWindows > 0);
            },
            10s);
        if (!program.running()) {
            fail(label + " ended at its start", log);
        }
        if (!shown && iconRequired) {
            fail(label + ": no tray icon within 10 s", log);
        }
        if (!shown && windowRequired && windows.shownWindows == 0) {
            fail(label + ": no window shown within 10 s", log);
        }
        const auto settled = keyloom::bench::settledMemory(program.pid(), 3s, 30s);
        if (!settled) {
            fail(label + " ended while idle", log);
        }
        return {*settled, windows.iconInTray};
    }

    // A configuration folder with a catalogue of `kMacros` launch macros.
    std::string config(const std::string& name, bool firstStart) const {
        const fs::path home = m_work.path() / name;
        fs::create_directories(home / "keyloom");
        std::string catalogue = keyloom::testing::catalogueWithSlots(kMacros);
        if (firstStart) {
            catalogue.erase(catalogue.find("FirstRun=0\n"), 11);
        }
        std::ofstream(home / "keyloom" / "macros.ini") << catalogue;
        return "XDG_CONFIG_HOME=" + home.string();
    }

private:
    [[noreturn]] void fail(const std::string& what, const std::string& log) const {
        throw std::runtime_error(what + "; its output:\n" + m_work.read(log));
    }

    Display* m_display;
    keyloom::testing::TempDir m_work;
    std::unique_ptr<Process> m_tray;
};

std::string memoryText(const keyloom::bench::SettledMemory& settled) {
    char text[128];
    const auto& memory = settled.memory;
    char pss[32] = "n/a";
    if (memory.pssKb) {
        std::snprintf(pss, sizeof pss, "%4.1f MiB", mib(*memory.pssKb));
    }
    std::snprintf(text, sizeof text, "RSS %4.1f MiB (anonymous %3.1f), PSS %s", mib(memory.rssKb),
                  mib(memory.anonKb), pss);
    return std::string(text) + (settled.steady ? "" : " (still changing after 30 s)");
}

void printKeyloom(const char* state, const Figures& figures, const Figures& bare) {
    const std::string label = "keyloom, " + std::to_string(kMacros) + " macros, " + state + ":";
    std::printf("%-63s %s  = %.2f x bare RSS; tray icon %s\n", label.c_str(),
                memoryText(figures.settled).c_str(),
                static_cast<double>(figures.settled.memory.rssKb) /
                    static_cast<double>(bare.settled.memory.rssKb),
                figures.iconInTray ? "present" : "ABSENT (not shown by this build)");
}

// False when Keyloom idle in the tray misses its bound or shows no icon.
bool run(const std::string& keyloom, const std::string& bareTray) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        throw std::runtime_error("cannot open the X display");
    }
    const std::unique_ptr<Display, int (*)(Display*)> closer(display, XCloseDisplay);
    Bench bench(display);
    bench.startTray();
    const Figures bare = bench.measure("bare_tray", {bareTray}, {}, true, false);
    std::printf("%-63s %s\n", "bare Qt Widgets, one tray icon:", memoryText(bare.settled).c_str());
    const Figures hidden =
        bench.measure("keyloom-hidden", {keyloom}, {bench.config("hidden", false)}, false, false);
    printKeyloom("idle in the tray", hidden, bare);
    const Figures shown =
        bench.measure("keyloom-shown", {keyloom}, {bench.config("shown", true)}, false, true);
    printKeyloom("list window shown", shown, bare);
    const double ratio = static_cast<double>(hidden.settled.memory.rssKb) /
                         static_cast<double>(bare.settled.memory.rssKb);
    const bool held = ratio <= kMostRssRatio && hidden.iconInTray;
    std::printf("bound: keyloom idle in the tray at most %.2f x the bare program's RSS: %s\n",
                kMostRssRatio, held ? "met" : "MISSED");
    const auto mibText = [](long kb) { return keyloom::bench::figure(mib(kb), "MiB", 1); };
    keyloom::bench::printSummaryRow(
        "idle in the tray, 100 macros: RSS", mibText(hidden.settled.memory.rssKb),
        "bare tray " + mibText(bare.settled.memory.rssKb), keyloom::bench::times(ratio),
        "<= " + keyloom::bench::times(kMostRssRatio), held);
    keyloom::bench::printSummaryRow(
        "list window shown: RSS", mibText(shown.settled.memory.rssKb),
        "bare tray " + mibText(bare.settled.memory.rssKb),
        keyloom::bench::times(static_cast<double>(shown.settled.memory.rssKb) /
                              static_cast<double>(bare.settled.memory.rssKb)),
        "", true);
    return held;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s KEYLOOM BARE_TRAY\n", argv[0]);
        return 2;
    }
    try {
        if (!run(argv[1], argv[2])) {
            std::fprintf(stderr, "memory_bench: a bound was missed\n");
            return 1;
        }
    } catch (const std::exception& error) {
        std::fflush(stdout);  // the figures so far come before the failure
        std::fprintf(stderr, "memory_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
