// Records ~2,000 mixed key and pointer events injected through XTest with known gaps, then
// replays the journal at the recorded speed and at high speed, and the same events as one
// chained xdotool command (with the recorded gaps as sleeps, then without), watching what
// reaches the server through XRecord the same way for both.
//
// Run: scripts/with-display build/bench/replay/replay_bench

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
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/x11/x11_input_monitor.h"
#include "platform/x11/x11_journal_recorder.h"
#include "replay_stats.h"
#include "support/process.h"
#include "support/real_time_host.h"
#include "support/x_clients.h"

namespace keyloom::bench {
namespace {

using Clock = std::chrono::steady_clock;
using x11::journal::Event;
using x11::journal::EventType;

constexpr std::size_t kEventCount = 2000;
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

// The journal as one chained xdotool command line: keys by keysym name, as xdotool maps them
// itself, without its default 12 ms pause after each key; the recorded gaps as sleeps when
// `withGaps`.
std::vector<std::string> xdotoolCommand(const x11::journal::Journal& journal, bool withGaps) {
    std::vector<std::string> argv{"xdotool"};
    // Starting from the first event's own time makes its gap 0, so the command never begins with a
    // sleep.
    std::uint32_t previousMs = journal.events.empty() ? 0 : journal.events.front().timeMs;
    for (const auto& event : journal.events) {
        const auto gapMs = event.timeMs - previousMs;
        previousMs = event.timeMs;
        if (withGaps && gapMs > 0) {
            char seconds[16];
            // Milliseconds are padded to three digits: 8 ms becomes "0.008" and 1234 ms "1.234".
            // Without the padding 8 ms would read as 0.8 s. Even the largest 32-bit gap gives 11
            // characters, which fit.
            std::snprintf(seconds, sizeof seconds, "%u.%03u", gapMs / 1000, gapMs % 1000);
            argv.insert(argv.end(), {"sleep", seconds});
        }
        // Called for key events alone, since `detail` is a button number or 0 in the others. The
        // table starts at the lowest keycode: with a minimum of 8, keycode 38 is entry 30. A
        // keycode beyond the table makes at() throw.
        const auto keysym = [&] {
            const auto index = static_cast<std::size_t>(event.detail - journal.header.minKeycode);
            return std::string(XKeysymToString(journal.header.keysyms.at(index)));
        };
        switch (event.type) {
            case EventType::kKeyPress:
                argv.insert(argv.end(), {"keydown", "--delay", "0", keysym()});
                break;
            case EventType::kKeyRelease:
                argv.insert(argv.end(), {"keyup", "--delay", "0", keysym()});
                break;
            case EventType::kButtonPress:
                argv.insert(argv.end(), {"mousedown", std::to_string(event.detail)});
                break;
            case EventType::kButtonRelease:
                argv.insert(argv.end(), {"mouseup", std::to_string(event.detail)});
                break;
            case EventType::kMotion:
                argv.insert(argv.end(),
                            {"mousemove", std::to_string(event.x), std::to_string(event.y)});
                break;
        }
    }
    return argv;
}

struct PeerRun {
    double wallMs = 0;  // from starting the process to its end
    // Empty after an exit with status 0. Otherwise it reads on from a subject, as in "xdotool
    // failed (wait status 256)", and both places that print it rely on that.
    std::string failure;
};

// Kept in minutes because runPeer prints its count() followed by the word "minutes"; another unit
// here would make that message wrong.
constexpr auto kPeerDeadline = std::chrono::minutes(2);

// Runs the peer while the host keeps pumping (the click window reads its clicks); killed when
// it has not ended by the deadline.
PeerRun runPeer(const std::vector<std::string>& argv, testing::RealTimeHost& host) {
    PeerRun run;
    const auto start = Clock::now();
    // The C locale has "." as its decimal point, the form in which xdotoolCommand writes the
    // sleeps.
    testing::Process peer(argv, {"LC_ALL=C"}, "/dev/null");
    const bool ended = host.runUntil([&] { return !peer.running(); }, kPeerDeadline);
    // Taken before the exit status is looked at, so a run that hits the deadline has a wall time
    // too, of about two minutes.
    run.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!ended) {
        run.failure =
            "did not end within " + std::to_string(kPeerDeadline.count()) + " minutes; killed";
    } else if (const auto status = peer.waitFor(std::chrono::milliseconds(0));
               !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
        // This is the raw wait status, not the exit code: on Linux an exit with 1 shows as 256 and
        // an end by signal 9 as 9.
        run.failure = "failed (wait status " + std::to_string(*status) + ")";
    }
    if (!run.failure.empty()) {
        std::fprintf(stderr, "%s %s\n", argv.front().c_str(), run.failure.c_str());
    }
    return run;
}

// Extra events spoil the result as well as lost ones: 2000 of 2000 with one extra is still "NO".
const char* yesNo(const ReplayStats& stats) {
    return stats.arrived == stats.expected && stats.extra == 0 ? "yes" : "NO";
}

void printTimedRow(const std::string& name, const ReplayStats& stats) {
    std::printf("  %-30s %5zu/%-5zu %5zu %4s %9.1f %9.1f %9.1f\n", name.c_str(), stats.arrived,
                stats.expected, stats.extra, yesNo(stats), stats.medianErrorMs, stats.p99ErrorMs,
                stats.totalErrorMs);
}

// Shows throughput in place of timing errors: 2,000 events arrived in 500 ms give 4000 events/s.
void printFastRow(const std::string& name, const ReplayStats& stats, double wallMs) {
    std::printf("  %-30s %5zu/%-5zu %5zu %4s %9.0f %9.0f\n", name.c_str(), stats.arrived,
                stats.expected, stats.extra, yesNo(stats), wallMs, stats.arrived / (wallMs / 1000));
}

void printFailure(const PeerRun& run) {
    if (!run.failure.empty()) {
        std::printf("    (it %s)\n", run.failure.c_str());
    }
}

// Records the injected plan, then takes the journal read back from disk, not the plan, as the
// reference for two replays by keyloom and two by xdotool, run one after another. Returns 1 when
// the connection or the journal cannot be opened, 2 when a keyloom replay lost events, else 0.
int run() {
    std::string error;
    auto connection = x11::X11Connection::open(nullptr, &error);
    if (!connection) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Clicks land on a window of our own instead of the window manager's root menu; it reads
    // them as the event loop runs.
    testing::ClickWindow absorber(0, 0, 1280, 1024);
    // The host runs this as it pumps, so the waits in injectPlan, playOurs and runPeer are also
    // what keeps the connection's events and the clicks being read.
    testing::RealTimeHost host([&] {
        connection->dispatchPendingEvents();
        absorber.clear();
    });
    x11::X11JournalRecorder recorder(*connection, host);
    bool finished = false;
    recorder.OnFinished = [&](bool) { finished = true; };

    const auto plan = planEvents(connection->display());
    // The process id in the name keeps benchmarks running at the same time from writing to one
    // journal.
    const auto path = (std::filesystem::temp_directory_path() /
                       ("keyloom-replay-bench-" + std::to_string(getpid()) + ".dat"))
                          .string();
    recorder.RecordFileName = path;
    recorder.KeyStrokesOnly = false;
    recorder.StartRecording();
    // Returns only after the server has taken the whole plan, so recording is started before it
    // and stopped after it.
    injectPlan(plan, host);
    recorder.StopRecording();
    auto read = x11::journal::readJournal(path);
    if (!read.journal) {
        std::fprintf(stderr, "%s\n", read.error.c_str());
        return 1;
    }
    const auto& events = read.journal->events;

    // How the recording kept the known gaps.
    std::vector<Event> planned;
    std::uint32_t offset = 0;
    for (const auto& step : plan) {
        offset += static_cast<std::uint32_t>(step.gapMs);
        planned.push_back(step.event);
        // The first gap is taken off so that the plan starts at 0: gaps of 5, 8 and 0 ms give the
        // times 0, 8 and 8.
        planned.back().timeMs = offset - static_cast<std::uint32_t>(plan.front().gapMs);
    }
    // The journal's events take the form of seen events, with the journal time as server time, so
    // that compareReplay can judge the recording as it judges a replay.
    std::vector<SeenEvent> recorded;
    for (const auto& event : events) {
        recorded.push_back({event.type, event.detail, event.x, event.y, event.timeMs});
    }
    const auto recording = compareReplay(planned, recorded);
    std::printf(
        "Recording: %zu of %zu injected events in the journal, offsets against the known "
        "gaps: median %.1f ms, p99 %.1f ms, total %.1f ms over %.0f ms\n\n",
        recording.arrived, planned.size(), recording.medianErrorMs, recording.p99ErrorMs,
        recording.totalErrorMs, recording.spanMs);

    auto playOurs = [&](bool hiSpeed) {
        double wallMs = 0;
        const auto seen = watch(*connection, [&] {
            recorder.PlayBackFileName = path;
            recorder.HiSpeedPlayBack = hiSpeed;
            // Left true by the replay before; without the reset the second wait would end at once
            // and its wall time would mean nothing.
            finished = false;
            const auto start = Clock::now();
            recorder.StartPlayBack();
            // Running out of time is reported but does not end the benchmark: the events seen so
            // far are still compared, and the wall time is then the two minutes waited.
            if (!host.runUntil([&] { return finished; }, std::chrono::minutes(2))) {
                std::fprintf(stderr, "the replay did not finish within 2 minutes\n");
            }
            // Measured inside the watched function, so starting and stopping the monitor is not
            // counted.
            wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        });
        return std::pair(compareReplay(events, seen), wallMs);
    };
    const auto [oursRecorded, oursRecordedWall] = playOurs(false);
    const auto [oursHigh, oursHighWall] = playOurs(true);
    // The xdotool runs work from the journal in memory, so the file is not needed after keyloom's
    // own replays.
    std::filesystem::remove(path);

    // watch() returns only the events seen, so the lambdas leave the peer's wall time and failure
    // in these.
    PeerRun peerRecordedRun;
    PeerRun peerHighRun;
    const auto peerRecorded =
        compareReplay(events, watch(*connection, [&] {
                          peerRecordedRun = runPeer(xdotoolCommand(*read.journal, true), host);
                      }));
    const auto peerHigh = compareReplay(
        events, watch(*connection,
                      [&] { peerHighRun = runPeer(xdotoolCommand(*read.journal, false), host); }));

    std::printf("%zu events (%zu key, %zu pointer), recorded span %u ms\n", events.size(),
                static_cast<std::size_t>(std::count_if(events.begin(), events.end(),
                                                       [](const Event& e) {
                                                           return e.type == EventType::kKeyPress ||
                                                                  e.type == EventType::kKeyRelease;
                                                       })),
                static_cast<std::size_t>(std::count_if(events.begin(), events.end(),
                                                       [](const Event& e) {
                                                           return e.type != EventType::kKeyPress &&
                                                                  e.type != EventType::kKeyRelease;
                                                       })),
                events.back().timeMs);
    std::printf(
        "\nRecorded speed: timing error of each event against its recorded offset (ms, "
        "server clock, 1 ms resolution)\n");
    std::printf("  %-30s %11s %5s %4s %9s %9s %9s\n", "replay", "arrived", "extra", "all", "median",
                "p99", "total");
    printTimedRow("keyloom", oursRecorded);
    printTimedRow("xdotool, chained, with sleeps", peerRecorded);
    printFailure(peerRecordedRun);
    std::printf("\nHigh speed\n");
    std::printf("  %-30s %11s %5s %4s %9s %9s\n", "replay", "arrived", "extra", "all", "wall ms",
                "events/s");
    printFastRow("keyloom", oursHigh, oursHighWall);
    printFastRow("xdotool, chained, no sleeps", peerHigh, peerHighRun.wallMs);
    printFailure(peerHighRun);
    // In all four ratios a larger number favours keyloom, which is why the last one is turned
    // round. The floor of 1 ms matches the clock's resolution and avoids division by zero: 40 ms
    // against 0.3 ms counts as 40x. Total errors go through abs first, as a total of -50 ms would
    // otherwise be raised to 1. The speeds are in events per millisecond here, and the unit
    // cancels out.
    std::printf(
        "\nRatios (peer / keyloom; errors below 1 ms counted as 1 ms): median error "
        "%.0fx, p99 error %.0fx, total error %.0fx; high-speed events/s keyloom / peer "
        "%.2fx\n",
        std::max(peerRecorded.medianErrorMs, 1.0) / std::max(oursRecorded.medianErrorMs, 1.0),
        std::max(peerRecorded.p99ErrorMs, 1.0) / std::max(oursRecorded.p99ErrorMs, 1.0),
        std::max(std::abs(peerRecorded.totalErrorMs), 1.0) /
            std::max(std::abs(oursRecorded.totalErrorMs), 1.0),
        (oursHigh.arrived / oursHighWall) / (peerHigh.arrived / peerHighRun.wallMs));
    // Only events lost in keyloom's two replays change the exit status. Timing errors, extra
    // events, the peer's results and the recording's own comparison are printed but do not count.
    const bool allArrived =
        oursRecorded.arrived == oursRecorded.expected && oursHigh.arrived == oursHigh.expected;
    return allArrived ? 0 : 2;
}

}  // namespace
}  // namespace keyloom::bench

int main() {
    return keyloom::bench::run();
}
