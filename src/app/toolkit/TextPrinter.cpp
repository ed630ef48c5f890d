/*
 * Inserts plain or styled text at a print index, which then moves behind the new text so that
 * successive prints follow one another. The AtTop variants restart at 0, putting new text before
 * the old.
 */
#include "app/toolkit/TextPrinter.h"

#include "app/toolkit/StyledTextDocument.h"
#include "app/toolkit/TextView.h"

#include <algorithm>

namespace kestro {

TextPrinter::TextPrinter(TextView& view) : view_(&view), document_(view.document()) { bindTo(view); }

void TextPrinter::bindTo(TextView& view) {
    view_ = &view;
    document_ = view.document();
    // Printing starts behind whatever the view's document already holds.
    printIndex_ = length();
}

// Qt counts the final paragraph separator too: an empty document has one character and length 0.
long TextPrinter::length() const { return document_->characterCount() - 1; }

void TextPrinter::setPrintIndex(long index) { printIndex_ = std::clamp(index, 0L, length()); }

void TextPrinter::printStyledText(const StyledText& text) {
    QTextCursor cursor(document_);
    // The document may have become shorter since the index was set: index 50 with length 20 prints
    // at 20.
    cursor.setPosition(static_cast<int>(std::min(printIndex_, length())));
    insertStyledText(cursor, text);
    printIndex_ = cursor.position();
}

void TextPrinter::printStyledTextAtTop(const StyledText& text) {
    printIndex_ = 0;
    printStyledText(text);
    view_->scrollToTop();
}

void TextPrinter::printString(const std::string& text) {
    QTextCursor cursor(document_);
    cursor.setPosition(static_cast<int>(std::min(printIndex_, length())));
    cursor.insertText(QString::fromStdString(text));
    printIndex_ = cursor.position();
}

void TextPrinter::printStringAtTop(const std::string& text) {
    printIndex_ = 0;
    printString(text);
    view_->scrollToTop();
}

}  // namespace kestro
