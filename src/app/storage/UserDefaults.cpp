#include "app/storage/UserDefaults.h"

#include "app/storage/BoundedReads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStandardPaths>

namespace kestro {

namespace {

// Kestro's own store is a few kilobytes; anything larger is not one.
constexpr qint64 kStoreLimit = 4 * 1024 * 1024;

std::optional<QVariantMap> parseStore(const QByteArray& bytes) {
    if (bytes.trimmed().isEmpty()) {
        return QVariantMap();
    }
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject()) {
        return std::nullopt;
    }
    return document.object().toVariantMap();
}

QString standardStorePath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Ferrow Quay/Kestro.json"));
}

}  // namespace

UserDefaults::UserDefaults() : path_(standardStorePath()) { open(); }

UserDefaults::UserDefaults(const QString& path) : path_(path) { open(); }

UserDefaults::~UserDefaults() {
    if (cleared_ || !changed_.isEmpty() || !removed_.isEmpty()) {
        synchronize();
    }
}

// Read without blocking (a pipe with no writer), without following a link into a
// device, and bounded. What cannot be the store is kept beside the new one rather
// than replaced at the next write, with a lists folder chosen elsewhere in it.
void UserDefaults::open() {
    const EntryKind kind = entryKind(path_);
    if (kind == EntryKind::missing) {
        return;
    }
    const std::optional<QVariantMap> read = readFile();
    if (kind == EntryKind::regular && read) {
        values_ = *read;
        return;
    }
    setAside_ = moveAside(path_);
    setAsideKind_ = kind;
    setAsideWasRead_ = read.has_value() && !setAside_.isEmpty();
    if (setAsideWasRead_) {
        values_ = *read;
        // Written at once into a file of Kestro's own, so the values stay with it.
        cleared_ = true;
        changed_ = values_;
        synchronize();
    }
}

std::optional<QVariantMap> UserDefaults::readFile() const {
    const BoundedRead file = readRegularFile(path_, kStoreLimit);
    if (file.outcome != ReadOutcome::read) {
        return std::nullopt;
    }
    return parseStore(file.bytes);
}

bool UserDefaults::synchronize(QString* reason) {
    QVariantMap merged;
    if (!cleared_) {
        // Another store object of this file may have written since this one read it;
        // what cannot be read now is what this one holds.
        merged = entryKind(path_) == EntryKind::regular ? readFile().value_or(values_) : values_;
    }
    for (const QString& key : removed_) {
        merged.remove(key);
    }
    for (auto it = changed_.cbegin(); it != changed_.cend(); ++it) {
        merged.insert(it.key(), it.value());
    }
    values_ = merged;
    QDir().mkpath(QFileInfo(path_).path());
    const QByteArray bytes = QJsonDocument(QJsonObject::fromVariantMap(merged)).toJson();
    if (!writeFileAtomically(path_, bytes, reason)) {
        return false;
    }
    changed_.clear();
    removed_.clear();
    cleared_ = false;
    return true;
}

void UserDefaults::setObject(const QString& key, const QVariant& value) {
    // Stored as its JSON form, so that what is read back before and after a write agrees.
    const QVariant stored = QJsonValue::fromVariant(value).toVariant();
    values_.insert(key, stored);
    changed_.insert(key, stored);
    removed_.remove(key);
}

void UserDefaults::removeObject(const QString& key) {
    values_.remove(key);
    changed_.remove(key);
    removed_.insert(key);
}

void UserDefaults::removeProgramDomain() {
    values_.clear();
    changed_.clear();
    removed_.clear();
    cleared_ = true;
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
    const auto found = values_.constFind(key);
    return found != values_.cend() ? found.value() : registered_.value(key);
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
