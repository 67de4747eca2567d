#include "ui/app/list_window_requests.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QRegularExpression>

#include <chrono>

#include "core/catalogue/file_system.h"

namespace keyloom::ui {
namespace {

constexpr int kConnectMs = 1000;
constexpr std::chrono::seconds kGateWait{5};

QString socketPath(const std::string& keyloomFolder) {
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
    return folder + "/keyloom-" + QString::number(getuid()) + "-" + display + "-" +
           QString::fromLatin1(keyloomFolderId);
}

}  // namespace

std::unique_ptr<ListWindowRequests> ListWindowRequests::serveUnlessServed(
    const std::string& keyloomFolder) {
    const QString path = socketPath(keyloomFolder);
    // Of two copies that start together, the second asks only once the first listens.
    const fs::FileLock gate(path.toStdString() + ".lock", kGateWait);
    QLocalSocket running;
    running.connectToServer(path);
    if (running.waitForConnected(kConnectMs)) {
        running.disconnectFromServer();  // the connection is the request
        return nullptr;
    }
    std::unique_ptr<ListWindowRequests> requests(new ListWindowRequests);
    requests->m_server.setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(path);  // left by a copy that has ended
    // A copy that cannot listen runs all the same; later starts then run beside it.
    requests->m_server.listen(path);
    return requests;
}

void ListWindowRequests::serve(std::function<void()> openList) {
    m_openList = std::move(openList);
    const auto answer = [this] {
        while (QLocalSocket* start = m_server.nextPendingConnection()) {
            start->deleteLater();
            m_openList();
        }
    };
    QObject::connect(&m_server, &QLocalServer::newConnection, &m_server, answer);
    answer();
}

}  // namespace keyloom::ui
