#pragma once
// Caps Lock switched off while the program types, so that every key gives the character the
// macro holds whatever the user's lock; the lock comes back as it was afterwards. Everything
// that types on one display (the keyboard, journal replays) shares one pause: when typing and
// a replay overlap, the lock comes back only when the last of them is done.

#include <X11/Xlib.h>

namespace keyloom::x11 {

class CapsLockPause final {
public:
    explicit CapsLockPause(Display* display) : m_display(display) {}
    ~CapsLockPause() { end(); }
    CapsLockPause(const CapsLockPause&) = delete;
    CapsLockPause& operator=(const CapsLockPause&) = delete;

    // Caps Lock is off from now on, until end(); a second call changes nothing.
    void begin();
    // Gives the lock back the state it had before the first begin() on the display.
    void end();

private:
    Display* m_display;
    bool m_holding = false;
};

// For the thread that ends the process, any time: when a pause is in effect, gives the lock the
// state it had before the pause, through that thread's own connection `display`.
void restorePausedCapsLock(Display* display);

}  // namespace keyloom::x11
