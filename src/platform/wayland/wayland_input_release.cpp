#include "platform/wayland/wayland_input_release.h"

#include <unistd.h>

#include "platform/wayland/wayland_keyboard.h"
#include "platform/wayland/wayland_pointer.h"

namespace keyloom::wayland {
namespace {

// Under inputLock().
WaylandKeyboard* g_keyboard = nullptr;
WaylandPointer* g_pointer = nullptr;

}  // namespace

std::recursive_mutex& inputLock() {
    static std::recursive_mutex lock;
    return lock;
}

void WaylandInputRelease::track(WaylandKeyboard* keyboard, WaylandPointer* pointer) {
    std::lock_guard hold(inputLock());
    g_keyboard = keyboard;
    g_pointer = pointer;
}

void WaylandInputRelease::endProcess(int exitCode) {
    inputLock().lock();  // kept: another thread that sends or ends waits until the process ends
    if (g_keyboard != nullptr) {
        g_keyboard->releaseAll();
    }
    if (g_pointer != nullptr) {
        g_pointer->releaseAll();
    }
    _exit(exitCode);
}

}  // namespace keyloom::wayland
