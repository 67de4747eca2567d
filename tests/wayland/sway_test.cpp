#include "wayland/sway_test.h"

#include <string>

namespace keyloom::testing {

void SwayTest::SetUp() {
    std::string skip;
    m_sway = SwaySession::start(&skip);
    if (!m_sway) {
        GTEST_SKIP() << skip;
    }
}

void SwayDesktopTest::SetUp() {
    SwayTest::SetUp();
    if (IsSkipped()) {
        return;
    }
    connectDesktop();
    if (!HasFatalFailure()) {
        setUpOnDesktop();
    }
}

void SwayDesktopTest::connectDesktop() {
    std::string error;
    m_wayland = wayland::WaylandDesktop::connect(&error);
    ASSERT_NE(m_wayland, nullptr) << error;
    m_host.setDispatcher([this] { m_wayland->dispatchPendingEvents(); });
}

}  // namespace keyloom::testing
