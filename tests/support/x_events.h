#pragma once
// Waits for X events with a deadline: a test or benchmark never blocks in XNextEvent for an
// event that may not come.

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace keyloom::testing {

// Reads the events of `display` until one that `wanted` accepts (those before it are
// dropped); nullopt when none came within `timeout`.
std::optional<XEvent> waitForEvent(Display* display,
                                   const std::function<bool(const XEvent&)>& wanted,
                                   std::chrono::milliseconds timeout);

// As waitForEvent, for an event that must come: throws std::runtime_error saying that `what`
// did not arrive within `timeout`.
XEvent expectEvent(Display* display, const std::function<bool(const XEvent&)>& wanted,
                   std::chrono::milliseconds timeout, const std::string& what);

}  // namespace keyloom::testing
