#include "app/toolkit/TextPrinter.h"

#include "app/toolkit/StyledTextDocument.h"
#include "app/toolkit/TextView.h"

#include <algorithm>

namespace kestro {

TextPrinter::TextPrinter(TextView& view) : outputText_(&view), textStorage_(view.document()) { setText(view); }

void TextPrinter::setText(TextView& view) {
    outputText_ = &view;
    textStorage_ = view.document();
    printIndex_ = length();
}

long TextPrinter::length() const { return textStorage_->characterCount() - 1; }

void TextPrinter::setPrintIndex(long index) { printIndex_ = std::clamp(index, 0L, length()); }

void TextPrinter::printAttributedString(const StyledText& text) {
    QTextCursor cursor(textStorage_);
    cursor.setPosition(static_cast<int>(std::min(printIndex_, length())));
    insertStyledText(cursor, text);
    printIndex_ = cursor.position();
}

void TextPrinter::printAttributedStringAtTop(const StyledText& text) {
    printIndex_ = 0;
    printAttributedString(text);
    outputText_->scrollToTop();
}

void TextPrinter::printString(const std::string& text) {
    QTextCursor cursor(textStorage_);
    cursor.setPosition(static_cast<int>(std::min(printIndex_, length())));
    cursor.insertText(QString::fromStdString(text));
    printIndex_ = cursor.position();
}

void TextPrinter::printStringAtTop(const std::string& text) {
    printIndex_ = 0;
    printString(text);
    outputText_->scrollToTop();
}

}  // namespace kestro
