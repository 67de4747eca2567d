#pragma once
// The pointer on Wayland through zwlr_virtual_pointer_v1: absolute motion over the output
// layout, buttons and the wheel, with X11's button numbers (1 left, 2 middle, 3 right, 4 and 5
// the wheel up and down, 6 and 7 left and right).

#include <cstdint>
#include <set>

#include "platform/wayland/wayland_connection.h"

struct zwlr_virtual_pointer_manager_v1;
struct zwlr_virtual_pointer_v1;

namespace keyloom::wayland {

class WaylandPointer final {
public:
    // Needs the compositor's virtual pointer manager (see WaylandDesktop::connect).
    explicit WaylandPointer(WaylandConnection& connection);
    ~WaylandPointer();
    WaylandPointer(const WaylandPointer&) = delete;
    WaylandPointer& operator=(const WaylandPointer&) = delete;

    void moveTo(int x, int y);
    void button(std::uint8_t xButton, bool release);
    // Releases every button this pointer holds.
    void releaseAll();

private:
    WaylandConnection& m_connection;
    zwlr_virtual_pointer_manager_v1* m_manager = nullptr;
    zwlr_virtual_pointer_v1* m_pointer = nullptr;
    std::set<std::uint8_t> m_held;
};

}  // namespace keyloom::wayland
