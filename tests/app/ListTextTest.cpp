#include "app/storage/ListText.h"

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
        {"\xC0\xAF", std::nullopt},  // an overlong «/»
        {"1d6\xE2\x82", std::nullopt},  // cut short
    };
    for (const auto& [bytes, text] : rows) {
        EXPECT_EQ(decodeListFile(bytes), text) << bytes;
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
