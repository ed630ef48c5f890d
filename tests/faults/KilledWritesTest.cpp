#include "ControllerFixture.h"
#include "FaultyFolder.h"

#include "app/storage/AtomicFiles.h"

#include <QFile>
#include <QProcess>
#include <QTextDocument>

#include <chrono>
#include <random>
#include <thread>

namespace kestro {
namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QByteArray htmlOf(const QByteArray& text) {
    QTextDocument document;
    document.setPlainText(QString::fromUtf8(text));
    return document.toHtml().toUtf8();
}

QByteArray plainTextOf(const QByteArray& html) {
    if (html == "<missing>") {
        return html;
    }
    QTextDocument document;
    document.setHtml(QString::fromUtf8(html));
    return document.toPlainText().toUtf8();
}

// Large enough that a kill mostly lands inside a write.
QByteArray listVersion(const char* tag) {
    QByteArray text;
    for (int i = 0; i < 40000; ++i) {
        text += tag + QByteArray::number(i) + ": " + QByteArray::number(i % 9 + 1) + "d6\\\n\n";
    }
    return text + "1d20";
}

QByteArray preferencesVersion(int logSize) {
    return "Kestro Preferences\n\nlogSize=" + QByteArray::number(logSize) +
           "\npadding=" + QByteArray(1 << 16, static_cast<char>('a' + logSize % 2)) + "\n";
}

// A writer process rewriting one of Kestro's files, killed at random moments: each
// time the file holds one complete version and the next launch loads cleanly. The
// home is on a tmpfs of its own where one can be mounted, so that a write costs no disk
// flushes and the kills land near the renames more often.
class KilledWrites : public ControllerFixture {
protected:
    void SetUp() override {
        folder.emplace(home.path(), 64);
        ControllerFixture::SetUp();
    }
    void TearDown() override {
        controller.reset();
        defaults.reset();
        folder.reset();
    }

    struct Kind {
        const char* name;
        QString target;
        QByteArray a, b;
        // The version on disk, in the form `a` and `b` are given in.
        std::function<QByteArray()> onDisk;
        // Checks what the next launch made of the file.
        std::function<void()> checkLaunch;
    };

    QString listsFolder() const { return controller->lists().folder(); }

    // Writes `version` where the helper will find it.
    QString versionFile(const char* name, const QByteArray& version) {
        const QString path = home.filePath(name);
        EXPECT_TRUE(writeFileAtomically(path, version));
        return path;
    }

    bool isOneOf(const QByteArray& found, const Kind& kind) const { return found == kind.a || found == kind.b; }

    void killRepeatedly(const Kind& kind, int kills) {
        const QStringList arguments{"write", kind.name, kind.target, versionFile("version-a", kind.a),
                                    versionFile("version-b", kind.b)};
        std::mt19937 random(20261218);
        std::uniform_int_distribution<int> delayMicroseconds(0, 40000);
        int replaced = 0;
        for (int i = 0; i < kills; ++i) {
            SCOPED_TRACE("kill " + std::to_string(i));
            QProcess writer;
            writer.start(QStringLiteral(KESTRO_FAULT_WRITER), arguments);
            ASSERT_TRUE(writer.waitForReadyRead(20000)) << writer.readAllStandardError().toStdString();
            std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
            writer.kill();
            ASSERT_TRUE(writer.waitForFinished(20000));
            ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit) << "the writer stopped by itself";

            const QByteArray found = kind.onDisk();
            ASSERT_TRUE(isOneOf(found, kind)) << found.size() << " bytes: " << found.left(80).toStdString();
            replaced += found == kind.b ? 1 : 0;
            dialogs.alerts.clear();
            launch();
            for (const Alert& alert : dialogs.alerts) {
                EXPECT_NE(alert.message, "List Parsing Error") << alert.informativeText;
            }
            EXPECT_EQ(window().expressionListPop->itemTitles(),
                      (std::vector<std::string>{" Select Expression List", "Mine"}));
            kind.checkLaunch();
        }
        // Else no kill came after a finished write, and the kills tested little.
        EXPECT_GT(replaced, 0);
    }

    static constexpr int kKills = 50;
    std::optional<FaultyFolder> folder;
};

TEST_F(KilledWrites, ListFileIsOldOrNew) {
    Kind kind{"list", QDir(listsFolder()).filePath("Mine.txt"), listVersion("A"), listVersion("B"), {}, {}};
    kind.onDisk = [&kind] { return contents(kind.target); };
    kind.checkLaunch = [this, &kind] {
        EXPECT_TRUE(isOneOf(QByteArray::fromStdString(lists().keptTexts().at("Mine")), kind));
    };
    ASSERT_TRUE(writeFileAtomically(kind.target, kind.a));
    killRepeatedly(kind, kKills);
}

TEST_F(KilledWrites, LogIsOldOrNew) {
    const QByteArray textA = "log A\n" + QByteArray(1 << 16, 'a');
    const QByteArray textB = "log B\n" + QByteArray(1 << 16, 'b');
    Kind kind{"log", controller->log().path(), htmlOf(textA), htmlOf(textB), {}, {}};
    kind.onDisk = [&kind] { return contents(QDir(kind.target).filePath(richTextBundleDocumentName())); };
    kind.checkLaunch = [&, this] {
        const std::string text = logText();
        EXPECT_TRUE(text == textA.toStdString() || text == textB.toStdString()) << text.substr(0, 40);
    };
    ASSERT_TRUE(writeFileAtomically(QDir(listsFolder()).filePath("Mine.txt"), "1d6"));
    ASSERT_TRUE(writeBundleDocument(kind.target, kind.a));
    killRepeatedly(kind, kKills);
}

TEST_F(KilledWrites, DefaultsStoreIsOldOrNew) {
    Kind kind{"defaults", home.filePath("defaults.json"), preferencesVersion(11), preferencesVersion(12), {}, {}};
    kind.onDisk = [&kind] {
        const QVariant prefs = UserDefaults(kind.target).objectForKey("prefs");
        return prefs.isValid() ? prefs.toString().toUtf8() : QByteArray("<unreadable>");
    };
    kind.checkLaunch = [this] {
        EXPECT_TRUE(controller->preferences().values().logSize == 11 ||
                    controller->preferences().values().logSize == 12);
    };
    ASSERT_TRUE(writeFileAtomically(QDir(listsFolder()).filePath("Mine.txt"), "1d6"));
    defaults->setObject("prefs", QString::fromUtf8(kind.a));
    defaults->synchronize();
    killRepeatedly(kind, kKills);
}

// The log saved into the lists folder: its bundle must never be missing, and the
// hidden folders a kill leaves beside it must not show up as lists.
TEST_F(KilledWrites, ExportedBundleIsOldOrNew) {
    // Small, so that most of the writer's time goes to the steps that replace the bundle.
    const QByteArray textA = "export A\n" + QByteArray(1 << 10, 'a');
    const QByteArray textB = "export B\n" + QByteArray(1 << 10, 'b');
    const QString name = Printing::logExportName(QDateTime(QDate(2009, 3, 7), QTime(14, 5, 9)));
    Kind kind{"bundle", QDir(listsFolder()).filePath(name), textA, textB, {}, {}};
    kind.onDisk = [&kind] { return plainTextOf(contents(QDir(kind.target).filePath(richTextBundleDocumentName()))); };
    kind.checkLaunch = [] {};
    ASSERT_TRUE(writeFileAtomically(QDir(listsFolder()).filePath("Mine.txt"), "1d6"));
    QTextDocument first;
    first.setPlainText(QString::fromUtf8(textA));
    ASSERT_TRUE(writeRichTextBundle(kind.target, first));
    killRepeatedly(kind, kKills);
}

using Leftovers = ControllerFixture;

// What a kill can leave in the lists folder: the temporary file of an atomic write
// where the system names it, and a bundle's staging folder or the old bundle beside it.
TEST_F(Leftovers, AreNeitherListsNorParsingErrors) {
    const QDir folder(lists().folder());
    const QString bundle = "log 03-07-2009 14h05m09s.rtfd";
    for (const QString& leftover : {QString("Mine.txt.a1B2c3"), "." + bundle + "-x9Y8z7/TXT.html",
                                    "." + bundle + "-x9Y8z7.old/TXT.html", "." + bundle + "-Q1w2E3/TXT.html"}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(folder.filePath(leftover)).path()));
        ASSERT_TRUE(writeFileAtomically(folder.filePath(leftover), "1d6\\\n\n2d6"));
    }
    ASSERT_TRUE(writeFileAtomically(folder.filePath("Mine.txt"), "3d6"));
    relaunch();
    EXPECT_EQ(window().expressionListPop->itemTitles(), (std::vector<std::string>{" Select Expression List", "Mine"}));
    EXPECT_TRUE(dialogs.alerts.empty());
}

}  // namespace
}  // namespace kestro
