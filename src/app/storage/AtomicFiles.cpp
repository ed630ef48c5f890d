#include "app/storage/AtomicFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextDocument>

#include <fcntl.h>
#include <unistd.h>
#include <atomic>
#include <cstdio>

namespace kestro {

namespace {

std::atomic<int> injectedFailures{0};

bool takeInjectedFailure() {
    int left = injectedFailures.load();
    while (left > 0 && !injectedFailures.compare_exchange_weak(left, left - 1)) {}
    return left > 0;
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
    const QFileInfo entry(path);
    return entry.isDir() && !entry.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
}

// Where the target cannot be swapped: the old entry goes aside, the new one in, and
// the old one back when that fails. A kill between the two renames leaves no bundle.
bool replaceInSteps(const QString& staging, const QString& path) {
    const QString old = staging + QStringLiteral(".old");
    if (!QDir().rename(path, old)) {
        return false;
    }
    if (!QDir().rename(staging, path)) {
        QDir().rename(old, path);
        return false;
    }
    removeEntry(old);
    return true;
}

// QSaveFile writes to a link's target; a temporary file renamed over the link
// replaces the link itself.
bool replaceLinkAtomically(const QString& path, const QByteArray& bytes) {
    const QFileInfo link(path);
    QTemporaryFile file(link.absolutePath() + QStringLiteral("/.") + link.fileName() + QStringLiteral("-XXXXXX"));
    if (!file.open()) {
        return false;
    }
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const bool failed = takeInjectedFailure();
    if (failed || file.write(bytes) != bytes.size() || !file.flush() || fsync(file.handle()) != 0) {
        return false;
    }
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0) {
        return false;
    }
    file.setAutoRemove(false);
    return true;
}

}  // namespace

void failNextAtomicWrites(int count) { injectedFailures = count; }

bool writeFileAtomically(const QString& path, const QByteArray& bytes) {
    if (QFileInfo(path).isSymLink()) {
        return replaceLinkAtomically(path, bytes);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (takeInjectedFailure()) {
        file.write(bytes.left(bytes.size() / 2));
        file.cancelWriting();
        return false;
    }
    // Flushed here because commit() puts the file in place even when its own flush
    // failed (a full disk gave an empty file).
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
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
    const bool hadOld = target.exists() || target.isSymLink();
    if (hadOld && exchangePaths(staging.path(), path)) {
        // The staging path now holds the old bundle, which the staging folder removes.
        const QFileInfo old(staging.path());
        if (old.isSymLink() || !old.isDir()) {
            staging.setAutoRemove(false);
            QFile::remove(staging.path());
        }
        return true;
    }
    const bool replaced = hadOld ? replaceInSteps(staging.path(), path) : QDir().rename(staging.path(), path);
    if (replaced) {
        staging.setAutoRemove(false);
    }
    return replaced;
}

QString moveAside(const QString& path) {
    const QString stamped =
        path + QLatin1Char('.') + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString aside = stamped;
    for (int count = 2; QFileInfo(aside).exists() || QFileInfo(aside).isSymLink(); ++count) {
        aside = stamped + QLatin1Char('-') + QString::number(count);
    }
    return std::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0 ? aside
                                                                                                       : QString();
}

bool writeBundleDocument(const QString& bundlePath, const QByteArray& html) {
    const QFileInfo bundle(bundlePath);
    if ((bundle.exists() || bundle.isSymLink()) && !bundle.isDir() && moveAside(bundlePath).isEmpty()) {
        return false;
    }
    return QDir().mkpath(bundlePath) &&
           writeFileAtomically(QDir(bundlePath).filePath(QString::fromLatin1(richTextBundleDocumentName())), html);
}

}  // namespace kestro
