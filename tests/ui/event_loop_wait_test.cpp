// A wait of the program on the Qt event loop (a hotkey waiting for its keys to come up, a
// replay for its end) comes back as soon as the desktop's event it waits for has been handled,
// on the real X server: whether the event was still unread on the socket or the connection
// had read it already while it made a request. It does not sleep on until some later event or
// timer wakes the loop. Run with both of Qt's event dispatchers (glib and its own).

#include <gtest/gtest.h>
#include <poll.h>

#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

#include "platform/x11/x11_desktop.h"
#include "ui/app/connection_watch.h"
#include "ui/app/qt_host.h"

// Xlib's macros (Bool, Status) after Qt's and gtest's headers.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace keyloom::ui {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kHotkeyId = 1;
// Far beyond a prompt answer, and short of the server's first repeat of the held key (660 ms),
// which would wake a loop that sleeps on.
constexpr auto kPrompt = 300ms;
constexpr auto kGuard = 4s;

// What the program has once: its desktop session, the host on Qt's loop and the loop's watch of
// the session's connection, as the program sets them up.
struct Program {
    explicit Program(x11::X11Desktop& session)
        : session(session),
          host([this] { return this->session.dispatchQueuedEvents(); },
               [](const std::string&) { return std::string(); }) {
        watchConnection(owner, session.connectionFd(),
                        [this] { return this->session.dispatchPendingEvents(); });
    }
    x11::X11Desktop& session;
    QObject owner;
    QtHost host;
};

Program* g_program = nullptr;

struct Arrival {
    const char* name;
    bool readByRequest;  // the program's connection made a request after the event came
};

void PrintTo(const Arrival& arrival, std::ostream* out) {
    *out << arrival.name;
}

class EventLoopWait : public ::testing::TestWithParam<Arrival> {
protected:
    void SetUp() override {
        m_other = XOpenDisplay(nullptr);
        ASSERT_NE(m_other, nullptr);
        m_f9 = XKeysymToKeycode(m_other, XK_F9);
    }
    void TearDown() override {
        XTestFakeKeyEvent(m_other, m_f9, False, CurrentTime);
        XSync(m_other, False);
        XCloseDisplay(m_other);
    }

    Display* m_other = nullptr;  // another client, which presses the key
    KeyCode m_f9 = 0;
};

TEST_P(EventLoopWait, ComesBackOnceTheAwaitedEventIsHandled) {
    x11::X11Desktop& session = g_program->session;
    QtHost& host = g_program->host;
    platform::Desktop& desktop = session.desktop(host);
    bool pressed = false;
    desktop.hotkeys.onHotkey = [&](int) { pressed = true; };
    ASSERT_TRUE(desktop.hotkeys.registerHotkey(kHotkeyId, 0, platform::vk::kF9));
    host.processPendingEvents();  // the grab is in place

    XTestFakeKeyEvent(m_other, m_f9, True, CurrentTime);
    XSync(m_other, False);
    pollfd readable{session.connectionFd(), POLLIN, 0};
    ASSERT_EQ(poll(&readable, 1, 5000), 1) << "the press never came to the program's connection";
    if (GetParam().readByRequest) {
        (void)desktop.windows.foregroundWindow();  // a round trip: Xlib queues the press
    }

    bool gaveUp = false;
    QTimer::singleShot(kGuard, &g_program->owner, [&] { gaveUp = true; });
    const auto start = Clock::now();
    while (!pressed && !gaveUp) {
        host.waitAndProcessEvents();
    }
    const auto waited = Clock::now() - start;
    desktop.hotkeys.unregisterHotkey(kHotkeyId);
    desktop.hotkeys.onHotkey = nullptr;

    EXPECT_TRUE(pressed);
    EXPECT_LT(waited, kPrompt) << "the wait came back after "
                               << std::chrono::duration<double>(waited).count() << " s";
}

INSTANTIATE_TEST_SUITE_P(Arrivals, EventLoopWait,
                         ::testing::Values(Arrival{"UnreadOnTheSocket", false},
                                           Arrival{"ReadByARequest", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace keyloom::ui

// The desktop connection first (it sets Xlib up for threads), then Qt's event loop.
int main(int argc, char** argv) {
    std::string error;
    auto desktop = keyloom::x11::X11Desktop::connect(&error);
    if (!desktop) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    QCoreApplication app(argc, argv);
    desktop->afterToolkitConnected();
    keyloom::ui::Program program(*desktop);
    keyloom::ui::g_program = &program;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
