/*
 * Checks how a stored line becomes an open-documents record and back, and when such a document
 * counts as overdue. The helpers build lines from plain field lists, so a test can name a field by
 * its position and compare whole lines exactly. Reading fixes the field count, and writing gives
 * back that many fields. The overdue rule is asked twice per case, once on the record and once on
 * the raw line, and both answers must agree.
 */
#include "documents/offenebelege.h"

#include <gtest/gtest.h>

using documents::OBDatensatz;

namespace {

// The line opens with a quote but has no closing one: two fields a and b give 'a','b. The expected
// text of the round trip depends on this.
QString joinFields(const QStringList& f) {
    return QLatin1Char('\'') + f.join(QStringLiteral("','"));
}

// Eighteen fields, the shortest of the three lengths. Index 0 holds the prefix, 11 the kind in
// words and 17 the total.
QStringList offerFields() {
    return {"AB",          "0150/2026", "01.06.2026", "10001", "Meier GmbH", "Frau Meier",
            "Hauptstr. 1", "12345",     "Hamburg",    "MM",    "",           "Angebot",
            "Wahr",        "Falsch",    "100,00",     "19,00", "0,00",       "119,00"};
}

// An invoice as the payment window writes it: 62 fields.
QStringList paidInvoiceFields() {
    // 18 offer fields, 3 for balance, sum and notes, 12 times 3 for the instalments and 5 at the
    // end make 62.
    QStringList f = offerFields();
    f[0] = "RG";
    f[11] = "Rechnung";
    f << "69,00"
      << "50,00"
      << "Rate 1*__*Rate 2";
    // The triples are interleaved, d0, b0, g0, d1 and so on, from index 21 to 56. Three separate
    // blocks would break the checks on D, B and G.
    for (int i = 0; i < 12; ++i)
        f << QStringLiteral("d%1").arg(i) << QStringLiteral("b%1").arg(i) << QStringLiteral("g%1").arg(i);
    // Indexes 57 to 61: one blank, the three dunning dates with the third left empty, then the
    // fee.
    f << ""
      << "01.05.2026"
      << "15.05.2026"
      << ""
      << "5,00";
    return f;
}

} // namespace

TEST(OBDatensatz, ReadsAndWritesTheThreeLineLengths) {
    QStringList invoice19 = offerFields();
    invoice19[0] = "RG";
    invoice19 << "119,00";
    for (const QStringList& f : {offerFields(), invoice19, paidInvoiceFields()}) {
        const QString line = joinFields(f);
        const auto b = OBDatensatz::fromLine(line);
        EXPECT_EQ(b.Feldanzahl, f.size());
        EXPECT_EQ(b.toLine(), line) << line.toStdString();
    }
}

TEST(OBDatensatz, FieldsComeFromTheirPositions) {
    const auto b = OBDatensatz::fromLine(joinFields(paidInvoiceFields()));
    EXPECT_EQ(b.belegkennung(), "RG0150/2026");
    EXPECT_EQ(b.Datum, "01.06.2026");
    EXPECT_EQ(b.Straße, "Hauptstr. 1");
    EXPECT_EQ(b.Wohnort, "Hamburg");
    EXPECT_EQ(b.Belegart, "Rechnung");
    EXPECT_EQ(b.NettoButton, "Falsch");
    EXPECT_EQ(b.Betrag, "119,00");
    EXPECT_EQ(b.Restbetrag, "69,00");
    EXPECT_EQ(b.Summe, "50,00");
    // The marker *__* in the stored field stands for a line break, which would otherwise cut the
    // one-line record in two.
    EXPECT_EQ(b.Notizen, "Rate 1\r\nRate 2");
    EXPECT_EQ(b.D[0], "d0");
    EXPECT_EQ(b.B[0], "b0");
    EXPECT_EQ(b.G[0], "g0");
    EXPECT_EQ(b.G[11], "g11");
    EXPECT_EQ(b.MD1, "01.05.2026");
    EXPECT_EQ(b.MD2, "15.05.2026");
    EXPECT_TRUE(b.MD3.isEmpty());
    EXPECT_EQ(b.Mahngebühr, "5,00");
}

TEST(OBDatensatz, OfferLineHasNoPaymentFields) {
    const auto b = OBDatensatz::fromLine(joinFields(offerFields()));
    EXPECT_EQ(b.Feldanzahl, 18);
    EXPECT_TRUE(b.Restbetrag.isEmpty());
    EXPECT_TRUE(b.MD1.isEmpty());
}

// The last dunning date of an unbroken sequence decides, or the document date if there is none or
// the sequence has a gap. From 30 days on it is overdue: with today at 15.06.2026, 16.05. is
// overdue and 17.05. is not. An unreadable date counts as overdue and does not fall back to
// another date.
TEST(OBDatensatz, ThirtyDayRule) {
    const QDate today(2026, 6, 15);
    auto ago = [&](int days) { return today.addDays(-days).toString(QStringLiteral("dd.MM.yyyy")); };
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
        EXPECT_EQ(documents::istUeberfaellig(b, today), c.overdue) << c.what;
        // The stored line, read in place, gives the same answer.
        b.Feldanzahl = OBDatensatz::kMaxFelder;
        // The full field count set above makes the written line long enough to reach the dunning
        // dates.
        EXPECT_EQ(documents::zeileUeberfaellig(b.toLine(), today), c.overdue) << c.what;
    }
    // Lines that end before the dunning dates count by the document date; an empty line has
    // no date at all.
    EXPECT_FALSE(documents::zeileUeberfaellig(QString("'RG','0001/2026','" + ago(3)), today));
    EXPECT_TRUE(documents::zeileUeberfaellig(QString("'RG','0001/2026','" + ago(31) + "','4711"), today));
    EXPECT_TRUE(documents::zeileUeberfaellig(QString(), today));
}

// Written as it stands, this name would read back as two fields and shift all later ones by one,
// so writing returns an empty line and the error names the field.
TEST(OBDatensatz, ValueHoldingTheSeparatorIsRefused) {
    auto b = OBDatensatz::fromLine(joinFields(offerFields()));
    b.KDName = QStringLiteral("A','B");
    QString error;
    EXPECT_TRUE(b.toLine(&error).isEmpty());
    EXPECT_TRUE(error.contains("KDName"));
}
