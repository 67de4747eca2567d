#include "platform/x11/x11_hotkeys.h"

#include <X11/keysym.h>

#include <array>
#include <vector>

namespace keyloom::x11 {
namespace {

// The modifier bits a hotkey can carry; everything else in an event's state (lock bits,
// mouse buttons) is not part of the combination.
constexpr unsigned kComboBits = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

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
    readLockMasks();
    // The connection keeps its handlers for its lifetime; this one goes quiet with us.
    std::weak_ptr<bool> alive = m_alive;
    m_connection.addEventHandler([this, alive](const XEvent& event) {
        if (!alive.expired()) {
            handleEvent(event);
        }
    });
}

X11Hotkeys::~X11Hotkeys() {
    for (const auto& [id, registration] : m_registrations) {
        if (registration.grabbed) {
            ungrab(registration.keycode, registration.mask);
        }
    }
    XFlush(m_connection.display());
}

void X11Hotkeys::readLockMasks() {
    m_numLockMask = 0;
    Display* display = m_connection.display();
    const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
    XModifierKeymap* map = XGetModifierMapping(display);
    if (map == nullptr) {
        return;
    }
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int k = 0; k < map->max_keypermod; ++k) {
            const KeyCode code = map->modifiermap[modifier * map->max_keypermod + k];
            if (numLock != 0 && code == numLock) {
                m_numLockMask = 1u << modifier;
            }
        }
    }
    XFreeModifiermap(map);
}

bool X11Hotkeys::grab(int keycode, unsigned mask) {
    const std::array<unsigned, 4> locks = {0, LockMask, m_numLockMask, LockMask | m_numLockMask};
    const int error = m_connection.checked([&] {
        for (const unsigned lock : locks) {
            XGrabKey(m_connection.display(), keycode, mask | lock, m_connection.root(), False,
                     GrabModeAsync, GrabModeAsync);
        }
    });
    if (error != 0) {
        ungrab(keycode, mask);  // give back the variants the server did grant
        return false;
    }
    return true;
}

void X11Hotkeys::ungrab(int keycode, unsigned mask) {
    const std::array<unsigned, 4> locks = {0, LockMask, m_numLockMask, LockMask | m_numLockMask};
    m_connection.checked([&] {
        for (const unsigned lock : locks) {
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
        ungrab(it->second.keycode, it->second.mask);
    }
    m_registrations.erase(it);
}

void X11Hotkeys::handleEvent(const XEvent& event) {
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
    const unsigned mask = event.xkey.state & kComboBits & ~m_numLockMask;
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

// Grabs are on keycodes: after a mapping change each combination is grabbed again on the
// keycode its key now has. Unchanged keycodes and lock bits keep their grabs (typing through
// a temporarily remapped spare keycode changes the mapping often). Every grab that moves is
// given back before any is taken, so keys that swap places (Y and Z) keep both combinations.
void X11Hotkeys::followMappingChange() {
    const unsigned oldNumLock = m_numLockMask;
    readLockMasks();
    const unsigned newNumLock = m_numLockMask;
    std::vector<Registration*> moving;
    for (auto& [id, registration] : m_registrations) {
        const int keycode = m_keycodeForVk(registration.virtualKey);
        if (keycode == registration.keycode && newNumLock == oldNumLock && registration.grabbed) {
            continue;
        }
        if (registration.grabbed) {
            m_numLockMask = oldNumLock;
            ungrab(registration.keycode, registration.mask);
            m_numLockMask = newNumLock;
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
