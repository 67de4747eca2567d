#pragma once
// The physical state of Ctrl, Alt and Shift on the X server (XQueryKeymap), for tests and
// benchmarks that run the hotkey bank on X before the program's keyboard is wired in.
// Injection is not offered: nothing here types.

#include "platform/platform.h"
#include "platform/x11/x11_connection.h"

namespace keyloom::testing {

class X11ModifierKeys final : public platform::KeyInjector {
public:
    explicit X11ModifierKeys(x11::X11Connection& connection) : m_connection(connection) {}

    void injectKey(const platform::KeyEvent&) override {}
    bool isKeyDown(std::uint8_t virtualKey) const override;

private:
    x11::X11Connection& m_connection;
};

}  // namespace keyloom::testing
