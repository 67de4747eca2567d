#pragma once
// A global hotkey component: holds one hotkey value, keeps it registered with the platform
// while it is enabled and non-zero, and raises OnHotKey for every press of the combination.

#include <cstdint>
#include <functional>

#include "core/triggers/hotkey_router.h"

namespace keyloom {

class TEPHotKey final {
public:
    explicit TEPHotKey(HotkeyRouter& router);
    ~TEPHotKey();
    TEPHotKey(const TEPHotKey&) = delete;
    TEPHotKey& operator=(const TEPHotKey&) = delete;

    std::uint16_t HotKey() const { return m_hotKey; }
    void setHotKey(std::uint16_t value);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Presses count whether or not the program has an active window.
    bool Global = true;
    std::function<void(TEPHotKey& sender)> OnHotKey;

    int id() const { return m_id; }
    // Whether the platform took the last registration (the component itself ignores it).
    bool registered() const { return m_registered; }

private:
    void registerValue(std::uint16_t value);
    void unregister();

    HotkeyRouter& m_router;
    int m_id;
    std::uint16_t m_hotKey = 0;
    bool m_enabled = true;
    bool m_registered = false;
};

}  // namespace keyloom
