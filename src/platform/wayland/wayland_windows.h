#pragma once
// The window system on Wayland through zwlr_foreign_toplevel_manager_v1: every toplevel with
// its title and states. A toplevel handle is one window with an id of its own, never reused;
// the order of the list is the order of activation, the one activated last first (newer
// toplevels never activated come before older ones), which stands in for the stacking order
// the protocol does not tell.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/wayland/wayland_connection.h"

struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;

namespace keyloom::wayland {

class WaylandWindows final : public platform::WindowSystem {
public:
    // Needs the compositor's foreign toplevel manager (see WaylandDesktop::connect).
    explicit WaylandWindows(WaylandConnection& connection);
    ~WaylandWindows() override;
    WaylandWindows(const WaylandWindows&) = delete;
    WaylandWindows& operator=(const WaylandWindows&) = delete;

    std::vector<platform::WindowId> topLevelWindows() const override;
    std::string windowTitle(platform::WindowId window) const override;
    bool isWindowVisible(platform::WindowId window) const override;
    platform::WindowId foregroundWindow() const override;
    void setForegroundWindow(platform::WindowId window) override;

    struct Toplevel {
        WaylandWindows* owner = nullptr;
        zwlr_foreign_toplevel_handle_v1* handle = nullptr;
        platform::WindowId id = 0;
        std::string title;         // as last announced
        std::string pendingTitle;  // until the next done event
        bool activated = false;
        bool minimized = false;
        bool pendingActivated = false;
        bool pendingMinimized = false;
        bool announced = false;  // a first done event came
    };

private:
    static void onToplevel(void* data, zwlr_foreign_toplevel_manager_v1* manager,
                           zwlr_foreign_toplevel_handle_v1* handle);
    void applyDone(Toplevel& toplevel);
    void closed(Toplevel& toplevel);
    const Toplevel* find(platform::WindowId window) const;

    WaylandConnection& m_connection;
    zwlr_foreign_toplevel_manager_v1* m_manager = nullptr;
    std::list<std::unique_ptr<Toplevel>> m_toplevels;  // activated last first
    platform::WindowId m_lastId = 0;
};

}  // namespace keyloom::wayland
