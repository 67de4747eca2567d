#pragma once
// Simulated top-level windows: titles, visibility, stacking order and the foreground window.

#include <string>
#include <vector>

#include "platform/platform.h"

namespace keyloom::sim {

class SimWindows final : public platform::WindowSystem {
public:
    // Opens a window on top of the stack; a visible one becomes the foreground window.
    platform::WindowId open(std::string title, bool visible = true);
    // Opens a window with the id of one closed before, as the X server gives a new client the
    // ids of one that has left.
    void openAs(platform::WindowId id, std::string title);
    // Destroys the window and tells onWindowDestroyed.
    void close(platform::WindowId window);
    void setTitle(platform::WindowId window, std::string title);
    void setVisible(platform::WindowId window, bool visible);
    void raise(platform::WindowId window);

    std::vector<platform::WindowId> topLevelWindows() const override;
    std::string windowTitle(platform::WindowId window) const override;
    bool isWindowVisible(platform::WindowId window) const override;
    platform::WindowId foregroundWindow() const override { return m_foreground; }
    void setForegroundWindow(platform::WindowId window) override;

    // Every window given the foreground through setForegroundWindow, in order.
    std::vector<platform::WindowId> activations;

private:
    struct Window {
        platform::WindowId id;
        std::string title;
        bool visible;
    };
    Window* find(platform::WindowId window);
    const Window* find(platform::WindowId window) const;

    std::vector<Window> m_stack;  // top first
    platform::WindowId m_nextId = 0x400001;
    platform::WindowId m_foreground = 0;
};

}  // namespace keyloom::sim
