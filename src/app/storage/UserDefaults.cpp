#include "app/storage/UserDefaults.h"

#include "app/storage/AtomicFiles.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace kestro {

namespace {

bool readStore(QIODevice& device, QSettings::SettingsMap& values) {
    const QByteArray bytes = device.readAll();
    if (bytes.trimmed().isEmpty()) {
        return true;
    }
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject()) {
        return false;
    }
    values = document.object().toVariantMap();
    return true;
}

// QSettings puts its new file in place even when the last write into it failed (on a
// nearly full disk the store became empty); a write reported as failed here keeps the
// old file.
bool writeStore(QIODevice& device, const QSettings::SettingsMap& values) {
    const QByteArray bytes = QJsonDocument(QJsonObject::fromVariantMap(values)).toJson();
    if (device.write(bytes) != bytes.size()) {
        return false;
    }
    auto* file = qobject_cast<QFileDevice*>(&device);
    return file == nullptr || file->flush();
}

QSettings::Format storeFormat() {
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("json"), readStore, writeStore);
    return format;
}

// A run killed just after making its lock file leaves it empty, and QSettings would
// wait half a minute before taking it as stale.
void removeEmptyLock(const QSettings& settings) {
    const QFileInfo lock(settings.fileName() + QStringLiteral(".lock"));
    if (lock.isFile() && lock.size() == 0) {
        QFile::remove(lock.filePath());
    }
}

}  // namespace

UserDefaults::UserDefaults()
    : settings_(std::make_unique<QSettings>(storeFormat(), QSettings::UserScope, QStringLiteral("Ferrow Quay"),
                                            QStringLiteral("Kestro"))) {
    openStore();
}

UserDefaults::UserDefaults(const QString& path) : settings_(std::make_unique<QSettings>(path, storeFormat())) {
    openStore();
}

// QSettings would replace an unreadable store at its next write, and with it a lists
// folder chosen elsewhere: the file is kept beside the new one instead.
void UserDefaults::openStore() {
    removeEmptyLock(*settings_);
    if (settings_->status() != QSettings::FormatError) {
        return;
    }
    const QString path = settings_->fileName();
    const QSettings::Format format = settings_->format();
    settings_.reset();
    setAside_ = moveAside(path);
    settings_ = std::make_unique<QSettings>(path, format);
}

bool UserDefaults::registerDefaultsFromResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) {
        return false;
    }
    registerDefaults(document.object().toVariantMap());
    return true;
}

void UserDefaults::registerDefaults(const QVariantMap& defaults) {
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        registered_.insert(it.key(), it.value());
    }
}

QVariant UserDefaults::objectForKey(const QString& key) const {
    if (settings_->contains(key)) {
        return settings_->value(key);
    }
    return registered_.value(key);
}

bool UserDefaults::boolForKey(const QString& key) const {
    const QVariant value = objectForKey(key);
    // A value written as text ("yes", "1") counts too.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed().toLower();
        return text == QStringLiteral("true") || text == QStringLiteral("yes") || text.toLongLong() != 0;
    }
    return value.toBool();
}

long long UserDefaults::integerForKey(const QString& key) const { return objectForKey(key).toLongLong(); }

std::string UserDefaults::stringForKey(const QString& key) const { return objectForKey(key).toString().toStdString(); }

}  // namespace kestro
