/*
 * Children start through posix_spawnp and are followed by a pidfd, which poll can watch beside a
 * pipe, so a wait ends with the child or at a deadline fixed when it began. Process holds the pid,
 * that descriptor and, once reaped, the exit status; waitFor, signal and the destructor go through
 * running(), where the reaping happens. runCommand does this work by hand because it must drain
 * the output while it waits; runProgram and holdLock build on Process.
 */
#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace keyloom::testing {
namespace {

using Clock = std::chrono::steady_clock;

// The pointers aim into the strings' own storage, so `strings` must stay alive and unchanged until
// the spawn. The closing nullptr ends the list, as argv and envp require.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings) {
        out.push_back(s.data());
    }
    out.push_back(nullptr);
    return out;
}

// A descriptor that becomes readable when the process ends, so that a wait ends with it.
int exitDescriptor(pid_t pid) {
    // The pidfd only tells that the child ended; the status stays for waitpid. The child must not
    // be reaped yet, or its pid could already belong to another process.
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) {
        throw std::runtime_error(std::string("pidfd_open: ") + std::strerror(errno));
    }
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    return fd;
}

// Waits until one of `fds` is readable; false when `end` came first.
bool pollUntil(std::vector<pollfd>& fds, Clock::time_point end) {
    for (;;) {
        // Rounded up, since 0.4 ms cut down to 0 would count as time up. Worked out afresh each
        // round, so that interrupting signals do not lengthen the wait.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        const int ready = poll(fds.data(), fds.size(), static_cast<int>(left.count()));
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

// Appends what can be read from a non-blocking `fd` now; false once it has closed.
bool readAvailable(int fd, std::string& into) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // read gives 0 once the last writer has closed, hence false; EAGAIN means empty for
            // now but still open, hence true. Other errors count as closed.
            return n < 0 && errno == EAGAIN;
        }
    }
}

std::string commandLine(const std::vector<std::string>& argv) {
    std::string line;
    for (const auto& arg : argv) {
        line += (line.empty() ? "" : " ") + arg;
    }
    return line;
}

// A test that needs a program fails when it cannot start, rather than going on without it.
[[noreturn]] void cannotStart(const std::vector<std::string>& argv, const std::string& why) {
    throw std::runtime_error("cannot start `" + commandLine(argv) + "`: " + why);
}

// Exit status 127 is how sh, env, timeout and setpriv say that the program they were to run
// was not found or could not be run.
void checkStarted(const std::vector<std::string>& argv, int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
        cannotStart(argv, "a program it runs was not found (exit status 127)");
    }
}

}  // namespace

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 const std::string& outputFile) {
    std::vector<std::string> args = argv;
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        for (const auto& extra : env) {
            // Names are compared with their '=', so "DISPLAY=" replaces "DISPLAY=:0" but leaves
            // "DISPLAY_X=1" alone. Passing both entries would leave it to the child which one
            // counts.
            replaced |=
                entry.substr(0, entry.find('=') + 1) == extra.substr(0, extra.find('=') + 1);
        }
        if (!replaced) {
            environment.push_back(entry);
        }
    }
    environment.insert(environment.end(), env.begin(), env.end());
    auto argp = pointers(args);
    auto envp = pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outputFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Both streams share one open file and its offset; opened separately, they would overwrite
        // each other.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    const int rc = posix_spawnp(&m_pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        cannotStart(argv, std::strerror(rc));
    }
    m_exitFd = exitDescriptor(m_pid);
}

Process::~Process() {
    if (running()) {
        kill(m_pid, SIGKILL);
        // Reaps the killed child, which would otherwise stay a zombie while the test program runs.
        waitFor(std::chrono::seconds(5));
    }
    close(m_exitFd);
}

bool Process::running() {
    if (m_status) {
        return false;
    }
    int status = 0;
    // waitpid hands out the status once and frees the pid for reuse, so the status is kept, and
    // neither waitpid nor kill touches that pid again.
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_status = status;
        return false;
    }
    return true;
}

std::optional<int> Process::waitFor(std::chrono::milliseconds timeout) {
    std::vector<pollfd> exited{{m_exitFd, POLLIN, 0}};
    if (running()) {
        // The result can be ignored: the running() that follows reaps the child if it has ended,
        // and otherwise m_status stays empty.
        pollUntil(exited, Clock::now() + timeout);
        running();
    }
    return m_status;
}

void Process::signal(int number) {
    if (running()) {
        kill(m_pid, number);
    }
}

std::string runCommand(const std::vector<std::string>& argv, std::chrono::milliseconds timeout) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        cannotStart(argv, std::string("pipe: ") + std::strerror(errno));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<std::string> args = argv;
    auto argp = pointers(args);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's own write end left open, read would never report the end of the output.
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        cannotStart(argv, std::strerror(rc));
    }
    const int exitFd = exitDescriptor(pid);
    // Keeps readAvailable from blocking on an empty pipe. Only the read end changes; the command's
    // writes behave as usual.
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    const auto end = Clock::now() + timeout;
    std::string output;
    bool open = true;
    bool ended = false;
    bool late = false;
    // Once the command has ended, only what it wrote is read: a child it left running may hold
    // the pipe open for ever.
    while (open && !ended && !late) {
        std::vector<pollfd> fds{{out[0], POLLIN, 0}, {exitFd, POLLIN, 0}};
        late = !pollUntil(fds, end);
        ended = fds[1].revents != 0;
        // Reading comes after the poll, even one that saw the command end, so what it wrote just
        // before ending is still collected.
        open = readAvailable(out[0], output);
    }
    if (!ended && !late) {  // the output closed first
        std::vector<pollfd> fds{{exitFd, POLLIN, 0}};
        // The deadline is the same one: output closed after 100 ms of a 500 ms limit leaves 400
        // ms.
        late = !pollUntil(fds, end);
    }
    if (late) {
        std::fprintf(stderr, "runCommand: `%s` did not end within %lld ms; killed\n",
                     commandLine(argv).c_str(), static_cast<long long>(timeout.count()));
        kill(pid, SIGKILL);
    }
    close(out[0]);
    close(exitFd);
    int status = 0;
    waitpid(pid, &status, 0);  // it has ended or was killed
    // A command killed by a signal has no exit code, so it passes this check and its output so far
    // is returned.
    checkStarted(argv, status);
    return output;
}

int runProgram(const std::vector<std::string>& argv, std::chrono::milliseconds timeout) {
    Process process(argv);
    const std::optional<int> status = process.waitFor(timeout);
    if (!status) {
        std::fprintf(stderr, "runProgram: `%s` did not end within %lld ms; killed\n",
                     commandLine(argv).c_str(), static_cast<long long>(timeout.count()));
        return -1;
    }
    checkStarted(argv, *status);
    return WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

std::vector<std::string> asOtherUser(const std::vector<std::string>& argv) {
    if (::geteuid() != 0) {
        return argv;
    }
    std::vector<std::string> command{"setpriv", "--reuid=nobody", "--regid=nogroup",
                                     "--clear-groups"};
    command.insert(command.end(), argv.begin(), argv.end());
    return command;
}

std::unique_ptr<Process> holdLock(const std::string& path) {
    // One process, so that killing it lets go of the lock.
    auto holder = std::make_unique<Process>(
        std::vector<std::string>{"sh", "-c", "exec 9>\"$0\" && flock 9 && exec sleep 600", path});
    const bool held = eventually(
        [&] {
            // flock exits with 1 when the lock is taken. A probe that comes too early gets the
            // lock itself, runs `true` and gives 0, while the holder's flock waits its turn.
            return runProgram({"flock", "--nonblock", path, "true"}) == 1;
        },
        std::chrono::seconds(10));
    return held ? std::move(holder) : nullptr;
}

bool eventually(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        // Checked after done(), which therefore runs at least once, even with a timeout of 0, and
        // is not cut short.
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace keyloom::testing
