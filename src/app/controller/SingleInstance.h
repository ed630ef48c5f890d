#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace kestro {

// One Kestro per home. Two on one home would write the same log and lists (the last
// writer wins) and the second would take the first one's crash flag for a crash. The
// first launch holds a lock in the data folder (so that any launch on this home finds
// it, whatever its runtime folder) and listens on a local socket in its runtime
// folder, whose path it notes beside the lock; a later launch asks it through that
// socket to bring its window to the front, and ends. Only the same user can reach the
// socket: the runtime folder is the user's alone (0700), and the peer's user id is
// checked as well.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Takes the lock "Kestro.lock" in `dataFolder` (made when missing), or finds it
    // held by a live process. A lock left by a process that has died is taken over.
    SingleInstance(const QString& dataFolder, const QString& runtimeFolder);
    ~SingleInstance() override;

    // The files of the running instance in the data folder, which a factory reset
    // leaves in place.
    static QString lockFileName() { return QStringLiteral("Kestro.lock"); }
    static QString socketNoteName() { return QStringLiteral("Kestro.instance"); }

    // False when another Kestro holds the lock. True also when no lock can be made (a
    // folder that cannot be written): running then loses less than refusing to.
    bool isFirst() const { return first_; }
    // Whatever stood at the lock's place and was no lock (a link, a folder, a file of
    // other bytes) is moved aside first; this is where it went.
    const QString& movedAside() const { return movedAside_; }

    // For the first: runs `bringToFront` whenever a later launch asks.
    void listen(std::function<void()> bringToFront);

    // For a later launch: asks the first to come to the front; false when it did not
    // answer within `timeoutMs` (it hangs, or listens nowhere this launch can reach).
    bool askFirstToComeToFront(int timeoutMs) const;

private:
    void answerConnections();
    bool takeLock();

    QString dataFolder_;
    QString socketPath_;
    QString movedAside_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    std::function<void()> bringToFront_;
    bool first_ = true;
};

}  // namespace kestro
