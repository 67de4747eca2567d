#pragma once
// One Xlib display connection shared by the parts of the X11 backend: event fan-out, atoms and
// X errors caught per request. An X error outside such a request is printed; losing the
// connection ends the process with a message. Only files under platform/x11 include this.

#include <X11/Xlib.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace keyloom::x11 {

// Claims the end of the process for the calling thread: true for the first caller only. The
// one that claims it ends the process; the others must not touch the display any more.
bool claimProcessEnd();

class X11Connection {
public:
    // nullptr and a message ("X11: ...") when the display cannot be opened.
    static std::unique_ptr<X11Connection> open(const char* displayName, std::string* error);
    // Xlib's handlers are process-wide: open() installs ours, and a library that installs its
    // own (Qt does when it connects) must be followed by this.
    static void installErrorHandlers();
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    Display* display() const { return m_display; }
    ::Window root() const { return m_root; }
    int fileDescriptor() const;

    using EventHandler = std::function<void(const XEvent&)>;
    // Every part of the backend sees every event the connection receives.
    void addEventHandler(EventHandler handler);
    // Handles the events already queued by Xlib and those waiting on the socket; true when
    // there was any.
    bool dispatchPendingEvents();
    // Handles only what Xlib has queued already: no request, no read from the socket.
    bool dispatchQueuedEvents();

    // Runs `requests`, waits for the server to process them and returns the code of the first
    // X error they raised (0 for none). The trap ends with the call.
    int checked(const std::function<void()>& requests);

    Atom atom(const char* name);

private:
    explicit X11Connection(Display* display);
    bool dispatchWhileQueued(int mode);

    Display* m_display;
    ::Window m_root;
    std::vector<EventHandler> m_handlers;
    std::unordered_map<std::string, Atom> m_atoms;
};

}  // namespace keyloom::x11
