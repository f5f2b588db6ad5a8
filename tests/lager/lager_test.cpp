// The stock rules without windows: new stock numbers, the save of the stock item editor with its
// paths and the carried minimum, the receipt records, the search, the code lookup, the deletion
// and the two printed lists.
#include "common/records.h"
#include "common/tabellen.h"
#include "common/toolbase.h"
#include "lager/lagerdatenblatt.h"
#include "lager/lagerspeichern.h"
#include "lager/lagersuche.h"
#include "lager/wareneingang.h"
#include "platform/textfile.h"
#include "support/beispieldaten.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace {

// Builds a stock line of 36 fields, where f[i] is field i + 1: stock number, article number,
// description and quantity first, minimum 2 and target 5 in fields 5 and 6, purchase, sales and
// gross price in 31 to 33, the second VAT rate's flag in 34, the single item flag in 35. Many
// expected values below come from these presets.
QString lagerZeile(const QString& nr, const QString& artNr, const QString& bez, const QString& bestand = "1",
                   const QString& einzel = "1", const QString& mwst = "0") {
    QStringList f(36);
    f[0] = nr;
    f[1] = artNr;
    f[2] = bez;
    f[3] = bestand;
    f[4] = "2";
    f[5] = "5";
    // The serial number follows from the stock number without its first character, so #01001 gets
    // SN-01001 and each position can be recognised by it.
    f[9] = "SN-" + nr.mid(1);
    f[30] = "7,00";
    f[31] = "10,00";
    f[32] = "11,90";
    f[33] = mwst;
    f[34] = einzel;
    f[35] = "Wareneingang am 01.01.2026";
    // A record opens with a quote and has none at its end, the same form toLine() gives.
    return "'" + f.join("','");
}

// Builds an article line. The lager argument goes into field 7, where "1" makes the article
// storable. Every article has the maker "Müller GmbH", which is why a text search for "müller"
// finds all storable ones, and the second VAT rate, which the receipt records have to take over.
QString artikelZeile(const QString& artNr, const QString& bez, const QString& lager, const QString& ean = {},
                     bool einzel = false) {
    artikel::Artikel a;
    a.ArtNr = artNr;
    a.Bezeichnung = bez;
    a.CheckLagerartikel = lager;
    a.Einzelartikel = einzel;
    a.Mehrfachartikel = !einzel;
    a.Hersteller = "Müller GmbH";
    a.VK = "10,00";
    a.MWST2_Check = "1";
    a.EANNr = ean;
    return a.toLine();
}

// Works on the stock table in the test's data folder. The helpers write the whole table anew and
// read it back from disk, so each rule sees lines that went through the real file format.
class LagerRegelTest : public testsupport::BelegwerkTest {
protected:
    QString pfad() { return dataDir() + tabellen::LagerArtikel; }
    common::Table tabelle(const QStringList& zeilen) {
        writeLines(pfad(), zeilen);
        return common::Table::read(dataDir(), tabellen::LagerArtikel);
    }
    // Same as tabelle(), but read through lager::lesen, for the rules that take a Lesetabelle.
    lager::Lesetabelle lesetabelle(const QStringList& zeilen) {
        writeLines(pfad(), zeilen);
        return lager::lesen(dataDir(), tabellen::LagerArtikel);
    }
    // Saves a record as the editor would, with the single item flag, the two modes and the
    // changed-quantities flag given by the test. The date is fixed at 15.06.2026 because it goes
    // into the stored status text.
    lager::Speicherergebnis speichern(const artikel::LagerArtikel& s, bool einzel, bool eingang, bool bearb,
                                      bool mengen = false) {
        lager::Speicherauftrag a;
        a.satz = s;
        a.einzelartikel = einzel;
        a.mengenChange = mengen;
        // In the order of the members: receipt mode first, then edit mode.
        a.modus = {eingang, bearb};
        a.heute = QDate(2026, 6, 15);
        // The position as an editor reads it before it replaces it.
        a.gelesen = lager::positionFinden(lager::lagertabelle(dataDir()), s.LagerNr);
        return lager::lagerartikelSpeichern(dataDir(), a);
    }
    // A new single item. "Lagernummer" is the text that stands in the number box while no number
    // has been given, so the save has to find a number. The price "12,5" lets a test see it stored
    // as "12,50".
    static artikel::LagerArtikel stueck(const QString& nr = "Lagernummer") {
        artikel::LagerArtikel s;
        s.LagerNr = nr;
        s.ArtNr = "NET50302";
        s.Bezeichnung = "Router";
        s.Lagerbestand = "1";
        s.SerNr = "A1";
        s.aktEK = "12,5";
        s.MWST2_Check = "0";
        s.Einzel_Check = true;
        return s;
    }
};

} // namespace

// The next number is the highest one found plus one, starting at #01001 in a table without
// numbers. No value means that a number is refused.
TEST_F(LagerRegelTest, NextStockNumber) {
    struct Fall {
        QStringList zeilen;
        std::optional<QString> erwartet;
    };
    // Traced: "#010011" is read as 10011 and gives #10012. "#0100" ahead of #01002 is passed over,
    // whereas "#12" in the last line and "#0100x" on its own lead to a refusal. After #99999
    // nothing is left, even if lower numbers are free.
    const Fall faelle[] = {
        {{}, "#01001"},
        {{"", ""}, "#01001"},
        {{"'','A'"}, "#01001"},
        {{lagerZeile("#01041", "A", "x"), "", ""}, "#01042"},
        // The highest number counts wherever its line stands.
        {{lagerZeile("#01099", "A", "x"), lagerZeile("#01041", "A", "x")}, "#01100"},
        {{lagerZeile("#01001", "A", "x"), lagerZeile("#01003", "A", "x"), lagerZeile("#01002", "A", "x")},
         "#01004"},
        {{lagerZeile("#01041", "A", "x"), "'','A'"}, "#01042"},
        {{lagerZeile("#01041", "A", "x"), "", "'#01050"}, "#01051"}, // a line of one field
        {{lagerZeile("#00005", "A", "x")}, "#00006"},
        // Field 1 only, read as its last five characters; other fields and short numbers do not count.
        {{lagerZeile("#0100", "A", "x"), lagerZeile("#01002", "A", "#01007")}, "#01003"},
        {{lagerZeile("#010011", "A", "x"), lagerZeile("#01002", "A", "x")}, "#10012"},
        {{lagerZeile("#99998", "A", "x")}, "#99999"},
        {{lagerZeile("#99999", "A", "x")}, std::nullopt},
        {{lagerZeile("#99999", "A", "x"), lagerZeile("#01001", "A", "x")}, std::nullopt},
        {{lagerZeile("#0100x", "A", "x")}, std::nullopt},
        {{lagerZeile("#01005", "A", "x"), lagerZeile("#12", "A", "x")}, std::nullopt},
    };
    for (const Fall& f : faelle) {
        QString meldung;
        EXPECT_EQ(lager::naechsteLagerNr(tabelle(f.zeilen), &meldung), f.erwartet)
            << f.zeilen.join("|").toStdString();
        // A refusal always comes with a message and a number never does, so a caller can rely on
        // either one.
        EXPECT_EQ(meldung.isEmpty(), f.erwartet.has_value());
    }
}

// A receipt on a table out of number order, or whose last line has no number, appends a position
// under a number no other line holds: the bytes written hold each number in one line only.
TEST_F(LagerRegelTest, AReceiptNeverGivesANumberThatIsTaken) {
    const struct {
        const char* name;
        QStringList zeilen;
        const char* neu;
    } faelle[] = {
        {"out of order",
         {lagerZeile("#01001", "A", "a"), lagerZeile("#01003", "A", "b"), lagerZeile("#01002", "A", "c")},
         "#01004"},
        {"last line without number",
         {lagerZeile("#01001", "A", "a"), lagerZeile("", "A", "b"), ""},
         "#01002"},
        {"highest first", {lagerZeile("#01007", "A", "a"), "", lagerZeile("#01001", "A", "b")}, "#01008"},
    };
    // Both kinds of receipt choose their number the same way, so each table is tried with a single
    // item and with a quantity.
    for (const auto& f : faelle)
        for (const bool einzel : {true, false}) {
            SCOPED_TRACE(std::string(f.name) + (einzel ? " / single item" : " / quantity"));
            // The table is written again for each round, since the save before it has added a
            // line.
            writeLines(pfad(), f.zeilen);
            const QByteArray vorher = readBytes(pfad());
            auto s = stueck();
            s.Einzel_Check = einzel;
            // A single item is always new; a quantity is new when the editor shows no number.
            const auto e = speichern(s, einzel, !einzel, false);
            ASSERT_TRUE(e.geschrieben) << e.fehler.toStdString();
            EXPECT_EQ(e.lagerNr.toStdString(), f.neu);
            const QByteArray nachher = readBytes(pfad());
            // A receipt only appends: every byte that was there before stays, out of order or not.
            EXPECT_TRUE(nachher.startsWith(vorher));
            QStringList nummern;
            // The numbers are taken from the bytes on disk, not from the save's result. Blank
            // lines and lines with an empty first field are left out, as several of them may
            // exist.
            for (const QString& z : platform::splitCrLf(platform::decode1252(nachher)))
                if (!z.isEmpty() && !GetField(z, 1).isEmpty())
                    nummern << GetField(z, 1);
            EXPECT_EQ(nummern.count(f.neu), 1) << nummern.join(' ').toStdString();
            // removeDuplicates() returns how many entries it took out, so 0 means that no number
            // occurs twice.
            EXPECT_EQ(nummern.removeDuplicates(), 0) << nummern.join(' ').toStdString();
        }
}

// A missing table is no error: the save creates it with the first number.
TEST_F(LagerRegelTest, SingleItemIntoMissingTableThenSavedAgain) {
    const auto e = speichern(stueck(), true, false, false);
    ASSERT_TRUE(e.geschrieben);
    EXPECT_EQ(e.lagerNr, "#01001");
    EXPECT_EQ(e.aktEK, "12,50");
    // The single item flag comes back cleared once the item is stored, so saving again does not
    // append a second one.
    EXPECT_FALSE(e.einzelartikel);
    EXPECT_EQ(e.status.last(), "Router / LagerNr. #01001 gespeichert!");
    const QString erwartet =
        "'#01001','NET50302','Router','1','','','','','','A1','','','','','','','','','','','','',"
        "'','','','','','','','','12,50','','','0','1','Wareneingang am 15.06.2026\r\n";
    // Compares the whole line. The save itself has put in the number in field 1, the price with
    // two decimals in field 31 and the dated status in field 36.
    EXPECT_EQ(readText(pfad()).toStdString(), erwartet.toStdString());

    // The editor now shows #01001: a second save in receipt mode replaces that line.
    auto s = stueck(e.lagerNr);
    s.Bezeichnung = "Router neu";
    const auto zweite = speichern(s, false, true, false);
    ASSERT_TRUE(zweite.geschrieben);
    EXPECT_EQ(zweite.status.last(), "Änderungen des LagerArtikels Router neu / LagerNr. #01001 gespeichert!");
    const QString text = readText(pfad());
    // Still one line: the second save replaced the record and did not append.
    EXPECT_EQ(text.count("\r\n"), 1);
    EXPECT_TRUE(text.contains("'Router neu'"));
}

TEST_F(LagerRegelTest, ANewPositionGoesAfterTheLastLineWhateverTheTableEndsWith) {
    const QByteArray eins = lagerZeile("#01001", "NET50302", "Router").toLatin1();
    const struct {
        // The table's bytes as they stand before the save.
        QByteArray vorher;
        QByteArray nachher; // before the new line
    } faelle[] = {
        {eins + "\r\n", eins + "\r\n"},
        {eins, eins + "\r\n"},
        {eins + "\r\n\r\n", eins + "\r\n\r\n"},
        {"\r\n" + eins + "\n", "\r\n" + eins + "\r\n"}, // lone line ends are written as CR LF
        {"", ""},
    };
    for (const auto& f : faelle) {
        // Written raw, without the Text flag, so that the line ends under test reach the disk
        // exactly as given.
        QFile datei(pfad());
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write(f.vorher);
        datei.close();
        const auto e = speichern(stueck(), true, false, false);
        ASSERT_TRUE(e.geschrieben) << f.vorher.toStdString();
        const QByteArray neu = readBytes(pfad());
        // The old part stays in front. If its last line has no end, it gets CR LF first; otherwise
        // the new record would run on in the same line.
        EXPECT_EQ(neu.left(f.nachher.size()), f.nachher) << f.vorher.toStdString();
        EXPECT_TRUE(
            neu.mid(f.nachher.size()).startsWith("'" + e.lagerNr.toLatin1() + "','NET50302','Router'"));
        EXPECT_TRUE(neu.endsWith("\r\n"));
        // Exactly one line end more than the old part has. Blank lines at the end are neither
        // filled nor removed.
        EXPECT_EQ(neu.count("\r\n"), f.nachher.count("\r\n") + 1) << f.vorher.toStdString();
        EXPECT_EQ(e.lagerNr, f.vorher.contains("#01001") ? "#01002" : "#01001");
    }
}

// The position to replace is found by comparing the whole of field 1. Searching the line for the
// text #01001 would also hit the description "Kabel #01001" and the number #010011.
TEST_F(LagerRegelTest, ChangeReplacesOnlyTheExactNumberAndKeepsBlankLines) {
    // A line mentioning the number elsewhere and one with a longer number stay as they are.
    QString fremd = lagerZeile("#01002", "ABC00001", "Kabel #01001", "3", "0");
    const QStringList zeilen{lagerZeile("#01001", "NET50302", "Router"), "", fremd,
                             lagerZeile("#010011", "NET50302", "Lang"), ""};
    writeLines(pfad(), zeilen);
    // Starts from the stored line, so the storage place is the only field the test changes itself.
    auto s = artikel::LagerArtikel::fromLine(zeilen[0]);
    s.LagerOrt = "Halle 2";
    const auto e = speichern(s, false, false, true);
    ASSERT_TRUE(e.geschrieben);
    const QStringList neu = readText(pfad()).split("\r\n");
    // Five lines, and the empty text after the last CR LF.
    ASSERT_EQ(neu.size(), 6);
    EXPECT_TRUE(neu[0].contains("'Halle 2'"));
    // An edit replaces the receipt text in the last field with the date of the change.
    EXPECT_TRUE(neu[0].endsWith("'Letzte Änderung am 15.06.2026"));
    EXPECT_EQ(neu[1], "");
    EXPECT_EQ(neu[2], fremd);
    EXPECT_EQ(neu[3], zeilen[3]);
    EXPECT_EQ(neu[4], "");
}

// In edit mode a number that is not in the table is not added as a new position: the save reports
// it and leaves the file as it was.
TEST_F(LagerRegelTest, ChangeOfANumberNoLongerStoredWritesNothing) {
    writeLines(pfad(), {lagerZeile("#01001", "NET50302", "Router")});
    const QByteArray vorher = readBytes(pfad());
    const auto e = speichern(stueck("#01005"), false, false, true);
    EXPECT_FALSE(e.geschrieben);
    EXPECT_TRUE(e.status.last().endsWith("Nichts gespeichert!"));
    EXPECT_EQ(readBytes(pfad()), vorher);
}

// Neither a single item nor a mode is set, so the save has nothing to do. It gives no status and
// does not even create the table.
TEST_F(LagerRegelTest, WithoutModeNothingIsWritten) {
    const auto e = speichern(stueck("#01001"), false, false, false);
    EXPECT_FALSE(e.geschrieben);
    EXPECT_TRUE(e.status.isEmpty());
    EXPECT_FALSE(QFile::exists(pfad()));
}

// Every number the save stores is checked before the table is read: a value that is no number
// (German notation: "1.5" is none, "1.250" is 1250) is refused naming its box, nothing written;
// an empty box is a number's absence only where the field may stay empty.
TEST_F(LagerRegelTest, AValueThatIsNoNumberIsRefusedNamingItsBox) {
    writeLines(pfad(), {lagerZeile("#01001", "KAB00001", "Kabel", "4", "0")});
    const QByteArray vorher = readBytes(pfad());
    using Feld = QString artikel::LagerArtikel::*;
    // Each case puts one value into one field of a valid record, picked by a pointer to member.
    // fehlerfeld is the field's name as the result gives it; genannt is a part of the message that
    // uses the label of the box.
    const struct {
        Feld feld;
        const char* wert;
        const char* fehlerfeld; // empty: stored
        const char* genannt;
    } faelle[] = {
        {&artikel::LagerArtikel::Lagerbestand, "1.5", "Lagerbestand", "„Lagerbestand“ steht „1.5“"},
        {&artikel::LagerArtikel::Lagerbestand, "xyz", "Lagerbestand", "„Lagerbestand“ steht „xyz“"},
        {&artikel::LagerArtikel::Lagerbestand, "", "Lagerbestand", "„Lagerbestand“ steht keine Zahl"},
        {&artikel::LagerArtikel::MindestMenge, "zwei", "MindestMenge", "„Mindestmenge“"},
        {&artikel::LagerArtikel::SollMenge, "5.5", "SollMenge", "„Sollmenge“"},
        {&artikel::LagerArtikel::aktEK, "1.5", "aktEK", "„aktueller Einkaufspreis (Netto)“ steht „1.5“"},
        {&artikel::LagerArtikel::VK, "abc", "VK", "„Verkaufspreis € (Netto)“"},
        {&artikel::LagerArtikel::Brutto, "11.90", "Brutto", "„Bruttopreis“"},
        {&artikel::LagerArtikel::Lagerbestand, "1.250", "", ""},
        {&artikel::LagerArtikel::Lagerbestand, "-2,5", "", ""},
        {&artikel::LagerArtikel::MindestMenge, "", "", ""},
        {&artikel::LagerArtikel::aktEK, "", "", ""},
    };
    for (const auto& f : faelle) {
        // The cases that are stored change the table, so it is put back each time; vorher stays
        // the right comparison for all of them.
        writeLines(pfad(), {lagerZeile("#01001", "KAB00001", "Kabel", "4", "0")});
        auto s = artikel::LagerArtikel::fromLine(lagerZeile("#01001", "KAB00001", "Kabel", "4", "0"));
        s.*f.feld = QString::fromUtf8(f.wert);
        const auto e = speichern(s, false, false, true);
        EXPECT_EQ(e.fehlerfeld, QString::fromUtf8(f.fehlerfeld)) << f.wert;
        if (*f.fehlerfeld) {
            EXPECT_FALSE(e.geschrieben) << f.wert;
            EXPECT_TRUE(e.fehler.contains(QString::fromUtf8(f.genannt))) << e.fehler.toStdString();
            EXPECT_TRUE(e.fehler.endsWith("Nichts gespeichert!")) << f.wert;
            EXPECT_EQ(readBytes(pfad()), vorher) << f.wert;
        } else {
            EXPECT_TRUE(e.geschrieben) << f.wert;
            // An accepted value is stored as typed: "1.250" stays "1.250" and does not become
            // 1250, and an empty price stays empty.
            EXPECT_EQ(artikel::LagerArtikel::fromLine(readText(pfad()).split("\r\n").first()).*f.feld,
                      QString::fromUtf8(f.wert))
                << f.wert;
        }
    }
    // A single item's quantity may be empty (its box is locked); a new position's check comes
    // before a stock number is given.
    auto einzel = stueck();
    einzel.Lagerbestand.clear();
    // The same empty quantity was refused above for a position that is not a single item.
    EXPECT_TRUE(speichern(einzel, true, true, false).geschrieben);
    auto neu = stueck();
    neu.VK = "1.5";
    const QByteArray davor = readBytes(pfad());
    const auto e = speichern(neu, true, true, false);
    EXPECT_EQ(e.fehlerfeld, "VK");
    // The record still shows the placeholder, so the refusal used up no stock number.
    EXPECT_EQ(e.lagerNr, "Lagernummer");
    EXPECT_EQ(readBytes(pfad()), davor);
    // A quantity stored with thousands marks still takes a receipt.
    EXPECT_EQ(lager::bestandPlus("1.250", "5"), "1255");
}

// With both modes set, the record is appended under a new number and must then survive the edit
// step, which on its own refuses a number that was not in the table before.
TEST_F(LagerRegelTest, ReceiptAndEditModeTogetherKeepTheAppendedPosition) {
    writeLines(pfad(), {lagerZeile("#01001", "NET50302", "Router")});
    auto s = stueck();
    s.Einzel_Check = false;
    s.Lagerbestand = "4";
    const auto e = speichern(s, false, true, true);
    ASSERT_TRUE(e.geschrieben);
    EXPECT_EQ(e.lagerNr, "#01002");
    const QStringList neu = readText(pfad()).split("\r\n");
    // The old line, the new one and the empty text after the last line end.
    ASSERT_EQ(neu.size(), 3);
    EXPECT_TRUE(neu[1].startsWith("'#01002','NET50302','Router','4'"));
}

// #99999 is the last number of five digits. The save is refused with a message naming it, and the
// table keeps its bytes.
TEST_F(LagerRegelTest, NumberRangeUsedUpIsRefused) {
    writeLines(pfad(), {lagerZeile("#99999", "NET50302", "Router")});
    const QByteArray vorher = readBytes(pfad());
    const auto e = speichern(stueck(), true, false, false);
    EXPECT_FALSE(e.geschrieben);
    EXPECT_TRUE(e.fehler.contains("#99999"));
    EXPECT_TRUE(e.einzelartikel); // still pending
    EXPECT_EQ(readBytes(pfad()), vorher);
}

// With the changed-quantities flag set, saving one position also writes its minimum and target
// into every other position of the same article. Here #01001 is saved and #01002 has to follow;
// #01003 belongs to another article.
TEST_F(LagerRegelTest, MinimumCarriedToEveryItemOfTheArticle) {
    // The two flags are stored in unusual spellings, "Wahr" and "1,0", to see that a carried line
    // is written with "1" for both.
    QString wahr = lagerZeile("#01002", "NET50302", "Router", "1", "Wahr", "1,0");
    const QString fremd = lagerZeile("#01003", "ABC00001", "Kabel", "9", "0");
    writeLines(pfad(), {lagerZeile("#01001", "NET50302", "Router"), wahr, fremd});
    auto s = artikel::LagerArtikel::fromLine(lagerZeile("#01001", "NET50302", "Router"));
    s.MindestMenge = "3";
    s.SollMenge = "8";
    const auto e = speichern(s, false, false, true, true);
    ASSERT_TRUE(e.geschrieben);
    // Cleared after the carrying, so the next save does not repeat it.
    EXPECT_FALSE(e.mengenChange);
    EXPECT_EQ(e.status.last(),
              "Änderungen der Mindest- und Sollmenge wurde bei allen zugehörigen Lagerartikeln gespeichert!");
    const QStringList neu = readText(pfad()).split("\r\n");
    // Felder counts from 1, unlike the f[] array of lagerZeile.
    const common::Felder zwei(neu[1]);
    EXPECT_EQ(zwei(1), "#01002");
    EXPECT_EQ(zwei(5), "3");
    EXPECT_EQ(zwei(6), "8");
    // Serial number and purchase price are the position's own and must not be overwritten by those
    // of the saved item.
    EXPECT_EQ(zwei(10), "SN-01002");
    EXPECT_EQ(zwei(31), "7,00");
    EXPECT_EQ(zwei(34), "1");
    EXPECT_EQ(zwei(35), "1");
    EXPECT_EQ(zwei(36), "Letzte Änderung am 15.06.2026");
    EXPECT_EQ(neu[2], fremd);
}

// A number gets two decimals, an empty text stays empty and any other text comes back unchanged.
// 0,125 lies exactly between two cents and becomes 0,12.
TEST_F(LagerRegelTest, PurchasePrice) {
    for (const auto& [ein, aus] : std::vector<std::pair<QString, QString>>{
             {"12", "12,00"}, {"12,5", "12,50"}, {"0,125", "0,12"}, {"", ""}, {"abc", "abc"}})
        EXPECT_EQ(lager::betragOderText(ein), aus);
}

TEST_F(LagerRegelTest, ReceiptRecords) {
    EXPECT_EQ(lager::bestandPlus("5", "3"), "8");
    EXPECT_EQ(lager::bestandPlus("2,5", "1"), "3,5");
    EXPECT_EQ(lager::bestandPlus("5", "-2"), "3");
    // A stock that is no number gives no result, so it is not counted as 0 and overwritten by the
    // receipt.
    EXPECT_EQ(lager::bestandPlus("x", "1"), std::nullopt);

    const auto t =
        lesetabelle({lagerZeile("#01001", "NET50302", "a"), "'#01002','NET50302X','b','1','9','9",
                     "'#01003','NET50302','c','1','4','6", "'#01004','ABC','Notiz NET50302','1','7','7"});
    // Two lines belong to NET50302 exactly, #01001 with 2 and 5 and the later #01003 with 4 and 6,
    // and the result is that of #01003. The longer NET50302X and the description that mentions the
    // number do not count.
    const lager::Mengen m = lager::mengenDesArtikels(t, "NET50302");
    EXPECT_EQ(m.mindest, "4");
    EXPECT_EQ(m.soll, "6");
    EXPECT_EQ(lager::mengenDesArtikels(t, "XYZ00001").mindest, "");

    const artikel::Artikel a = artikel::Artikel::fromLine(artikelZeile("NET50302", "Router", "1"));
    const auto s = lager::einzelstueck(a, {"400", "S1", "I1", "9,99"}, m);
    // The record has no stock number yet; that is left to the save, which sees the whole table.
    EXPECT_EQ(s.LagerNr, "");
    EXPECT_EQ(s.Lagerbestand, "1");
    EXPECT_TRUE(s.Einzel_Check);
    EXPECT_EQ(s.EANNr, "400");
    EXPECT_EQ(s.aktEK, "9,99");
    EXPECT_EQ(s.MWST2_Check, "1"); // the article's second rate
    EXPECT_EQ(lager::ersteMenge(a, "12", "1,00").MWST2_Check, "1");
    // A new position takes the article's fields 10 to 24 whole, as its fields 16 to 30.
    const auto voll = artikel::Artikel::fromLine(beispiel::nummerierteZeile(29, {{24, "N1*__*N2"}}));
    const QStringList felder = common::recordFields(lager::ersteMenge(voll, "1", "1,00").toLine());
    // recordFields counts from 0, so the article's field n has to stand at index n + 5, which is
    // field n + 6 of the position. Field 10, filled with "f10", arrives as field 16.
    for (int n = 10; n <= 23; ++n)
        EXPECT_EQ(felder.value(n + 5), "f" + QString::number(n)) << n;
    // The notes in field 24 arrive as field 30 with their separators unchanged.
    EXPECT_EQ(felder.value(29), "N1*__*N2");

    // Adding to a position: 5 + 3 gives 8, the price of the receipt replaces the old 7,00, and the
    // number stays.
    const auto p = artikel::LagerArtikel::fromLine(lagerZeile("#01003", "NET50302", "c", "5", "0"));
    const auto q = lager::mengeInPosition(p, "3", "8,00");
    EXPECT_EQ(q.LagerNr, "#01003");
    EXPECT_EQ(q.Lagerbestand, "8");
    EXPECT_EQ(q.aktEK, "8,00");
}

// The boxes are, in order, stock number, category, article number and text. The article list shows
// storable articles only, while the stock list also finds a position whose article is not
// storable, as #01002 does with NET50303.
TEST_F(LagerRegelTest, SearchRules) {
    writeLines(dataDir() + tabellen::Artikel,
               {artikelZeile("NET50302", "Router", "1"), artikelZeile("NET50399", "Switch", "1"),
                artikelZeile("ABC00302", "Kabel", "1"), artikelZeile("NET50303", "Dienst", "0")});
    const QByteArray artikel = lager::artikelbytes(dataDir());
    writeLines(pfad(), {lagerZeile("#01001", "NET50302", "Router"), "",
                        lagerZeile("#01002", "NET50303", "Lieferant MÜLLER"),
                        lagerZeile("#02001", "ABC00302", "Kabel")});
    const QByteArray lagerT = lager::lagerbytes(dataDir());
    struct Fall {
        lager::Suchfelder s;
        QStringList artikel, lager;
    };
    // Categories match in either case. The number box looks only at the part after the category,
    // so "net" typed there finds nothing. A filled stock number box leaves the article list empty,
    // and part of the number is enough: "1001" finds #01001.
    const Fall faelle[] = {
        {{"", "net", "503", ""}, {"NET50302", "NET50399"}, {"#01001", "#01002"}},
        {{"", "", "0302", ""}, {"NET50302", "ABC00302"}, {"#01001", "#02001"}},
        {{"", "", "net", ""}, {}, {}},
        {{"", "NET", "", ""}, {"NET50302", "NET50399"}, {"#01001", "#01002"}},
        {{"#01", "NET", "", ""}, {}, {"#01001", "#01002"}},
        {{"1001", "", "", ""}, {}, {"#01001"}},
        {{"", "", "", "müller"}, {"NET50302", "NET50399", "ABC00302"}, {"#01002"}},
        // The text alone: storable articles only, the whole line with its separators, never an
        // empty line; a number box filled takes the rule by number.
        {{"", "", "", "dienst"}, {}, {}},
        {{"", "", "", "','"}, {"NET50302", "NET50399", "ABC00302"}, {"#01001", "#01002", "#02001"}},
        {{"", "", "", "'#02001','abc"}, {}, {"#02001"}},
        {{"", "", "0302", "müller"}, {"NET50302", "ABC00302"}, {"#01001", "#02001"}},
    };
    for (const Fall& f : faelle) {
        QStringList a, l;
        // A search may return no value at all; the list then stays empty here, as it does for a
        // search without hits.
        if (const auto t = lager::stammartikelSuchen(artikel, f.s))
            for (const auto& z : *t)
                a << z.artNr;
        if (const auto t = lager::lagerSuchen(lagerT, f.s))
            for (const auto& z : *t)
                l << z.lagerNr;
        EXPECT_EQ(a, f.artikel) << f.s.kat.toStdString() << f.s.artikelNr.toStdString();
        EXPECT_EQ(l, f.lager) << f.s.lagerNr.toStdString();
    }
    // With every box empty there is no search, which is told apart from a search that found
    // nothing.
    EXPECT_FALSE(lager::lagerSuchen(lagerT, {}).has_value());
    // A code has at least seven characters, and a leading blank counts as one: " 123456" passes
    // and "400638" does not. A text that begins like a stock number is no code even with eight
    // characters.
    EXPECT_TRUE(lager::istCode("4006381"));
    EXPECT_TRUE(lager::istCode(" 123456"));
    EXPECT_FALSE(lager::istCode("#0100112"));
    EXPECT_FALSE(lager::istCode("400638"));
}

// The text rule finds on the stored bytes what the decoded line finds, for every byte of the code
// page in a line and in the text: the line lower-cased holds the text lower-cased. For a text of
// code page characters that is also what a comparison without regard to case finds.
TEST_F(LagerRegelTest, TextSearchAgreesWithTheDecodedLinesForEveryByte) {
    QStringList artikelZeilen, lagerZeilen, zeichen;
    // One article and one position for each byte, with the byte's character in the description.
    // Zero is left out, and so are CR and LF, which would break the line in two.
    for (int b = 1; b < 256; ++b) {
        if (b == '\r' || b == '\n')
            continue;
        const QString z = platform::decode1252(QByteArray(1, char(b)));
        zeichen << z;
        // Every third article is not storable.
        artikelZeilen << artikelZeile(QString("ART%1").arg(b, 5, 10, QChar('0')), "<" + z + ">",
                                      b % 3 ? "1" : "0");
        // The number repeats the byte's value, so a failing comparison shows which characters were
        // found or missed.
        lagerZeilen << lagerZeile(QString("#%1").arg(b, 5, 10, QChar('0')), "ART", "<" + z + ">");
    }
    writeLines(dataDir() + tabellen::Artikel, artikelZeilen);
    writeLines(pfad(), lagerZeilen);
    const QByteArray artikel = lager::artikelbytes(dataDir()), lagerT = lager::lagerbytes(dataDir());
    QSet<QString> texte;
    // Each character is searched in both cases and also between the brackets, where only its own
    // description can match. An upper case may be longer than the character: ß gives SS.
    for (const QString& z : zeichen)
        texte << z << z.toUpper() << z.toLower() << "<" + z.toUpper() + ">";
    // Upper cases outside the code page: the micro sign's Greek capital mu is lower-cased to Greek
    // mu and finds nothing (compared without regard to case it would find the micro sign).
    for (const char* t : {"\u039C", "\u03BC", "\u1E9E", "\u0130", "\u017F"})
        texte << QString::fromUtf8(t);
    // The lines as the rule reads them: the storable articles, every position, lower-cased.
    QList<std::pair<QString, QString>> artikelKlein, lagerKlein;
    // Uses the same condition as the search, "1" in field 7, or the expected list would hold
    // articles the search leaves out.
    for (const QString& z : artikelZeilen)
        if (GetField(z, 7) == "1")
            artikelKlein.append({GetField(z, 1), z.toLower()});
    for (const QString& z : lagerZeilen)
        lagerKlein.append({GetField(z, 1), z.toLower()});
    for (const QString& text : std::as_const(texte)) {
        // A text that survives encoding and decoding unchanged consists of code page characters
        // only.
        const bool imZeichensatz = platform::decode1252(platform::encode1252(text)) == text;
        const QString klein = text.toLower();
        QStringList erwartetArtikel, erwartetLager, ohneFall;
        for (const auto& [nr, z] : artikelKlein)
            if (z.contains(klein))
                erwartetArtikel << nr;
        for (const auto& [nr, z] : lagerKlein)
            if (z.contains(klein))
                erwartetLager << nr;
        // A second expectation that does not use toLower(). It is filled only for texts of the
        // code page, since outside it the two comparisons may differ.
        for (const QString& z : lagerZeilen)
            if (imZeichensatz && z.contains(text, Qt::CaseInsensitive))
                ohneFall << GetField(z, 1);
        QStringList a, l;
        const lager::Suchfelder such{"", "", "", text};
        const auto artikelTreffer = lager::stammartikelSuchen(artikel, such);
        const auto lagerTreffer = lager::lagerSuchen(lagerT, such);
        // Any text that is not empty counts as a search, even a single blank or control character,
        // so both calls have to return a list.
        ASSERT_TRUE(artikelTreffer && lagerTreffer);
        for (const auto& z : *artikelTreffer)
            a << z.artNr;
        for (const auto& z : *lagerTreffer)
            l << z.lagerNr;
        // The lists are compared with their order, so hits have to come in the order of the table.
        EXPECT_EQ(a, erwartetArtikel) << text.toStdString();
        EXPECT_EQ(l, erwartetLager) << text.toStdString();
        if (imZeichensatz) {
            EXPECT_EQ(l, ohneFall) << text.toStdString();
        }
    }
}

// The articles are looked at first. The stock table is passed as a function so that it is read
// only when the articles do not settle the matter, and the counter shows whether that happened.
TEST_F(LagerRegelTest, CodeLookup) {
    writeLines(dataDir() + tabellen::Artikel, {artikelZeile("NET50302", "Router", "1", "4001"),
                                               artikelZeile("NET50303", "Dienst", "0", "4002")});
    const auto artikel = lager::lesen(dataDir(), tabellen::Artikel);
    QString mitEan = lagerZeile("#01001", "NET50302", "Router");
    // The quotes and the comma belong to the pattern, so only the serial number field changes. It
    // is stored in small letters and searched below in capitals.
    mitEan.replace("','SN-01001'", "','sn-x'");
    const auto lagerT = lesetabelle({mitEan, lagerZeile("#01002", "NET50302", "Router", "1", "0")});
    int gelesen = 0;
    const auto lesen = [&] {
        ++gelesen;
        return lagerT;
    };
    auto f = lager::codeSuchen(artikel, lesen, "4002", false);
    // The code belongs to an article that is not storable, which ends the lookup at once.
    EXPECT_TRUE(f.keinLagerartikel);
    EXPECT_EQ(gelesen, 0);

    f = lager::codeSuchen(artikel, lesen, "4001", true);
    EXPECT_EQ(f.artikel.size(), 1u);
    EXPECT_EQ(gelesen, 0); // received at once

    f = lager::codeSuchen(artikel, lesen, "SN-X", false);
    ASSERT_EQ(f.positionen.size(), 1u);
    // Found by its serial number without regard to case, and marked as a single item because of
    // the flag in field 35.
    EXPECT_TRUE(f.positionen[0].einzelstueck);
    EXPECT_EQ(f.positionen[0].satz.LagerNr, "#01001");

    // Only inside another field: nothing to show, the not-found end.
    f = lager::codeSuchen(artikel, lesen, "Router", false);
    EXPECT_TRUE(f.nichtGefunden());
}

// The number is compared as a whole. "#01003 " with a blank at the end and the shorter "#0100"
// stay, while both lines that hold exactly #01003 go.
TEST_F(LagerRegelTest, DeletionRemovesExactNumbersOnly) {
    const QString a = lagerZeile("#01001", "A", "a"), b = lagerZeile("#01003", "B", "b"),
                  c = lagerZeile("#01003 ", "C", "c"), d = lagerZeile("#0100", "D", "d");
    writeLines(pfad(), {a, b, "", c, b, d});
    const auto e = lager::positionLoeschen(dataDir(), "#01003");
    ASSERT_TRUE(e.geschrieben);
    // The blank line between the positions is kept; only the deleted lines leave the file.
    EXPECT_EQ(readText(pfad()), QStringList({a, "", c, d}).join("\r\n") + "\r\n");
    QStringList liste;
    for (const auto& z : e.liste)
        liste << z.lagerNr;
    // The list for the window has no row for the blank line.
    EXPECT_EQ(liste, QStringList({"#01001", "#01003 ", "#0100"}));
}

TEST_F(LagerRegelTest, DeletionFromTheListOfTheSameTableNamesOnlyTheRowsThatLeave) {
    // Turns each row into one text, so that two lists can be compared field by field and a failure
    // prints readable rows.
    const auto zeilen = [](const std::vector<lager::Lagerzeile>& liste) {
        QStringList z;
        for (const auto& r : liste)
            z << QStringList{r.lagerNr, r.artNr,  r.bezeichnung, r.hersteller,
                             r.serNr,   r.imeiNr, r.vk,          r.bestand}
                     .join("|");
        return z;
    };
    // A number beyond ASCII, a line without a number and a longer number among the rows.
    const QString b = lagerZeile("#01003", "B", "b");
    writeLines(pfad(), {lagerZeile("#01001", "A", "a"), b, "", lagerZeile("#0100ä", "C", "c"), "'','E','e'",
                        b, lagerZeile("#010033", "D", "d"), lagerZeile("#01005", "F", "f")});
    // The list a window shows after a first deletion, and the bytes it was made from.
    auto e = lager::positionLoeschen(dataDir(), "#01001");
    // Without the bytes of an earlier state the result holds the whole list; entfallen is given
    // only when those bytes match the table.
    EXPECT_FALSE(e.entfallen.has_value());
    ASSERT_TRUE(e.stand.has_value());
    EXPECT_EQ(*e.stand, readBytes(pfad()));
    std::vector<lager::Lagerzeile> liste = e.liste;
    // Seven lines are left in the file, but the blank one and the one without a number get no row.
    ASSERT_EQ(liste.size(), 5u);

    // A number held by two rows, one with a character beyond ASCII, and one that is not in the
    // table. For the last, entfallen has a value but is empty.
    for (const QString nr : {"#01003", "#0100ä", "#01009"}) {
        const QByteArray vorher = *e.stand;
        e = lager::positionLoeschen(dataDir(), nr, vorher);
        ASSERT_TRUE(e.entfallen.has_value()) << nr.toStdString();
        EXPECT_TRUE(e.liste.empty());
        // The indexes refer to the list before the deletion and rise, so the rows are erased from
        // the back. #01003 stands at 0 and 2; with 0 erased first, 2 would already be the row of
        // #010033.
        for (auto it = e.entfallen->rbegin(); it != e.entfallen->rend(); ++it)
            liste.erase(liste.begin() + *it);
        // The same rows as the whole list of the table now.
        EXPECT_EQ(zeilen(liste), zeilen(lager::positionLoeschen(dataDir(), "#00000").liste))
            << nr.toStdString();
        EXPECT_EQ(*e.stand, readBytes(pfad()));
    }
    // #010033 and #01005 are left.
    EXPECT_EQ(liste.size(), 2u);

    // A table that changed since the list was made: the whole list.
    e = lager::positionLoeschen(dataDir(), "#01005", QByteArray("anders"));
    EXPECT_FALSE(e.entfallen.has_value());
    // The list comes from the table as it is now, not from the bytes passed in: after #01005 is
    // gone, only #010033 remains.
    EXPECT_EQ(zeilen(e.liste), QStringList({zeilen(liste)[0]}));
}

// Sorting by article number respects case, so "net00001" comes after all numbers in capitals, and
// NET0000 comes before the longer NET00001.
TEST_F(LagerRegelTest, FullStockListInArticleOrderListsEachLineOnce) {
    const auto t = lesetabelle(
        {lagerZeile("#01001", "NET00002", "b", "1", "0"), lagerZeile("#01002", "net00001", "c", "2", "0"), "",
         lagerZeile("#01003", "NET00001", "a", "2", "0"), lagerZeile("#01004", "NET0000", "d", "x", "0")});
    lager::Bestandsoptionen o;
    o.nachArtikelnummer = true;
    o.mitEK = false;
    const common::Liste l = lager::bestandsliste(t, o, "15.06.2026", "10:00");
    ASSERT_EQ(l.abschnitte.size(), 1u);
    QStringList nummern;
    for (const QString& z : l.abschnitte[0].zeilen)
        nummern << z.section('|', 0, 0);
    EXPECT_EQ(nummern, QStringList({"#01004", "#01003", "#01001", "#01002"}));
    // The purchase price is replaced by asterisks because mitEK is off.
    EXPECT_EQ(l.abschnitte[0].zeilen[1], "#01003|NET00001||a||*****||10,00||11,90||2|2");
    // Purchase prices hidden: no purchase value; sales value 2 + 1 + 2 units at 10,00.
    EXPECT_EQ(l.gesamt->zellen, QStringList({"0,00", "", "50,00", "", "59,50"}));

    // Back to the default options, so that only the two set here differ; purchase prices are shown
    // again.
    o = {};
    o.kurz = false;
    o.ortUndPlatz = true;
    const common::Liste lang = lager::bestandsliste(t, o, "15.06.2026", "10:00");
    EXPECT_EQ(lang.abschnitte[0].kopfzeile,
              "LGNr|ArtNr||Bezeichnung||EK(Netto)||VK(Netto)||Lagerort||Lagerplatz|Ist-Bestand");
    // The long form puts the serial number in a line of its own below the position, with empty
    // cells that keep the columns in place.
    EXPECT_TRUE(lang.abschnitte[0].zeilen.contains("|||SerNr.: SN-01001|||||||||"));
    EXPECT_EQ(lang.gesamt->zellen.last(), "");
}

// Price times quantity is added up unrounded: 0,004 + 0,004 = 0,008, which gives 0,01. Rounding
// each row first would give 0,00. The third row has no quantity, so its 12,50 does not count.
TEST_F(LagerRegelTest, FoundListTotalRoundedOnce) {
    const std::vector<lager::Lagerzeile> zeilen{{"#1", "A", "a", "H", "", "", "0,004", "1"},
                                                {"#2", "A", "b", "H", "", "", "0,004", "1"},
                                                {"#3", "A", "c", "H", "", "", "12,50", ""}};
    const common::Liste l = lager::fundliste(zeilen, "15.06.2026", "10:00");
    EXPECT_EQ(l.titel, QStringList({"LAGERPOSITIONEN", "Suche vom 15.06.2026, 10:00 Uhr"}));
    EXPECT_EQ(l.abschnitte[0].zeilen[0], "#1|A||a|||||0,004||1");
    EXPECT_EQ(l.gesamt->xMm, 138);
    EXPECT_EQ(l.gesamt->zellen, QStringList({"0,01"}));
}

// A quantity or price stored with thousands marks ("1.000", "1.234,50") counts in the totals as
// the saves read it, not as no number.
TEST_F(LagerRegelTest, ListTotalsCountNumbersWithThousandsMarks) {
    // The quantities 1.000 and 2 are added as 1000 + 2; read as a decimal point, the first would
    // count as one unit.
    const auto t = lesetabelle({lagerZeile("#01001", "NET00001", "a", "1.000", "0"),
                                lagerZeile("#01002", "NET00002", "b", "2", "0")});
    lager::Bestandsoptionen o;
    const common::Liste l = lager::bestandsliste(t, o, "15.06.2026", "10:00");
    // 1002 units at 7,00, 10,00 and 11,90.
    EXPECT_EQ(l.gesamt->zellen, QStringList({"7014,00", "", "10020,00", "", "11923,80"}));

    // Only the first row counts: 1234,50 times 1000 is 1234500,00. The other two have "1.5" once
    // as the price and once as the quantity.
    const std::vector<lager::Lagerzeile> zeilen{{"#1", "A", "a", "H", "", "", "1.234,50", "1.000"},
                                                {"#2", "A", "b", "H", "", "", "1.5", "2"},
                                                {"#3", "A", "c", "H", "", "", "10,00", "1.5"}};
    // "1.5" is no number: its rows stay out.
    EXPECT_EQ(lager::fundliste(zeilen, "15.06.2026", "10:00").gesamt->zellen, QStringList({"1234500,00"}));
}

TEST_F(LagerRegelTest, DataSheetValues) {
    lager::Lagerblatt b;
    b.satz = artikel::LagerArtikel::fromLine(lagerZeile("#01001", "NET50302", "Router"));
    // Cleared to see what the sheet shows for a field without a value.
    b.satz.LagerOrt.clear();
    b.satz.Lieferant1 = "70001 Großhandel Bonn";
    b.kat = "NET";
    b.artikelNr = "50302";
    b.status = "Status des Artikels: Wareneingang am 01.01.2026";
    const auto vor = lager::lagerwerteVorNotizen(b);
    // Looks up the value of a placeholder. One that is not in the list gives "<fehlt>", so a
    // missing entry cannot be mistaken for an empty value.
    const auto wert = [](const auto& liste, const QString& ph) {
        for (const auto& [p, w] : liste)
            if (p == ph)
                return w;
        return QStringLiteral("<fehlt>");
    };
    EXPECT_EQ(vor.front().second, "Lagerartikel");
    // One placeholder takes both numbers, the stock number first.
    EXPECT_EQ(wert(vor, "<<ArtNr>>"), "#01001, NET50302");
    EXPECT_EQ(wert(vor, "<<Lagerort>>"), "Lagerort: "); // the label stays
    EXPECT_EQ(wert(vor, "<<SerNr>>"), "SerienNr.: SN-01001");
    // With false, the purchase side is hidden: the supplier's name and the purchase prices turn
    // into asterisks, even EK3, for which the record holds no value.
    const auto ohneEK = lager::lagerwerteNachNotizen(b, false);
    EXPECT_EQ(wert(ohneEK, "<<Lieferant1>>"), "*****");
    EXPECT_EQ(wert(ohneEK, "<<EK3>>"), "*****");
    // "Einzelartikel" follows from the record's single item flag, which lagerZeile sets to "1"
    // unless told otherwise.
    EXPECT_EQ(wert(ohneEK, "<<Artikelart>>"), "Artikelart: lagerbar, Einzelartikel");
    EXPECT_EQ(wert(ohneEK, "<<Erfassdatum>>"), "");
    EXPECT_EQ(wert(ohneEK, "<<Status>>"), b.status);
    // With true the same placeholder shows the supplier in full.
    EXPECT_EQ(wert(lager::lagerwerteNachNotizen(b, true), "<<Lieferant1>>"), "70001 Großhandel Bonn");
}
