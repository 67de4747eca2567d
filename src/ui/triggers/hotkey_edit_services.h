#pragma once
// What a hotkey field asks of the program: the keyboard layout that names keys, the virtual key
// of a key it received, and whether a combination is free to be a macro's hotkey.

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace keyloom::ui {

class HotKeyEditServices {
public:
    virtual ~HotKeyEditServices() = default;

    virtual const platform::KeyboardLayout& keyboardLayout() const = 0;
    // The virtual key of a key event with this native keycode and keysym, 0 for none.
    virtual std::uint8_t virtualKeyOfKey(unsigned keycode, unsigned keysym) const = 0;
    // Why `value` will not run the macro in `ownSlot` (0 for one still to be made), for the
    // user; "" when nothing stands in its way.
    virtual std::string hotkeyTakenReason(std::uint16_t value, int ownSlot) = 0;
};

}  // namespace keyloom::ui
