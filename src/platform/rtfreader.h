#pragma once
// Our own RTF reader for what templates, notes and previews hold: paragraphs, line breaks,
// tabs, bold/italic/underline, font size and family, colours, alignment and simple tables; the
// text of text frames as paragraphs at their anchor; PNG and JPEG pictures at their size (other
// kinds are left out); headers and footers apart from the body (see rtfseiten.h). Objects, field
// instructions, style sheets and the like are skipped, nothing in them is ever run or loaded.
#include <QString>

class QTextDocument;

namespace platform {

// True when the text is RTF, i.e. starts with "{\rtf" (leading white space allowed).
bool isRtf(const QString& text);

// Replaces the document's content with the text: RTF when isRtf(), otherwise plain text
// (CR LF, LF and CR each end a paragraph). Malformed RTF is read as far as it goes.
void readRtf(const QString& text, QTextDocument& doc);

} // namespace platform
