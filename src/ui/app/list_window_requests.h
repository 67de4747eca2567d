#pragma once
// One copy of the program keeps the list window of a session (one user, X display and Keyloom
// folder): a start without command-line macros asks the copy that runs already to show and
// activate its list window, and ends. The copy that serves the session listens on a local
// socket in $XDG_RUNTIME_DIR; runs of command-line macros never touch it, so any number of them
// run beside it as before. A connection is the whole request: nothing is sent on it.

#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

namespace keyloom::ui {

class ListWindowRequests final {
public:
    // This copy now serves the session; nullptr when another copy already does, and has been
    // asked to open its list window.
    static std::unique_ptr<ListWindowRequests> serveUnlessServed(const std::string& keyloomFolder);
    ~ListWindowRequests();

    // `openList` runs for each later start, and for those that came while this copy started.
    void serve(std::function<void()> openList);

private:
    ListWindowRequests() = default;
    void answer();

    int m_listening = -1;  // the socket, -1 when it could not listen
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::function<void()> m_openList;
};

}  // namespace keyloom::ui
