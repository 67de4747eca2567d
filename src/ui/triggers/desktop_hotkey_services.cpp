/*
 * Answers questions about hotkeys from the desktop session and the program's own tables. To
 * explain why a hotkey is taken, it first finds the holder, through the bank, the router and a
 * probe of other programs, and then has the reason worded with the catalogue's help.
 */
#include "ui/triggers/desktop_hotkey_services.h"

#include "core/triggers/hotkey_holder.h"

namespace keyloom::ui {

DesktopHotKeyServices::DesktopHotKeyServices(platform::DesktopSession& session,
                                             const platform::KeyboardLayout& layout,
                                             HotkeyBank& bank, const HotkeyRouter& router,
                                             const Catalogue& catalogue)
    : m_session(session),
      m_layout(layout),
      m_bank(bank),
      m_router(router),
      m_catalogue(catalogue) {}

DesktopHotKeyServices::~DesktopHotKeyServices() = default;

std::uint8_t DesktopHotKeyServices::virtualKeyOfKey(unsigned keycode, unsigned keysym) const {
    return m_session.virtualKeyOfKey(keycode, keysym);
}

std::string DesktopHotKeyServices::hotkeyTakenReason(std::uint16_t value, int ownSlot) {
    // The probe is passed as a callback, so it is opened only if the search asks about other
    // programs.
    const HotkeyHolder holder = findHotkeyHolder(
        value, m_bank, m_router,
        [this](unsigned modifiers, std::uint8_t key) { return heldElsewhere(modifiers, key); });
    return keyloom::hotkeyTakenReason(holder, m_catalogue, ownSlot);
}

bool DesktopHotKeyServices::heldElsewhere(unsigned modifiers, std::uint8_t virtualKey) {
    // Once opened, the probe is kept for later questions. A failed attempt is not remembered, so
    // the next question tries again.
    if (!m_probe) {
        std::string error;
        m_probe = m_session.openHotkeyProbe(&error);
        if (!m_probe) {
            return false;  // no second connection: nothing to say about other programs
        }
    }
    return m_probe->heldElsewhere(modifiers, virtualKey);
}

}  // namespace keyloom::ui
