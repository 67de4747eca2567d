#pragma once
// An X server of a test's own, without a window manager: Xvfb on a display number that the
// server itself found free (-displayfd), so that it never meets a display in use.

#include <chrono>
#include <memory>
#include <string>

#include "support/process.h"
#include "support/temp_dir.h"

namespace keyloom::testing {

class PrivateXServer final {
public:
    // Starts the server and waits until it accepts clients; throws std::runtime_error, with
    // the server's own output, when it did not within `timeout`.
    explicit PrivateXServer(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    ~PrivateXServer();  // ends the server
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // The display name, ":N".
    const std::string& name() const { return m_name; }

private:
    TempDir m_dir;
    std::unique_ptr<Process> m_server;
    std::string m_name;
};

}  // namespace keyloom::testing
