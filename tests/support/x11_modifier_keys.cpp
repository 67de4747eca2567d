/*
 * Answers modifier queries from the X server's own key state, fetched anew for each query, so
 * nothing here can go stale.
 */
#include "support/x11_modifier_keys.h"

#include <X11/keysym.h>

#include <initializer_list>

namespace keyloom::testing {

bool X11ModifierKeys::isKeyDown(std::uint8_t virtualKey) const {
    std::initializer_list<KeySym> keysyms;
    switch (virtualKey) {
        case platform::vk::kControl:
            keysyms = {XK_Control_L, XK_Control_R};
            break;
        case platform::vk::kMenu:
            keysyms = {XK_Alt_L, XK_Alt_R};
            break;
        case platform::vk::kShift:
            keysyms = {XK_Shift_L, XK_Shift_R};
            break;
        default:
            // Other virtual keys report as up without asking the server.
            return false;
    }
    char keys[32];
    XQueryKeymap(m_connection.display(), keys);
    for (const KeySym keysym : keysyms) {
        const KeyCode code = XKeysymToKeycode(m_connection.display(), keysym);
        // The map has one bit per keycode, 256 in 32 bytes: keycode 37 is byte 4, bit 5. Code 0
        // means that no key carries the keysym.
        if (code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace keyloom::testing
