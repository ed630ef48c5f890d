#pragma once

// StyledText, text in runs of styles, and its conversions to plain text, ANSI colour
// and HTML: a title run in #333333 becomes <span style="color:#333333">.

#include "render/TextAttributes.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestro {

// Text in runs, each run a string with its attributes, built by appending. Reports
// align their columns with tabs and runs of spaces, so every conversion keeps each
// character as it is.
//
//   StyledText text;
//   text.append("Mean", blue);
//   text.append(":\t\t3.5\n");
//   text.plainText() == "Mean:\t\t3.5\n"
class StyledText {
public:
    struct Run {
        std::string text;
        TextAttributes attributes;
        friend bool operator==(const Run&, const Run&) = default;
    };

    StyledText() = default;
    explicit StyledText(std::string_view text, const TextAttributes& attributes = {});

    // Appends a run; a run with the attributes of the last one joins it, an empty text adds nothing.
    void append(std::string_view text, const TextAttributes& attributes = {});
    void append(const StyledText& other);

    const std::vector<Run>& runs() const { return runs_; }
    bool empty() const { return runs_.empty(); }

    // The characters alone.
    std::string plainText() const;
    // For a terminal: each coloured run in 24-bit colour escapes, reset after the run.
    // Greys and black, the text colours of a white page, take the terminal's own
    // foreground instead, so that a dark terminal keeps them readable.
    std::string ansiText() const;
    // A <div> with white-space: pre-wrap; centred paragraphs in centred blocks.
    std::string htmlFragment() const;
    // A standalone UTF-8 HTML page holding htmlFragment().
    std::string htmlDocument(std::string_view title) const;
    // The page around one or more fragments: htmlDocument is head, fragment, tail.
    static std::string htmlDocumentHead(std::string_view title);
    static std::string htmlDocumentTail();

    friend bool operator==(const StyledText&, const StyledText&) = default;

private:
    std::vector<Run> runs_;
};

}  // namespace kestro
