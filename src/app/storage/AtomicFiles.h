#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace kestro {

// What stands at a path, judged on the entry itself: a link is a link, whatever it
// points to (or whether it points anywhere).
enum class EntryKind { missing, regular, folder, link, other };
EntryKind entryKind(const QString& path);

// Replaces the file at `path` by `bytes` in one step, so that a failed write leaves the
// old file as it was: the bytes go to a new file beside it (created exclusively, so
// that nothing planted there is opened), are flushed to the disk, and the new file is
// renamed over `path`. A link at `path` is replaced by the file, never written through:
// what it points to, perhaps outside the folder or a device, stays as it was. A pipe or
// a device standing at `path` is replaced the same way; a folder is refused. The file
// keeps the permissions of the one it replaces. On failure `reason`, when given, says
// why ("No space left on device").
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

// Renames the entry at `path` (a link itself, never what it points to) to a free name
// beside it that says when, so that it is kept rather than replaced: "Kestro.json"
// becomes "Kestro.json.2026-12-18-203012" (with "-2", "-3", ... when taken). Answers
// the new path; empty when it could not move.
QString moveAside(const QString& path);

// Writes `document` as a rich-text bundle folder at `path` (the document as HTML
// inside, as the log file is kept), replacing any bundle there only once it is complete.
bool writeRichTextBundle(const QString& path, const QTextDocument& document);

// Replaces the document inside the bundle folder at `bundlePath` by `html` atomically,
// making the folder first. Anything but a real folder standing in its place (a file, a
// link, even one to a folder) is moved aside first; `movedAside`, when given, is told
// where it went.
bool writeBundleDocument(const QString& bundlePath, const QByteArray& html, QString* reason = nullptr,
                         QString* movedAside = nullptr);

// The name of the document inside a rich-text bundle.
inline const char* richTextBundleDocumentName() { return "TXT.html"; }

// For fault tests where no real fault can be made: the next `count` atomic writes
// stop half-way and fail, as on a full disk; 0 ends it.
void failNextAtomicWrites(int count);

}  // namespace kestro
