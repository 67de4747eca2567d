#pragma once
// The user's typing on the X desktop, for abbreviations: every client's key and button events
// through the XRecord extension, and the focus changes and keymap changes the server delivers,
// on connections of its own. Keys become characters through the server's layout and the
// locale's compose table (xkbcommon), so an accent typed with a dead key and its letter are one
// character. The keys the program injects itself are told apart by its own bookkeeping: the
// injector notes each one before it goes out, and the next key event recorded is its echo.

#include <chrono>
#include <deque>
#include <memory>
#include <string>

#include "platform/desktop_session.h"

namespace keyloom::x11 {

class X11TypingWatch final : public platform::DesktopTypingWatch {
public:
    // nullptr and a message when the display or its XRecord extension cannot be had.
    static std::unique_ptr<X11TypingWatch> open(std::string* error);
    ~X11TypingWatch() override;
    X11TypingWatch(const X11TypingWatch&) = delete;
    X11TypingWatch& operator=(const X11TypingWatch&) = delete;

    bool start() override;
    void stop() override;
    int connectionFd() const override;
    bool dispatchPendingEvents() override;
    void receiveTypingSoFar() override;

    // A key event the program is about to inject: its echo is not the user's.
    void expectInjectedKey();

private:
    struct Parts;
    explicit X11TypingWatch(std::unique_ptr<Parts> parts);
    void recorded(const unsigned char* wire);
    void keyEvent(unsigned keycode, bool press);
    bool takeInjected();

    std::unique_ptr<Parts> m_parts;
    std::deque<std::chrono::steady_clock::time_point> m_injected;
    // What the recorded events came to, handed to the handlers once Xlib is done reading: a
    // handler may run a macro that serves the event loop, and this watch's events with it.
    // 0 stands for a moved caret.
    std::deque<char32_t> m_typed;
    bool m_recordedAny = false;  // since the last dispatch began
};

// Passes key events on to the keyboard, noting each to the typing watch (when there is one)
// before it goes out.
class InjectionNotingKeyboard final : public platform::KeyInjector {
public:
    explicit InjectionNotingKeyboard(platform::KeyInjector& keyboard) : m_keyboard(keyboard) {}
    void noteTo(X11TypingWatch* watch) { m_watch = watch; }

    void injectKey(const platform::KeyEvent& event) override {
        if (m_watch != nullptr) {
            m_watch->expectInjectedKey();
        }
        m_keyboard.injectKey(event);
    }
    bool isKeyDown(std::uint8_t virtualKey) const override {
        return m_keyboard.isKeyDown(virtualKey);
    }
    bool anyOfKeysDown(std::span<const std::uint8_t> virtualKeys) const override {
        return m_keyboard.anyOfKeysDown(virtualKeys);
    }
    bool anyKeyDown() const override { return m_keyboard.anyKeyDown(); }
    void typingFinished() override { m_keyboard.typingFinished(); }

private:
    platform::KeyInjector& m_keyboard;
    X11TypingWatch* m_watch = nullptr;
};

}  // namespace keyloom::x11
