// Top-level windows against the real X server with openbox: client windows under the frames,
// stacking order, titles in UTF-8, visibility (minimized and other-desktop windows visible,
// withdrawn ones hidden), destroyed windows, the foreground window, and a cache that asks the
// server nothing while nothing changes. Also on a server of our own without a window manager.

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_windows.h"
#include "support/process.h"
#include "support/x_server.h"

namespace keyloom::x11 {
namespace {

using namespace std::chrono_literals;
using platform::WindowId;

std::unique_ptr<X11Connection> connect() {
    std::string error;
    auto connection = X11Connection::open(nullptr, &error);
    EXPECT_NE(connection, nullptr) << error;
    return connection;
}

class X11WindowsTest : public ::testing::Test {
protected:
    X11WindowsTest() : connection(connect()), windows(*connection), other(connect()) {}

    // An xterm with this title; returns its client window once the window manager has it.
    WindowId openXterm(const std::string& title) {
        xterms.push_back(std::make_unique<testing::Process>(
            std::vector<std::string>{"xterm", "-T", title, "-e", "sleep", "120"}));
        WindowId id = 0;
        testing::eventually(
            [&] {
                const std::string out = testing::runCommand(
                    {"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"});
                id = out.empty() ? 0 : std::stoull(out);
                return id != 0;
            },
            10s);
        EXPECT_NE(id, 0u) << title;
        return id;
    }
    // A window of the second client with a UTF-8 title, not mapped.
    WindowId createRaw(const std::string& title) {
        Display* display = other->display();
        const ::Window window =
            XCreateSimpleWindow(display, other->root(), 10, 10, 200, 100, 0, 0, 0);
        XChangeProperty(display, window, other->atom("_NET_WM_NAME"), other->atom("UTF8_STRING"), 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                        static_cast<int>(title.size()));
        XSync(display, False);
        return window;
    }
    // Serves our connection's events until `done` holds.
    bool settle(const std::function<bool()>& done) {
        return testing::eventually(
            [&] {
                connection->dispatchPendingEvents();
                return done();
            },
            5s);
    }
    // Whether the server shows the window now, asked on the second connection.
    bool viewable(WindowId window) {
        XWindowAttributes attributes;
        return XGetWindowAttributes(other->display(), static_cast<::Window>(window), &attributes) !=
                   0 &&
               attributes.map_state == IsViewable;
    }
    std::ptrdiff_t position(WindowId window) {
        const auto list = windows.topLevelWindows();
        const auto it = std::find(list.begin(), list.end(), window);
        return it == list.end() ? -1 : it - list.begin();
    }

    std::unique_ptr<X11Connection> connection;
    X11Windows windows;
    std::unique_ptr<X11Connection> other;
    std::vector<std::unique_ptr<testing::Process>> xterms;
};

TEST_F(X11WindowsTest, ClientWindowsInStackingOrderTopFirst) {
    const WindowId first = openXterm("Stack One");
    const WindowId second = openXterm("Stack Two");
    ASSERT_TRUE(settle([&] { return position(first) >= 0 && position(second) >= 0; }));
    EXPECT_LT(position(second), position(first));
    EXPECT_EQ(windows.windowTitle(first), "Stack One");
    EXPECT_TRUE(windows.isWindowVisible(first));

    windows.setForegroundWindow(first);
    ASSERT_TRUE(settle([&] { return windows.foregroundWindow() == first; }));
    EXPECT_TRUE(settle([&] { return position(first) < position(second); }));
}

TEST_F(X11WindowsTest, NeverMappedWindowsCountAsHiddenUntilMapped) {
    const WindowId raw = createRaw("Grüße €");
    ASSERT_TRUE(settle([&] { return position(raw) >= 0; }));
    EXPECT_EQ(windows.windowTitle(raw), "Grüße €");
    EXPECT_FALSE(windows.isWindowVisible(raw));

    XMapWindow(other->display(), raw);
    XSync(other->display(), False);
    // The window manager puts a frame around it; the list still names the client window.
    EXPECT_TRUE(settle([&] { return windows.isWindowVisible(raw) && position(raw) >= 0; }));
}

TEST_F(X11WindowsTest, TitleChangesAndClosedWindowsReachTheCache) {
    const WindowId window = openXterm("Before");
    ASSERT_TRUE(settle([&] { return windows.windowTitle(window) == "Before"; }));
    testing::runCommand({"xdotool", "set_window", "--name", "After", std::to_string(window)});
    EXPECT_TRUE(settle([&] { return windows.windowTitle(window) == "After"; }));

    std::vector<WindowId> destroyed;
    windows.onWindowDestroyed = [&](WindowId gone) { destroyed.push_back(gone); };
    xterms.back().reset();
    EXPECT_TRUE(settle([&] { return position(window) < 0; }));
    EXPECT_TRUE(settle(
        [&] { return std::find(destroyed.begin(), destroyed.end(), window) != destroyed.end(); }));
}

// A client that connects after one has left gets its ids: what was known of the old window,
// also what a question asked after its end found, is not the new window's.
TEST_F(X11WindowsTest, ANewWindowWithTheIdOfADestroyedOneIsReadAfresh) {
    const auto createMapped = [](X11Connection& client, const char* title) {
        const ::Window window =
            XCreateSimpleWindow(client.display(), client.root(), 10, 10, 200, 100, 0, 0, 0);
        XStoreName(client.display(), window, title);
        XMapWindow(client.display(), window);
        XSync(client.display(), False);
        return static_cast<WindowId>(window);
    };
    auto leaving = connect();
    const WindowId old = createMapped(*leaving, "Old");
    ASSERT_TRUE(settle([&] { return windows.windowTitle(old) == "Old"; }));
    bool destroyed = false;
    windows.onWindowDestroyed = [&](WindowId gone) { destroyed = destroyed || gone == old; };
    leaving.reset();
    ASSERT_TRUE(settle([&] { return destroyed; }));
    EXPECT_FALSE(windows.isWindowVisible(old));  // asked after its end
    EXPECT_EQ(windows.windowTitle(old), "");

    auto coming = connect();
    const WindowId reused = createMapped(*coming, "New");
    ASSERT_EQ(reused, old) << "the server gave the new client other ids";
    EXPECT_TRUE(settle(
        [&] { return windows.windowTitle(reused) == "New" && windows.isWindowVisible(reused); }));
}

// A window counts as visible while the window manager has it, shown, minimized or on another
// desktop; a withdrawn window is hidden until it is mapped again.
TEST_F(X11WindowsTest, MinimizedAndOtherDesktopWindowsAreVisibleWithdrawnOnesHidden) {
    const WindowId window = openXterm("Where");
    const std::string id = std::to_string(window);
    ASSERT_TRUE(settle([&] { return windows.isWindowVisible(window); }));
    // Every answer the cache gives for a while, once the server shows the change.
    const auto staysVisible = [&] {
        const auto end = std::chrono::steady_clock::now() + 300ms;
        bool visible = true;
        while (visible && std::chrono::steady_clock::now() < end) {
            connection->dispatchPendingEvents();
            visible = windows.isWindowVisible(window);
        }
        return visible;
    };

    testing::runCommand({"xdotool", "windowminimize", id});
    ASSERT_TRUE(settle([&] { return !viewable(window); })) << "not minimized";
    EXPECT_TRUE(staysVisible()) << "minimized";
    testing::runCommand({"xdotool", "windowactivate", id});
    ASSERT_TRUE(settle([&] { return viewable(window); })) << "not shown again";

    testing::runCommand({"xdotool", "set_desktop_for_window", id, "1"});
    ASSERT_TRUE(settle([&] { return !viewable(window); })) << "not moved to desktop 1";
    EXPECT_TRUE(staysVisible()) << "on another desktop";
    testing::runCommand({"xdotool", "set_desktop_for_window", id, "0"});
    ASSERT_TRUE(settle([&] { return viewable(window); })) << "not back on desktop 0";

    testing::runCommand({"xdotool", "windowunmap", id});
    EXPECT_TRUE(settle([&] { return !windows.isWindowVisible(window); })) << "withdrawn";
    testing::runCommand({"xdotool", "windowmap", id});
    EXPECT_TRUE(settle([&] { return windows.isWindowVisible(window); })) << "mapped again";
}

TEST_F(X11WindowsTest, RepeatedSearchesSendNoRequestWhileNothingChanges) {
    openXterm("Quiet");
    ASSERT_TRUE(settle([&] { return !windows.topLevelWindows().empty(); }));
    for (const auto window : windows.topLevelWindows()) {
        windows.windowTitle(window);
    }
    connection->dispatchPendingEvents();
    const unsigned long before = NextRequest(connection->display());
    for (int scan = 0; scan < 100; ++scan) {
        for (const auto window : windows.topLevelWindows()) {
            windows.windowTitle(window);
        }
    }
    EXPECT_EQ(NextRequest(connection->display()), before);
}

// Without a window manager: a server of our own, where the top-level windows are the root's
// children themselves and the foreground is the input focus.
TEST(X11WindowsWithoutWindowManager, FocusAndRaiseGiveTheForeground) {
    const testing::PrivateXServer server;
    std::string error;
    auto connection = X11Connection::open(server.name().c_str(), &error);
    ASSERT_NE(connection, nullptr) << error;
    auto other = X11Connection::open(server.name().c_str(), &error);
    ASSERT_NE(other, nullptr) << error;
    X11Windows windows(*connection);
    std::vector<::Window> created;
    for (const char* title : {"Lower", "Upper"}) {
        const ::Window window =
            XCreateSimpleWindow(other->display(), other->root(), 0, 0, 100, 100, 0, 0, 0);
        XStoreName(other->display(), window, title);
        XMapWindow(other->display(), window);
        created.push_back(window);
    }
    XSync(other->display(), False);
    const auto topFirst = [&] {
        connection->dispatchPendingEvents();
        return windows.topLevelWindows();
    };
    ASSERT_TRUE(testing::eventually(
        [&] {
            return topFirst() == std::vector<WindowId>{created[1], created[0]};
        },
        5s));
    EXPECT_EQ(windows.windowTitle(created[0]), "Lower");
    EXPECT_TRUE(windows.isWindowVisible(created[0]));
    XUnmapWindow(other->display(), created[1]);
    XSync(other->display(), False);
    EXPECT_TRUE(testing::eventually(
        [&] {
            connection->dispatchPendingEvents();
            return !windows.isWindowVisible(created[1]);
        },
        5s));
    XMapWindow(other->display(), created[1]);
    XSync(other->display(), False);

    windows.setForegroundWindow(created[0]);
    EXPECT_EQ(windows.foregroundWindow(), created[0]);
    EXPECT_TRUE(testing::eventually(
        [&] {
            return topFirst() == std::vector<WindowId>{created[0], created[1]};
        },
        5s));
    other.reset();
    connection.reset();
}

}  // namespace
}  // namespace keyloom::x11
