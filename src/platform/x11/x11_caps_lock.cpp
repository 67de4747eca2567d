#include "platform/x11/x11_caps_lock.h"

#include <X11/XKBlib.h>

#include <atomic>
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

enum class LockBeforePause { kNoPause, kOff, kOn };

// The lock a pause in effect found, for the thread that ends the process (the program types on
// one connection only). Set before the lock goes off, cleared once the server has it back.
std::atomic<LockBeforePause> g_lockBeforePause{LockBeforePause::kNoPause};

bool capsLocked(Display* display) {
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    return (state.locked_mods & LockMask) != 0;
}

// Waits for the server: a connection cut off at the end of the process loses what the server
// has not read yet.
void setCapsLocked(Display* display, bool locked) {
    XkbLockModifiers(display, XkbUseCoreKbd, LockMask, locked ? LockMask : 0);
    XSync(display, False);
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
    g_lockBeforePause = pause.wasLocked ? LockBeforePause::kOn : LockBeforePause::kOff;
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
    g_lockBeforePause = LockBeforePause::kNoPause;
}

void restorePausedCapsLock(Display* display) {
    const LockBeforePause before = g_lockBeforePause;
    if (before != LockBeforePause::kNoPause) {
        setCapsLocked(display, before == LockBeforePause::kOn);
    }
}

}  // namespace keyloom::x11
