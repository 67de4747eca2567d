#pragma once
// A window made the first time it is needed and kept for the life of the process, so that it
// keeps its fields between uses. Text fields load the fonts when they are made: a program that
// sits in the tray pays for no window it has not opened.

#include <functional>
#include <memory>
#include <utility>

namespace keyloom::ui {

template <class Window>
class OnFirstUse {
public:
    using Maker = std::function<std::unique_ptr<Window>()>;

    void makeWith(Maker maker) { m_maker = std::move(maker); }

    Window& operator*() {
        if (!m_window) {
            m_window = m_maker();
        }
        return *m_window;
    }
    Window* operator->() { return &**this; }
    // The window if it has been made, else null: for what only concerns a window on screen.
    Window* ifMade() const { return m_window.get(); }
    // Drops a window whose X window another client has destroyed, so that its next use makes
    // it anew, fields and all. Only where nothing of it is in use.
    void remakeIfLost() {
        if (m_window && m_window->lostItsWindow()) {
            m_window.reset();
        }
    }

private:
    Maker m_maker;
    std::unique_ptr<Window> m_window;
};

}  // namespace keyloom::ui
