/*
 * Keeps the windows in one vector, topmost first, and the foreground window as a separate id, so
 * stacking and focus can differ: raise moves a window without giving it the foreground. Changes to
 * an unknown id do nothing, and queries about one give an empty title or false. Pointers from find
 * last only until the vector next changes.
 */
#include "platform/sim/sim_windows.h"

#include <algorithm>

namespace keyloom::sim {

platform::WindowId SimWindows::open(std::string title, bool visible) {
    const platform::WindowId id = m_nextId++;
    m_stack.insert(m_stack.begin(), Window{id, std::move(title), visible});
    if (visible) {
        m_foreground = id;
    }
    return id;
}

// The caller must pass an id that is not open now, because find would stop at the topmost of two
// equal ids. The counter for new ids does not move.
void SimWindows::openAs(platform::WindowId id, std::string title) {
    m_stack.insert(m_stack.begin(), Window{id, std::move(title), true});
    m_foreground = id;
}

void SimWindows::close(platform::WindowId window) {
    if (std::erase_if(m_stack, [window](const Window& w) { return w.id == window; }) == 0) {
        return;
    }
    // No other window takes over the foreground. The state is settled before the callback runs, so
    // a handler already sees the window gone.
    if (m_foreground == window) {
        m_foreground = 0;
    }
    if (onWindowDestroyed) {
        onWindowDestroyed(window);
    }
}

void SimWindows::setTitle(platform::WindowId window, std::string title) {
    if (Window* w = find(window)) {
        w->title = std::move(title);
    }
}

void SimWindows::setVisible(platform::WindowId window, bool visible) {
    if (Window* w = find(window)) {
        w->visible = visible;
    }
}

void SimWindows::raise(platform::WindowId window) {
    const auto it = std::find_if(m_stack.begin(), m_stack.end(),
                                 [window](const Window& w) { return w.id == window; });
    if (it != m_stack.end()) {
        // Moves one window to the front and keeps the order of the others: raising C in A B C
        // gives C A B.
        std::rotate(m_stack.begin(), it, it + 1);
    }
}

std::vector<platform::WindowId> SimWindows::topLevelWindows() const {
    std::vector<platform::WindowId> ids;
    ids.reserve(m_stack.size());
    for (const auto& w : m_stack) {
        ids.push_back(w.id);
    }
    return ids;
}

std::string SimWindows::windowTitle(platform::WindowId window) const {
    const Window* w = find(window);
    return w ? w->title : std::string();
}

bool SimWindows::isWindowVisible(platform::WindowId window) const {
    const Window* w = find(window);
    return w != nullptr && w->visible;
}

void SimWindows::setForegroundWindow(platform::WindowId window) {
    if (find(window) == nullptr) {
        return;
    }
    // Recorded even when the window already has the foreground; hidden windows are accepted too.
    activations.push_back(window);
    raise(window);
    m_foreground = window;
}

SimWindows::Window* SimWindows::find(platform::WindowId window) {
    const auto it = std::find_if(m_stack.begin(), m_stack.end(),
                                 [window](const Window& w) { return w.id == window; });
    return it == m_stack.end() ? nullptr : &*it;
}

const SimWindows::Window* SimWindows::find(platform::WindowId window) const {
    return const_cast<SimWindows*>(this)->find(window);
}

}  // namespace keyloom::sim
