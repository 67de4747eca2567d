#include "platform/x11/x11_connection.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace keyloom::x11 {
namespace {

// The error code caught by the innermost checked() call on any connection.
int* g_trappedError = nullptr;

int trapXError(Display*, XErrorEvent* event) {
    if (g_trappedError != nullptr && *g_trappedError == 0) {
        *g_trappedError = event->error_code;
    }
    return 0;
}

// Outside checked() an X error is a fault of ours: say so and go on.
int reportXError(Display* display, XErrorEvent* event) {
    char text[256] = "";
    XGetErrorText(display, event->error_code, text, sizeof text);
    std::fprintf(stderr, "keyloom: X error: %s (request %d.%d)\n", text, event->request_code,
                 event->minor_code);
    return 0;
}

std::atomic<bool> g_processEnding{false};
thread_local bool t_endingHere = false;

// Xlib ends the process when this returns, so it never does.
int endOnConnectionLoss(Display* display) {
    if (t_endingHere) {
        _exit(1);  // the server went away while this thread was ending the process
    }
    if (!claimProcessEnd()) {
        for (;;) {
            pause();  // another thread is ending the process
        }
    }
    std::fprintf(stderr, "keyloom: lost the connection to the X display \"%s\"\n",
                 DisplayString(display));
    _exit(1);
}

// Restores the handler that was in place when it was made.
class ErrorTrap {
public:
    explicit ErrorTrap(int* code)
        : m_outerCode(g_trappedError), m_outerHandler(XSetErrorHandler(trapXError)) {
        g_trappedError = code;
    }
    ~ErrorTrap() {
        XSetErrorHandler(m_outerHandler);
        g_trappedError = m_outerCode;
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

private:
    int* m_outerCode;
    XErrorHandler m_outerHandler;
};

}  // namespace

bool claimProcessEnd() {
    if (g_processEnding.exchange(true)) {
        return false;
    }
    t_endingHere = true;
    return true;
}

std::unique_ptr<X11Connection> X11Connection::open(const char* displayName, std::string* error) {
    Display* display = XOpenDisplay(displayName);
    if (display == nullptr) {
        if (error != nullptr) {
            const char* name = XDisplayName(displayName);
            *error = std::string("X11: cannot open display \"") + (name ? name : "") + "\"";
        }
        return nullptr;
    }
    installErrorHandlers();
    return std::unique_ptr<X11Connection>(new X11Connection(display));
}

void X11Connection::installErrorHandlers() {
    XSetErrorHandler(reportXError);
    XSetIOErrorHandler(endOnConnectionLoss);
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

bool X11Connection::dispatchPendingEvents() {
    return dispatchWhileQueued(QueuedAfterFlush);
}

bool X11Connection::dispatchQueuedEvents() {
    return dispatchWhileQueued(QueuedAlready);
}

bool X11Connection::dispatchWhileQueued(int mode) {
    bool handled = false;
    while (XEventsQueued(m_display, mode) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        for (const auto& handler : m_handlers) {
            handler(event);
        }
        handled = true;
    }
    return handled;
}

int X11Connection::checked(const std::function<void()>& requests) {
    int code = 0;
    XSync(m_display, False);  // errors of earlier requests are not ours
    const ErrorTrap trap(&code);
    requests();
    XSync(m_display, False);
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
