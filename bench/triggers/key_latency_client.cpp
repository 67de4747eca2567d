/*
 * Plays key combinations into the X server and times how soon another program answers with typed
 * text. The constructor asks for raw key releases on the root window and maps a window for the
 * answer, which needs the focus from takeFocus before typed keys can reach it. press then injects
 * the keys, and readTyped picks the last release and the answer out of the same connection's
 * queue, so it has to follow press with no drain in between.
 */
#include "key_latency_client.h"

#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <thread>

#include "support/process.h"
#include "support/x_events.h"

namespace keyloom::bench {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Between two key events, as a quick hand leaves them.
constexpr auto kKeyGap = 8ms;

}  // namespace

KeyLatencyClient::KeyLatencyClient() : m_display(XOpenDisplay(nullptr)) {
    if (m_display == nullptr) {
        throw std::runtime_error("cannot open the X display");
    }
    int event = 0;
    int error = 0;
    int major = 2;
    int minor = 2;
    // The major opcode stored here is how readTyped tells XInput 2's generic events from another
    // extension's.
    if (!XQueryExtension(m_display, "XInputExtension", &m_xiOpcode, &event, &error) ||
        XIQueryVersion(m_display, &major, &minor) != Success) {
        // A constructor that throws gets no destructor call, so the display is closed here.
        XCloseDisplay(m_display);
        throw std::runtime_error("the server has no XInput 2");
    }
    std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> bits{};
    XISetMask(bits.data(), XI_RawKeyRelease);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(bits.size()), bits.data()};
    XISelectEvents(m_display, DefaultRootWindow(m_display), &mask, 1);

    m_window =
        XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 50, 50, 300, 200, 0, 0, 0);
    // Selected before mapping, or the MapNotify awaited below could be missed.
    XSelectInput(m_display, m_window, KeyPressMask | StructureNotifyMask);
    XMapRaised(m_display, m_window);
    keyloom::testing::expectEvent(
        m_display,
        [&](const XEvent& e) { return e.type == MapNotify && e.xmap.window == m_window; }, 10s,
        "the MapNotify of the client window");
}

KeyLatencyClient::~KeyLatencyClient() {
    XCloseDisplay(m_display);
}

void KeyLatencyClient::takeFocus() {
    const bool focused = keyloom::testing::eventually(
        [&] {
            XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
            ::Window focus = 0;
            int revert = 0;
            // Waiting for this reply also sends the buffered focus request, so each try sees the
            // effect of its own.
            XGetInputFocus(m_display, &focus, &revert);
            return focus == m_window;
        },
        5s);
    if (!focused) {
        throw std::runtime_error("the client window did not get the focus within 5 s");
    }
}

KeyCode KeyLatencyClient::keycode(KeySym keysym) const {
    return XKeysymToKeycode(m_display, keysym);
}

void KeyLatencyClient::press(const std::vector<KeyCode>& pressed,
                             const std::vector<KeyCode>& released) {
    // A release left over from an earlier press has the same keycode and would start readTyped's
    // clock too soon.
    drain();
    for (const KeyCode keycode : pressed) {
        key(keycode, true);
    }
    for (const KeyCode keycode : released) {
        // The pause comes before each release, so none follows the last one: three keys go up at
        // least 8, 16 and 24 ms after the presses.
        std::this_thread::sleep_for(kKeyGap);
        key(keycode, false);
    }
}

void KeyLatencyClient::key(KeyCode keycode, bool down) {
    XTestFakeKeyEvent(m_display, keycode, down ? True : False, CurrentTime);
    // Unflushed, the event would wait in Xlib's buffer through the pauses in press.
    XFlush(m_display);
}

void KeyLatencyClient::drain() {
    // Brings in the events of all earlier requests, so that the loop finds them queued.
    XSync(m_display, False);
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
    }
}

KeyLatencyClient::Typed KeyLatencyClient::readTyped(KeyCode lastReleased, std::size_t characters,
                                                    std::chrono::milliseconds timeout) {
    Typed typed;
    std::optional<Clock::time_point> released;
    const auto deadline = Clock::now() + timeout;
    while (typed.text.size() < characters && Clock::now() < deadline) {
        // XPending does not block, so the deadline is still checked when nothing arrives.
        if (XPending(m_display) == 0) {
            continue;  // no sleep: see the class's comment in the header
        }
        XEvent event;
        XNextEvent(m_display, &event);
        const auto now = Clock::now();
        // Once the release is found, the raw releases of the typed keys are passed over.
        // XGetEventData stands last so that only fetched data reaches the XFreeEventData below.
        if (event.type == GenericEvent && event.xcookie.extension == m_xiOpcode &&
            event.xcookie.evtype == XI_RawKeyRelease && !released &&
            XGetEventData(m_display, &event.xcookie)) {
            const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
            if (raw->detail == lastReleased) {
                released = now;
            }
            XFreeEventData(m_display, &event.xcookie);
        } else if (event.type == KeyPress && event.xkey.window == m_window && released) {
            // Only the first key counts: release read at 100 ms, keys at 101.5 and 102 ms, latency
            // 1.5 ms.
            if (!typed.latencyMs) {
                typed.latencyMs =
                    std::chrono::duration<double, std::milli>(now - *released).count();
            }
            char buffer[8] = {};
            KeySym keysym = 0;
            // A key without text, such as Shift, has length 0 and adds nothing, though it has
            // already set the latency.
            const int length = XLookupString(&event.xkey, buffer, sizeof buffer, &keysym, nullptr);
            typed.text.append(buffer, static_cast<std::size_t>(std::max(0, length)));
        }
    }
    return typed;
}

}  // namespace keyloom::bench
