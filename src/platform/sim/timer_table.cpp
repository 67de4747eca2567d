/*
 * Keeps the state of each timer in a slot under an id, while callers own small handles that reach
 * their slot through that id. Destroying a handle erases its slot, so runDue works from a list of
 * ids and looks each one up again around every handler call.
 */
#include "platform/sim/timer_table.h"

#include <vector>

namespace keyloom::sim {

// Holds a reference to the table, which must therefore outlive each timer it created.
class TimerTable::TableTimer final : public Timer {
public:
    TableTimer(TimerTable& table, std::uint64_t id) : m_table(table), m_id(id) {}
    ~TableTimer() override { m_table.m_slots.erase(m_id); }

    void start(int intervalMs) override {
        auto& slot = m_table.m_slots.at(m_id);
        slot.interval = std::chrono::milliseconds(intervalMs);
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

TimerTable::TimerTable(std::function<Time()> now) : m_now(std::move(now)) {}

std::unique_ptr<Timer> TimerTable::create(std::function<void()> onTick) {
    const auto id = m_nextId++;
    m_slots[id].onTick = std::move(onTick);
    return std::make_unique<TableTimer>(*this, id);
}

void TimerTable::runDue() {
    const Time now = m_now();
    const auto due = [now](const Slot& slot) {
        return slot.active && slot.interval >= Time{} && slot.due <= now;
    };
    // Collected before any handler runs, since handlers may change the map. A timer created by a
    // handler waits for the next pump.
    std::vector<std::uint64_t> dueIds;
    for (const auto& [id, slot] : m_slots) {
        if (due(slot)) {
            dueIds.push_back(id);
        }
    }
    for (auto id : dueIds) {
        // An earlier handler may have destroyed, stopped or restarted this timer.
        auto it = m_slots.find(id);
        if (it == m_slots.end() || !due(it->second)) {
            continue;
        }
        Slot& slot = it->second;
        // In milliseconds, with interval 10 and due 100: a pump at 105 sets 110, but one at 125
        // finds 110 already past and sets 135. This comes before the running check so that a
        // passed-over tick is used up too.
        slot.due += slot.interval;
        if (slot.due < now) {
            slot.due = now + slot.interval;
        }
        if (slot.running) {
            continue;  // the tick is passed over
        }
        slot.running = true;
        auto onTick = slot.onTick;  // the handler may destroy the timer
        onTick();
        // The slot reference may dangle once the handler has returned, so the slot is looked up
        // afresh.
        it = m_slots.find(id);
        if (it != m_slots.end()) {
            it->second.running = false;
        }
    }
}

}  // namespace keyloom::sim
