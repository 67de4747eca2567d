/*
 * Asks the X server for a copy of the device events of all clients and hands them to a sink, each
 * marked as injected or not. start() creates the recording context on the control connection and
 * enables it on a second one, whose replies XRecord passes to intercept(). Data moves only while
 * poll() or waitFor() processes replies, so the sink runs inside those calls. expectEcho() must
 * come before the matching event is read, because takeEcho() looks only at what is queued by then.
 */
#include "platform/x11/x11_input_monitor.h"

#include <X11/Xproto.h>
#include <poll.h>

#include <algorithm>
#include <optional>

namespace keyloom::x11 {
namespace {

// An injected event whose echo has not come by then never will (a motion to where the
// pointer already was makes none).
constexpr auto kEchoLifetime = std::chrono::seconds(1);
constexpr auto kReplyTimeout = std::chrono::seconds(2);

// Only a motion compares positions: a key or button event arrives with the pointer's position,
// which the side that announced it may have given as 0, 0.
bool sameEvent(const InputEvent& a, const InputEvent& b) {
    if (a.type != b.type || a.detail != b.detail) {
        return false;
    }
    return a.type != journal::EventType::kMotion || (a.x == b.x && a.y == b.y);
}

std::optional<journal::EventType> eventType(int xType) {
    switch (xType) {
        case KeyPress:
            return journal::EventType::kKeyPress;
        case KeyRelease:
            return journal::EventType::kKeyRelease;
        case ButtonPress:
            return journal::EventType::kButtonPress;
        case ButtonRelease:
            return journal::EventType::kButtonRelease;
        case MotionNotify:
            return journal::EventType::kMotion;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::unique_ptr<X11InputMonitor> X11InputMonitor::start(X11Connection& control, bool withPointer,
                                                        Sink sink, std::string* error) {
    Display* controlDisplay = control.display();
    int major = 0;
    int minor = 0;
    if (!XRecordQueryVersion(controlDisplay, &major, &minor)) {
        *error = "X11: the server has no RECORD extension";
        return nullptr;
    }
    Display* data = XOpenDisplay(DisplayString(controlDisplay));
    if (data == nullptr) {
        *error = "X11: cannot open a recording connection";
        return nullptr;
    }
    XRecordRange* range = XRecordAllocRange();
    // KeyPress is 2, KeyRelease 3, the button events 4 and 5 and MotionNotify 6, so one contiguous
    // range covers either keys alone or keys and pointer.
    range->device_events.first = KeyPress;
    range->device_events.last = withPointer ? MotionNotify : KeyRelease;
    XRecordClientSpec clients = XRecordAllClients;
    XRecordContext context = 0;
    const int failed = control.checked(
        [&] { context = XRecordCreateContext(controlDisplay, 0, &clients, 1, &range, 1); });
    XFree(range);
    if (failed != 0 || context == 0) {
        XCloseDisplay(data);
        *error = "X11: cannot create a recording context";
        return nullptr;
    }
    // From here the monitor owns the data connection and the context, so an early return closes
    // both through its destructor. Its address is the callback's closure and must not change while
    // the context is enabled.
    std::unique_ptr<X11InputMonitor> monitor(
        new X11InputMonitor(control, data, context, std::move(sink)));
    if (!XRecordEnableContextAsync(data, context, intercept,
                                   reinterpret_cast<XPointer>(monitor.get()))) {
        *error = "X11: cannot start recording";
        return nullptr;
    }
    // Input from other clients counts only once the server has enabled the context.
    if (!monitor->waitFor(monitor->m_started)) {
        *error = "X11: the server did not start recording";
        return nullptr;
    }
    return monitor;
}

X11InputMonitor::X11InputMonitor(X11Connection& control, Display* data, XRecordContext context,
                                 Sink sink)
    : m_control(control), m_data(data), m_context(context), m_sink(std::move(sink)) {}

X11InputMonitor::~X11InputMonitor() {
    m_sink = nullptr;  // nobody listens any more: the drain only ends the context
    stop();
}

void X11InputMonitor::expectEcho(const InputEvent& event) {
    m_echoes.push_back({event, std::chrono::steady_clock::now()});
}

void X11InputMonitor::poll() {
    if (m_data != nullptr) {
        XRecordProcessReplies(m_data);
    }
}

void X11InputMonitor::stop() {
    // A repeated call, such as the destructor's after an explicit stop(), finds the connection
    // gone and does nothing.
    if (m_data == nullptr) {
        return;
    }
    // The server answers the disable with every event captured before it and then the end of
    // the data, so nothing recorded up to this call is lost.
    XRecordDisableContext(m_control.display(), m_context);
    XSync(m_control.display(), False);
    waitFor(m_ended);
    XRecordFreeContext(m_control.display(), m_context);
    XFlush(m_control.display());
    XCloseDisplay(m_data);
    m_data = nullptr;
}

// `flag` is a reference because intercept() sets the member during XRecordProcessReplies. Waiting
// at most 10 ms at a time lets the deadline be checked on a silent connection.
bool X11InputMonitor::waitFor(const bool& flag) {
    XFlush(m_data);
    const auto deadline = std::chrono::steady_clock::now() + kReplyTimeout;
    while (!flag && std::chrono::steady_clock::now() < deadline) {
        pollfd watch{ConnectionNumber(m_data), POLLIN, 0};
        ::poll(&watch, 1, 10);
        XRecordProcessReplies(m_data);
    }
    return flag;
}

void X11InputMonitor::intercept(XPointer self, XRecordInterceptData* data) {
    auto* monitor = reinterpret_cast<X11InputMonitor*>(self);
    if (data->category == XRecordStartOfData) {
        monitor->m_started = true;
    } else if (data->category == XRecordEndOfData) {
        monitor->m_ended = true;
    } else if (data->category == XRecordFromServer && data->data_len > 0 && monitor->m_sink) {
        const auto* wire = reinterpret_cast<const xEvent*>(data->data);
        // The top bit of the wire type marks an event sent by a client with SendEvent; masking it
        // leaves the plain event code.
        if (auto type = eventType(wire->u.u.type & 0x7F)) {
            InputEvent event;
            event.type = *type;
            // A motion's detail byte is a hint flag, not a key or button; 0 matches what the
            // journal player announces for motions.
            event.detail = *type == journal::EventType::kMotion ? 0 : wire->u.u.detail;
            event.x = wire->u.keyButtonPointer.rootX;
            event.y = wire->u.keyButtonPointer.rootY;
            event.serverTime = wire->u.keyButtonPointer.time;
            const bool injected = monitor->takeEcho(event);
            monitor->m_sink(event, injected);
        }
    }
    XRecordFreeData(data);
}

bool X11InputMonitor::takeEcho(const InputEvent& event) {
    const auto now = std::chrono::steady_clock::now();
    while (!m_echoes.empty() && now - m_echoes.front().when > kEchoLifetime) {
        m_echoes.pop_front();
    }
    // One event uses up one entry: after two announced presses of the same key, the first echo
    // removes the older and the second still finds its own.
    const auto it = std::find_if(m_echoes.begin(), m_echoes.end(),
                                 [&](const Echo& echo) { return sameEvent(echo.event, event); });
    if (it == m_echoes.end()) {
        return false;
    }
    m_echoes.erase(it);
    return true;
}

}  // namespace keyloom::x11
