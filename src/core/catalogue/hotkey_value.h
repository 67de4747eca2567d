#pragma once
// The 16-bit hotkey value: virtual key in the low bits, 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt.

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace keyloom {

struct DecodedHotkey {
    // The value AND 0x1FFF: above 0xFF it names no key.
    std::uint16_t virtualKey = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    // Registration modifiers (platform::hotkey_modifier bits).
    unsigned modifiers() const;
};

constexpr std::uint16_t kHotkeyShift = 0x2000;
constexpr std::uint16_t kHotkeyCtrl = 0x4000;
constexpr std::uint16_t kHotkeyAlt = 0x8000;

// The highest virtual-key code a key can have.
constexpr std::uint16_t kLastVirtualKey = 0xFF;

DecodedHotkey decodeHotkey(std::uint16_t value);

// "Shift+Ctrl+F12" and the like; empty when the key has no name (and for 0). Keys outside the
// fixed names take the layout's single-character name for them.
std::string hotkeyText(std::uint16_t value, const platform::KeyboardLayout& layout);

}  // namespace keyloom
