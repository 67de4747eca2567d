#pragma once
// The bank of 100 hotkey components bound to catalogue slots 1 to 100: reloaded from the
// catalogue as a whole, and each press runs its slot once the modifier keys and the
// combination's key are released.

#include <array>
#include <functional>
#include <memory>

#include "core/catalogue/catalogue.h"
#include "core/host.h"
#include "core/playback/dispatcher.h"
#include "core/playback/program_state.h"
#include "core/triggers/tep_hotkey.h"
#include "platform/platform.h"

namespace keyloom {

class HotkeyBank final {
public:
    static constexpr int kSize = 100;

    HotkeyBank(HotkeyRouter& router, const Catalogue& catalogue, Dispatcher& dispatcher, Host& host,
               const platform::KeyInjector& injector, ProgramState& state);

    // Run by AssignMacroHotKeys after each reload (the macro list shows the catalogue again).
    std::function<void()> onReloaded;

    // Reloads every bank component from the catalogue, lower slots first.
    void AssignMacroHotKeys();
    // Whether every component holds what AssignMacroHotKeys would give it now.
    bool holdsStoredHotKeys() const;

    // The hotkey component of slot n (1..100).
    TEPHotKey& hotkeyOfSlot(int n) { return *m_components.at(n - 1); }

private:
    // The HotKey values of slots 1 to 100 as the catalogue stores them.
    std::array<std::uint16_t, kSize> storedHotKeys() const;
    void handlePress(TEPHotKey& sender);
    void waitUntilReleased(const TEPHotKey& sender);
    bool pressStillHeld(const TEPHotKey& sender) const;

    HotkeyRouter& m_router;
    const Catalogue& m_catalogue;
    Dispatcher& m_dispatcher;
    Host& m_host;
    const platform::KeyInjector& m_injector;
    ProgramState& m_state;
    std::array<std::unique_ptr<TEPHotKey>, kSize> m_components;
};

}  // namespace keyloom
