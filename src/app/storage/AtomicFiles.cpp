#include "app/storage/AtomicFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextDocument>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kestro {

namespace {

std::atomic<int> injectedFailures{0};

bool takeInjectedFailure() {
    int left = injectedFailures.load();
    while (left > 0 && !injectedFailures.compare_exchange_weak(left, left - 1)) {}
    return left > 0;
}

bool failWith(int error, QString* reason) {
    if (reason != nullptr) {
        *reason = QString::fromLocal8Bit(std::strerror(error));
    }
    return false;
}

bool writeAll(int descriptor, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t count = ::write(descriptor, data, static_cast<std::size_t>(size));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            if (count == 0) {
                errno = EIO;
            }
            return false;
        }
        data += count;
        size -= count;
    }
    return true;
}

// A new hidden file beside `target` ("Kestro.json" gets ".Kestro.json-a1B2c3"),
// created exclusively: a link or anything else already at the chosen name is never
// opened. New files get the usual mode less the user's umask, as any program's.
int createBeside(const QByteArray& target, QByteArray& temporary) {
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : target.left(slash);
    const QByteArray name = target.mid(slash + 1);
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 64; ++attempt) {
        QByteArray suffix(6, 'x');
        for (char& letter : suffix) {
            letter = kLetters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof kLetters - 1))];
        }
        temporary = folder + "/." + name + '-' + suffix;
        const int descriptor =
            ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    errno = EEXIST;
    return -1;
}

// So that the rename itself survives a power cut, not only the bytes.
void flushFolderOf(const QByteArray& target) {
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        fsync(descriptor);
        ::close(descriptor);
    }
}

// Swaps two existing entries in one step; false where the system or file system
// cannot (then nothing moved).
bool exchangePaths(const QString& a, const QString& b) {
#ifdef RENAME_EXCHANGE
    return renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD, QFile::encodeName(b).constData(),
                     RENAME_EXCHANGE) == 0;
#else
    (void)a;
    (void)b;
    return false;
#endif
}

// A link is removed itself, never what it points to.
bool removeEntry(const QString& path) {
    return entryKind(path) == EntryKind::folder ? QDir(path).removeRecursively() : QFile::remove(path);
}

// Where the target cannot be swapped: the old entry goes aside, the new one in, and
// the old one back when that fails. A kill between the two renames leaves no bundle.
bool replaceInSteps(const QString& staging, const QString& path) {
    const QString old = staging + QStringLiteral(".old");
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(old).constData()) != 0) {
        return false;
    }
    if (std::rename(QFile::encodeName(staging).constData(), QFile::encodeName(path).constData()) != 0) {
        std::rename(QFile::encodeName(old).constData(), QFile::encodeName(path).constData());
        return false;
    }
    removeEntry(old);
    return true;
}

}  // namespace

void failNextAtomicWrites(int count) { injectedFailures = count; }

EntryKind entryKind(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
        return EntryKind::missing;
    }
    if (S_ISLNK(status.st_mode)) {
        return EntryKind::link;
    }
    return S_ISREG(status.st_mode)   ? EntryKind::regular
           : S_ISDIR(status.st_mode) ? EntryKind::folder
                                     : EntryKind::other;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* reason) {
    const QByteArray target = QFile::encodeName(path);
    struct stat old {};
    const bool hadOld = ::lstat(target.constData(), &old) == 0;
    if (hadOld && S_ISDIR(old.st_mode)) {
        return failWith(EISDIR, reason);
    }
    QByteArray temporary;
    const int descriptor = createBeside(target, temporary);
    if (descriptor < 0) {
        return failWith(errno, reason);
    }
    // A file of the user's own that was private stays private.
    if (hadOld && S_ISREG(old.st_mode)) {
        fchmod(descriptor, old.st_mode & 07777);
    }
    bool written = false;
    if (takeInjectedFailure()) {
        writeAll(descriptor, bytes.constData(), bytes.size() / 2);
        errno = ENOSPC;
    } else {
        // The bytes reach the disk before the name does: a crash never leaves a named,
        // empty file.
        written = writeAll(descriptor, bytes.constData(), bytes.size()) && fsync(descriptor) == 0;
    }
    const int writeError = errno;
    const bool closed = ::close(descriptor) == 0;
    if (!written || !closed) {
        const int error = written ? errno : writeError;
        ::unlink(temporary.constData());
        return failWith(error, reason);
    }
    if (std::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return failWith(error, reason);
    }
    flushFolderOf(target);
    return true;
}

// The bundle is built in a hidden folder beside the target, then swapped with the old
// bundle in one step (or renamed in when there is none), and the old one dropped.
bool writeRichTextBundle(const QString& path, const QTextDocument& document) {
    const QFileInfo target(path);
    QTemporaryDir staging(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral("-XXXXXX"));
    if (!staging.isValid() || !writeFileAtomically(staging.filePath(QString::fromLatin1(richTextBundleDocumentName())),
                                                   document.toHtml().toUtf8())) {
        return false;
    }
    const bool hadOld = entryKind(path) != EntryKind::missing;
    if (hadOld && exchangePaths(staging.path(), path)) {
        // The staging path now holds the old bundle, which the staging folder removes.
        if (entryKind(staging.path()) != EntryKind::folder) {
            staging.setAutoRemove(false);
            QFile::remove(staging.path());
        }
        return true;
    }
    const bool replaced =
        hadOld ? replaceInSteps(staging.path(), path)
               : std::rename(QFile::encodeName(staging.path()).constData(), QFile::encodeName(path).constData()) == 0;
    if (replaced) {
        staging.setAutoRemove(false);
    }
    return replaced;
}

QString moveAside(const QString& path) {
    const QString stamped =
        path + QLatin1Char('.') + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString aside = stamped;
    for (int count = 2; entryKind(aside) != EntryKind::missing; ++count) {
        aside = stamped + QLatin1Char('-') + QString::number(count);
    }
    return std::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0 ? aside
                                                                                                       : QString();
}

bool writeBundleDocument(const QString& bundlePath, const QByteArray& html, QString* reason, QString* movedAside) {
    const EntryKind kind = entryKind(bundlePath);
    if (kind != EntryKind::missing && kind != EntryKind::folder) {
        const QString aside = moveAside(bundlePath);
        if (aside.isEmpty()) {
            return failWith(errno, reason);
        }
        if (movedAside != nullptr) {
            *movedAside = aside;
        }
    }
    if (!QDir().mkpath(bundlePath)) {
        return failWith(errno != 0 ? errno : EACCES, reason);
    }
    return writeFileAtomically(QDir(bundlePath).filePath(QString::fromLatin1(richTextBundleDocumentName())), html,
                               reason);
}

}  // namespace kestro
