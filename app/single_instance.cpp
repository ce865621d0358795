#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QLocalSocket>

#include <sys/socket.h>
#include <unistd.h>

#include "base/os.h"

namespace zanvio::app {

namespace {

// Whether the other end of a connected local socket runs as this user.
bool peerIsThisUser(qintptr descriptor) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    return descriptor >= 0 &&
           ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::getuid();
}

}  // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {
    // In the user's own runtime folder, where no other user can listen first.
    const auto folder = OperatingSystem::runtimeDirectory();
    if (!folder) {
        return;
    }
    const QByteArray home = QByteArray::fromStdString(OperatingSystem::environment().home.string());
    const QByteArray digest = QCryptographicHash::hash(home, QCryptographicHash::Sha1).toHex().left(12);
    name_ = QString::fromStdString((*folder / ("zanvio-app-" + digest.toStdString())).string());
}

bool SingleInstance::handOver(const QString& request) {
    if (name_.isEmpty()) {
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(500) || !peerIsThisUser(socket.socketDescriptor())) {
        return false;
    }
    socket.write(request.toUtf8() + '\n');
    socket.flush();
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return true;
}

void SingleInstance::listen(std::function<void(const QString&)> handler) {
    if (name_.isEmpty()) {
        return;
    }
    // A name left by a crashed instance would block listening.
    QLocalServer::removeServer(name_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(name_);
    connect(&server_, &QLocalServer::newConnection, this, [this, handler = std::move(handler)] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            if (!peerIsThisUser(socket->socketDescriptor())) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            connect(socket, &QLocalSocket::readyRead, socket, [socket, handler] {
                while (socket->canReadLine()) {
                    // Only the first line counts; requests are short words.
                    handler(QString::fromUtf8(socket->readLine(64)).trimmed());
                }
            });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

}  // namespace zanvio::app
