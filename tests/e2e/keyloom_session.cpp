/*
 * Gives a test its own configuration folder and runs the program against it. The constructor makes
 * the folder and, unless told otherwise, waits until a tray is on the screen, so the program is
 * started on a finished desktop. The ways to start it differ only in the command line they build;
 * they meet in startCommand, which points XDG_CONFIG_HOME at the folder. The free functions ask
 * xdotool about windows and the screen and parse its text output.
 */
#include "e2e/keyloom_session.h"

#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace keyloom::testing {

namespace {

// The search also lists windows that are not mapped yet, so xwininfo has to confirm that one is
// viewable. No match at all counts as not shown.
bool notificationAreaShown() {
    std::istringstream panels(runCommand({"xdotool", "search", "--name", "^panel$"}));
    for (std::string id; panels >> id;) {
        if (runCommand({"xwininfo", "-id", id}).find("IsViewable") != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

KeyloomSession::KeyloomSession(Tray tray) {
    // Comes before the early return because a session without a tray needs the folder as well.
    std::filesystem::create_directories(m_config.file("keyloom"));
    if (tray == Tray::kNone) {
        return;
    }
    m_notificationArea = std::make_unique<Process>(
        std::vector<std::string>{"trayer", "--edge", "top", "--align", "right", "--widthtype",
                                 "request", "--height", "32", "--SetDockType", "false"});
    // GoogleTest's ASSERT macros cannot be used in a constructor, so a missing tray is reported by
    // throwing. The members built so far, the tray's process among them, are then destroyed.
    if (!eventually(notificationAreaShown, std::chrono::seconds(10))) {
        throw std::runtime_error("the notification area of trayer did not come within 10 s");
    }
}

void KeyloomSession::writeCatalogue(const std::string& text) const {
    writeFile("macros.ini", text);
}

void KeyloomSession::writeFile(const std::string& name, const std::string& bytes) const {
    m_config.write("keyloom/" + name, bytes);
}

std::string KeyloomSession::catalogue() const {
    return m_config.read("keyloom/macros.ini");
}

std::unique_ptr<Process> KeyloomSession::start(const std::vector<std::string>& arguments) const {
    return start(arguments, {}, {});
}

std::unique_ptr<Process> KeyloomSession::start(const std::vector<std::string>& arguments,
                                               const std::vector<std::string>& env,
                                               const std::string& outputFile) const {
    std::vector<std::string> argv{KEYLOOM_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return startCommand(std::move(argv), env, outputFile);
}

std::unique_ptr<Process> KeyloomSession::startAsOtherUser(
    const std::vector<std::string>& arguments) const {
    std::vector<std::string> argv{KEYLOOM_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return startCommand(asOtherUser(argv), {}, {});
}

std::unique_ptr<Process> KeyloomSession::startCommand(std::vector<std::string> argv,
                                                      const std::vector<std::string>& env,
                                                      const std::string& outputFile) const {
    // This is the parent of the folder that writeFile fills: the program's files lie in "keyloom"
    // below it.
    std::vector<std::string> environment{"XDG_CONFIG_HOME=" + m_config.path().string()};
    environment.insert(environment.end(), env.begin(), env.end());
    return std::make_unique<Process>(argv, environment, outputFile);
}

std::vector<std::string> visibleWindowsTitled(const std::string& title) {
    // The anchors make the pattern cover the whole title, so a window whose title merely contains
    // it is left out.
    std::istringstream out(
        runCommand({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}));
    std::vector<std::string> ids;
    for (std::string id; out >> id;) {
        ids.push_back(id);
    }
    return ids;
}

// Values that the output does not give stay 0, so a window that cannot be queried yields an
// all-zero geometry.
WindowGeometry windowGeometry(const std::string& window) {
    // "X=..\nY=..\nWIDTH=..\nHEIGHT=..\n" from --shell.
    std::istringstream out(runCommand({"xdotool", "getwindowgeometry", "--shell", window}));
    WindowGeometry g;
    for (std::string line; std::getline(out, line);) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            continue;
        }
        const std::string key = line.substr(0, eq);
        // For "WIDTH=640" the equals sign is at 5, so the key is "WIDTH" and the number is read
        // from position 6. Keys not named below are ignored.
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X") {
            g.x = value;
        } else if (key == "Y") {
            g.y = value;
        } else if (key == "WIDTH") {
            g.width = value;
        } else if (key == "HEIGHT") {
            g.height = value;
        }
    }
    return g;
}

WindowGeometry screenGeometry() {
    std::istringstream out(runCommand({"xdotool", "getdisplaygeometry"}));
    WindowGeometry g;
    // The output is just two numbers, width first; x and y keep their 0.
    out >> g.width >> g.height;
    return g;
}

}  // namespace keyloom::testing
