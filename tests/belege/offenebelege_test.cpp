/*
 * Checks how a stored line of an open document becomes a record and a line again, and when such a
 * document counts as overdue. Lines of 18, 19 and 62 fields must survive the round trip unchanged,
 * and a numbered line pins values to their field positions. The overdue question is put to the
 * record, to its text line and to its raw bytes, and the three answers must agree. The tests share
 * no state, and the current day is passed in, so results do not depend on the clock.
 */
#include "belege/offenebelege.h"
#include "support/beispieldaten.h"

#include "platform/textfile.h"

#include <gtest/gtest.h>

using belege::OBDatensatz;

TEST(OBDatensatz, ReadsAndWritesTheThreeLineLengths) {
    const struct {
        OBDatensatz beleg;
        int felder;
    } faelle[] = {
        {beispiel::offenerBeleg("AB", "0150/2026", "01.06.2026"), 18},
        {beispiel::offenerBeleg("RG", "0150/2026", "01.06.2026"), 19},
        {beispiel::teilbezahlteRechnung(), 62},
    };
    for (const auto& f : faelle) {
        const QString line = beispiel::zeile(f.beleg);
        // Fields are joined by "','", so a line of 18 fields holds 17 separators.
        EXPECT_EQ(line.count("','") + 1, f.felder) << line.toStdString();
        const auto b = OBDatensatz::fromLine(line);
        EXPECT_EQ(b.Feldanzahl, f.felder);
        EXPECT_EQ(b.toLine(), line) << line.toStdString();
    }
}

TEST(OBDatensatz, FieldsComeFromTheirPositions) {
    // Field n holds "fn": every value shows where it was read from.
    const auto b =
        OBDatensatz::fromLine(beispiel::nummerierteZeile(62, {{21, "Rate 1*__*Rate 2"}, {61, ""}}));
    EXPECT_EQ(b.Feldanzahl, 62);
    // Kind and number are joined with nothing between them.
    EXPECT_EQ(b.belegkennung(), "f1f2");
    EXPECT_EQ(b.Datum, "f3");
    EXPECT_EQ(b.Straße, "f7");
    EXPECT_EQ(b.Wohnort, "f9");
    EXPECT_EQ(b.Belegart, "f12");
    EXPECT_EQ(b.NettoButton, "f14");
    EXPECT_EQ(b.Betrag, "f18");
    EXPECT_EQ(b.Restbetrag, "f19");
    EXPECT_EQ(b.Summe, "f20");
    // In the stored line "*__*" stands for a line break, which keeps a note of several lines
    // within one line of the table.
    EXPECT_EQ(b.Notizen, "Rate 1\r\nRate 2");
    EXPECT_EQ(b.D[0], "f22");
    EXPECT_EQ(b.B[0], "f23");
    EXPECT_EQ(b.G[0], "f24");
    // D, B and G repeat in groups of three from field 22 on, so G[i] is field 24 + 3 * i: G[11] is
    // 24 + 33 = 57.
    EXPECT_EQ(b.G[11], "f57");
    EXPECT_EQ(b.MD1, "f59");
    EXPECT_EQ(b.MD2, "f60");
    EXPECT_TRUE(b.MD3.isEmpty());
    EXPECT_EQ(b.Mahngebühr, "f62");
}

TEST(OBDatensatz, OfferLineHasNoPaymentFields) {
    const auto b =
        OBDatensatz::fromLine(beispiel::zeile(beispiel::offenerBeleg("AB", "0150/2026", "01.06.2026")));
    EXPECT_EQ(b.Feldanzahl, 18);
    // Restbetrag would be field 19 and MD1 field 59; both lie past the end of an 18-field line and
    // stay empty.
    EXPECT_TRUE(b.Restbetrag.isEmpty());
    EXPECT_TRUE(b.MD1.isEmpty());
}

TEST(OBDatensatz, ThirtyDayRule) {
    const QDate today(2026, 6, 15);
    auto ago = [&](int days) { return today.addDays(-days).toString(QStringLiteral("dd.MM.yyyy")); };
    // The latest letter in an unbroken sequence decides, and without a first letter the document
    // date does. A gap also falls back to the document date: with MD1 40 days old, MD2 empty and
    // MD3 set, the 5-day-old document date counts, so it is not overdue. The limit is inclusive:
    // for 15.06.2026, 16.05.2026 is overdue and 17.05.2026 is not. A deciding date that cannot be
    // read counts as overdue.
    const struct {
        QString datum, md1, md2, md3;
        bool overdue;
        const char* what;
    } cases[] = {
        {ago(30), "", "", "", true, "dated exactly 30 days ago"},
        {ago(29), "", "", "", false, "dated 29 days ago"},
        {ago(90), ago(10), "", "", false, "first letter 10 days ago"},
        {ago(90), ago(40), "", "", true, "first letter 40 days ago"},
        {ago(90), ago(40), ago(5), "", false, "second letter 5 days ago"},
        {ago(90), ago(60), ago(45), ago(29), false, "third letter decides"},
        {ago(10), ago(31), ago(30), ago(30), true, "third letter 30 days ago"},
        {ago(10), ago(5), "", "", false, "recent document, recent letter"},
        {ago(40), "", ago(5), "", true, "gap: second without first counts the document date"},
        {ago(5), ago(40), "", ago(1), false, "gap: third without second counts the document date"},
        {"kein Datum", "", "", "", true, "unreadable document date"},
        {ago(5), "31.02.2026", "", "", true, "unreadable dunning date"},
        {today.addDays(3).toString("dd.MM.yyyy"), "", "", "", false, "dated in the future"},
    };
    for (const auto& c : cases) {
        OBDatensatz b;
        b.Datum = c.datum;
        b.MD1 = c.md1;
        b.MD2 = c.md2;
        b.MD3 = c.md3;
        EXPECT_EQ(belege::istUeberfaellig(b, today), c.overdue) << c.what;
        // The stored line, read in place, gives the same answer.
        b.Feldanzahl = OBDatensatz::kMaxFelder;
        EXPECT_EQ(belege::zeileUeberfaellig(b.toLine(), today), c.overdue) << c.what;
        // The view does not own its bytes; the encoded temporary lives until the end of this full
        // expression, which is long enough for the call.
        EXPECT_EQ(belege::zeileUeberfaellig(QByteArrayView(platform::encode1252(b.toLine())), today),
                  c.overdue)
            << c.what << " (bytes)";
    }
    // Lines that end before the dunning dates count by the document date; an empty line has
    // no date at all.
    for (const auto& [zeile, overdue] : {std::pair{QString("'RG','0001/2026','" + ago(3)), false},
                                         {QString("'RG','0001/2026','" + ago(31) + "','4711"), true},
                                         {QString(), true}}) {
        // The date is field 3 here, once as the unclosed end of the line and once with a field
        // after it.
        EXPECT_EQ(belege::zeileUeberfaellig(zeile, today), overdue) << zeile.toStdString();
        EXPECT_EQ(belege::zeileUeberfaellig(QByteArrayView(zeile.toLatin1()), today), overdue)
            << zeile.toStdString();
    }
}

TEST(OBDatensatz, ValueHoldingTheSeparatorIsRefused) {
    auto b = beispiel::offenerBeleg("AB", "0150/2026", "01.06.2026");
    // Written as it is, this name would read back as two fields and push the later ones one
    // position on. toLine gives an empty line instead and names the field by its label.
    b.KDName = QStringLiteral("A','B");
    QString error;
    EXPECT_TRUE(b.toLine(&error).isEmpty());
    EXPECT_TRUE(error.contains(QString::fromUtf8("„Name“")));
}
