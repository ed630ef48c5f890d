#include "app/controller/SingleInstance.h"

#include "app/storage/AtomicFiles.h"
#include "app/storage/BoundedReads.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>

#include <fcntl.h>
#include <sys/file.h>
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

// Whether some process holds the lock file's own lock (QLockFile takes one on the file
// it made, for as long as it runs).
bool isHeldByAProcess(const QString& path) {
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    const bool held = flock(descriptor, LOCK_EX | LOCK_NB) != 0;
    ::close(descriptor);
    return held;
}

}  // namespace

SingleInstance::SingleInstance(const QString& dataFolder, const QString& runtimeFolder) : dataFolder_(dataFolder) {
    if (dataFolder.isEmpty() || !QDir().mkpath(dataFolder)) {
        return;
    }
    // Named for the home, so that two homes sharing a runtime folder never share a socket.
    if (!runtimeFolder.isEmpty() && QFileInfo(runtimeFolder).isDir()) {
        const QByteArray home =
            QCryptographicHash::hash(QFile::encodeName(QDir(dataFolder).absolutePath()), QCryptographicHash::Sha1)
                .toHex()
                .left(12);
        socketPath_ = QDir(runtimeFolder)
                          .filePath(QStringLiteral("Kestro-") + QString::fromLatin1(home) + QStringLiteral(".socket"));
    }
    first_ = takeLock();
}

SingleInstance::~SingleInstance() {
    if (lock_ != nullptr && lock_->isLocked()) {
        QFile::remove(QDir(dataFolder_).filePath(socketNoteName()));
    }
}

// QLockFile makes its file exclusively, which never opens a link; but it reads a lock
// it finds through one, and waits forever on a file in its place that no lock wrote.
bool SingleInstance::takeLock() {
    const QString path = QDir(dataFolder_).filePath(lockFileName());
    const EntryKind kind = entryKind(path);
    if (kind != EntryKind::missing && kind != EntryKind::regular) {
        movedAside_ = moveAside(path);
    }
    lock_ = std::make_unique<QLockFile>(path);
    // A lock is stale only when its process is gone, however old it is.
    lock_->setStaleLockTime(0);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (lock_->tryLock(100)) {
            return true;
        }
        if (lock_->error() != QLockFile::LockFailedError) {
            return true;  // no lock can be made here
        }
        qint64 pid = 0;
        QString host;
        QString application;
        if (lock_->getLockInfo(&pid, &host, &application) || isHeldByAProcess(path)) {
            return false;
        }
        // Bytes no lock wrote, or none (a run killed as it made the file), and no
        // process holding it: nobody's lock.
        if (QFileInfo(path).size() == 0) {
            QFile::remove(path);
        } else {
            movedAside_ = moveAside(path);
        }
    }
    return false;
}

void SingleInstance::listen(std::function<void()> bringToFront) {
    if (lock_ == nullptr || !lock_->isLocked() || socketPath_.isEmpty()) {
        return;
    }
    bringToFront_ = std::move(bringToFront);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock, a socket file there is one a dead instance left behind.
    QLocalServer::removeServer(socketPath_);
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::answerConnections);
    if (server_->listen(socketPath_)) {
        // A later launch with another runtime folder finds the socket through this note.
        writeFileAtomically(QDir(dataFolder_).filePath(socketNoteName()), QFile::encodeName(socketPath_) + '\n');
    }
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
    // The first's own note of its socket, else where this launch would listen.
    QString path = socketPath_;
    const BoundedRead note = readRegularFile(QDir(dataFolder_).filePath(socketNoteName()), 4096);
    if (note.outcome == ReadOutcome::read && !note.bytes.trimmed().isEmpty()) {
        path = QFile::decodeName(note.bytes.trimmed());
    }
    if (path.isEmpty()) {
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(path);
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
