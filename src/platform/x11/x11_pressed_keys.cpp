/*
 * Keeps a local copy of the server's keymap, filled by one query and then changed bit by bit.
 */
#include "platform/x11/x11_pressed_keys.h"

namespace keyloom::x11 {

void PressedKeys::start(Display* display) {
    // Read before the query goes out, so it is the query's own serial.
    m_since = NextRequest(display);
    XQueryKeymap(display, m_keys.data());
    m_known = true;
}

void PressedKeys::keyChanged(unsigned keycode, bool down, unsigned long serial) {
    if (!m_known || serial < m_since || keycode >= m_keys.size() * 8) {
        return;
    }
    // Keycode 38 is bit 6 of byte 4.
    const char bit = static_cast<char>(1u << (keycode % 8));
    char& byte = m_keys[keycode / 8];
    byte = static_cast<char>(down ? (byte | bit) : (byte & ~bit));
}

}  // namespace keyloom::x11
