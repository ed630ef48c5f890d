#pragma once

#include <QSettings>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <string>

namespace kestro {

// The per-user defaults store: QSettings for what was written, falling back to the
// values registered at start-up (from the resource "RegistrationDefaults").
class UserDefaults {
public:
    // The store of organisation "Ferrow Quay", application "Kestro".
    UserDefaults();
    // A store in the file at `path`, for tests and for a home moved elsewhere.
    explicit UserDefaults(const QString& path);

    // Registers the key -> value object of a JSON resource; false when it is missing
    // or not an object.
    bool registerDefaultsFromResource(const QString& path);
    void registerDefaults(const QVariantMap& defaults);

    QVariant objectForKey(const QString& key) const;
    bool hasKey(const QString& key) const { return objectForKey(key).isValid(); }
    bool boolForKey(const QString& key) const;
    long long integerForKey(const QString& key) const;
    std::string stringForKey(const QString& key) const;
    void setObject(const QString& key, const QVariant& value) { settings_->setValue(key, value); }
    void removeObject(const QString& key) { settings_->remove(key); }
    // Removes every written value of the program's domain (not the registered ones).
    void removeProgramDomain() { settings_->clear(); }
    void synchronize() { settings_->sync(); }
    // A store that could not be read is moved aside, kept, and the store starts empty;
    // this is where it went (empty when the store was read).
    const QString& setAsideStore() const { return setAside_; }

private:
    void openStore();

    std::unique_ptr<QSettings> settings_;
    QVariantMap registered_;
    QString setAside_;
};

}  // namespace kestro
