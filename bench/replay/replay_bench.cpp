// Records ~1,000 mixed key and pointer events injected through XTest with known gaps and
// writes a journal of 100,000 key events, then has Keyloom (`keyloom /OPEN:name /CLOSE`) and
// a raw XTest replayer (raw_replayer.cpp) play them in interleaved pairs: the mouse journal at
// the recorded speed and at high speed, the key journal at high speed. A second XRecord
// connection watches what reaches the server during the mouse replays, a focused window of the
// bench's own what reaches it during the key replays, alike for both replayers.
//
// Bounds (exit status 1 when one is missed):
// - every event of every Keyloom replay arrives, in order, with nothing else;
// - recorded speed: Keyloom's median timing error is at most the raw replayer's + 1 ms, its
//   p99 at most twice the raw replayer's + 1 ms (medians over the runs);
// - high speed, key journal: Keyloom's median events/s is at least half the raw replayer's.
//
// Run: scripts/with-display build/bench/replay/replay_bench KEYLOOM RAW_REPLAYER

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/summary_row.h"
#include "platform/x11/x11_input_monitor.h"
#include "platform/x11/x11_journal_player.h"
#include "platform/x11/x11_journal_recorder.h"
#include "replay_stats.h"
#include "support/process.h"
#include "support/real_time_host.h"
#include "support/temp_dir.h"
#include "support/x_clients.h"

namespace keyloom::bench {
namespace {

using Clock = std::chrono::steady_clock;
using journal::Event;
using journal::EventType;

constexpr std::size_t kEventCount = 1000;
constexpr std::size_t kKeyEventCount = 100000;
constexpr int kPairs = 5;
// The eight gaps add up to 53 ms, a mean of about 6.6 ms, so injecting 2,000 events takes about 13
// s.
constexpr int kGapsMs[] = {0, 1, 2, 3, 5, 8, 13, 21};

// The time inside `event` stays 0 in the plan; run() later turns the gaps into offsets to compare
// the recording with.
struct PlannedEvent {
    int gapMs = 0;  // after the previous event
    Event event;
};

// Key taps on letters, pointer moves and left clicks, in a fixed pseudo-random mix.
std::vector<PlannedEvent> planEvents(Display* display) {
    // The seed is fixed and the generator's sequence is set by the C++ standard, so runs with the
    // same keyboard mapping inject the same plan.
    std::mt19937 random(20261218);
    auto gap = [&] { return kGapsMs[random() % std::size(kGapsMs)]; };
    std::vector<PlannedEvent> plan;
    std::int16_t x = 640;
    std::int16_t y = 512;
    while (plan.size() < kEventCount) {
        // Of 20 equally likely values, 0 to 10 give a key tap (55%), 11 to 16 a move (30%) and 17
        // to 19 a click (15%). Taps and clicks add two events each, so moves are a smaller share
        // of the events than of the draws.
        const auto choice = random() % 20;
        if (choice < 11) {
            const auto keycode = static_cast<std::uint8_t>(
                XKeysymToKeycode(display, static_cast<KeySym>(XK_a + random() % 26)));
            plan.push_back({gap(), {0, EventType::kKeyPress, keycode, x, y}});
            plan.push_back({gap(), {0, EventType::kKeyRelease, keycode, x, y}});
        } else if (choice < 17) {
            // x lies in 50 to 1229 and y in 50 to 969, inside the 1280 by 1024 click window that
            // run() opens. Later key and button events carry this position until the next move.
            x = static_cast<std::int16_t>(50 + random() % 1180);
            y = static_cast<std::int16_t>(50 + random() % 920);
            plan.push_back({gap(), {0, EventType::kMotion, 0, x, y}});
        } else {
            plan.push_back({gap(), {0, EventType::kButtonPress, 1, x, y}});
            plan.push_back({gap(), {0, EventType::kButtonRelease, 1, x, y}});
        }
    }
    // Taps and clicks add two events at a time, so the plan can reach 2,001; the cut then drops a
    // release and leaves its press as the last event.
    plan.resize(kEventCount);
    // Nothing stays pressed at the end.
    for (auto it = plan.rbegin(); it != plan.rend(); ++it) {
        // The unmatched press becomes a move. One pixel is added to x because the press carried
        // the position of the move before it, and the new move has to go somewhere else.
        if (it->event.type == EventType::kKeyPress || it->event.type == EventType::kButtonPress) {
            it->event.type = EventType::kMotion;
            it->event.detail = 0;
            it->event.x = static_cast<std::int16_t>(it->event.x + 1);
            break;
        }
        // A release found first, going backwards, has its press just before it, so nothing is left
        // to mend.
        if (it->event.type != EventType::kMotion) {
            break;
        }
    }
    return plan;
}

// The last argument of the XTest calls is a delay, kept at 0 because injectPlan does the timing.
// Only moves use x and y; keys and buttons act wherever the pointer is.
void inject(Display* display, const Event& event) {
    switch (event.type) {
        case EventType::kKeyPress:
        case EventType::kKeyRelease:
            XTestFakeKeyEvent(display, event.detail, event.type == EventType::kKeyPress, 0);
            break;
        case EventType::kButtonPress:
        case EventType::kButtonRelease:
            XTestFakeButtonEvent(display, event.detail, event.type == EventType::kButtonPress, 0);
            break;
        case EventType::kMotion:
            // Screen -1 stands for the screen the pointer is on.
            XTestFakeMotionEvent(display, -1, event.x, event.y, 0);
            break;
    }
    // Without the flush, requests would gather in Xlib's buffer and reach the server together,
    // losing the gaps between them.
    XFlush(display);
}

// Plays the plan on a connection of its own, at its gaps, while the host keeps pumping.
void injectPlan(const std::vector<PlannedEvent>& plan, testing::RealTimeHost& host) {
    Display* display = XOpenDisplay(nullptr);
    auto due = Clock::now();
    for (const auto& step : plan) {
        // Due times add up from one starting point, so a late event does not delay those after it:
        // with gaps of 5 and 8 ms the second is due at 13 ms even if the first left at 7.
        due += std::chrono::milliseconds(step.gapMs);
        while (Clock::now() < due) {
            host.processPendingEvents();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        inject(display, step.event);
    }
    // Waits until the server has handled every injected event, so that the caller does not stop
    // the recording ahead of them.
    XSync(display, False);
    XCloseDisplay(display);
}

// What the server sees of all input while `run` runs.
std::vector<SeenEvent> watch(x11::X11Connection& connection, const std::function<void()>& run) {
    std::vector<SeenEvent> seen;
    std::string error;
    auto monitor = x11::X11InputMonitor::start(
        connection, true,
        [&](const x11::InputEvent& event, bool) {
            seen.push_back({event.type, event.detail, event.x, event.y, event.serverTime});
        },
        &error);
    if (!monitor) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    run();
    // The callback writes into `seen`, so the monitor is stopped before the list is handed back.
    monitor->stop();
    return seen;
}

// A window of the bench's own, on a connection of its own and off the screen (clicks go to the
// click window), that has the keyboard focus and notes every key event it receives. The key journal
// is watched here rather than through XRecord: with a second recording context active (Keyloom's
// watch for Esc) the server now and then hands a recording client fewer of 100,000 events than it
// delivered, and what counts is what reaches the focused client.
class KeySink final {
public:
    KeySink() : m_display(XOpenDisplay(nullptr)) {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.event_mask = KeyPressMask | KeyReleaseMask | StructureNotifyMask;
        m_window = XCreateWindow(m_display, DefaultRootWindow(m_display), -64, -64, 64, 64, 0,
                                 CopyFromParent, InputOutput, CopyFromParent,
                                 CWOverrideRedirect | CWEventMask, &attributes);
        XMapRaised(m_display, m_window);
        for (XEvent event; XWindowEvent(m_display, m_window, StructureNotifyMask, &event),
                           event.type != MapNotify;) {
        }
    }
    ~KeySink() { XCloseDisplay(m_display); }
    KeySink(const KeySink&) = delete;
    KeySink& operator=(const KeySink&) = delete;

    void focus() {
        XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
        XSync(m_display, False);
        drain();
        m_seen.clear();
    }
    // The focus back where the server starts it: with the window under the pointer.
    void unfocus() {
        XSetInputFocus(m_display, PointerRoot, RevertToPointerRoot, CurrentTime);
        XSync(m_display, False);
    }
    // Takes in the key events the server has sent so far.
    void drain() {
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == KeyPress || event.type == KeyRelease) {
                m_seen.push_back(
                    {event.type == KeyPress ? EventType::kKeyPress : EventType::kKeyRelease,
                     static_cast<std::uint8_t>(event.xkey.keycode), 0, 0,
                     static_cast<std::uint32_t>(event.xkey.time)});
            }
        }
    }
    // Every key event received while `run` ran.
    std::vector<SeenEvent> watch(const std::function<void()>& run) {
        focus();
        run();
        XSync(m_display, False);
        drain();
        return std::exchange(m_seen, {});
    }

private:
    Display* m_display;
    Window m_window = 0;
    std::vector<SeenEvent> m_seen;
};

// Key taps on letters, all at time 0: a keystroke journal always plays at high speed.
void writeKeyJournal(x11::X11Connection& connection, const std::string& path) {
    std::string error;
    auto writer =
        journal::JournalWriter::create(path, x11::currentJournalHeader(connection, true), &error);
    if (!writer) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    for (std::size_t i = 0; i < kKeyEventCount; ++i) {
        const auto keycode = static_cast<std::uint8_t>(
            XKeysymToKeycode(connection.display(), static_cast<KeySym>(XK_a + (i / 2) % 26)));
        writer->append(
            {0, i % 2 == 0 ? EventType::kKeyPress : EventType::kKeyRelease, keycode, 0, 0});
    }
    if (!writer->close()) {
        std::fprintf(stderr, "%s\n", writer->failure().c_str());
        std::exit(1);
    }
}

constexpr auto kDeadline = std::chrono::minutes(2);

// Runs a replaying process while the host keeps pumping (the click window reads its clicks);
// false, said on standard error, when it failed or had not ended by the deadline.
bool runReplayer(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 testing::RealTimeHost& host) {
    testing::Process replayer(argv, env, "/dev/null");
    if (!host.runUntil([&] { return !replayer.running(); }, kDeadline)) {
        std::fprintf(stderr, "%s did not end within 2 minutes; killed\n", argv.front().c_str());
        return false;
    }
    const auto status = replayer.waitFor(std::chrono::milliseconds(0));
    if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
        std::fprintf(stderr, "%s failed (wait status %d)\n", argv.front().c_str(), *status);
        return false;
    }
    return true;
}

// The runs of one replayer in one scenario.
struct Runs {
    std::vector<ReplayStats> stats;
    bool failed = false;

    bool allExact() const {
        return !failed && std::all_of(stats.begin(), stats.end(), [](const ReplayStats& s) {
            return s.arrived == s.expected && s.extra == 0;
        });
    }
    std::size_t worstArrived() const {
        std::size_t worst = stats.front().arrived;
        for (const auto& s : stats) {
            worst = std::min(worst, s.arrived);
        }
        return worst;
    }
    std::size_t mostExtra() const {
        std::size_t most = 0;
        for (const auto& s : stats) {
            most = std::max(most, s.extra);
        }
        return most;
    }
    // The smallest and the median value over the runs.
    std::pair<double, double> minMedian(double ReplayStats::*field) const {
        std::vector<double> values;
        for (const auto& s : stats) {
            values.push_back(s.*field);
        }
        std::sort(values.begin(), values.end());
        return {values.front(), values[values.size() / 2]};
    }
};

void printHeader(const char* title, const char* columns) {
    std::printf("\n%s\n  %-20s %13s %5s %5s %s\n", title, "replay", "arrived (min)", "extra",
                "exact", columns);
}

void printRowStart(const char* name, const Runs& runs) {
    std::printf("  %-20s %6zu/%-6zu %5zu %5s", name, runs.worstArrived(),
                runs.stats.front().expected, runs.mostExtra(), runs.allExact() ? "yes" : "NO");
}

void printTimedRow(const char* name, const Runs& runs) {
    printRowStart(name, runs);
    for (auto field :
         {&ReplayStats::medianErrorMs, &ReplayStats::p95ErrorMs, &ReplayStats::p99ErrorMs}) {
        const auto [least, median] = runs.minMedian(field);
        std::printf(" %6.1f %6.1f", least, median);
    }
    std::printf("\n");
}

void printFastRow(const char* name, const Runs& runs) {
    printRowStart(name, runs);
    const auto [least, median] = runs.minMedian(&ReplayStats::eventsPerSecond);
    std::printf(" %10.0f %10.0f\n", least, median);
}

// "FAILED: ..." for a missed bound; false then.
bool check(bool held, const std::string& what) {
    if (!held) {
        std::printf("FAILED: %s\n", what.c_str());
    }
    return held;
}

int run(const std::string& keyloomProgram, const std::string& rawReplayer) {
    std::string error;
    auto connection = x11::X11Connection::open(nullptr, &error);
    if (!connection) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Clicks land on a window of our own instead of the window manager's root menu; it reads
    // them as the event loop runs.
    testing::ClickWindow absorber(0, 0, 1280, 1024);
    KeySink keySink;
    testing::RealTimeHost host([&] {
        connection->dispatchPendingEvents();
        absorber.clear();
        keySink.drain();
    });
    x11::X11JournalRecorder recorder(*connection, host);

    const testing::TempDir configHome;
    const auto folder = configHome.path() / "keyloom";
    std::filesystem::create_directories(folder);
    const std::string mousePath = (folder / "mouse.dat").string();
    const std::string keysPath = (folder / "keys.dat").string();
    std::ofstream(folder / "macros.ini")
        << "[Main]\nEntries=3\nFirstRun=0\n"
           "[Macro1]\nName=mouse\nType=3\nSpeed=1\nFileName=mouse.dat\n"
           "[Macro2]\nName=mousefast\nType=3\nSpeed=2\nFileName=mouse.dat\n"
           "[Macro3]\nName=keys\nType=2\nFileName=keys.dat\n";

    const auto plan = planEvents(connection->display());
    recorder.RecordFileName = mousePath;
    recorder.KeyStrokesOnly = false;
    recorder.StartRecording();
    injectPlan(plan, host);
    recorder.StopRecording();
    const auto mouse = journal::readJournal(mousePath);
    if (!mouse.journal) {
        std::fprintf(stderr, "%s\n", mouse.error.c_str());
        return 1;
    }
    const auto& events = mouse.journal->events;
    writeKeyJournal(*connection, keysPath);
    const auto keys = journal::readJournal(keysPath);

    // How the recording kept the known gaps.
    std::vector<Event> planned;
    std::uint32_t offset = 0;
    for (const auto& step : plan) {
        offset += static_cast<std::uint32_t>(step.gapMs);
        planned.push_back(step.event);
        planned.back().timeMs = offset - static_cast<std::uint32_t>(plan.front().gapMs);
    }
    std::vector<SeenEvent> recorded;
    for (const auto& event : events) {
        recorded.push_back({event.type, event.detail, event.x, event.y, event.timeMs});
    }
    const auto recording = compareReplay(planned, recorded);
    std::printf(
        "Recording: %zu of %zu injected events in the journal, offsets against the known "
        "gaps: median %.1f ms, p99 %.1f ms, total %.1f ms over %.0f ms\n",
        recording.arrived, planned.size(), recording.medianErrorMs, recording.p99ErrorMs,
        recording.totalErrorMs, recording.spanMs);
    const auto keyCount = [](const Event& e) {
        return e.type == EventType::kKeyPress || e.type == EventType::kKeyRelease;
    };
    std::printf(
        "Mouse journal: %zu events (%td key, %td pointer), recorded span %u ms\n", events.size(),
        std::count_if(events.begin(), events.end(), keyCount),
        std::count_if(events.begin(), events.end(), [&](const Event& e) { return !keyCount(e); }),
        events.back().timeMs);
    std::printf("Key journal: %zu key events\n", keys.journal->events.size());

    const std::vector<std::string> keyloomEnv{"XDG_CONFIG_HOME=" + configHome.path().string(),
                                              "LC_ALL=C"};
    using Watcher = std::function<std::vector<SeenEvent>(const std::function<void()>&)>;
    const Watcher atTheServer = [&](const std::function<void()>& run) {
        keySink.unfocus();
        return watch(*connection, run);
    };
    const Watcher atTheFocus = [&](const std::function<void()>& run) { return keySink.watch(run); };
    // One replay of `journal` by each replayer, watched.
    auto pair = [&](const std::vector<Event>& journal, const std::string& macro,
                    const std::string& path, bool highSpeed, const Watcher& watcher, Runs& ours,
                    Runs& raw) {
        bool ended = false;
        ours.stats.push_back(compareReplay(
            journal, watcher([&] {
                ended = runReplayer({keyloomProgram, "/OPEN:" + macro, "/CLOSE"}, keyloomEnv, host);
            })));
        ours.failed |= !ended;
        std::vector<std::string> rawArgv{rawReplayer, path};
        if (highSpeed) {
            rawArgv.push_back("--high-speed");
        }
        raw.stats.push_back(
            compareReplay(journal, watcher([&] { ended = runReplayer(rawArgv, {}, host); })));
        raw.failed |= !ended;
    };
    Runs oursRecorded, rawRecorded, oursMouseFast, rawMouseFast, oursKeys, rawKeys;
    for (int i = 0; i < kPairs; ++i) {
        pair(events, "mouse", mousePath, false, atTheServer, oursRecorded, rawRecorded);
        pair(events, "mousefast", mousePath, true, atTheServer, oursMouseFast, rawMouseFast);
        pair(keys.journal->events, "keys", keysPath, true, atTheFocus, oursKeys, rawKeys);
    }

    std::printf(
        "\n%d interleaved pairs of runs per journal; arrived: the fewest of a run, "
        "extra: the most of a run\n",
        kPairs);
    printHeader(
        "Recorded speed, mouse journal: error of each event's offset from the first "
        "(ms, server clock, 1 ms resolution), min and median of the runs",
        "median (min med)  p95 (min med)  p99 (min med)");
    printTimedRow("keyloom", oursRecorded);
    printTimedRow("raw XTest replayer", rawRecorded);
    printHeader("High speed, mouse journal: events/s from the first event seen to the last",
                "    min/s   median/s");
    printFastRow("keyloom", oursMouseFast);
    printFastRow("raw XTest replayer", rawMouseFast);
    printHeader("High speed, key journal, as a focused window got it", "    min/s   median/s");
    printFastRow("keyloom", oursKeys);
    printFastRow("raw XTest replayer", rawKeys);

    const double ourMedian = oursRecorded.minMedian(&ReplayStats::medianErrorMs).second;
    const double rawMedian = rawRecorded.minMedian(&ReplayStats::medianErrorMs).second;
    const double ourP99 = oursRecorded.minMedian(&ReplayStats::p99ErrorMs).second;
    const double rawP99 = rawRecorded.minMedian(&ReplayStats::p99ErrorMs).second;
    const double ourKeyRate = oursKeys.minMedian(&ReplayStats::eventsPerSecond).second;
    const double rawKeyRate = rawKeys.minMedian(&ReplayStats::eventsPerSecond).second;
    const double keyRatio = ourKeyRate / rawKeyRate;
    std::printf(
        "\nRatios keyloom / raw (medians): recorded-speed median error %.1f vs %.1f ms, "
        "p99 %.1f vs %.1f ms; high-speed key events/s %.2fx (bound >= 0.5x), mouse "
        "events/s %.2fx\n",
        ourMedian, rawMedian, ourP99, rawP99, keyRatio,
        oursMouseFast.minMedian(&ReplayStats::eventsPerSecond).second /
            rawMouseFast.minMedian(&ReplayStats::eventsPerSecond).second);
    const double ourMouseRate = oursMouseFast.minMedian(&ReplayStats::eventsPerSecond).second;
    const double rawMouseRate = rawMouseFast.minMedian(&ReplayStats::eventsPerSecond).second;
    printSummaryRow("recorded speed, mouse journal: median error", figure(ourMedian, "ms", 1),
                    "raw XTest " + figure(rawMedian, "ms", 1), "", "<= raw + 1 ms",
                    ourMedian <= rawMedian + 1 && oursRecorded.allExact());
    printSummaryRow("recorded speed, mouse journal: p99 error", figure(ourP99, "ms", 1),
                    "raw XTest " + figure(rawP99, "ms", 1), "", "<= 2x raw + 1 ms",
                    ourP99 <= 2 * rawP99 + 1);
    printSummaryRow("high speed, key journal (median)", figure(ourKeyRate, "events/s", 0),
                    "raw XTest " + figure(rawKeyRate, "events/s", 0), times(keyRatio),
                    ">= 0.50x, every event", keyRatio >= 0.5 && oursKeys.allExact());
    printSummaryRow("high speed, mouse journal (median)", figure(ourMouseRate, "events/s", 0),
                    "raw XTest " + figure(rawMouseRate, "events/s", 0),
                    times(ourMouseRate / rawMouseRate), "every event, in order",
                    oursMouseFast.allExact());
    bool passed = true;
    passed &=
        check(oursRecorded.allExact(), "a Keyloom replay at the recorded speed was not exact");
    passed &= check(oursMouseFast.allExact(), "a Keyloom high-speed mouse replay was not exact");
    passed &= check(oursKeys.allExact(), "a Keyloom high-speed key replay was not exact");
    passed &= check(ourMedian <= rawMedian + 1, "recorded-speed median error above raw + 1 ms");
    passed &= check(ourP99 <= 2 * rawP99 + 1, "recorded-speed p99 error above 2x raw + 1 ms");
    passed &= check(keyRatio >= 0.5, "high-speed key events/s below 0.5x the raw replayer");
    return passed ? 0 : 1;
}

}  // namespace
}  // namespace keyloom::bench

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: replay_bench KEYLOOM RAW_REPLAYER\n");
        return 2;
    }
    return keyloom::bench::run(argv[1], argv[2]);
}
