// The code the customer and supplier tables share: the field names of both records, and the
// table writes driven by what sets a table apart (file, first number, message, entry date field).
#include "common/stammtabelle.h"

#include "common/tabellen.h"
#include "kunden/kundendb.h"
#include "lieferanten/lieferant.h"
#include "support/beispieldaten.h"
#include "support/fixture.h"

namespace {

// Pins down, with gtest, what one generic table class does for several record types: field names
// by number, the address block, and adding, replacing and deleting lines in a file. The name and
// address checks are templates run once per record type. The write checks use a small made-up
// record first, then the real customer and supplier tables, and compare whole file contents byte
// for byte, line ends included. Each write test works in the fixture's data folder, and the steps
// of the first one build on each other.
std::string s(const QString& text) {
    return text.toStdString();
}

// Fields 3 to 30 of both records: box name and the name a message uses.
QList<std::pair<QString, QString>> gemeinsameNamen() {
    // The position in this list is the field number minus 3: "Straße" is field 3 and "Homepage"
    // field 13. Reordering entries shifts every number after them.
    QList<std::pair<QString, QString>> n{{"Straße", "Straße"},    {"PLZ", "PLZ"},
                                         {"Wohnort", "Wohnort"},  {"Vorwahl1", "Vorwahl Telefon"},
                                         {"Tel", "Telefon"},      {"Vorwahl2", "Vorwahl Fax"},
                                         {"Fax", "Fax"},          {"Vorwahl3", "Vorwahl Mobil"},
                                         {"Mobil", "Mobil"},      {"email", "Email"},
                                         {"Homepage", "Homepage"}};
    // Three fields per contact, starting at field 11 + 3k: k = 1 gives 14 to 16, k = 5 gives 26 to
    // 28. Freitext and Anrede then take 29 and 30.
    for (int k = 1; k <= 5; ++k) {
        const QString z = QString::number(k);
        n << std::pair{"Ansprechpartner" + z, "Ansprechpartner " + z} << std::pair{"DW" + z, "Durchwahl " + z}
          << std::pair{"APemail" + z, "Email Ansprechpartner " + z};
    }
    n << std::pair{QString("Freitext"), QString("Freitext")}
      << std::pair{QString("Anrede"), QString("Anrede")};
    return n;
}

// Field numbers count from 1 and the list from 0, hence n - 1.
template <class Satz> void namenPruefen(const QList<std::pair<QString, QString>>& erwartet) {
    for (int n = 1; n <= erwartet.size(); ++n) {
        EXPECT_EQ(s(Satz::feldName(n)), s(erwartet[n - 1].first)) << n;
        EXPECT_EQ(s(Satz::feldBezeichnung(n)), s(erwartet[n - 1].second)) << n;
    }
    // The numbers just outside the range must give empty names. This also fixes the field count: a
    // field added to a record but not to the expected list fails here.
    for (int n : {0, int(erwartet.size()) + 1}) {
        EXPECT_TRUE(Satz::feldName(n).isEmpty()) << n;
        EXPECT_TRUE(Satz::feldBezeichnung(n).isEmpty()) << n;
    }
}

// A record of three fields: number, name, entry date.
struct Probe {
    QString Nr, Name, Datum;
    common::RecordBuilder toRecord() const {
        common::RecordBuilder b;
        // The order of these calls numbers the fields, so Datum must stay third to match the 3
        // given in kProbe.
        b.add(Nr, "Nr");
        b.add(Name, "Name");
        b.add(Datum, "Datum");
        return b;
    }
};

// The entry date is named twice, as field number 3 for the stored line and as a member pointer for
// the record; both must mean the same field.
const common::Stammdaten<Probe> kProbe{
    {"Probedb.dbf", "50000", "Probedatenbank", "Probennummer", "Die Probe mit der Nr.", 3},
    &Probe::Nr,
    &Probe::Datum};

class StammtabelleTest : public testsupport::BelegwerkTest {
protected:
    std::string tabelle() { return s(readText(dataDir() + "Probedb.dbf")); }
};

} // namespace

TEST(Stammsatz, BothRecordsNameTheirFieldsForBoxesAndMessages) {
    auto kunde = gemeinsameNamen();
    // Prepending runs backwards: the name goes in first so that the number ends up in front of it
    // as field 1.
    kunde.prepend({"KDName", "Name"});
    kunde.prepend({"KDNr", "Kundennummer"});
    kunde << std::pair{QString("Erfassdatum"), QString("Erfassdatum")};
    namenPruefen<kunden::Kunde>(kunde);

    auto lieferant = gemeinsameNamen();
    lieferant.prepend({"LFName", "Firmenname"});
    lieferant.prepend({"LFNr", "Lieferantennummer"});
    // The supplier's own fields follow the 30 before them, so Bank is field 31 and Erfassdatum
    // field 38, where the customer has it at 31.
    lieferant << std::pair{QString("Bank"), QString("Bankverbindung")}
              << std::pair{QString("KTO"), QString("Kontonummer")}
              << std::pair{QString("BLZ"), QString("Bankleitzahl")}
              << std::pair{QString("ZZiel"), QString("Zahlungsziel")}
              << std::pair{QString("UKDNr"), QString("Unsere Kundennummer")}
              << std::pair{QString("ZugName"), QString("Zugangsname (Bestellsystem)")}
              << std::pair{QString("ZugPW"), QString("Passwort (Bestellsystem)")}
              << std::pair{QString("Erfassdatum"), QString("Erfassdatum")};
    namenPruefen<lieferanten::Lieferant>(lieferant);
}

// The address block an order takes: number and name, salutation and fields 3 to 13, the same for
// both records, and no contact.
template <class Satz> void adressblockPruefen() {
    // The checks below expect field n of this line to hold "f" and its number, so two swapped
    // fields show up at once. This local s hides the helper of the same name.
    const auto s = Satz::fromLine(beispiel::nummerierteZeile(Satz::kFelder));
    const common::Adressblock a = s.adressblock();
    const std::pair<QString, int> erwartet[] = {
        {a.KDNr, 1},     {a.KDName, 2}, {a.Strasse, 3},   {a.PLZ, 4},    {a.Wohnort, 5},
        {a.Vorwahl1, 6}, {a.Tel, 7},    {a.Vorwahl2, 8},  {a.Fax, 9},    {a.Vorwahl3, 10},
        {a.Mobil, 11},   {a.email, 12}, {a.Homepage, 13}, {a.Anrede, 30}};
    for (const auto& [wert, n] : erwartet)
        EXPECT_EQ(wert, "f" + QString::number(n)) << n;
    // Stricter than isEmpty: an empty but assigned string would fail.
    EXPECT_TRUE(a.Ansprechpartner.isNull());
}

TEST(Stammsatz, BothRecordsGiveAnOrderTheSameAddressBlock) {
    adressblockPruefen<kunden::Kunde>();
    adressblockPruefen<lieferanten::Lieferant>();
}

TEST_F(StammtabelleTest, TheTableSetsFirstNumberMessageAndEntryDateField) {
    Probe a{"", "Anna", ""};
    // anlegen fills number and date into the record passed in, so it can't be const, and the
    // caller reads the new number from there.
    ASSERT_TRUE(kProbe.anlegen(dataDir(), a, QDate(2026, 6, 15)).geschrieben);
    EXPECT_EQ(s(a.Nr), "50000");
    EXPECT_EQ(s(a.Datum), "15.06.2026");
    Probe b{"", "Bert", ""};
    ASSERT_TRUE(kProbe.anlegen(dataDir(), b, QDate(2026, 6, 16)).geschrieben);
    EXPECT_EQ(s(b.Nr), "50001");
    EXPECT_EQ(tabelle(), "'50000','Anna','15.06.2026\r\n'50001','Bert','16.06.2026\r\n");

    // A replace keeps the stored date of field 3, whatever the record brings.
    const Probe neu{"50000", "Anne", "01.01.1999"};
    // The record is const here, so the kept date shows only in the file; neu itself still says
    // 01.01.1999.
    ASSERT_TRUE(kProbe.ersetzen(dataDir(), neu).geschrieben);
    // The replace leaves one more line end at the end of the file than there was before.
    EXPECT_EQ(tabelle(), "'50000','Anne','15.06.2026\r\n'50001','Bert','16.06.2026\r\n\r\n");

    const std::string vorher = tabelle();
    const common::Schreibergebnis fehlt = kProbe.ersetzen(dataDir(), Probe{"50009", "X", ""});
    EXPECT_FALSE(fehlt.geschrieben);
    // The sentence is put together from the texts in kProbe and the number asked for.
    EXPECT_EQ(s(fehlt.fehler), "Die Probe mit der Nr. 50009 steht nicht (mehr) in der Probedatenbank.\n"
                               "Es wurde nichts gespeichert.");
    EXPECT_EQ(tabelle(), vorher);

    const common::Loeschergebnis weg = kProbe.loeschen(dataDir(), "50000");
    EXPECT_TRUE(weg.geschrieben);
    EXPECT_EQ(weg.entfernt, 1);
    EXPECT_EQ(weg.verbleibend, QStringList{"'50001','Bert','16.06.2026"});
    // verbleibend holds the remaining record alone, while zeilen also returns an empty entry after
    // it, which callers must expect.
    EXPECT_EQ(kProbe.zeilen(dataDir()), (QStringList{"'50001','Bert','16.06.2026", ""}));
}

// A new customer or supplier takes the highest number of its table plus one, wherever that line
// stands, so no number ends up in two lines; the old bytes stay in front of the new line.
TEST_F(StammtabelleTest, ANewRecordTakesTheHighestNumberSoNoNumberStandsTwice) {
    struct Fall {
        const char* name;
        bool lieferant;
        QString alt;
        const char* nummer; // nullptr: refused, the table keeps its bytes
    };
    // In the first case the last line plus one would give 90005, which is already taken; the
    // highest plus one gives 90006. The damaged 'x' doesn't count, and leading zeros stay: 00500
    // leads to 00501. After 99999 no five-digit number is left, so the write is refused.
    const Fall faelle[] = {
        {"suppliers out of order", true, "'90005','A'\r\n'90004','B'\r\n", "90006"},
        {"customers out of order", false, "'00105','A'\r\n'00104','B'\r\n", "00106"},
        {"highest first, empty lines", true, "'90007','A'\r\n\r\n'90000','B'\r\n'90003','C'\r\n\r\n",
         "90008"},
        {"a damaged line between", false, "'00500','A'\r\n'x','B'\r\n'00123','C'\r\n", "00501"},
        {"in order", false, "'00100','A'\r\n'00101','B'\r\n", "00102"},
        {"99999 before the last line", true, "'99999','A'\r\n'90004','B'\r\n", nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString datei = dataDir() + (f.lieferant ? tabellen::Lieferanten : tabellen::Kunden);
        // Each case overwrites the table, so none depends on the one before.
        writeText(datei, f.alt);
        QString nummer, zeile;
        common::Schreibergebnis r;
        if (f.lieferant) {
            lieferanten::Lieferant l;
            l.LFName = "Neu";
            r = lieferanten::lieferantendb().anlegen(dataDir(), l, QDate(2026, 6, 15));
            nummer = l.LFNr;
            // Built only after anlegen, because the line needs the number and date it filled in.
            zeile = l.toRecord().line();
        } else {
            kunden::Kunde k;
            k.KDName = "Neu";
            r = kunden::kundendb().anlegen(dataDir(), k, QDate(2026, 6, 15));
            nummer = k.KDNr;
            zeile = k.toRecord().line();
        }
        const QString danach = readText(datei);
        // Must come before the comparison with f.nummer, which is null in this case.
        if (!f.nummer) {
            EXPECT_FALSE(r.geschrieben);
            EXPECT_TRUE(r.fehler.contains("99999")) << s(r.fehler);
            EXPECT_EQ(s(danach), s(f.alt));
            continue;
        }
        ASSERT_TRUE(r.geschrieben) << s(r.fehler);
        EXPECT_EQ(s(nummer), f.nummer);
        // The new line goes after everything already there, even after empty lines at the end.
        EXPECT_EQ(s(danach), s(f.alt + zeile + "\r\n"));
        QStringList nummern;
        for (const QString& z : danach.split("\r\n", Qt::SkipEmptyParts))
            nummern << GetField(z, 1);
        EXPECT_EQ(nummern.count(nummer), 1) << s(nummern.join(' '));
    }
}
