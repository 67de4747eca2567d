#include "platform/common/process_shell.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "core/catalogue/retry_interrupted.h"
#include "platform/common/split_arguments.h"

namespace keyloom::common {
namespace {

bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// The program's path when `command` names an executable (a path, or a name on PATH).
std::optional<std::string> findExecutable(const std::string& command) {
    if (command.empty()) {
        return std::nullopt;
    }
    if (command.find('/') != std::string::npos) {
        return isExecutableFile(command) ? std::optional(command) : std::nullopt;
    }
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!dirs.empty()) {
        const auto colon = dirs.find(':');
        std::string dir(dirs.substr(0, colon));
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        const std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + command;
        if (isExecutableFile(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

// Why a start failed: errno 0 when the program runs; `inFolder` when it was the folder to start
// in that could not be entered, not the program.
struct StartFailure {
    int error = 0;
    bool inFolder = false;
};

// Why `folder` cannot be entered, 0 when it can.
int folderError(const std::string& folder) {
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0) {
        return errno;
    }
    if (!S_ISDIR(info.st_mode)) {
        return ENOTDIR;
    }
    return access(folder.c_str(), X_OK) == 0 ? 0 : errno;
}

// Starts the program detached, in a session of its own, so that it outlives us. posix_spawn
// starts it without copying our address space (a copy of the whole toolkit costs milliseconds)
// and returns once the program runs or has failed to start. A thread of ours waits for its end,
// so that it leaves no zombie behind; it waits for that one child only, never for others'.
StartFailure spawnDetached(const std::string& program, const std::vector<std::string>& args,
                           const std::string& folder) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const auto& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!folder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The program starts with every signal at its default and none blocked, whatever ours are
    // (we ignore SIGPIPE while we let go of held keys, for one).
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t child = 0;
    const int error =
        posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        // The spawn reports one error for the folder and the program alike: a folder that
        // cannot be entered is the folder's fault.
        if (const int inFolder = folder.empty() ? 0 : folderError(folder)) {
            return {inFolder, true};
        }
        return {error};
    }
    std::thread([child] {
        fs::retryInterrupted([child] { return waitpid(child, nullptr, 0); });
    }).detach();
    return {};
}

// The report of a start of `what` (the program, or the opener for a document) for `command`
// in `folder`: a folder that cannot be entered is the folder's fault, not the program's.
std::string startFailure(const std::string& what, const std::string& command,
                         const std::string& folder, const StartFailure& failure) {
    if (failure.error == 0) {
        return {};
    }
    const std::string reason = std::strerror(failure.error);
    if (failure.inFolder) {
        return "Cannot enter the folder " + folder + " for " + command + ": " + reason;
    }
    return "Cannot start " + what + ": " + reason;
}

}  // namespace

std::string ProcessShell::open(const std::string& command, const std::string& parameters,
                               const std::string& folder) {
    if (command.empty()) {
        return {};
    }
    if (const auto program = findExecutable(command)) {
        std::vector<std::string> args{*program};
        for (auto& arg : splitArguments(parameters)) {
            args.push_back(std::move(arg));
        }
        return startFailure(*program, command, folder, spawnDetached(*program, args, folder));
    }
    const auto opener = findExecutable("xdg-open");
    if (!opener) {
        return "Cannot open " + command + ": xdg-open is not installed (package xdg-utils)";
    }
    return startFailure(*opener + " for " + command, command, folder,
                        spawnDetached(*opener, {*opener, command}, folder));
}

}  // namespace keyloom::common
