#pragma once
// The hotkey field's questions answered on the desktop: keys through the program's keyboard
// maps, combinations through the hotkey bank and, for those none of ours holds, the desktop's
// probe.

#include <memory>

#include "core/catalogue/catalogue.h"
#include "core/triggers/hotkey_bank.h"
#include "core/triggers/hotkey_router.h"
#include "platform/desktop_session.h"
#include "ui/triggers/hotkey_edit_services.h"

namespace keyloom::ui {

class DesktopHotKeyServices final : public HotKeyEditServices {
public:
    // Every argument outlives this object; `session` has made its desktop already.
    DesktopHotKeyServices(platform::DesktopSession& session, const platform::KeyboardLayout& layout,
                          HotkeyBank& bank, const HotkeyRouter& router, const Catalogue& catalogue);
    ~DesktopHotKeyServices() override;

    const platform::KeyboardLayout& keyboardLayout() const override { return m_layout; }
    std::uint8_t virtualKeyOfKey(unsigned keycode, unsigned keysym) const override;
    std::string hotkeyTakenReason(std::uint16_t value, int ownSlot) override;

private:
    bool heldElsewhere(unsigned modifiers, std::uint8_t virtualKey);

    platform::DesktopSession& m_session;
    const platform::KeyboardLayout& m_layout;
    HotkeyBank& m_bank;
    const HotkeyRouter& m_router;
    const Catalogue& m_catalogue;
    std::unique_ptr<platform::HotkeyProbe> m_probe;  // opened at the first question
};

}  // namespace keyloom::ui
