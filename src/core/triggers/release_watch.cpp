#include "core/triggers/release_watch.h"

#include <utility>

namespace keyloom {

ReleaseWatch::ReleaseWatch(platform::HotkeyService& service)
    : m_service(service),
      m_outer(std::move(service.onKeyReleased)),
      m_told(service.startWatchingKeyReleases()) {
    m_service.onKeyReleased = [this] {
        m_released = true;
        if (m_outer) {
            m_outer();
        }
    };
}

ReleaseWatch::~ReleaseWatch() {
    m_service.onKeyReleased = std::move(m_outer);
    if (!m_service.onKeyReleased) {
        m_service.stopWatchingKeyReleases();
    }
}

void ReleaseWatch::waitForRelease(Host& host) {
    if (!m_told) {
        host.sleepMs(kKeyPollMs);
        host.processPendingEvents();
        return;
    }
    while (!m_released) {
        host.waitAndProcessEvents();
    }
    m_released = false;
}

}  // namespace keyloom
