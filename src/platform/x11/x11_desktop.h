#pragma once
// The X11 desktop as the program uses it: one display connection and every capability built
// on it. This header carries no Xlib type, so Qt code can include it.

#include <cstdint>
#include <memory>
#include <string>

#include "core/host.h"
#include "platform/platform.h"
#include "platform/x11/x11_hotkey_probe.h"
#include "platform/x11/x11_input_release.h"

namespace keyloom::x11 {

class X11Desktop final {
public:
    // nullptr and a message naming the DISPLAY tried when the display cannot be opened.
    static std::unique_ptr<X11Desktop> connect(std::string* error);
    ~X11Desktop();

    // Qt installs Xlib error handlers of its own when it connects: call this after that.
    void reinstallErrorHandlers();

    int connectionFd() const;
    // Handles every event the connection has received or has waiting.
    void dispatchPendingEvents();
    // Handles the events already read from the connection, without reading or writing it.
    void dispatchQueuedEvents();

    // The capabilities; the journal recorder schedules its replays on `host`.
    platform::Desktop& desktop(Host& host);

    // A connection of its own that can end the process with nothing held (see InputRelease).
    std::unique_ptr<InputRelease> openInputRelease(std::string* error);

    // After desktop(): the virtual key of an X keycode on the current mapping (0 for none), for
    // key events that reach the program through another connection (Qt's).
    std::uint8_t virtualKeyOfKeycode(unsigned keycode) const;
    // After desktop(): a connection of its own that asks whether another client holds a
    // combination (see HotkeyProbe).
    std::unique_ptr<HotkeyProbe> openHotkeyProbe(std::string* error);

    // Keeps a window of ours out of the taskbar and the pager.
    void hideFromTaskbar(std::uint64_t window);

private:
    struct Parts;
    X11Desktop();
    std::unique_ptr<Parts> m_parts;
};

}  // namespace keyloom::x11
