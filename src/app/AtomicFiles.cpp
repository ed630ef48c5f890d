#include "app/AtomicFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextDocument>

namespace kestro {

bool writeFileAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// 1 build the bundle in a hidden folder beside the target; 2 move any old bundle
// aside; 3 rename the new one into place; 4 drop the old one (or put it back).
bool writeRichTextBundle(const QString& path, const QTextDocument& document) {
    const QFileInfo target(path);
    QTemporaryDir staging(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral("-XXXXXX"));
    if (!staging.isValid() ||
        !writeFileAtomically(staging.filePath(QString::fromLatin1(richTextBundleDocumentName())),
                             document.toHtml().toUtf8())) {
        return false;
    }
    const QString old = staging.path() + QStringLiteral(".old");
    const bool hadOld = target.exists();
    if (hadOld && !QDir().rename(path, old)) {
        return false;
    }
    if (!QDir().rename(staging.path(), path)) {
        if (hadOld) {
            QDir().rename(old, path);
        }
        return false;
    }
    staging.setAutoRemove(false);
    if (hadOld) {
        QFileInfo(old).isDir() ? QDir(old).removeRecursively() : QFile::remove(old);
    }
    return true;
}

}  // namespace kestro
