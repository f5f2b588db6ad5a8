#include "lager/wareneingang.h"

#include "common/amount.h"
#include "common/toolbase.h"

#include <algorithm>

namespace lager {

Mengen mengenDesArtikels(const Lesetabelle& lager, const QString& artNr) {
    Mengen m;
    if (artNr.isEmpty())
        return m;
    // The number is sought once through the whole text; only the lines that hold it are split.
    static constexpr int kFelder[] = {2, 5, 6};
    QStringView f[3];
    const QList<QStringView>& zeilen = lager.zeilen;
    const QChar* const anfang = lager.text.constData();
    for (qsizetype pos = lager.text.indexOf(artNr); pos >= 0;) {
        // The line the text was found in: the last one that begins at or before it.
        const auto z = std::upper_bound(zeilen.begin(), zeilen.end(), anfang + pos,
                                        [](const QChar* p, QStringView zeile) { return p < zeile.data(); });
        if (z == zeilen.begin())
            break;
        const QStringView zeile = *(z - 1);
        common::feldAnsichten(zeile, kFelder, f);
        if (f[0] == artNr) {
            m.mindest = f[1].toString();
            m.soll = f[2].toString();
        }
        pos = lager.text.indexOf(artNr, zeile.data() - anfang + zeile.size());
    }
    return m;
}

namespace {
// The fields a new position takes from its article.
artikel::LagerArtikel ausArtikel(const artikel::Artikel& a) {
    artikel::LagerArtikel l;
    l.ArtNr = a.ArtNr;
    l.Bezeichnung = a.Bezeichnung;
    l.EANNr = a.EANNr;
    l.B1 = a.B1;
    l.B2 = a.B2;
    l.B3 = a.B3;
    l.B4 = a.B4;
    static_cast<artikel::Artikelangaben&>(l) = a;
    l.VK = a.VK;
    l.Brutto = a.Brutto;
    // The new position keeps the article's VAT rate.
    l.MWST2_Check = a.MWST2_Check == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    return l;
}
} // namespace

artikel::LagerArtikel einzelstueck(const artikel::Artikel& a, const Einzeldaten& d, const Mengen& m) {
    artikel::LagerArtikel l = ausArtikel(a);
    l.Einzel_Check = true;
    l.Lagerbestand = QStringLiteral("1");
    l.MindestMenge = m.mindest;
    l.SollMenge = m.soll;
    l.EANNr = d.ean;
    l.SerNr = d.serNr;
    l.IMEINr = d.imeiNr;
    l.aktEK = d.ek;
    return l;
}

artikel::LagerArtikel ersteMenge(const artikel::Artikel& a, const QString& stueck, const QString& ek) {
    artikel::LagerArtikel l = ausArtikel(a);
    l.Einzel_Check = false;
    l.Lagerbestand = stueck;
    l.aktEK = ek;
    return l;
}

std::optional<QString> bestandPlus(const QString& bestand, const QString& stueck) {
    // A stored quantity may carry thousands marks ("1.250"), as every save accepts them.
    const auto b = common::zahlLesen(bestand);
    const auto s = common::zahlLesen(stueck);
    if (!b || !s)
        return std::nullopt;
    return (*b + *s).toText();
}

artikel::LagerArtikel mengeInPosition(const artikel::LagerArtikel& p, const QString& stueck,
                                      const QString& ek) {
    artikel::LagerArtikel l = p;
    if (const auto summe = bestandPlus(p.Lagerbestand, stueck))
        l.Lagerbestand = *summe;
    l.aktEK = ek;
    l.Artikelstatus.clear();
    return l;
}

} // namespace lager
