/*
 * Keeps pending Esc presses by their time and hands over those that are due, from a posted task or
 * an explicit check, whichever comes first.
 */
#include "platform/sim/sim_user_keys.h"

#include <algorithm>

namespace keyloom::sim {

bool SimUserKeys::startWatchingEscape() {
    m_watching = reportsUserKeys;
    return m_watching;
}

void SimUserKeys::pressEscapeAt(std::int64_t atMs) {
    m_presses.push_back(atMs);
    m_host.post([this] { deliverDue(); }, std::max<std::int64_t>(0, atMs - m_host.elapsedMs()));
}

void SimUserKeys::deliverDue() {
    const std::int64_t now = m_host.elapsedMs();
    const auto due = std::ranges::count_if(m_presses, [now](std::int64_t at) { return at <= now; });
    // Removed before any handler runs, so a handler that checks again cannot deliver the same
    // press twice.
    std::erase_if(m_presses, [now](std::int64_t at) { return at <= now; });
    for (std::int64_t i = 0; i < due; ++i) {
        if (onEscapePressed) {
            onEscapePressed();
        }
        if (m_watching && onUserEscape) {
            onUserEscape();
        }
    }
}

}  // namespace keyloom::sim
