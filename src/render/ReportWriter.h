#pragma once

// The writer the report sections share: runs of text in named styles, numbers at a
// number of places. out.text("TABLE:", "heading") appends a heading run.

#include "numbers/Decimal.h"
#include "render/StyledText.h"
#include "render/Styles.h"

#include <string>
#include <string_view>

namespace kestro::render {

// Appends runs in named styles to a growing styled text; the sections of a report are
// written through it.
class ReportWriter {
public:
    explicit ReportWriter(const StyleMap& styles) : styles_(styles) {}

    void text(std::string_view text, const std::string& style);
    // The value at `places` in text form, as numberText writes it.
    void number(const Decimal& value, int places, const std::string& style);
    void append(const StyledText& text) { text_.append(text); }

    const StyledText& styledText() const { return text_; }
    StyledText take() { return std::move(text_); }

private:
    const StyleMap& styles_;
    StyledText text_;
};

}  // namespace kestro::render
