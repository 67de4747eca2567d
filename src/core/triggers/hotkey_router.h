#pragma once
// Hands the presses of the platform's hotkey service to the hotkey components: each component
// takes an identifier of its own here, and a press reaches the component that holds it.

#include <cstdint>
#include <functional>
#include <map>

#include "core/host.h"
#include "platform/platform.h"

namespace keyloom {

class TEPHotKey;

class HotkeyRouter final {
public:
    HotkeyRouter(platform::HotkeyService& service, Host& host);
    ~HotkeyRouter();
    HotkeyRouter(const HotkeyRouter&) = delete;
    HotkeyRouter& operator=(const HotkeyRouter&) = delete;

    platform::HotkeyService& service() { return m_service; }

    // Whether the program has an active window; components that are not Global act only then.
    std::function<bool()> applicationActive;

    int attach(TEPHotKey& component);
    void detach(int id);

    // Whether one of the attached components holds a registration of `value`.
    bool holdsRegistered(std::uint16_t value) const;

private:
    void deliver(int id);

    platform::HotkeyService& m_service;
    Host& m_host;
    int m_nextId = 1;
    std::map<int, TEPHotKey*> m_components;
};

}  // namespace keyloom
