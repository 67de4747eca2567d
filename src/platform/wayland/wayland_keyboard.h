#pragma once
// Typing on Wayland through a virtual keyboard (zwp_virtual_keyboard_v1) with a keymap of our
// own (OwnKeymap): the base keys of a US keyboard, and a key for every further character,
// uploaded again whenever one is added. The protocol leaves the modifier state to the client,
// so the keyboard sends it after every press or release of Shift, Ctrl or Alt.
//
// A Wayland client cannot see the user's keys: isKeyDown tells only of the keys this keyboard
// holds.
//
// The compositor writes the events of a batch of our requests to the focused client's buffer
// before it sends any, and a client whose buffer overflows is cut off (a foot terminal closes
// after some hundred keys typed at once): every few key events, the keyboard waits until the
// compositor has handled them, and key presses come at most one a millisecond.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/platform.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_keymap.h"

struct zwp_virtual_keyboard_manager_v1;
struct zwp_virtual_keyboard_v1;

namespace keyloom::wayland {

class WaylandKeyboard final : public platform::KeyboardLayout, public platform::KeyInjector {
public:
    // Needs the compositor's virtual keyboard manager (see WaylandDesktop::connect).
    explicit WaylandKeyboard(WaylandConnection& connection);
    ~WaylandKeyboard() override;
    WaylandKeyboard(const WaylandKeyboard&) = delete;
    WaylandKeyboard& operator=(const WaylandKeyboard&) = delete;

    std::optional<platform::KeyStroke> keyForCharacter(char32_t ch) const override;
    std::uint16_t scanCode(std::uint8_t virtualKey) const override;
    std::string keyName(std::uint16_t scanCode) const override;

    void injectKey(const platform::KeyEvent& event) override;
    bool isKeyDown(std::uint8_t virtualKey) const override;

    // The keysym name of a virtual key's key, as the compositor's bindings name it.
    std::string keysymName(std::uint8_t virtualKey) const {
        return m_keymap.keysymNameOf(virtualKey);
    }

    // Presses or releases the key of a keysym, for journals: by keysym, so that the keys
    // recorded on any keymap arrive as they were.
    void injectKeysym(std::uint32_t keysym, bool release);
    // The virtual key at a key code of the keyboard the user types on (evdev code + 8, as the
    // compositor's keymaps and the toolkit's key events number them), on a US keyboard.
    std::uint8_t virtualKeyAt(std::uint32_t keycode) const {
        return m_keymap.virtualKeyAt(keycode);
    }
    // Releases every key this keyboard holds.
    void releaseAll();
    // Keymap uploads so far.
    int keymapUploads() const { return m_uploads; }

private:
    using HeldKey = std::pair<std::uint32_t, char32_t>;  // virtual key or keysym, character
    void press(const HeldKey& held, std::uint32_t keycode, bool release);
    std::uint32_t keycodeForKeysym(std::uint32_t keysym);
    void uploadKeymap();
    void sendModifiers();

    WaylandConnection& m_connection;
    zwp_virtual_keyboard_manager_v1* m_manager = nullptr;
    zwp_virtual_keyboard_v1* m_keyboard = nullptr;
    OwnKeymap m_keymap;
    std::map<HeldKey, std::uint32_t> m_held;  // keycodes pressed and not yet released
    std::uint32_t m_modifiers = 0;
    int m_eventsSinceSync = 0;
    std::chrono::steady_clock::time_point m_lastPress;
    int m_uploads = 0;
};

// Milliseconds of the steady clock, as the time stamps of the protocols' input events.
std::uint32_t eventTime();

}  // namespace keyloom::wayland
