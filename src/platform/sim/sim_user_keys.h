#pragma once
// The user's simulated keyboard as the user-key watcher sees it: an Esc pressed at a moment of
// the virtual clock reaches a watch at the first pump or check from then on.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/sim_host.h"

namespace keyloom::sim {

class SimUserKeys final : public platform::UserKeyWatcher {
public:
    explicit SimUserKeys(SimHost& host) : m_host(host) {}

    bool startWatchingEscape() override;
    void stopWatchingEscape() override { m_watching = false; }
    void checkForEscape() override { deliverDue(); }

    // The user presses Esc once the virtual clock has reached `atMs`.
    void pressEscapeAt(std::int64_t atMs);
    // False makes the desktop one that cannot tell of the user's keys.
    bool reportsUserKeys = true;
    bool watching() const { return m_watching; }
    // Every press, watched or not, as the rest of the desktop hears of it.
    std::function<void()> onEscapePressed;

private:
    void deliverDue();

    SimHost& m_host;
    std::vector<std::int64_t> m_presses;  // not yet delivered, in the order given
    bool m_watching = false;
};

}  // namespace keyloom::sim
