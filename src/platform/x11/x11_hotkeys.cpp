#include "platform/x11/x11_hotkeys.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <array>
#include <vector>

namespace keyloom::x11 {
namespace {

// The modifier bits a hotkey can carry; everything else in an event's state (lock bits,
// mouse buttons) is not part of the combination.
constexpr unsigned kComboBits = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

// Every mix of the lock modifiers, which a grab covers one by one. A lock key that carries no
// modifier on the mapping (mask 0) adds no variant.
std::vector<unsigned> lockVariants(unsigned numLockMask, unsigned scrollLockMask) {
    std::vector<unsigned> variants{0};
    for (const unsigned lock : {static_cast<unsigned>(LockMask), numLockMask, scrollLockMask}) {
        if (lock == 0) {
            continue;
        }
        const std::size_t count = variants.size();
        for (std::size_t i = 0; i < count; ++i) {
            variants.push_back(variants[i] | lock);
        }
    }
    return variants;
}

unsigned xMask(unsigned modifiers) {
    unsigned mask = 0;
    if (modifiers & platform::hotkey_modifier::kAlt) {
        mask |= Mod1Mask;
    }
    if (modifiers & platform::hotkey_modifier::kControl) {
        mask |= ControlMask;
    }
    if (modifiers & platform::hotkey_modifier::kShift) {
        mask |= ShiftMask;
    }
    return mask;
}

}  // namespace

X11Hotkeys::X11Hotkeys(X11Connection& connection, std::function<int(std::uint8_t vk)> keycodeForVk)
    : m_connection(connection), m_keycodeForVk(std::move(keycodeForVk)) {
    m_locks = readLockMasks();
    int firstEvent = 0;
    int firstError = 0;
    int major = 2;
    int minor = 2;
    if (!XQueryExtension(m_connection.display(), "XInputExtension", &m_inputOpcode, &firstEvent,
                         &firstError) ||
        XIQueryVersion(m_connection.display(), &major, &minor) != Success) {
        m_inputOpcode = 0;
    }
    // An autorepeated key sends no release while it is held: a release is a key let go.
    XkbSetDetectableAutoRepeat(m_connection.display(), True, nullptr);
    // The connection keeps its handlers for its lifetime; this one goes quiet with us.
    std::weak_ptr<bool> alive = m_alive;
    m_connection.addEventHandler([this, alive](const XEvent& event) {
        if (!alive.expired()) {
            handleEvent(event);
        }
    });
}

X11Hotkeys::~X11Hotkeys() {
    if (m_watchingReleases) {
        selectRawKeyEvents(false);
    }
    for (const auto& [id, registration] : m_registrations) {
        if (registration.grabbed) {
            ungrab(registration.keycode, registration.mask, m_locks);
        }
    }
    XFlush(m_connection.display());
}

X11Hotkeys::LockMasks X11Hotkeys::readLockMasks() const {
    Display* display = m_connection.display();
    const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
    const KeyCode scrollLock = XKeysymToKeycode(display, XK_Scroll_Lock);
    LockMasks locks;
    XModifierKeymap* map = XGetModifierMapping(display);
    if (map == nullptr) {
        return locks;
    }
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int k = 0; k < map->max_keypermod; ++k) {
            const KeyCode code = map->modifiermap[modifier * map->max_keypermod + k];
            if (numLock != 0 && code == numLock) {
                locks.numLock = 1u << modifier;
            }
            if (scrollLock != 0 && code == scrollLock) {
                locks.scrollLock = 1u << modifier;
            }
        }
    }
    XFreeModifiermap(map);
    return locks;
}

bool X11Hotkeys::grab(int keycode, unsigned mask) {
    const int error = m_connection.checked([&] {
        for (const unsigned lock : lockVariants(m_locks.numLock, m_locks.scrollLock)) {
            XGrabKey(m_connection.display(), keycode, mask | lock, m_connection.root(), False,
                     GrabModeAsync, GrabModeAsync);
        }
    });
    if (error != 0) {
        ungrab(keycode, mask, m_locks);  // give back the variants the server did grant
        return false;
    }
    return true;
}

// `locks` are those the grab was made with, which a mapping change may since have moved.
void X11Hotkeys::ungrab(int keycode, unsigned mask, const LockMasks& locks) {
    m_connection.checked([&] {
        for (const unsigned lock : lockVariants(locks.numLock, locks.scrollLock)) {
            XUngrabKey(m_connection.display(), keycode, mask | lock, m_connection.root());
        }
    });
}

// The server lets a client grab a combination it already holds, so our own registrations
// are checked here.
bool X11Hotkeys::heldByUs(int keycode, unsigned mask) const {
    for (const auto& [id, registration] : m_registrations) {
        if (registration.grabbed && registration.keycode == keycode && registration.mask == mask) {
            return true;
        }
    }
    return false;
}

bool X11Hotkeys::registerHotkey(int id, unsigned modifiers, std::uint8_t virtualKey) {
    unregisterHotkey(id);
    const int keycode = m_keycodeForVk(virtualKey);
    const unsigned mask = xMask(modifiers);
    if (keycode == 0 || heldByUs(keycode, mask) || !grab(keycode, mask)) {
        return false;
    }
    m_registrations[id] = Registration{virtualKey, keycode, mask, true};
    return true;
}

void X11Hotkeys::unregisterHotkey(int id) {
    const auto it = m_registrations.find(id);
    if (it == m_registrations.end()) {
        return;
    }
    if (it->second.grabbed) {
        ungrab(it->second.keycode, it->second.mask, m_locks);
    }
    m_registrations.erase(it);
}

bool X11Hotkeys::startWatchingKeyReleases() {
    if (m_inputOpcode == 0) {
        return false;
    }
    if (!m_watchingReleases) {
        selectRawKeyEvents(true);
        m_pressed.start(m_connection.display());
        m_watchingReleases = true;
    }
    return true;
}

void X11Hotkeys::stopWatchingKeyReleases() {
    if (m_watchingReleases) {
        selectRawKeyEvents(false);
        m_pressed.stop();
        m_watchingReleases = false;
    }
}

// Selected only while a wait needs them: otherwise every key typed on the desktop, our own
// macros' included, would wake the program. A key that changed before the selection took
// effect is seen by the look at the keymap that follows it.
void X11Hotkeys::selectRawKeyEvents(bool on) {
    std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> bits{};
    if (on) {
        XISetMask(bits.data(), XI_RawKeyPress);
        XISetMask(bits.data(), XI_RawKeyRelease);
    }
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(bits.size()), bits.data()};
    // Sent with the next requests: the look at the keymap follows the selection, and the keys a
    // macro types follow the end of it.
    XISelectEvents(m_connection.display(), m_connection.root(), &mask, 1);
}

void X11Hotkeys::handleEvent(const XEvent& event) {
    // The server gives raw events to every client but the one that holds the keyboard grabbed:
    // while a press lasts its keys come to us as core events of the grab.
    if (event.type == GenericEvent && event.xcookie.extension == m_inputOpcode) {
        rawKeyEvent(event.xcookie);
        return;
    }
    if (event.type == KeyPress || event.type == KeyRelease) {
        keyChanged(event.xkey.keycode, event.type == KeyPress, event.xkey.serial);
    }
    if (event.type == KeyRelease) {
        return;
    }
    if (event.type == MappingNotify) {
        XMappingEvent mapping = event.xmapping;
        XRefreshKeyboardMapping(&mapping);
        if (mapping.request == MappingKeyboard || mapping.request == MappingModifier) {
            followMappingChange();
        }
        return;
    }
    if (event.type != KeyPress || event.xkey.window != m_connection.root()) {
        return;
    }
    const unsigned mask = event.xkey.state & kComboBits & ~(m_locks.numLock | m_locks.scrollLock);
    for (const auto& [id, registration] : m_registrations) {
        if (registration.grabbed && registration.keycode == static_cast<int>(event.xkey.keycode) &&
            registration.mask == mask) {
            if (onHotkey) {
                onHotkey(id);
            }
            return;
        }
    }
}

void X11Hotkeys::rawKeyEvent(XGenericEventCookie cookie) {
    const bool press = cookie.evtype == XI_RawKeyPress;
    if ((!press && cookie.evtype != XI_RawKeyRelease) ||
        !XGetEventData(m_connection.display(), &cookie)) {
        return;
    }
    const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
    const auto keycode = static_cast<unsigned>(raw->detail);
    XFreeEventData(m_connection.display(), &cookie);
    keyChanged(keycode, press, cookie.serial);
}

void X11Hotkeys::keyChanged(unsigned keycode, bool down, unsigned long serial) {
    if (!m_watchingReleases) {
        return;
    }
    m_pressed.keyChanged(keycode, down, serial);
    if (!down && onKeyReleased) {
        onKeyReleased();
    }
}

// Grabs are on keycodes: after a mapping change each combination is grabbed again on the
// keycode its key now has. Unchanged keycodes and lock bits keep their grabs (typing through
// a temporarily remapped spare keycode changes the mapping often). Every grab that moves is
// given back before any is taken, so keys that swap places (Y and Z) keep both combinations.
void X11Hotkeys::followMappingChange() {
    const LockMasks oldLocks = m_locks;
    m_locks = readLockMasks();
    std::vector<Registration*> moving;
    for (auto& [id, registration] : m_registrations) {
        const int keycode = m_keycodeForVk(registration.virtualKey);
        if (keycode == registration.keycode && m_locks == oldLocks && registration.grabbed) {
            continue;
        }
        if (registration.grabbed) {
            ungrab(registration.keycode, registration.mask, oldLocks);
        }
        registration.grabbed = false;
        registration.keycode = keycode;
        moving.push_back(&registration);
    }
    // In the order of the identifiers, as they were registered: the earlier one keeps a
    // combination that two now share.
    for (Registration* registration : moving) {
        registration->grabbed = registration->keycode != 0 &&
                                !heldByUs(registration->keycode, registration->mask) &&
                                grab(registration->keycode, registration->mask);
    }
}

}  // namespace keyloom::x11
