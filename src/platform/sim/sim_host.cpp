#include "platform/sim/sim_host.h"

namespace keyloom::sim {

SimHost::SimHost()
    : m_timers([this] { return std::chrono::milliseconds(m_nowMs); }),
      m_formats{
          "dd/MM/yyyy",
          "dddd, d MMMM yyyy",
          "HH:mm",
          "HH:mm:ss",
          {"January", "February", "March", "April", "May", "June", "July", "August", "September",
           "October", "November", "December"},
          {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
          {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"},
          {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}},
      m_wallStart(std::chrono::sys_days{std::chrono::year{2026} / 12 / 18} +
                  std::chrono::hours{9}) {}

void SimHost::processPendingEvents() {
    ++m_pumps;
    m_nowMs += m_stepMs;

    // Due tasks are moved out before any runs, so a task may post another without upsetting the
    // loop; the new one waits for a later pump, even with no delay. Tasks run in the order posted,
    // not by due time.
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

    // Each due timer fires once per pump.
    m_timers.runDue();
}

std::unique_ptr<Timer> SimHost::createTimer(std::function<void()> onTick) {
    return m_timers.create(std::move(onTick));
}

void SimHost::sleepMs(int ms) {
    m_nowMs += ms;
    m_sleptMs += ms;
}

std::string SimHost::showInputBox(const std::string& prompt) {
    inputPrompts.push_back(prompt);
    m_inputBoxOpen = true;
    m_inputBoxClosed = false;
    processPendingEvents();  // the box's modal loop serves events
    if (whileInputBoxOpen && !m_inputBoxClosed) {
        whileInputBoxOpen();
    }
    m_inputBoxOpen = false;
    if (inputAnswers.empty() || m_inputBoxClosed) {
        return {};
    }
    std::string answer = std::move(inputAnswers.front());
    inputAnswers.pop_front();
    return answer;
}

void SimHost::closeInputBox() {
    if (m_inputBoxOpen && !m_inputBoxClosed) {
        m_inputBoxClosed = true;
        ++inputBoxesClosed;
    }
}

void SimHost::reportError(const std::string& message) {
    errors.push_back(message);
}

std::chrono::system_clock::time_point SimHost::now() const {
    return m_wallStart + std::chrono::milliseconds(m_nowMs);
}

void SimHost::post(std::function<void()> task, std::int64_t delayMs) {
    // With the 10 ms step, a task posted at 0 with a delay of 25 runs in the third pump, at 30.
    m_tasks.push_back({m_nowMs + delayMs, std::move(task)});
}

bool SimHost::pumpUntil(const std::function<bool()>& done, std::int64_t maxMs) {
    const auto end = m_nowMs + maxMs;
    // A condition that already holds costs no pump. The last step may pass the limit: 25 ms in
    // steps of 10 ends at 30.
    while (!done() && m_nowMs < end) {
        processPendingEvents();
    }
    return done();
}

}  // namespace keyloom::sim
