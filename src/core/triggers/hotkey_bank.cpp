#include "core/triggers/hotkey_bank.h"

#include <array>
#include <span>

#include "core/catalogue/hotkey_value.h"
#include "core/catalogue/macro.h"
#include "core/catalogue/settings.h"
#include "core/catalogue/slots.h"
#include "core/triggers/release_watch.h"

namespace keyloom {

HotkeyBank::HotkeyBank(HotkeyRouter& router, const Catalogue& catalogue, Dispatcher& dispatcher,
                       Host& host, const platform::KeyInjector& injector, ProgramState& state)
    : m_router(router),
      m_catalogue(catalogue),
      m_dispatcher(dispatcher),
      m_host(host),
      m_injector(injector),
      m_state(state) {
    for (auto& component : m_components) {
        component = std::make_unique<TEPHotKey>(router);
        component->OnHotKey = [this](TEPHotKey& sender) { handlePress(sender); };
    }
}

void HotkeyBank::AssignMacroHotKeys() {
    const int entries = readSetting(m_catalogue, settings::kEntries);
    for (auto& component : m_components) {
        component->setHotKey(0);
    }
    if (entries <= 0) {
        return;
    }
    const std::array<std::uint16_t, kSize> values = storedHotKeys();
    for (int n = 1; n <= kSize; ++n) {
        hotkeyOfSlot(n).setHotKey(values[n - 1]);
    }
    if (onReloaded) {
        onReloaded();
    }
}

bool HotkeyBank::holdsStoredHotKeys() const {
    const bool anySlot = readSetting(m_catalogue, settings::kEntries) > 0;
    const std::array<std::uint16_t, kSize> values = storedHotKeys();
    for (int n = 1; n <= kSize; ++n) {
        if (m_components.at(n - 1)->HotKey() != (anySlot ? values[n - 1] : 0)) {
            return false;
        }
    }
    return true;
}

std::array<std::uint16_t, HotkeyBank::kSize> HotkeyBank::storedHotKeys() const {
    std::array<std::uint16_t, kSize> values{};
    const auto doc = m_catalogue.current();  // one look at the file
    for (int n = 1; n <= kSize; ++n) {
        values[n - 1] = static_cast<std::uint16_t>(macroHotKey(*doc, n));
    }
    return values;
}

// The combination's own key counts as well: on X a press holds the keyboard grabbed until
// that key is up, and every key typed meanwhile would go to the program instead of the
// focused window. Fingers (and xdotool) often let go of the modifiers first.
bool HotkeyBank::pressStillHeld(const TEPHotKey& sender) const {
    const std::uint16_t key = decodeHotkey(sender.HotKey()).virtualKey;
    std::array<std::uint8_t, 4> keys = {platform::vk::kControl, platform::vk::kMenu,
                                        platform::vk::kShift, 0};
    const bool withKey = key != 0 && key <= kLastVirtualKey;
    if (withKey) {
        keys[3] = static_cast<std::uint8_t>(key);
    }
    return m_injector.anyOfKeysDown(std::span(keys).first(withKey ? 4 : 3));
}

// The macro must not type into held keys: wait, serving events, until all are up. The keys
// are looked at again when the desktop tells of a release, and the wait sleeps in the event
// loop meanwhile, so the macro starts at the release itself and a key held for long (or
// stuck) takes no time of a core.
void HotkeyBank::waitUntilReleased(const TEPHotKey& sender) {
    ReleaseWatch watch(m_router.service());
    m_host.processPendingEvents();
    m_state.HotKeyBusy = true;
    // The keys are looked at as soon as the wait has served the release, before anything else.
    while (pressStillHeld(sender)) {
        watch.waitForRelease(m_host);
    }
}

void HotkeyBank::handlePress(TEPHotKey& sender) {
    if (m_state.HotKeysSuspended || m_state.HotKeyBusy) {
        return;
    }
    waitUntilReleased(sender);

    int slot = 0;
    for (int n = 1; n <= kSize; ++n) {
        if (&hotkeyOfSlot(n) == &sender) {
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
