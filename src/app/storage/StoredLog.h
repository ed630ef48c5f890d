#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

#include <optional>
#include <span>
#include <vector>

class QTextDocument;

namespace kestro {

// The stored log is HTML that Kestro wrote from its own document: paragraphs (left or
// centred, some empty), coloured spans and line breaks. It is read back by a reader of
// that markup alone, in one pass and without nesting, so that no file, however deep
// or large, costs more than a walk over its bytes: tables come back as their text
// (a row a paragraph, cells apart by tabs), other markup is dropped and its text kept,
// and nothing it names (an image, a style sheet) is opened.
struct StoredLogRun {
    QString text;
    std::optional<QColor> colour;
};

struct StoredLogParagraph {
    bool centred = false;
    // The colour of the paragraph's own break (what an empty paragraph is written in).
    std::optional<QColor> colour;
    std::vector<StoredLogRun> runs;
};

std::vector<StoredLogParagraph> parseStoredLog(const QString& html);

// Appends the paragraphs at the end of `document`, formatted as the log writes them (a
// colour where a run has one, centred paragraphs centred); the first goes into the
// document's last paragraph when `intoLastParagraph` (an empty document's one).
void appendStoredLog(QTextDocument& document, std::span<const StoredLogParagraph> paragraphs, bool intoLastParagraph);

}  // namespace kestro
