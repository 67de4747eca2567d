#pragma once
// A wait for the user's keys to come up before a macro types: it sleeps in the event loop until
// the desktop tells of a key let go, so the macro starts at the release itself and a key held
// for long (or stuck) takes no time of a core.

#include <functional>

#include "core/host.h"
#include "platform/platform.h"

namespace keyloom {

// Hears of the desktop's key releases for as long as it lives. A press served by the events
// of another's wait waits inside it: the inner watch passes every release on to the outer one
// and leaves the watch running for it.
class ReleaseWatch final {
public:
    // Pause between two looks at the keys still held, on a desktop that cannot tell when a key
    // is let go.
    static constexpr int kKeyPollMs = 5;

    explicit ReleaseWatch(platform::HotkeyService& service);
    ~ReleaseWatch();
    ReleaseWatch(const ReleaseWatch&) = delete;
    ReleaseWatch& operator=(const ReleaseWatch&) = delete;

    // Serves events until a key is let go (or has been since the last wait). A desktop that
    // cannot tell of releases gets a pause instead, then what events are pending.
    void waitForRelease(Host& host);

private:
    platform::HotkeyService& m_service;
    std::function<void()> m_outer;
    const bool m_told;
    bool m_released = false;
};

}  // namespace keyloom
