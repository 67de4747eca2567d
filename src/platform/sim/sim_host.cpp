#include "platform/sim/sim_host.h"

namespace keyloom::sim {

class SimHost::SimTimer final : public Timer {
public:
    SimTimer(SimHost& host, std::uint64_t id) : m_host(host), m_id(id) {}
    ~SimTimer() override { m_host.m_timers.erase(m_id); }

    void start(int intervalMs) override {
        auto& slot = m_host.m_timers.at(m_id);
        slot.intervalMs = intervalMs > 0 ? intervalMs : 1;
        slot.dueMs = m_host.m_nowMs + slot.intervalMs;
        slot.active = true;
    }
    void stop() override { m_host.m_timers.at(m_id).active = false; }
    bool isActive() const override { return m_host.m_timers.at(m_id).active; }
    int intervalMs() const override {
        return static_cast<int>(m_host.m_timers.at(m_id).intervalMs);
    }

private:
    SimHost& m_host;
    std::uint64_t m_id;
};

SimHost::SimHost()
    : m_formats{"dd/MM/yyyy",
                "dddd, d MMMM yyyy",
                "HH:mm",
                "HH:mm:ss",
                {"January", "February", "March", "April", "May", "June", "July", "August",
                 "September", "October", "November", "December"},
                {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov",
                 "Dec"},
                {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"},
                {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}},
      m_wallStart(std::chrono::sys_days{std::chrono::year{2026} / 12 / 18} +
                  std::chrono::hours{9}) {}

void SimHost::processPendingEvents() {
    ++m_pumps;
    m_nowMs += m_stepMs;

    std::vector<Task> due;
    for (auto it = m_tasks.begin(); it != m_tasks.end();) {
        if (it->dueMs <= m_nowMs) {
            due.push_back(std::move(*it));
            it = m_tasks.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& task : due) {
        task.run();
    }

    // Each due timer fires once per pump; a handler may create, stop or destroy timers.
    std::vector<std::uint64_t> dueTimers;
    for (const auto& [id, slot] : m_timers) {
        if (slot.active && slot.dueMs <= m_nowMs) {
            dueTimers.push_back(id);
        }
    }
    for (auto id : dueTimers) {
        auto it = m_timers.find(id);
        if (it == m_timers.end() || !it->second.active || it->second.dueMs > m_nowMs) {
            continue;
        }
        it->second.dueMs += it->second.intervalMs;
        if (it->second.dueMs <= m_nowMs) {
            it->second.dueMs = m_nowMs + it->second.intervalMs;
        }
        auto onTick = it->second.onTick;  // the handler may destroy the timer
        onTick();
    }
}

std::unique_ptr<Timer> SimHost::createTimer(std::function<void()> onTick) {
    const auto id = m_nextTimerId++;
    m_timers[id].onTick = std::move(onTick);
    return std::make_unique<SimTimer>(*this, id);
}

void SimHost::sleepMs(int ms) {
    m_nowMs += ms;
}

std::string SimHost::showInputBox(const std::string& prompt) {
    inputPrompts.push_back(prompt);
    processPendingEvents();  // the box's modal loop serves events
    if (whileInputBoxOpen) {
        whileInputBoxOpen();
    }
    if (inputAnswers.empty()) {
        return {};
    }
    std::string answer = std::move(inputAnswers.front());
    inputAnswers.pop_front();
    return answer;
}

void SimHost::reportError(const std::string& message) {
    errors.push_back(message);
}

std::chrono::system_clock::time_point SimHost::now() const {
    return m_wallStart + std::chrono::milliseconds(m_nowMs);
}

void SimHost::post(std::function<void()> task, std::int64_t delayMs) {
    m_tasks.push_back({m_nowMs + delayMs, std::move(task)});
}

bool SimHost::pumpUntil(const std::function<bool()>& done, std::int64_t maxMs) {
    const auto end = m_nowMs + maxMs;
    while (!done() && m_nowMs < end) {
        processPendingEvents();
    }
    return done();
}

}  // namespace keyloom::sim
