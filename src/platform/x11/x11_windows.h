#pragma once
// The top-level windows of the X desktop: the root's children in stacking order, top first,
// each as its client window (the one with WM_STATE under a reparenting window manager's
// frame); never-mapped and withdrawn windows count as hidden ones, minimized ones and those on
// another desktop as visible. The stacking list, titles
// and visibility are kept in a cache that structure and property events keep current, so a
// search over the windows costs no server round trip while nothing changes.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"
#include "platform/x11/x11_connection.h"

namespace keyloom::x11 {

class X11Windows final : public platform::WindowSystem {
public:
    explicit X11Windows(X11Connection& connection);
    X11Windows(const X11Windows&) = delete;
    X11Windows& operator=(const X11Windows&) = delete;

    std::vector<platform::WindowId> topLevelWindows() const override;
    std::string windowTitle(platform::WindowId window) const override;
    bool isWindowVisible(platform::WindowId window) const override;
    platform::WindowId foregroundWindow() const override;
    void setForegroundWindow(platform::WindowId window) override;

private:
    struct Client {
        std::optional<std::string> title;
        std::optional<bool> visible;
    };

    void handleEvent(const XEvent& event);
    void refreshStack() const;
    ::Window clientUnder(::Window topLevel) const;
    bool hasWmState(::Window window) const;
    Client& track(::Window window) const;
    std::string readTitle(::Window window) const;
    bool readVisible(::Window window) const;
    bool windowManagerRunning() const;
    void addEventMask(::Window window, long mask) const;

    X11Connection& m_connection;
    Atom m_wmState;
    Atom m_wmName;
    Atom m_netWmName;
    Atom m_utf8String;
    Atom m_netActiveWindow;
    Atom m_netSupportingWmCheck;
    // The cache: filled on demand, dropped piecewise by the events that change it.
    mutable bool m_stackValid = false;
    mutable std::vector<platform::WindowId> m_stack;
    mutable std::unordered_map<::Window, ::Window> m_clientOf;  // root child -> client
    mutable std::unordered_map<::Window, Client> m_clients;
};

}  // namespace keyloom::x11
