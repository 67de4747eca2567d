#include "core/triggers/tep_hotkey.h"

#include "core/catalogue/hotkey_value.h"

namespace keyloom {

TEPHotKey::TEPHotKey(HotkeyRouter& router) : m_router(router), m_id(router.attach(*this)) {}

TEPHotKey::~TEPHotKey() {
    setHotKey(0);
    m_router.detach(m_id);
}

void TEPHotKey::setHotKey(std::uint16_t value) {
    if (value == m_hotKey) {
        return;
    }
    if (m_enabled) {
        // A change between two non-zero values drops the old registration first, so the
        // platform never holds a stale combination under this identifier.
        if (m_hotKey != 0) {
            unregister();
        }
        if (value != 0) {
            registerValue(value);
        }
    }
    m_hotKey = value;
}

void TEPHotKey::setEnabled(bool enabled) {
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    if (enabled) {
        if (m_hotKey != 0) {
            registerValue(m_hotKey);
        }
    } else if (m_hotKey != 0) {
        unregister();
    }
}

void TEPHotKey::registerValue(std::uint16_t value) {
    const DecodedHotkey key = decodeHotkey(value);
    if (key.virtualKey > kLastVirtualKey) {
        m_registered = false;  // bits 0x1F00 make a code that no key has
        return;
    }
    m_registered = m_router.service().registerHotkey(m_id, key.modifiers(),
                                                     static_cast<std::uint8_t>(key.virtualKey));
}

void TEPHotKey::unregister() {
    m_router.service().unregisterHotkey(m_id);
    m_registered = false;
}

}  // namespace keyloom
