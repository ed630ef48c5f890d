/*
 * Keeps text as runs of equal attributes and writes it out plain, with terminal colours or as
 * HTML. append builds the runs and merges neighbours, so the writers can count on non-empty runs.
 * For HTML the runs are first cut into paragraphs, then gathered into blocks by alignment and
 * spans by colour.
 */
#include "render/StyledText.h"

#include <cstdio>

namespace kestro {

namespace {

std::string hexColour(const Rgb& colour) {
    // Room for «#», six hex digits and the closing null: 255, 128, 0 gives «#FF8000».
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.red, colour.green, colour.blue);
    return text;
}

// Goes character by character, so the ampersand of an entity just written is not escaped again.
// Bytes of multi-byte UTF-8 characters match none of the cases and pass unchanged.
void appendEscapedHtml(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
}

void appendHtmlRun(std::string& out, const StyledText::Run& run) {
    if (!run.attributes.colour) {
        appendEscapedHtml(out, run.text);
        return;
    }
    out += "<span style=\"color:" + hexColour(*run.attributes.colour) + "\">";
    appendEscapedHtml(out, run.text);
    out += "</span>";
}

// Paragraphs end after each line feed; a paragraph takes its alignment from its first
// character, as a text view does.
std::vector<std::vector<StyledText::Run>> paragraphs(const std::vector<StyledText::Run>& runs) {
    std::vector<std::vector<StyledText::Run>> result(1);
    for (const StyledText::Run& run : runs) {
        std::string_view rest = run.text;
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            // The line feed stays with the paragraph it ends, so the line breaks survive into the
            // HTML.
            const std::size_t length = end == std::string_view::npos ? rest.size() : end + 1;
            result.back().push_back({std::string(rest.substr(0, length)), run.attributes});
            rest.remove_prefix(length);
            if (end != std::string_view::npos) result.emplace_back();
        }
    }
    // A text that is empty or ends in a line feed leaves an open paragraph with no pieces.
    // Dropping it keeps each paragraph non-empty, which htmlFragment needs for its calls of front.
    if (result.back().empty()) result.pop_back();
    return result;
}

}  // namespace

StyledText::StyledText(std::string_view text, const TextAttributes& attributes) { append(text, attributes); }

void StyledText::append(std::string_view text, const TextAttributes& attributes) {
    if (text.empty()) return;
    // Text written in several pieces of one style thus ends up as a single run.
    if (!runs_.empty() && runs_.back().attributes == attributes) {
        runs_.back().text += text;
        return;
    }
    runs_.push_back({std::string(text), attributes});
}

void StyledText::append(const StyledText& other) {
    for (const Run& run : other.runs_) append(run.text, run.attributes);
}

std::string StyledText::plainText() const {
    std::string out;
    for (const Run& run : runs_) out += run.text;
    return out;
}

std::string StyledText::ansiText() const {
    std::string out;
    for (const Run& run : runs_) {
        const std::optional<Rgb>& colour = run.attributes.colour;
        // Greys, black and white among them, get no colour code and appear in the terminal's own
        // text colour.
        if (!colour || (colour->red == colour->green && colour->green == colour->blue)) {
            out += run.text;
            continue;
        }
        const Rgb& c = *colour;
        // The reset at the end of the run keeps its colour from spilling into uncoloured text
        // after it.
        out += "\x1b[38;2;" + std::to_string(c.red) + ";" + std::to_string(c.green) + ";" + std::to_string(c.blue) +
               "m" + run.text + "\x1b[0m";
    }
    return out;
}

std::string StyledText::htmlFragment() const {
    // pre-wrap keeps the spaces, tabs and line feeds that lay out the report, which HTML would
    // otherwise collapse.
    std::string out = "<div style=\"white-space:pre-wrap\">";
    std::vector<std::vector<Run>> blocks;
    bool blockCentred = false;
    // Consecutive paragraphs of one alignment share a block; within it, pieces of one
    // colour share a span.
    for (const std::vector<Run>& paragraph : paragraphs(runs_)) {
        const bool centred = paragraph.front().attributes.centred;
        // The first paragraph opens a block whatever its alignment, so the starting value of
        // blockCentred has no effect.
        if (blocks.empty() || centred != blockCentred) blocks.emplace_back();
        blockCentred = centred;
        for (const Run& piece : paragraph) {
            std::vector<Run>& block = blocks.back();
            // Only the colour is compared, since alignment now belongs to the block.
            if (!block.empty() && block.back().attributes.colour == piece.attributes.colour)
                block.back().text += piece.text;
            else
                block.push_back(piece);
        }
    }
    for (const std::vector<Run>& block : blocks) {
        out += block.front().attributes.centred ? "<div style=\"text-align:center\">" : "<div>";
        for (const Run& run : block) appendHtmlRun(out, run);
        out += "</div>";
    }
    out += "</div>";
    return out;
}

std::string StyledText::htmlDocument(std::string_view title) const {
    return htmlDocumentHead(title) + htmlFragment() + htmlDocumentTail();
}

// Head and tail stand apart from the fragment, so several fragments can be written between one
// pair.
std::string StyledText::htmlDocumentHead(std::string_view title) {
    std::string out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    appendEscapedHtml(out, title);
    out += "</title>\n<style>body { font-family: monospace; tab-size: 8; }</style>\n</head>\n<body>\n";
    return out;
}

std::string StyledText::htmlDocumentTail() { return "\n</body>\n</html>\n"; }

}  // namespace kestro
