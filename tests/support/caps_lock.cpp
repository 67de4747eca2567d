/*
 * Reads the Caps Lock state over a fresh X connection on each query, and changes it through a
 * simulated key press that the guard requests when it is built and again when it is destroyed.
 */
#include "support/caps_lock.h"

#include <X11/XKBlib.h>

#include <chrono>
#include <stdexcept>

#include "support/process.h"

namespace keyloom::testing {
namespace {

using namespace std::chrono_literals;

// Presses Caps Lock until the lock has the wanted state (at most a second).
bool setCapsLock(bool on) {
    // The key toggles, so a press when the state is already right would reverse it.
    if (capsLockOn() == on) {
        return true;
    }
    runProgram({"xdotool", "key", "Caps_Lock"});
    return eventually([&] { return capsLockOn() == on; }, 1s);
}

}  // namespace

bool capsLockOn() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        throw std::runtime_error("cannot open the X display");
    }
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    XCloseDisplay(display);
    return (state.locked_mods & LockMask) != 0;
}

CapsLockOnForTest::CapsLockOnForTest() : m_on(setCapsLock(true)) {}

CapsLockOnForTest::~CapsLockOnForTest() {
    setCapsLock(false);
}

}  // namespace keyloom::testing
