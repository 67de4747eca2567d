/*
 * Connects to the compositor, records the globals it announces and keeps each output's place and
 * mode in an Output that the listeners write to directly. Those listeners run when the default
 * queue is dispatched: in open, in roundtrip and in the dispatch calls. sync waits on a queue of
 * its own, so it can wait for the compositor without running them.
 */
#include "platform/wayland/wayland_connection.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace keyloom::wayland {
namespace {

void onGeometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t,
                std::int32_t, const char*, const char*, std::int32_t) {
    auto* output = static_cast<WaylandConnection::Output*>(data);
    output->x = x;
    output->y = y;
}

void onMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height,
            std::int32_t) {
    // An output may announce several modes; only the one in use says how large it is.
    if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) {
        auto* output = static_cast<WaylandConnection::Output*>(data);
        output->width = width;
        output->height = height;
    }
}

void onDone(void*, wl_output*) {}

void onScale(void* data, wl_output*, std::int32_t factor) {
    // Kept at 1 or more because layoutSize divides by it.
    static_cast<WaylandConnection::Output*>(data)->scale = std::max(1, factor);
}

void onName(void*, wl_output*, const char*) {}

// onName fills both the name and the description slot, which share a signature. These events came
// with version 4, and onGlobal binds outputs at version 2 at most.
const wl_output_listener kOutputListener = {onGeometry, onMode, onDone, onScale, onName, onName};

}  // namespace

std::unique_ptr<WaylandConnection> WaylandConnection::open(std::string* error) {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    // Checked here because wl_display_connect would fall back to "wayland-0" when the variable is
    // unset.
    if (name == nullptr || *name == '\0') {
        *error = std::string(
                     "Keyloom's Wayland desktop needs a Wayland compositor, and "
                     "WAYLAND_DISPLAY is ") +
                 (name == nullptr ? "not set" : "empty");
        return nullptr;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        *error = std::string(
                     "Keyloom's Wayland desktop needs a Wayland compositor, and "
                     "WAYLAND_DISPLAY=\"") +
                 name + "\" cannot be reached";
        return nullptr;
    }
    std::unique_ptr<WaylandConnection> connection(new WaylandConnection());
    connection->m_display = display;
    connection->m_registry = wl_display_get_registry(display);
    connection->m_syncQueue = wl_display_create_queue(display);
    // Static because libwayland keeps the pointer to the listener, not a copy.
    static const wl_registry_listener listener = {onGlobal, onGlobalRemove};
    wl_registry_add_listener(connection->m_registry, &listener, connection.get());
    // onGlobal binds the outputs while this first round trip is dispatched, so their events can be
    // counted on only after the second.
    wl_display_roundtrip(display);  // the globals
    wl_display_roundtrip(display);  // the outputs' geometry and modes
    return connection;
}

WaylandConnection::~WaylandConnection() {
    for (auto& output : m_outputs) {
        wl_output_destroy(output->output);
    }
    if (m_seat != nullptr) {
        wl_seat_destroy(m_seat);
    }
    if (m_registry != nullptr) {
        wl_registry_destroy(m_registry);
    }
    if (m_syncQueue != nullptr) {
        wl_event_queue_destroy(m_syncQueue);
    }
    // Disconnected last: the proxies and the queue above belong to this display. Objects that
    // others got through bind() must be destroyed before this object too.
    wl_display_disconnect(m_display);
}

void WaylandConnection::onGlobal(void* data, wl_registry* registry, std::uint32_t name,
                                 const char* interface, std::uint32_t version) {
    auto* self = static_cast<WaylandConnection*>(data);
    const std::string kind = interface;
    // Only the first seat is used; later ones are merely recorded in m_globals.
    if (kind == wl_seat_interface.name && self->m_seat == nullptr) {
        self->m_seat = static_cast<wl_seat*>(
            wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 1u)));
    } else if (kind == wl_output_interface.name) {
        auto output = std::make_unique<Output>();
        // Version 2 brought the scale event that layoutSize needs.
        output->output = static_cast<wl_output*>(
            wl_registry_bind(registry, name, &wl_output_interface, std::min(version, 2u)));
        // The listener keeps this address. The Output sits in its own allocation, so it does not
        // move when m_outputs grows.
        wl_output_add_listener(output->output, &kOutputListener, output.get());
        self->m_outputs.push_back(std::move(output));
    }
    // Keeps the first global of a kind, so bind() picks that one when there are several.
    self->m_globals.try_emplace(kind, Global{name, version});
}

void WaylandConnection::onGlobalRemove(void*, wl_registry*, std::uint32_t) {}

void* WaylandConnection::bind(const wl_interface* interface, std::uint32_t maxVersion) {
    auto it = m_globals.find(interface->name);
    if (it == m_globals.end()) {
        return nullptr;
    }
    // Asking for more than the compositor offers is a protocol error, hence the smaller number:
    // offered 3 with a maximum of 1 binds version 1.
    return wl_registry_bind(m_registry, it->second.name, interface,
                            std::min(it->second.version, maxVersion));
}

void WaylandConnection::roundtrip() {
    wl_display_roundtrip(m_display);
}

// A compositor busy with our keys may leave its socket full: wait until it takes everything,
// or the next request finds libwayland's buffer full and the connection is lost.
void WaylandConnection::sync() {
    flush();
    // Only the round trip's own callback is on m_syncQueue. Other events read meanwhile stay on
    // their own queues, undispatched.
    wl_display_roundtrip_queue(m_display, m_syncQueue);
}

void WaylandConnection::flush() {
    // Retries only while the socket is full, at most 500 times with waits of up to 10 ms, so about
    // 5 seconds.
    for (int tries = 0; wl_display_flush(m_display) < 0 && errno == EAGAIN && tries < 500;
         ++tries) {
        pollfd writable{fileDescriptor(), POLLOUT, 0};
        poll(&writable, 1, 10);
    }
}

bool WaylandConnection::dispatchPendingEvents() {
    bool dispatched = false;
    // libwayland refuses to prepare a read while events are still queued, so these are dispatched
    // first. Once it succeeds, a read or a cancel must follow.
    while (wl_display_prepare_read(m_display) != 0) {
        // The call stands left of || so that it runs even when `dispatched` is already true.
        dispatched = wl_display_dispatch_pending(m_display) > 0 || dispatched;
    }
    flush();
    pollfd readable{fileDescriptor(), POLLIN, 0};
    if (poll(&readable, 1, 0) > 0 && (readable.revents & POLLIN) != 0) {
        wl_display_read_events(m_display);
    } else {
        wl_display_cancel_read(m_display);
    }
    return wl_display_dispatch_pending(m_display) > 0 || dispatched;
}

WaylandConnection::Size WaylandConnection::layoutSize() const {
    Size size;
    for (const auto& output : m_outputs) {
        // Modes are in pixels, the layout in scaled units: an output at x 1920, 3840 pixels wide
        // at scale 2, reaches 1920 + 1920 = 3840. The box starts at the origin, and without
        // outputs it is 0 by 0.
        size.width = std::max(size.width, output->x + output->width / output->scale);
        size.height = std::max(size.height, output->y + output->height / output->scale);
    }
    return size;
}

}  // namespace keyloom::wayland
