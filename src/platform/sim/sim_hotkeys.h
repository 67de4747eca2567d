#pragma once
// Simulated global hotkeys: one registration per combination, combinations held by "another
// program" are refused, and a press is delivered from the event loop like a real one, as are
// the releases of the keys.

#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include "platform/platform.h"
#include "platform/sim/sim_host.h"

namespace keyloom::sim {

class SimHotkeys final : public platform::HotkeyService {
public:
    explicit SimHotkeys(SimHost& host) : m_host(host) {}

    bool registerHotkey(int id, unsigned modifiers, std::uint8_t virtualKey) override;
    void unregisterHotkey(int id) override;

    // Another program takes the combination: our registrations of it are refused.
    void holdElsewhere(unsigned modifiers, std::uint8_t virtualKey);
    // Presses the combination; its registration, if any, hears of it at the next pump.
    // Returns whether a registration holds it.
    bool press(unsigned modifiers, std::uint8_t virtualKey);

    bool startWatchingKeyReleases() override;
    void stopWatchingKeyReleases() override { m_watching = false; }
    // A key of the desktop is let go: a watch hears of it at the next pump.
    void keyReleased();
    // False makes the desktop one that cannot tell of releases.
    bool reportsKeyReleases = true;
    bool watchingKeyReleases() const { return m_watching; }

    bool isRegistered(int id) const { return m_registrations.contains(id); }
    std::size_t registrationCount() const { return m_registrations.size(); }

private:
    using Combination = std::pair<unsigned, std::uint8_t>;

    SimHost& m_host;
    std::map<int, Combination> m_registrations;
    std::set<Combination> m_heldElsewhere;
    bool m_watching = false;
};

}  // namespace keyloom::sim
