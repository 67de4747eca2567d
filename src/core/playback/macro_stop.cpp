#include "core/playback/macro_stop.h"

#include <utility>

#include "core/catalogue/settings.h"

namespace keyloom {

MacroStop::MacroStop(Catalogue& catalogue, Host& host, platform::UserKeyWatcher* watcher)
    : m_catalogue(catalogue), m_host(host), m_watcher(watcher) {
    if (m_watcher != nullptr) {
        m_watcher->onUserEscape = [this] { stopByUser(); };
    }
}

MacroStop::~MacroStop() {
    if (m_watcher != nullptr) {
        if (m_watching) {
            m_watcher->stopWatchingEscape();
        }
        m_watcher->onUserEscape = nullptr;
    }
}

MacroStop::Run::Run(MacroStop& stop) : m_stop(stop) {
    m_stop.runStarted();
}

MacroStop::Run::~Run() {
    m_stop.runEnded();
}

void MacroStop::runStarted() {
    if (m_runs++ > 0) {
        return;
    }
    m_stopped = false;
    m_watchPending = m_watcher != nullptr && readSetting(m_catalogue, settings::kStopOnEscape);
}

void MacroStop::runEnded() {
    if (--m_runs > 0) {
        return;
    }
    m_stopped = false;
    m_watchPending = false;
    if (m_watching) {
        m_watching = false;
        m_watcher->stopWatchingEscape();
        if (onEscapeStopsChanged) {
            onEscapeStopsChanged(false);
        }
    }
}

void MacroStop::check() {
    if (std::exchange(m_watchPending, false) && m_watcher->startWatchingEscape()) {
        m_watching = true;
        if (onEscapeStopsChanged) {
            onEscapeStopsChanged(true);
        }
    }
    if (m_watching && !m_stopped) {
        m_watcher->checkForEscape();
    }
}

void MacroStop::throwIfStopped() {
    check();
    if (m_stopped) {
        throw MacroStopped();
    }
}

void MacroStop::stopByUser() {
    if (!m_watching || m_stopped) {
        return;
    }
    m_stopped = true;
    m_host.closeInputBox();
}

}  // namespace keyloom
