#pragma once
// One Xlib display connection shared by the parts of the X11 backend: event fan-out, atoms and
// X errors caught per request instead of printed. Only files under platform/x11 include this.

#include <X11/Xlib.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace keyloom::x11 {

class X11Connection {
public:
    // nullptr and a message ("X11: ...") when the display cannot be opened.
    static std::unique_ptr<X11Connection> open(const char* displayName, std::string* error);
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    Display* display() const { return m_display; }
    ::Window root() const { return m_root; }
    int fileDescriptor() const;

    using EventHandler = std::function<void(const XEvent&)>;
    // Every part of the backend sees every event the connection receives.
    void addEventHandler(EventHandler handler);
    // Handles the events already queued by Xlib and those waiting on the socket.
    void dispatchPendingEvents();
    // Handles only what Xlib has queued already: no request, no read from the socket.
    void dispatchQueuedEvents();

    // Runs `requests`, waits for the server to process them and returns the code of the first
    // X error they raised (0 for none). Errors outside such a call are dropped silently.
    int checked(const std::function<void()>& requests);

    Atom atom(const char* name);

private:
    explicit X11Connection(Display* display);
    void dispatchWhileQueued(int mode);

    Display* m_display;
    ::Window m_root;
    std::vector<EventHandler> m_handlers;
    std::unordered_map<std::string, Atom> m_atoms;
};

}  // namespace keyloom::x11
