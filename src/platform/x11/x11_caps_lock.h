#pragma once
// Caps Lock switched off while the program types, so that every key gives the character the
// macro holds whatever the user's lock; the lock comes back as it was afterwards. Everything
// that types on one display (the keyboard, journal replays) shares one pause: when typing and
// a replay overlap, the lock comes back only when the last of them is done. On a connection
// that follows the lock's state events a pause asks the server nothing.

#include <X11/XKBlib.h>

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

// While it lives, the pauses on `display` know the lock from the XKB state events that its
// owner selects (XkbStateNotify with XkbModifierLockMask) and hands on, from those the
// connection has received and not yet handed on, and from their own changes, instead of
// asking the server at every pause.
class CapsLockTracking final {
public:
    CapsLockTracking(Display* display, int xkbEventBase);
    ~CapsLockTracking();
    CapsLockTracking(const CapsLockTracking&) = delete;
    CapsLockTracking& operator=(const CapsLockTracking&) = delete;

    void stateNotified(const XkbStateNotifyEvent& event);

private:
    Display* m_display;
};

// For the thread that ends the process, any time: when a pause is in effect, gives the lock the
// state it had before the pause, through that thread's own connection `display`.
void restorePausedCapsLock(Display* display);

}  // namespace keyloom::x11
