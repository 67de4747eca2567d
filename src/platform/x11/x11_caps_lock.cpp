#include "platform/x11/x11_caps_lock.h"

#include <X11/XKBlib.h>

#include <map>

namespace keyloom::x11 {
namespace {

struct DisplayPause {
    int holders = 0;
    bool wasLocked = false;
};

// One pause per display connection, shared by every CapsLockPause on it.
std::map<Display*, DisplayPause>& pauses() {
    static std::map<Display*, DisplayPause> table;
    return table;
}

bool capsLocked(Display* display) {
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    return (state.locked_mods & LockMask) != 0;
}

void setCapsLocked(Display* display, bool locked) {
    XkbLockModifiers(display, XkbUseCoreKbd, LockMask, locked ? LockMask : 0);
    XFlush(display);
}

}  // namespace

void CapsLockPause::begin() {
    if (m_holding) {
        return;
    }
    m_holding = true;
    DisplayPause& pause = pauses()[m_display];
    if (pause.holders++ > 0) {
        return;
    }
    pause.wasLocked = capsLocked(m_display);
    if (pause.wasLocked) {
        setCapsLocked(m_display, false);
    }
}

void CapsLockPause::end() {
    if (!m_holding) {
        return;
    }
    m_holding = false;
    const auto it = pauses().find(m_display);
    if (--it->second.holders > 0) {
        return;
    }
    const bool wasLocked = it->second.wasLocked;
    pauses().erase(it);
    // A replayed journal may have pressed Caps Lock itself: what counts is the state before.
    if (capsLocked(m_display) != wasLocked) {
        setCapsLocked(m_display, wasLocked);
    }
}

}  // namespace keyloom::x11
