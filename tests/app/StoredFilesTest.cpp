#include "ControllerFixture.h"

#include "app/storage/AtomicFiles.h"
#include "app/storage/StoredLog.h"
#include "app/toolkit/StyledTextDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <functional>

namespace kestro {
namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray repeated(const char* piece, int times) { return QByteArray(piece).repeated(times); }

// The paragraphs as a text view shows them: a line each, line breaks as new lines.
std::string plainText(const std::vector<StoredLogParagraph>& paragraphs) {
    QString text;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        text += i == 0 ? QString() : QStringLiteral("\n");
        for (const StoredLogRun& run : paragraphs[i].runs) {
            text += run.text;
        }
    }
    return text.replace(QChar::LineSeparator, QLatin1Char('\n')).toStdString();
}

// The stored log is read for its text, whatever markup a file holds and however deep:
// one paragraph a line, tables as their cells, nothing else kept.
TEST(StoredLogReader, KeepsTheLogsMarkupAndTheTextOfAnythingElse) {
    struct Row {
        const char* what;
        QByteArray html;
        std::string text;
    };
    const Row rows[] = {
        {"paragraphs, empty ones and the separator",
         "<html><head><style type=\"text/css\">p, li { white-space: pre-wrap; }</style></head><body>\n"
         "<p>1d6</p>\n<p style=\"-qt-paragraph-type:empty;\"><br /></p>\n<p><span>Mean</span>:\t\t3.5</p>\n"
         "<p>\t\t</p>\n<p style=\"-qt-paragraph-type:empty;\"><br /></p></body></html>",
         "1d6\n\nMean:\t\t3.5\n\t\t\n"},
        {"white space inside paragraphs as written", "<p>a  \t b</p>\n\n  <p> c</p>", "a  \t b\n c"},
        {"line breaks", "<p>a<br />b<br>c</p>", "a\nb\nc"},
        {"entities", "<p>&lt;1d6&gt; &amp; &quot;&#x41;&#66;&quot; &bogus; &#0; &#xD800; 5 &lt 6</p>",
         "<1d6> & \"AB\" &bogus; \uFFFD \uFFFD 5 &lt 6"},
        {"a table, a row a line and cells apart by tabs",
         "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>", "a\tb\nc"},
        {"4000 tables nested in their cells", repeated("<table><tr><td>", 4000), ""},
        {"1000 nested tables with text", repeated("<table><tr><td>x", 1000),
         QByteArray("x\n").repeated(999).toStdString() + "x"},
        {"100000 nested blocks", repeated("<div>", 100000) + "deep", "deep"},
        {"5000 nested spans", repeated("<span style=\"color:#ff0000\">", 5000) + "deep", "deep"},
        {"what the log never holds", "<p><a href=\"x\">link</a><img src=\"/dev/zero\"><script>alert()</script></p>",
         "link"},
        {"comments and declarations", "<!DOCTYPE html><!-- <p>not</p> --><?xml?><p>yes</p>", "yes"},
        {"a lone angle bracket", "<p>1 < 2 <= 3</p>", "1 < 2 <= 3"},
        {"cut off inside a tag", "<p>abc<span style=\"color:#f00", "abc"},
        {"cut off inside a style sheet", "<p>abc</p><style>p {", "abc"},
        {"text outside any paragraph", "before<p>in</p>after", "before\nin\nafter"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(plainText(parseStoredLog(QString::fromUtf8(row.html))), row.text);
    }
}

TEST(StoredLogReader, ReadsColoursAndCentringAndNoDeeperThanItKeeps) {
    const auto paragraphs = parseStoredLog(
        "<p align=\"center\"><span style=\" color:#807900;\">4</span></p>"
        "<p style=\"text-align: center\">c</p>"
        "<p><span style=\"color:#0000ff\">Mean<span style=\"font-weight:600\">:</span></span> 3.5"
        "<span style=\"color:url(x)\">?</span></p>" +
        repeated("<span style=\"color:#00ff00\">", 40) + repeated("<span style=\"color:#ff0000\">", 40) + "deep" +
        repeated("</span>", 80) + "after");
    ASSERT_EQ(paragraphs.size(), 4u);
    EXPECT_TRUE(paragraphs[0].centred);
    EXPECT_EQ(paragraphs[0].runs[0].colour, QColor(0x80, 0x79, 0x00));
    EXPECT_TRUE(paragraphs[1].centred);
    const auto& mean = paragraphs[2].runs;
    EXPECT_FALSE(paragraphs[2].centred);
    ASSERT_EQ(mean.size(), 2u);
    EXPECT_EQ(mean[0].text, "Mean:");  // the inner span keeps the colour around it
    EXPECT_EQ(mean[0].colour, QColor(0, 0, 255));
    EXPECT_EQ(mean[1].text, " 3.5?");
    EXPECT_FALSE(mean[1].colour.has_value());
    // Spans beyond the depth kept take the colour of the deepest kept one; closing
    // them all comes back out to no colour.
    const auto& deep = paragraphs[3].runs;
    ASSERT_EQ(deep.size(), 2u);
    EXPECT_EQ(deep[0].text, "deep");
    EXPECT_EQ(deep[0].colour, QColor(0, 255, 0));
    EXPECT_EQ(deep[1].text, "after");
    EXPECT_FALSE(deep[1].colour.has_value());
}

using StoredFiles = ControllerFixture;

// What the log window holds is what comes back: the same runs in the same colours,
// centred where they were.
TEST_F(StoredFiles, TheLogComesBackAsItWasWritten) {
    type("3d6");
    type("1d2");
    type("1d2");
    type("2d20 >= 30");
    const QTextDocument& written = *controller->logPanel().logField->document();
    QTextDocument read;
    appendStoredLog(read, parseStoredLog(written.toHtml()), true);
    EXPECT_EQ(read.toPlainText(), written.toPlainText());
    // A line break shows no colour, and the stored form keeps none for it.
    const auto runs = [](const QTextDocument& document) {
        StyledText visible;
        const StyledText text = styledTextFromDocument(document);
        for (const StyledText::Run& run : text.runs()) {
            for (const char c : run.text) {
                visible.append(std::string(1, c), c == '\n' ? TextAttributes{} : run.attributes);
            }
        }
        std::vector<std::string> described;
        for (const StyledText::Run& run : visible.runs()) {
            const auto& colour = run.attributes.colour;
            described.push_back(run.text + (run.attributes.centred ? " centred" : "") +
                                (colour ? " #" + std::to_string(colour->red) + "," + std::to_string(colour->green) +
                                              "," + std::to_string(colour->blue)
                                        : ""));
        }
        return described;
    };
    EXPECT_EQ(runs(read), runs(written));
}

// Stored logs that crashed or hung every start-up load as their text; the launch
// reads them in one pass.
TEST_F(StoredFiles, HostileStoredLogsLoadAsTheirText) {
    struct Row {
        const char* what;
        QByteArray html;
        std::string text;
    };
    const Row rows[] = {
        {"4000 nested tables (60 KB)", repeated("<table><tr><td>", 4000), ""},
        {"1000 nested tables (15 KB)", repeated("<table><tr><td>", 1000), ""},
        {"200000 nested blocks", repeated("<div>", 200000) + "1d6\t\t", "1d6\t\t"},
        {"900 KB of unclosed paragraphs", repeated("<p>", 300000) + "1d6", "1d6"},
    };
    const QString logPath = controller->log().path();
    controller->storeStateAtQuit();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        writeFile(QDir(logPath).filePath("TXT.html"), row.html);
        launch();
        controller->log().finishReading();
        EXPECT_EQ(logText(), row.text);
        controller->storeStateAtQuit();
    }
}

// A link where the log folder or its document belongs is moved aside, never read
// through nor written through; the user is told once and a new log starts.
TEST_F(StoredFiles, ALinkInThePlaceOfTheLogIsMovedAsideNeverFollowed) {
    QTemporaryDir outside;
    const QString theirs = outside.filePath("TXT.html");
    const QByteArray theirText = "<p>someone else's page</p>";
    struct Row {
        const char* what;
        std::function<void(const QString& logPath)> plant;
    };
    const Row rows[] = {
        {"the folder a link to a folder",
         [&](const QString& logPath) { ASSERT_TRUE(QFile::link(outside.path(), logPath)); }},
        {"the document a link to a file",
         [&](const QString& logPath) {
             ASSERT_TRUE(QDir().mkpath(logPath));
             ASSERT_TRUE(QFile::link(theirs, QDir(logPath).filePath("TXT.html")));
         }},
        {"the document a link to a device",
         [&](const QString& logPath) {
             ASSERT_TRUE(QDir().mkpath(logPath));
             ASSERT_TRUE(QFile::link("/dev/zero", QDir(logPath).filePath("TXT.html")));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        writeFile(theirs, theirText);
        const QString logPath = controller->log().path();
        controller->storeStateAtQuit();
        ASSERT_TRUE(QDir(logPath).removeRecursively());
        row.plant(logPath);
        dialogs.alerts.clear();
        launch();
        EXPECT_EQ(logText(), "");
        ASSERT_EQ(dialogs.alerts.size(), 1u);
        EXPECT_EQ(dialogs.alerts[0].message, "A link stood where Kestro keeps its log.");
        const QString aside = controller->log().movedAside();
        ASSERT_FALSE(aside.isEmpty());
        EXPECT_NE(dialogs.alerts[0].informativeText.find(QFileInfo(aside).fileName().toStdString()), std::string::npos);
        EXPECT_EQ(entryKind(aside), EntryKind::link);

        type("1d4");
        controller->log().save();
        EXPECT_EQ(contents(theirs), theirText);
        EXPECT_EQ(entryKind(logPath), EntryKind::folder);
        EXPECT_EQ(entryKind(QDir(logPath).filePath("TXT.html")), EntryKind::regular);
        dialogs.alerts.clear();
        relaunch();
        EXPECT_TRUE(dialogs.alerts.empty());
        EXPECT_NE(logText().find("1d4"), std::string::npos);
        QFile::remove(aside);
    }
}

// The settings path holds only a regular file. Anything else there never blocks the
// start (a pipe with no writer) and is never written through (a link, perhaps to a
// device): it is moved aside, the user is told once, and the settings start afresh,
// or from the file a link led to.
TEST_F(StoredFiles, OnlyARegularFileIsReadAsTheSettings) {
    QTemporaryDir outside;
    const QString elsewhere = outside.filePath("Kestro.json");
    struct Row {
        const char* what;
        std::function<void(const QString& store)> plant;
        EntryKind kind;
        std::string message;
        long long maxBar;  // read from the store, 10 when it starts afresh
    };
    const Row rows[] = {
        {"a pipe", [](const QString& store) { ASSERT_EQ(mkfifo(QFile::encodeName(store).constData(), 0600), 0); },
         EntryKind::other, "Kestro could not read its settings.", 10},
        {"a folder", [](const QString& store) { ASSERT_TRUE(QDir().mkpath(store + "/inside")); }, EntryKind::folder,
         "Kestro could not read its settings.", 10},
        {"a link to a device", [](const QString& store) { ASSERT_TRUE(QFile::link("/dev/zero", store)); },
         EntryKind::link, "Kestro could not read its settings.", 10},
        // Where no device can be made (not root), a pipe stands in for it.
        {"a device",
         [](const QString& store) {
             const QByteArray path = QFile::encodeName(store);
             ASSERT_TRUE(mknod(path.constData(), S_IFCHR | 0600, makedev(1, 5)) == 0 ||
                         mkfifo(path.constData(), 0600) == 0);
         },
         EntryKind::other, "Kestro could not read its settings.", 10},
        {"a link to a store elsewhere",
         [&](const QString& store) {
             UserDefaults earlier(elsewhere);
             earlier.setObject("version", KESTRO_VERSION);
             earlier.setObject("prefs", "Kestro Preferences\n\nmaxBar=33\nlogSize=100\n");
             ASSERT_TRUE(earlier.synchronize());
             ASSERT_TRUE(QFile::link(elsewhere, store));
         },
         EntryKind::link, "Kestro keeps its settings in a file of its own.", 33},
    };
    const QString store = home.filePath("defaults.json");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        controller.reset();
        defaults.reset();
        ASSERT_TRUE(QFile::remove(store));
        row.plant(store);
        const QByteArray before = contents(elsewhere);
        dialogs.alerts.clear();
        launch();
        ASSERT_EQ(dialogs.alerts.size(), 1u);
        EXPECT_EQ(dialogs.alerts[0].message, row.message);
        const QString aside = defaults->setAsideStore();
        ASSERT_FALSE(aside.isEmpty());
        EXPECT_EQ(entryKind(aside), row.kind);
        EXPECT_NE(dialogs.alerts[0].informativeText.find(QFileInfo(aside).fileName().toStdString()), std::string::npos);
        EXPECT_EQ(preferences().maxBar, row.maxBar);

        dialogs.alerts.clear();
        relaunch();
        EXPECT_TRUE(dialogs.alerts.empty()) << dialogs.alerts[0].message;
        EXPECT_EQ(entryKind(store), EntryKind::regular);
        EXPECT_EQ(entryKind(aside), row.kind);
        EXPECT_EQ(contents(elsewhere), before);
        EXPECT_EQ(preferences().maxBar, row.maxBar);
        struct stat zero {};
        ASSERT_EQ(stat("/dev/zero", &zero), 0);
        EXPECT_TRUE(S_ISCHR(zero.st_mode)) << "the device a link led to was replaced";
        QFileInfo(aside).isDir() && !QFileInfo(aside).isSymLink() ? QDir(aside).removeRecursively()
                                                                  : QFile::remove(aside);
    }
}

// Every file Kestro writes replaces a link planted at its place by a file of its own:
// the file the link points to stays as it was.
TEST_F(StoredFiles, EveryFileKestroWritesReplacesALinkNeverWritesThroughIt) {
    QTemporaryDir outside;
    const QString target = outside.filePath("precious");
    struct Row {
        const char* what;
        std::function<QString()> path;
        std::function<void()> write;
    };
    const Row rows[] = {
        {"the settings store", [this] { return home.filePath("defaults.json"); },
         [this] {
             defaults->setObject("runningCalculation", true);
             ASSERT_TRUE(defaults->synchronize());
         }},
        {"the log document", [this] { return QDir(controller->log().path()).filePath("TXT.html"); },
         [this] {
             type("1d4");
             ASSERT_TRUE(controller->log().save());
         }},
        {"the run marker", [this] { return controller->runMarkerPath(); }, [this] { launch(); }},
        {"unsaved list text", [this] { return controller->unsavedChangesPath(); },
         [this] {
             lists().appendListText("3d6");
             controller->stopWithoutAsking();
             controller->storeStateAtQuit();
         }},
        {"the log's recovery file", [this] { return controller->logRecoveryPath(); },
         [this] {
             type("1d4");
             failNextAtomicWrites(1);  // the log bundle's
             controller->storeStateAtQuit();
             failNextAtomicWrites(0);
         }},
        {"an exported list", [this] { return home.filePath("exported.txt"); },
         [this] {
             lists().appendListText("3d6");
             dialogs.filePanelAnswers = {home.filePath("exported.txt").toStdString()};
             controller->exporter().exportList();
         }},
        {"an exported log", [this] { return home.filePath("exported.html"); },
         [this] {
             type("1d4");
             dialogs.filePanelAnswers = {home.filePath("exported.html").toStdString()};
             controller->exporter().exportLog();
         }},
        {"an exported table", [this] { return home.filePath("table.csv"); },
         [this] {
             type("2d6");
             dialogs.filePanelAnswers = {home.filePath("table.csv").toStdString()};
             controller->chartExport().exportTable();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        writeFile(target, "precious");
        const QString path = row.path();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile::remove(path);
        ASSERT_TRUE(QFile::link(target, path));
        dialogs.alerts.clear();
        row.write();
        EXPECT_EQ(contents(target), "precious");
        EXPECT_EQ(entryKind(path), EntryKind::regular);
        EXPECT_NE(contents(path), "precious");
        launch();
        QFile::remove(controller->logRecoveryPath());
    }
}

// A folder where a file goes is refused, never replaced.
TEST(AtomicFiles, AFolderInTheWayIsRefused) {
    QTemporaryDir folder;
    const QString path = folder.filePath("list.txt");
    ASSERT_TRUE(QDir().mkpath(path + "/inside"));
    QString reason;
    EXPECT_FALSE(writeFileAtomically(path, "3d6", &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_TRUE(QFileInfo(path + "/inside").isDir());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"list.txt"});
}

// A file replaced keeps its permissions: a settings file the user made private stays so.
TEST(AtomicFiles, AReplacedFileKeepsItsPermissions) {
    QTemporaryDir folder;
    const QString path = folder.filePath("Kestro.json");
    ASSERT_TRUE(writeFileAtomically(path, "{}"));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(writeFileAtomically(path, "{\"a\": 1}"));
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(path) & others, QFile::Permissions());
    EXPECT_TRUE(QFile::permissions(path).testFlag(QFile::WriteOwner));
    EXPECT_EQ(contents(path), "{\"a\": 1}");
}

}  // namespace
}  // namespace kestro
