#pragma once
// What the server holds pressed right now, whoever pressed it, and where the pointer is. No Xlib
// header here, so test code can include it.

#include <vector>

struct _XDisplay;

namespace keyloom::x11 {

struct HeldInput {
    std::vector<int> keycodes;
    std::vector<int> buttons;  // 1 to 5
};

HeldInput heldInput(_XDisplay* display);

// Where the pointer is on the screen, and the server's mask of the buttons (and modifiers)
// down.
struct PointerState {
    int x = 0;
    int y = 0;
    unsigned mask = 0;
};

PointerState pointerState(_XDisplay* display);

}  // namespace keyloom::x11
