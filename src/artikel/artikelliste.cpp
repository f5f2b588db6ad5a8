/*
 * Builds two printable lists as common::Liste values: the current search result and the whole
 * article master. Both set titles, open one section with a column layout and a caption, add one
 * text row per article, and sum the price columns as they go. Nothing is printed here; the caller
 * gets the finished list. Cells are parted by "|", so each row has to hold as many cells as its
 * layout names.
 */
#include "artikel/artikelliste.h"

#include "common/toolbase.h"

#include <algorithm>

namespace artikel {

common::Liste suchergebnisListe(const std::vector<Trefferzeile>& zeilen, const QString& datum,
                                const QString& zeit) {
    common::Liste liste;
    liste.titel = {QStringLiteral("Artikelstamm - Suchergebnis"), QStringLiteral("Suche vom ") + datum +
                                                                      QStringLiteral(", ") + zeit +
                                                                      QStringLiteral(" Uhr ")};
    liste.titelXMm = 20;
    liste.zeilenXMm = 20;
    // The layout has seven columns, and every second one is a gap. The double bars in the caption
    // and in the rows step over these gaps.
    auto& teil = liste.abschnitt(QStringLiteral("^18|5|80|5|40|5|>20"),
                                 QStringLiteral("ArtNr||Bezeichnung||Hersteller||VK(Netto)"));
    common::Summe vk;
    for (const Trefferzeile& z : zeilen) {
        teil.zeilen << z.artNr + QStringLiteral("||") + z.bezeichnung + QStringLiteral("||") + z.hersteller +
                           QStringLiteral("||") + z.vk;
        vk.add(z.vk);
    }
    liste.gesamt = common::Gesamtzeile{153, QStringLiteral("20|>20"), {vk.text()}};
    liste.fertigText = QStringLiteral("Suchergbnis wurde ausgedruckt.");
    return liste;
}

common::Liste artikelstammListe(const common::Table& artikel, const Stammdruckoptionen& o,
                                const QString& datum, const QString& zeit) {
    common::Liste liste;
    liste.titel = {QStringLiteral("ARTIKELSTAMM vom ") + datum + QStringLiteral(", ") + zeit +
                   QStringLiteral(" Uhr")};
    const QString kopf = o.sortiert ? QStringLiteral("ArtNr||Bezeichnung||EK(Netto)||VK(Netto)||VK(Brutto)||"
                                                     "LagerArtikel|ArtikelArt")
                                    : QStringLiteral("ArtNr||Bezeichnung||EK(Netto)||VK(Netto)||VK(Brutto)||"
                                                     "Lagerartikel|LagerArt");
    auto& teil = liste.abschnitt(QStringLiteral("^18|2|50|2|>20|2|>20|2|>20|2|^23|^25"), kopf);

    // The record lines with a key, as views into the table's lines; sorted stably by the key.
    struct Satz {
        QStringView artNr;
        QStringView zeile;
    };
    // The records below hold views into these strings and copy nothing, so the list has to stay
    // unchanged until the last loop has ended.
    const QStringList& zeilen = artikel.lines();
    std::vector<Satz> saetze;
    saetze.reserve(size_t(zeilen.size()));
    for (const QString& zeile : zeilen) {
        const QStringView key = common::feldAnsicht(zeile, 1);
        if (!key.isEmpty())
            saetze.push_back({key, zeile});
    }
    // Compares character codes, so capitals come before small letters: "NET99999" stands before
    // "net00001".
    if (o.sortiert)
        std::stable_sort(saetze.begin(), saetze.end(),
                         [](const Satz& a, const Satz& b) { return a.artNr < b.artNr; });

    // The field numbers and the enum below belong together by position: f[EK] is the eighth entry,
    // field 21, which is EK1. A field added to one has to be added at the same place in the other.
    static constexpr int kFelder[] = {2, 3, 4, 5, 6, 7, 8, 21, 25, 27};
    enum { Bez, B1, B2, B3, B4, Lager, Einzel, EK, VK, Brutto, Anzahl };
    QStringView f[Anzahl];
    common::Summe ek, vk, brutto;
    const QLatin1StringView sep("||");
    const QString sterne = QStringLiteral("*****");
    teil.zeilen.reserve(qsizetype(saetze.size()));
    for (const Satz& s : saetze) {
        common::feldAnsichten(s.zeile, kFelder, f);
        const bool lager = f[Lager] == QLatin1String("1");
        const QLatin1StringView art = !lager                                 ? QLatin1StringView("")
                                      : f[Einzel] == QLatin1String("Falsch") ? QLatin1StringView("Mehrfach")
                                                                             : QLatin1StringView("Einzel");
        // Only the first supplier's price is listed. The masked text replaces it here, before the
        // row and the sum are built.
        const QString ekText = o.mitEK ? f[EK].toString() : sterne;
        QString z;
        z.reserve(s.artNr.size() + f[Bez].size() + 64);
        // Twelve cells, as the layout names: a gap follows each of the first five values, while
        // the last two columns stand side by side and are parted by a single bar.
        z.append(s.artNr)
            .append(sep)
            .append(o.komplett ? f[B1] : f[Bez])
            .append(sep)
            .append(ekText)
            .append(sep);
        z.append(f[VK]).append(sep).append(f[Brutto]).append(sep);
        z.append(lager ? QLatin1StringView("ja") : QLatin1StringView("nein"))
            .append(QLatin1Char('|'))
            .append(art);
        teil.zeilen << z;
        // The first description line already stands in the article's main row. The other three get
        // rows of their own, with the text in the third cell and bars that fill the row up to
        // twelve cells; empty ones take no row.
        if (o.komplett)
            for (int n : {B2, B3, B4})
                if (!f[n].isEmpty())
                    teil.zeilen << sep + f[n].toString() + QStringLiteral("|||||||||");
        // Adds the text as printed, so with masked prices the real figures do not enter the total
        // either.
        ek.add(ekText);
        vk.add(f[VK].toString());
        brutto.add(f[Brutto].toString());
    }
    // The empty strings fall on the gaps between the three price columns.
    liste.gesamt = common::Gesamtzeile{62,
                                       QStringLiteral("20|>20|2|>20|2|>20"),
                                       {ek.text(), QString(), vk.text(), QString(), brutto.text()}};
    liste.fertigText = QStringLiteral("Suchergbnis wurde ausgedruckt.");
    return liste;
}

} // namespace artikel
