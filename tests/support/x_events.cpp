/*
 * Passes queued events to a predicate and sleeps in poll between rounds until a fixed deadline;
 * expectEvent turns a missed deadline into an exception.
 */
#include "support/x_events.h"

#include <poll.h>

#include <stdexcept>

namespace keyloom::testing {

std::optional<XEvent> waitForEvent(Display* display,
                                   const std::function<bool(const XEvent&)>& wanted,
                                   std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    for (;;) {
        // Events Xlib has already read are invisible to poll, so its queue is emptied before each
        // sleep. XPending also sends buffered requests, without which an awaited reply might never
        // come.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (wanted(event)) {
                return event;
            }
        }
        // Rounded up: with 0.4 ms left, poll sleeps 1 ms instead of spinning on 0.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        poll(&connection, 1, static_cast<int>(left.count()));
    }
}

XEvent expectEvent(Display* display, const std::function<bool(const XEvent&)>& wanted,
                   std::chrono::milliseconds timeout, const std::string& what) {
    if (auto event = waitForEvent(display, wanted, timeout)) {
        return *event;
    }
    throw std::runtime_error(what + " did not arrive within " + std::to_string(timeout.count()) +
                             " ms");
}

}  // namespace keyloom::testing
