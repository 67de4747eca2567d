#pragma once
// Child processes for tests: start with extra environment and output to a file, wait with a
// time-out, signal, and run a command for its output or its exit code. No wait here is
// unbounded: a command that outlives its time is killed, and says so on standard error.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace keyloom::testing {

class Process {
public:
    // Starts argv[0] (searched on PATH) with the environment plus `env` ("NAME=value"), its
    // standard output and error going to `outputFile` (truncated; "" keeps the test's own).
    Process(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
            const std::string& outputFile = {});
    ~Process();  // kills a process still running
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return m_pid; }
    bool running();
    // The exit status (as waitpid gives it), or nullopt when still running after `timeout`.
    // Returns as soon as the process ends.
    std::optional<int> waitFor(std::chrono::milliseconds timeout);
    void signal(int number);

private:
    pid_t m_pid = -1;
    int m_exitFd = -1;  // readable once the process has ended
    std::optional<int> m_status;
};

// Runs a command to its end and returns what it printed on standard output until then (output
// of children it left running is not waited for). Killed after `timeout`.
std::string runCommand(const std::vector<std::string>& argv,
                       std::chrono::milliseconds timeout = std::chrono::minutes(1));
// Runs a program to its end; its exit code (-1 when it could not run, or was killed after
// `timeout`).
int runProgram(const std::vector<std::string>& argv,
               std::chrono::milliseconds timeout = std::chrono::minutes(1));

// The command run as a user who cannot read the test's own files (nobody, through setpriv,
// when the tests run as root, whom no file mode keeps out).
std::vector<std::string> asOtherUser(const std::vector<std::string>& argv);

// A process of its own that holds an exclusive flock on `path` (created if needed) until it
// is killed, as a copy of the program that hangs holding it; returned once it holds the lock
// (nullptr when it did not take it within 10 s).
std::unique_ptr<Process> holdLock(const std::string& path);

// Polls `done` every 10 ms until it holds or `timeout` passes.
bool eventually(const std::function<bool()>& done, std::chrono::milliseconds timeout);

}  // namespace keyloom::testing
