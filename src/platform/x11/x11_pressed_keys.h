#pragma once
// The keys held down on an X server, from one look at its keymap kept up to date by the key
// events that follow, so that asking whether a key is down needs no answer from the server.

#include <X11/Xlib.h>

#include <array>

namespace keyloom::x11 {

class PressedKeys final {
public:
    using Keymap = std::array<char, 32>;  // one bit per keycode, as XQueryKeymap gives it

    // Looks at the server's keymap (one round trip); from now on the key events of `display`
    // keep it up to date.
    void start(Display* display);
    void stop() { m_known = false; }
    bool known() const { return m_known; }

    // A key went down or up; `serial` is the event's. An event the server sent before the
    // look is already in the keymap: it may be followed by changes the look saw as well.
    void keyChanged(unsigned keycode, bool down, unsigned long serial);

    const Keymap& keymap() const { return m_keys; }

private:
    Keymap m_keys{};
    unsigned long m_since = 0;  // serial of the look
    bool m_known = false;
};

}  // namespace keyloom::x11
