#pragma once
// Real X clients for tests and benchmarks: a raw-mode xterm that writes what it receives to a
// file, xev reporting key presses, a window of our own that notes clicks, a keymap swap, and a
// look at which keys and buttons the server holds down. Each client goes with its handle.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/x11/x11_held_input.h"
#include "support/process.h"

namespace keyloom::testing {

// A client process with a window, ended (SIGTERM) when the handle goes.
class XClient final {
public:
    XClient(std::unique_ptr<Process> process, std::uint64_t window);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    std::uint64_t window() const { return m_window; }
    // Gives the client the keyboard focus; false when the window manager did not.
    bool focus() const;

private:
    std::unique_ptr<Process> m_process;
    std::uint64_t m_window;
};

// An xterm in a UTF-8 locale running `stty raw -echo; cat > outputFile`: every byte the keys
// it receives produce ends up in that file unchanged. Its window title is `titleStart` and a
// number unique to the run.
class CatXterm final {
public:
    CatXterm(const std::string& titleStart, std::string outputFile);

    // cat runs on the raw terminal and the window was found.
    bool ready() const { return m_client != nullptr; }
    bool focus() const { return m_client != nullptr && m_client->focus(); }
    const std::string& title() const { return m_title; }
    // What the xterm wrote so far.
    std::string text() const;
    // Waits until the file holds at least `size` bytes, then a little longer for stray extras.
    std::string waitForBytes(std::size_t size, std::chrono::milliseconds timeout) const;
    // Waits as waitForBytes for as many bytes as `expected` has; true when they are `expected`.
    bool waitForText(const std::string& expected, std::chrono::milliseconds timeout) const;

private:
    std::string m_path;
    std::string m_title;
    std::unique_ptr<XClient> m_client;
};

// The bytes a raw-mode xterm passes on for `text`: LF dropped (the keyboard skips it, a line
// end is its CR), everything else in UTF-8.
std::string rawXtermBytes(std::u32string_view text);
// The whole content of a file ("" when it cannot be read).
std::string readFile(const std::string& path);

struct XevKeyPress {
    unsigned state = 0;  // X modifier mask
    std::string keysym;  // keysym name, e.g. "a", "A", "Return"
};

// xev on a window of its own, reporting keyboard events into `outputFile`; throws
// std::runtime_error when its window does not appear.
std::unique_ptr<XClient> startXev(const std::string& titleStart, const std::string& outputFile);
std::vector<XevKeyPress> parseXevKeyPresses(const std::string& xevOutput);

struct Click {
    int button = 0;
    int rootX = 0;
    int rootY = 0;
    bool operator==(const Click&) const = default;
};

// An override-redirect window of the test's own at a fixed place on the root window, on a
// connection of its own; notes every button press on it.
class ClickWindow final {
public:
    ClickWindow(int x, int y, int width, int height);
    ~ClickWindow();
    ClickWindow(const ClickWindow&) = delete;
    ClickWindow& operator=(const ClickWindow&) = delete;

    // The presses received so far.
    const std::vector<Click>& clicks();
    void clear();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Swaps the keys of two keysyms (named as for XStringToKeysym) until destroyed.
class KeymapSwap final {
public:
    KeymapSwap(const std::string& first, const std::string& second);
    ~KeymapSwap();
    KeymapSwap(const KeymapSwap&) = delete;
    KeymapSwap& operator=(const KeymapSwap&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The keycodes and buttons the server holds pressed right now, on a connection of its own.
x11::HeldInput heldInput();

// The keycode of a keysym name in the server's keymap now (0 for none).
int keycodeOf(const std::string& keysymName);

}  // namespace keyloom::testing
