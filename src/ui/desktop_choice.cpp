#include "ui/desktop_choice.h"

#include "platform/x11/x11_desktop.h"

namespace keyloom::ui {

DesktopChoice chooseDesktop(std::string* error) {
    return {x11::X11Desktop::connect(error), "xcb"};
}

}  // namespace keyloom::ui
