// The window list on a headless sway through foreign toplevels: foot windows with their titles,
// a new one seen as it maps, activation moving the keyboard focus, a closed one reported.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/type_text.h"
#include "wayland/sway_test.h"

namespace keyloom::wayland {
namespace {

using namespace std::chrono_literals;
using platform::WindowId;

class WaylandWindowsTest : public testing::SwayDesktopTest {
protected:
    void setUpOnDesktop() override { m_one = m_sway->openSink("One", m_dir.file("one")); }

    platform::WindowSystem& windows() { return desktop().windows; }

    // The listed window of this title (0 for none), after pumping until there is one.
    WindowId windowTitled(const std::string& title) {
        WindowId found = 0;
        m_host.runUntil(
            [&] {
                for (WindowId window : windows().topLevelWindows()) {
                    if (windows().windowTitle(window) == title) {
                        found = window;
                    }
                }
                return found != 0;
            },
            10s);
        return found;
    }

    std::unique_ptr<testing::Process> m_one;
};

TEST_F(WaylandWindowsTest, ListsTitlesSeesNewWindowsActivatesAndReportsClosed) {
    const WindowId one = windowTitled("One");
    ASSERT_NE(one, 0u);
    EXPECT_TRUE(windows().isWindowVisible(one));

    auto two = m_sway->openSink("Two", m_dir.file("two"));
    const WindowId two_id = windowTitled("Two");
    ASSERT_NE(two_id, 0u);
    EXPECT_NE(two_id, one);
    EXPECT_TRUE(m_host.runUntil([&] { return windows().foregroundWindow() == two_id; }, 10s));
    EXPECT_EQ(windows().topLevelWindows().front(), two_id);  // activated last, listed first

    windows().setForegroundWindow(one);
    EXPECT_TRUE(m_host.runUntil([&] { return windows().foregroundWindow() == one; }, 10s));
    EXPECT_EQ(windows().topLevelWindows().front(), one);
    testing::typeText(desktop().keyboard, desktop().injector, m_host, U"in one");
    EXPECT_TRUE(testing::eventually([&] { return m_dir.read("one") == "in one"; }, 10s));
    EXPECT_EQ(m_dir.read("two"), "");

    std::vector<WindowId> destroyed;
    windows().onWindowDestroyed = [&](WindowId window) { destroyed.push_back(window); };
    two.reset();  // kills foot
    EXPECT_TRUE(m_host.runUntil([&] { return !destroyed.empty(); }, 10s));
    EXPECT_EQ(destroyed, std::vector<WindowId>{two_id});
    const auto listed = windows().topLevelWindows();
    EXPECT_EQ(std::count(listed.begin(), listed.end(), two_id), 0);
    EXPECT_EQ(windows().windowTitle(two_id), "");

    // A new window of the same title is another window.
    auto again = m_sway->openSink("Two", m_dir.file("again"));
    const WindowId again_id = windowTitled("Two");
    EXPECT_NE(again_id, 0u);
    EXPECT_NE(again_id, two_id);
}

}  // namespace
}  // namespace keyloom::wayland
