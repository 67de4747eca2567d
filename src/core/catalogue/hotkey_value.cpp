#include "core/catalogue/hotkey_value.h"

#include <array>

#include "core/text/text.h"

namespace keyloom {
namespace {

constexpr std::array<const char*, 9> kSpaceToDown = {"Space", "PgUp", "PgDn",  "End", "Home",
                                                     "Left",  "Up",   "Right", "Down"};

std::string keyName(std::uint8_t key, const platform::KeyboardLayout& layout) {
    switch (key) {
        case 0x08:
            return "BkSp";
        case 0x09:
            return "Tab";
        case 0x0D:
            return "Enter";
        case 0x1B:
            return "Esc";
        case 0x2D:
            return "Ins";
        case 0x2E:
            return "Del";
        default:
            break;
    }
    if (key >= 0x20 && key <= 0x28) {
        return kSpaceToDown[key - 0x20];
    }
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
        return std::string(1, static_cast<char>(key));
    }
    if (key >= 0x60 && key <= 0x69) {
        return std::string(1, static_cast<char>('0' + key - 0x60));
    }
    if (key >= 0x70 && key <= 0x87) {
        return "F" + std::to_string(key - 0x70 + 1);
    }
    const std::string name = layout.keyName(layout.scanCode(key));
    return text::toUtf32(name).size() == 1 ? name : std::string();
}

}  // namespace

unsigned DecodedHotkey::modifiers() const {
    return (alt ? platform::hotkey_modifier::kAlt : 0u) |
           (ctrl ? platform::hotkey_modifier::kControl : 0u) |
           (shift ? platform::hotkey_modifier::kShift : 0u);
}

DecodedHotkey decodeHotkey(std::uint16_t value) {
    return DecodedHotkey{static_cast<std::uint16_t>(value & 0x1FFF), (value & kHotkeyShift) != 0,
                         (value & kHotkeyCtrl) != 0, (value & kHotkeyAlt) != 0};
}

std::string hotkeyText(std::uint16_t value, const platform::KeyboardLayout& layout) {
    const DecodedHotkey hotkey = decodeHotkey(value);
    const std::string name = keyName(static_cast<std::uint8_t>(value & 0xFF), layout);
    if (value == 0 || name.empty()) {
        return {};
    }
    return std::string(hotkey.shift ? "Shift+" : "") + (hotkey.ctrl ? "Ctrl+" : "") +
           (hotkey.alt ? "Alt+" : "") + name;
}

}  // namespace keyloom
