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

// The name of the document inside a rich-text bundle.
inline const char* richTextBundleDocumentName() { return "TXT.html"; }

}  // namespace kestro
