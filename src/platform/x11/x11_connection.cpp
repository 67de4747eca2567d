#include "platform/x11/x11_connection.h"

namespace keyloom::x11 {
namespace {

// The error code caught by the innermost checked() call on any connection.
int* g_trappedError = nullptr;

int handleXError(Display*, XErrorEvent* event) {
    if (g_trappedError != nullptr && *g_trappedError == 0) {
        *g_trappedError = event->error_code;
    }
    return 0;
}

}  // namespace

std::unique_ptr<X11Connection> X11Connection::open(const char* displayName, std::string* error) {
    Display* display = XOpenDisplay(displayName);
    if (display == nullptr) {
        if (error != nullptr) {
            const char* name = XDisplayName(displayName);
            *error = std::string("X11: cannot open display \"") + (name ? name : "") + "\"";
        }
        return nullptr;
    }
    XSetErrorHandler(handleXError);
    return std::unique_ptr<X11Connection>(new X11Connection(display));
}

X11Connection::X11Connection(Display* display)
    : m_display(display), m_root(DefaultRootWindow(display)) {}

X11Connection::~X11Connection() {
    XCloseDisplay(m_display);
}

int X11Connection::fileDescriptor() const {
    return ConnectionNumber(m_display);
}

void X11Connection::addEventHandler(EventHandler handler) {
    m_handlers.push_back(std::move(handler));
}

void X11Connection::dispatchPendingEvents() {
    dispatchWhileQueued(QueuedAfterFlush);
}

void X11Connection::dispatchQueuedEvents() {
    dispatchWhileQueued(QueuedAlready);
}

void X11Connection::dispatchWhileQueued(int mode) {
    while (XEventsQueued(m_display, mode) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        for (const auto& handler : m_handlers) {
            handler(event);
        }
    }
}

int X11Connection::checked(const std::function<void()>& requests) {
    int code = 0;
    int* outer = g_trappedError;
    XSync(m_display, False);  // errors of earlier requests are not ours
    g_trappedError = &code;
    requests();
    XSync(m_display, False);
    g_trappedError = outer;
    return code;
}

Atom X11Connection::atom(const char* name) {
    auto it = m_atoms.find(name);
    if (it != m_atoms.end()) {
        return it->second;
    }
    const Atom value = XInternAtom(m_display, name, False);
    m_atoms.emplace(name, value);
    return value;
}

}  // namespace keyloom::x11
