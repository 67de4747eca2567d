#pragma once
// The timers of a test host: each has a callback, an interval and a due time on the host's
// clock; the host's pump runs the ones that are due. A handler may create, start, stop or
// destroy timers, itself included.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "core/host.h"

namespace keyloom::sim {

class TimerTable final {
public:
    using Time = std::chrono::nanoseconds;  // since any fixed start

    // `now` reads the host's clock; intervals below `minIntervalMs` are raised to it.
    TimerTable(std::function<Time()> now, int minIntervalMs);

    std::unique_ptr<Timer> create(std::function<void()> onTick);
    // Fires each timer that is due now once; the next due time keeps the timer's cadence
    // unless the pump fell behind by a whole interval.
    void runDue();

private:
    struct Slot {
        std::function<void()> onTick;
        Time interval{};
        Time due{};
        bool active = false;
    };
    class TableTimer;

    std::function<Time()> m_now;
    int m_minIntervalMs;
    std::uint64_t m_nextId = 1;
    std::map<std::uint64_t, Slot> m_slots;
};

}  // namespace keyloom::sim
