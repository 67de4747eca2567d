#pragma once
// The X11 desktop as the program uses it: one display connection and every capability built
// on it. This header carries no Xlib type, so Qt code can include it.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/desktop_session.h"

namespace keyloom::x11 {

class X11Desktop final : public platform::DesktopSession {
public:
    // nullptr and a message naming the DISPLAY tried when the display cannot be opened.
    static std::unique_ptr<X11Desktop> connect(std::string* error);
    ~X11Desktop() override;

    // Qt installs Xlib error handlers of its own when it connects: ours are put back.
    void afterToolkitConnected() override;

    int connectionFd() const override;
    bool dispatchPendingEvents() override;
    bool dispatchQueuedEvents() override;

    platform::Desktop& desktop(Host& host) override;

    // A connection of its own that can end the process with nothing held (see InputRelease).
    std::unique_ptr<platform::InputRelease> openInputRelease(std::string* error) override;

    // For key events that reach the program through Qt's connection: X keycodes, on the
    // server's mapping (which gives the keysym too).
    std::uint8_t virtualKeyOfKey(unsigned keycode, unsigned keysym) const override;
    // A connection of its own that asks whether another client holds a combination (see
    // HotkeyProbe).
    std::unique_ptr<platform::HotkeyProbe> openHotkeyProbe(std::string* error) override;

    // XRecord on connections of its own (see X11TypingWatch).
    platform::DesktopTypingWatch* typingWatch(std::string* error) override;
    // Through the window manager (EWMH), with `window` an X window id.
    void hideFromTaskbar(std::uint64_t window) override;

private:
    struct Parts;
    X11Desktop();
    std::unique_ptr<Parts> m_parts;
};

}  // namespace keyloom::x11
