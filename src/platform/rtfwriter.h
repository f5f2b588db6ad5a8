#pragma once
// Writes a QTextDocument as RTF: paragraphs, line breaks, tabs, bold/italic/underline, font size
// and family, colours, alignment, tables and pictures (as PNG). The result is plain ASCII.
#include <QString>

class QTextDocument;

namespace platform {

QString writeRtf(const QTextDocument& doc);

// A value made safe for splicing into RTF text: "\", "{" and "}" escaped, characters outside
// ASCII as \'hh (Windows-1252) or \uN?, tabs as \tab and line breaks (CR LF, LF, CR) as \par.
QString rtfEscape(const QString& text);

} // namespace platform
