#include "platform/x11/x11_input_release.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <unistd.h>

#include "platform/x11/x11_caps_lock.h"
#include "platform/x11/x11_connection.h"

namespace keyloom::x11 {
namespace {

void releaseKeys(Display* display) {
    char keys[32] = {};
    XQueryKeymap(display, keys);
    for (int keycode = 8; keycode < 256; ++keycode) {
        if (keys[keycode / 8] & (1 << (keycode % 8))) {
            XTestFakeKeyEvent(display, static_cast<unsigned>(keycode), False, CurrentTime);
        }
    }
}

void releaseButtons(Display* display) {
    ::Window root = 0;
    ::Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y,
                  &mask);
    for (unsigned button = 1; button <= 5; ++button) {
        if (mask & (Button1Mask << (button - 1))) {
            XTestFakeButtonEvent(display, button, False, CurrentTime);
        }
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
    releaseKeys(display);
    releaseButtons(display);
    // After the keys: letting go of a replayed Caps Lock key may change the lock itself.
    restorePausedCapsLock(display);
    XSync(display, False);
    _exit(exitCode);
}

}  // namespace keyloom::x11
