#pragma once
// A session manager of the test's own (XSMP over ICE, the protocol Qt's session support speaks):
// a client started with `environment()` registers with it, and the test asks that client to
// save its state (a checkpoint) and to die, as a desktop session does.

#include <chrono>
#include <memory>
#include <string>

namespace keyloom::testing {

class SessionManager final {
public:
    SessionManager();
    ~SessionManager();
    SessionManager(const SessionManager&) = delete;
    SessionManager& operator=(const SessionManager&) = delete;

    // "SESSION_MANAGER=..." for the client; empty when listening failed.
    std::string environment() const;

    // Each serves the protocol until what it waits for happens, or `timeout` passes.
    bool waitForClient(std::chrono::milliseconds timeout);
    // A checkpoint: save, without ending the session; true when the client reported done.
    bool checkpoint(std::chrono::milliseconds timeout);
    // The end of the session for the client; true when it closed the connection.
    bool die(std::chrono::milliseconds timeout);

    struct Impl;  // named here for the protocol's callbacks

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace keyloom::testing
