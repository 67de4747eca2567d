#pragma once
// Real X clients for tests and benchmarks: a raw-mode xterm that writes what it receives to a
// file, and xev reporting key presses. Each client is killed when its handle goes.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace keyloom::testing {

// Runs a command line through the shell and returns its standard output.
std::string runCommand(const std::string& command);
// Starts a program (searched on PATH) with LC_ALL=C.UTF-8, its output going to `outputFile`
// ("" for none), and returns its process id.
pid_t startProcess(const std::vector<std::string>& argv, const std::string& outputFile = "");
// Waits for the process to end; false (and the process still running) when time ran out.
bool waitForExit(pid_t pid, std::chrono::milliseconds timeout);

class XClient final {
public:
    XClient(pid_t pid, std::uint64_t window) : m_pid(pid), m_window(window) {}
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    std::uint64_t window() const { return m_window; }
    // Gives the client the keyboard focus; false when the window manager did not.
    bool focus() const;

private:
    pid_t m_pid;
    std::uint64_t m_window;
};

// An xterm in a UTF-8 locale running `stty raw -echo; cat > outputFile`, ready to receive keys.
// Window titles are `titleStart` and a number unique to the run.
std::unique_ptr<XClient> startCatXterm(const std::string& titleStart,
                                       const std::string& outputFile);

// The bytes a raw-mode xterm passes on for `text`: LF dropped (the keyboard skips it, a line
// end is its CR), everything else in UTF-8.
std::string rawXtermBytes(std::u32string_view text);
// What a raw xterm wrote so far.
std::string readFile(const std::string& path);
// Waits until the file holds at least `size` bytes, then a little longer for stray extras.
std::string waitForBytes(const std::string& path, std::size_t size,
                         std::chrono::milliseconds timeout);

struct XevKeyPress {
    unsigned state = 0;  // X modifier mask
    std::string keysym;  // keysym name, e.g. "a", "A", "Return"
};

// xev on a window of its own, reporting keyboard events into `outputFile`.
std::unique_ptr<XClient> startXev(const std::string& titleStart, const std::string& outputFile);
std::vector<XevKeyPress> parseXevKeyPresses(const std::string& xevOutput);

}  // namespace keyloom::testing
