/*
 * Plays the manager side of the X session protocol inside the test process, on one thread. The
 * constructor opens the ICE listeners, and the public calls then send a request and run the poll
 * loop in serveUntil() until a flag is set. Messages read there make libSM call the static
 * callbacks, which get the Impl as their data pointer and set its flags. Nothing is served between
 * those calls, so a client's messages wait until the next one. waitForClient() comes first,
 * because checkpoint() and die() return false while no client is known.
 */
#include "e2e/session_manager.h"

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <poll.h>
#include <signal.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace keyloom::testing {

struct SessionManager::Impl {
    // Stays null when listening failed, which the destructor checks before freeing.
    IceListenObj* listeners = nullptr;
    int listenerCount = 0;
    std::string networkIds;
    // Accepted ICE connections, owned here: closed when reading fails, otherwise in the
    // destructor.
    std::vector<IceConn> connections;
    // The session client on one of the connections; null before one arrives and after it has gone.
    SmsConn client = nullptr;
    bool registered = false;
    bool saveDone = false;
    // Set by the client's close message or by the loss of its connection, so either ends a wait.
    bool closed = false;

    // Serves connections and messages until `done` holds or the time is up.
    bool serveUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
    void accept(IceListenObj listener);
};

namespace {

using Impl = SessionManager::Impl;

Impl& managerOf(SmPointer data) {
    return *static_cast<Impl*>(data);
}

void ignoreIoError(IceConn) {}  // the failed call returns an error instead of exit()

Bool acceptAnyHost(char*) {
    return True;  // the test's own clients, on this machine
}

// An id from an earlier session is dropped and each client gets a fresh one. Both strings are
// malloc'd and freed here.
Status registerClient(SmsConn conn, SmPointer data, char* previousId) {
    std::free(previousId);
    char* id = SmsGenerateClientID(conn);
    SmsRegisterClientReply(conn, id);
    std::free(id);
    managerOf(data).registered = true;
    return 1;
}

void interactRequest(SmsConn conn, SmPointer, int) {
    SmsInteract(conn);
}

void interactDone(SmsConn, SmPointer, Bool) {}

void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

// Phase 2 is for clients that must save after the others; only one client is tracked, so it may go
// ahead at once.
void saveYourselfPhase2Request(SmsConn conn, SmPointer) {
    SmsSaveYourselfPhase2(conn);
}

void saveYourselfDone(SmsConn, SmPointer data, Bool) {
    managerOf(data).saveDone = true;
}

// SmsCleanUp frees the session object, so the pointer to it is cleared too. The ICE connection
// beneath stays in the list and is closed separately.
void closeConnection(SmsConn conn, SmPointer data, int count, char** reasons) {
    SmFreeReasons(count, reasons);
    SmsCleanUp(conn);
    managerOf(data).client = nullptr;
    managerOf(data).closed = true;
}

// The callback owns the properties and their array. None are kept, which is why getProperties
// answers with an empty list.
void setProperties(SmsConn, SmPointer, int count, SmProp** properties) {
    for (int i = 0; i < count; ++i) {
        SmFreeProperty(properties[i]);
    }
    std::free(properties);
}

void deleteProperties(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i) {
        std::free(names[i]);
    }
    std::free(names);
}

void getProperties(SmsConn conn, SmPointer) {
    SmsReturnProperties(conn, 0, nullptr);
}

// Runs when a client opens the session protocol, before it registers. The mask has to name each
// callback filled in below.
Status newClient(SmsConn conn, SmPointer data, unsigned long* mask, SmsCallbacks* callbacks,
                 char**) {
    managerOf(data).client = conn;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    callbacks->register_client = {registerClient, data};
    callbacks->interact_request = {interactRequest, data};
    callbacks->interact_done = {interactDone, data};
    callbacks->save_yourself_request = {saveYourselfRequest, data};
    callbacks->save_yourself_phase2_request = {saveYourselfPhase2Request, data};
    callbacks->save_yourself_done = {saveYourselfDone, data};
    callbacks->close_connection = {closeConnection, data};
    callbacks->set_properties = {setProperties, data};
    callbacks->delete_properties = {deleteProperties, data};
    callbacks->get_properties = {getProperties, data};
    return 1;
}

}  // namespace

void SessionManager::Impl::accept(IceListenObj listener) {
    IceAcceptStatus status;
    IceConn conn = IceAcceptConnection(listener, &status);
    if (conn == nullptr) {
        return;
    }
    // The new connection is still pending: its handshake messages must be processed here until it
    // is accepted or refused.
    while (IceConnectionStatus(conn) == IceConnectPending) {
        if (IceProcessMessages(conn, nullptr, nullptr) == IceProcessMessagesIOError) {
            IceCloseConnection(conn);
            return;
        }
    }
    if (IceConnectionStatus(conn) == IceConnectAccepted) {
        connections.push_back(conn);
    } else {
        IceCloseConnection(conn);
    }
}

bool SessionManager::Impl::serveUntil(const std::function<bool()>& done,
                                      std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the time, so one that already holds succeeds even with a zero
    // timeout.
    while (!done()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        std::vector<pollfd> fds;
        for (int i = 0; i < listenerCount; ++i) {
            fds.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        }
        for (IceConn conn : connections) {
            fds.push_back({IceConnectionNumber(conn), POLLIN, 0});
        }
        // Sleeps 50 ms at most, or less near the deadline: with 20 ms left it waits 20. A timeout
        // or an interrupted poll goes back to test the condition and the deadline again.
        if (poll(fds.data(), fds.size(), static_cast<int>(std::min<long>(left.count(), 50))) <= 0) {
            continue;
        }
        std::vector<IceConn> open;
        for (std::size_t i = 0; i < connections.size(); ++i) {
            IceConn conn = connections[i];
            // Listeners come first in `fds`: with two of them, connection 0 is at index 2.
            if (fds[listenerCount + i].revents != 0 &&
                IceProcessMessages(conn, nullptr, nullptr) == IceProcessMessagesIOError) {
                // The client went away without a close message. Its session object is cleaned up
                // while the ICE connection under it still exists.
                if (client != nullptr && SmsGetIceConnection(client) == conn) {
                    SmsCleanUp(client);
                    client = nullptr;
                    closed = true;
                }
                IceCloseConnection(conn);
                continue;
            }
            open.push_back(conn);
        }
        // Must come before accepting, since accept() appends to this list.
        connections = open;
        // Only now: a connection accepted before would have no place in `fds`.
        for (int i = 0; i < listenerCount; ++i) {
            if (fds[i].revents != 0) {
                accept(listeners[i]);
            }
        }
    }
    return true;
}

SessionManager::SessionManager() : m_impl(std::make_unique<Impl>()) {
    // Xlib's ICE library would otherwise exit the process when a connection breaks.
    IceSetIOErrorHandler(ignoreIoError);
    signal(SIGPIPE, SIG_IGN);  // a client that has gone is an answer, not the test's end
    char error[256] = "";
    char vendor[] = "keyloom-test";
    char release[] = "1";
    // If either step fails, networkIds stays empty and environment() returns an empty string.
    if (!SmsInitialize(vendor, release, newClient, m_impl.get(), acceptAnyHost, sizeof error,
                       error) ||
        !IceListenForConnections(&m_impl->listenerCount, &m_impl->listeners, sizeof error, error)) {
        return;
    }
    for (int i = 0; i < m_impl->listenerCount; ++i) {
        // The procedure given to SmsInitialize covers the session protocol; the ICE connection
        // setup beneath it needs its own on each listener.
        IceSetHostBasedAuthProc(m_impl->listeners[i], acceptAnyHost);
    }
    char* ids = IceComposeNetworkIdList(m_impl->listenerCount, m_impl->listeners);
    m_impl->networkIds = ids;
    std::free(ids);
}

SessionManager::~SessionManager() {
    for (IceConn conn : m_impl->connections) {
        IceCloseConnection(conn);
    }
    if (m_impl->listeners != nullptr) {
        IceFreeListenObjs(m_impl->listenerCount, m_impl->listeners);
    }
}

std::string SessionManager::environment() const {
    return m_impl->networkIds.empty() ? "" : "SESSION_MANAGER=" + m_impl->networkIds;
}

bool SessionManager::waitForClient(std::chrono::milliseconds timeout) {
    return m_impl->serveUntil([this] { return m_impl->registered; }, timeout);
}

bool SessionManager::checkpoint(std::chrono::milliseconds timeout) {
    if (m_impl->client == nullptr) {
        return false;
    }
    // Cleared before asking, so that an earlier checkpoint's answer does not count for this one.
    m_impl->saveDone = false;
    SmsSaveYourself(m_impl->client, SmSaveBoth, False, SmInteractStyleNone, False);
    // A client that closes instead of saving ends the wait early, and the result is then false.
    return m_impl->serveUntil([this] { return m_impl->saveDone || m_impl->closed; }, timeout) &&
           m_impl->saveDone;
}

bool SessionManager::die(std::chrono::milliseconds timeout) {
    if (m_impl->client == nullptr) {
        return false;
    }
    SmsDie(m_impl->client);
    return m_impl->serveUntil([this] { return m_impl->closed; }, timeout);
}

}  // namespace keyloom::testing
