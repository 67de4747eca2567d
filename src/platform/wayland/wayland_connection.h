#pragma once
// One connection to the Wayland compositor: the globals it offers, the seat, and the outputs
// whose layout the virtual pointer moves over. Protocol objects other than the seat and the
// outputs are bound by the parts that listen to them, when they are made.

#include <wayland-client.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace keyloom::wayland {

class WaylandConnection final {
public:
    // nullptr and why when WAYLAND_DISPLAY is unset or names no compositor that answers.
    static std::unique_ptr<WaylandConnection> open(std::string* error);
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    wl_display* display() const { return m_display; }
    wl_seat* seat() const { return m_seat; }
    int fileDescriptor() const { return wl_display_get_fd(m_display); }

    bool offers(const std::string& interface) const { return m_globals.count(interface) != 0; }
    // Binds the compositor's global of `interface`, at most at `maxVersion`; nullptr when the
    // compositor has none.
    void* bind(const wl_interface* interface, std::uint32_t maxVersion);

    // Sends every request and waits until the compositor has handled them, dispatching the
    // events that came back.
    void roundtrip();
    // Sends every request and waits until the compositor has handled them, dispatching no
    // event (those that came are kept for dispatchPendingEvents): safe in the middle of typing.
    void sync();
    void flush();
    // Reads what the compositor has sent, without blocking, and dispatches it; true when there
    // was any.
    bool dispatchPendingEvents();
    // Dispatches what has been read already, without reading or writing; true when there was
    // any.
    bool dispatchQueuedEvents() { return wl_display_dispatch_pending(m_display) > 0; }

    // The size of the output layout: the box around every output, in layout coordinates.
    struct Size {
        int width = 0;
        int height = 0;
    };
    Size layoutSize() const;

    struct Output {
        wl_output* output = nullptr;
        int x = 0;
        int y = 0;
        int width = 0;  // of the current mode, in pixels
        int height = 0;
        int scale = 1;
    };

private:
    struct Global {
        std::uint32_t name = 0;
        std::uint32_t version = 0;
    };
    WaylandConnection() = default;
    static void onGlobal(void* data, wl_registry* registry, std::uint32_t name,
                         const char* interface, std::uint32_t version);
    static void onGlobalRemove(void* data, wl_registry* registry, std::uint32_t name);

    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    wl_event_queue* m_syncQueue = nullptr;
    wl_seat* m_seat = nullptr;
    std::map<std::string, Global> m_globals;
    std::vector<std::unique_ptr<Output>> m_outputs;
};

}  // namespace keyloom::wayland
