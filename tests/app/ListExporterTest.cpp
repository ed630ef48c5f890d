/*
 * Checks Mac OS Roman conversion, the replacing of a rich text bundle, and the export and import
 * of lists and logs against real files in a temporary folder. The exporter tests queue file panel
 * answers in a scripted dialog object, call the exporter, then compare the panels and alerts it
 * recorded, the bytes on disk and the text that arrived through the import signal. Answers are
 * used in order, one per panel, so they must be queued before the call. A panel without an answer
 * counts as cancelled.
 */
#include "ScriptedDialogs.h"
#include "app/storage/AtomicFiles.h"
#include "app/storage/ListExporter.h"
#include "app/storage/MacOSRoman.h"
#include "app/toolkit/PopUpMenu.h"
#include "app/toolkit/TextView.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace kestro {
namespace {

TEST(MacOSRoman, EncodesAndDecodesItsTable) {
    struct Row {
        std::string utf8;
        std::string bytes;
    };
    // Each pair is tried in both directions, so a row fails if either the encoder or the decoder
    // has the wrong entry. For example, C3 84 must become the single byte 80, and 80 must become
    // C3 84 again.
    const std::vector<Row> rows = {
        {"3d6 + 2 ", "3d6 + 2 "},       {"\xC3\x84", "\x80"},  // Ä, the first high byte
        {"\xE2\x82\xAC", "\xDB"},                              // the euro sign
        {"\xEF\xA3\xBF", "\xF0"},                              // the Apple logo (private use)
        {"\xCB\x87", "\xFF"},                                  // caron, the last byte
        {"\xE2\x89\x88 10", "\xC5 10"},                        // ≈
        {"\xC2\xA0", "\xCA"},                                  // no-break space
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.utf8);
        EXPECT_EQ(encodeMacOSRoman(row.utf8), std::optional<std::string>(row.bytes));
        EXPECT_EQ(decodeMacOSRoman(row.bytes), row.utf8);
    }
}

TEST(MacOSRoman, EveryByteRoundTrips) {
    std::string all;
    // The counter is an int because a char could not reach 256 to end the loop. The string also
    // holds a zero byte, which std::string carries like any other.
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    // This holds only if the decoder gives every byte a character of its own: two bytes sharing
    // one would encode back to the same byte, and one of them would differ.
    EXPECT_EQ(encodeMacOSRoman(decodeMacOSRoman(all)), std::optional<std::string>(all));
}

TEST(MacOSRoman, RefusesWhatItCannotHoldAndNamesTheFirstSuchCharacter) {
    // The second value is what must be named, as a whole character even when it takes three or
    // four bytes. The last two rows are malformed UTF-8: a lead byte with nothing after it and a
    // byte that UTF-8 never uses. Each is reported as that lone byte.
    const std::pair<std::string, std::string> rows[] = {
        {"3d6 \xE2\x86\x92 10", "\xE2\x86\x92"},
        {"\xE4\xB8\xAD", "\xE4\xB8\xAD"},
        {"\xE2\x82\xAC \xF0\x9F\x8E\xB2 \xE2\x86\x92", "\xF0\x9F\x8E\xB2"},  // «€» is held, «🎲» is not
        {"\xC3", "\xC3"},
        {"1d6\xFF", "\xFF"},
    };
    for (const auto& [text, outside] : rows) {
        SCOPED_TRACE(text);
        EXPECT_EQ(encodeMacOSRoman(text), std::nullopt);
        EXPECT_EQ(firstCharacterOutsideMacOSRoman(text), std::optional<std::string>(outside));
    }
    // Both non-ASCII characters here have a Mac OS Roman byte (9F and C5), so there is nothing to
    // name.
    EXPECT_EQ(firstCharacterOutsideMacOSRoman("W\xC3\xBCrfel \xE2\x89\x88 4d6"), std::nullopt);
}

TEST(AtomicFiles, RichTextBundleReplacesAnOldOne) {
    QTemporaryDir dir;
    const QString path = dir.filePath("log.rtfd");
    QTextDocument first;
    first.setPlainText("first");
    ASSERT_TRUE(writeRichTextBundle(path, first));
    QTextDocument second;
    second.setPlainText("second");
    ASSERT_TRUE(writeRichTextBundle(path, second));

    QFile file(QDir(path).filePath(richTextBundleDocumentName()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QTextDocument read;
    read.setHtml(QString::fromUtf8(file.readAll()));
    EXPECT_EQ(read.toPlainText(), "second");
    // Hidden entries are listed too, so a temporary or backup copy left beside the bundle would
    // fail the test.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"log.rtfd"});
}

// The menus and log of a window, an exporter over them and a folder to write in.
class ExporterTest : public ::testing::Test {
protected:
    ExporterTest() : exporter(expressions, lists, log, dialogs) {
        // Connected without a context object, the lambda runs directly when the signal is emitted,
        // so the text is already in the vector when a test looks at it after the import.
        QObject::connect(&exporter, &ListExporter::listImported,
                         [this](const std::string& text) { added.push_back(text); });
        // Both menus start with a placeholder at index 0, so tests insert their own items from
        // index 1.
        expressions.insertItemWithTitle(" Select Expression", 0);
        lists.insertItemWithTitle(" Select Expression List", 0);
        // A fixed date makes the suggested names predictable: they start with 2009-03-07.
        exporter.setToday([] { return QDate(2009, 3, 7); });
    }

    std::string path(const char* name) { return dir.filePath(name).toStdString(); }
    std::vector<std::string> alertMessages() const {
        std::vector<std::string> messages;
        for (const auto& alert : dialogs.alerts) {
            messages.push_back(alert.message);
        }
        return messages;
    }
    // An unreadable file gives a marker instead of an empty array, so a missing file can't pass
    // for an empty one.
    QByteArray fileBytes(const std::string& file) {
        QFile f(QString::fromStdString(file));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    QTemporaryDir dir;
    PopUpMenu expressions;
    PopUpMenu lists;
    TextView log;
    ScriptedDialogs dialogs;
    std::vector<std::string> added;
    // Declared last, so it is built after the menus, log and dialogs it is given, and destroyed
    // before them and before the vector its signal fills.
    ListExporter exporter;
};

TEST_F(ExporterTest, ExportThenImportKeepsTrailingBlanks) {
    expressions.insertItemWithTitle("3d6 ", 1);
    expressions.insertItemWithTitle("2d6 ", 2);
    dialogs.filePanelAnswers = {path("out.txt"), path("out.txt")};
    exporter.exportList();
    // The placeholder is left out, the two titles are joined by a backslash and two line feeds,
    // and the blank ending each title stays.
    EXPECT_EQ(fileBytes(path("out.txt")), QByteArray("3d6 \\\n\n2d6 "));

    exporter.importList();
    // An import hands over the file's text in one piece, not one signal per expression.
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added.front(), "3d6 \\\n\n2d6 ");
    EXPECT_TRUE(dialogs.alerts.empty());
}

TEST_F(ExporterTest, PanelsCarryTheirTextsAndSuggestedNames) {
    exporter.exportList();
    lists.insertItemWithTitle("Combat", 1);
    lists.selectItemAtIndex(1);
    exporter.exportList();
    exporter.exportLog();
    exporter.importList();

    ASSERT_EQ(dialogs.filePanels.size(), 4u);
    EXPECT_EQ(dialogs.filePanels[0].title, "Export List");
    EXPECT_EQ(dialogs.filePanels[0].message,
              "The list will be saved as a text file with \"\\\" separating expressions.");
    // The order matters to the tests that answer with a format index: 0 picks UTF-8 and 1 picks
    // Mac OS Roman.
    EXPECT_EQ(dialogs.filePanels[0].formats,
              (std::vector<std::string>{ListExporter::kUtf8Format, ListExporter::kMacOSRomanFormat}));
    EXPECT_EQ(dialogs.filePanels[0].extensions, std::vector<std::string>{"txt"});
    EXPECT_EQ(dialogs.filePanels[0].suggestedName, "2009-03-07 Kestro Expression List.txt");
    EXPECT_EQ(dialogs.filePanels[1].suggestedName, "2009-03-07 Combat.txt");
    EXPECT_EQ(dialogs.filePanels[2].title, "Export Log");
    EXPECT_EQ(dialogs.filePanels[2].message,
              "The log will be saved as a web page (HTML) that a browser or editor opens.");
    EXPECT_EQ(dialogs.filePanels[2].extensions, std::vector<std::string>{"html"});
    EXPECT_EQ(dialogs.filePanels[2].suggestedName, "2009-03-07 Kestro Log.html");
    EXPECT_EQ(dialogs.filePanels[3].title, "Import Expression List");
    EXPECT_EQ(dialogs.filePanels[3].message, "Expressions will be added to the end of the current list.");
    // Cancelled panels write and add nothing.
    EXPECT_TRUE(added.empty());
    EXPECT_TRUE(dialogs.alerts.empty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(ExporterTest, OnlyThePlaceholderExportsThePlaceholder) {
    dialogs.filePanelAnswers = {path("empty.txt")};
    exporter.exportList();
    // With no other item in the menu, the placeholder itself is written, leading blank included.
    EXPECT_EQ(fileBytes(path("empty.txt")), QByteArray(" Select Expression"));
}

TEST_F(ExporterTest, ImportReadsUtf8AndFallsBackToMacOSRoman) {
    struct Row {
        const char* bytes;
        const char* text;
    };
    // One invalid sequence makes the whole file read as Mac OS Roman. In the third row C5 would
    // start a two-byte UTF-8 character, but a space follows, so the byte is taken as ≈ instead.
    const Row rows[] = {
        {"W\xC3\xBCrfel: 4d6", "W\xC3\xBCrfel: 4d6"},            // UTF-8 «Würfel: 4d6»
        {"\xEF\xBB\xBF\xE2\x82\xAC 1d6", "\xE2\x82\xAC 1d6"},    // behind a byte order mark
        {"1d6 \xC5 3\\\n\n4d6", "1d6 \xE2\x89\x88 3\\\n\n4d6"},  // not UTF-8: Mac OS Roman «≈»
        {"W\x9Frfel: 4d6", "W\xC3\xBCrfel: 4d6"},                // Mac OS Roman «ü»
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bytes);
        QFile file(dir.filePath("in.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(row.bytes);
        // Closing flushes the bytes, which the importer needs as it opens the file by itself.
        file.close();
        added.clear();
        dialogs.filePanelAnswers = {path("in.txt")};
        exporter.importList();
        EXPECT_EQ(added, std::vector<std::string>{row.text});
    }
}

TEST_F(ExporterTest, ExportWritesTheChosenEncodingOrNamesTheCharacterItLacks) {
    struct Row {
        const char* title;
        std::size_t format;
        const char* bytes;  // nothing when the export is refused
        const char* reason;
    };
    const Row rows[] = {
        {"W\xC3\xBCrfel: 4d6 \xE2\x82\xAC \xF0\x9F\x8E\xB2", 0, "W\xC3\xBCrfel: 4d6 \xE2\x82\xAC \xF0\x9F\x8E\xB2", ""},
        {"W\xC3\xBCrfel: 4d6 \xE2\x89\x88", 1, "W\x9Frfel: 4d6 \xC5", ""},
        {"\xE2\x82\xAC \xF0\x9F\x8E\xB2", 1, nullptr,
         "The character \xC2\xAB\xF0\x9F\x8E\xB2\xC2\xBB (U+1F3B2) cannot be written in Mac OS Roman. "
         "Choose UTF-8 in the save dialog to keep it."},
        {"3d6 \xE2\x86\x92 x", 1, nullptr,
         "The character \xC2\xAB\xE2\x86\x92\xC2\xBB (U+2192) cannot be written in Mac OS Roman. "
         "Choose UTF-8 in the save dialog to keep it."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        // This removes the placeholder as well, so it is put back before the row's title goes in
        // at index 1.
        expressions.removeAllItems();
        expressions.insertItemWithTitle(" Select Expression", 0);
        expressions.insertItemWithTitle(row.title, 1);
        QFile old(dir.filePath("out.txt"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Old content shows that a refused export leaves an existing file untouched, while a
        // successful one replaces it entirely.
        old.write("kept");
        old.close();
        dialogs.alerts.clear();
        dialogs.filePanelAnswers = {path("out.txt")};
        dialogs.formatAnswers = {row.format};
        exporter.exportList();
        if (row.bytes != nullptr) {
            EXPECT_EQ(fileBytes(path("out.txt")), QByteArray(row.bytes));
            EXPECT_TRUE(dialogs.alerts.empty());
        } else {
            EXPECT_EQ(fileBytes(path("out.txt")), QByteArray("kept"));
            // Stops here if there is no alert, since the next lines index the first one.
            ASSERT_EQ(dialogs.alerts.size(), 1u);
            EXPECT_EQ(dialogs.alerts[0].message, "There was an error saving the list.");
            EXPECT_EQ(dialogs.alerts[0].informativeText, row.reason);
        }
    }
}

TEST_F(ExporterTest, UnreadableAndEmptyFilesAlertAndAddNothing) {
    // Opening for writing creates the file, and the temporary object closes it at once, leaving
    // zero bytes.
    QFile(dir.filePath("empty.txt")).open(QIODevice::WriteOnly);
    QDir(dir.path()).mkdir("folder.txt");
    // One answer for each import: a missing file and a folder fail to open, while the empty file
    // opens but holds no expressions and so gets a different message.
    dialogs.filePanelAnswers = {path("missing.txt"), path("folder.txt"), path("empty.txt")};
    exporter.importList();
    exporter.importList();
    exporter.importList();
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(alertMessages(),
              (std::vector<std::string>{"There was an error opening the list.", "There was an error opening the list.",
                                        "No expressions were found in the list"}));
}

TEST_F(ExporterTest, TextOutsideMacOSRomanWritesNoNewFile) {
    expressions.insertItemWithTitle("3d6 \xE2\x86\x92 x", 1);
    dialogs.filePanelAnswers = {path("new.txt")};
    dialogs.formatAnswers = {1};
    exporter.exportList();
    // The refusal must come before anything is created at the chosen path, not leave an empty file
    // behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("new.txt")));
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"There was an error saving the list."});
}

// One file a browser opens, readable by anyone: no bundle folder of mode 700.
TEST_F(ExporterTest, LogExportWritesOneWebPageOrAlerts) {
    log.setString("3d6\t10.5 \xE2\x89\x88\n");
    // The second path lies in a folder that doesn't exist, so only the second export fails and
    // exactly one alert is expected.
    dialogs.filePanelAnswers = {path("log.html"), path("no such folder/log.html")};
    exporter.exportLog();
    exporter.exportLog();
    const QFileInfo written(dir.filePath("log.html"));
    ASSERT_TRUE(written.isFile());
    EXPECT_TRUE(written.permissions() & QFileDevice::ReadOther);
    const QByteArray html = fileBytes(path("log.html"));
    EXPECT_TRUE(html.startsWith("<!DOCTYPE HTML")) << html.left(80).toStdString();
    // Without a declared charset a browser could misread the three bytes of ≈.
    EXPECT_TRUE(html.contains("<meta charset=\"utf-8\"")) << html.left(300).toStdString();
    QTextDocument read;
    read.setHtml(QString::fromUtf8(html));
    // HTML normally collapses white space, so this also checks that the tab and the final line
    // break survive being written and read back.
    EXPECT_EQ(read.toPlainText().toStdString(), "3d6\t10.5 \xE2\x89\x88\n");
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"There was an error saving the log."});
}

}  // namespace
}  // namespace kestro
