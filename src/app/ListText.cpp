/*
 * Converts between the text of a list file and its entries. Reading goes from bytes through
 * decodeListFile to a string, which listEntries cuts at backslashes and trims of line breaks;
 * writing goes through listTextWithTitles, which joins titles with kListSeparator.
 */
#include "app/ListText.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

namespace kestro {

namespace {

const char kDelimiter = '\\';

bool isLineBreak(char c) { return c == '\n' || c == '\r'; }

void removeTrailingBlanks(std::string& text) {
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
}

// Starts with one piece, so a delimiter at the end yields a last empty piece and an empty text
// yields one; listEntries drops these.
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
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // An empty file decodes without error and gives an empty string, not nullopt.
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text.toStdString();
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
        // Spaces are not trimmed, so a piece of one space still counts as an entry.
        if (!trimmed.empty()) {
            entries.push_back(std::move(trimmed));
        }
    }
    return entries;
}

std::string listTextWithTitles(const std::vector<std::string>& titles) {
    std::string text;
    for (const std::string& title : titles) {
        text += title;
        removeTrailingBlanks(text);
        text += kListSeparator;
    }
    if (!text.empty()) {
        // Each title added a separator, so the last one is surplus.
        text.resize(text.size() - kListSeparator.size());
    }
    return text;
}

}  // namespace kestro
