#pragma once
// The rules of the stock centre apart from its window: the search over the storable master
// articles and the stock positions, the code lookup (EAN, serial or IMEI number), the lookups by
// key, the deletion of a position, and the two printed lists (found positions, whole stock).
#include "artikel/artikel.h"
#include "artikel/artikelstamm.h"
#include "artikel/lagerartikel.h"
#include "common/listendruck.h"
#include "common/records.h"
#include "lager/lesetabelle.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

namespace lager {

Lesetabelle artikeltabelle(const QString& dbPath);
Lesetabelle lagertabelle(const QString& dbPath);
// The stored bytes of the two tables, for the search; empty when missing or unreadable.
QByteArray artikelbytes(const QString& dbPath);
QByteArray lagerbytes(const QString& dbPath);

// A row of the master list: article fields 1, 2, 14, 25, as the article search lists them.
using Artikelzeile = artikel::Trefferzeile;
// A row of the stock list: stock fields 1, 2, 3, 20, 10, 11, 32, 4.
struct Lagerzeile {
    QString lagerNr, artNr, bezeichnung, hersteller, serNr, imeiNr, vk, bestand;
};
Lagerzeile lagerzeile(QStringView zeile);

struct Suchfelder {
    QString lagerNr, kat, artikelNr, bezeichnung;
};

// A stock-number box text that is looked up as a code: seven or more characters, not beginning
// with "#".
bool istCode(const QString& lagerNr);

// Both searches take the table's stored bytes (Windows-1252). The text rule finds the lines that
// hold the text, line and text lower-cased (common::zeilenMitText), on the bytes, and decodes only
// those; the rules by number read the decoded table. Empty lines are never found.
// The storable master articles (field 7 exactly "1"): by category and number (both, either one),
// else by the text in the whole line. None when no rule applies (also whenever a stock number is
// given).
std::optional<std::vector<Artikelzeile>> stammartikelSuchen(QByteArrayView artikel, const Suchfelder& s);
// The stock positions: by stock number, by category and number, else by the text in the whole
// line. None when no rule applies.
std::optional<std::vector<Lagerzeile>> lagerSuchen(QByteArrayView lager, const Suchfelder& s);

// The last line whose field 1 equals `key` exactly.
std::optional<artikel::Artikel> artikelFinden(const Lesetabelle& artikel, const QString& artNr);
std::optional<artikel::LagerArtikel> positionFinden(const Lesetabelle& lager, const QString& lagerNr);
// The first position whose article number (field 2) equals `artNr` exactly.
std::optional<artikel::LagerArtikel> erstePositionDesArtikels(const Lesetabelle& lager, const QString& artNr);

// The code lookup, compared without regard to letter case with whole fields.
struct Codetreffer {
    artikel::LagerArtikel satz;
    bool einzelstueck = false; // matched by serial or IMEI number
};
struct Codefund {
    // The first article with the code that is not kept in stock: the lookup stops there.
    bool keinLagerartikel = false;
    std::vector<artikel::Artikel> artikel; // storable articles with the code, in table order
    std::vector<Codetreffer> positionen;   // positions with the code in fields 9, 10 or 11
    // Nothing found to show as a position: the not-found sound and status.
    bool nichtGefunden() const { return !keinLagerartikel && positionen.empty(); }
};
// `lagerLesen` reads the stock table when it is needed (not after a storable article in goods
// receipt, not after an article that is not kept in stock).
Codefund codeSuchen(const Lesetabelle& artikel, const std::function<Lesetabelle()>& lagerLesen,
                    const QString& code, bool wareneingang);

// Deletion: every line whose field 1 equals `lagerNr` exactly leaves the table; the rest stays in
// place. Read and written while the data folder's write lock is held. The list after it shows every remaining
// line with a stock number, in table order.
struct Loeschergebnis {
    bool geschrieben = false;
    QString fehler;
    // That list whole; or, when the table stood as `vorher` says before the deletion, only what
    // changes in the list made from it: the places (from 0, ascending) of the rows that leave it,
    // and `liste` empty.
    std::vector<Lagerzeile> liste;
    std::optional<std::vector<qsizetype>> entfallen;
    // The table's bytes as written: the `vorher` of the next deletion from the list shown now.
    std::optional<QByteArray> stand;
};
Loeschergebnis positionLoeschen(const QString& dbPath, const QString& lagerNr,
                                const std::optional<QByteArray>& vorher = std::nullopt);

// The printout of the found positions (the stock list as shown).
common::Liste fundliste(const std::vector<Lagerzeile>& zeilen, const QString& datum, const QString& zeit);

// The options of the whole-stock printout.
struct Bestandsoptionen {
    bool nachArtikelnummer = false;
    bool kurz = true;
    bool mitEK = true;
    bool ortUndPlatz = false;
};
common::Liste bestandsliste(const Lesetabelle& lager, const Bestandsoptionen& o, const QString& datum,
                            const QString& zeit);

} // namespace lager
