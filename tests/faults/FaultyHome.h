#pragma once

#include "ControllerFixture.h"
#include "FaultyFolder.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <map>
#include <optional>

namespace kestro {

inline QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A launched controller whose whole home (defaults, log, lists) is a faulty folder.
class FaultyHome : public ControllerFixture, public ::testing::WithParamInterface<Fault> {
protected:
    void SetUp() override {
        folder.emplace(home.path());
        ControllerFixture::SetUp();
    }
    // The program's objects go while the fault may still be there, as at a real exit.
    void TearDown() override {
        controller.reset();
        defaults.reset();
        folder.reset();
    }

    void inject() { folder->inject(GetParam()); }
    void heal() { folder->heal(); }

    // Every file below the home with its bytes (the filler of a full folder left out),
    // so that a comparison shows any changed, partial or left-over file.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> files;
        QDirIterator it(home.path(), QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo entry(it.next());
            const std::string name = QDir(home.path()).relativeFilePath(entry.filePath()).toStdString();
            if (name == ".filler") {
                continue;
            }
            files[name] = entry.isDir() ? "<folder>" : contents(entry.filePath()).toStdString();
        }
        return files;
    }

    std::vector<std::string> alertMessages() const {
        std::vector<std::string> messages;
        for (const Alert& alert : dialogs.alerts) {
            messages.push_back(alert.message);
        }
        return messages;
    }

    // What the next run finds on this home: started in a process of its own, as the
    // defaults store of this process keeps the values it failed to write.
    QJsonObject nextLaunch() const {
        QProcess run;
        run.start(QStringLiteral(KESTRO_FAULT_WRITER), {QStringLiteral("launch"), home.path(), runtime.path()});
        if (!run.waitForFinished(30000) || run.exitCode() != 0) {
            ADD_FAILURE() << "the next launch failed: " << run.readAllStandardError().toStdString();
            return {};
        }
        return QJsonDocument::fromJson(run.readAllStandardOutput()).object();
    }

    std::optional<FaultyFolder> folder;
};

}  // namespace kestro
