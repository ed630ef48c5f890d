#include "app/storage/ListText.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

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

}  // namespace

std::optional<std::string> decodeListFile(std::string_view bytes) {
    // Stateless: a sequence cut short at the end is an error, not a state kept for more bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text.toStdString();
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
