#pragma once

#include <QTextDocument>

#include <string>

namespace kestro {

class StyledText;
class TextView;

// Writes into a text view at a moving insertion position; the log is written through
// one of these. Positions count document characters, a line break being one.
class TextPrinter {
public:
    // Binds to `view` with printIndex at the end of its text.
    explicit TextPrinter(TextView& view);

    void bindTo(TextView& view);
    long printIndex() const { return printIndex_; }
    void setPrintIndex(long index);  // clamped to 0..length

    // Inserts at printIndex and moves printIndex past the insertion.
    void printStyledText(const StyledText& text);
    void printStyledTextAtTop(const StyledText& text);
    // Plain text takes the attributes of the neighbouring text.
    void printString(const std::string& text);
    void printStringAtTop(const std::string& text);
    void printLine(const std::string& text) { printString(text + "\n"); }
    void printLineAtTop(const std::string& text) { printStringAtTop(text + "\n"); }

private:
    long length() const;

    TextView* view_;
    long printIndex_ = 0;
    QTextDocument* document_;
};

}  // namespace kestro
