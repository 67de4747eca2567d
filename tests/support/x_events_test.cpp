// Waiting for an X event is bounded: an event that never comes ends the wait at its deadline
// with a message naming it, and the one that comes is found among others.

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "support/x_events.h"

namespace keyloom::testing {
namespace {

using namespace std::chrono_literals;

class XEventsTest : public ::testing::Test {
protected:
    XEventsTest() : display(XOpenDisplay(nullptr)) {}
    ~XEventsTest() override {
        if (display != nullptr) {
            XCloseDisplay(display);
        }
    }
    void SetUp() override {
        ASSERT_NE(display, nullptr);
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 50, 50, 0, 0, 0);
        XSelectInput(display, window, StructureNotifyMask | PropertyChangeMask);
    }
    bool isMapNotify(const XEvent& event) const {
        return event.type == MapNotify && event.xmap.window == window;
    }

    Display* display;
    ::Window window = 0;
};

TEST_F(XEventsTest, AnEventThatNeverComesEndsTheWaitSayingWhichItWas) {
    const auto start = std::chrono::steady_clock::now();
    try {
        expectEvent(
            display, [&](const XEvent& e) { return isMapNotify(e); }, 300ms,
            "the MapNotify of the test window");
        FAIL() << "an event that was never asked for arrived";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "the MapNotify of the test window did not arrive within 300 ms");
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 300ms);
    EXPECT_LT(waited, 5s);
}

TEST_F(XEventsTest, TheEventWaitedForIsFoundAfterOthers) {
    XStoreName(display, window, "keyloom x events test");  // a PropertyNotify first
    XMapWindow(display, window);
    const XEvent event = expectEvent(
        display, [&](const XEvent& e) { return isMapNotify(e); }, 10s, "MapNotify");
    EXPECT_EQ(event.xmap.window, window);
}

}  // namespace
}  // namespace keyloom::testing
