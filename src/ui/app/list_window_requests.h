#pragma once
// One copy of the program keeps the list window of a session (one user, X display and Keyloom
// folder): a start without command-line macros asks the copy that runs already to show and
// activate its list window, and ends. The copy that serves the session listens on a local
// socket in $XDG_RUNTIME_DIR; runs of command-line macros never touch it, so any number of them
// run beside it as before.

#include <QLocalServer>
#include <functional>
#include <memory>
#include <string>

namespace keyloom::ui {

class ListWindowRequests final {
public:
    // This copy now serves the session; nullptr when another copy already does, and has been
    // asked to open its list window.
    static std::unique_ptr<ListWindowRequests> serveUnlessServed(const std::string& keyloomFolder);

    // `openList` runs for each later start, and for those that came while this copy started.
    void serve(std::function<void()> openList);

private:
    ListWindowRequests() = default;

    QLocalServer m_server;
    std::function<void()> m_openList;
};

}  // namespace keyloom::ui
