#pragma once
// The one place that picks the desktop the program runs on: the backend, and the Qt platform
// plugin that talks to the same display. With WAYLAND_DISPLAY set and a compositor that offers
// what the Wayland desktop needs, that one; otherwise X11. KEYLOOM_DESKTOP=x11 or wayland asks
// for one of them, and nothing else will do then.

#include <memory>
#include <string>

#include "platform/desktop_session.h"

namespace keyloom::ui {

struct DesktopChoice {
    std::unique_ptr<platform::DesktopSession> session;  // null when no desktop could be opened
    std::string qtPlatform;                             // for Qt's -platform option
    std::string description;  // what was found and what it can do, for --version
};

// Connects to the desktop of this session; without one, a null session and a message saying why.
DesktopChoice chooseDesktop(std::string* error);

// One line for --version and --help: the desktop this session would run on and what it can
// do, or why there is none.
std::string describeDesktop();

}  // namespace keyloom::ui
