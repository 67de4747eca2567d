#pragma once
// The desktop as the program's windows see it: one session on the display, the capabilities the
// core is handed (platform::Desktop), and what the windows need besides. A backend (x11/, and
// others beside it) implements it; only the program's composition names a backend. No backend
// type appears here.

#include <cstdint>
#include <memory>
#include <string>

#include "core/host.h"
#include "platform/platform.h"

namespace keyloom::platform {

// Asks whether another client holds a combination, without disturbing the program's own hotkeys.
class HotkeyProbe {
public:
    virtual ~HotkeyProbe() = default;
    // Whether another client holds the combination (hotkey_modifier bits, virtual key); a key
    // the layout does not have is held by nobody.
    virtual bool heldElsewhere(unsigned modifiers, std::uint8_t virtualKey) = 0;
};

// The last act of a process told to end, safe from a thread of its own whatever the others do:
// gives back every key and button the program holds down and ends the process.
class InputRelease {
public:
    virtual ~InputRelease() = default;
    // Releases what is held and ends the process with `exitCode`. When another thread is ending
    // the process already, waits for it.
    [[noreturn]] virtual void endProcess(int exitCode) = 0;
};

// The user's typing (see TypingWatch) on a connection of its own, which the event loop watches
// for readability as well.
class DesktopTypingWatch : public TypingWatch {
public:
    virtual int connectionFd() const = 0;
    // Hands what the connection has received to the handlers; true when there was any.
    virtual bool dispatchPendingEvents() = 0;
};

class DesktopSession {
public:
    virtual ~DesktopSession() = default;

    // The toolkit (Qt) connects to the display on its own and may change process-wide settings
    // of the display library as it does: call this once it has.
    virtual void afterToolkitConnected() = 0;

    // The connection the event loop watches for readability, and the handling of its events.
    virtual int connectionFd() const = 0;
    // Handles every event the connection has received or has waiting. Both return true when
    // they handled any: a handler may have changed what a wait is waiting for.
    virtual bool dispatchPendingEvents() = 0;
    // Handles the events already read from the connection, without reading or writing it.
    virtual bool dispatchQueuedEvents() = 0;

    // The capabilities, made at the first call; the journal recorder schedules its replays on
    // `host`.
    virtual Desktop& desktop(Host& host) = 0;

    // What ends the process with nothing held; nullptr and a message when it cannot be had.
    virtual std::unique_ptr<InputRelease> openInputRelease(std::string* error) = 0;

    // After desktop(): the virtual key (0 for none) of a key event that reaches the program
    // through the toolkit, from its native key code and the keysym the toolkit read from it.
    virtual std::uint8_t virtualKeyOfKey(unsigned keycode, unsigned keysym) const = 0;
    // After desktop(): the probe of the hotkey field; nullptr and a message when it cannot be had.
    virtual std::unique_ptr<HotkeyProbe> openHotkeyProbe(std::string* error) = 0;

    // After desktop(): the watch of the user's typing, made at the first call and kept by the
    // session; nullptr and a message when the desktop cannot watch other programs' keys.
    virtual DesktopTypingWatch* typingWatch(std::string* error) {
        *error = "this desktop does not show other programs' keys";
        return nullptr;
    }

    // Keeps a window of ours (the toolkit's native window id) out of the taskbar and the pager.
    virtual void hideFromTaskbar(std::uint64_t window) = 0;
};

}  // namespace keyloom::platform
