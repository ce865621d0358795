#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QLocalSocket>

#include <unistd.h>

#include "base/os.h"

namespace zanvio::app {

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {
    const QByteArray home = QByteArray::fromStdString(OperatingSystem::environment().home.string());
    const QByteArray digest = QCryptographicHash::hash(home, QCryptographicHash::Sha1).toHex().left(12);
    name_ = QStringLiteral("zanvio-app-%1-%2").arg(getuid()).arg(QString::fromLatin1(digest));
}

bool SingleInstance::handOver(const QString& request) {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(500)) {
        return false;
    }
    socket.write(request.toUtf8() + '\n');
    socket.flush();
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return true;
}

void SingleInstance::listen(std::function<void(const QString&)> handler) {
    // A name left by a crashed instance would block listening.
    QLocalServer::removeServer(name_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(name_);
    connect(&server_, &QLocalServer::newConnection, this, [this, handler = std::move(handler)] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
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
