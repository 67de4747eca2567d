#include "platform/x11/x11_shell.h"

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
#include "platform/x11/split_arguments.h"

namespace keyloom::x11 {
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

// Starts the program detached (in a session of its own, reaped at once) so that it outlives
// us and leaves no zombie behind. Returns the errno of a start that failed (the folder or the
// exec), 0 once the program runs: what it does then is its own affair.
int spawnDetached(const std::string& program, const std::vector<std::string>& args,
                  const std::string& folder) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const auto& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);

    // The started program's end of the pipe closes at its exec: an empty read means it runs.
    int failure[2];
    if (pipe2(failure, O_CLOEXEC) != 0) {
        return errno;
    }
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        const pid_t grandchild = fork();
        if (grandchild > 0) {
            _exit(0);
        }
        if (grandchild == 0 && (folder.empty() || chdir(folder.c_str()) == 0)) {
            execv(program.c_str(), argv.data());
        }
        // The fork, the folder or the exec failed: the parent hears why.
        const int error = errno;
        (void)!write(failure[1], &error, sizeof error);
        _exit(127);
    }
    int error = child < 0 ? errno : 0;
    close(failure[1]);
    if (child > 0) {
        int status = 0;
        waitpid(child, &status, 0);
        const ssize_t n =
            fs::retryInterrupted([&] { return read(failure[0], &error, sizeof error); });
        if (n != static_cast<ssize_t>(sizeof error)) {
            error = 0;
        }
    }
    close(failure[0]);
    return error;
}

std::string startFailure(const std::string& what, int error) {
    return error == 0 ? std::string() : "Cannot start " + what + ": " + std::strerror(error);
}

}  // namespace

std::string X11Shell::open(const std::string& command, const std::string& parameters,
                           const std::string& folder) {
    if (command.empty()) {
        return {};
    }
    if (const auto program = findExecutable(command)) {
        std::vector<std::string> args{*program};
        for (auto& arg : splitArguments(parameters)) {
            args.push_back(std::move(arg));
        }
        return startFailure(*program, spawnDetached(*program, args, folder));
    }
    const auto opener = findExecutable("xdg-open");
    if (!opener) {
        return "Cannot open " + command + ": xdg-open is not installed (package xdg-utils)";
    }
    return startFailure(*opener + " for " + command,
                        spawnDetached(*opener, {*opener, command}, folder));
}

}  // namespace keyloom::x11
