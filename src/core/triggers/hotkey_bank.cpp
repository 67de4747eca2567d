#include "core/triggers/hotkey_bank.h"

#include <algorithm>

#include "core/catalogue/catalogue_keys.h"
#include "core/catalogue/hotkey_value.h"
#include "core/catalogue/slots.h"

namespace keyloom {

using namespace catalogue_keys;

HotkeyBank::HotkeyBank(HotkeyRouter& router, const Catalogue& catalogue, Dispatcher& dispatcher,
                       Host& host, const platform::KeyInjector& injector, ProgramState& state)
    : m_catalogue(catalogue),
      m_dispatcher(dispatcher),
      m_host(host),
      m_injector(injector),
      m_state(state) {
    for (auto& component : m_components) {
        component = std::make_unique<TEPHotKey>(router);
        component->OnHotKey = [this](TEPHotKey& sender) { EPHotKey0HotKey(sender); };
    }
}

void HotkeyBank::AssignMacroHotKeys() {
    const int entries = m_catalogue.readInteger(kMain, kEntries, 0);
    for (auto& component : m_components) {
        component->setHotKey(0);
    }
    if (entries <= 0) {
        return;
    }
    // Every started hundred of slots repeats the reload and the refresh, with the same result.
    const int passes = (std::min(entries, kMostSlots) + kSize - 1) / kSize;
    for (int pass = 0; pass < passes; ++pass) {
        std::array<std::int32_t, kSize> values{};
        const ProfileDocument& doc = m_catalogue.current();  // one look at the file per pass
        for (int n = 1; n <= kSize; ++n) {
            values[n - 1] = doc.readInteger(macroSection(n), kHotKey, 0);
        }
        for (int n = 1; n <= kSize; ++n) {
            EPHotKey(n).setHotKey(static_cast<std::uint16_t>(values[n - 1]));
        }
        if (onReloaded) {
            onReloaded();
        }
    }
}

// The combination's own key counts as well: on X a press holds the keyboard grabbed until
// that key is up, and every key typed meanwhile would go to the program instead of the
// focused window. Fingers (and xdotool) often let go of the modifiers first.
bool HotkeyBank::pressStillHeld(const TEPHotKey& sender) const {
    const std::uint16_t key = decodeHotkey(sender.HotKey()).virtualKey;
    return m_injector.isKeyDown(platform::vk::kControl) ||
           m_injector.isKeyDown(platform::vk::kMenu) ||
           m_injector.isKeyDown(platform::vk::kShift) ||
           (key != 0 && key <= kLastVirtualKey &&
            m_injector.isKeyDown(static_cast<std::uint8_t>(key)));
}

void HotkeyBank::EPHotKey0HotKey(TEPHotKey& sender) {
    if (m_state.HotKeysSuspended || m_state.HotKeyBusy) {
        return;
    }
    // The macro must not type into held keys: wait, serving events, until all are up. A nap
    // between looks keeps a key held for long (or stuck) from taking a whole core.
    for (;;) {
        m_host.processPendingEvents();
        m_state.HotKeyBusy = true;
        if (!pressStillHeld(sender)) {
            break;
        }
        m_host.sleepMs(kKeyPollMs);
    }

    int slot = 0;
    for (int n = 1; n <= kSize; ++n) {
        if (&EPHotKey(n) == &sender) {
            slot = n;
        }
    }
    try {
        if (slot != 0) {
            m_dispatcher.ProcessHotKey(slot);
        }
    } catch (...) {
        m_state.HotKeyBusy = false;
        throw;  // the router passes it to the error report
    }
    m_state.HotKeyBusy = false;
}

}  // namespace keyloom
