#pragma once

#include "render/StyledText.h"

#include <QTextCursor>
#include <QTextDocument>

namespace kestro {

// Inserts the runs of `text` at the cursor, each with its colour as the character
// format and centred runs centring their paragraphs. White space is kept exactly.
void insertStyledText(QTextCursor& cursor, const StyledText& text);

// The styled text of a document: one run per fragment, line breaks between blocks.
StyledText styledTextFromDocument(const QTextDocument& document);

}  // namespace kestro
