#include "platform/x11/x11_input_release.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <unistd.h>

#include "platform/x11/x11_caps_lock.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_held_input.h"

namespace keyloom::x11 {
namespace {

void releaseHeldInput(Display* display) {
    const HeldInput held = heldInput(display);
    for (const int keycode : held.keycodes) {
        XTestFakeKeyEvent(display, static_cast<unsigned>(keycode), False, CurrentTime);
    }
    for (const int button : held.buttons) {
        XTestFakeButtonEvent(display, static_cast<unsigned>(button), False, CurrentTime);
    }
}

}  // namespace

struct InputRelease::Impl {
    std::unique_ptr<X11Connection> connection;
    XID mainClient = 0;
};

std::unique_ptr<InputRelease> InputRelease::open(std::uint64_t mainClientResource,
                                                 std::string* error) {
    auto impl = std::make_unique<Impl>();
    impl->connection = X11Connection::open(nullptr, error);
    if (!impl->connection) {
        return nullptr;
    }
    impl->mainClient = static_cast<XID>(mainClientResource);
    return std::unique_ptr<InputRelease>(new InputRelease(std::move(impl)));
}

InputRelease::InputRelease(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

InputRelease::~InputRelease() = default;

void InputRelease::endProcess(int exitCode) {
    if (!claimProcessEnd()) {
        for (;;) {
            pause();
        }
    }
    Display* display = m_impl->connection->display();
    // A thread still typing then writes to a closed socket: it must get an error (and wait for
    // this thread), not a SIGPIPE that ends the process before anything is released.
    signal(SIGPIPE, SIG_IGN);
    // Once the server has closed the main connection, no press it still has queued can
    // follow the releases.
    XKillClient(display, m_impl->mainClient);
    XSync(display, False);
    releaseHeldInput(display);
    // After the keys: letting go of a replayed Caps Lock key may change the lock itself.
    restorePausedCapsLock(display);
    XSync(display, False);
    _exit(exitCode);
}

}  // namespace keyloom::x11
