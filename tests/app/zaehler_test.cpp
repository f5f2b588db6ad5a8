// The counts behind the control centre's counters, on small tables.
#include "app/zaehler.h"
#include "app_fixture.h"
#include "support/beispieldaten.h"

#include "artikel/lagerartikel.h"
#include "common/amount.h"
#include "common/toolbase.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSet>

namespace {

// A stock line: number, article, stock, minimum, single-item flag as stored.
QString lager(const QString& nr, const QString& art, const QString& bestand, const QString& min,
              const QString& einzel = "0") {
    return beispiel::lagerzeile(nr, art, bestand, min, einzel);
}

// A table text split as the counts see it: every line ended by CR LF.
QStringList lines(const QStringList& records) {
    return beispiel::tabellenzeilen(records);
}

// Only a line without a single character is left out of the count. In the second case the CR LF
// endings must not turn the closing empty record into a counted line, so the three records stay
// three.
TEST(Zaehler, EmptyLinesAreNoRecords) {
    EXPECT_EQ(zaehler::nichtLeere(QStringList{"'1", "'2", "'3", "", " ", ""}), 4); // a blank is a line
    EXPECT_EQ(zaehler::nichtLeere(lines({"'1", "'2", "'3", ""})), 3);
}

TEST(Zaehler, OrdersNotDone) {
    // Builds a record of 24 fields that are all empty except the number in the first and the
    // status in the last. The status therefore stands at the very end of the line, with no closing
    // quote after it.
    auto order = [](const QString& status) {
        QStringList f(24);
        f[0] = "1000001";
        f[23] = status;
        return "'" + f.join("','");
    };
    const auto a = zaehler::zaehleAuftraege(
        lines({order("offen"), order("erledigt"), order("abgebrochen"), order(""), order("Erledigt"), ""}));
    // The closing empty line is no order, but the order with an empty status is one. Of the five,
    // "erledigt" and "Erledigt" both count as done, so case does not matter. "offen",
    // "abgebrochen" and the empty status make up the three not done.
    EXPECT_EQ(a.alle, 5);
    EXPECT_EQ(a.nichtErledigt, 3);
}

TEST(Zaehler, DraftsByKeyPrefix) {
    const auto e =
        zaehler::zaehleEntwuerfe(lines({"EF0150/2026 Meier", "AB0042/2026 Huber", "ab0043/2026 x"}));
    // Unlike the order status, the prefix is matched with its case: "ab0043/2026 x" is in the
    // total of 3 but not among the AB drafts.
    EXPECT_EQ(e.alle, 3);
    EXPECT_EQ(e.ab, 1);
    EXPECT_EQ(e.ef, 1);
}

TEST(Zaehler, OpenAndOverdueDocuments) {
    // The boundary date for this day is 16.05.2026, exactly 30 days earlier.
    const QDate today(2026, 6, 15);
    EXPECT_EQ(zaehler::zaehleOffeneBelege({}, today).offen, 0);
    const auto o =
        zaehler::zaehleOffeneBelege(lines({"'RG','0001/2026',01.01.2026", "'AB','0002/2026','10.06.2026",
                                           "'LS','0003/2026','16.05.2026", ""}),
                                    today);
    EXPECT_EQ(o.offen, 3);
    // The LS document is exactly 30 days old and already counts, and so does the RG document
    // although its date has no opening quote. The AB document is only 5 days old and is just open.
    EXPECT_EQ(o.ueberfaellig, 2);
    EXPECT_EQ(zaehler::ueberfaelligText(1), "1 offenen Beleg gefunden, der älter als 30 Tage ist!");
    EXPECT_EQ(zaehler::ueberfaelligText(2), "2 offene Belege gefunden, die älter als 30 Tage sind!");
    EXPECT_EQ(zaehler::offeneBelegeText(0), "0 offene Belege");
}

TEST(Zaehler, StockBelowMinimum) {
    // Each case gives the stock records, the expected count and a description that is printed when
    // the case fails. Quantity records count one by one, while the pieces of a single-item article
    // count together, at most once per article.
    const struct {
        QStringList records;
        int count;
        const char* what;
    } cases[] = {
        {{lager("#01001", "ABC00001", "2", "5")}, 1, "quantity below minimum"},
        {{lager("#01001", "ABC00001", "5", "5")}, 0, "equal is not below"},
        {{lager("#01001", "ABC00001", "2,5", "2,75")}, 1, "decimal comma"},
        {{lager("#01001", "ABC00001", "0", "")}, 0, "no minimum"},
        {{lager("#01001", "ABC00001", "", "3")}, 1, "stock that is no number counts"},
        {{lager("#01001", "ABC00001", "x", "y")}, 1, "minimum that is no number counts"},
        {{lager("#01001", "ABC00001", "2", "5"), lager("#01002", "ABC00001", "1", "5")},
         2,
         "two quantity records of one article"},
        {{lager("#01001", "HAN00001", "1", "5", "1"), lager("#01002", "HAN00001", "1", "5", "1"),
          lager("#01003", "HAN00001", "1", "5", "1")},
         1,
         "three pieces of a single-item article, minimum 5"},
        {{lager("#01001", "HAN00001", "1", "3", "1"), lager("#01002", "HAN00001", "1", "3", "1"),
          lager("#01003", "HAN00001", "1", "3", "1")},
         0,
         "three pieces, minimum 3"},
        {{lager("#01001", "HAN00001", "1", "5", "Wahr"), lager("#01002", "HAN00001", "1", "5", "TRUE")},
         1,
         "flag written as a truth word"},
        {{lager("#01001", "HAN00001", "1", "1", "1"), lager("#01002", "HAN00001", "1", "3", "1")},
         1,
         "each piece tests its own minimum until the article is counted"},
        // The whole number decides: HAN0000 is part of HAN00001 but another article.
        {{lager("#01001", "HAN00001", "1", "5", "1"), lager("#01002", "HAN0000", "1", "5", "1")},
         2,
         "article number inside another one"},
        {{lager("#01001", "HAN00001", "1", "zwei", "1")}, 1, "single item with a minimum that is no number"},
        {{"", lager("#01001", "ABC00001", "2", "5"), "", ""}, 1, "empty lines"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zaehler::zaehleUnterMindestbestand(lines(c.records)), c.count) << c.what;
}

// The count as it was first written: every single item whose article is not yet counted scans
// all lines for its pieces. The one-pass count must agree with it on every mixture.
int unterMindestbestandDurchSuche(const QStringList& lines) {
    int count = 0;
    // An article number enters this set only when the article is counted, not when one of its
    // pieces was merely looked at. A later piece with a higher minimum can therefore still bring
    // the article in.
    QSet<QString> gezaehlt;
    for (const auto& line : lines) {
        const auto a = artikel::LagerArtikel::fromLine(line);
        const auto bestand = common::Decimal::parse(a.Lagerbestand, common::DotMode::Thousands);
        const auto minimum = common::Decimal::parse(a.MindestMenge, common::DotMode::Thousands);
        // Passes over a record only when both numbers were read and the stock reaches the minimum,
        // so 5 against 5 ends here. A number that cannot be read falls through and is treated as
        // below the minimum.
        if (bestand && minimum && !(*bestand < *minimum))
            continue;
        // Has to come before any counting: a stock of "x" with an empty minimum gets past the
        // comparison above and would otherwise be counted.
        if (a.MindestMenge.isEmpty())
            continue;
        if (!a.Einzel_Check) {
            ++count;
            continue;
        }
        if (gezaehlt.contains(a.ArtNr))
            continue;
        // Counts the lines that carry this article number, the current one included, whatever
        // their own stock or flag. The comparison is whole and case-sensitive, so neither HAN0000
        // nor HAN000011 adds a piece to HAN00001.
        int stueck = 0;
        for (const auto& other : lines)
            if (!other.isEmpty() && GetField(other, 2) == a.ArtNr)
                ++stueck;
        // The number of pieces takes the place of the stock: three pieces are below a minimum of 5
        // but not below 3. The test for an unread minimum must stand first, as it keeps the
        // comparison from dereferencing an empty value.
        if (!minimum || common::Decimal(stueck) < *minimum) {
            ++count;
            gezaehlt.insert(a.ArtNr);
        }
    }
    return count;
}

TEST(Zaehler, StockBelowMinimumAgreesWithTheScanOnMixedTables) {
    // Articles that are part of each other, an empty one, damaged numbers, short and empty lines.
    const QStringList artikel = {"HAN00001", "HAN0000", "HAN000011", "", "ABC00001", "abc00001"};
    const QStringList mengen = {"0", "1", "2", "3", "5", "", "x", "1.000", "2,5", "-1"};
    const QStringList flags = {"0", "1", "Wahr", "true", "nein", ""};
    // The fixed seed repeats the same sequence of draws on each run, so a failing mixture can be
    // produced again.
    QRandomGenerator zufall(4711);
    for (int runde = 0; runde < 200; ++runde) {
        QStringList records;
        // The upper bound is exclusive, giving 1 to 24 records. With only six article numbers to
        // draw from, larger tables are bound to repeat articles, often with different minimums.
        const int anzahl = int(zufall.bounded(1, 25));
        for (int i = 0; i < anzahl; ++i) {
            // Draws 0 to 99: 0 to 4 give an empty line, 5 to 9 a short one, and the other 90 a
            // full record.
            const int art = int(zufall.bounded(qsizetype(100)));
            if (art < 5) {
                records << "";
                continue;
            }
            if (art < 10) { // a line with fewer fields
                // The line breaks off after the article number, so stock, minimum and flag are
                // absent.
                records << "'#0" + QString::number(i) + "','" + artikel[i % artikel.size()];
                continue;
            }
            records << lager("#0" + QString::number(i), artikel[zufall.bounded(artikel.size())],
                             mengen[zufall.bounded(mengen.size())], mengen[zufall.bounded(mengen.size())],
                             flags[zufall.bounded(flags.size())]);
        }
        const QStringList l = lines(records);
        // On a mismatch the records are printed, which shows the table that set the two counts
        // apart.
        EXPECT_EQ(zaehler::zaehleUnterMindestbestand(l), unterMindestbestandDurchSuche(l))
            << records.join("\n").toStdString();
    }
}

class ZaehlerFiles : public apptest::AppTest {};

TEST_F(ZaehlerFiles, MissingOrUnreadableTableCountsNothing) {
    EXPECT_TRUE(zaehler::tabellenZeilen(dataDir(), "Kundendb.dbf").isEmpty());
    // Puts a folder under the table's own name, so the path exists but cannot be read as a file.
    QDir().mkpath(data("Kundendb.dbf"));
    EXPECT_TRUE(zaehler::tabellenZeilen(dataDir(), "Kundendb.dbf").isEmpty());
    writeText(data("Lieferantendb.dbf"), "'1\r\n'2\r\n'3\r\n\r\n");
    // The name asked for differs in case from the one written, and the table must still be found.
    EXPECT_EQ(zaehler::nichtLeere(zaehler::tabellenZeilen(dataDir(), "lieferantendb.dbf")), 3);
    // The counts that read the folder themselves: a folder in place of the table, or none.
    QDir().mkpath(data("LagerArtikeldb.dbf"));
    QDir().mkpath(data("offeneBelegedb.dbf"));
    EXPECT_EQ(zaehler::zaehleUnterMindestbestandIn(dataDir()), 0);
    EXPECT_EQ(zaehler::zaehleOffeneBelegeIn(dataDir(), QDate(2026, 6, 15)).offen, 0);
    EXPECT_EQ(zaehler::zaehleOffeneBelegeIn(QString(), QDate(2026, 6, 15)).offen, 0);
}

TEST_F(ZaehlerFiles, StartCountsReadBothTablesOfTheFolder) {
    const QDate today(2026, 6, 15);
    EXPECT_EQ(zaehler::zaehleStartzahlen(QString(), today).unterMindestbestand, 0); // no folder yet
    // Two of these three records count: 2 is below 5, and the single piece of HAN00001 is below 3.
    // The last has 9 against 5.
    const QString stock =
        lines({lager("#01001", "ABC00001", "2", "5"), lager("#01002", "HAN00001", "1", "3", "1"),
               lager("#01003", "ABC00002", "9", "5")})
            .join("\r\n");
    writeText(data("lagerartikeldb.DBF"), stock);
    writeText(data("offeneBelegedb.dbf"),
              "'RG','0001/2026','01.01.2026\r\n\r\n'AB','0002/2026','10.06.2026\r\n");
    const auto z = zaehler::zaehleStartzahlen(dataDir(), today);
    EXPECT_EQ(z.unterMindestbestand, 2);
    EXPECT_EQ(z.offeneBelege.offen, 2);
    // On 15.06.2026 the document of 01.01.2026 is overdue, while the one of 10.06.2026 is only
    // open. The empty line between them counts as neither.
    EXPECT_EQ(z.offeneBelege.ueberfaellig, 1);
}

} // namespace
