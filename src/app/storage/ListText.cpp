#include "app/storage/ListText.h"

#include <unordered_set>

namespace kestro {

namespace {

const char kDelimiter = '\\';

const std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isLineBreak(char c) { return c == '\n' || c == '\r'; }

// Line breaks go too: next to a separator the list format cannot keep them, so a title
// saved with them would read back as another text and the list as changed.
std::string_view withoutTrailingBlanksAndBreaks(std::string_view title) {
    while (!title.empty() && (title.back() == ' ' || isLineBreak(title.back()))) {
        title.remove_suffix(1);
    }
    return title;
}

std::vector<std::string> splitAtDelimiter(const std::string& text) {
    std::vector<std::string> pieces(1);
    for (const char c : text) {
        if (c == kDelimiter) {
            pieces.emplace_back();
        } else {
            pieces.back() += c;
        }
    }
    return pieces;
}

// The length of the UTF-8 sequence at the start of `bytes`, or 0 when it is not well
// formed: overlong forms, surrogates, code points above U+10FFFF and sequences cut
// short are refused, as Unicode requires.
std::size_t sequenceLength(std::string_view bytes) {
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || length > bytes.size()) {
        return 0;
    }
    // Only the second byte's range depends on the lead: E0 A0, ED 9F, F0 90 and F4 8F
    // bound the shortest forms, the surrogates and U+10FFFF.
    const unsigned low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

bool isUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t length = sequenceLength(bytes);
        if (length == 0) {
            return false;
        }
        bytes.remove_prefix(length);
    }
    return true;
}

}  // namespace

std::optional<std::string> decodeListFile(std::string_view bytes) {
    if (!isUtf8(bytes)) {
        return std::nullopt;
    }
    if (bytes.starts_with(kByteOrderMark)) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    return std::string(bytes);
}

std::string encodeListFile(const std::string& text) {
    return text.starts_with(kByteOrderMark) ? std::string(kByteOrderMark) + text : text;
}

std::string trimLineBreaks(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isLineBreak(text[begin])) {
        ++begin;
    }
    while (begin < end && isLineBreak(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

std::vector<std::string> listEntries(const std::string& text) {
    std::vector<std::string> entries;
    for (const std::string& piece : splitAtDelimiter(text)) {
        std::string trimmed = trimLineBreaks(piece);
        if (!trimmed.empty()) {
            entries.push_back(std::move(trimmed));
        }
    }
    return entries;
}

std::vector<std::string> listMenuTitles(const std::vector<std::string>& entries) {
    // Titled from the last entry to the first, as a typed entry goes in above the older
    // ones: the later of two equal entries keeps the shorter title.
    std::vector<std::string> titles;
    std::unordered_set<std::string> taken;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        std::string title(entry->substr(0, entry->find_last_not_of(' ') + 1));
        if (title.empty()) {
            continue;
        }
        title += ' ';
        while (!taken.insert(title).second) {
            title += ' ';
        }
        titles.push_back(std::move(title));
    }
    return {titles.rbegin(), titles.rend()};
}

bool isValidListName(std::string_view name) {
    return name.find_first_of("[]:/\\") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::string listTextWithTitles(const std::vector<std::string>& titles) {
    std::string text;
    for (const std::string& title : titles) {
        // A title of blanks and line breaks alone is the blank expression: nothing to keep.
        const std::string_view kept = withoutTrailingBlanksAndBreaks(title);
        if (!kept.empty()) {
            text += kept;
            text += kListSeparator;
        }
    }
    if (!text.empty()) {
        text.resize(text.size() - kListSeparator.size());
    }
    return text;
}

}  // namespace kestro
