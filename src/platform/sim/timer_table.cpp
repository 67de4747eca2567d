#include "platform/sim/timer_table.h"

#include <algorithm>
#include <vector>

namespace keyloom::sim {

class TimerTable::TableTimer final : public Timer {
public:
    TableTimer(TimerTable& table, std::uint64_t id) : m_table(table), m_id(id) {}
    ~TableTimer() override { m_table.m_slots.erase(m_id); }

    void start(int intervalMs) override {
        auto& slot = m_table.m_slots.at(m_id);
        slot.interval = std::chrono::milliseconds(std::max(intervalMs, m_table.m_minIntervalMs));
        slot.due = m_table.m_now() + slot.interval;
        slot.active = true;
    }
    void stop() override { m_table.m_slots.at(m_id).active = false; }
    bool isActive() const override { return m_table.m_slots.at(m_id).active; }
    int intervalMs() const override {
        return static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(m_table.m_slots.at(m_id).interval)
                .count());
    }

private:
    TimerTable& m_table;
    std::uint64_t m_id;
};

TimerTable::TimerTable(std::function<Time()> now, int minIntervalMs)
    : m_now(std::move(now)), m_minIntervalMs(minIntervalMs) {}

std::unique_ptr<Timer> TimerTable::create(std::function<void()> onTick) {
    const auto id = m_nextId++;
    m_slots[id].onTick = std::move(onTick);
    return std::make_unique<TableTimer>(*this, id);
}

void TimerTable::runDue() {
    const Time now = m_now();
    std::vector<std::uint64_t> due;
    for (const auto& [id, slot] : m_slots) {
        if (slot.active && slot.due <= now) {
            due.push_back(id);
        }
    }
    for (auto id : due) {
        // An earlier handler may have destroyed, stopped or restarted this timer.
        auto it = m_slots.find(id);
        if (it == m_slots.end() || !it->second.active || it->second.due > now) {
            continue;
        }
        it->second.due += it->second.interval;
        if (it->second.due <= now) {
            it->second.due = now + it->second.interval;
        }
        auto onTick = it->second.onTick;  // the handler may destroy the timer
        onTick();
    }
}

}  // namespace keyloom::sim
