/*
 * Looks settings up in two layers: a value stored in the QSettings wins, and otherwise a
 * registered default answers. Defaults are held in this object and are not written to the settings
 * here. The typed getters go through objectForKey, so they share that order.
 */
#include "app/UserDefaults.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace kestro {

UserDefaults::UserDefaults() : settings_(std::make_unique<QSettings>(QStringLiteral("Ferrow Quay"), QStringLiteral("Kestro"))) {}

UserDefaults::UserDefaults(const QString& iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

bool UserDefaults::registerDefaultsFromResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // A failed parse gives a null document, so the test below turns away malformed JSON as well as
    // a top-level array, before anything is registered.
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) {
        return false;
    }
    registerDefaults(document.object().toVariantMap());
    return true;
}

// Merges key by key: a later registration replaces a default of the same key and leaves the
// others.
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
    // INI files give every value back as text.
    if (value.typeId() == QMetaType::QString) {
        // " Yes " and "2" give true; "off" is no number, converts to 0 and gives false.
        const QString text = value.toString().trimmed().toLower();
        return text == QStringLiteral("true") || text == QStringLiteral("yes") || text.toLongLong() != 0;
    }
    return value.toBool();
}

long long UserDefaults::integerForKey(const QString& key) const { return objectForKey(key).toLongLong(); }

std::string UserDefaults::stringForKey(const QString& key) const { return objectForKey(key).toString().toStdString(); }

}  // namespace kestro
