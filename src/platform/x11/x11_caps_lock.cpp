#include "platform/x11/x11_caps_lock.h"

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

// The lock as the server last told a tracked display. An event tells of the state after the
// last request of ours the server had begun, so one older than what is known (a state event
// still queued from before our own change) is stale.
struct TrackedLock {
    int xkbEventBase = 0;
    bool locked = false;
    unsigned long since = 0;  // serial of the request or event that told `locked`

    void told(const XkbStateNotifyEvent& event) {
        if (event.serial >= since) {
            locked = (event.locked_mods & LockMask) != 0;
            since = event.serial;
        }
    }
};

std::map<Display*, TrackedLock>& trackedLocks() {
    static std::map<Display*, TrackedLock> table;
    return table;
}

TrackedLock* trackedLock(Display* display) {
    const auto it = trackedLocks().find(display);
    return it != trackedLocks().end() ? &it->second : nullptr;
}

void track(Display* display, bool locked, unsigned long since) {
    if (TrackedLock* tracked = trackedLock(display)) {
        tracked->locked = locked;
        tracked->since = since;
    }
}

bool askCapsLocked(Display* display) {
    const unsigned long serial = NextRequest(display);
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    const bool locked = (state.locked_mods & LockMask) != 0;
    track(display, locked, serial);
    return locked;
}

// Learns from the state events the connection has received and not yet handed on: those in
// Xlib's queue and those waiting on the socket. The queue stays as it is.
void catchUp(Display* display, TrackedLock& tracked) {
    XEvent unused;
    XCheckIfEvent(
        display, &unused,
        [](Display*, XEvent* event, XPointer arg) -> Bool {
            auto& lock = *reinterpret_cast<TrackedLock*>(arg);
            const auto* xkb = reinterpret_cast<const XkbEvent*>(event);
            if (event->type == lock.xkbEventBase && xkb->any.xkb_type == XkbStateNotify) {
                lock.told(xkb->state);
            }
            return False;
        },
        reinterpret_cast<XPointer>(&tracked));
}

// Without a round trip where the display is tracked.
bool capsLocked(Display* display) {
    TrackedLock* tracked = trackedLock(display);
    if (tracked == nullptr) {
        return askCapsLocked(display);
    }
    catchUp(display, *tracked);
    return tracked->locked;
}

// Waits for the server: a connection cut off at the end of the process loses what the server
// has not read yet.
void lockCaps(Display* display, bool locked) {
    XkbLockModifiers(display, XkbUseCoreKbd, LockMask, locked ? LockMask : 0);
    XSync(display, False);
}

void setCapsLocked(Display* display, bool locked) {
    const unsigned long serial = NextRequest(display);
    lockCaps(display, locked);
    track(display, locked, serial);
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
    // Only the server can tell what the keys sent so far did to the lock.
    if (askCapsLocked(m_display) != wasLocked) {
        setCapsLocked(m_display, wasLocked);
    }
    g_lockBeforePause = LockBeforePause::kNoPause;
}

CapsLockTracking::CapsLockTracking(Display* display, int xkbEventBase) : m_display(display) {
    trackedLocks()[display] = TrackedLock{xkbEventBase};
    askCapsLocked(display);
}

CapsLockTracking::~CapsLockTracking() {
    trackedLocks().erase(m_display);
}

void CapsLockTracking::stateNotified(const XkbStateNotifyEvent& event) {
    if (TrackedLock* tracked = trackedLock(m_display)) {
        tracked->told(event);
    }
}

void restorePausedCapsLock(Display* display) {
    const LockBeforePause before = g_lockBeforePause;
    if (before != LockBeforePause::kNoPause) {
        lockCaps(display, before == LockBeforePause::kOn);  // the tables belong to the main thread
    }
}

}  // namespace keyloom::x11
