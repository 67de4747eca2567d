#pragma once
// The user's Esc on X11: while watched, XRecord reports the desktop's key presses on a data
// connection of its own, polled from the event loop and by checkForEscape; the presses this
// program injects are expected beforehand and so told apart from everyone else's. During a
// replay the Esc is the replay's to cancel: its own keys may hold an Esc.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/host.h"
#include "platform/platform.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_input_monitor.h"

namespace keyloom::x11 {

class X11UserKeys final : public platform::UserKeyWatcher {
public:
    // `replaying` tells whether a journal replay runs or waits to.
    X11UserKeys(X11Connection& connection, Host& host, std::function<bool()> replaying);
    ~X11UserKeys() override;
    X11UserKeys(const X11UserKeys&) = delete;
    X11UserKeys& operator=(const X11UserKeys&) = delete;

    bool startWatchingEscape() override;
    void stopWatchingEscape() override;
    void checkForEscape() override;

    // A key press this program is about to inject: its echo is not the user's.
    void expectInjectedPress(unsigned keycode);

private:
    void poll();
    void watch(const InputEvent& event, bool injected);

    X11Connection& m_connection;
    std::function<bool()> m_replaying;
    std::unique_ptr<Timer> m_pollTimer;
    std::unique_ptr<X11InputMonitor> m_monitor;
    std::chrono::steady_clock::time_point m_lastPoll;
    std::uint8_t m_escapeKeycode = 0;
    bool m_escapePressed = false;
};

}  // namespace keyloom::x11
