/*
 * Turns pointer actions given with X11 button numbers into virtual pointer requests that carry
 * Linux event codes. Each action goes out as one group: its requests, a frame that marks them as
 * belonging together, then a flush. m_held records the buttons that are down, so that a repeated
 * press or a stray release sends nothing and the destructor can let go of the rest.
 */
#include "platform/wayland/wayland_pointer.h"

#include <algorithm>

#include "platform/wayland/wayland_input_release.h"
#include "platform/wayland/wayland_keyboard.h"
#include "wlr-virtual-pointer-unstable-v1-client.h"

namespace keyloom::wayland {
namespace {

// Linux input event codes (linux/input-event-codes.h).
constexpr std::uint32_t kButtonLeft = 0x110;
constexpr std::uint32_t kButtonRight = 0x111;
constexpr std::uint32_t kButtonMiddle = 0x112;
constexpr std::uint32_t kButtonPressed = 1;
constexpr std::uint32_t kButtonReleased = 0;
constexpr std::uint32_t kAxisVertical = 0;
constexpr std::uint32_t kAxisHorizontal = 1;
constexpr std::uint32_t kAxisSourceWheel = 0;
constexpr int kStepPerClick = 10;  // a wheel click, in the scroll units clients count by

}  // namespace

WaylandPointer::WaylandPointer(WaylandConnection& connection) : m_connection(connection) {
    m_manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        connection.bind(&zwlr_virtual_pointer_manager_v1_interface, 1));
    m_pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(m_manager, connection.seat());
}

WaylandPointer::~WaylandPointer() {
    // Must come while m_pointer still exists, as the releases are sent through it.
    releaseAll();
    zwlr_virtual_pointer_v1_destroy(m_pointer);
    zwlr_virtual_pointer_manager_v1_destroy(m_manager);
    m_connection.flush();
}

void WaylandPointer::moveTo(int x, int y) {
    std::lock_guard hold(inputLock());
    const WaylandConnection::Size layout = m_connection.layoutSize();
    if (layout.width <= 0 || layout.height <= 0) {
        return;
    }
    // Positions run from 0 to extent - 1: in a layout 1920 wide, 1920 becomes 1919 and -5 becomes
    // 0. The check above keeps the upper bound from falling below 0, which std::clamp does not
    // allow.
    const auto clamp = [](int value, int extent) {
        return static_cast<std::uint32_t>(std::clamp(value, 0, extent - 1));
    };
    zwlr_virtual_pointer_v1_motion_absolute(
        m_pointer, eventTime(), clamp(x, layout.width), clamp(y, layout.height),
        static_cast<std::uint32_t>(layout.width), static_cast<std::uint32_t>(layout.height));
    zwlr_virtual_pointer_v1_frame(m_pointer);
    m_connection.flush();
}

void WaylandPointer::button(std::uint8_t xButton, bool release) {
    std::lock_guard hold(inputLock());
    if (xButton >= 4 && xButton <= 7) {
        if (!release) {  // a wheel click is a press and a release; the press scrolls
            const std::uint32_t axis = xButton <= 5 ? kAxisVertical : kAxisHorizontal;
            // Negative is up or left: button 4 gives step -1 and distance -10, button 7 gives 1
            // and 10 on the horizontal axis.
            const int direction = (xButton == 4 || xButton == 6) ? -1 : 1;
            zwlr_virtual_pointer_v1_axis_source(m_pointer, kAxisSourceWheel);
            zwlr_virtual_pointer_v1_axis_discrete(m_pointer, eventTime(), axis,
                                                  wl_fixed_from_int(direction * kStepPerClick),
                                                  direction);
            zwlr_virtual_pointer_v1_frame(m_pointer);
            m_connection.flush();
        }
        return;
    }
    std::uint32_t code = 0;
    switch (xButton) {
        case 1:
            code = kButtonLeft;
            break;
        case 2:
            code = kButtonMiddle;
            break;
        case 3:
            code = kButtonRight;
            break;
        default:
            // Button 8 becomes 0x113, button 9 becomes 0x114.
            code = 0x113 + (xButton - 8u);  // the side and extra buttons
            break;
    }
    // The test itself updates m_held. Wheel buttons have returned above and so are not recorded as
    // held.
    if (release ? m_held.erase(xButton) == 0 : !m_held.insert(xButton).second) {
        return;  // a release of nothing held, or a press of what is held
    }
    zwlr_virtual_pointer_v1_button(m_pointer, eventTime(), code,
                                   release ? kButtonReleased : kButtonPressed);
    zwlr_virtual_pointer_v1_frame(m_pointer);
    m_connection.flush();
}

void WaylandPointer::releaseAll() {
    // button() takes this lock again on the same thread, so inputLock() has to give a recursive
    // mutex.
    std::lock_guard hold(inputLock());
    // button() erases the number it releases, which ends the loop and would invalidate an iterator
    // kept across the call.
    while (!m_held.empty()) {
        button(*m_held.begin(), true);
    }
}

}  // namespace keyloom::wayland
