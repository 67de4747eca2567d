/*
 * Each call asks the server afresh and waits for the reply; keys and buttons come from two
 * separate requests, so they can be moments apart.
 */
#include "platform/x11/x11_held_input.h"

#include <X11/Xlib.h>

namespace keyloom::x11 {

HeldInput heldInput(Display* display) {
    HeldInput held;
    char keys[32] = {};
    XQueryKeymap(display, keys);
    // One bit per keycode, from 8, the lowest X allows: keycode 38 is byte 4, bit 6.
    for (int keycode = 8; keycode < 256; ++keycode) {
        if (keys[keycode / 8] & (1 << (keycode % 8))) {
            held.keycodes.push_back(keycode);
        }
    }
    const unsigned mask = pointerState(display).mask;
    // The core mask has state bits for five buttons only; button 3 is Button1Mask << 2.
    for (int button = 1; button <= 5; ++button) {
        if (mask & (Button1Mask << (button - 1))) {
            held.buttons.push_back(button);
        }
    }
    return held;
}

PointerState pointerState(Display* display) {
    ::Window root = 0;
    ::Window child = 0;
    PointerState state;
    int windowX = 0;
    int windowY = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &state.x, &state.y, &windowX,
                  &windowY, &state.mask);
    return state;
}

}  // namespace keyloom::x11
