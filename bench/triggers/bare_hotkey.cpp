// The hotkey latency benchmark's peer: the least a program can do for a hotkey that types once
// the combination is let go. It grabs Ctrl+Shift+F5 with XGrabKey, hears every key release
// through XInput 2 raw events (the grab ends with the combination's key, and modifiers let go
// after it go to the focused window), and when none of the combination's keys is down any
// more types its text with XTest.
//
//   bare_hotkey TEXT     (lower-case letters; runs until it is killed)

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

bool isDown(const char (&keys)[32], KeyCode keycode) {
    return ((keys[keycode / 8] >> (keycode % 8)) & 1) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bare_hotkey TEXT\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "bare_hotkey: cannot open the X display\n");
        return 1;
    }
    const ::Window root = DefaultRootWindow(display);
    int xiOpcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    int major = 2;
    int minor = 2;
    if (!XQueryExtension(display, "XInputExtension", &xiOpcode, &firstEvent, &firstError) ||
        XIQueryVersion(display, &major, &minor) != Success) {
        std::fprintf(stderr, "bare_hotkey: the server has no XInput 2\n");
        return 1;
    }
    std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> bits{};
    XISetMask(bits.data(), XI_RawKeyRelease);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(bits.size()), bits.data()};
    XISelectEvents(display, root, &mask, 1);

    const std::array<KeyCode, 3> combination = {XKeysymToKeycode(display, XK_Control_L),
                                                XKeysymToKeycode(display, XK_Shift_L),
                                                XKeysymToKeycode(display, XK_F5)};
    XGrabKey(display, combination[2], ControlMask | ShiftMask, root, False, GrabModeAsync,
             GrabModeAsync);
    std::vector<KeyCode> text;
    for (const char c : std::string(argv[1])) {
        text.push_back(XKeysymToKeycode(display, XStringToKeysym(std::string(1, c).c_str())));
    }
    XSync(display, False);

    bool pressed = false;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == KeyPress && event.xkey.keycode == combination[2]) {
            pressed = true;
            continue;
        }
        const bool release = event.type == KeyRelease ||
                             (event.type == GenericEvent && event.xcookie.extension == xiOpcode &&
                              event.xcookie.evtype == XI_RawKeyRelease);
        if (!pressed || !release) {
            continue;
        }
        char keys[32];
        XQueryKeymap(display, keys);
        bool held = false;
        for (const KeyCode key : combination) {
            held = held || isDown(keys, key);
        }
        if (held) {
            continue;
        }
        pressed = false;
        for (const KeyCode key : text) {
            XTestFakeKeyEvent(display, key, True, CurrentTime);
            XTestFakeKeyEvent(display, key, False, CurrentTime);
        }
        XFlush(display);
    }
}
