#include "app/toolkit/StyledTextDocument.h"

#include <QTextBlock>
#include <QTextCharFormat>

namespace kestro {

namespace {

QTextCharFormat charFormatFor(const TextAttributes& attributes) {
    QTextCharFormat format;
    if (attributes.colour) {
        format.setForeground(QColor(attributes.colour->red, attributes.colour->green, attributes.colour->blue));
    }
    return format;
}

TextAttributes attributesFor(const QTextCharFormat& format, bool centred) {
    TextAttributes attributes;
    attributes.centred = centred;
    if (format.hasProperty(QTextFormat::ForegroundBrush)) {
        const QColor colour = format.foreground().color();
        attributes.colour = Rgb{static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                                static_cast<std::uint8_t>(colour.blue())};
    }
    return attributes;
}

void alignBlocks(QTextDocument& document, int from, int to, Qt::Alignment alignment) {
    QTextCursor cursor(&document);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    QTextBlockFormat format;
    format.setAlignment(alignment);
    cursor.mergeBlockFormat(format);
}

}  // namespace

// A paragraph is centred by its centred runs. A new paragraph inherits the format of
// the one it splits, so the paragraphs a plain run opens are set left-aligned.
void insertStyledText(QTextCursor& cursor, const StyledText& text) {
    // One edit block: the document is laid out once, not after every run.
    cursor.beginEditBlock();
    for (const auto& run : text.runs()) {
        const QString piece = QString::fromStdString(run.text);
        const int start = cursor.position();
        // insertText turns "\n" into paragraph breaks and keeps tabs and blanks.
        cursor.insertText(piece, charFormatFor(run.attributes));
        const int end = cursor.position();
        QTextDocument& document = *cursor.document();
        if (run.attributes.centred) {
            alignBlocks(document, start, piece.endsWith(QLatin1Char('\n')) ? end - 1 : end, Qt::AlignHCenter);
        } else if (const qsizetype lineBreak = piece.indexOf(QLatin1Char('\n')); lineBreak >= 0) {
            // Inside the text just inserted, so within the document's int positions.
            alignBlocks(document, start + static_cast<int>(lineBreak) + 1, end, Qt::AlignLeft);
        }
        cursor.setPosition(end);
    }
    cursor.endEditBlock();
}

StyledText styledTextFromDocument(const QTextDocument& document) {
    StyledText text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const bool centred = (block.blockFormat().alignment() & Qt::AlignHCenter) != 0;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid()) {
                text.append(fragment.text().toStdString(), attributesFor(fragment.charFormat(), centred));
            }
        }
        if (block.next().isValid()) {
            text.append("\n", attributesFor(block.charFormat(), centred));
        }
    }
    return text;
}

}  // namespace kestro
