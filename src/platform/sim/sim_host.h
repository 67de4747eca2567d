#pragma once
// A host for unit tests, on a virtual clock: every pump of pending events advances the clock
// by a fixed step, runs the tasks the simulated desktop posted and fires the timers that are
// due. Input box answers are scripted; error reports are collected.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/host.h"
#include "platform/sim/timer_table.h"

namespace keyloom::sim {

class SimHost final : public Host {
public:
    SimHost();

    void processPendingEvents() override;
    void waitAndProcessEvents() override { processPendingEvents(); }
    std::unique_ptr<Timer> createTimer(std::function<void()> onTick) override;
    void sleepMs(int ms) override;
    std::string showInputBox(const std::string& prompt) override;
    void closeInputBox() override;
    void reportError(const std::string& message) override;
    std::chrono::system_clock::time_point now() const override;
    const LocaleFormats& localeFormats() const override { return m_formats; }

    // Runs `task` at the next pump, after the clock has advanced by `delayMs` or more.
    void post(std::function<void()> task, std::int64_t delayMs = 0);
    // Pumps until `done` holds or `maxMs` of virtual time have passed; returns `done()`.
    bool pumpUntil(const std::function<bool()>& done, std::int64_t maxMs = 60'000);

    std::int64_t elapsedMs() const { return m_nowMs; }
    int pumpCount() const { return m_pumps; }
    // Virtual time passed in sleepMs, i.e. not serving events.
    std::int64_t sleptMs() const { return m_sleptMs; }
    void setStepMs(std::int64_t ms) { m_stepMs = ms; }
    void setLocaleFormats(LocaleFormats formats) { m_formats = std::move(formats); }

    // Answers for the input box, taken in order ("" once they run out), and what it was asked.
    std::deque<std::string> inputAnswers;
    std::vector<std::string> inputPrompts;
    // Runs while the input box is "open" (its modal loop), e.g. to check the foreground.
    std::function<void()> whileInputBoxOpen;
    // How often closeInputBox closed an open box; a closed box answers "".
    int inputBoxesClosed = 0;
    std::vector<std::string> errors;

private:
    struct Task {
        std::int64_t dueMs;
        std::function<void()> run;
    };

    bool m_inputBoxOpen = false;
    bool m_inputBoxClosed = false;
    std::int64_t m_nowMs = 0;
    std::int64_t m_sleptMs = 0;
    std::int64_t m_stepMs = 10;
    int m_pumps = 0;
    TimerTable m_timers;
    std::vector<Task> m_tasks;
    LocaleFormats m_formats;
    std::chrono::system_clock::time_point m_wallStart;
};

}  // namespace keyloom::sim
