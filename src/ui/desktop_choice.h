#pragma once
// The one place that picks the desktop the program runs on: the backend, and the Qt platform
// plugin that talks to the same display.

#include <memory>
#include <string>

#include "platform/desktop_session.h"

namespace keyloom::ui {

struct DesktopChoice {
    std::unique_ptr<platform::DesktopSession> session;  // null when no desktop could be opened
    std::string qtPlatform;                             // for Qt's -platform option
};

// Connects to the desktop of this session; without one, a null session and a message saying why.
DesktopChoice chooseDesktop(std::string* error);

}  // namespace keyloom::ui
