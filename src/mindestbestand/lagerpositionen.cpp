/*
 * Reads the stock table afresh for each call and answers from its lines: a search, one position by
 * stock number, or the single items of an article. Deletion is the one operation here that writes,
 * and it reads and writes under the folder's lock. Lines are handled as views into the text read,
 * so that text must live until the result has been built.
 */
#include "mindestbestand/lagerpositionen.h"

#include "artikel/artikelstamm.h"

#include "common/records.h"
#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "common/toolbase.h"
#include "platform/textfile.h"

namespace mindestbestand {

namespace {

// The stock table's text; empty when it is missing or cannot be read.
QString lagerText(const QString& ordner) {
    // Without a folder no file is looked for; callers then see a table without lines.
    if (ordner.isEmpty())
        return {};
    const platform::TextRead r = platform::readTextFile(platform::findFile(ordner, tabellen::LagerArtikel));
    return r.ok() ? r.text : QString();
}

enum class Suchart { Keine, LagerNr, KatUndNr, KatOderNr, Text };

// The order of the tests is the precedence: a filled stock number wins over the other boxes. "WWW"
// with "00012" gives KatUndNr, either one alone KatOderNr, and the free text counts when the other
// three are empty.
Suchart suchart(const Suchtexte& s) {
    if (!s.LagerNr.isEmpty())
        return Suchart::LagerNr;
    if (!s.Kat.isEmpty() && !s.ArtikelNr.isEmpty())
        return Suchart::KatUndNr;
    if (!s.Kat.isEmpty() || !s.ArtikelNr.isEmpty())
        return Suchart::KatOderNr;
    if (!s.Bezeichnung.isEmpty())
        return Suchart::Text;
    return Suchart::Keine;
}

} // namespace

std::optional<std::vector<Bestandszeile>> lagerSuchen(const QString& ordner, const Suchtexte& s) {
    const QString text = lagerText(ordner); // read also when no box is filled
    const Suchart art = suchart(s);
    if (art == Suchart::Keine)
        return std::nullopt;
    // The search texts are cased once.
    const QString nr = s.LagerNr.toUpper();
    const QString kat = s.Kat.toUpper();
    const QString artikelNr = s.ArtikelNr.toUpper();
    const QString katUndNr = s.Kat.toUpper() + s.ArtikelNr;
    const QString frei = s.Bezeichnung.toLower();
    std::vector<Bestandszeile> treffer;
    for (const QStringView zeile : platform::splitCrLfViews(QStringView(text))) {
        bool passt = false;
        switch (art) {
        case Suchart::LagerNr:
            passt = common::feldAnsicht(zeile, 1).toString().toUpper().contains(nr);
            break;
        case Suchart::KatUndNr: {
            const QString f2 = common::feldAnsicht(zeile, 2).toString().toUpper();
            // Two separate tests, so the texts may stand apart: "abc" and "12" find "ABC00012".
            passt = f2.contains(kat) && f2.contains(artikelNr);
            break;
        }
        case Suchart::KatOderNr:
            // One of the two boxes is empty here, so the joined text is just the filled one.
            passt = common::feldAnsicht(zeile, 2).toString().toUpper().contains(katUndNr);
            break;
        case Suchart::Text:
            passt = zeile.toString().toLower().contains(frei);
            break;
        case Suchart::Keine:
            break;
        }
        if (passt)
            treffer.push_back(positionszeile(zeile));
    }
    return treffer;
}

std::optional<artikel::LagerArtikel> positionLesen(const QString& ordner, const QString& lagerNr) {
    if (lagerNr.isEmpty())
        return std::nullopt;
    const QString text = lagerText(ordner);
    QStringView letzte;
    bool gefunden = false;
    for (const QStringView zeile : platform::splitCrLfViews(QStringView(text)))
        if (common::feldAnsicht(zeile, 1) == lagerNr) {
            // No early exit: a later line with the same number replaces the earlier one.
            letzte = zeile;
            gefunden = true;
        }
    if (!gefunden)
        return std::nullopt;
    return artikel::LagerArtikel::fromLine(letzte.toString());
}

Artikelstuecke stueckeLesen(const QString& ordner, const QString& artNr) {
    const QString text = lagerText(ordner);
    Artikelstuecke s;
    QStringView letzte;
    for (const QStringView zeile : platform::splitCrLfViews(QStringView(text)))
        if (!zeile.isEmpty() && common::feldAnsicht(zeile, 2) == artNr) {
            ++s.anzahl;
            letzte = zeile;
        }
    s.letzte = artikel::LagerArtikel::fromLine(letzte.toString());
    return s;
}

Loeschergebnis positionLoeschen(const QString& ordner, const QString& lagerNr) {
    // The table is read inside the lock, so no other holder of the lock can change it between
    // reading and writing back.
    const auto r = common::gesperrt(ordner, [&] {
        return artikel::zeilenLoeschen<Loeschergebnis>(
            common::Table::read(ordner, tabellen::LagerArtikel),
            [&](QStringView zeile) { return !lagerNr.isEmpty() && common::feldAnsicht(zeile, 1) == lagerNr; },
            positionszeile);
    });
    if (r)
        return *r.wert;
    // The lock was not obtained: nothing was read or written, the list is empty and fehler carries
    // the reason.
    Loeschergebnis e;
    e.fehler = r.fehler;
    return e;
}

} // namespace mindestbestand
