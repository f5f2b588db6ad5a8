/*
 * Turns article data into a common::Liste: titles, one section of rows, a line of sums and a
 * closing message. Nothing is printed here; the caller hands the finished list to the printing.
 * One builder takes rows that are already display text, the other picks its columns from the
 * records of the article table. Rows, headings and column formats are strings with cells parted by
 * "|", so their cell counts have to agree.
 */
#include "articles/artikelliste.h"

#include "common/toolbase.h"

#include <algorithm>

namespace articles {

common::Liste suchergebnisListe(const std::vector<Trefferzeile>& zeilen, const QString& datum,
                                const QString& zeit) {
    common::Liste liste;
    liste.titel = {QStringLiteral("Artikelstamm - Suchergebnis"), QStringLiteral("Suche vom ") + datum +
                                                                      QStringLiteral(", ") + zeit +
                                                                      QStringLiteral(" Uhr ")};
    liste.titelXMm = 20;
    liste.zeilenXMm = 20;
    // The narrow columns of 5 are gaps. Each "||" in heading and rows leaves an empty cell for
    // one, which makes 7 cells for 7 columns.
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
    // Twelve columns: the last two stand side by side without a gap, hence the single "|" between
    // them in heading and rows.
    auto& teil = liste.abschnitt(QStringLiteral("^18|2|50|2|>20|2|>20|2|>20|2|^23|^25"), kopf);

    struct Satz {
        QString artNr;
        common::Felder f;
    };
    std::vector<Satz> saetze;
    for (const QString& zeile : artikel.lines()) {
        // A line without an article number is no record; the test comes before the line is taken
        // apart into fields.
        const QStringView key = common::feldAnsicht(zeile, 1);
        if (!key.isEmpty())
            saetze.push_back({key.toString(), common::Felder(zeile)});
    }
    // Keys compare as text, so "10" comes before "9". Equal keys keep their table order, and
    // without the option the whole list does.
    if (o.sortiert)
        std::stable_sort(saetze.begin(), saetze.end(),
                         [](const Satz& a, const Satz& b) { return a.artNr < b.artNr; });

    common::Summe ek, vk, brutto;
    const QString sep = QStringLiteral("||");
    for (const Satz& s : saetze) {
        const common::Felder& f = s.f;
        // The same text goes into the row and into the sum, so without mitEK no purchase price
        // reaches the total either.
        const QString ekText = o.mitEK ? f(21) : QStringLiteral("*****");
        const bool lager = f(7) == QLatin1String("1");
        // Only stock articles get a kind. Field 8 decides: "Falsch" means "Mehrfach", anything
        // else, even an empty field, "Einzel".
        const QString art = !lager                            ? QString()
                            : f(8) == QLatin1String("Falsch") ? QStringLiteral("Mehrfach")
                                                              : QStringLiteral("Einzel");
        const QString text = o.komplett ? f(3) : f(2);
        teil.zeilen << s.artNr + sep + text + sep + ekText + sep + f(25) + sep + f(27) + sep +
                           (lager ? QStringLiteral("ja") : QStringLiteral("nein")) + QLatin1Char('|') + art;
        // Fields 4 to 6 follow as rows of their own, empty ones left out. Two separators before
        // the text and nine after it give the 12 cells of the section.
        if (o.komplett)
            for (int n = 4; n <= 6; ++n)
                if (!f(n).isEmpty())
                    teil.zeilen << sep + f(n) + QStringLiteral("|||||||||");
        ek.add(ekText);
        vk.add(f(25));
        brutto.add(f(27));
    }
    // The empty texts between the sums fill the gap columns of width 2.
    liste.gesamt = common::Gesamtzeile{62,
                                       QStringLiteral("20|>20|2|>20|2|>20"),
                                       {ek.text(), QString(), vk.text(), QString(), brutto.text()}};
    liste.fertigText = QStringLiteral("Suchergbnis wurde ausgedruckt.");
    return liste;
}

} // namespace articles
