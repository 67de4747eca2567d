#pragma once
// End-to-end tests run the real program on the test display, each with a Keyloom folder of
// its own ($XDG_CONFIG_HOME/keyloom) holding the catalogue and the macro files, and with a
// notification area (trayer) as most desktops have one, or without one.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_dir.h"

namespace keyloom::testing {

class KeyloomSession {
public:
    enum class Tray { kShown, kNone };
    explicit KeyloomSession(Tray tray = Tray::kShown);

    std::string folder() const { return m_config.file("keyloom") + "/"; }
    void writeCatalogue(const std::string& text) const;
    void writeFile(const std::string& name, const std::string& bytes) const;
    std::string catalogue() const;

    // Starts the program with these arguments.
    std::unique_ptr<Process> start(const std::vector<std::string>& arguments) const;
    // The same with more environment ("NAME=value"), standard output and error into a file.
    std::unique_ptr<Process> start(const std::vector<std::string>& arguments,
                                   const std::vector<std::string>& env,
                                   const std::string& outputFile) const;
    // The same as a user who cannot read the test's own files (see asOtherUser).
    std::unique_ptr<Process> startAsOtherUser(const std::vector<std::string>& arguments) const;

private:
    std::unique_ptr<Process> startCommand(std::vector<std::string> argv,
                                          const std::vector<std::string>& env,
                                          const std::string& outputFile) const;

    TempDir m_config;
    std::unique_ptr<Process> m_notificationArea;
};

// The ids of the visible windows with exactly this title.
std::vector<std::string> visibleWindowsTitled(const std::string& title);

struct WindowGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
WindowGeometry windowGeometry(const std::string& window);
WindowGeometry screenGeometry();

}  // namespace keyloom::testing
