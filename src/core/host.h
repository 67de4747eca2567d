#pragma once
// What the core needs from the program around it: the event loop, timers, the run-time input
// box and the error report. ui/ implements it with Qt; tests use the simulated host.

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace keyloom {

class Timer {
public:
    virtual ~Timer() = default;
    // (Re)starts the timer: the callback runs every `intervalMs` from the event loop.
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    // The interval last given to start() (0 before the first start).
    virtual int intervalMs() const = 0;
};

// The user's regional date and time formats, read once when the program starts. Patterns use
// Qt's notation (d dd ddd dddd M MM MMM MMMM yy yyyy h hh H HH m mm s ss AP ap, 'quoted').
struct LocaleFormats {
    std::string shortDate;
    std::string longDate;
    std::string shortTime;
    std::string longTime;
    std::array<std::string, 12> monthNames;  // January first
    std::array<std::string, 12> shortMonthNames;
    std::array<std::string, 7> dayNames;  // Monday first
    std::array<std::string, 7> shortDayNames;
    std::string amText = "AM";
    std::string pmText = "PM";
};

class Host {
public:
    virtual ~Host() = default;
    // Runs the handlers of every event already waiting, once, without blocking.
    virtual void processPendingEvents() = 0;
    // Waits until at least one event arrives (or a timer is due), then handles what is pending.
    virtual void waitAndProcessEvents() = 0;
    virtual std::unique_ptr<Timer> createTimer(std::function<void()> onTick) = 0;
    // Sleeps without serving any event.
    virtual void sleepMs(int ms) = 0;
    // The run-time input box: shows `prompt` modally and returns the text entered.
    virtual std::string showInputBox(const std::string& prompt) = 0;
    // Closes the run-time input box when it is open: showInputBox returns at once.
    virtual void closeInputBox() = 0;
    // The application's error report: a message box with the message and a full stop.
    virtual void reportError(const std::string& message) = 0;
    virtual std::chrono::system_clock::time_point now() const = 0;
    virtual const LocaleFormats& localeFormats() const = 0;
};

}  // namespace keyloom
