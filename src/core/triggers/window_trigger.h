#pragma once
// The window-title trigger: every SearchInterval the scan looks for a top-level window with
// each slot's Trigger title and runs the slot once for every distinct visible window that
// carries it, for as long as the program runs.
//
// Several copies of the program share the catalogue: checking a window against FoundHandle and
// recording it there is one locked edit, so two copies never both run a slot for one window.
// The value read back is limited in length; each copy also keeps the handles it has recorded
// or seen in memory, per slot, so the rule of one run per window keeps holding past the limit.
//
// A destroyed window is gone: the system may give its id to a new window, which must run the
// trigger again. Every copy that learns of a destruction takes the handle out of every list,
// its own and the catalogue's. The lists hold bare handles, so a copy that learns of it only
// after another copy has recorded the new window takes that one out too, and runs it again.

#include <map>
#include <memory>
#include <string>
#include <unordered_set>

#include "core/catalogue/catalogue.h"
#include "core/host.h"
#include "core/playback/dispatcher.h"
#include "core/triggers/trigger_index.h"
#include "platform/platform.h"

namespace keyloom {

class WindowTrigger final {
public:
    WindowTrigger(Catalogue& catalogue, Dispatcher& dispatcher, Host& host,
                  platform::WindowSystem& windows);
    ~WindowTrigger();
    WindowTrigger(const WindowTrigger&) = delete;
    WindowTrigger& operator=(const WindowTrigger&) = delete;

    // The scan timer; the caller starts it with the catalogue's SearchInterval, the pause
    // command stops it for the length of a pause. An interval of 0 or less never fires.
    Timer& scanTimer() { return m_scanTimer; }

    // One scan. Errors of a macro or of the catalogue end the scan and go to the error report.
    void scanWindows();

    // Slot `slot` was deleted and the slots above it moved down by one: the in-memory lists
    // move with them.
    void slotDeleted(int slot);

private:
    // The host's timer, except that a start with no interval leaves it stopped.
    class ScanTimer final : public Timer {
    public:
        explicit ScanTimer(std::unique_ptr<Timer> timer) : m_timer(std::move(timer)) {}
        void start(int intervalMs) override;
        void stop() override { m_timer->stop(); }
        bool isActive() const override { return m_timer->isActive(); }
        int intervalMs() const override { return m_intervalMs; }

    private:
        std::unique_ptr<Timer> m_timer;
        int m_intervalMs = 0;
    };

    // The handles one slot has seen, for the macro (Name and Trigger) it held then: another
    // copy may have renumbered the catalogue since.
    struct SeenWindows {
        std::string macro;
        std::unordered_set<std::int32_t> handles;
    };

    void scan();
    // Runs the slot for the window unless it has run for it (here or in another copy) or the
    // window is hidden; true when it ran.
    bool runOnce(int slot, platform::WindowId window);
    // Records the window for the slot unless another copy has done so meanwhile.
    bool record(int slot, platform::WindowId window);
    void forget(platform::WindowId window);

    Catalogue& m_catalogue;
    Dispatcher& m_dispatcher;
    Host& m_host;
    platform::WindowSystem& m_windows;
    ScanTimer m_scanTimer;
    TriggerIndex m_index;
    std::map<int, SeenWindows> m_seen;  // by slot
};

}  // namespace keyloom
