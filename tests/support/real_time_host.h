#pragma once
// A host for tests against a real X server: timers on the steady clock, and every pump runs
// the given event dispatcher (an X connection's) before the timers that are due.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/host.h"
#include "platform/sim/timer_table.h"

namespace keyloom::testing {

class RealTimeHost final : public Host {
public:
    explicit RealTimeHost(std::function<void()> dispatchEvents = {});

    void setDispatcher(std::function<void()> dispatchEvents) {
        m_dispatch = std::move(dispatchEvents);
    }

    void processPendingEvents() override;
    void waitAndProcessEvents() override;
    std::unique_ptr<Timer> createTimer(std::function<void()> onTick) override;
    void sleepMs(int ms) override;
    std::string showInputBox(const std::string& prompt) override;
    void closeInputBox() override {}  // the box answers at once: it is never open
    void reportError(const std::string& message) override;
    std::chrono::system_clock::time_point now() const override;
    const LocaleFormats& localeFormats() const override { return m_formats; }

    // Pumps (sleeping 1 ms between pumps) until `done` holds or the time is up.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
    void runFor(std::chrono::milliseconds duration);

    std::vector<std::string> inputAnswers;  // taken from the front
    std::vector<std::string> errors;

private:
    using Clock = std::chrono::steady_clock;

    std::function<void()> m_dispatch;
    sim::TimerTable m_timers;
    LocaleFormats m_formats;
};

}  // namespace keyloom::testing
