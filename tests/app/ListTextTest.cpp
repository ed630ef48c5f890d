#include "app/storage/ListText.h"

#include <QByteArrayView>
#include <QStringDecoder>

#include <gtest/gtest.h>

namespace kestro {
namespace {

const std::string kBom = "\xEF\xBB\xBF";

TEST(ListText, DecodesUtf8AndDropsOneByteOrderMark) {
    const std::pair<std::string, std::optional<std::string>> rows[] = {
        {"3d6\\\n\n2d6", "3d6\\\n\n2d6"},
        {"", ""},
        {kBom + "3d6", "3d6"},
        {kBom + kBom + "3d6", kBom + "3d6"},
        {"Fl\xC3\xBCgel: 1d6", "Fl\xC3\xBCgel: 1d6"},
        {"1d6\xFF\xFE", std::nullopt},
        {"\xC0\xAF", std::nullopt},     // an overlong «/»
        {"1d6\xE2\x82", std::nullopt},  // cut short
    };
    for (const auto& [bytes, text] : rows) {
        EXPECT_EQ(decodeListFile(bytes), text) << bytes;
    }
}

// Qt's UTF-8 decoder, written apart from ours, as the judge of which bytes are text.
std::optional<std::string> decodedByQt(std::string_view bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text.toStdString();
}

// Every string of one to four bytes taken from those where the rules of UTF-8 change
// (ASCII, continuation ranges, the leads of overlong forms, surrogates and planes above
// U+10FFFF), alone and behind a byte order mark.
TEST(ListText, DecodesExactlyWhatQtDecodes) {
    const std::string edges = {'\x00', '\x41', '\x7F', '\x80', '\x8F', '\x90', '\x9F', '\xA0', '\xBB', '\xBF', '\xC0',
                               '\xC1', '\xC2', '\xDF', '\xE0', '\xED', '\xEE', '\xEF', '\xF0', '\xF4', '\xF5', '\xFF'};
    std::vector<std::string> strings = {""};
    for (std::size_t length = 1, from = 0; length <= 4; ++length) {
        const std::size_t to = strings.size();
        for (std::size_t i = from; i < to; ++i) {
            for (const char c : edges) {
                strings.push_back(strings[i] + c);
            }
        }
        from = to;
    }
    int disagreements = 0;
    for (const std::string& bytes : strings) {
        for (const std::string& text : {bytes, kBom + bytes}) {
            if (decodeListFile(text) != decodedByQt(text) && ++disagreements <= 5) {
                ADD_FAILURE() << "the decoders disagree on bytes "
                              << QByteArray::fromStdString(text).toHex(' ').toStdString();
            }
        }
    }
    EXPECT_EQ(disagreements, 0);
}

TEST(ListText, TrimLineBreaksRemovesThemAtTheEndsOnly) {
    const std::pair<std::string, std::string> rows[] = {
        {"\n3d6 \n", "3d6 "}, {"\r\n", ""},     {"\n", ""},   {"", ""},
        {"\n\n\r", ""},       {"a\nb", "a\nb"}, {" \n", " "}, {"x", "x"},
    };
    for (const auto& [text, trimmed] : rows) {
        EXPECT_EQ(trimLineBreaks(text), trimmed) << text;
    }
}

TEST(ListText, EntriesArePiecesTrimmedOfLineBreaks) {
    const std::pair<std::string, std::vector<std::string>> rows[] = {
        {"3d6\\\r\n2d6\\\n", {"3d6", "2d6"}},
        {"\\\\\n\\\r\n", {}},
        {"\n\r\nHit: 1d20+5 \n\\ 2d6", {"Hit: 1d20+5 ", " 2d6"}},
        {"a\nb\\\n\n", {"a\nb"}},
    };
    for (const auto& [text, entries] : rows) {
        EXPECT_EQ(listEntries(text), entries) << text;
    }
}

TEST(ListText, MenuTitlesGiveEveryEntryAnItemOfItsOwn) {
    const std::pair<std::vector<std::string>, std::vector<std::string>> rows[] = {
        {{"3d6", "2d6"}, {"3d6 ", "2d6 "}},
        {{"2d6", "2d6"}, {"2d6  ", "2d6 "}},
        {{"1d4", "1d6", "1d4"}, {"1d4  ", "1d6 ", "1d4 "}},
        {{"2d6 ", "2d6  ", "2d6"}, {"2d6   ", "2d6  ", "2d6 "}},  // trailing blanks do not count
        {{"3d6", "  ", "", "2d6"}, {"3d6 ", "2d6 "}},             // blank entries get none
        {{"Hit: 1d20+5 ", " 2d6"}, {"Hit: 1d20+5 ", " 2d6 "}},
        {{}, {}},
    };
    for (const auto& [entries, titles] : rows) {
        EXPECT_EQ(listMenuTitles(entries), titles) << ::testing::PrintToString(entries);
    }
}

TEST(ListText, ListNamesKeepToTheListsFolder) {
    const std::pair<std::string, bool> rows[] = {
        {"Combat", true}, {"", true},      {"a b.c", true},   {"a]b", false},   {"a[b", false},
        {"x:y", false},   {"../x", false}, {"/tmp/x", false}, {"..\\x", false}, {std::string("a\0b", 3), false},
    };
    for (const auto& [name, valid] : rows) {
        EXPECT_EQ(isValidListName(name), valid) << name;
    }
}

// A saved list must read back as the titles it was saved from, else choosing it right
// after saving would report unsaved changes.
TEST(ListText, SavedListsReadBackAsTheirTitles) {
    struct Row {
        std::vector<std::string> titles;
        std::string saved;
        std::vector<std::string> reread;
    };
    const Row rows[] = {
        {{"3d6 ", "Hit: 1d20+5  "}, "3d6\\\n\nHit: 1d20+5", {"3d6", "Hit: 1d20+5"}},
        {{}, "", {}},
        {{" 2d6 "}, " 2d6", {" 2d6"}},
        // Line breaks before a separator cannot be kept by the format.
        {{"3d6\n ", "2d6 "}, "3d6\\\n\n2d6", {"3d6", "2d6"}},
        {{"   \n \r ", "d "}, "d", {"d"}},
        // A title starting with a byte order mark keeps it.
        {{kBom + "3d6 "}, kBom + "3d6", {kBom + "3d6"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.saved);
        const std::string saved = listTextWithTitles(row.titles);
        EXPECT_EQ(saved, row.saved);
        const std::optional<std::string> text = decodeListFile(encodeListFile(saved));
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, saved);
        EXPECT_EQ(listEntries(*text), row.reread);
    }
}

}  // namespace
}  // namespace kestro
