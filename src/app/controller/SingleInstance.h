#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace kestro {

// One Kestro per user. Two on one home would write the same log and lists (the last
// writer wins) and the second would take the first one's crash flag for a crash. The
// first launch holds a lock in the user's runtime folder and listens on a local socket
// beside it; a later launch asks it through that socket to bring its window to the
// front, and ends. Only the same user can reach the socket: the runtime folder is the
// user's alone (0700), and the peer's user id is checked as well.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Takes the lock in `runtimeFolder` ("Kestro.lock"), or finds it taken by a live
    // process. A lock left by a process that has died is taken over.
    explicit SingleInstance(const QString& runtimeFolder);
    ~SingleInstance() override;

    // False when another Kestro holds the lock. True also when no lock can be made (no
    // runtime folder, or one that cannot be written): running then loses less than
    // refusing to.
    bool isFirst() const { return first_; }

    // For the first: runs `bringToFront` whenever a later launch asks.
    void listen(std::function<void()> bringToFront);

    // For a later launch: asks the first to come to the front; false when it did not
    // answer within `timeoutMs` (it hangs, or listens nowhere).
    bool askFirstToComeToFront(int timeoutMs) const;

private:
    void answerConnections();

    QString socketPath_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    std::function<void()> bringToFront_;
    bool first_ = true;
};

}  // namespace kestro
