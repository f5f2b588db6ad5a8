/*
 * Checks the conversion between an article and its stored text line, in which the values are
 * parted by the characters ','. The first test reads a line, compares the values with their
 * positions and writes the article back to the same text. The others cover lines that end early,
 * the spellings that count as true, and awkward values: a separator inside a value refuses the
 * whole line, while a line break in the notes becomes a marker.
 */
#include "artikel/artikel.h"

#include "support/beispieldaten.h"

#include <QStringList>
#include <gtest/gtest.h>

using artikel::Artikel;

namespace {

// An article line with every field named by its position; fields 7 to 9 and the notes as the
// article editor stores them.
QString numberedLine() {
    // A field left out of the map holds f and its position, such as f14, so a value read from the
    // wrong place shows up.
    return beispiel::nummerierteZeile(29, {{7, "0"}, {8, "Falsch"}, {9, "Wahr"}, {24, "A*__*B*__*"}});
}

} // namespace

TEST(Artikel, FieldsComeFromTheirPositionsAndGoBackByteForByte) {
    const QString line = numberedLine();
    const auto a = Artikel::fromLine(line);
    EXPECT_EQ(a.ArtNr, "f1");
    EXPECT_EQ(a.Bezeichnung, "f2");
    EXPECT_EQ(a.B1, "f3");
    EXPECT_EQ(a.B4, "f6");
    EXPECT_EQ(a.CheckLagerartikel, "0");
    EXPECT_FALSE(a.Einzelartikel);
    EXPECT_TRUE(a.Mehrfachartikel);
    EXPECT_EQ(a.Mengeneinheit, "f10");
    EXPECT_EQ(a.Hersteller, "f14");
    EXPECT_EQ(a.Lieferant1, "f15");
    EXPECT_EQ(a.BestNr3, "f20");
    EXPECT_EQ(a.EK1, "f21");
    EXPECT_EQ(a.Notizen, "A\r\nB\r\n");
    EXPECT_EQ(a.VK, "f25");
    EXPECT_EQ(a.MWST2_Check, "f26");
    EXPECT_EQ(a.Brutto, "f27");
    EXPECT_EQ(a.Erfassdatum, "f28");
    EXPECT_EQ(a.EANNr, "f29");
    EXPECT_EQ(a.toLine(), line);
}

TEST(Artikel, ShortLinesAndTruthValues) {
    // A line ending after the gross price reads the rest as empty; an empty EAN code is written
    // as an empty last field.
    const auto a = Artikel::fromLine(QStringLiteral("'NET50302','Switch','B1"));
    EXPECT_EQ(a.B1, "B1");
    EXPECT_TRUE(a.EANNr.isEmpty());
    const QString line = a.toLine();
    EXPECT_TRUE(line.startsWith(QStringLiteral("'NET50302','Switch','B1','','','','','Falsch','Falsch','")));
    EXPECT_TRUE(line.endsWith(QStringLiteral("','")));
    // 28 separators make 29 fields, so the fields missing on reading are written out too.
    EXPECT_EQ(line.count(QStringLiteral("','")), 28);
    EXPECT_TRUE(Artikel::fromLine(QString()).ArtNr.isEmpty());

    const struct {
        const char* stored;
        bool wahr;
    } faelle[] = {{"Wahr", true},    {"wahr", true},   {"True", true}, {"-1", true}, {"1", true},
                  {"Falsch", false}, {"False", false}, {"0", false},   {"", false},  {"ja", false}};
    for (const auto& c : faelle)
        EXPECT_EQ(Artikel::istWahr(QString::fromUtf8(c.stored)), c.wahr) << c.stored;
}

TEST(Artikel, SeparatorInAValueIsRefusedWithTheFieldName) {
    Artikel a = beispiel::netzwerkSwitch();
    a.B2 = QStringLiteral("zwei','Felder");
    QString fehler;
    EXPECT_TRUE(a.toLine(&fehler).isEmpty());
    EXPECT_TRUE(fehler.contains(QString::fromUtf8("„Beschreibung, Zeile 2“"))) << fehler.toStdString();

    a.B2.clear();
    a.Notizen = QStringLiteral("Zeile 1\nZeile 2");
    // The string still holds the refusal from above, so this also checks that a successful call
    // empties it.
    const QString line = a.toLine(&fehler);
    EXPECT_TRUE(fehler.isEmpty());
    EXPECT_EQ(line.count(QStringLiteral("','")), 28);
    EXPECT_TRUE(line.contains(QStringLiteral("Zeile 1*__*Zeile 2")));
}
