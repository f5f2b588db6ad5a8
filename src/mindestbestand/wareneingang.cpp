/*
 * Settles which kind of goods receipt an article leads to, and books a received quantity into a
 * stock position. The article's flags choose the case: a single item offers the purchase prices of
 * its article record, a quantity article those passed in by the window, and only the latter needs
 * its stock line.
 */
#include "mindestbestand/wareneingang.h"

#include "artikel/artikelstamm.h"
#include "common/records.h"
#include "common/tabellen.h"
#include "common/toolbase.h"
#include "lager/wareneingang.h"
#include "platform/textfile.h"

namespace mindestbestand {

namespace {

// Keeps order and duplicates: "", "5", "5" gives "5", "5".
QStringList vorschlaege(const QStringList& ek) {
    QStringList v;
    for (const QString& p : ek)
        if (!p.isEmpty())
            v << p;
    return v;
}

QString lagerText(const QString& ordner) {
    const platform::TextRead r = platform::readTextFile(platform::findFile(ordner, tabellen::LagerArtikel));
    return r.ok() ? r.text : QString();
}

// The first line whose field `feld` equals the key.
std::optional<QString> ersteZeile(const QString& text, int feld, const QString& key) {
    // An empty key would otherwise match the first line whose field is empty.
    if (key.isEmpty())
        return std::nullopt;
    for (const QStringView zeile : platform::splitCrLfViews(QStringView(text)))
        if (common::feldAnsicht(zeile, feld) == key)
            return zeile.toString();
    return std::nullopt;
}

} // namespace

Eingangsfall eingangsfallFinden(const QString& ordner, const QString& lagerNr, const QString& artNr,
                                const QStringList& fensterEK) {
    Eingangsfall f;
    const common::Table artikel = artikel::artikeltabelle(ordner);
    if (artikel.status() != common::Table::Status::Ok)
        return f;
    const auto artikelzeile = ersteZeile(artikel.text(), 1, artNr);
    if (!artikelzeile)
        return f;
    f.artikel = artikel::Artikel::fromLine(*artikelzeile);
    // Tested first, so it wins when both flags are set; lagerNr is not used here, so a "mehrere"
    // row needs no real stock number.
    if (f.artikel.Einzelartikel) {
        f.art = Eingangsfall::Art::Einzel;
        f.ekVorschlaege = vorschlaege({f.artikel.EK1, f.artikel.EK2, f.artikel.EK3});
        return f;
    }
    if (!f.artikel.Mehrfachartikel)
        return f;
    const auto lagerzeile = ersteZeile(lagerText(ordner), 1, lagerNr);
    if (!lagerzeile)
        return f;
    // Set only once the stock line is found, so Menge implies a filled position.
    f.art = Eingangsfall::Art::Menge;
    f.position = artikel::LagerArtikel::fromLine(*lagerzeile);
    f.ekVorschlaege = vorschlaege(fensterEK);
    return f;
}

// Works on a copy: the caller must take the returned position.
artikel::LagerArtikel mehrMenge(artikel::LagerArtikel position, const QString& menge, const QString& aktEK) {
    if (position.Lagerbestand.isEmpty())
        position.Lagerbestand = QStringLiteral("0");
    return lager::mengeInPosition(position, menge, aktEK);
}

} // namespace mindestbestand
