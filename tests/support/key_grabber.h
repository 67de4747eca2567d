#pragma once
// Another X client that holds keys, as a program with hotkeys of its own does: a connection of
// its own that grabs combinations on the root window, tries to take the whole keyboard, and
// notes the presses its grabs receive. This header carries no Xlib type, so Qt tests can
// include it.

#include <chrono>
#include <memory>
#include <string>

namespace keyloom::testing {

class KeyGrabber final {
public:
    // X modifier masks of a combination.
    static constexpr unsigned kControl = 1u << 2;  // ControlMask
    static constexpr unsigned kAlt = 1u << 3;      // Mod1Mask

    // Throws std::runtime_error when the display cannot be opened.
    KeyGrabber();
    ~KeyGrabber();
    KeyGrabber(const KeyGrabber&) = delete;
    KeyGrabber& operator=(const KeyGrabber&) = delete;

    // A passive grab of the key (keysym name, as for XStringToKeysym) with `mask`, kept until
    // this client goes; true when the server granted it, false when another client holds it.
    bool grabKey(const std::string& keysymName, unsigned mask);
    // Whether this client could take the whole keyboard now (it gives it back at once): false
    // while another client holds it.
    bool canGrabKeyboard();
    // Whether a press reaches this client's grabs within `timeout`.
    bool receivesKeyPress(std::chrono::milliseconds timeout);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace keyloom::testing
