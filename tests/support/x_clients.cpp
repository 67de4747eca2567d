#include "support/x_clients.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "core/text/text.h"

namespace keyloom::testing {
namespace {

// A title no other window of the run has: a window of an earlier client with the same title
// may linger for a moment after that client was killed.
std::string uniqueTitle(const std::string& title) {
    static int started = 0;
    return title + "-" + std::to_string(getpid()) + "-" + std::to_string(++started);
}

std::uint64_t waitForWindow(const std::string& title) {
    const std::string found =
        runCommand("timeout 10 xdotool search --sync --name '^" + title + "$' 2>/dev/null");
    return std::strtoull(found.c_str(), nullptr, 10);
}

bool fileExists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

}  // namespace

pid_t startProcess(const std::vector<std::string>& argv, const std::string& outputFile) {
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    setenv("LC_ALL", "C.UTF-8", 1);
    const int out = open(outputFile.empty() ? "/dev/null" : outputFile.c_str(),
                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    std::vector<char*> args;
    for (const auto& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

bool waitForExit(pid_t pid, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::string runCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, n);
    }
    pclose(pipe);
    return output;
}

XClient::~XClient() {
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
}

bool XClient::focus() const {
    const std::string id = std::to_string(m_window);
    // Asked again while it has not worked: a window just mapped may not take it at once.
    for (int attempt = 0; attempt < 50; ++attempt) {
        runCommand("xdotool windowactivate " + id + " >/dev/null 2>&1");
        for (int check = 0; check < 10; ++check) {
            const auto focused =
                std::strtoull(runCommand("xdotool getwindowfocus").c_str(), nullptr, 10);
            if (focused == m_window) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    return false;
}

std::unique_ptr<XClient> startCatXterm(const std::string& titleStart,
                                       const std::string& outputFile) {
    const std::string title = uniqueTitle(titleStart);
    const std::string ready = outputFile + ".ready";
    unlink(ready.c_str());
    unlink(outputFile.c_str());
    const pid_t pid = startProcess(
        {"xterm", "-u8", "-T", title, "-e", "sh", "-c",
         "stty raw -echo && touch \"$1.ready\" && exec cat > \"$1\"", "sh", outputFile},
        "");
    const std::uint64_t window = waitForWindow(title);
    for (int attempt = 0; attempt < 500 && !fileExists(ready); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    unlink(ready.c_str());
    return std::make_unique<XClient>(pid, window);
}

std::string rawXtermBytes(std::u32string_view text) {
    std::u32string kept;
    for (char32_t ch : text) {
        if (ch != U'\n') {
            kept += ch;
        }
    }
    return text::toUtf8(kept);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string waitForBytes(const std::string& path, std::size_t size,
                         std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (readFile(path).size() < size && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return readFile(path);
}

std::unique_ptr<XClient> startXev(const std::string& titleStart, const std::string& outputFile) {
    const std::string title = uniqueTitle(titleStart);
    const pid_t pid = startProcess({"xev", "-name", title, "-event", "keyboard"}, outputFile);
    return std::make_unique<XClient>(pid, waitForWindow(title));
}

std::vector<XevKeyPress> parseXevKeyPresses(const std::string& xevOutput) {
    // KeyPress event, serial 28, ... state 0x4, keycode 38 (keysym 0x61, a), same_screen YES,
    static const std::regex keyPress(
        R"(KeyPress event,[^\n]*\n[^\n]*\n\s*state 0x([0-9a-fA-F]+), keycode \d+ \(keysym 0x[0-9a-fA-F]+, ([^)]+)\))");
    std::vector<XevKeyPress> presses;
    for (auto it = std::sregex_iterator(xevOutput.begin(), xevOutput.end(), keyPress);
         it != std::sregex_iterator(); ++it) {
        presses.push_back(
            {static_cast<unsigned>(std::stoul((*it)[1].str(), nullptr, 16)), (*it)[2].str()});
    }
    return presses;
}

}  // namespace keyloom::testing
