#pragma once
// The rules of the article master apart from its windows: the key checks and the number
// proposal, the warnings about used order numbers and EAN codes, saving an article (new or
// changed) and carrying a change to the article's stock lines, the search, the detail lookup and
// the deletion. Every write reads the article table whole, plans in memory and writes while it
// holds the data folder's write lock (common/schreibsperre.h).
#include "artikel/artikel.h"
#include "common/records.h"
#include "common/toolbase.h"
#include "common/zahlfelder.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace artikel {

// The article table and the stock table of a data folder.
common::Table artikeltabelle(const QString& dbPath);
common::Table lagertabelle(const QString& dbPath);

// ---- Key ----

// The key of an article: the category in capitals followed by the number as typed.
QString artikelSchluessel(const QString& kat, const QString& artikelNr);

// The check of the two save buttons: an empty text when category and number may be saved,
// otherwise the notice to show (the focus then goes to the number box).
QString schluesselPruefen(const QString& kat, const QString& artikelNr);

// The check when the number box is left.
enum class NummerBefund {
    Ok,
    Leer,           // nothing typed: nothing to say
    Raute,          // begins with "#": reserved for stock numbers
    NichtNumerisch, // not a number
    Vorhanden,      // a new article whose category and number stand in a key of the table
};
struct Nummerpruefung {
    NummerBefund befund = NummerBefund::Ok;
    QString meldung; // the notice, empty for Ok and Leer
};
// `bearbeiten`: the editor holds a stored article, whose own number is not tested again.
Nummerpruefung nummerPruefen(const common::Table& artikel, const QString& kat, const QString& artikelNr,
                             bool bearbeiten);

// The exact key of a new article already stands in the table: the notice the save refuses with,
// else empty.
QString schluesselVergeben(const common::Table& artikel, const QString& kat, const QString& artikelNr);

// The proposal of the next free number of a category. Either `nummer` (five digits) or
// `meldung` is set.
struct Vorschlag {
    QString nummer;
    QString meldung;
};
Vorschlag nummerVorschlagen(const common::Table& artikel, const QString& kat);

// One notice for each article that uses the order number (fields 18 to 20) or the EAN code
// (field 29), exact text, in table order.
std::vector<QString> bestNrWarnungen(const common::Table& artikel, const QString& bestNr);
std::vector<QString> eanWarnungen(const common::Table& artikel, const QString& ean);

// ---- Saving ----

struct Speicherergebnis {
    bool geschrieben = false;
    QString fehler;      // the message when nothing was written
    QString status;      // the status text after a written table
    Artikel gespeichert; // after a write: the article as its stored line now reads
    // The field whose box holds no number ("VK", "Brutto", "EK1" ...), when that refused the save.
    QString fehlerfeld;
};
// The prices a save stores as numbers: VK, Brutto and the three purchase prices, each empty or a
// number (common/zahlfelder.h). Both saves below refuse with this notice before reading anything.
common::Zahlbefund artikelzahlenPruefen(const Artikel& a);

// A new article as the last line of the table, with `heute` as its creation date. Refused when
// the lock cannot be had, the table cannot be read, a value would break the line, or the key is
// taken (checked on the table as read under the lock).
Speicherergebnis artikelAnlegen(const QString& dbPath, Artikel a, const QDate& heute);
// Every line whose key equals a.ArtNr exactly is replaced, each keeping its own creation date;
// the table gains one empty line at its end. `gelesen` is the stored article as the window read
// it: the article the table holds under the lock (its last line of the key) must still be that
// one, else nothing is written and the notice says another workstation changed it. A key in no
// line (the article was deleted meanwhile) writes nothing and says so.
Speicherergebnis artikelAendern(const QString& dbPath, const Artikel& a, const Artikel& gelesen);

// The single-item flag a change carries to the stock lines: "1" for a stocked single-item
// article, "0" for a stocked quantity article, none for an article that is not stocked.
std::optional<QString> einzelKennung(const Artikel& a);

// A change carried to the stock lines of the article, planned in one walk over the stock table
// (nothing is written until lagerSchreiben).
struct Lagerplan {
    common::Table tabelle;
    bool lesbar = true;
    QString fehler;                  // the table exists but cannot be read
    bool schluesselKommtVor = false; // the key stands anywhere in the table: ask the user
    int ersetzt = 0;                 // stock lines of the article rebuilt
};
// `einzel` from einzelKennung(); without it nothing is rebuilt.
Lagerplan lagerPlanen(const QString& dbPath, const Artikel& a, const std::optional<QString>& einzel);
// The stock line of an article rebuilt from the article; the line's own fields are kept.
QString lagerzeileNeu(QStringView zeile, const Artikel& a, const QString& einzel);
// Writes a plan with rebuilt lines. False (message in plan.fehler) when the table was not written.
bool lagerSchreiben(Lagerplan& plan);
// The change carried to the stock lines as one write: the stock table read, planned and written
// under the data folder's write lock. A plan made before (to ask the person) is never written
// later: the lines may have changed meanwhile. `lesbar` false with the message in `fehler` when
// nothing was written (the lock or the table).
Lagerplan lagerUebertragen(const QString& dbPath, const Artikel& a, const QString& einzel);

// ---- Search, detail view and deletion ----

// One row of the result list: the article number and fields 2, 14 and 25.
struct Trefferzeile {
    QString artNr, bezeichnung, hersteller, vk;
};
// The row of an article line.
Trefferzeile trefferzeile(QStringView zeile);
// Nothing is searched (no value) when all three texts are empty.
std::optional<std::vector<Trefferzeile>> artikelSuchen(const common::Table& artikel, const QString& kat,
                                                       const QString& artikelNr, const QString& bezeichnung);
// The last line whose key equals `artNr` exactly.
std::optional<Artikel> artikelFinden(const common::Table& artikel, const QString& artNr);

struct Loeschergebnis {
    bool geschrieben = false;
    QString fehler;
    std::vector<Trefferzeile> liste; // every article left in the table, in table order
};

// The deletion the article master and the stock table share: the lines `weg` picks leave `t` in
// one walk, the rest is written back in order with one more empty line at the end, and
// `listenzeile` makes the result's row of every remaining line with a key (field 1). A table
// that exists but cannot be read is never written (fehler says why); a missing one stays missing.
template <class Ergebnis, class Weg, class Listenzeile>
Ergebnis zeilenLoeschen(common::Table t, const Weg& weg, const Listenzeile& listenzeile) {
    Ergebnis e;
    if (t.status() == common::Table::Status::Unreadable) {
        e.fehler = t.errorMessage();
        return e;
    }
    if (t.status() == common::Table::Status::Missing)
        return e;
    const qsizetype verbliebene = t.umschreiben([&](QStringView zeile) {
        return weg(zeile) ? common::Umschrift::entfernen() : common::Umschrift::behalten();
    });
    t.leereZeilenAnfuegen(verbliebene, 1);
    if (!t.save()) {
        e.fehler = t.errorMessage();
        return e;
    }
    e.geschrieben = true;
    for (const QString& zeile : t.lines())
        if (!common::feldAnsicht(zeile, 1).isEmpty())
            e.liste.push_back(listenzeile(zeile));
    return e;
}
// Every line whose key equals `artNr` exactly leaves the table; the rest is written back in
// order with one more empty line at the end. Read and written under the data folder's write lock.
Loeschergebnis artikelLoeschen(const QString& dbPath, const QString& artNr);

} // namespace artikel
