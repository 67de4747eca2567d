#pragma once
// The keymap our virtual keyboard uploads: a US keyboard's keys, each with its Windows virtual
// key, plus one key for every further keysym typed (accented letters, symbols), added as they
// come. The compositor hands it to the focused client with our keys, so every character comes
// out as itself whatever the user's own layout is.

#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace keyloom::wayland {

// The virtual key of a Latin letter's keysym (either case) or a digit's, 0 for any other: on
// every layout these keys take the virtual key of what they type.
std::uint8_t virtualKeyOfLetterOrDigit(xkb_keysym_t keysym);

class OwnKeymap final {
public:
    OwnKeymap();
    ~OwnKeymap();
    OwnKeymap(const OwnKeymap&) = delete;
    OwnKeymap& operator=(const OwnKeymap&) = delete;

    // The keycode (xkb numbering: evdev + 8) of the key for a virtual key, 0 for none.
    std::uint32_t keycodeOf(std::uint8_t virtualKey) const;
    std::uint8_t virtualKeyAt(std::uint32_t keycode) const;
    // The key and shift state of a character on the base keys; nullopt when only an added key
    // can type it.
    std::optional<platform::KeyStroke> strokeOf(char32_t ch) const;
    // The keysym of the key's first level, 0 for none.
    xkb_keysym_t plainKeysymAt(std::uint32_t keycode) const;
    // The keysym name of the virtual key's key ("g", "F12", "Return"), "" for none.
    std::string keysymNameOf(std::uint8_t virtualKey) const;
    // The key's name as printed on it: its character in capitals, else the keysym's name.
    std::string keyNameAt(std::uint32_t keycode) const;

    // The keycode that types `keysym`: a base key whose first level it is, else an added key,
    // made now (then `added` is set) in place of the one used longest ago when every spare
    // keycode is taken; keycodes in `inUse` are not taken back. 0 when none is free.
    std::uint32_t keycodeFor(xkb_keysym_t keysym, const std::vector<std::uint32_t>& inUse,
                             bool* added);

    // The compiled keymap in the text form the protocol carries (a NUL-terminated string).
    std::string text() const;

    // Modifier masks of Shift, Ctrl and Alt in this keymap.
    std::uint32_t modifierMask(std::uint8_t virtualKey) const;

private:
    struct Added {
        xkb_keysym_t keysym = 0;
        std::uint64_t lastUse = 0;
    };
    xkb_context* m_context;
    std::map<std::uint32_t, Added> m_added;  // by keycode
    std::uint64_t m_uses = 0;
};

}  // namespace keyloom::wayland
