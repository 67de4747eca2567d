/*
 * Answers by registering the combination through an X11Hotkeys of its own and dropping it at once;
 * a refused registration means that another client holds it.
 */
#include "platform/x11/x11_hotkey_probe.h"

#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_hotkeys.h"

namespace keyloom::x11 {

struct HotkeyProbe::Impl {
    Impl(std::unique_ptr<X11Connection> openConnection, std::function<int(std::uint8_t)> keycodes)
        : connection(std::move(openConnection)),
          keycodeForVk(keycodes),
          hotkeys(*connection, std::move(keycodes)) {}

    // Declared before the hotkeys, which are built on it and still use it in their destructor.
    std::unique_ptr<X11Connection> connection;
    std::function<int(std::uint8_t)> keycodeForVk;
    X11Hotkeys hotkeys;
};

HotkeyProbe::HotkeyProbe(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

HotkeyProbe::~HotkeyProbe() = default;

std::unique_ptr<HotkeyProbe> HotkeyProbe::open(std::function<int(std::uint8_t vk)> keycodeForVk,
                                               std::string* error) {
    auto connection = X11Connection::open(nullptr, error);
    if (!connection) {
        return nullptr;
    }
    return std::unique_ptr<HotkeyProbe>(
        new HotkeyProbe(std::make_unique<Impl>(std::move(connection), std::move(keycodeForVk))));
}

bool HotkeyProbe::heldElsewhere(unsigned modifiers, std::uint8_t virtualKey) {
    constexpr int kProbeId = 1;
    // registerHotkey() also refuses a key without a keycode, which would otherwise read as held.
    if (m_impl->keycodeForVk(virtualKey) == 0) {
        return false;
    }
    const bool free = m_impl->hotkeys.registerHotkey(kProbeId, modifiers, virtualKey);
    // Does nothing after a refusal; after a success it frees the combination, so the probe holds
    // nothing between questions.
    m_impl->hotkeys.unregisterHotkey(kProbeId);
    return !free;
}

}  // namespace keyloom::x11
