// The simulated host's timers behave as the program's Qt precise timers do (measured on Qt 6):
// a timer is never re-entered, the ticks that fall due while its handler serves events are
// passed over and the next comes on the cadence, a handler that blocks without serving events
// is followed by one tick at once, an interval of 0 fires at every pass of the loop and a
// negative one never.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/sim/sim_host.h"

namespace keyloom {
namespace {

struct TimerCase {
    const char* name;
    int intervalMs;
    // What the handler does on its second tick.
    std::function<void(sim::SimHost&)> secondTick;
    std::vector<std::int64_t> tickTimes;  // within the first 1000 ms
};

void PrintTo(const TimerCase& c, std::ostream* out) {
    *out << c.name;
}

class SimTimers : public ::testing::TestWithParam<TimerCase> {};

TEST_P(SimTimers, TickLikeQtTimers) {
    sim::SimHost host;  // 10 ms per pass of the loop
    std::vector<std::int64_t> ticks;
    int depth = 0;
    int deepest = 0;
    const auto timer = host.createTimer([&] {
        ticks.push_back(host.elapsedMs());
        deepest = std::max(deepest, ++depth);
        if (ticks.size() == 2 && GetParam().secondTick) {
            GetParam().secondTick(host);
        }
        --depth;
    });
    timer->start(GetParam().intervalMs);
    host.pumpUntil([] { return false; }, 1000);
    EXPECT_EQ(ticks, GetParam().tickTimes);
    EXPECT_LE(deepest, 1);
}

std::vector<std::int64_t> everyPump() {
    std::vector<std::int64_t> times;
    for (std::int64_t t = 10; t <= 1000; t += 10) {
        times.push_back(t);
    }
    return times;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimTimers,
    ::testing::Values(
        TimerCase{"steady", 100, {}, {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}},
        TimerCase{"serving events for 350 ms",
                  100,
                  [](sim::SimHost& host) { host.pumpUntil([] { return false; }, 350); },
                  {100, 200, 600, 700, 800, 900, 1000}},
        TimerCase{"blocking for 350 ms",
                  100,
                  [](sim::SimHost& host) { host.sleepMs(350); },
                  {100, 200, 560, 660, 760, 860, 960}},
        TimerCase{"no interval", 0, {}, everyPump()}, TimerCase{"negative interval", -5, {}, {}}));

}  // namespace
}  // namespace keyloom
