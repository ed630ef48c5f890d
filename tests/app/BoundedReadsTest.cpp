/*
 * Fills a temporary folder with regular files around the 8-byte limit, links, a pipe and a
 * directory, then compares what readRegularFile returns for each with a table.
 */
#include "app/storage/BoundedReads.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kestro {
namespace {

// Each kind of file a folder may hold, read with a limit of 8 bytes: only regular
// files are read, none beyond the limit, and nothing blocks.
TEST(BoundedReads, ReadOnlyRegularFilesUpToTheLimit) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto write = [&folder](const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write("empty", "");
    write("short", "3d6");
    // Eight bytes just fit the limit; the nine of "long" are the smallest size beyond it.
    write("exact", "12345678");
    write("long", "123456789");
    ASSERT_TRUE(QFile::link(folder.filePath("short"), folder.filePath("link")));
    // The device never runs out of bytes, so a read to the end would not finish.
    ASSERT_TRUE(QFile::link("/dev/zero", folder.filePath("zero")));
    // Nothing writes to this pipe, so a plain blocking open for reading would hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(folder.filePath("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder"));

    struct Case {
        const char* name;
        // When set, a file that is too large still yields its first 8 bytes: "long" gives
        // "12345678" with it and nothing without.
        bool keepHead;
        ReadOutcome outcome;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty", false, ReadOutcome::read, ""},           {"short", false, ReadOutcome::read, "3d6"},
        {"exact", false, ReadOutcome::read, "12345678"},   {"long", false, ReadOutcome::tooLarge, ""},
        {"long", true, ReadOutcome::tooLarge, "12345678"}, {"link", false, ReadOutcome::read, "3d6"},
        {"zero", true, ReadOutcome::notRegular, ""},       {"pipe", false, ReadOutcome::notRegular, ""},
        {"folder", false, ReadOutcome::notRegular, ""},    {"missing", false, ReadOutcome::failed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.keepHead ? " (head)" : ""));
        const BoundedRead read = readRegularFile(folder.filePath(c.name), 8, c.keepHead);
        EXPECT_EQ(read.outcome, c.outcome);
        EXPECT_EQ(read.bytes, c.bytes);
    }
}

}  // namespace
}  // namespace kestro
