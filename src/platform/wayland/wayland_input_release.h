#pragma once
// The last act of a process told to end (platform::InputRelease) on Wayland. The focused client
// is not told that the keys of a virtual keyboard are up when the keyboard goes with its client,
// so the keys and buttons ours hold are let go first, over the program's own connection. Every
// event of our virtual keyboard and pointer is sent under inputLock(): the thread that ends the
// process takes it and keeps it, so nothing is sent after the release.

#include <mutex>

#include "platform/desktop_session.h"

namespace keyloom::wayland {

class WaylandKeyboard;
class WaylandPointer;

// Held while one event of our virtual keyboard or pointer is sent.
std::recursive_mutex& inputLock();

class WaylandInputRelease final : public platform::InputRelease {
public:
    // The desktop's keyboard and pointer while they exist (either may be null); the desktop
    // calls this again with nulls before they go.
    static void track(WaylandKeyboard* keyboard, WaylandPointer* pointer);

    [[noreturn]] void endProcess(int exitCode) override;
};

}  // namespace keyloom::wayland
