#pragma once
// The user's Esc stops every running advanced macro at once. While one runs, and unless
// [Main] StopOnEscape is 0, the desktop's user-key watcher is on; the user's Esc marks the runs
// stopped and closes the input box, and the interpreter ends them at its next step by throwing
// MacroStopped. Each run takes that for its end, with nothing to report.

#include <functional>

#include "core/catalogue/catalogue.h"
#include "core/host.h"
#include "platform/platform.h"

namespace keyloom {

// Not an Error: a macro the user stopped has not failed.
class MacroStopped {};

class MacroStop {
public:
    MacroStop(Catalogue& catalogue, Host& host, platform::UserKeyWatcher* watcher);
    ~MacroStop();
    MacroStop(const MacroStop&) = delete;
    MacroStop& operator=(const MacroStop&) = delete;

    // One advanced macro's run, for as long as it lives; runs nest (<<RUN:>>, or a macro that
    // an event starts while another runs). A stop holds until the outermost run has ended.
    class Run {
    public:
        explicit Run(MacroStop& stop);
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

    private:
        MacroStop& m_stop;
    };

    // Whether the user's Esc has stopped the running macros, from what the event loop served.
    bool stopped() const { return m_stopped; }
    // Takes in what the desktop has told without serving events, then throws MacroStopped when
    // the user's Esc has stopped the running macros.
    void throwIfStopped();
    // Takes in what the desktop has told, without serving events. The first check of a run
    // starts the watch: a macro's first key goes out without waiting for it, and every step
    // that waits checks before it waits.
    void check();
    // The user's Esc, as the watcher or a replay the user cancelled tells of it: stops the
    // running macros when the Esc is to stop them.
    void stopByUser();

    // Called with true when the user's Esc starts to stop the running macros, with false when it
    // no longer does (the last run has ended).
    std::function<void(bool escapeStops)> onEscapeStopsChanged;

private:
    void runStarted();
    void runEnded();

    Catalogue& m_catalogue;
    Host& m_host;
    platform::UserKeyWatcher* m_watcher;
    int m_runs = 0;
    bool m_watchPending = false;  // the run wants the watch; the first check starts it
    bool m_watching = false;
    bool m_stopped = false;
};

}  // namespace keyloom
