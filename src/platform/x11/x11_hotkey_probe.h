#pragma once
// Asks the X server whether another client holds a combination, by grabbing it for a moment on
// a connection of our own that holds nothing else. The program's own connection cannot ask:
// the server lets a client grab again what it holds already, and the ungrab after the question
// would drop the program's real hotkey. This header carries no Xlib type, so Qt code can
// include it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/desktop_session.h"

namespace keyloom::x11 {

class HotkeyProbe final : public platform::HotkeyProbe {
public:
    // `keycodeForVk` gives the keycode of a virtual key on the current mapping (0: none).
    // nullptr and a message when the display cannot be opened.
    static std::unique_ptr<HotkeyProbe> open(std::function<int(std::uint8_t vk)> keycodeForVk,
                                             std::string* error);
    ~HotkeyProbe() override;
    HotkeyProbe(const HotkeyProbe&) = delete;
    HotkeyProbe& operator=(const HotkeyProbe&) = delete;

    // Whether another client holds the combination (registration modifiers, virtual key); a
    // key without a keycode is held by nobody.
    bool heldElsewhere(unsigned modifiers, std::uint8_t virtualKey) override;

private:
    struct Impl;
    explicit HotkeyProbe(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace keyloom::x11
