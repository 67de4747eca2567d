#pragma once
// A window of the benchmark's own on the compositor (an xdg toplevel with a buffer of one
// colour) that notes the steady-clock time of every key press it is sent, on a thread of its
// own. It keeps the keymaps and modifiers it is sent, and reads the keys with them only when
// asked, so that a new keymap costs it no more than a copy (a terminal compiles each one
// before the key behind it).
//
// Make it once the seat has a keyboard: a seat without one gives the window none.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace keyloom::bench {

class KeyLogWindow {
public:
    using Clock = std::chrono::steady_clock;

    struct Press {
        Clock::time_point time;
        std::string text;  // what the key types, read with the keymap and modifiers it came with
    };

    // Throws std::runtime_error when the compositor cannot be reached or lacks the xdg shell.
    explicit KeyLogWindow(const std::string& title);
    ~KeyLogWindow();
    KeyLogWindow(const KeyLogWindow&) = delete;
    KeyLogWindow& operator=(const KeyLogWindow&) = delete;

    // Whether the window has the keyboard focus, waiting for it at most `timeout`.
    bool waitForFocus(std::chrono::milliseconds timeout);
    // The presses that came after `since`, once `count` of them have come or `timeout` passed.
    std::vector<Press> pressesAfter(Clock::time_point since, std::size_t count,
                                    std::chrono::milliseconds timeout);

    struct Parts;  // the protocol objects and what their events left

private:
    void serve();

    std::unique_ptr<Parts> m_parts;
    std::thread m_thread;
};

}  // namespace keyloom::bench
