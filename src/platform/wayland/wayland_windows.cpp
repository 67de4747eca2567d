/*
 * Mirrors the compositor's toplevels in a list and answers the window queries from that list,
 * without a round trip. A new handle gets a record and a listener; its title and state events
 * collect in the pending fields, and the done event makes them current together, so that queries
 * do not see half an update. A window that becomes active moves to the front, and a closed one
 * leaves the list before its destruction is reported.
 */
#include "platform/wayland/wayland_windows.h"

#include <algorithm>
#include <cstring>

#include "wlr-foreign-toplevel-management-unstable-v1-client.h"

namespace keyloom::wayland {
namespace {

using Toplevel = WaylandWindows::Toplevel;

// The listener data is the address of the record itself. It stays valid while the list owns the
// record, since moving a unique_ptr does not move what it points to.
Toplevel& toplevelOf(void* data) {
    return *static_cast<Toplevel*>(data);
}

void onTitle(void* data, zwlr_foreign_toplevel_handle_v1*, const char* title) {
    toplevelOf(data).pendingTitle = title;
}

// Events without a use here still need a function: libwayland aborts when an event arrives for a
// null listener entry.
void onAppId(void*, zwlr_foreign_toplevel_handle_v1*, const char*) {}
void onOutputEnter(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
void onOutputLeave(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
void onParent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

void onState(void* data, zwlr_foreign_toplevel_handle_v1*, wl_array* states) {
    Toplevel& toplevel = toplevelOf(data);
    // The event carries the full set of states, so one that is missing from the array has ended.
    toplevel.pendingActivated = false;
    toplevel.pendingMinimized = false;
    const auto* state = static_cast<const std::uint32_t*>(states->data);
    // wl_array counts bytes: a size of 8 means two states.
    for (std::size_t i = 0; i < states->size / sizeof(std::uint32_t); ++i) {
        if (state[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED) {
            toplevel.pendingActivated = true;
        } else if (state[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MINIMIZED) {
            toplevel.pendingMinimized = true;
        }
    }
}

}  // namespace

WaylandWindows::WaylandWindows(WaylandConnection& connection) : m_connection(connection) {
    m_manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(
        connection.bind(&zwlr_foreign_toplevel_manager_v1_interface, 3));
    // Static because libwayland keeps the pointer and does not copy the table.
    static const zwlr_foreign_toplevel_manager_v1_listener listener = {
        onToplevel, [](void*, zwlr_foreign_toplevel_manager_v1*) {}};
    zwlr_foreign_toplevel_manager_v1_add_listener(m_manager, &listener, this);
    connection.roundtrip();  // the toplevels there are now, with their titles and states
}

WaylandWindows::~WaylandWindows() {
    // The records go without a call of onWindowDestroyed; only a closed event reports a window.
    for (auto& toplevel : m_toplevels) {
        zwlr_foreign_toplevel_handle_v1_destroy(toplevel->handle);
    }
    zwlr_foreign_toplevel_manager_v1_stop(m_manager);
    wl_proxy_destroy(reinterpret_cast<wl_proxy*>(m_manager));  // the protocol has no destructor
    m_connection.flush();
}

void WaylandWindows::onToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                                zwlr_foreign_toplevel_handle_v1* handle) {
    auto* self = static_cast<WaylandWindows*>(data);
    auto toplevel = std::make_unique<Toplevel>();
    toplevel->owner = self;
    toplevel->handle = handle;
    // Counts up before use, so the first id is 1 and 0 stays free to mean no window.
    toplevel->id = ++self->m_lastId;
    static const zwlr_foreign_toplevel_handle_v1_listener listener = {
        onTitle,
        onAppId,
        onOutputEnter,
        onOutputLeave,
        onState,
        [](void* data, zwlr_foreign_toplevel_handle_v1*) {
            Toplevel& toplevel = toplevelOf(data);
            toplevel.owner->applyDone(toplevel);
        },
        [](void* data, zwlr_foreign_toplevel_handle_v1*) {
            Toplevel& toplevel = toplevelOf(data);
            toplevel.owner->closed(toplevel);
        },
        onParent};
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &listener, toplevel.get());
    // Never activated yet: after every activated one, before the older ones never activated.
    auto place = std::find_if(self->m_toplevels.begin(), self->m_toplevels.end(),
                              [](const auto& other) { return !other->announced; });
    self->m_toplevels.insert(place, std::move(toplevel));
}

void WaylandWindows::applyDone(Toplevel& toplevel) {
    // Compared before the current state is overwritten. A later done event for a window that is
    // already active, such as one for a new title, leaves the order alone.
    const bool becameActive = toplevel.pendingActivated && !toplevel.activated;
    toplevel.title = toplevel.pendingTitle;
    toplevel.activated = toplevel.pendingActivated;
    toplevel.minimized = toplevel.pendingMinimized;
    toplevel.announced = true;
    if (becameActive) {
        auto it = std::find_if(m_toplevels.begin(), m_toplevels.end(),
                               [&](const auto& other) { return other.get() == &toplevel; });
        // Relinks the list node, so the record and its address stay the same: with A, B, C in the
        // list, activating C gives C, A, B.
        m_toplevels.splice(m_toplevels.begin(), m_toplevels, it);
    }
}

void WaylandWindows::closed(Toplevel& toplevel) {
    // Saved first, because removing the entry frees the record that `toplevel` refers to.
    const platform::WindowId id = toplevel.id;
    zwlr_foreign_toplevel_handle_v1_destroy(toplevel.handle);
    m_toplevels.remove_if([&](const auto& other) { return other.get() == &toplevel; });
    // Called last, so that a handler asking about this id already finds the window gone.
    if (onWindowDestroyed) {
        onWindowDestroyed(id);
    }
}

// nullptr for an unknown or closed window. A record still waiting for its first done event is
// found too, so callers that care check `announced`.
const Toplevel* WaylandWindows::find(platform::WindowId window) const {
    for (const auto& toplevel : m_toplevels) {
        if (toplevel->id == window) {
            return toplevel.get();
        }
    }
    return nullptr;
}

std::vector<platform::WindowId> WaylandWindows::topLevelWindows() const {
    std::vector<platform::WindowId> windows;
    for (const auto& toplevel : m_toplevels) {
        if (toplevel->announced) {
            windows.push_back(toplevel->id);
        }
    }
    return windows;
}

std::string WaylandWindows::windowTitle(platform::WindowId window) const {
    const Toplevel* toplevel = find(window);
    return toplevel != nullptr ? toplevel->title : std::string();
}

bool WaylandWindows::isWindowVisible(platform::WindowId window) const {
    const Toplevel* toplevel = find(window);
    return toplevel != nullptr && toplevel->announced && !toplevel->minimized;
}

// 0 when no window is active, for instance between one window's deactivation and the next one's
// activation.
platform::WindowId WaylandWindows::foregroundWindow() const {
    for (const auto& toplevel : m_toplevels) {
        if (toplevel->activated) {
            return toplevel->id;
        }
    }
    return 0;
}

// Only asks the compositor: foregroundWindow() and the list order change once its state and done
// events have been dispatched. An unknown id does nothing.
void WaylandWindows::setForegroundWindow(platform::WindowId window) {
    if (const Toplevel* toplevel = find(window)) {
        zwlr_foreign_toplevel_handle_v1_activate(toplevel->handle, m_connection.seat());
        m_connection.flush();
    }
}

}  // namespace keyloom::wayland
