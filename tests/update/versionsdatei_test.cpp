// The version file's reader and the version comparison.
#include "update/updatepruefung.h"
#include "update/versionsdatei.h"

#include <gtest/gtest.h>

namespace {

// Tests the reader of the version text, the splitting and comparing of version numbers, and the
// check that combines them with the installed version. The texts are passed in directly, so
// neither a file nor a network is needed. The last test builds its versions from the installed one
// and so keeps working when that number changes.
TEST(Versionsdatei, ReadsEachKeyInItsForm) {
    // The text mixes CR LF, LF and a lone CR on purpose: the CR after "Kapitel 4" has to end the
    // line, or Priorität would become part of the manual's text.
    const auto info = update::versionsdateiLesen(
        QStringLiteral("Version=2.7.0\r\nDatum=11. Dezember 2008\nNews=Neue Liste*__*Neuer Druck\n"
                       "Formulare=  Rechnung\nManÄnderung=Kapitel 3*__*Kapitel 4\rPriorität=hoch dringend\n"
                       "Kosten=10 EUR*__*netto\n\nversion=9.9.9\n Version=8.8.8\nUnbekannt=x\n"));
    EXPECT_EQ(info.version, "2.7.0"); // no CR left, the other cases and the blank-led key ignored
    // The value ends at its first blank, as it does for Priorität.
    EXPECT_EQ(info.datum, "11.");
    EXPECT_EQ(info.news, "Neue Liste\nNeuer Druck");
    EXPECT_EQ(info.formulare, "Rechnung");
    EXPECT_EQ(info.manAenderung, "Kapitel 3\nKapitel 4");
    EXPECT_EQ(info.prioritaet, "hoch");
    // Here the *__* mark stays as it is, while News and ManÄnderung turn it into a line break.
    EXPECT_EQ(info.kosten, "10 EUR*__*netto");
}

TEST(Versionsdatei, LastLineOfAKeyWinsAndBlanksAroundTheEqualsSignEmptyTheVersion) {
    EXPECT_EQ(update::versionsdateiLesen("Version=1.0\nVersion=1.1\n").version, "1.1");
    EXPECT_EQ(update::versionsdateiLesen("Version = 2.6.2\nNews = Neue Liste").version, "");
    EXPECT_EQ(update::versionsdateiLesen("News = Neue Liste").news, "Neue Liste");
}

TEST(Versionsdatei, VersionsAreComparedPartByPart) {
    struct Fall {
        const char *a, *b;
        int erwartet;
    };
    // Parts compare as numbers: 2.9.99 is below 2.10.0 because 9 < 10, though as text "9" sorts
    // after "1". Leading zeros don't count, and a missing part equals 0, so 2.6 matches 2.6.0.
    const std::vector<Fall> faelle{
        {"2.6.10", "2.7.0", -1},   {"2.6.2", "2.6.3", -1}, {"2.6.2", "2.6.2", 0}, {"2.9.99", "2.10.0", -1},
        {"2.6.2", "2.06.0002", 0}, {"2.6", "2.6.0", 0},    {"3", "2.99.99", 1},   {"2.6.2.1", "2.6.2", 1},
    };
    for (const auto& f : faelle) {
        const auto a = update::versionsteile(f.a), b = update::versionsteile(f.b);
        // Has to stop the test here, since the next lines dereference both results.
        ASSERT_TRUE(a && b) << f.a << " " << f.b;
        EXPECT_EQ(update::versionVergleichen(*a, *b), f.erwartet) << f.a << " " << f.b;
        // Swapping the sides must flip the sign, and equal versions stay 0.
        EXPECT_EQ(update::versionVergleichen(*b, *a), -f.erwartet) << f.b << " " << f.a;
    }
    // Empty parts, letters and a comma are refused, and so is a number too large for 32 bits.
    for (const char* keine : {"", "2..6", ".2", "2.6.", "2.6a", "v2", "2,6", "12345678901"})
        EXPECT_FALSE(update::versionsteile(QString::fromUtf8(keine))) << keine;
}

TEST(Versionsdatei, CheckResultAgainstTheRunningVersion) {
    const QString installiert = update::installierteVersionText();
    const auto teile = *update::versionsteile(installiert);
    // With 2.7.0 installed this gives 2.8.0, and tiefer below gives 1.99.99: the first differing
    // part decides, whatever follows. This needs an installed version with at least two parts and
    // a first part of 1 or more.
    const QString hoeher = QStringLiteral("%1.%2.%3").arg(teile[0]).arg(teile[1] + 1).arg(0);
    const QString tiefer = QStringLiteral("%1.%2.%3").arg(teile[0] - 1).arg(99).arg(99);
    EXPECT_EQ(update::versionPruefen("Version=" + hoeher).ergebnis, update::Pruefergebnis::Neuer);
    EXPECT_EQ(update::versionPruefen("Version=" + installiert + "\r\n").ergebnis,
              update::Pruefergebnis::Aktuell);
    EXPECT_EQ(update::versionPruefen("Version=" + tiefer).ergebnis, update::Pruefergebnis::Aelter);
    // A web page delivered in place of the version file has no Version line and must not pass for
    // a result.
    EXPECT_EQ(update::versionPruefen("<html>Nicht gefunden</html>").ergebnis,
              update::Pruefergebnis::KeineVersion);
    EXPECT_EQ(update::versionPruefen("Version=neu").ergebnis, update::Pruefergebnis::KeineVersion);
    // The installed version is filled in even when the text holds nothing.
    EXPECT_EQ(update::versionPruefen("").installiert, installiert);
}

} // namespace
