#pragma once
// What the trigger latency benchmarks share: a focused window of the benchmark's own that
// presses keys with XTest, as the user's keyboard would, hears the desktop's raw key releases
// (XInput 2) and the keys typed into it, and times the first key typed after a release, both on
// its connection and the steady clock. While it waits for the typed key it reads its connection
// without sleeping: a client that sleeps in poll() adds its own wake-up to every figure, and on
// a loaded machine that wake-up (a scheduler's slice, not the measured program's work) is most
// of what it would measure.

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace keyloom::bench {

class KeyLatencyClient {
public:
    // Throws when the display or its XInput 2 cannot be had.
    KeyLatencyClient();
    ~KeyLatencyClient();
    KeyLatencyClient(const KeyLatencyClient&) = delete;
    KeyLatencyClient& operator=(const KeyLatencyClient&) = delete;

    // Asked again while the window manager, still framing the window, moves it elsewhere.
    void takeFocus();
    KeyCode keycode(KeySym keysym) const;

    // Presses `pressed` in turn, then lets `released` go in turn, each after a pause as a quick
    // hand leaves between two key events. Drops what the display has sent before.
    void press(const std::vector<KeyCode>& pressed, const std::vector<KeyCode>& released);

    struct Typed {
        std::optional<double> latencyMs;  // none when nothing was typed after the release
        std::string text;
    };
    // What is typed into the window after `lastReleased` is let go (the keys typed before are
    // the benchmark's own), until `characters` have come or `timeout` has passed; the latency
    // runs from that release to the first key typed after it.
    Typed readTyped(KeyCode lastReleased, std::size_t characters,
                    std::chrono::milliseconds timeout);

private:
    void key(KeyCode keycode, bool down);
    void drain();

    Display* m_display;
    ::Window m_window = 0;
    int m_xiOpcode = 0;
};

}  // namespace keyloom::bench
