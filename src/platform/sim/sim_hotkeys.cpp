#include "platform/sim/sim_hotkeys.h"

namespace keyloom::sim {

bool SimHotkeys::registerHotkey(int id, unsigned modifiers, std::uint8_t virtualKey) {
    const Combination combination{modifiers, virtualKey};
    // An id holds one combination at a time; to change it, unregister first, as
    // TEPHotKey::setHotKey does.
    if (m_heldElsewhere.contains(combination) || m_registrations.contains(id)) {
        return false;
    }
    for (const auto& [other, taken] : m_registrations) {
        if (taken == combination) {
            return false;
        }
    }
    m_registrations.emplace(id, combination);
    return true;
}

void SimHotkeys::unregisterHotkey(int id) {
    m_registrations.erase(id);
}

void SimHotkeys::holdElsewhere(unsigned modifiers, std::uint8_t virtualKey) {
    m_heldElsewhere.insert({modifiers, virtualKey});
}

bool SimHotkeys::press(unsigned modifiers, std::uint8_t virtualKey) {
    for (const auto& [id, taken] : m_registrations) {
        if (taken == Combination{modifiers, virtualKey}) {
            m_host.post([this, registered = id] {
                // Looked up at delivery, so a handler set after the press still hears of it.
                if (onHotkey) {
                    onHotkey(registered);
                }
            });
            return true;
        }
    }
    return false;
}

bool SimHotkeys::startWatchingKeyReleases() {
    m_watching = reportsKeyReleases;
    return reportsKeyReleases;
}

void SimHotkeys::keyReleased() {
    if (!m_watching) {
        return;
    }
    m_host.post([this] {
        if (m_watching && onKeyReleased) {
            onKeyReleased();
        }
    });
}

}  // namespace keyloom::sim
