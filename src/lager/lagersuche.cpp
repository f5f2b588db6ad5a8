/*
 * Searches the article and stock tables, deletes stock positions and builds the two printed stock
 * lists. The searches choose one rule from the filled search fields and return none when no rule
 * applies, which is different from an empty result. A text search runs on the raw bytes and
 * decodes only the lines it finds; the number searches decode the whole table first. Deletion
 * takes the write lock and reads the table afresh, and it reports either the new list or just the
 * places that drop out of the caller's list. The list builders only format and add up what was
 * read.
 */
#include "lager/lagersuche.h"

#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "common/textsuche.h"
#include "common/toolbase.h"
#include "platform/textfile.h"

#include <algorithm>

namespace lager {

Lesetabelle artikeltabelle(const QString& dbPath) {
    return lesen(dbPath, tabellen::Artikel);
}

Lesetabelle lagertabelle(const QString& dbPath) {
    return lesen(dbPath, tabellen::LagerArtikel);
}

QByteArray artikelbytes(const QString& dbPath) {
    // Without a data folder there is nothing to read, and the searches then run over empty bytes.
    return dbPath.isEmpty() ? QByteArray() : platform::readFileBytesOrEmpty(dbPath, tabellen::Artikel);
}

QByteArray lagerbytes(const QString& dbPath) {
    return dbPath.isEmpty() ? QByteArray() : platform::readFileBytesOrEmpty(dbPath, tabellen::LagerArtikel);
}

Lagerzeile lagerzeile(QStringView zeile) {
    // The fields are fetched in ascending order but returned in another one: f[6] is field 20 and
    // stands fourth, f[3] is field 4, the quantity, and stands last. A change to kFelder has to be
    // followed in the indices below.
    static constexpr int kFelder[] = {1, 2, 3, 4, 10, 11, 20, 32};
    QStringView f[8];
    common::feldAnsichten(zeile, kFelder, f);
    return {f[0].toString(), f[1].toString(), f[2].toString(), f[6].toString(),
            f[4].toString(), f[5].toString(), f[7].toString(), f[3].toString()};
}

bool istCode(const QString& lagerNr) {
    // A stock number such as "#01001" is excluded by its sign, and "123456" is too short;
    // "1234567" counts as a code.
    return lagerNr.size() >= 7 && !lagerNr.startsWith(QLatin1Char('#'));
}

namespace {
// The text as a search rule compares it with an upper-cased field: a category is upper-cased, a
// number alone is taken as typed.
QString kurzText(const Suchfelder& s) {
    return s.kat.isEmpty() ? s.artikelNr : s.kat.toUpper();
}

// "the upper-cased field contains t" for a t as typed: t must itself be in capitals.
bool grossEnthaelt(QStringView feld, const QString& t) {
    // "AB1" finds "xab12", while "ab1" finds nothing, because it differs from its own upper case.
    // Digits alone are not affected.
    return t == t.toUpper() && feld.contains(t, Qt::CaseInsensitive);
}

// The rule of a key field (field 1 of an article, field 2 of a position); none without one.
std::optional<std::function<bool(QStringView feld)>> nummernRegel(const Suchfelder& s) {
    if (!s.kat.isEmpty() && !s.artikelNr.isEmpty()) {
        const QString k = s.kat.toUpper(), n = s.artikelNr.toUpper();
        // Both parts must occur, at any place and in any order: AB with 12 matches "12-ab". The
        // texts are captured by value, since the rule is used after this function has returned.
        return [k, n](QStringView feld) {
            return feld.contains(k, Qt::CaseInsensitive) && feld.contains(n, Qt::CaseInsensitive);
        };
    }
    // Exactly one of the two is filled here; the case of both was handled above.
    if (!s.kat.isEmpty() || !s.artikelNr.isEmpty()) {
        const QString t = kurzText(s);
        return [t](QStringView feld) { return grossEnthaelt(feld, t); };
    }
    return std::nullopt;
}

// The text rule alone applies: no category, no number, a text.
bool nurText(const Suchfelder& s) {
    return s.kat.isEmpty() && s.artikelNr.isEmpty() && !s.bezeichnung.isEmpty();
}

Lesetabelle dekodiert(QByteArrayView bytes) {
    QString text;
    platform::decode1252Into(bytes, text);
    return ausText(std::move(text));
}
} // namespace

std::optional<std::vector<Artikelzeile>> stammartikelSuchen(QByteArrayView artikel, const Suchfelder& s) {
    // A stock number belongs to a position, not to a master article, so this search does not
    // apply. The caller gets none instead of an empty list.
    if (!s.lagerNr.isEmpty())
        return std::nullopt;
    std::vector<Artikelzeile> treffer;
    if (nurText(s)) {
        // The lines holding the text are found on the bytes; only they are decoded.
        static constexpr int kLagerbar[] = {7};
        QByteArrayView lagerbar[1];
        QString zeile;
        for (const QByteArrayView z : common::zeilenMitText(artikel, s.bezeichnung)) {
            common::feldAnsichten(z, kLagerbar, lagerbar);
            // Field 7 must be exactly "1"; it is tested on the bytes, so that articles not kept in
            // stock are never decoded.
            if (lagerbar[0] != QByteArrayView("1"))
                continue;
            platform::decode1252Into(z, zeile);
            treffer.push_back(artikel::trefferzeile(zeile));
        }
        return treffer;
    }
    const auto regel = nummernRegel(s);
    // No category, no number and no text: no rule applies.
    if (!regel)
        return std::nullopt;
    const Lesetabelle t = dekodiert(artikel);
    static constexpr int kFelder[] = {1, 7};
    QStringView f[2];
    for (const QStringView z : t.zeilen) {
        if (z.isEmpty())
            continue;
        common::feldAnsichten(z, kFelder, f);
        // The cheap test of field 7 comes first; the rule only sees articles that may be kept in
        // stock.
        if (f[1] != QLatin1String("1") || !(*regel)(f[0]))
            continue;
        treffer.push_back(artikel::trefferzeile(z));
    }
    return treffer;
}

std::optional<std::vector<Lagerzeile>> lagerSuchen(QByteArrayView lager, const Suchfelder& s) {
    std::vector<Lagerzeile> treffer;
    std::function<bool(QStringView)> regel;
    int feld = 2;
    // The stock number wins over all other fields. Unlike an article number typed alone it is
    // upper-cased first, so "#a1" and "#A1" find the same positions. A text counts only when
    // category and number are empty too.
    if (!s.lagerNr.isEmpty()) {
        const QString n = s.lagerNr.toUpper();
        feld = 1;
        regel = [n](QStringView f) { return f.contains(n, Qt::CaseInsensitive); };
    } else if (nurText(s)) {
        // As for the master articles: found on the bytes, only the found lines decoded.
        QString zeile;
        for (const QByteArrayView z : common::zeilenMitText(lager, s.bezeichnung)) {
            // The buffer is used again for each hit, which works because lagerzeile copies its
            // fields into strings of its own.
            platform::decode1252Into(z, zeile);
            treffer.push_back(lagerzeile(zeile));
        }
        return treffer;
    } else if (auto r = nummernRegel(s)) {
        regel = *r;
    } else {
        return std::nullopt;
    }
    const Lesetabelle t = dekodiert(lager);
    for (const QStringView z : t.zeilen) {
        // `feld` is 1 for a stock number and 2 for category or article number, matching the rule
        // chosen above.
        if (z.isEmpty() || !regel(common::feldAnsicht(z, feld)))
            continue;
        treffer.push_back(lagerzeile(z));
    }
    return treffer;
}

std::optional<artikel::Artikel> artikelFinden(const Lesetabelle& artikel, const QString& artNr) {
    // An empty number would otherwise match a line whose field 1 is empty.
    if (artNr.isEmpty())
        return std::nullopt;
    const QList<QStringView>& zeilen = artikel.zeilen;
    // Searched from the end, so the last line of a number counts when it occurs more than once.
    for (qsizetype i = zeilen.size() - 1; i >= 0; --i)
        if (!zeilen[i].isEmpty() && common::feldAnsicht(zeilen[i], 1) == artNr)
            return artikel::Artikel::fromLine(zeilen[i].toString());
    return std::nullopt;
}

std::optional<artikel::LagerArtikel> positionFinden(const Lesetabelle& lager, const QString& lagerNr) {
    if (lagerNr.isEmpty())
        return std::nullopt;
    const QList<QStringView>& zeilen = lager.zeilen;
    // From the end as well; the save compares against the last line of a number in the same way.
    for (qsizetype i = zeilen.size() - 1; i >= 0; --i)
        if (!zeilen[i].isEmpty() && common::feldAnsicht(zeilen[i], 1) == lagerNr)
            return artikel::LagerArtikel::fromLine(zeilen[i].toString());
    return std::nullopt;
}

std::optional<artikel::LagerArtikel> erstePositionDesArtikels(const Lesetabelle& lager,
                                                              const QString& artNr) {
    if (artNr.isEmpty())
        return std::nullopt;
    // From the top this time: the first position in table order is wanted.
    for (const QStringView z : lager.zeilen)
        if (!z.isEmpty() && common::feldAnsicht(z, 2) == artNr)
            return artikel::LagerArtikel::fromLine(z.toString());
    return std::nullopt;
}

Codefund codeSuchen(const Lesetabelle& artikel, const std::function<Lesetabelle()>& lagerLesen,
                    const QString& code, bool wareneingang) {
    Codefund fund;
    // An empty code would match every line whose code fields are empty.
    if (code.isEmpty())
        return fund;
    static constexpr int kArtikel[] = {7, 29};
    QStringView a[2];
    for (const QStringView z : artikel.zeilen) {
        if (z.isEmpty())
            continue;
        common::feldAnsichten(z, kArtikel, a);
        // The whole field must equal the code, apart from upper and lower case; a part of it is no
        // hit.
        if (a[1].compare(code, Qt::CaseInsensitive) != 0)
            continue;
        // The first matching article that is not kept in stock ends the search, and the stock
        // table is not read at all.
        if (a[0] != QLatin1String("1")) {
            fund.keinLagerartikel = true;
            return fund;
        }
        fund.artikel.push_back(artikel::Artikel::fromLine(z.toString()));
        // In goods receipt the first storable article is received at once.
        if (wareneingang)
            return fund;
    }
    // Read only now, so a search that ended above never pays for loading the stock table.
    const Lesetabelle lager = lagerLesen();
    static constexpr int kCodes[] = {9, 10, 11};
    QStringView f[3];
    for (const QStringView z : lager.zeilen) {
        if (z.isEmpty())
            continue;
        common::feldAnsichten(z, kCodes, f);
        // Fields 10 and 11 are the serial and IMEI number and mark a hit on the single piece. A
        // hit on field 9 alone is listed with the flag false.
        const bool stueck =
            f[1].compare(code, Qt::CaseInsensitive) == 0 || f[2].compare(code, Qt::CaseInsensitive) == 0;
        if (!stueck && f[0].compare(code, Qt::CaseInsensitive) != 0)
            continue;
        fund.positionen.push_back({artikel::LagerArtikel::fromLine(z.toString()), stueck});
    }
    return fund;
}

namespace {
Loeschergebnis gesperrtLoeschen(const QString& dbPath, const QString& lagerNr,
                                const std::optional<QByteArray>& vorher);
} // namespace

Loeschergebnis positionLoeschen(const QString& dbPath, const QString& lagerNr,
                                const std::optional<QByteArray>& vorher) {
    // The lock covers reading and writing, so no other save made under this lock can fall between
    // the two.
    const auto r = common::gesperrt(dbPath, [&] { return gesperrtLoeschen(dbPath, lagerNr, vorher); });
    if (r)
        return *r.wert;
    Loeschergebnis e;
    e.fehler = r.fehler;
    return e;
}

namespace {

// The deletion itself, run while the lock is held.
Loeschergebnis gesperrtLoeschen(const QString& dbPath, const QString& lagerNr,
                                const std::optional<QByteArray>& vorher) {
    Loeschergebnis e;
    common::Table t = common::Table::read(dbPath, tabellen::LagerArtikel);
    if (t.status() == common::Table::Status::Unreadable) {
        e.fehler = t.errorMessage();
        return e;
    }
    // A list made from the table as it stands loses only the rows of this number: the other lines
    // are neither listed again nor decoded where their bytes tell their stock number.
    const bool nurEntfallende = vorher && t.status() == common::Table::Status::Ok && t.bytes() == *vorher;
    // Counted by both callbacks below, each line with a number by exactly one of them. Removed
    // lines count too, so the places refer to the old list: with #01001, #01002, #01003, deleting
    // #01002 gives place 1, and a second #01002 right behind it would give place 2.
    qsizetype platz = 0; // the place in the list of the next line with a stock number
    std::vector<qsizetype> entfallen;
    const auto bleibt = [&](QByteArrayView z) {
        static constexpr int kNr[] = {1};
        QLatin1String nr[1];
        if (z.isEmpty())
            return true;
        // Returns before counting: the line goes on to the decoding callback, which counts it
        // there. That concerns the lines to delete and those whose field 1 is not plain ASCII.
        if (!common::asciiFelder(z, kNr, nr) || nr[0] == lagerNr)
            return false;
        if (!nr[0].isEmpty())
            ++platz;
        return true;
    };
    t.umschreiben(
        [&](QStringView z) {
            if (z.isEmpty())
                return common::Umschrift::behalten();
            const QStringView f1 = common::feldAnsicht(z, 1);
            if (f1 == lagerNr) {
                if (!f1.isEmpty())
                    entfallen.push_back(platz++);
                return common::Umschrift::entfernen();
            }
            if (!f1.isEmpty()) {
                ++platz;
                // The caller's list is still valid in the other case, and only the dropped places
                // are reported.
                if (!nurEntfallende)
                    e.liste.push_back(lagerzeile(z));
            }
            return common::Umschrift::behalten();
        },
        nurEntfallende ? std::function<bool(QByteArrayView)>(bleibt) : nullptr);
    // A missing table stays missing: there is nothing to delete.
    if (t.status() == common::Table::Status::Missing)
        return e;
    if (!t.save()) {
        e.fehler = t.errorMessage();
        // The list already lacks the position, but the file still holds it; it must not be shown.
        e.liste.clear();
        return e;
    }
    e.geschrieben = true;
    if (nurEntfallende)
        e.entfallen = std::move(entfallen);
    // The table's bytes after the deletion, in the form a later call compares as `vorher`.
    e.stand = t.bytes();
    return e;
}

} // namespace

common::Liste fundliste(const std::vector<Lagerzeile>& zeilen, const QString& datum, const QString& zeit) {
    common::Liste liste;
    liste.titel = {QStringLiteral("LAGERPOSITIONEN"), QStringLiteral("Suche vom ") + datum +
                                                          QStringLiteral(", ") + zeit +
                                                          QStringLiteral(" Uhr")};
    auto& teil =
        liste.abschnitt(QStringLiteral("^15|^18|5|40|5|>30|5|>30|>20|5|^15"),
                        QStringLiteral("LGNr|ArtNr||Bezeichnung||SerNr.||ImeiNr.|VK(Netto)||Bestand"));
    common::Decimal summe;
    for (const Lagerzeile& z : zeilen) {
        // The double bars leave the narrow spacer columns empty; eleven cells match the eleven
        // widths above.
        teil.zeilen << z.lagerNr + QLatin1Char('|') + z.artNr + QStringLiteral("||") + z.bezeichnung +
                           QStringLiteral("||") + z.serNr + QStringLiteral("||") + z.imeiNr +
                           QLatin1Char('|') + z.vk + QStringLiteral("||") + z.bestand;
        const auto vk = common::zahlLesen(z.vk);
        const auto bestand = common::zahlLesen(z.bestand);
        // A position with an unreadable price or quantity is printed but left out of the total. A
        // price of 10,00 with a quantity of 3 adds 30,00.
        if (vk && bestand)
            summe = summe + *vk * *bestand;
    }
    liste.gesamt = common::Gesamtzeile{138, QStringLiteral("20|>20"), {common::betragText(summe)}};
    liste.fertigText = QStringLiteral("Suchergbnis wurde ausgedruckt.");
    return liste;
}

common::Liste bestandsliste(const Lesetabelle& lager, const Bestandsoptionen& o, const QString& datum,
                            const QString& zeit) {
    common::Liste liste;
    liste.titel = {QStringLiteral("LAGERBESTAND vom ") + datum + QStringLiteral(", ") + zeit +
                   QStringLiteral(" Uhr ")};
    // The two formats differ only in the width of the twelfth column. Both have thirteen columns,
    // and each row below must fill exactly that many cells.
    const QString format = o.nachArtikelnummer ? QStringLiteral("^15|^18|2|40|2|>20|2|>20|2|>20|2|^18|^25")
                                               : QStringLiteral("^15|^18|2|40|2|>20|2|>20|2|>20|2|^20|^25");
    const QString kopf =
        o.ortUndPlatz
            ? QStringLiteral(
                  "LGNr|ArtNr||Bezeichnung||EK(Netto)||VK(Netto)||Lagerort||Lagerplatz|Ist-Bestand")
            : QStringLiteral(
                  "LGNr|ArtNr||Bezeichnung||EK(Netto)||VK(Netto)||VK(Brutto)||Min.Bestand|Ist-Bestand");
    auto& teil = liste.abschnitt(format, kopf);

    // The records in the order they are printed: every line with a stock number in table order,
    // or in article-number order each line with an article number once, sorted by it (exact
    // text, ordinal), lines of one number in table order.
    struct Satz {
        // Both are views into the text of `lager`, so sorting moves no text.
        QStringView sortierNr;
        QStringView zeile;
    };
    std::vector<Satz> saetze;
    saetze.reserve(size_t(lager.zeilen.size()));
    for (const QStringView z : lager.zeilen) {
        if (z.isEmpty())
            continue;
        const QStringView schluessel = common::feldAnsicht(z, o.nachArtikelnummer ? 2 : 1);
        // In article-number order a position without article number is neither printed nor added
        // to the totals.
        if (!schluessel.isEmpty())
            saetze.push_back({schluessel, z});
    }
    // The order is that of text, not of numbers: "10" stands before "9".
    if (o.nachArtikelnummer)
        std::stable_sort(saetze.begin(), saetze.end(),
                         [](const Satz& a, const Satz& b) { return a.sortierNr < b.sortierNr; });

    // The names index `f` and must stay in the same order as the field numbers in kFelder; Anzahl
    // is the number of both.
    enum {
        LGNr,
        ArtNr,
        Bez,
        Bestand,
        Mindest,
        Ort,
        Platz,
        Ser,
        Imei,
        B1,
        B2,
        B3,
        B4,
        EK,
        VK,
        Brutto,
        Anzahl
    };
    static constexpr int kFelder[] = {1, 2, 3, 4, 5, 7, 8, 10, 11, 12, 13, 14, 15, 31, 32, 33};
    QStringView f[Anzahl];
    common::Decimal ekSumme, vkSumme, bruttoSumme;
    const auto addieren = [](common::Decimal& summe, const std::optional<common::Decimal>& menge,
                             QStringView preis) {
        // A missing quantity or an unreadable price adds nothing, and the row is printed all the
        // same.
        if (!menge)
            return;
        if (const auto p = common::zahlLesen(preis))
            summe = summe + *menge * *p;
    };
    // Nine bars after the text plus three before it make thirteen cells, with the text in the
    // fourth, the description column.
    const QString leer9 = QStringLiteral("|||||||||");
    for (const Satz& s : saetze) {
        common::feldAnsichten(s.zeile, kFelder, f);
        // The stars also go into the sum below, where they are no number, so the purchase total
        // does not give away the hidden prices.
        const QString ek = o.mitEK ? f[EK].toString() : QStringLiteral("*****");
        // Tenth and twelfth column change with the chosen heading: storage location and place, or
        // gross price and minimum quantity.
        const QStringView zehn = o.ortUndPlatz ? f[Ort] : f[Brutto];
        const QStringView zwoelf = o.ortUndPlatz ? f[Platz] : f[Mindest];
        QString zeile;
        zeile.reserve(160);
        zeile.append(f[LGNr]).append(QLatin1Char('|')).append(f[ArtNr]).append(QStringLiteral("||"));
        // The short form prints the designation; the long form starts with the first description
        // line and puts the other filled ones on rows of their own underneath.
        zeile.append(o.kurz ? f[Bez] : f[B1])
            .append(QStringLiteral("||"))
            .append(ek)
            .append(QStringLiteral("||"));
        zeile.append(f[VK]).append(QStringLiteral("||")).append(zehn).append(QStringLiteral("||"));
        zeile.append(zwoelf).append(QLatin1Char('|')).append(f[Bestand]);
        teil.zeilen << zeile;
        if (!o.kurz) {
            for (const QStringView b : {f[B2], f[B3], f[B4]})
                if (!b.isEmpty())
                    teil.zeilen << QStringLiteral("|||") + b.toString() + leer9;
            if (!f[Ser].isEmpty())
                teil.zeilen << QStringLiteral("|||SerNr.: ") + f[Ser].toString() + leer9;
            if (!f[Imei].isEmpty())
                teil.zeilen << QStringLiteral("|||IMEI-Nr.: ") + f[Imei].toString() + leer9;
        }
        // Read once for the three totals: a quantity of 3 at 12,50 adds 37,50.
        const auto menge = common::zahlLesen(f[Bestand]);
        addieren(ekSumme, menge, ek);
        addieren(vkSumme, menge, f[VK]);
        // With location and place chosen, `zehn` is the location and this sum means nothing; the
        // total line then leaves its cell empty.
        addieren(bruttoSumme, menge, zehn);
    }
    liste.gesamt =
        common::Gesamtzeile{72,
                            QStringLiteral("15|>20|2|>20|2|>20"),
                            {common::betragText(ekSumme), QString(), common::betragText(vkSumme), QString(),
                             o.ortUndPlatz ? QString() : common::betragText(bruttoSumme)}};
    liste.fertigText = QStringLiteral("Suchergbnis wurde ausgedruckt.");
    return liste;
}

} // namespace lager
