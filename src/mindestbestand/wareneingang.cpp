#include "mindestbestand/wareneingang.h"

#include "articles/artikelstamm.h"
#include "common/amount.h"
#include "common/records.h"
#include "common/tabellen.h"
#include "common/toolbase.h"
#include "mindestbestand/lagerpositionen.h"
#include "platform/textfile.h"

namespace mindestbestand {

namespace {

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
    const common::Table artikel = articles::artikeltabelle(ordner);
    if (artikel.status() != common::Table::Status::Ok)
        return f;
    const auto artikelzeile = ersteZeile(artikel.text(), 1, artNr);
    if (!artikelzeile)
        return f;
    f.artikel = articles::Artikel::fromLine(*artikelzeile);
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
    f.art = Eingangsfall::Art::Menge;
    f.position = articles::LagerArtikel::fromLine(*lagerzeile);
    f.ekVorschlaege = vorschlaege(fensterEK);
    return f;
}

articles::LagerArtikel neuesStueck(const QString& ordner, const articles::Artikel& a,
                                   const Stueckangaben& angaben) {
    articles::LagerArtikel p;
    p.ArtNr = a.ArtNr;
    p.Bezeichnung = a.Bezeichnung;
    p.Lagerbestand = QStringLiteral("1");
    // The article's last position in the table gives minimum and target quantity.
    const Artikelstuecke stuecke = stueckeLesen(ordner, a.ArtNr);
    if (stuecke.anzahl > 0) {
        p.MindestMenge = stuecke.letzte.MindestMenge;
        p.SollMenge = stuecke.letzte.SollMenge;
    }
    p.EANNr = angaben.EAN;
    p.SerNr = angaben.SerNr;
    p.IMEINr = angaben.IMEINr;
    p.B1 = a.B1;
    p.B2 = a.B2;
    p.B3 = a.B3;
    p.B4 = a.B4;
    p.Mengeneinheit = a.Mengeneinheit;
    p.Verpackungseinheit = a.Verpackungseinheit;
    p.Gewicht = a.Gewicht;
    p.Größe = a.Größe;
    p.Hersteller = a.Hersteller;
    p.Lieferant1 = a.Lieferant1;
    p.Lieferant2 = a.Lieferant2;
    p.Lieferant3 = a.Lieferant3;
    p.BestNr1 = a.BestNr1;
    p.BestNr2 = a.BestNr2;
    p.BestNr3 = a.BestNr3;
    p.EK1 = a.EK1;
    p.EK2 = a.EK2;
    p.EK3 = a.EK3;
    p.Notizen = a.Notizen;
    p.aktEK = angaben.aktEK;
    p.VK = a.VK;
    p.Brutto = a.Brutto;
    p.MWST2_Check = a.MWST2_Check == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    p.Einzel_Check = true;
    return p;
}

articles::LagerArtikel mehrMenge(articles::LagerArtikel position, const QString& menge,
                                 const QString& aktEK) {
    const auto bestand = position.Lagerbestand.isEmpty()
                             ? std::optional<common::Decimal>(common::Decimal(0))
                             : common::Decimal::parse(position.Lagerbestand, common::DotMode::Thousands);
    const auto dazu = common::Decimal::parse(menge, common::DotMode::Thousands);
    if (bestand && dazu)
        position.Lagerbestand = (*bestand + *dazu).toText();
    position.aktEK = aktEK;
    return position;
}

} // namespace mindestbestand
