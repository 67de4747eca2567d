#include "support/real_time_host.h"

#include <thread>

namespace keyloom::testing {

class RealTimeHost::HostTimer final : public Timer {
public:
    HostTimer(RealTimeHost& host, std::uint64_t id) : m_host(host), m_id(id) {}
    ~HostTimer() override { m_host.m_timers.erase(m_id); }

    void start(int intervalMs) override {
        auto& slot = m_host.m_timers.at(m_id);
        slot.interval = std::chrono::milliseconds(intervalMs > 0 ? intervalMs : 0);
        slot.due = Clock::now() + slot.interval;
        slot.active = true;
    }
    void stop() override { m_host.m_timers.at(m_id).active = false; }
    bool isActive() const override { return m_host.m_timers.at(m_id).active; }
    int intervalMs() const override {
        return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    m_host.m_timers.at(m_id).interval)
                                    .count());
    }

private:
    RealTimeHost& m_host;
    std::uint64_t m_id;
};

RealTimeHost::RealTimeHost(std::function<void()> dispatchEvents)
    : m_dispatch(std::move(dispatchEvents)) {
    m_formats.shortDate = "dd/MM/yyyy";
    m_formats.longDate = "dddd, d MMMM yyyy";
    m_formats.shortTime = "HH:mm";
    m_formats.longTime = "HH:mm:ss";
}

void RealTimeHost::processPendingEvents() {
    if (m_dispatch) {
        m_dispatch();
    }
    const auto now = Clock::now();
    std::vector<std::uint64_t> due;
    for (const auto& [id, slot] : m_timers) {
        if (slot.active && slot.due <= now) {
            due.push_back(id);
        }
    }
    for (auto id : due) {
        auto it = m_timers.find(id);
        if (it == m_timers.end() || !it->second.active) {
            continue;
        }
        it->second.due = now + it->second.interval;
        auto onTick = it->second.onTick;  // the handler may destroy the timer
        onTick();
    }
}

std::unique_ptr<Timer> RealTimeHost::createTimer(std::function<void()> onTick) {
    const auto id = m_nextId++;
    m_timers[id].onTick = std::move(onTick);
    return std::make_unique<HostTimer>(*this, id);
}

void RealTimeHost::sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string RealTimeHost::showInputBox(const std::string&) {
    if (inputAnswers.empty()) {
        return {};
    }
    std::string answer = inputAnswers.front();
    inputAnswers.erase(inputAnswers.begin());
    return answer;
}

void RealTimeHost::reportError(const std::string& message) {
    errors.push_back(message);
}

std::chrono::system_clock::time_point RealTimeHost::now() const {
    return std::chrono::system_clock::now();
}

bool RealTimeHost::runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() >= end) {
            return false;
        }
        processPendingEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void RealTimeHost::runFor(std::chrono::milliseconds duration) {
    runUntil([] { return false; }, duration);
}

}  // namespace keyloom::testing
