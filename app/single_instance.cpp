#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QLocalSocket>
#include <QThread>

#include <sys/socket.h>
#include <unistd.h>

#include "base/log.h"
#include "base/os.h"

namespace zanvio::app {

namespace {

// A second start may come while the first is still starting: it tries this long to reach it.
constexpr int kHandOverAttempts = 10;
constexpr int kHandOverWaitMilliseconds = 500;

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

bool SingleInstance::claim() {
    if (name_.isEmpty()) {
        return true;  // no private folder for a socket: nothing to share
    }
    // Held for the whole run, so only the owner ever listens on the name, or removes it.
    const std::string lock = name_.toStdString() + ".lock";
    FileLock::Refusal refusal;
    ownership_ = FileLock::acquire(lock, 0.0, &refusal);
    if (!ownership_ && !refusal.heldElsewhere) {
        logWarning("zanvio-app: later starts cannot reach this one: cannot lock " + lock + ": " + refusal.reason);
        name_.clear();
        return true;
    }
    return ownership_ != nullptr;
}

bool SingleInstance::handOver(const QString& request) {
    if (name_.isEmpty()) {
        return false;
    }
    QLocalSocket socket;
    for (int attempt = 0; attempt < kHandOverAttempts; ++attempt) {
        socket.connectToServer(name_);
        if (socket.waitForConnected(kHandOverWaitMilliseconds)) {
            break;
        }
        QThread::msleep(kHandOverWaitMilliseconds);
    }
    if (socket.state() != QLocalSocket::ConnectedState || !peerIsThisUser(socket.socketDescriptor())) {
        return false;
    }
    socket.write(request.toUtf8() + '\n');
    socket.flush();
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return true;
}

void SingleInstance::listen(std::function<void(const QString&)> handler) {
    if (name_.isEmpty() || !ownership_) {
        return;
    }
    // A name left by a crashed owner would block listening; a running owner holds the lock.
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
