#include "core/triggers/hotkey_entry.h"

#include "core/catalogue/hotkey_value.h"

namespace keyloom {
namespace {

std::string modifierPrefix(HeldModifiers held) {
    return std::string(held.shift ? "Shift+" : "") + (held.ctrl ? "Ctrl+" : "") +
           (held.alt ? "Alt+" : "");
}

}  // namespace

bool isModifierKey(std::uint8_t virtualKey) {
    return virtualKey == platform::vk::kShift || virtualKey == platform::vk::kControl ||
           virtualKey == platform::vk::kMenu;
}

std::uint16_t hotkeyOfKeys(std::uint8_t virtualKey, HeldModifiers held,
                           const platform::KeyboardLayout& layout) {
    if (!held.ctrl && !held.alt) {
        return 0;
    }
    if (virtualKey == 0 || isModifierKey(virtualKey)) {
        return 0;
    }
    // The key fills the low byte and each modifier adds its own bit: key 0x41 with Ctrl and Alt
    // gives 0xC041.
    const auto value =
        static_cast<std::uint16_t>(virtualKey | (held.shift ? kHotkeyShift : 0) |
                                   (held.ctrl ? kHotkeyCtrl : 0) | (held.alt ? kHotkeyAlt : 0));
    return hotkeyText(value, layout).empty() ? 0 : value;
}

bool HotkeyEntry::keyDown(std::uint8_t virtualKey, HeldModifiers held) {
    if (isModifierKey(virtualKey)) {
        // The value stays as it is, so letting the modifiers go without another key brings its
        // text back.
        m_gathering = held;
        return false;
    }
    m_gathering = {};
    // A key that makes no hotkey gives 0 here, so pressing a plain letter clears the earlier
    // combination.
    const std::uint16_t value = hotkeyOfKeys(virtualKey, held, m_layout);
    const bool changed = value != m_value;
    m_value = value;
    return changed;
}

void HotkeyEntry::keyUp(std::uint8_t virtualKey, HeldModifiers held) {
    // Once a key has completed Ctrl+Alt+K, nothing is being gathered. Without this test, releasing
    // Ctrl first would replace the finished text with "Alt+".
    if (isModifierKey(virtualKey) && m_gathering != HeldModifiers{}) {
        m_gathering = held;
    }
}

void HotkeyEntry::setValue(std::uint16_t value) {
    m_value = value;
    m_gathering = {};
}

std::string HotkeyEntry::text() const {
    if (m_gathering != HeldModifiers{}) {
        return modifierPrefix(m_gathering);
    }
    return hotkeyText(m_value, m_layout);
}

}  // namespace keyloom
