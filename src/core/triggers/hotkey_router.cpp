/*
 * Keeps a map from identifiers to components and passes each press from the platform service to
 * the matching component's handler. The map does not own the components, so each must be detached
 * before it is destroyed. The service holds a callback into this object, which the destructor
 * clears.
 */
#include "core/triggers/hotkey_router.h"

#include <exception>

#include "core/triggers/tep_hotkey.h"

namespace keyloom {

HotkeyRouter::HotkeyRouter(platform::HotkeyService& service, Host& host)
    : m_service(service), m_host(host) {
    m_service.onHotkey = [this](int id) { deliver(id); };
}

HotkeyRouter::~HotkeyRouter() {
    m_service.onHotkey = nullptr;
}

int HotkeyRouter::attach(TEPHotKey& component) {
    // Numbers are not reused after a detach, so a late press for a removed component finds no
    // entry instead of reaching a newer component.
    const int id = m_nextId++;
    m_components.emplace(id, &component);
    return id;
}

void HotkeyRouter::detach(int id) {
    m_components.erase(id);
}

bool HotkeyRouter::holdsRegistered(std::uint16_t value) const {
    for (const auto& [id, component] : m_components) {
        if (component->HotKey() == value && component->registered()) {
            return true;
        }
    }
    return false;
}

void HotkeyRouter::deliver(int id) {
    const auto it = m_components.find(id);
    if (it == m_components.end()) {
        return;
    }
    TEPHotKey& component = *it->second;
    if (!component.OnHotKey) {
        return;
    }
    // With no `applicationActive` set, the program counts as inactive and only Global components
    // run.
    if (!component.Global && !(applicationActive && applicationActive())) {
        return;
    }
    // An error that escapes the handler goes to the error report; the component keeps working.
    try {
        component.OnHotKey(component);
    } catch (const std::exception& error) {
        m_host.reportError(error.what());
    }
}

}  // namespace keyloom
