#pragma once
// The window-title trigger: every SearchInterval the scan looks for a top-level window with
// each slot's Trigger title and runs the slot once for every distinct visible window that
// carries it, for as long as the program runs.
//
// Several copies of the program share the catalogue: checking a window against FoundHandle and
// recording it there is one locked edit, so two copies never both run a slot for one window.
// The value read back is limited in length; each copy also keeps the handles it has recorded
// or seen in memory, per slot (by its Name and Trigger, which move with the slot when another
// copy renumbers the catalogue), so the rule of one run per window keeps holding past the
// limit.

#include <map>
#include <memory>
#include <string>
#include <unordered_set>

#include "core/catalogue/catalogue.h"
#include "core/host.h"
#include "core/playback/dispatcher.h"
#include "platform/platform.h"

namespace keyloom {

class WindowTrigger final {
public:
    WindowTrigger(Catalogue& catalogue, Dispatcher& dispatcher, Host& host,
                  const platform::WindowSystem& windows);

    // The scan timer; the caller starts it with the catalogue's SearchInterval, the pause
    // command stops it for the length of a pause.
    Timer& Timer1() { return *m_timer1; }

    // One scan. Errors of a macro or of the catalogue end the scan and go to the error report.
    void Timer1Timer();

private:
    void scan();
    // Records the window for the slot unless another copy has done so meanwhile.
    bool record(const std::string& section, platform::WindowId window);

    Catalogue& m_catalogue;
    Dispatcher& m_dispatcher;
    Host& m_host;
    const platform::WindowSystem& m_windows;
    std::unique_ptr<Timer> m_timer1;
    std::map<std::string, std::unordered_set<std::int32_t>> m_seen;  // slot identity -> handles
};

}  // namespace keyloom
