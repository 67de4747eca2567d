#pragma once
// The timers of a test host, as Qt's precise timers behave: each has a callback, an interval
// and a due time on the host's clock; the host's pump runs the ones that are due. A handler
// may create, start, stop or destroy timers, itself included. A timer is never re-entered: the
// ticks that fall due while its handler serves events are passed over, and the next one comes
// on its cadence; a handler that took long without serving events is followed by one tick at
// once. An interval of 0 fires at every pump; a negative one never fires.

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

    // `now` reads the host's clock.
    explicit TimerTable(std::function<Time()> now);

    std::unique_ptr<Timer> create(std::function<void()> onTick);
    // Fires each timer that is due now once, unless its handler is running; the next due
    // time keeps the timer's cadence unless the pump fell behind by a whole interval.
    void runDue();

private:
    struct Slot {
        std::function<void()> onTick;
        Time interval{};
        Time due{};
        bool active = false;
        bool running = false;  // its handler has not returned yet
    };
    class TableTimer;

    std::function<Time()> m_now;
    std::uint64_t m_nextId = 1;
    std::map<std::uint64_t, Slot> m_slots;
};

}  // namespace keyloom::sim
