#pragma once
// Real X clients for tests and benchmarks: a raw-mode xterm that writes what it receives to a
// file, xev reporting key presses, a window of our own that notes clicks, a keymap swap, and a
// look at which keys and buttons the server holds down. Each client goes with its handle.

#include <chrono>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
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
// number unique to the run. In cooked mode the terminal edits each line as a user sees it
// (BackSpace erases a character) and the file gets the line at its end.
class CatXterm final {
public:
    enum class Mode { kRaw, kCooked };
    CatXterm(const std::string& titleStart, std::string outputFile, Mode mode = Mode::kRaw);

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

// One pointer or key event a window received, with the pointer's place on the root window.
struct ReceivedInput {
    int type = 0;    // the X event type: ButtonPress, ButtonRelease, MotionNotify, KeyPress or
                     // KeyRelease
    int detail = 0;  // the button or the keycode; 0 for a motion
    int rootX = 0;
    int rootY = 0;
    bool operator==(const ReceivedInput&) const = default;
};
void PrintTo(const ReceivedInput& input, std::ostream* out);

// A window of the test's own on a connection of its own. An override-redirect window stays at
// the place asked for and notes the button presses on it; a managed one is framed, placed and
// focused by the window manager (openbox focuses it when it is clicked) and notes every pointer
// and key event on it.
class ClickWindow final {
public:
    enum class Kind { kOverrideRedirect, kManaged };
    ClickWindow(int x, int y, int width, int height, Kind kind = Kind::kOverrideRedirect);
    ~ClickWindow();
    ClickWindow(const ClickWindow&) = delete;
    ClickWindow& operator=(const ClickWindow&) = delete;

    // The place of the window's inside top-left corner on the root window (x, y).
    std::pair<int, int> origin() const;
    // The button presses received so far.
    std::vector<Click> clicks();
    // Every event received so far that the window notes, in order.
    const std::vector<ReceivedInput>& input();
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
