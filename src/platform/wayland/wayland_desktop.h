#pragma once
// The Wayland desktop on wlroots compositors, as the program uses it: one connection to the
// compositor and every capability built on it, plus sway's IPC socket for hotkeys. This
// header carries no Wayland type, so Qt code can include it.

#include <memory>
#include <string>

#include "core/host.h"
#include "platform/platform.h"

namespace keyloom::wayland {

class WaylandDesktop final {
public:
    // nullptr and a message naming what is missing when WAYLAND_DISPLAY is unset, the
    // compositor cannot be reached, or it lacks a protocol the desktop needs (virtual
    // keyboard, virtual pointer, foreign toplevels).
    static std::unique_ptr<WaylandDesktop> connect(std::string* error);
    ~WaylandDesktop();

    // Readable when the compositor or sway's IPC has sent something.
    int connectionFd() const;
    // Handles every event the compositor and sway's IPC have sent or have waiting.
    void dispatchPendingEvents();

    // The capabilities; the journal recorder schedules its replays on `host`.
    platform::Desktop& desktop(Host& host);

    // What was found, for --version: "Wayland (virtual keyboard, virtual pointer, foreign
    // toplevels; hotkeys through sway's IPC)", or why hotkeys are not bound.
    std::string capabilities() const;

private:
    struct Parts;
    WaylandDesktop();
    std::unique_ptr<Parts> m_parts;
};

}  // namespace keyloom::wayland
