#pragma once
// Global hotkeys on X11: a passive key grab on the root window for the combination together
// with every mix of Caps Lock, Num Lock and Scroll Lock, so a hotkey works whatever lock keys
// are on. A grab the server refuses (another client holds the combination) or one that an
// earlier registration of ours holds is a failed registration; nothing is printed. Lock bits
// are stripped from incoming presses, and the grabs follow keyboard mapping changes. Key
// releases are watched through the grab that a press starts, which ends with the
// combination's key, and after it through XInput 2 raw events on the root window; while they
// are watched, the keys held down are known without asking the server.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "platform/platform.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_pressed_keys.h"

namespace keyloom::x11 {

class X11Hotkeys final : public platform::HotkeyService {
public:
    // `keycodeForVk` gives the keycode of a virtual key on the current mapping (0: none).
    X11Hotkeys(X11Connection& connection, std::function<int(std::uint8_t vk)> keycodeForVk);
    ~X11Hotkeys() override;
    X11Hotkeys(const X11Hotkeys&) = delete;
    X11Hotkeys& operator=(const X11Hotkeys&) = delete;

    bool registerHotkey(int id, unsigned modifiers, std::uint8_t virtualKey) override;
    void unregisterHotkey(int id) override;
    // False on a server without XInput 2.
    bool startWatchingKeyReleases() override;
    void stopWatchingKeyReleases() override;
    // The keys held down, known while key releases are watched.
    const PressedKeys& pressedKeys() const { return m_pressed; }

    // Grabs every combination again on the keycode its key has now, where that changed: the
    // keyboard calls this after each layout change (new keymap, other active group).
    void followMappingChange();

private:
    struct Registration {
        std::uint8_t virtualKey;
        int keycode = 0;
        unsigned mask = 0;     // X modifier mask without lock bits
        bool grabbed = false;  // false after a mapping change the server refused
    };

    // The modifier bits that Num Lock and Scroll Lock carry on the current mapping (0: none).
    struct LockMasks {
        unsigned numLock = 0;
        unsigned scrollLock = 0;
        bool operator==(const LockMasks&) const = default;
    };

    void handleEvent(const XEvent& event);
    LockMasks readLockMasks() const;
    bool grab(int keycode, unsigned mask);
    void ungrab(int keycode, unsigned mask, const LockMasks& locks);
    bool heldByUs(int keycode, unsigned mask) const;
    void selectRawKeyEvents(bool on);
    void rawKeyEvent(XGenericEventCookie cookie);
    void keyChanged(unsigned keycode, bool down, unsigned long serial);

    X11Connection& m_connection;
    std::function<int(std::uint8_t)> m_keycodeForVk;
    std::map<int, Registration> m_registrations;
    LockMasks m_locks;
    int m_inputOpcode = 0;  // the XInput 2 extension's major opcode, 0 without it
    bool m_watchingReleases = false;
    PressedKeys m_pressed;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace keyloom::x11
