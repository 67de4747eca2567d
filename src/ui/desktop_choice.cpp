#include "ui/desktop_choice.h"

#include <cstdlib>
#include <string_view>

#include "platform/x11/x11_desktop.h"
#ifdef KEYLOOM_HAVE_WAYLAND
#include "platform/wayland/wayland_desktop.h"
#endif

namespace keyloom::ui {
namespace {

constexpr std::string_view kX11Description =
    "X11 (typing and replay through XTest, key grabs, the window list, recording)";

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

DesktopChoice connectX11(std::string* error) {
    auto session = x11::X11Desktop::connect(error);
    if (!session) {
        return {};
    }
    return {std::move(session), "xcb", std::string(kX11Description)};
}

DesktopChoice connectWayland(std::string* error) {
#ifdef KEYLOOM_HAVE_WAYLAND
    auto session = wayland::WaylandDesktop::connect(error);
    if (!session) {
        return {};
    }
    std::string description = session->capabilities();
    return {std::move(session), "wayland", std::move(description)};
#else
    *error = "this Keyloom was built without its Wayland desktop";
    return {};
#endif
}

}  // namespace

DesktopChoice chooseDesktop(std::string* error) {
    const std::string asked = environment("KEYLOOM_DESKTOP");
    if (asked == "x11") {
        return connectX11(error);
    }
    if (asked == "wayland") {
        DesktopChoice choice = connectWayland(error);
        if (!choice.session) {
            *error = "KEYLOOM_DESKTOP asks for Wayland: " + *error;
        }
        return choice;
    }
    if (!asked.empty()) {
        *error = "KEYLOOM_DESKTOP is \"" + asked + "\"; it can be x11 or wayland";
        return {};
    }
    if (environment("WAYLAND_DISPLAY").empty()) {
        return connectX11(error);
    }
    std::string waylandError;
    DesktopChoice choice = connectWayland(&waylandError);
    if (choice.session) {
        return choice;
    }
    choice = connectX11(error);
    if (!choice.session) {
        *error += "; and on Wayland: " + waylandError;
    }
    return choice;
}

std::string describeDesktop() {
    std::string error;
    const DesktopChoice choice = chooseDesktop(&error);
    return choice.session ? "Desktop: " + choice.description : "Desktop: none (" + error + ")";
}

}  // namespace keyloom::ui
