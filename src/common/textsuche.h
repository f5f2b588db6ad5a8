#pragma once
// The whole-line text search over a table's stored bytes (Windows-1252): the customer search, the
// group member search and the stock centre's text search all find their lines through it. A line
// is found when it holds the search text, both lower-cased as QString::toLower lower-cases them;
// the whole raw line counts, quotes and separators included.
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

namespace common {

// `bytes` lower-cased into `ziel` (the same length) byte by byte, as QString::toLower lower-cases
// the characters of the code page. False when a byte's lower case is no single byte of the code
// page (such a line is compared decoded).
bool kleinSchreiben(QByteArrayView bytes, QByteArray& ziel);

// One decoded line compared as the byte search compares it: `zeile` lower-cased holds `klein`,
// a text lower-cased beforehand (QString::toLower).
bool enthaeltKlein(QStringView zeile, const QString& klein);

// The non-empty lines of `tabelle` that hold `suchtext`, both lower-cased, in table order, each
// once, as views into `tabelle`; lines end at CR LF, a lone CR or a lone LF (as
// platform::splitCrLfViews splits them). An empty text finds every non-empty line, a text holding
// a line break none.
// The table is lower-cased byte by byte through a table of the code page into a buffer kept from
// search to search (one per thread), the text is found there with memmem, and only the lines it
// stands in are looked at. Only when the table holds a byte whose lower case the code page cannot
// hold in one byte, or the text a character the code page cannot hold, is each line decoded and
// compared with enthaeltKlein.
QList<QByteArrayView> zeilenMitText(QByteArrayView tabelle, const QString& suchtext);

} // namespace common
