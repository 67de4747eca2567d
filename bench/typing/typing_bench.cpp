// Typing speed and exactness into a raw-mode xterm: Keyloom typing an advanced macro (the
// program given as argv[1], or the X11 keyboard layer itself with --direct) beside
// `xdotool type --delay 0` typing the same text, in the same run.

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

// Counts keyboard mapping changes on a connection of its own (every client gets MappingNotify).
class MappingListener final {
public:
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
    // The listener owns the connection it was given, so the caller must not close it too.
    ~MappingListener() { XCloseDisplay(m_display); }
    // Takes what is queued without blocking, since XNextEvent is called only while XPending
    // reports something. Modifier and pointer mapping notices are read and dropped.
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
    // From just before the typing starts to the last growth seen in the output file; the settling
    // time afterwards is not part of it.
    double seconds = 0;
    std::string received;
    int keymapChanges = 0;
};

// Gives 0 on an error, so an output file that does not exist yet reads as one where nothing has
// arrived.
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
    // Takes in the changes from before this run, so that the difference at the end leaves them
    // out.
    listener.poll();
    const int changesBefore = listener.changes();
    const auto start = Clock::now();
    startTyping();
    std::size_t size = 0;
    // The three-second limit starts once startTyping has returned, so a call that types for a long
    // time does not use it up.
    auto lastArrival = Clock::now();
    while (size < expectedBytes && Clock::now() - lastArrival < 3s) {
        // Only growth moves lastArrival, so a timeout does not add its silence to the result:
        // output that stops after 2 s is timed at about 2 s, not 5 s.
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
    // Mapping changes can follow the last byte, so polling goes on for two more seconds. Bytes
    // that arrive now still get into received, but no longer change the time.
    for (const auto settled = Clock::now() + 2s; Clock::now() < settled;) {
        listener.poll();
        idle();
        std::this_thread::sleep_for(5ms);
    }
    run.received = testing::readFile(output);
    run.keymapChanges = listener.changes() - changesBefore;
    // Both runs use the same path, and bytes left from the first could count as arrived in the
    // second.
    unlink(output.c_str());
    return run;
}

// The speed divides the expected characters, not the received ones, by the time: 5000 expected in
// 2.5 s print as 2000 chars/s however many are missing. Read it together with the missing column.
void report(const char* name, const Run& run, const std::string& expected) {
    const auto result = bench::compareCharacters(expected, run.received);
    std::printf("%-28s %9.0f chars/s  %6.3f s  wrong %zu  missing %zu  keymap changes %d\n", name,
                static_cast<double>(result.expected) / run.seconds, run.seconds, result.wrong,
                result.missing, run.keymapChanges);
}

// The advanced macro "bench" holding `text`, in a catalogue of a temporary Keyloom folder.
std::string writeMacro(const std::u32string& text) {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array.
    char folder[] = "/tmp/keyloom-typing-bench-XXXXXX";
    const std::string configHome = mkdtemp(folder);
    const std::filesystem::path keyloomFolder = std::filesystem::path(configHome) / "keyloom";
    std::filesystem::create_directories(keyloomFolder);
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before any process is started to read it.
    std::ofstream(keyloomFolder / "macros.ini")
        << "[Main]\nEntries=1\nFirstRun=0\n[Macro1]\nName=bench\nType=4\nFileName=bench.key\n";
    std::ofstream(keyloomFolder / "bench.key", std::ios::binary) << text::toUtf8(text);
    return configHome;
}

Run runProgram(const std::string& program, const std::u32string& text, const std::string& output,
               std::size_t expectedBytes, MappingListener& listener) {
    const std::string configHome = writeMacro(text);
    // This has to be set before measure starts the process that is to find the temporary
    // catalogue.
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    // Declared outside the lambda so that the process object outlives startTyping and can be
    // waited for after measure.
    std::unique_ptr<testing::Process> keyloom;
    Run run = measure(
        output, expectedBytes, listener,
        [&] {
            // The clock is already running here, so the program's start-up and its reading of the
            // macro count towards its time.
            keyloom = std::make_unique<testing::Process>(
                std::vector<std::string>{program, "/OPEN:bench", "/CLOSE"},
                std::vector<std::string>{"LC_ALL=C.UTF-8"}, "/dev/null");
        },
        [] {});
    // The /CLOSE parameter asks the program to end by itself. One still running after ten seconds
    // is killed before its folder is removed below.
    if (!keyloom->waitFor(10s)) {
        std::fprintf(stderr, "typing_bench: %s did not close; killed\n", program.c_str());
        keyloom->signal(SIGKILL);
        keyloom->waitFor(1s);
    }
    std::filesystem::remove_all(configHome);
    return run;
}

// Types from within this process, so no program start is in the time. The connection is opened
// before measure and is not timed either.
Run runDirect(const std::u32string& text, const std::string& output, std::size_t expectedBytes,
              MappingListener& listener) {
    std::string error;
    auto connection = x11::X11Connection::open(nullptr, &error);
    if (connection == nullptr) {
        std::fprintf(stderr, "typing_bench: %s\n", error.c_str());
        std::exit(1);
    }
    // The order of declaration matters: the keyboard refers to the host and the connection, and
    // the host's callback uses the connection, so they must be destroyed in reverse.
    testing::RealTimeHost host([&] { connection->dispatchPendingEvents(); });
    x11::X11Keyboard keyboard(*connection, host);
    return measure(
        output, expectedBytes, listener, [&] { testing::typeText(keyboard, keyboard, host, text); },
        [&] { host.processPendingEvents(); });
}

Run runXdotool(const std::u32string& text, const std::string& output, std::size_t expectedBytes,
               MappingListener& listener) {
    std::u32string lineFeeds;  // xdotool types a line end as Return
    for (char32_t ch : text) {
        // Only the LF of each CR LF pair is kept; the CR would otherwise reach xdotool as a
        // character of its own.
        if (ch != U'\r') {
            lineFeeds += ch;
        }
    }
    std::unique_ptr<testing::Process> xdotool;
    Run run = measure(
        output, expectedBytes, listener,
        [&] {
            xdotool = std::make_unique<testing::Process>(
                std::vector<std::string>{"xdotool", "type", "--delay", "0", "--",
                                         text::toUtf8(lineFeeds)},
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
    // The size of this tells measure when to stop and the content is what report compares with, so
    // both runs are held to the same standard.
    const std::string expected = testing::rawXtermBytes(text);
    // The process id keeps two benchmarks running at the same time from writing to one file.
    const std::string output = "/tmp/keyloom-typing-bench-" + std::to_string(getpid()) + ".out";

    // The runs follow one another because they share the output path and the listener. Each waits
    // out its settling time first, which keeps late mapping changes in its own count.
    const Run keyloom = direct ? runDirect(text, output, expected.size(), listener)
                               : runProgram(argv[1], text, output, expected.size(), listener);
    const Run xdotool = runXdotool(text, output, expected.size(), listener);

    const auto offLayout =
        std::count_if(text.begin(), text.end(), [](char32_t ch) { return ch > 0x7F; });
    std::printf("text: %zu characters (%td off the US layout) typed into a raw-mode xterm\n",
                text::toUtf32(expected).size(), offLayout);
    report(direct ? "keyloom keyboard (direct)" : "keyloom /OPEN:bench /CLOSE", keyloom, expected);
    report("xdotool type --delay 0", xdotool, expected);
    // Times are divided, not speeds, so above 1 means Keyloom was faster: 3 s for xdotool and 1.5
    // s for Keyloom print 2.00.
    std::printf("ratio keyloom / xdotool: %.2f\n", xdotool.seconds / keyloom.seconds);
    return 0;
}
