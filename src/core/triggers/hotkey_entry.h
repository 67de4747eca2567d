#pragma once
// What a hotkey entry field makes of the keys pressed in it: the combination's 16-bit hotkey
// value and the text the field shows, while the modifiers are still being gathered and once a
// key completes the combination.

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace keyloom {

struct HeldModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool operator==(const HeldModifiers&) const = default;
};

// Shift, Ctrl and Alt themselves: pressing one starts a combination, it completes none.
bool isModifierKey(std::uint8_t virtualKey);

// The hotkey value of `virtualKey` pressed with `held`, or 0 when that cannot be a hotkey: no
// modifier or Shift alone, a modifier key, or a key the hotkey text has no name for (the list
// could not show it).
std::uint16_t hotkeyOfKeys(std::uint8_t virtualKey, HeldModifiers held,
                           const platform::KeyboardLayout& layout);

class HotkeyEntry final {
public:
    explicit HotkeyEntry(const platform::KeyboardLayout& layout) : m_layout(layout) {}

    // A key went down with `held` down beside it (for a modifier key, itself included).
    // Returns whether the value changed.
    bool keyDown(std::uint8_t virtualKey, HeldModifiers held);
    // A key went up, leaving `held` down.
    void keyUp(std::uint8_t virtualKey, HeldModifiers held);

    std::uint16_t value() const { return m_value; }
    void setValue(std::uint16_t value);

    // The value's text ("" for none), or while modifiers are held and no key has followed them
    // yet, those modifiers ("Ctrl+Alt+").
    std::string text() const;

private:
    const platform::KeyboardLayout& m_layout;
    std::uint16_t m_value = 0;
    // Modifiers held since the last key, shown until a key completes them or they are let go.
    HeldModifiers m_gathering;
};

}  // namespace keyloom
