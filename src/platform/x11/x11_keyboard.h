#pragma once
// The keyboard layout and key injection of an X display: characters to Windows virtual keys
// from the server's keymap (active XKB group), keys pressed through XTest. Characters the
// layout cannot type unshifted or shifted go through spare keycodes. The maps are rebuilt on
// every keyboard mapping change that is not our own. Caps Lock is off while the keyboard types.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/host.h"
#include "platform/platform.h"
#include "platform/x11/x11_caps_lock.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_pressed_keys.h"
#include "platform/x11/x11_spare_keycodes.h"

namespace keyloom::x11 {

class X11Keyboard final : public platform::KeyboardLayout, public platform::KeyInjector {
public:
    // The keyboard lives as long as `connection`, which keeps calling the event handler the
    // keyboard installs; `host` gives the timer that empties the spare keycodes once typing
    // has been quiet for a while.
    X11Keyboard(X11Connection& connection, Host& host);
    ~X11Keyboard() override;
    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;

    std::optional<platform::KeyStroke> keyForCharacter(char32_t ch) const override;
    std::uint16_t scanCode(std::uint8_t virtualKey) const override;
    std::string keyName(std::uint16_t scanCode) const override;

    void injectKey(const platform::KeyEvent& event) override;
    bool isKeyDown(std::uint8_t virtualKey) const override;
    bool anyOfKeysDown(std::span<const std::uint8_t> virtualKeys) const override;
    bool anyKeyDown() const override;
    void typingFinished() override;
    // Keys held down are read from `keys` while it knows them, instead of asking the server.
    void followPressedKeys(const PressedKeys* keys) { m_pressedKeys = keys; }

    // The keycode that types a virtual key (0 when the layout has none), for hotkey grabs.
    int keycodeFor(std::uint8_t virtualKey) const;
    // The virtual key of a keycode on the current mapping (0 for none), for keys read by others.
    std::uint8_t virtualKeyAt(unsigned keycode) const {
        return keycode < m_virtualKeyOf.size() ? m_virtualKeyOf[keycode] : 0;
    }
    // Called after the maps were rebuilt for a keymap or group change by others, so that
    // hotkey grabs can move to the keycodes their keys have now.
    std::function<void()> onLayoutChanged;
    // Called before each key event this keyboard injects, with its keycode.
    std::function<void(unsigned keycode, bool release)> beforeInjecting;

    // Keymap changes made for spare keycodes so far; times the maps were built (at the start,
    // then after every keymap or group change by others).
    int keymapChanges() const { return m_spares.changesMade(); }
    int rebuilds() const { return m_rebuilds; }

private:
    void rebuild();
    void rebuildAndTell();
    void assignVirtualKeys(const std::vector<KeySym>& plain, const std::vector<KeySym>& shifted);
    void addCharacters(const std::vector<KeySym>& plain, const std::vector<KeySym>& shifted);
    void onEvent(const XEvent& event);
    void restoreWhenQuiet();
    void endCapsLockPause();
    PressedKeys::Keymap keymap() const;
    // Whether a keycode of the virtual key is down in `keys`.
    bool anyDown(const PressedKeys::Keymap& keys, std::uint8_t virtualKey) const;

    X11Connection& m_connection;
    Display* m_display;
    SpareKeycodes m_spares;
    // Caps Lock is off from the first key of a typing run to its end, or until typing has
    // been quiet for a moment (a scripted pause, the input box: the user may type then).
    CapsLockPause m_capsLock;
    std::optional<CapsLockTracking> m_capsLockTracking;  // on a server with XKB
    std::unique_ptr<Timer> m_restoreTimer;
    std::unique_ptr<Timer> m_capsLockTimer;
    const PressedKeys* m_pressedKeys = nullptr;
    int m_xkbEventBase = -1;
    int m_rebuilds = 0;

    std::array<std::uint8_t, 256> m_virtualKeyOf{};         // by keycode
    std::array<std::vector<unsigned>, 256> m_keycodesOf{};  // by virtual key, injected first
    std::array<std::string, 256> m_nameOf{};                // by keycode
    std::unordered_map<char32_t, platform::KeyStroke> m_strokes;
    using HeldKey = std::pair<std::uint8_t, char32_t>;  // virtual key, character of a packet
    std::map<HeldKey, unsigned> m_held;                 // keycodes pressed and not yet released
};

}  // namespace keyloom::x11
