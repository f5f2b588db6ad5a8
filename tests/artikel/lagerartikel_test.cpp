/*
 * Checks how a stock record is parsed from its stored line and written back. Most tests build a
 * 36-field line with numberedLine, read it through fromLine, then compare single fields or the
 * output of toLine. The others use a truncated line, the flag parser alone, and a value that
 * cannot be stored.
 */
#include "artikel/lagerartikel.h"

#include "support/beispieldaten.h"

#include <QStringList>
#include <gtest/gtest.h>

using artikel::LagerArtikel;

namespace {

// A stock line with every field numbered by its position, the notes holding a stored line break.
QString numberedLine(const QString& einzel) {
    // Positions count from 1, so an unreplaced field 4 reads "f4"; 30 is the notes and 35 the
    // single-item flag.
    return beispiel::nummerierteZeile(36, {{30, "Zeile 1*__*Zeile 2"}, {35, einzel}});
}

} // namespace

TEST(LagerArtikel, FieldsComeFromTheirPositions) {
    const auto a = LagerArtikel::fromLine(numberedLine(QStringLiteral("1")));
    EXPECT_EQ(a.LagerNr, "f1");
    EXPECT_EQ(a.ArtNr, "f2");
    EXPECT_EQ(a.Lagerbestand, "f4");
    EXPECT_EQ(a.MindestMenge, "f5");
    EXPECT_EQ(a.SollMenge, "f6");
    EXPECT_EQ(a.EANNr, "f9");
    EXPECT_EQ(a.IMEINr, "f11");
    EXPECT_EQ(a.B1, "f12");
    EXPECT_EQ(a.B4, "f15");
    EXPECT_EQ(a.Größe, "f19");
    EXPECT_EQ(a.Lieferant3, "f23");
    EXPECT_EQ(a.BestNr1, "f24");
    EXPECT_EQ(a.EK3, "f29");
    EXPECT_EQ(a.Notizen, "Zeile 1\r\nZeile 2");
    EXPECT_EQ(a.aktEK, "f31");
    EXPECT_EQ(a.Brutto, "f33");
    EXPECT_EQ(a.MWST2_Check, "f34");
    EXPECT_TRUE(a.Einzel_Check);
    EXPECT_EQ(a.Artikelstatus, "f36");
}

// Only "0" and "1" survive unchanged as flags; the notes must also turn their line break back into
// *__*.
TEST(LagerArtikel, CanonicalLineReadsBackByteForByte) {
    const QString line = numberedLine(QStringLiteral("0"));
    EXPECT_EQ(LagerArtikel::fromLine(line).toLine(), line);
    const QString single = numberedLine(QStringLiteral("1"));
    EXPECT_EQ(LagerArtikel::fromLine(single).toLine(), single);
}

TEST(LagerArtikel, FlagWrittenByTheArticlePropagationIsWrittenBackCanonical) {
    const auto a = LagerArtikel::fromLine(numberedLine(QStringLiteral("Wahr")));
    EXPECT_TRUE(a.Einzel_Check);
    EXPECT_EQ(a.toLine(), numberedLine(QStringLiteral("1")));
}

TEST(LagerArtikel, ShortLineReadsMissingFieldsAsEmpty) {
    // Four fields and no closing quote: the fourth value must still come out as "4".
    const auto a = LagerArtikel::fromLine(QStringLiteral("'#01001','ABC00001','Kabel','4"));
    EXPECT_EQ(a.Lagerbestand, "4");
    EXPECT_TRUE(a.MindestMenge.isEmpty());
    EXPECT_FALSE(a.Einzel_Check);
    EXPECT_TRUE(a.Artikelstatus.isEmpty());
    // Written back, the record has all 36 fields.
    EXPECT_EQ(a.toLine().count(QStringLiteral("','")), 35);
}

TEST(LagerArtikel, SingleItemFlag) {
    const struct {
        const char* stored;
        bool single;
    } cases[] = {{"1", true},      {"Wahr", true}, {"WAHR", true}, {"wahr", true},    {"True", true},
                 {"TRUE", true},   {"true", true}, {"0", false},   {"Falsch", false}, {"", false},
                 {"false", false}, {"2", false},   {" 1", false},  {"ja", false},     {"-1", false}};
    // Matching is exact apart from case: " 1" is not trimmed, and other numbers such as "2" or
    // "-1" do not count as set.
    for (const auto& c : cases)
        EXPECT_EQ(LagerArtikel::istEinzel(QString::fromUtf8(c.stored)), c.single) << c.stored;
}

// Written out, A','B would split into two fields and shift all later ones, so toLine returns an
// empty line instead.
TEST(LagerArtikel, ValueHoldingTheSeparatorIsRefusedWithItsFieldName) {
    LagerArtikel a = beispiel::kabelLager();
    a.Hersteller = QStringLiteral("A','B");
    QString error;
    EXPECT_TRUE(a.toLine(&error).isEmpty());
    EXPECT_TRUE(error.contains("Hersteller")) << error.toStdString();
}
