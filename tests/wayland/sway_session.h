#pragma once
// A headless sway of a test's own: started as an unprivileged user (sway refuses root), made
// when missing, with its own runtime folder; the test process reaches its sockets through
// WAYLAND_DISPLAY (an absolute path) and SWAYSOCK, which start() sets. Foot terminals serve as
// text sinks, as xterm does on X11. Every wait has a deadline.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_dir.h"

namespace keyloom::testing {

// wtype's arguments that press Ctrl+Alt+G and let it go, the combination the tests bind.
inline const std::vector<std::string> kWtypeCtrlAltG = {"-M", "ctrl", "-M", "alt", "g",
                                                        "-m", "alt",  "-m", "ctrl"};

class SwaySession final {
public:
    // nullptr and why (for GTEST_SKIP) when sway, foot or wtype is not installed; a sway that does
    // not come up fails the test.
    static std::unique_ptr<SwaySession> start(std::string* skipReason);
    ~SwaySession();

    const std::string& waylandDisplay() const { return m_waylandDisplay; }
    const std::string& swaySocket() const { return m_swaySocket; }
    // The environment for a client of this sway.
    std::vector<std::string> clientEnvironment() const;

    // swaymsg's output for a command (or "-t TYPE" message) to this sway.
    std::string swaymsg(const std::vector<std::string>& arguments) const;
    // Runs wtype (keys through a virtual keyboard of its own) on this sway; its exit code.
    int wtype(const std::vector<std::string>& arguments) const;
    // Focuses the window of exactly this title; true when sway did.
    bool focus(const std::string& title) const;
    // Whether a window of exactly this title is mapped, seen through sway's tree.
    bool hasWindow(const std::string& title) const;

    // A foot terminal titled `title` whose shell writes every byte typed into `file`
    // (raw, no echo); returned once the shell is ready and the window is mapped.
    std::unique_ptr<Process> openSink(const std::string& title, const std::string& file);
    // A sink that has asked foot for the mouse's presses and releases in xterm's SGR mode, so
    // that `file` logs the clicks too.
    std::unique_ptr<Process> openMouseLogger(const std::string& title, const std::string& file);

private:
    SwaySession() = default;
    // A foot terminal whose shell runs `setup`, then writes every byte typed into `file`;
    // returned once the shell is ready and the window is mapped.
    std::unique_ptr<Process> openRawShell(const std::string& title, const std::string& setup,
                                          const std::string& file);

    TempDir m_clientRuntime;  // the test's own XDG_RUNTIME_DIR, for its clients
    std::string m_runtime;    // sway's, owned by the sway user
    std::string m_waylandDisplay;
    std::string m_swaySocket;
    std::unique_ptr<Process> m_sway;
    std::vector<std::string> m_savedEnvironment;
};

}  // namespace keyloom::testing
