/*
 * Starts Xvfb, waits until it has reported its display number in a temporary file and makes the
 * display name from it; the destructor ends the server.
 */
#include "support/x_server.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <stdexcept>

namespace keyloom::testing {

PrivateXServer::PrivateXServer(std::chrono::milliseconds timeout) {
    // Xvfb writes the number it took, and a line end, on this descriptor once it listens.
    const std::string numberFile = m_dir.file("display");
    // Opened without O_CLOEXEC, since the server must inherit the descriptor under the number
    // given on its command line.
    const int numberFd = open(numberFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (numberFd < 0) {
        throw std::runtime_error("cannot create " + numberFile);
    }
    m_server = std::make_unique<Process>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(numberFd), "-screen", "0",
                                 "640x480x24", "-nolisten", "tcp"},
        std::vector<std::string>{}, m_dir.file("xvfb.log"));
    close(numberFd);
    // The line end comes last: "9" may be the start of "99\n", so only a finished line counts.
    const auto reported = [&] {
        const std::string number = m_dir.read("display");
        return !number.empty() && number.back() == '\n';
    };
    // A server that has ended cuts the wait short, so what ended it is checked again below.
    eventually([&] { return reported() || !m_server->running(); }, timeout);
    if (!reported()) {
        const std::string why = m_server->running() ? "reported no display within " +
                                                          std::to_string(timeout.count()) + " ms"
                                                    : "ended without reporting a display";
        throw std::runtime_error("Xvfb " + why + ": " + m_dir.read("xvfb.log"));
    }
    const std::string number = m_dir.read("display");
    // Drops the line end: "99\n" gives ":99".
    m_name = ":" + number.substr(0, number.size() - 1);
}

PrivateXServer::~PrivateXServer() {
    m_server->signal(SIGTERM);
    m_server->waitFor(std::chrono::seconds(5));  // then killed as its handle goes
}

}  // namespace keyloom::testing
