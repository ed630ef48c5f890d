/*
 * Writes a rich text bundle over different things that may already stand at its path, and checks
 * both the result and its surroundings. Each row prepares the old state in a fresh temporary
 * folder, then the same write follows. Afterwards the target must be a real folder with the new
 * text, and nothing else may have appeared or changed beside it.
 */
#include "app/storage/AtomicFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>

namespace kestro {
namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    // The marker keeps an unreadable file apart from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Whatever stands where a bundle goes is replaced whole, and only it: a link goes,
// never the folder it points to.
TEST(BundleReplacement, ReplacesWhatStandsAtTheTargetAndNothingElse) {
    struct Row {
        const char* what;
        std::function<void(const QDir&)> makeOld;
    };
    const std::vector<Row> rows = {
        {"nothing", [](const QDir&) {}},
        {"an old bundle",
         [](const QDir& dir) {
             QTextDocument old;
             old.setPlainText("old");
             ASSERT_TRUE(writeRichTextBundle(dir.filePath("out.rtfd"), old));
         }},
        {"a plain file", [](const QDir& dir) { ASSERT_TRUE(writeFileAtomically(dir.filePath("out.rtfd"), "old")); }},
        {"a link to a folder",
         [](const QDir& dir) {
             ASSERT_TRUE(dir.mkpath("kept"));
             // The linked folder holds a file named like the bundle's document, so a write that
             // followed the link would overwrite it and be noticed below.
             ASSERT_TRUE(writeFileAtomically(dir.filePath("kept/TXT.html"), "kept"));
             ASSERT_TRUE(QFile::link(dir.filePath("kept"), dir.filePath("out.rtfd")));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QTemporaryDir temporary;
        const QDir dir(temporary.path());
        row.makeOld(dir);
        QTextDocument document;
        document.setPlainText("new");
        ASSERT_TRUE(writeRichTextBundle(dir.filePath("out.rtfd"), document));

        const QFileInfo bundle(dir.filePath("out.rtfd"));
        // isDir follows links, so a link to a folder has to be ruled out separately.
        EXPECT_TRUE(bundle.isDir() && !bundle.isSymLink());
        QTextDocument read;
        read.setHtml(QString::fromUtf8(contents(dir.filePath("out.rtfd/TXT.html"))));
        EXPECT_EQ(read.toPlainText(), "new");
        // Hidden entries are listed too, so a staging folder left behind under a dotted name would
        // show up here.
        const QString left = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(' ');
        EXPECT_EQ(left.toStdString(), dir.exists("kept") ? "kept out.rtfd" : "out.rtfd");
        if (dir.exists("kept")) {
            EXPECT_EQ(contents(dir.filePath("kept/TXT.html")), "kept");
        }
    }
}

}  // namespace
}  // namespace kestro
