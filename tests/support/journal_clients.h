#pragma once
// Real X clients for the journal recorder's tests and benchmark: processes, an xterm that
// writes what it receives to a file, a window of our own that notes clicks, a keymap swap,
// and a look at which keys and buttons the server holds down.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace keyloom::testing {

// Runs a program to its end; its exit status (-1 when it could not run).
int runProgram(const std::vector<std::string>& argv);

// A program running for as long as this object lives.
class ChildProcess final {
public:
    explicit ChildProcess(const std::vector<std::string>& argv);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

private:
    int m_pid = -1;
};

// An xterm running `cat` on a raw terminal into a file, with the keyboard focus: every byte
// the keys it receives produce ends up in that file unchanged.
class CatTerminal final {
public:
    explicit CatTerminal(std::string outputPath);
    bool ready() const { return m_ready; }
    std::string text() const;
    // Waits until the file holds `expected` (true) or the time is up (false).
    bool waitForText(const std::string& expected, std::chrono::milliseconds timeout) const;

private:
    std::string m_path;
    std::unique_ptr<ChildProcess> m_process;
    bool m_ready = false;
};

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

// The keycodes and buttons the server holds pressed right now.
struct HeldInput {
    std::vector<int> keycodes;
    std::vector<int> buttons;
};
HeldInput heldInput();

// The keycode of a keysym name in the server's keymap now (0 for none).
int keycodeOf(const std::string& keysymName);

}  // namespace keyloom::testing
