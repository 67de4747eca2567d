#include "platform/x11/x11_user_keys.h"

#include <X11/keysym.h>

#include <string>
#include <utility>

namespace keyloom::x11 {
namespace {

// How often the event loop looks at the desktop's keys while they are watched, and how often a
// check outside of it reads them at most: a look makes the server send what it captured.
constexpr int kPollIntervalMs = 5;
constexpr auto kCheckInterval = std::chrono::milliseconds(kPollIntervalMs);

}  // namespace

X11UserKeys::X11UserKeys(X11Connection& connection, Host& host, std::function<bool()> replaying)
    : m_connection(connection),
      m_replaying(std::move(replaying)),
      m_pollTimer(host.createTimer([this] { poll(); })) {}

X11UserKeys::~X11UserKeys() {
    stopWatchingEscape();
}

bool X11UserKeys::startWatchingEscape() {
    if (m_monitor != nullptr) {
        return true;
    }
    m_escapeKeycode = XKeysymToKeycode(m_connection.display(), XK_Escape);
    m_escapePressed = false;
    std::string error;
    m_monitor = X11InputMonitor::start(
        m_connection, false,
        [this](const InputEvent& event, bool injected) { watch(event, injected); }, &error);
    if (m_monitor == nullptr) {
        return false;
    }
    m_pollTimer->start(kPollIntervalMs);
    return true;
}

void X11UserKeys::stopWatchingEscape() {
    m_pollTimer->stop();
    m_monitor.reset();
}

void X11UserKeys::checkForEscape() {
    if (std::chrono::steady_clock::now() - m_lastPoll >= kCheckInterval) {
        poll();
    }
}

void X11UserKeys::expectInjectedPress(unsigned keycode) {
    if (m_monitor != nullptr && keycode == m_escapeKeycode) {
        m_monitor->expectEcho({journal::EventType::kKeyPress, m_escapeKeycode});
    }
}

void X11UserKeys::poll() {
    if (m_monitor == nullptr) {
        return;
    }
    m_lastPoll = std::chrono::steady_clock::now();
    XSync(m_connection.display(), False);  // makes the server send what it captured
    m_monitor->poll();
    // Told once the monitor has returned: the stop may close windows and end the watch.
    if (std::exchange(m_escapePressed, false) && onUserEscape) {
        onUserEscape();
    }
}

void X11UserKeys::watch(const InputEvent& event, bool injected) {
    if (!injected && event.type == journal::EventType::kKeyPress &&
        event.detail == m_escapeKeycode && !m_replaying()) {
        m_escapePressed = true;
    }
}

}  // namespace keyloom::x11
