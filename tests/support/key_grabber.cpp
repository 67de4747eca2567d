/*
 * Plays a second X client that competes for keys. The constructor opens a connection of its own,
 * and every method works through it, so grabs belong to that connection and last as long as the
 * object. The usual order is to grab a combination, have a key pressed, then ask whether the press
 * arrived.
 */
#include "support/key_grabber.h"

#include <X11/Xlib.h>

#include <stdexcept>

#include "platform/x11/x11_connection.h"
#include "support/x_events.h"

namespace keyloom::testing {

struct KeyGrabber::Impl {
    std::unique_ptr<x11::X11Connection> connection;
};

KeyGrabber::KeyGrabber() : m_impl(std::make_unique<Impl>()) {
    std::string error;
    m_impl->connection = x11::X11Connection::open(nullptr, &error);
    // Failing here lets the other methods dereference the connection without a check.
    if (!m_impl->connection) {
        throw std::runtime_error(error);
    }
}

KeyGrabber::~KeyGrabber() = default;

bool KeyGrabber::grabKey(const std::string& keysymName, unsigned mask) {
    x11::X11Connection& connection = *m_impl->connection;
    Display* display = connection.display();
    const KeyCode keycode = XKeysymToKeycode(display, XStringToKeysym(keysymName.c_str()));
    // A name Xlib does not know becomes NoSymbol, which has no keycode either, so it ends here
    // too.
    if (keycode == 0) {
        throw std::runtime_error("no key types " + keysymName);
    }
    // XGrabKey has no reply: a combination already held by another client comes back as an X
    // error, so the request runs inside checked(), and 0 counts as granted.
    return connection.checked([&] {
        XGrabKey(display, keycode, mask, connection.root(), False, GrabModeAsync, GrabModeAsync);
    }) == 0;
}

bool KeyGrabber::canGrabKeyboard() {
    x11::X11Connection& connection = *m_impl->connection;
    Display* display = connection.display();
    const int status =
        XGrabKeyboard(display, connection.root(), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    // Ungrabbing has no effect when the grab above was refused. The XSync sends the request before
    // returning; left in Xlib's buffer, it would keep the keyboard taken.
    XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
    return status == GrabSuccess;
}

bool KeyGrabber::receivesKeyPress(std::chrono::milliseconds timeout) {
    return waitForEvent(
               m_impl->connection->display(),
               [](const XEvent& event) { return event.type == KeyPress; }, timeout)
        .has_value();
}

}  // namespace keyloom::testing
