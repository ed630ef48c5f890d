#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace kestro {

// Replaces the file at `path` by `bytes` in one step (a temporary file in the same
// folder, then a rename), so a failed write leaves the old file as it was. A symbolic
// link at `path` is replaced by the file, never written through: what it points to,
// perhaps outside the folder, stays as it was.
bool writeFileAtomically(const QString& path, const QByteArray& bytes);

// Renames the entry at `path` to a free name beside it that says when, so that it is
// kept rather than replaced: "Kestro.json" becomes "Kestro.json.2026-12-18-203012"
// (with "-2", "-3", ... when taken). Answers the new path; empty when it could not move.
QString moveAside(const QString& path);

// Writes `document` as a rich-text bundle folder at `path` (the document as HTML
// inside, as the log file is kept), replacing any bundle there only once it is complete.
bool writeRichTextBundle(const QString& path, const QTextDocument& document);

// Replaces the document inside the bundle folder at `bundlePath` by `html` atomically,
// making the folder first (a plain file standing in its place is moved aside).
bool writeBundleDocument(const QString& bundlePath, const QByteArray& html);

// The name of the document inside a rich-text bundle.
inline const char* richTextBundleDocumentName() { return "TXT.html"; }

// For fault tests where no real fault can be made: the next `count` atomic writes
// stop half-way and fail, as on a full disk; 0 ends it.
void failNextAtomicWrites(int count);

}  // namespace kestro
