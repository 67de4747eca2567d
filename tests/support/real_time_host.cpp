/*
 * Drives timers and events in real time on the caller's thread. Nothing runs in the background:
 * due timers fire only inside processPendingEvents, which the waiting methods call repeatedly.
 * Input answers are queued by the test beforehand, and reported errors collect in a list for it to
 * inspect.
 */
#include "support/real_time_host.h"

#include <thread>

namespace keyloom::testing {

RealTimeHost::RealTimeHost(std::function<void()> dispatchEvents)
    : m_dispatch(std::move(dispatchEvents)),
      m_timers([] { return Clock::now().time_since_epoch(); }) {
    // Fixed formats keep results independent of the machine's locale.
    m_formats.shortDate = "dd/MM/yyyy";
    m_formats.longDate = "dddd, d MMMM yyyy";
    m_formats.shortTime = "HH:mm";
    m_formats.longTime = "HH:mm:ss";
}

void RealTimeHost::processPendingEvents() {
    // The dispatcher is optional, and calling an empty std::function would throw.
    if (m_dispatch) {
        m_dispatch();
    }
    m_timers.runDue();
}

void RealTimeHost::waitAndProcessEvents() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    processPendingEvents();
}

std::unique_ptr<Timer> RealTimeHost::createTimer(std::function<void()> onTick) {
    return m_timers.create(std::move(onTick));
}

// Blocks without pumping, so timers falling due meanwhile wait for the next pump.
void RealTimeHost::sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string RealTimeHost::showInputBox(const std::string&) {
    // With no answer queued the box returns an empty string instead of blocking.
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
    // Checks `done` before the deadline, so a condition met by the last pump still counts.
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
    // The condition never holds, so the loop pumps for the full duration.
    runUntil([] { return false; }, duration);
}

}  // namespace keyloom::testing
