// Typing speed and exactness into a raw-mode xterm: Keyloom typing an advanced macro (the
// program given as argv[1], or the X11 keyboard layer itself with --direct) beside
// `xdotool type --delay 0` typing the same text, in interleaved runs (Keyloom, xdotool, ...).
//
// Bound: Keyloom's median chars/s is at least kMinSpeedRatio times xdotool's, and every
// character of every Keyloom run arrives in its place. The exit status is 1 otherwise.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_text.h"
#include "common/summary_row.h"
#include "core/text/text.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_keyboard.h"
#include "support/real_time_host.h"
#include "support/type_text.h"
#include "support/x_clients.h"

namespace {

using namespace keyloom;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::size_t kTextLength = 5000;
// An odd number, so the median that Tally takes is a real middle run: with five runs it is the
// third fastest.
constexpr int kPairs = 5;
// Compared with the ratio of median times, so median times of 3.0 s for xdotool and 0.8 s for
// Keyloom give 3.75 and pass.
constexpr double kMinSpeedRatio = 3.0;

// Counts keyboard mapping changes on a connection of its own (every client gets MappingNotify).
class MappingListener final {
public:
    // Takes ownership of the connection, which the destructor closes. The caller must not close it
    // or go on using it after the listener is gone.
    explicit MappingListener(Display* display) : m_display(display) {
        // Xlib reports MappingNotify only with XKB's map notifications selected.
        int opcode = 0;
        int eventBase = 0;
        int errorBase = 0;
        int major = XkbMajorVersion;
        int minor = XkbMinorVersion;
        XkbQueryExtension(m_display, &opcode, &eventBase, &errorBase, &major, &minor);
        XkbSelectEvents(m_display, XkbUseCoreKbd, XkbMapNotifyMask, XkbMapNotifyMask);
    }
    ~MappingListener() { XCloseDisplay(m_display); }
    // Handles what is waiting and returns without blocking, so the waiting loops in measure() can
    // call it at every turn. Changes of the modifier or pointer mapping are read off the queue but
    // not counted.
    void poll() {
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == MappingNotify && event.xmapping.request == MappingKeyboard) {
                ++m_changes;
            }
        }
    }
    int changes() const { return m_changes; }

private:
    Display* m_display;
    int m_changes = 0;
};

struct Run {
    // From just before the typing was started to the last growth of the output file; the waiting
    // after that is left out.
    double seconds = 0;
    std::string received;
    int keymapChanges = 0;
};

// Gives 0 on any error, so a file that does not exist yet looks to measure() like one in which
// nothing has arrived.
std::size_t fileSize(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<std::size_t>(size);
}

// Opens a fresh xterm, starts the typing and times it until every expected byte arrived (or
// nothing came for three seconds); keymap changes are counted until things settled.
Run measure(const std::string& output, std::size_t expectedBytes, MappingListener& listener,
            const std::function<void()>& startTyping, const std::function<void()>& idle) {
    testing::CatXterm xterm("keyloom-typing-bench", output);
    if (!xterm.focus()) {
        std::fprintf(stderr, "typing_bench: the xterm did not get the focus\n");
    }
    // Takes in the changes that came before this run, such as late ones of the previous tool, so
    // that they fall into changesBefore and are not charged to this one.
    listener.poll();
    const int changesBefore = listener.changes();
    // The clock starts before startTyping(), so whatever a tool needs to get going counts as
    // typing time. For a program that includes the launch of its process.
    const auto start = Clock::now();
    startTyping();
    std::size_t size = 0;
    // Set after startTyping() returns, so a call that itself takes long does not use up the three
    // seconds of patience.
    auto lastArrival = Clock::now();
    while (size < expectedBytes && Clock::now() - lastArrival < 3s) {
        // Only growth moves lastArrival. A run that stalls therefore ends at its last byte, and
        // the three seconds of silence are not added to its time.
        if (const std::size_t now = fileSize(output); now > size) {
            size = now;
            lastArrival = Clock::now();
        }
        listener.poll();
        idle();
        std::this_thread::sleep_for(1ms);
    }
    Run run;
    run.seconds = std::chrono::duration<double>(lastArrival - start).count();
    // Two more seconds go by before the file is read, so characters beyond the expected ones still
    // get into the received text and can be found by the comparison.
    for (const auto settled = Clock::now() + 2s; Clock::now() < settled;) {
        listener.poll();
        idle();
        std::this_thread::sleep_for(5ms);
    }
    run.received = testing::readFile(output);
    run.keymapChanges = listener.changes() - changesBefore;
    // Every run uses the same path, and measure() judges progress by the file's size, so no run
    // may leave its bytes behind for the next.
    unlink(output.c_str());
    return run;
}

// The runs of one tool: their times and every mistake in what arrived.
struct Tally {
    std::vector<double> seconds;
    std::size_t wrong = 0;
    std::size_t missing = 0;
    int keymapChanges = 0;

    void add(const Run& run, const std::string& expected) {
        const auto result = bench::compareCharacters(expected, run.received);
        seconds.push_back(run.seconds);
        wrong += result.wrong;
        missing += result.missing;
        keymapChanges += run.keymapChanges;
    }
    // Needs at least one run, as median() does. The longest time gives the lowest speed, which
    // report() prints in the "min" column.
    double slowest() const { return *std::max_element(seconds.begin(), seconds.end()); }
    // Sorts a copy, so the runs keep their order. Times of 0.9, 0.5, 0.7, 0.6 and 0.8 s give index
    // 5 / 2 = 2, which is 0.7 s; for an even count it is the upper of the two middle ones.
    double median() const {
        std::vector<double> sorted = seconds;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

void report(const char* name, const Tally& tally, double characters) {
    std::printf("%-28s %9.0f %9.0f %6zu %8zu %8d\n", name, characters / tally.slowest(),
                characters / tally.median(), tally.wrong, tally.missing, tally.keymapChanges);
}

// The advanced macro "bench" holding `text`, in a catalogue of a temporary Keyloom folder.
std::string writeMacro(const std::u32string& text) {
    // mkdtemp() writes the name it chose over the X's, so this has to be a writable array and not
    // a pointer to a literal.
    char folder[] = "/tmp/keyloom-typing-bench-XXXXXX";
    const std::string configHome = mkdtemp(folder);
    const std::filesystem::path keyloomFolder = std::filesystem::path(configHome) / "keyloom";
    std::filesystem::create_directories(keyloomFolder);
    std::ofstream(keyloomFolder / "macros.ini")
        << "[Main]\nEntries=1\nFirstRun=0\n[Macro1]\nName=bench\nType=4\nFileName=bench.key\n";
    // Both streams are temporaries that close at the end of their statement, so the files are
    // complete before the caller starts a program on them. The caller also has to remove the
    // folder.
    std::ofstream(keyloomFolder / "bench.key", std::ios::binary) << text::toUtf8(text);
    return configHome;
}

Run runProgram(const std::string& program, const std::u32string& text, const std::string& output,
               std::size_t expectedBytes, MappingListener& listener) {
    const std::string configHome = writeMacro(text);
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    // Declared outside measure() but filled in by its callback: the process starts only once the
    // xterm is up and the clock runs, and it is still there to be waited for afterwards.
    std::unique_ptr<testing::Process> keyloom;
    Run run = measure(
        output, expectedBytes, listener,
        [&] {
            keyloom = std::make_unique<testing::Process>(
                std::vector<std::string>{program, "/OPEN:bench", "/CLOSE"},
                std::vector<std::string>{"LC_ALL=C.UTF-8"}, "/dev/null");
        },
        [] {});
    // The program has to be gone before its configuration folder is removed below. One that hangs
    // is killed, and the run still counts with whatever arrived.
    if (!keyloom->waitFor(10s)) {
        std::fprintf(stderr, "typing_bench: %s did not close; killed\n", program.c_str());
        keyloom->signal(SIGKILL);
        keyloom->waitFor(1s);
    }
    std::filesystem::remove_all(configHome);
    return run;
}

Run runDirect(const std::u32string& text, const std::string& output, std::size_t expectedBytes,
              MappingListener& listener) {
    std::string error;
    auto connection = x11::X11Connection::open(nullptr, &error);
    if (connection == nullptr) {
        std::fprintf(stderr, "typing_bench: %s\n", error.c_str());
        std::exit(1);
    }
    // The keyboard's X events are dispatched through this host, which is why the idle callback
    // below keeps it going while measure() waits. The keyboard is declared last and so destroyed
    // first, before the host and the connection it was built on.
    testing::RealTimeHost host([&] { connection->dispatchPendingEvents(); });
    x11::X11Keyboard keyboard(*connection, host);
    return measure(
        output, expectedBytes, listener, [&] { testing::typeText(keyboard, keyboard, host, text); },
        [&] { host.processPendingEvents(); });
}

Run runXdotool(const std::u32string& text, const std::string& output, std::size_t expectedBytes,
               MappingListener& listener) {
    // xdotool types CR as Return, which the raw xterm passes on as CR (an LF it would type as
    // Linefeed, a character of its own): a line end is its CR alone, as Keyloom types it.
    std::u32string carriageReturns;
    for (char32_t ch : text) {
        if (ch != U'\n') {
            carriageReturns += ch;
        }
    }
    std::unique_ptr<testing::Process> xdotool;
    Run run = measure(
        output, expectedBytes, listener,
        [&] {
            xdotool = std::make_unique<testing::Process>(
                std::vector<std::string>{"xdotool", "type", "--delay", "0", "--",
                                         text::toUtf8(carriageReturns)},
                std::vector<std::string>{"LC_ALL=C.UTF-8"}, "/dev/null");
        },
        [] {});
    xdotool->waitFor(10s);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    const bool direct = argc == 2 && std::string(argv[1]) == "--direct";
    if (argc != 2) {
        std::fprintf(stderr, "usage: typing_bench KEYLOOM_PROGRAM | --direct\n");
        return 2;
    }
    Display* listenerDisplay = XOpenDisplay(nullptr);
    if (listenerDisplay == nullptr) {
        std::fprintf(stderr, "typing_bench: cannot open the display\n");
        return 1;
    }
    MappingListener listener(listenerDisplay);
    const std::u32string text = bench::makeBenchText(kTextLength);
    // Serves twice: its size tells measure() when a run is complete, and its content is what every
    // run is compared with.
    const std::string expected = testing::rawXtermBytes(text);
    const std::string output = "/tmp/keyloom-typing-bench-" + std::to_string(getpid()) + ".out";

    const char* keyloomName = direct ? "keyloom keyboard (direct)" : "keyloom /OPEN:bench /CLOSE";
    Tally keyloom;
    Tally xdotool;
    // Taking turns spreads a slow spell of the machine over both tools instead of letting it fall
    // on one.
    for (int pair = 0; pair < kPairs; ++pair) {
        keyloom.add(direct ? runDirect(text, output, expected.size(), listener)
                           : runProgram(argv[1], text, output, expected.size(), listener),
                    expected);
        xdotool.add(runXdotool(text, output, expected.size(), listener), expected);
    }

    // Counted in what should arrive, not in the source text, whose line ends have two characters
    // where only the CR is typed.
    const auto characters = static_cast<double>(text::toUtf32(expected).size());
    const auto offLayout =
        std::count_if(text.begin(), text.end(), [](char32_t ch) { return ch > 0x7F; });
    std::printf(
        "text: %.0f characters (%td off the US layout) typed into a raw-mode xterm, "
        "%d runs each, interleaved\n",
        characters, offLayout, kPairs);
    std::printf("%-28s %9s %9s %6s %8s %8s\n", "chars/s", "min", "median", "wrong", "missing",
                "keymap changes");
    report(keyloomName, keyloom, characters);
    report("xdotool type --delay 0", xdotool, characters);
    // Both tools type the same text, so the character count cancels out and the ratio of speeds is
    // the inverse ratio of times.
    const double ratio = xdotool.median() / keyloom.median();
    std::printf("ratio keyloom / xdotool: min %.2f, median %.2f (bound: median >= %.1f)\n",
                xdotool.slowest() / keyloom.slowest(), ratio, kMinSpeedRatio);
    bench::printSummaryRow("typing into an xterm, chars/s (median)",
                           bench::figure(characters / keyloom.median(), "chars/s", 0),
                           "xdotool " + bench::figure(characters / xdotool.median(), "chars/s", 0),
                           bench::times(ratio), ">= " + bench::times(kMinSpeedRatio),
                           ratio >= kMinSpeedRatio);
    // Mistakes of xdotool are shown for comparison only; the result depends on Keyloom's alone.
    bench::printSummaryRow("wrong and missing characters",
                           std::to_string(keyloom.wrong + keyloom.missing),
                           "xdotool " + std::to_string(xdotool.wrong + xdotool.missing), "",
                           "0 of ours", keyloom.wrong + keyloom.missing == 0);
    // Both conditions are checked before returning, so a run that is inexact and too slow reports
    // both.
    bool passed = true;
    if (keyloom.wrong + keyloom.missing > 0) {
        std::printf("FAILED: keyloom typed %zu wrong and %zu missing characters\n", keyloom.wrong,
                    keyloom.missing);
        passed = false;
    }
    if (ratio < kMinSpeedRatio) {
        std::printf("FAILED: keyloom is %.2fx xdotool, below the bound of %.1fx\n", ratio,
                    kMinSpeedRatio);
        passed = false;
    }
    return passed ? 0 : 1;
}
