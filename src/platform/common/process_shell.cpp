#include "platform/common/process_shell.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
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

// Starts the program detached (in a session of its own, reaped at once) so that it outlives
// us and leaves no zombie behind. Reports a start that failed (the folder or the exec); once
// the program runs, what it does is its own affair.
StartFailure spawnDetached(const std::string& program, const std::vector<std::string>& args,
                           const std::string& folder) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const auto& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);

    // The started program's end of the pipe closes at its exec: an empty read means it runs.
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return {errno};
    }
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        const pid_t grandchild = fork();
        if (grandchild > 0) {
            _exit(0);
        }
        StartFailure failure;
        if (grandchild < 0) {
            failure = {errno};
        } else if (!folder.empty() && chdir(folder.c_str()) != 0) {
            failure = {errno, true};
        } else {
            execv(program.c_str(), argv.data());
            failure = {errno};
        }
        // The parent hears why.
        (void)!write(pipeEnds[1], &failure, sizeof failure);
        _exit(127);
    }
    StartFailure failure{child < 0 ? errno : 0};
    close(pipeEnds[1]);
    if (child > 0) {
        int status = 0;
        waitpid(child, &status, 0);
        const ssize_t n =
            fs::retryInterrupted([&] { return read(pipeEnds[0], &failure, sizeof failure); });
        if (n != static_cast<ssize_t>(sizeof failure)) {
            failure = {};
        }
    }
    close(pipeEnds[0]);
    return failure;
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
