#include "app/controller/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>

#include <sys/socket.h>
#include <unistd.h>

namespace kestro {

namespace {

const QByteArray kRequest = "front\n";
const QByteArray kAnswer = "done\n";

// The user id of the process at the other end of a connected local socket.
bool peerIsThisUser(const QLocalSocket& socket) {
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    const auto descriptor = static_cast<int>(socket.socketDescriptor());
    return getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && credentials.uid == getuid();
}

}  // namespace

SingleInstance::SingleInstance(const QString& runtimeFolder) {
    if (runtimeFolder.isEmpty() || !QDir(runtimeFolder).exists()) {
        return;
    }
    const QDir folder(runtimeFolder);
    socketPath_ = folder.filePath(QStringLiteral("Kestro.socket"));
    lock_ = std::make_unique<QLockFile>(folder.filePath(QStringLiteral("Kestro.lock")));
    // A lock is stale only when its process is gone, however old it is.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(100)) {
        first_ = lock_->error() != QLockFile::LockFailedError;
    }
}

SingleInstance::~SingleInstance() = default;

void SingleInstance::listen(std::function<void()> bringToFront) {
    if (lock_ == nullptr || !lock_->isLocked()) {
        return;
    }
    bringToFront_ = std::move(bringToFront);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock, a socket file there is one a dead instance left behind.
    QLocalServer::removeServer(socketPath_);
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::answerConnections);
    server_->listen(socketPath_);
}

void SingleInstance::answerConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        // A request is one short line; anything longer is not one of ours.
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kRequest.size()) {
                    socket->abort();
                }
                return;
            }
            if (socket->readLine(kRequest.size() + 1) == kRequest) {
                bringToFront_();
                socket->write(kAnswer);
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}

bool SingleInstance::askFirstToComeToFront(int timeoutMs) const {
    if (socketPath_.isEmpty()) {
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    socket.write(kRequest);
    if (!socket.waitForBytesWritten(timeoutMs)) {
        return false;
    }
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs)) {
            return false;
        }
    }
    return socket.readLine(kAnswer.size() + 1) == kAnswer;
}

}  // namespace kestro
