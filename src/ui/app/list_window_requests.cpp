#include "ui/app/list_window_requests.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>
#include <QSocketNotifier>

#include <chrono>
#include <cstring>
#include <optional>

#include "core/catalogue/file_system.h"

namespace keyloom::ui {
namespace {

constexpr timeval kConnectWait{1, 0};
constexpr std::chrono::seconds kGateWait{5};
constexpr int kBacklog = 50;

std::string socketPath(const std::string& keyloomFolder) {
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
    }
    QString display = qEnvironmentVariable("DISPLAY");
    display.replace(QRegularExpression("[^A-Za-z0-9.]"), "_");
    const QByteArray keyloomFolderId =
        QCryptographicHash::hash(QByteArray::fromStdString(keyloomFolder), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    return (folder + "/keyloom-" + QString::number(getuid()) + "-" + display + "-" +
            QString::fromLatin1(keyloomFolderId))
        .toStdString();
}

// The socket's address; nullopt for a path too long for one.
std::optional<sockaddr_un> addressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

const sockaddr* asSocketAddress(const sockaddr_un& address) {
    return reinterpret_cast<const sockaddr*>(&address);
}

// Asks the copy listening at `address`, if there is one, to open its list window.
bool askedRunningCopy(const sockaddr_un& address) {
    const int running = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (running < 0) {
        return false;
    }
    // A copy too busy to take the connection within a second counts as gone.
    setsockopt(running, SOL_SOCKET, SO_SNDTIMEO, &kConnectWait, sizeof kConnectWait);
    const bool asked = connect(running, asSocketAddress(address), sizeof address) == 0;
    close(running);
    return asked;
}

// A socket listening at `address` that only this user may connect to; -1 when it cannot be had.
int listenAt(const sockaddr_un& address) {
    const int listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listening < 0) {
        return -1;
    }
    unlink(address.sun_path);  // left by a copy that has ended
    if (bind(listening, asSocketAddress(address), sizeof address) != 0 ||
        chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || listen(listening, kBacklog) != 0) {
        close(listening);
        return -1;
    }
    return listening;
}

}  // namespace

std::unique_ptr<ListWindowRequests> ListWindowRequests::serveUnlessServed(
    const std::string& keyloomFolder) {
    const std::string path = socketPath(keyloomFolder);
    // Of two copies that start together, the second asks only once the first listens.
    const fs::FileLock gate(path + ".lock", kGateWait);
    const auto address = addressOf(path);
    if (address && askedRunningCopy(*address)) {
        return nullptr;
    }
    std::unique_ptr<ListWindowRequests> requests(new ListWindowRequests);
    // A copy that cannot listen runs all the same; later starts then run beside it.
    if (address) {
        requests->m_listening = listenAt(*address);
    }
    return requests;
}

ListWindowRequests::~ListWindowRequests() {
    m_notifier.reset();
    if (m_listening >= 0) {
        close(m_listening);
    }
}

void ListWindowRequests::serve(std::function<void()> openList) {
    m_openList = std::move(openList);
    if (m_listening < 0) {
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_listening, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { answer(); });
    answer();
}

void ListWindowRequests::answer() {
    for (int start; (start = accept4(m_listening, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        close(start);
        m_openList();
    }
}

}  // namespace keyloom::ui
