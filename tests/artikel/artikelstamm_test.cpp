// The article master's rules: key checks and the number proposal, the warnings, saving with the
// propagation to the stock lines, search, lookup and deletion, on exact table lines.
#include "artikel/artikelstamm.h"

#include "artikel/artikeldatenblatt.h"
#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "support/beispieldaten.h"
#include "support/fixture.h"

#include <QDir>

using artikel::Artikel;

namespace {

// A table held in memory, from record lines each ended by CR LF.
common::Table tabelle(const QStringList& zeilen) {
    common::Table t;
    // Without this case an empty list would give a table with one blank line instead of an empty
    // text.
    t.setText(zeilen.isEmpty() ? QString() : zeilen.join("\r\n") + "\r\n");
    return t;
}

// The line comes from Artikel::toLine, so tests that compare with it check which values were
// changed, not the field layout. The layout itself is spelled out in the test for a new article.
QString artikelzeile(const QString& artNr, const QString& bez = "x", const QString& datum = "01.01.2020") {
    Artikel a;
    a.ArtNr = artNr;
    a.Bezeichnung = bez;
    a.CheckLagerartikel = "1";
    a.MWST2_Check = "0";
    a.Erfassdatum = datum;
    return a.toLine();
}

// A stock line of 36 fields: its own values in the fields an article change keeps.
QString lagerzeile(const QString& lagerNr, const QString& artNr, const QString& einzel = "0") {
    QStringList f(36);
    f[0] = lagerNr;
    f[1] = artNr;
    // This text, the EAN and the price in field 31 are deliberately outdated: a change of the
    // article has to replace them, whereas the stock's own values around them must survive.
    f[2] = "alt";
    f[3] = "7";
    f[4] = "2";
    f[5] = "9";
    f[6] = "Halle";
    f[7] = "R1";
    f[8] = "EAN-alt";
    f[9] = "SER1";
    f[10] = "IMEI1";
    // The sequence between the two words is how a line break inside a field is stored, so that a
    // record stays on one table line.
    f[29] = "eigene*__*Notiz";
    f[30] = "4,00";
    f[31] = "5,00";
    f[33] = "0";
    f[34] = einzel;
    f[35] = "Wareneingang";
    // As in the article lines, the last field gets no closing quote.
    return "'" + f.join("','");
}

// One case for the number proposal: the keys in table order, the category asked for and the
// expected outcome.
struct VorschlagFall {
    QStringList keys;
    QString kat;
    QString erwartet; // the number, or "!" for a message
};

class ArtikelstammTest : public testsupport::BelegwerkTest {
protected:
    QString artikelPfad() { return dataDir() + tabellen::Artikel; }
    QString lagerPfad() { return dataDir() + tabellen::LagerArtikel; }
    // An article as the editor builds it for a change.
    static Artikel geaendert(const QString& artNr, bool einzel) {
        // The values differ from those in lagerzeile, so a stock line shows for each field whether
        // it was taken from the article or kept.
        Artikel a;
        a.ArtNr = artNr;
        a.Bezeichnung = "Neu";
        a.B1 = "b1";
        a.B4 = "b4";
        a.CheckLagerartikel = "1";
        a.Einzelartikel = einzel;
        // The two kinds exclude each other, so one is set as the opposite of the other.
        a.Mehrfachartikel = !einzel;
        a.Hersteller = "Hst";
        a.Lieferant2 = "90001 L Ort";
        a.EK1 = "3,00";
        // Must not turn up in any stock line, because those keep their own notes.
        a.Notizen = "Artikelnotiz";
        a.VK = "10,00";
        a.MWST2_Check = "1";
        a.Brutto = "10,70";
        a.EANNr = "4001";
        return a;
    }
};

} // namespace

// The proposal takes the last key in table order that contains the category, adds one to its
// number and goes on counting while category plus number already occurs in the table. With
// NET00002, NET00003, NET00002 it starts from 2, finds 00003 taken and arrives at 00004. The
// highest number plays no part.
TEST(Artikelnummer, ProposalFollowsTheLastMatchingKeyAndSkipsUsedText) {
    const VorschlagFall faelle[] = {
        {{}, "NET", "00001"},
        {{"NET00001", "NET00002", "NET00003"}, "NET", "00004"},
        {{"NET00010", "NET00002"}, "NET", "00003"},             // the last match decides
        {{"NET00002", "NET00003", "NET00002"}, "NET", "00004"}, // 00003 is taken
        {{"ETX00001", "NET00007"}, "ET", "00008"},              // ET is part of NET
        {{"abc00004"}, "ABC", "00005"},                         // compared in capitals
        {{"NET99999"}, "NET", "!"},                             // end of the range
        {{"NET99998", "NET00001", "ABC00002"}, "ABC", "00003"},
        {{"NETxy"}, "NET", "!"}, // no number to count on
    };
    for (const auto& f : faelle) {
        QStringList zeilen;
        for (const QString& k : f.keys)
            zeilen << artikelzeile(k);
        // Only the keys vary between the cases; the default description "x" cannot be mistaken for
        // a used number.
        const auto v = artikel::nummerVorschlagen(tabelle(zeilen), f.kat);
        if (f.erwartet == "!") {
            // Number and message exclude each other: a failed proposal leaves the number empty and
            // says why. The key list is printed to show which case failed.
            EXPECT_TRUE(v.nummer.isEmpty()) << f.keys.join(",").toStdString();
            EXPECT_FALSE(v.meldung.isEmpty());
        } else {
            EXPECT_EQ(v.nummer, f.erwartet) << f.keys.join(",").toStdString();
            EXPECT_TRUE(v.meldung.isEmpty());
        }
    }
    // A text anywhere in the table counts as used, also one that ends the range.
    const auto t = tabelle({artikelzeile("NET00004"), artikelzeile("ABC00001", "siehe NET00005")});
    // 00004 is followed by 00005, but that stands in the description of another article, so the
    // count moves on to 00006.
    EXPECT_EQ(artikel::nummerVorschlagen(t, "NET").nummer, "00006");
    const auto voll = tabelle({artikelzeile("NET99998"), artikelzeile("ABC00001", "NET99999")});
    // 00005 had a successor, 99999 has none: the only number left is used in a description, so a
    // message comes back instead of a sixth digit.
    EXPECT_FALSE(artikel::nummerVorschlagen(voll, "NET").meldung.isEmpty());
}

TEST(Artikelnummer, NumberBoxAndSaveChecks) {
    const auto t = tabelle({artikelzeile("NET00012")});
    using B = artikel::NummerBefund;
    EXPECT_EQ(artikel::nummerPruefen(t, "NET", "", false).befund, B::Leer);
    // "#1234" is not numeric either. That it is reported as Raute shows that the '#' is tested
    // before the digits, so the user gets the more precise message.
    const auto raute = artikel::nummerPruefen(t, "NET", "#1234", false);
    EXPECT_EQ(raute.befund, B::Raute);
    EXPECT_EQ(raute.meldung, "Artikelnummern dürfen kein '#' enthalten!\n"
                             "Dieses Zeichen ist für Lagernummern vorbehalten!");
    EXPECT_EQ(artikel::nummerPruefen(t, "NET", "12a45", false).befund, B::NichtNumerisch);
    // The number box finds the typed text inside a key; the save asks for the exact key.
    const auto teil = artikel::nummerPruefen(t, "NET", "0001", false);
    EXPECT_EQ(teil.befund, B::Vorhanden);
    EXPECT_EQ(teil.meldung, "ArtikelNummer NET0001 bereits vorhanden!!!\nBitte neue ArtikelNummer vergeben!");
    // Without a category the digits alone are looked for, and they occur in NET00012.
    EXPECT_EQ(artikel::nummerPruefen(t, "", "00012", false).befund, B::Vorhanden);
    // With the last argument true, a number that is already in the table is accepted.
    EXPECT_EQ(artikel::nummerPruefen(t, "NET", "00012", true).befund, B::Ok);
    // NET00001 is not a complete key in this table, so it is free. The category is compared in
    // capitals, which is why "net" with 00012 is taken in the next check.
    EXPECT_TRUE(artikel::schluesselVergeben(t, "NET", "00001").isEmpty());
    EXPECT_FALSE(artikel::schluesselVergeben(t, "net", "00012").isEmpty());

    // The lengths are tested first, and one message serves both parts: a category of two
    // characters and a number of four give the same text.
    EXPECT_EQ(artikel::schluesselPruefen("NE", "50302"),
              "Bitte korrekte ArtikelNr vergeben\nBsp. NET  50302\n"
              "Kategorie muss 3 stellig sein, Art.Nr. muss 5 stellig sein!");
    EXPECT_EQ(artikel::schluesselPruefen("NET", "5030"), artikel::schluesselPruefen("NE", "50302"));
    // The third character is the letter O, not a zero.
    EXPECT_EQ(artikel::schluesselPruefen("NET", "5O302"), "Bitte numerische ArtikelNr vergeben\nBsp. 50302");
    // Five characters long and readable as a negative number, but a sign is not a digit and is
    // refused.
    EXPECT_EQ(artikel::schluesselPruefen("NET", "-1234"), "Bitte numerische ArtikelNr vergeben\nBsp. 50302");
    EXPECT_TRUE(artikel::schluesselPruefen("net", "50302").isEmpty());
}

// The order number is found in different fields, 19 in the first article and 20 in the second. The
// third one differs only in its small "a" and gives no warning, so the comparison respects case.
TEST(Artikelnummer, WarningsNameEveryArticleThatUsesTheValue) {
    QString mitBest = artikelzeile("AAA00001", "Erster");
    mitBest = beispiel::mitFeld(mitBest, 19, "A-100");
    mitBest = beispiel::mitFeld(mitBest, 3, "Zeile1");
    QString zweiter = beispiel::mitFeld(artikelzeile("BBB00002", "Zweiter"), 20, "A-100");
    const QString klein = beispiel::mitFeld(artikelzeile("CCC00003"), 18, "a-100");
    const QString ean = beispiel::mitFeld(artikelzeile("DDD00004", "Mit EAN"), 29, "4001");
    const auto t = tabelle({mitBest, klein, zweiter, ean});
    const auto w = artikel::bestNrWarnungen(t, "A-100");
    // One warning for each article found, in table order.
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0], "Achtung: Bestellnummer wurde bereits bei Artikel AAA00001 verwendet!\n\n"
                    "Bezeichnung: Erster\n\nBeschreibung:\nZeile1\n\n\n");
    EXPECT_TRUE(w[1].contains("BBB00002"));
    const auto e = artikel::eanWarnungen(t, "4001");
    ASSERT_EQ(e.size(), 1u);
    EXPECT_TRUE(e[0].startsWith("Achtung: EAN-Nummer wurde bereits bei Artikel DDD00004 verwendet!"));
    // An empty EAN must not match the articles that have none; otherwise nearly every new article
    // would raise warnings.
    EXPECT_TRUE(artikel::eanWarnungen(t, "").empty());
}

TEST_F(ArtikelstammTest, NewArticleIsTheLastLineAndItsKeyIsUnique) {
    Artikel a;
    a.ArtNr = "NET50302";
    a.Bezeichnung = "Switch";
    a.CheckLagerartikel = "0";
    // A line break typed into the notes would split the record in two, so it is stored as the
    // sequence seen in the expected line.
    a.Notizen = "A\r\nB";
    a.MWST2_Check = "0";
    const auto e = artikel::artikelAnlegen(dataDir(), a, QDate(2026, 6, 15));
    ASSERT_TRUE(e.geschrieben) << e.fehler.toStdString();
    EXPECT_EQ(e.status, "Switch / ArtikelNr. NET50302 gespeichert!");
    // The full record, field by field. The day passed in becomes the entry date, the unset article
    // kind is written as Falsch and Wahr, and the line ends with the opening quote of the empty
    // EAN field.
    EXPECT_EQ(readText(artikelPfad()),
              "'NET50302','Switch','','','','','0','Falsch','Wahr','','','','','','','','','','','','','',"
              "'','A*__*B','','0','','15.06.2026','\r\n");

    // The same key again is refused at save time, whatever the number box said; nothing written.
    const QByteArray vorher = readBytes(artikelPfad());
    const auto doppelt = artikel::artikelAnlegen(dataDir(), a, QDate(2026, 6, 16));
    EXPECT_FALSE(doppelt.geschrieben);
    EXPECT_TRUE(doppelt.fehler.contains("bereits vorhanden"));
    EXPECT_EQ(readBytes(artikelPfad()), vorher);

    // A value that would break the line is refused with its field's name.
    a.ArtNr = "NET50303";
    // The value contains the field separator. Written as it is, it would become two fields and
    // push all later ones out of place.
    a.Hersteller = "a','b";
    const auto kaputt = artikel::artikelAnlegen(dataDir(), a, QDate(2026, 6, 16));
    EXPECT_FALSE(kaputt.geschrieben);
    EXPECT_TRUE(kaputt.fehler.contains("Hersteller"));
    EXPECT_EQ(readBytes(artikelPfad()), vorher);
}

TEST_F(ArtikelstammTest, ChangeReplacesEveryLineOfTheKeyKeepingEachDateAndAddsAnEmptyLine) {
    writeLines(artikelPfad(), {artikelzeile("NET00001", "a", "01.01.2020"), artikelzeile("ABC00001"),
                               artikelzeile("NET00001", "b", "02.02.2021")});
    Artikel a = Artikel::fromLine(artikelzeile("NET00001", "Neu"));
    // The key stands in the table twice, and the state read earlier is that of its last line, the
    // one a lookup returns. The change is checked against this line.
    const Artikel gelesen = Artikel::fromLine(artikelzeile("NET00001", "b", "02.02.2021"));
    const auto e = artikel::artikelAendern(dataDir(), a, gelesen);
    ASSERT_TRUE(e.geschrieben);
    // The returned article carries the date of the last line, not the 01.01.2020 that was passed
    // in.
    EXPECT_EQ(e.gespeichert, Artikel::fromLine(artikelzeile("NET00001", "Neu", "02.02.2021")));
    EXPECT_EQ(e.status, "Änderungen des Artikels Neu / ArtikelNr. NET00001 gespeichert!");
    EXPECT_EQ(readText(artikelPfad()), artikelzeile("NET00001", "Neu", "01.01.2020") + "\r\n" +
                                           artikelzeile("ABC00001") + "\r\n" +
                                           artikelzeile("NET00001", "Neu", "02.02.2021") + "\r\n\r\n");
    // Each further save leaves one more empty line.
    ASSERT_TRUE(artikel::artikelAendern(dataDir(), a, e.gespeichert).geschrieben);
    EXPECT_TRUE(readText(artikelPfad()).endsWith("02.02.2021','\r\n\r\n\r\n"));
}

TEST_F(ArtikelstammTest, ChangeRefusesAnArticleChangedSinceItWasRead) {
    const QString alt = artikelzeile("NET00001", "Kabel", "01.01.2020");
    const Artikel gelesen = Artikel::fromLine(alt);
    // Changed by another workstation since it was read, or still as read.
    const struct {
        const char* fall;
        QString zeile;
        bool geschrieben;
    } faelle[] = {
        {"price changed", beispiel::mitFeld(alt, 25, "12,00"), false},
        {"notes changed", beispiel::mitFeld(alt, 24, "neu"), false},
        {"unchanged", alt, true},
    };
    // The table is written anew for each case, so the one successful save does not influence the
    // others.
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        writeLines(artikelPfad(), {artikelzeile("ABC00001"), f.zeile});
        const QByteArray vorher = readBytes(artikelPfad());
        // The user changes only the description, while the other workstation changed the price or
        // the notes. The save is still refused, because it would write the whole record and undo
        // the foreign change.
        Artikel a = gelesen;
        a.Bezeichnung = "Kabel neu";
        const auto e = artikel::artikelAendern(dataDir(), a, gelesen);
        EXPECT_EQ(e.geschrieben, f.geschrieben);
        if (f.geschrieben) {
            EXPECT_TRUE(readText(artikelPfad()).contains("'Kabel neu'"));
        } else {
            EXPECT_EQ(e.fehler, common::anderswoGeaendert("Der Artikel mit der ArtikelNr. NET00001"));
            // A refused change leaves the other workstation's version in place, byte for byte.
            EXPECT_EQ(readBytes(artikelPfad()), vorher);
        }
    }
}

TEST_F(ArtikelstammTest, ChangeOfAKeyInNoLineWritesNothing) {
    // Deleted from another window meanwhile: the key only stands in another article's text, and
    // "NET000011" is not its key. Nothing is replaced, nothing added, no empty line appended.
    QString erwaehnt = artikelzeile("ABC00001", "siehe NET00001");
    writeLines(artikelPfad(), {erwaehnt, artikelzeile("NET000011")});
    const QByteArray vorher = readBytes(artikelPfad());
    const Artikel a = Artikel::fromLine(artikelzeile("NET00001", "Neu"));
    // The same article is passed as the new and the read state, and the error expected is the
    // missing key, not a change made elsewhere.
    const auto e = artikel::artikelAendern(dataDir(), a, a);
    EXPECT_FALSE(e.geschrieben);
    EXPECT_TRUE(e.status.isEmpty());
    EXPECT_EQ(e.fehler, "Der Artikel mit der ArtikelNr. NET00001 steht nicht (mehr) in der "
                        "Artikeldatenbank.\nEs wurde nichts gespeichert.");
    EXPECT_EQ(readBytes(artikelPfad()), vorher);

    // A missing table is not created for it.
    ASSERT_TRUE(QFile::remove(artikelPfad()));
    EXPECT_FALSE(artikel::artikelAendern(dataDir(), a, a).geschrieben);
    EXPECT_FALSE(QFile::exists(artikelPfad()));
}
TEST_F(ArtikelstammTest, UnreadableTablesAreNeverRewritten) {
    // Directories stand where the tables should be. They exist but cannot be read as files, which
    // differs from a missing table: taking them for empty would lose the stock on the next write.
    ASSERT_TRUE(QDir().mkpath(artikelPfad()));
    ASSERT_TRUE(QDir().mkpath(lagerPfad()));
    Artikel a = Artikel::fromLine(artikelzeile("NET00001"));
    EXPECT_FALSE(artikel::artikelAnlegen(dataDir(), a, QDate(2026, 6, 15)).geschrieben);
    EXPECT_FALSE(artikel::artikelAendern(dataDir(), a, a).fehler.isEmpty());
    EXPECT_FALSE(artikel::artikelLoeschen(dataDir(), "NET00001").fehler.isEmpty());
    // The plan records that the table was unreadable, and lagerSchreiben then refuses to write it.
    auto plan = artikel::lagerPlanen(dataDir(), a, QString("0"));
    EXPECT_FALSE(plan.lesbar);
    EXPECT_FALSE(artikel::lagerSchreiben(plan));
    EXPECT_TRUE(QFileInfo(artikelPfad()).isDir());
}

TEST_F(ArtikelstammTest, PropagationRebuildsTheArticlesStockLinesOnly) {
    const QString fremd = lagerzeile("#01003", "ABC00001");
    const QString erwaehnt = beispiel::mitFeld(lagerzeile("#01004", "XYZ00001"), 12, "wie NET00001");
    // Two lines belong to the article, one to another article, and one only mentions the key in a
    // text field. The last two must come through unchanged.
    writeLines(lagerPfad(),
               {lagerzeile("#01001", "NET00001", "1"), fremd, lagerzeile("#01002", "NET00001"), erwaehnt});
    // The second round works on the result of the first. The lines start with the flags 1 and 0,
    // both get 0 and then both get 1, so the flag comes from the article and not from the old
    // line.
    for (const bool einzel : {false, true}) {
        const Artikel a = geaendert("NET00001", einzel);
        // Gives a flag only for an article kept in stock; without one lagerPlanen replaces no
        // lines.
        const auto kennung = artikel::einzelKennung(a);
        ASSERT_TRUE(kennung);
        auto plan = artikel::lagerPlanen(dataDir(), a, kennung);
        EXPECT_TRUE(plan.schluesselKommtVor);
        // Counts the replaced lines, not the places where the key occurs; the mention in the
        // fourth line is left out.
        EXPECT_EQ(plan.ersetzt, 2);
        ASSERT_TRUE(artikel::lagerSchreiben(plan));
        const QString flag = einzel ? "1" : "0";
        // Kept: stock number, quantities, store, bin, serial, IMEI, notes, actual price, status.
        const auto neu = [&](const QString& nr) {
            // The expected line in full: description, EAN, texts, manufacturer, supplier, purchase
            // price, sale prices and tax flag come from the article, and the text "Artikelnotiz"
            // is absent.
            return "'" + nr +
                   "','NET00001','Neu','7','2','9','Halle','R1','4001','SER1','IMEI1','b1','','','b4','',"
                   "'','','','Hst','','90001 L Ort','','','','','3,00','','','eigene*__*Notiz','4,00',"
                   "'10,00','10,70','1','" +
                   flag + "','Wareneingang";
        };
        // The stock table keeps its own line ends: no empty line is added.
        EXPECT_EQ(readText(lagerPfad()),
                  neu("#01001") + "\r\n" + fremd + "\r\n" + neu("#01002") + "\r\n" + erwaehnt + "\r\n");
    }
}

TEST_F(ArtikelstammTest, PropagationAsksWhenTheKeyStandsAnywhereButWritesOnlyForStockedArticles) {
    writeLines(lagerPfad(), {beispiel::mitFeld(lagerzeile("#01004", "XYZ00001"), 12, "wie NET00001")});
    Artikel a = geaendert("NET00001", false);
    auto plan = artikel::lagerPlanen(dataDir(), a, artikel::einzelKennung(a));
    // The key is found as text anywhere in the table, here in another article's line, yet there is
    // no line to replace. The two results therefore have to be read separately.
    EXPECT_TRUE(plan.schluesselKommtVor);
    EXPECT_EQ(plan.ersetzt, 0);

    // The stock line now does belong to the article, but the article is no longer marked as
    // stocked. The flag is missing, so the plan reports the key and replaces nothing.
    a.CheckLagerartikel = "0";
    EXPECT_FALSE(artikel::einzelKennung(a));
    writeLines(lagerPfad(), {lagerzeile("#01001", "NET00001")});
    plan = artikel::lagerPlanen(dataDir(), a, artikel::einzelKennung(a));
    EXPECT_TRUE(plan.schluesselKommtVor);
    EXPECT_EQ(plan.ersetzt, 0);

    EXPECT_FALSE(
        artikel::lagerPlanen(dataDir(), geaendert("ABC00009", false), QString("0")).schluesselKommtVor);
    QFile::remove(lagerPfad());
    // A missing stock table counts as one without the key, not as an error.
    EXPECT_FALSE(artikel::lagerPlanen(dataDir(), a, QString("0")).schluesselKommtVor);
}

TEST(Artikelsuche, ModesFollowTheFilledBoxes) {
    QString z1 = beispiel::mitFeld(artikelzeile("NET00001", "Kabel rot"), 14, "Hst A");
    z1 = beispiel::mitFeld(z1, 25, "1,50");
    // The blank line between the records must not show up in any result.
    const auto t =
        tabelle({z1, "", artikelzeile("NET00012", "Stecker"), artikelzeile("ABC01234", "Kabel blau")});
    const auto keys = [&](const QString& kat, const QString& nr, const QString& bez) {
        QStringList out;
        // No value means that no search took place, which the lambda turns into "-" to tell it
        // apart from a search without hits.
        const auto r = artikel::artikelSuchen(t, kat, nr, bez);
        if (!r)
            return QStringList{"-"};
        for (const auto& z : *r)
            out << z.artNr;
        return out;
    };
    // Both parts must occur in the key. ABC01234 also contains "12" but lacks the category, and
    // NET00001 lacks the "12".
    EXPECT_EQ(keys("net", "12", ""), QStringList{"NET00012"});            // both parts anywhere
    EXPECT_EQ(keys("ET", "", ""), (QStringList{"NET00001", "NET00012"})); // category as substring
    // NET00012 is a hit as well, since "0001" stands inside it.
    EXPECT_EQ(keys("", "0001", ""), (QStringList{"NET00001", "NET00012"}));
    EXPECT_EQ(keys("", "", "KABEL"), (QStringList{"NET00001", "ABC01234"})); // whole line, any case
    // The separator occurs in every record line, so this text lists all articles; it shows that
    // the raw line is searched, not the single fields.
    EXPECT_EQ(keys("", "", "','"), (QStringList{"NET00001", "NET00012", "ABC01234"}));
    // With all three boxes empty no search is made, rather than the whole table being listed.
    EXPECT_EQ(keys("", "", ""), QStringList{"-"});
    const auto r = artikel::artikelSuchen(t, "NET", "00001", "");
    ASSERT_EQ(r->size(), 1u);
    EXPECT_EQ(r->front().bezeichnung, "Kabel rot");
    EXPECT_EQ(r->front().hersteller, "Hst A");
    EXPECT_EQ(r->front().vk, "1,50");

    const auto spaeter = tabelle({artikelzeile("NET00001", "erst"), artikelzeile("NET00001", "dann")});
    // If a key occurs more than once, the last line wins. Unlike the search, the lookup respects
    // case, so "net00001" finds nothing.
    EXPECT_EQ(artikel::artikelFinden(spaeter, "NET00001")->Bezeichnung, "dann");
    EXPECT_FALSE(artikel::artikelFinden(spaeter, "net00001"));
}

TEST_F(ArtikelstammTest, DeletionRemovesEveryLineOfTheKeyAndListsTheRest) {
    writeLines(artikelPfad(),
               {artikelzeile("NET00001"), "", artikelzeile("ABC00001"), artikelzeile("NET00001")});
    const auto e = artikel::artikelLoeschen(dataDir(), "NET00001");
    ASSERT_TRUE(e.geschrieben);
    // The old blank line stays where it was, both lines of the key are gone, and saving adds one
    // empty line at the end.
    EXPECT_EQ(readText(artikelPfad()), "\r\n" + artikelzeile("ABC00001") + "\r\n\r\n");
    // The returned list holds articles only; the blank lines left in the file do not appear in it.
    ASSERT_EQ(e.liste.size(), 1u);
    EXPECT_EQ(e.liste[0].artNr, "ABC00001");
    // A key that is not there: the lines stay, with one more empty line.
    ASSERT_TRUE(artikel::artikelLoeschen(dataDir(), "NET").geschrieben);
    EXPECT_EQ(readText(artikelPfad()), "\r\n" + artikelzeile("ABC00001") + "\r\n\r\n\r\n");
    QFile::remove(artikelPfad());
    const auto fehlt = artikel::artikelLoeschen(dataDir(), "ABC00001");
    // Without a table there is nothing to delete from, and none is created.
    EXPECT_FALSE(fehlt.geschrieben);
    EXPECT_FALSE(QFile::exists(artikelPfad()));
}

TEST(Artikeldatenblatt, ArticleKindAndMaskedSuppliers) {
    EXPECT_EQ(artikel::artikelartText(true, true), "Artikelart: lagerbar, Einzelartikel");
    EXPECT_EQ(artikel::artikelartText(true, false), "Artikelart: lagerbar, Mehrfachartikel");
    // For an article that is not kept in stock the second flag makes no difference.
    EXPECT_EQ(artikel::artikelartText(false, true), "Artikelart: nicht lagerbarer Artikel");
    artikel::Artikelblatt b;
    b.artikel.ArtNr = "NET50302";
    b.artikel.Lieferant1 = "L1";
    b.artikel.EK3 = "3,00";
    // An arbitrary text, which must reappear unchanged under its placeholder further down.
    b.erfassdatum = "Status";
    const auto vor = artikel::werteVorNotizen(b);
    // Each entry pairs a placeholder with the text that replaces it. An empty value still keeps
    // its label, as the last entry shows with "EAN-Nr.: ".
    EXPECT_EQ(vor.front(), (std::pair<QString, QString>("<<Artikeltyp>>", "Artikel")));
    EXPECT_EQ(vor.back(), (std::pair<QString, QString>("<<EAN>>", "EAN-Nr.: ")));
    const auto ohne = artikel::werteNachNotizen(b, false);
    int sterne = 0;
    for (const auto& [p, w] : ohne)
        sterne += w == "*****";
    // Entries 9 (Lieferant1) to 17 (EK3) make nine, matching the number of stars. They are masked
    // even where the value is empty, so the sheet does not reveal which suppliers are filled in.
    EXPECT_EQ(sterne, 9);
    const auto mit = artikel::werteNachNotizen(b, true);
    EXPECT_EQ(mit[9], (std::pair<QString, QString>("<<Lieferant1>>", "L1")));
    EXPECT_EQ(mit[17], (std::pair<QString, QString>("<<EK3>>", "3,00")));
    EXPECT_EQ(mit[18], (std::pair<QString, QString>("<<Erfassdatum>>", "Status")));
    // The placeholders are addressed by position here, so inserting an entry shifts the indices
    // above.
    EXPECT_EQ(mit.back().first, "<<Status>>");
}
