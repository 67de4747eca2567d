#pragma once
// The hotkey field's questions answered offscreen: keys come without native codes, and no
// combination is taken.

#include "ui/triggers/hotkey_edit_services.h"

namespace keyloom::ui {

class OffscreenHotKeyServices final : public HotKeyEditServices {
public:
    explicit OffscreenHotKeyServices(const platform::KeyboardLayout& layout) : m_layout(layout) {}
    const platform::KeyboardLayout& keyboardLayout() const override { return m_layout; }
    std::uint8_t virtualKeyOfKey(unsigned, unsigned) const override { return 0; }
    std::string hotkeyTakenReason(std::uint16_t, int) override { return {}; }

private:
    const platform::KeyboardLayout& m_layout;
};

}  // namespace keyloom::ui
