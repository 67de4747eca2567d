/*
 * Runs a private headless sway in a temporary folder and drives it through command-line programs.
 * start() writes the configuration, launches the compositor, polls until its sockets exist and it
 * answers, then exports the client variables to the test process. Those socket paths feed
 * everything afterwards: swaymsg carries the focus and window queries, while wtype and the foot
 * terminals get the client environment. The session must outlive the terminals it opens, since its
 * destructor stops sway and deletes its folder.
 */
#include "wayland/sway_session.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace keyloom::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr char kSwayUser[] = "keyloom-sway";
constexpr auto kStartTimeout = 15s;
constexpr auto kWindowTimeout = 15s;

// `command -v` is a shell builtin, so it goes through sh. The name is joined into the shell text
// as it stands and has to be a plain word, like those start() passes.
bool installed(const std::string& program) {
    return runProgram({"sh", "-c", "command -v " + program + " >/dev/null"}) == 0;
}

// The unprivileged user sway runs as when the tests run as root.
uid_t swayUser(gid_t* group) {
    if (passwd* user = getpwnam(kSwayUser)) {
        *group = user->pw_gid;
        return user->pw_uid;
    }
    // The exit code is not looked at; the second lookup decides, so an account that appeared in
    // the meantime serves just as well.
    runProgram(
        {"useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", kSwayUser});
    passwd* user = getpwnam(kSwayUser);
    if (user == nullptr) {
        throw std::runtime_error(std::string("cannot make the user ") + kSwayUser);
    }
    *group = user->pw_gid;
    return user->pw_uid;
}

std::string firstEntry(const std::string& folder, const std::string& prefix,
                       const std::string& excludedSuffix) {
    // With the error_code overload a folder that cannot be opened gives an empty iteration instead
    // of an exception, and the result is "".
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // For the display, "wayland-1" is taken and its lock file "wayland-1.lock" passed over. An
        // empty suffix needs its own test because every name ends with the empty string and would
        // be excluded.
        if (name.rfind(prefix, 0) == 0 &&
            (excludedSuffix.empty() || !name.ends_with(excludedSuffix))) {
            return entry.path().string();
        }
    }
    return "";
}

}  // namespace

std::unique_ptr<SwaySession> SwaySession::start(std::string* skipReason) {
    for (const char* program : {"sway", "foot", "swaymsg", "wtype"}) {
        if (!installed(program)) {
            *skipReason = std::string(program) + " is not installed (scripts/install-deps)";
            return nullptr;
        }
    }
    // The constructor is private, out of make_unique's reach. From here on a throw destroys the
    // session, which stops sway if it was started and removes the folder.
    std::unique_ptr<SwaySession> session(new SwaySession());
    char runtime[] = "/tmp/keyloom-sway-XXXXXX";
    // mkdtemp replaces the X's in place, so `runtime` is a writable array and holds the real path
    // only after this call.
    if (mkdtemp(runtime) == nullptr) {
        throw std::runtime_error("cannot make sway's runtime folder");
    }
    session->m_runtime = runtime;
    const std::string config = session->m_runtime + "/config";
    // Bindings of the configuration's own, for the HotKey field's probe.
    std::ofstream(config) << "output HEADLESS-1 resolution 1280x800\n"
                             "focus_follows_mouse no\n"
                             "set $mod Mod4\n"
                             "bindsym $mod+Return exec foot\n"
                             "bindsym --to-code Control+Mod1+t exec foot\n";
    std::vector<std::string> command;
    // mkdtemp leaves the folder open to its owner alone, so as root it is handed to the sway user,
    // who must read the config and create the sockets there. Otherwise `command` stays empty and
    // sway runs as the current user.
    if (geteuid() == 0) {
        gid_t group = 0;
        const uid_t user = swayUser(&group);
        if (chown(runtime, user, group) != 0 || chown(config.c_str(), user, group) != 0) {
            throw std::runtime_error("cannot give sway's runtime folder to its user");
        }
        // The "--" ends setpriv's own options, so the env command appended below, with its -u
        // flags, is what it executes.
        command = {"setpriv", "--reuid=" + std::to_string(user), "--regid=" + std::to_string(group),
                   "--clear-groups", "--"};
    }
    chmod(runtime, 0700);
    // sway takes a SWAYSOCK or WAYLAND_DISPLAY of the test's for its own, even an empty one.
    for (const char* part :
         {"env", "-u", "SWAYSOCK", "-u", "WAYLAND_DISPLAY", "-u", "DISPLAY", "sway", "-c"}) {
        command.emplace_back(part);
    }
    command.push_back(config);
    session->m_sway = std::make_unique<Process>(
        command,
        std::vector<std::string>{"XDG_RUNTIME_DIR=" + session->m_runtime, "WLR_BACKENDS=headless",
                                 "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman"},
        session->m_runtime + "/sway.log");
    // The socket files can exist before sway serves them, so it must also answer a version
    // request. That check comes last because swaymsg uses the m_swaySocket just assigned, and &&
    // skips it while either name is empty.
    const bool up = eventually(
        [&] {
            session->m_waylandDisplay = firstEntry(session->m_runtime, "wayland-", ".lock");
            session->m_swaySocket = firstEntry(session->m_runtime, "sway-ipc.", "");
            return !session->m_waylandDisplay.empty() && !session->m_swaySocket.empty() &&
                   session->swaymsg({"-t", "get_version"}).find("sway") != std::string::npos;
        },
        kStartTimeout);
    if (!up) {
        // The log is read into the message before the exception unwinds, because the session's
        // destructor deletes the folder it lies in.
        std::ifstream log(session->m_runtime + "/sway.log");
        throw std::runtime_error("headless sway did not come up: " +
                                 std::string(std::istreambuf_iterator<char>(log), {}));
    }
    for (const auto& variable : session->clientEnvironment()) {
        // Splits at the first '=', so a value containing another one stays whole.
        const auto equals = variable.find('=');
        setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
    }
    return session;
}

SwaySession::~SwaySession() {
    // Sway is stopped before its folder is removed, so it no longer writes there. The error_code
    // overload keeps a failed removal from throwing out of the destructor.
    m_sway.reset();
    std::error_code error;
    fs::remove_all(m_runtime, error);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SWAYSOCK");
}

std::vector<std::string> SwaySession::clientEnvironment() const {
    // The display is a full path because XDG_RUNTIME_DIR here is the clients' folder, not sway's;
    // a bare "wayland-1" would be looked up in the wrong one.
    return {"WAYLAND_DISPLAY=" + m_waylandDisplay, "SWAYSOCK=" + m_swaySocket,
            "XDG_RUNTIME_DIR=" + m_clientRuntime.path().string()};
}

std::string SwaySession::swaymsg(const std::vector<std::string>& arguments) const {
    // Naming the socket with -s makes this work while start() is still polling, before SWAYSOCK is
    // set.
    std::vector<std::string> command = {"swaymsg", "-s", m_swaySocket};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return runCommand(command, 10s);
}

int SwaySession::wtype(const std::vector<std::string>& arguments) const {
    std::vector<std::string> command = {"env"};
    const auto environment = clientEnvironment();
    command.insert(command.end(), environment.begin(), environment.end());
    command.emplace_back("wtype");
    command.insert(command.end(), arguments.begin(), arguments.end());
    return runProgram(command, 10s);
}

bool SwaySession::focus(const std::string& title) const {
    // The title goes into a regular expression, anchored so that "Field" does not also match
    // "Field 2". Both JSON spacings count as success, and so does an empty reply.
    const std::string reply = swaymsg({"[title=\"^" + title + "$\"]", "focus"});
    return reply.find("\"success\": true") != std::string::npos ||
           reply.find("\"success\":true") != std::string::npos || reply.empty();
}

bool SwaySession::hasWindow(const std::string& title) const {
    // A text search in the tree's JSON; the closing quote is what makes the match exact.
    return swaymsg({"-t", "get_tree"}).find("\"name\": \"" + title + "\"") != std::string::npos;
}

std::unique_ptr<Process> SwaySession::openRawShell(const std::string& title,
                                                   const std::string& setup,
                                                   const std::string& file) {
    // The shell creates this file after stty and `setup` have run, so its presence means echo is
    // off and input typed from then on reaches `file` unaltered. `setup` is pasted in front of
    // that step and must be empty or end with its own separator.
    const std::string ready = file + ".ready";
    auto terminal = std::make_unique<Process>(
        std::vector<std::string>{
            "foot", "-T", title, "sh", "-c",
            "stty raw -echo; " + setup + ": > '" + ready + "'; exec cat > '" + file + "'"},
        clientEnvironment(), m_clientRuntime.file(title + ".log"));
    if (!eventually([&] { return hasWindow(title); }, kWindowTimeout)) {
        throw std::runtime_error("foot window " + title + " did not appear");
    }
    if (!eventually([&] { return fs::exists(ready); }, kWindowTimeout)) {
        throw std::runtime_error("foot terminal " + title + " did not start its shell");
    }
    return terminal;
}

std::unique_ptr<Process> SwaySession::openSink(const std::string& title, const std::string& file) {
    return openRawShell(title, "", file);
}

std::unique_ptr<Process> SwaySession::openMouseLogger(const std::string& title,
                                                      const std::string& file) {
    // The doubled backslash leaves \033 for the shell's printf, which turns it into the escape
    // character and sends both mode requests to foot.
    return openRawShell(title, "printf '\\033[?1000h\\033[?1006h'; ", file);
}

}  // namespace keyloom::testing
