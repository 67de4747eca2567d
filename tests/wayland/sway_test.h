#pragma once
// Fixtures of the tests on a headless sway of their own. SwayTest starts the sway, or skips the
// test where sway, foot or wtype is not installed; SwayDesktopTest adds our Wayland desktop on
// it, its events served by a host of real time.

#include <gtest/gtest.h>

#include <memory>

#include "platform/wayland/wayland_desktop.h"
#include "support/real_time_host.h"
#include "support/temp_dir.h"
#include "wayland/sway_session.h"

namespace keyloom::testing {

class SwayTest : public ::testing::Test {
protected:
    void SetUp() override;

    TempDir m_dir;
    std::unique_ptr<SwaySession> m_sway;
};

class SwayDesktopTest : public SwayTest {
protected:
    void SetUp() override;
    // What a fixture does once the desktop is connected.
    virtual void setUpOnDesktop() {}
    // Connects our desktop (again, after m_wayland was reset).
    void connectDesktop();

    platform::Desktop& desktop() { return m_wayland->desktop(m_host); }

    RealTimeHost m_host;  // outlives the desktop, whose timers it holds
    std::unique_ptr<wayland::WaylandDesktop> m_wayland;
};

}  // namespace keyloom::testing
