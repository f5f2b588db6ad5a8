#pragma once
// The article data sheet: Artikeldaten.rtf filled with one article as a window shows it, and
// printed. The stock placeholders of the shared template stay empty for an article.
#include "artikel/artikel.h"
#include "common/rtfdrucken.h"

#include <QString>
#include <utility>
#include <vector>

namespace platform {
class RichText;
}

namespace artikel {

inline const QString kArtikeldatenVorlage = QStringLiteral("Artikeldaten.rtf");
// The status texts of the sheet, for articles and stock items alike.
inline const common::Drucktexte kArtikeldatenTexte{
    QStringLiteral("Artikeldaten wurden gedruckt!"),
    QStringLiteral("Abbruch durch den Benutzer! Artikeldaten wurden nicht gedruckt!"),
    QStringLiteral("Artikeldaten wurden nicht gedruckt!")};

// What the sheet shows: the article's boxes, whether it is stocked and as single items, and the
// text for "<<Erfassdatum>>" (the window's status text).
struct Artikelblatt {
    Artikel artikel; // ArtNr is category and number joined
    bool lagerartikel = false;
    bool einzelartikel = false;
    QString erfassdatum;
};

// "Artikelart: ..." of the sheet.
QString artikelartText(bool lagerartikel, bool einzelartikel);
// Placeholders and values in the order they are replaced: before the notes ("<<Artikeltyp>>" to
// "<<EAN>>") and after them ("<<Mengeneinheit>>" to "<<Status>>"). Without `mitEK` the nine
// supplier places print "*****".
std::vector<std::pair<QString, QString>> werteVorNotizen(const Artikelblatt& b);
std::vector<std::pair<QString, QString>> werteNachNotizen(const Artikelblatt& b, bool mitEK);

// Asks whether suppliers and purchase prices are printed, fills the sheet and prints it;
// returns the status text. A template that cannot be loaded, or a print job that fails, prints
// nothing more, and a message says so.
QString ArtikeldatenDrucken(platform::RichText& text, const Artikelblatt& b);

} // namespace artikel
