#pragma once
// What the server holds pressed right now, whoever pressed it. No Xlib header here, so test
// code can include it.

#include <vector>

struct _XDisplay;

namespace keyloom::x11 {

struct HeldInput {
    std::vector<int> keycodes;
    std::vector<int> buttons;  // 1 to 5
};

HeldInput heldInput(_XDisplay* display);

}  // namespace keyloom::x11
