#pragma once
// The Wayland desktop on wlroots compositors, as the program uses it: one connection to the
// compositor and every capability built on it, plus sway's IPC socket for hotkeys. This
// header carries no Wayland type, so Qt code can include it.

#include <memory>
#include <string>

#include "platform/desktop_session.h"

namespace keyloom::wayland {

class WaylandDesktop final : public platform::DesktopSession {
public:
    // nullptr and a message naming what is missing when WAYLAND_DISPLAY is unset, the
    // compositor cannot be reached, or it lacks a protocol the desktop needs (virtual
    // keyboard, virtual pointer, foreign toplevels).
    static std::unique_ptr<WaylandDesktop> connect(std::string* error);
    ~WaylandDesktop() override;

    // The toolkit talks to the compositor over a connection of its own.
    void afterToolkitConnected() override {}

    // Readable when the compositor or sway's IPC has sent something.
    int connectionFd() const override;
    // Handles every event the compositor and sway's IPC have sent or have waiting.
    bool dispatchPendingEvents() override;
    bool dispatchQueuedEvents() override;

    // The capabilities; the journal recorder schedules its replays on `host`.
    platform::Desktop& desktop(Host& host) override;

    // Lets go of what our virtual keyboard and pointer hold (see WaylandInputRelease).
    std::unique_ptr<platform::InputRelease> openInputRelease(std::string* error) override;

    // The toolkit's native key codes are the compositor's (evdev codes + 8), on a keymap that
    // the desktop does not see: letters and digits by the keysym the user's layout gives the
    // key, other keys by their place on a US keyboard.
    std::uint8_t virtualKeyOfKey(unsigned keycode, unsigned keysym) const override;
    // On sway, the bindings of its configuration (SwayBindingsProbe); elsewhere none can be
    // read.
    std::unique_ptr<platform::HotkeyProbe> openHotkeyProbe(std::string* error) override;

    // A Wayland client has no say over the taskbar.
    void hideFromTaskbar(std::uint64_t) override {}

    // What was found, for --version: "Wayland (virtual keyboard, virtual pointer, foreign
    // toplevels; hotkeys through sway's IPC)", or why hotkeys are not bound.
    std::string capabilities() const;

private:
    struct Parts;
    WaylandDesktop();
    std::unique_ptr<Parts> m_parts;
};

}  // namespace keyloom::wayland
