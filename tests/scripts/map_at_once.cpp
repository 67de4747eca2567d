// Maps a window the moment it starts and waits for the window manager to show it: exits 0 when
// its MapNotify came, 1 (saying so) when it did not within five seconds.

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>

#include "support/x_events.h"

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "map_at_once: cannot open the X display\n");
        return 1;
    }
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 10, 100, 100, 0, 0, 0);
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    const bool mapped = keyloom::testing::waitForEvent(
                            display,
                            [&](const XEvent& event) {
                                return event.type == MapNotify && event.xmap.window == window;
                            },
                            std::chrono::seconds(5))
                            .has_value();
    if (!mapped) {
        std::fprintf(stderr, "map_at_once: the window's MapNotify did not arrive within 5 s\n");
    }
    XCloseDisplay(display);
    return mapped ? 0 : 1;
}
