#pragma once

#include "app/storage/AtomicFiles.h"

#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>
#include <string>

namespace kestro {

// The per-user defaults store: a JSON object in one file, written through the atomic
// writes, falling back to the values registered at start-up (from the resource
// "RegistrationDefaults").
class UserDefaults {
public:
    // The store of organisation "Ferrow Quay", application "Kestro", in the user's
    // configuration folder.
    UserDefaults();
    // A store in the file at `path`, for tests and for a home moved elsewhere.
    explicit UserDefaults(const QString& path);
    // Writes what was changed and not yet written.
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // Registers the key -> value object of a JSON resource; false when it is missing
    // or not an object.
    bool registerDefaultsFromResource(const QString& path);
    void registerDefaults(const QVariantMap& defaults);

    QVariant objectForKey(const QString& key) const;
    bool hasKey(const QString& key) const { return objectForKey(key).isValid(); }
    bool boolForKey(const QString& key) const;
    long long integerForKey(const QString& key) const;
    std::string stringForKey(const QString& key) const;
    void setObject(const QString& key, const QVariant& value);
    void removeObject(const QString& key);
    // Removes every written value of the program's domain (not the registered ones).
    void removeProgramDomain();
    // Writes the changes since the last time over what is on disk now (another
    // store object of this file may have written meanwhile). False when the file could
    // not be written: the changes stay, for the next try, and the file as it was;
    // `reason`, when given, says why.
    bool synchronize(QString* reason = nullptr);
    const QString& fileName() const { return path_; }

    // Whatever stood at the store's place and could not be used as its file (a file
    // that is not a store, a pipe, a folder, a device, a link) is moved aside, kept,
    // and the store starts from what could be read of it; this is where it went (empty
    // when the store was read as it was).
    const QString& setAsideStore() const { return setAside_; }
    // What that was, and whether its values were read all the same (a link to a store
    // elsewhere is read, then set aside, so that nothing is written through it).
    EntryKind setAsideKind() const { return setAsideKind_; }
    bool setAsideWasRead() const { return setAsideWasRead_; }

private:
    // What the file holds now; nothing when it is missing or unusable.
    std::optional<QVariantMap> readFile() const;
    void open();

    QString path_;
    QVariantMap values_;
    QVariantMap registered_;
    // The changes not yet written: applied over the file's values at the next write.
    QVariantMap changed_;
    QSet<QString> removed_;
    bool cleared_ = false;
    QString setAside_;
    EntryKind setAsideKind_ = EntryKind::missing;
    bool setAsideWasRead_ = false;
};

}  // namespace kestro
