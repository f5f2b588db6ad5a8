// Number changes and the reorganisation: exact bytes of the tables they write.
#include "admin/datenbankpflege.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Checks, byte for byte, what changing a next document number and reorganising a table leave on
// disk. The fixture tests put raw content into the data directory, call the admin function and
// read the table back, so line ends and non-ASCII bytes count as much as the text. A number change
// returns an empty string on success and a message on refusal, so refusals are checked by that
// text and by the table staying as it was. Cases that write start from a freshly written or
// removed table, since an accepted change puts a line on top that would alter the next case.
class Datenbankpflege : public testsupport::BelegwerkTest {
protected:
    // Opened without the Text flag, so CR LF reaches the disk untranslated on every platform. The
    // file closes when f leaves scope, which puts the bytes on disk before the admin function
    // reads them.
    void bytes(const QString& name, const QByteArray& b) {
        QFile f(dataDir() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }
    QByteArray tabelle(const QString& name) { return readBytes(dataDir() + name); }
    // Relies on the row order that RowsInWindowOrderWithTheirTables pins down: index 1 is the
    // invoices row.
    const admin::Nummernzeile& rechnungen() { return admin::nummernzeilen()[1]; }
    // A fixed day, so the '12.03.2008 ' in the expected number lines never depends on the clock.
    QDate heute() const { return QDate(2008, 3, 12); }
};

TEST(NummernRegeln, TypedNumbersNeedFourDigitsAboveZeroSlashAndYear) {
    struct Fall {
        const char* eingabe;
        bool gilt;
    };
    // The valid form is exactly four digits, a slash and four digits, with the first group above
    // zero. "05000/202" and "0499//202" have the right length of nine characters, so a length
    // check alone would let them through. "+150/2008" and " 150/2008" would pass a lenient integer
    // conversion, and the trailing blank in "0150/2008 " is not trimmed away.
    const Fall faelle[] = {
        {"0150/2008", true},   {"0001/2008", true},  {"9999/2026", true},  {"150/2008", false},
        {"0000/2008", false},  {"01a0/2008", false}, {"+150/2008", false}, {" 150/2008", false},
        {"1,50/2008", false},  {"", false},          {"0150-2008", false}, {"05000/202", false},
        {"0499//202", false},  {"0150/20a8", false}, {"0150/200", false},  {"0150/2008 ", false},
        {"0150/20081", false}, {"/2026", false},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(admin::nummerGueltig(f.eingabe), f.gilt) << f.eingabe;
}

TEST(NummernRegeln, RowsInWindowOrderWithTheirTables) {
    // The other tests pick their table by these positions, so a changed order would make them work
    // on the wrong one.
    const auto& z = admin::nummernzeilen();
    EXPECT_EQ(z[0].tabelle, "Lieferscheinedb.dbf");
    EXPECT_EQ(z[1].tabelle, "Rechnungendb.dbf");
    EXPECT_EQ(z[2].tabelle, "Angebotedb.dbf");
}

TEST_F(Datenbankpflege, NumberChangePutsTheRecordInFrontOfTheOldBytes) {
    // Deliberately untidy content: unclosed quotes, an empty line and a non-ASCII byte. A number
    // change must carry all of it over untouched, whereas a reorganisation would drop the empty
    // line.
    const QByteArray alt = "'1','0150/2007','x\r\n\r\n'1','0149/2007','\xe9'\r\n";
    bytes("Rechnungendb.dbf", alt);
    EXPECT_EQ(admin::nummerAendern(dataDir(), rechnungen(), "0150/2008", heute()), "");
    EXPECT_EQ(tabelle("Rechnungendb.dbf"),
              "'short','0149/2008','12.03.2008 ','','Datenbank Nummernupdate - Belegwerk-System\r\n" + alt);
}

TEST_F(Datenbankpflege, NumberChangeWritesTheCounterMinusOne) {
    struct Fall {
        const char* eingabe;
        const char* feld2;
    };
    // The stored value is the typed number minus one, padded to four digits: 1000 becomes 0999,
    // and 0001 becomes 0000, the lowest value possible. The display adds the one again.
    const Fall faelle[] = {
        {"0150/2008", "0149/2008"}, {"0001/2009", "0000/2009"}, {"1000/2010", "0999/2010"}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.eingabe);
        QFile::remove(dataDir() + "Angebotedb.dbf");
        // A missing table is created with the record as its only line.
        ASSERT_EQ(admin::nummerAendern(dataDir(), admin::nummernzeilen()[2], f.eingabe, heute()), "");
        EXPECT_EQ(tabelle("Angebotedb.dbf"),
                  QByteArray("'short','") + f.feld2 +
                      "','12.03.2008 ','','Datenbank Nummernupdate - Belegwerk-System\r\n");
    }
}

TEST_F(Datenbankpflege, NumberChangeRefusesBadNumbersAndUnreadableTables) {
    bytes("Rechnungendb.dbf", "'1','0150/2007'\r\n");
    for (const char* falsch : {"0000/2008", "05000/202", "0150-2008"}) {
        EXPECT_EQ(admin::nummerAendern(dataDir(), rechnungen(), falsch, heute()), rechnungen().formatMeldung)
            << falsch;
        EXPECT_EQ(tabelle("Rechnungendb.dbf"), "'1','0150/2007'\r\n");
    }
    // A table that cannot be read is not replaced by the record alone.
    QDir().mkpath(dataDir() + "Lieferscheinedb.dbf");
    // A directory bearing the table's name exists but cannot be opened as a file, which forces the
    // read error without touching permissions.
    const QString fehler = admin::nummerAendern(dataDir(), admin::nummernzeilen()[0], "0150/2008", heute());
    EXPECT_TRUE(fehler.contains("Lieferscheinedb.dbf")) << fehler.toStdString();
    EXPECT_TRUE(QFileInfo(dataDir() + "Lieferscheinedb.dbf").isDir());
}

// A next number is refused only when a record or reservation holds it (offers: a reservation
// too); the refusal names the highest of its year and the table stays as it was. A lower free
// number is taken, so a counter set too high can be set back; the number line is no document.
TEST_F(Datenbankpflege, NumberChangeRefusesOnlyANumberThatIsStored) {
    // The first line is a number line, so 0100/2026 remains free. The highest number of 2026 is
    // 4102; the larger 9000 belongs to 2025 and must not show up in a refusal for 2026.
    const QByteArray rechnungenAlt =
        "'short','0100/2026','02.01.2026 ','','Datenbank Nummernupdate - Belegwerk-System\r\n"
        "'1','4102/2026','x\r\n'1','0101/2026','y\r\n'1','9000/2025','z\r\n";
    // This 'short' line does hold its number, unlike the one in the invoices text, so the first
    // field alone does not decide whether a number is taken.
    const QByteArray angeboteAlt = "'short','0200/2026','Entwurf','01.06.2026','K\r\n'1','0150/2026','x\r\n";
    struct Fall {
        int zeile;
        const char* eingabe;
        const char* hoechste; // nullptr: taken
    };
    // A refusal names the highest number of the year, not the one that collided: 0101/2026 is
    // answered with 4102/2026, and offer 0150/2026 with the reserved 0200/2026. Offer 0151/2026
    // lies between two stored numbers and is accepted.
    const Fall faelle[] = {
        {1, "4102/2026", "4102/2026"}, {1, "0101/2026", "4102/2026"}, {1, "9000/2025", "9000/2025"},
        {1, "0100/2026", nullptr},     {1, "0102/2026", nullptr},     {1, "4103/2026", nullptr},
        {1, "0001/2027", nullptr},     {1, "8000/2025", nullptr},     {2, "0200/2026", "0200/2026"},
        {2, "0150/2026", "0200/2026"}, {2, "0151/2026", nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.eingabe);
        bytes("Rechnungendb.dbf", rechnungenAlt);
        bytes("Angebotedb.dbf", angeboteAlt);
        const admin::Nummernzeile& z = admin::nummernzeilen()[size_t(f.zeile)];
        const QByteArray alt = tabelle(z.tabelle);
        const QString fehler = admin::nummerAendern(dataDir(), z, f.eingabe, heute());
        if (!f.hoechste) {
            EXPECT_EQ(fehler, "");
            // Both checks are needed: endsWith alone would also pass for a table that was never
            // written.
            EXPECT_TRUE(tabelle(z.tabelle).endsWith(alt));
            EXPECT_NE(tabelle(z.tabelle), alt);
            continue;
        }
        EXPECT_EQ(fehler,
                  "Die " + z.nummername + " " + f.eingabe +
                      " ist bereits vergeben!\nDie höchste gespeicherte " + z.nummername + " ist " +
                      f.hoechste +
                      ".\nBitte geben Sie eine Nummer an, die noch nicht vergeben ist. Es wurde nichts "
                      "geändert.");
        EXPECT_EQ(tabelle(z.tabelle), alt);
    }
}

// A draft holds the number of its key: an invoice draft (EF) an invoice number, an offer draft
// (AB) an offer number; only the key counts, of that year. A drafts index that cannot be read
// refuses the change, which could not be checked.
TEST_F(Datenbankpflege, NumberChangeRefusesANumberADraftHolds) {
    // The second entry mentions EF0060/2026 behind the equals sign, where it is mere text, so
    // invoice 0060/2026 stays free.
    const QByteArray index = "EF0050/2026=vom 23.10.2026 Richter OHG, 10115 Berlin\r\n"
                             "EF0001/2026=vom 01.02.2026 EF0060/2026 Meier, 1 A\r\n"
                             "AB0070/2026=vom 01.06.2026 Maier KG, 80331 München\r\n"
                             "EF0080/2025=vom 01.12.2025 Alt, 1 A\r\n";
    // The prefix and the year both have to match: 0070/2026 is free for invoices but taken for
    // offers, and EF0080/2025 blocks 0080/2025 but not 0080/2026. Row 0 accepts 0050/2026 despite
    // the invoice draft.
    const struct {
        int zeile;
        const char* eingabe;
        bool frei;
    } faelle[] = {
        {1, "0050/2026", false}, {1, "0060/2026", true},  {1, "0070/2026", true}, {1, "0080/2026", true},
        {1, "0080/2025", false}, {2, "0070/2026", false}, {2, "0050/2026", true}, {0, "0050/2026", true},
    };
    for (const auto& f : faelle) {
        const admin::Nummernzeile& z = admin::nummernzeilen()[size_t(f.zeile)];
        SCOPED_TRACE(z.nummername.toStdString() + " " + f.eingabe);
        bytes("Entwurfdb.dbf", index);
        QFile::remove(dataDir() + z.tabelle); // a missing table holds no number
        const QString fehler = admin::nummerAendern(dataDir(), z, f.eingabe, heute());
        EXPECT_EQ(fehler.isEmpty(), f.frei) << fehler.toStdString();
        // The table was removed beforehand, so it exists here only if the change was written.
        EXPECT_EQ(QFileInfo::exists(dataDir() + z.tabelle), f.frei);
        if (!f.frei) {
            EXPECT_TRUE(fehler.startsWith("Die " + z.nummername + " " + f.eingabe +
                                          " ist bereits vergeben!\n"
                                          "Der Entwurf "));
        }
    }

    // The file has to go first, because mkpath cannot create a directory where a file of that name
    // stands.
    QFile::remove(dataDir() + "Entwurfdb.dbf");
    QDir().mkpath(dataDir() + "Entwurfdb.dbf");
    bytes("Rechnungendb.dbf", "'1','0010/2026','x\r\n");
    // The invoices table holds only 0010/2026, so the refusal of 0050/2026 comes from the
    // unreadable index alone.
    EXPECT_EQ(admin::nummerAendern(dataDir(), rechnungen(), "0050/2026", heute()),
              "Die Datei Entwurfdb.dbf konnte nicht gelesen werden. Es wurde nichts geändert.");
    EXPECT_EQ(tabelle("Rechnungendb.dbf"), "'1','0010/2026','x\r\n");
    // The delivery notes' counter does not look at the drafts.
    EXPECT_EQ(admin::nummerAendern(dataDir(), admin::nummernzeilen()[0], "0050/2026", heute()), "");
}

TEST_F(Datenbankpflege, NextNumberComesFromTheFirstLineWithItsOwnYear) {
    struct Fall {
        QByteArray text;
        QString anzeige;
    };
    // Only the first line counts, and the year comes from it rather than from today: 0150/2007
    // gives 0151/2007. An empty first line means no number, even though a record follows. 9999 has
    // no four-digit successor and gets its own text, and a value that is not a number is shown as
    // invalid.
    const std::vector<Fall> faelle{
        {"'short','0150/2007','01.01.2007 ','','Datenbank Nummernupdate - "
         "Belegwerk-System\r\n'1','0149/2007'\r\n",
         "0151/2007"},
        {"'short','0042/2008','Temp','12.03.2008','Muster\r\n", "0043/2008"},
        {"'1','----/2007\r\n", "ungültig: ----/2007"},
        {"'1','9999/2007\r\n", "9999 vergeben"},
        {"\r\n'1','0150/2007'\r\n", admin::kKeineNummer},
        {"", admin::kKeineNummer},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text.toStdString());
        bytes("Angebotedb.dbf", f.text);
        EXPECT_EQ(admin::naechsteNummerAnzeige(dataDir(), admin::nummernzeilen()[2]), f.anzeige);
    }
    // No invoices table was written in this test, so this covers the missing file, which reads the
    // same as an empty one.
    EXPECT_EQ(admin::naechsteNummerAnzeige(dataDir(), rechnungen()), admin::kKeineNummer);
}

TEST_F(Datenbankpflege, ReorganisationDropsLinesWithoutFirstFieldAndEndsEveryLine) {
    struct Fall {
        const char* was;
        QByteArray vorher, nachher;
    };
    // A line survives if its first field is not empty; a single blank is enough, so ' ' stays
    // while '' and a lone quote go. CR, LF and CR LF each end a line and are all written back as
    // CR LF. Bytes such as \x81 must come out exactly as they went in.
    const std::vector<Fall> faelle{
        {"empty line between records", "'00001','A'\r\n\r\n'00002','B'\r\n",
         "'00001','A'\r\n'00002','B'\r\n"},
        {"last line without CR LF", "'00001','A'\r\n'00002','B'", "'00001','A'\r\n'00002','B'\r\n"},
        {"only empty lines", "\r\n\r\n\r\n", ""},
        {"empty first field, lone quote, blank first field",
         "'','x','y'\r\n'\r\n' ','z'\r\n'00003','\xe4'\r\n", "' ','z'\r\n'00003','\xe4'\r\n"},
        {"number records stay on top",
         "'short','0149/2008','12.03.2008 ','','Datenbank Nummernupdate - "
         "Belegwerk-System\r\n\r\n'2','0150/2008'\r\n",
         "'short','0149/2008','12.03.2008 ','','Datenbank Nummernupdate - "
         "Belegwerk-System\r\n'2','0150/2008'\r\n"},
        {"unchanged table", "'00001','A'\r\n", "'00001','A'\r\n"},
        {"lone line ends become CR LF", "'00001','A'\n'00002','B'\r'00003'\r\n",
         "'00001','A'\r\n'00002','B'\r\n'00003'\r\n"},
        {"character outside the code page's round trip", "'1','\x81'\r\n\r\n", "'1','\x81'\r\n"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        bytes("Kundendb.dbf", f.vorher);
        const auto r = admin::tabelleReorganisieren(dataDir(), "Kundendb.dbf");
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(tabelle("Kundendb.dbf"), f.nachher);
    }
}

TEST_F(Datenbankpflege, ReorganisationCreatesMissingTablesAndSkipsUnreadableOnes) {
    auto r = admin::tabelleReorganisieren(dataDir(), "Artikeldb.dbf");
    EXPECT_TRUE(r.ok);
    // Shows that an empty file was really created, not merely that no bytes could be read.
    EXPECT_TRUE(QFileInfo(dataDir() + "Artikeldb.dbf").isFile());
    EXPECT_EQ(tabelle("Artikeldb.dbf"), QByteArray());
    QDir().mkpath(dataDir() + "LagerArtikeldb.dbf");
    r = admin::tabelleReorganisieren(dataDir(), "LagerArtikeldb.dbf");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.meldung.contains("LagerArtikeldb.dbf")) << r.meldung.toStdString();
    // The directory must still be there: a failed read may not lead to the entry being replaced by
    // an empty table.
    EXPECT_TRUE(QFileInfo(dataDir() + "LagerArtikeldb.dbf").isDir());
}

} // namespace
