#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace kestro {

// Replaces the file at `path` by `bytes` in one step (a temporary file in the same
// folder, then a rename), so a failed write leaves the old file as it was.
bool writeFileAtomically(const QString& path, const QByteArray& bytes);

// Writes `document` as a rich-text bundle folder at `path` (the document as HTML
// inside, as the log file is kept), replacing any bundle there only once it is complete.
bool writeRichTextBundle(const QString& path, const QTextDocument& document);

// Replaces the document inside the bundle folder at `bundlePath` by `html` atomically,
// making the folder first (a plain file standing in its place is removed).
bool writeBundleDocument(const QString& bundlePath, const QByteArray& html);

// The name of the document inside a rich-text bundle.
inline const char* richTextBundleDocumentName() { return "TXT.html"; }

// For fault tests where no real fault can be made: the next `count` atomic writes
// stop half-way and fail, as on a full disk; 0 ends it.
void failNextAtomicWrites(int count);

}  // namespace kestro
