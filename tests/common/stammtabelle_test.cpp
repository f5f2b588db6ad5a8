// The code the customer and supplier tables share: the field names of both records, and the
// table writes driven by what sets a table apart (file, first number, message, entry date field).
#include "common/stammtabelle.h"

#include "customers/kundendb.h"
#include "lieferanten/lieferant.h"
#include "support/fixture.h"

namespace {

std::string s(const QString& text) {
    return text.toStdString();
}

// Fields 3 to 30 of both records: box name and the name a message uses.
QList<std::pair<QString, QString>> gemeinsameNamen() {
    QList<std::pair<QString, QString>> n{{"Straße", "Straße"},    {"PLZ", "PLZ"},
                                         {"Wohnort", "Wohnort"},  {"Vorwahl1", "Vorwahl Telefon"},
                                         {"Tel", "Telefon"},      {"Vorwahl2", "Vorwahl Fax"},
                                         {"Fax", "Fax"},          {"Vorwahl3", "Vorwahl Mobil"},
                                         {"Mobil", "Mobil"},      {"email", "Email"},
                                         {"Homepage", "Homepage"}};
    for (int k = 1; k <= 5; ++k) {
        const QString z = QString::number(k);
        n << std::pair{"Ansprechpartner" + z, "Ansprechpartner " + z} << std::pair{"DW" + z, "Durchwahl " + z}
          << std::pair{"APemail" + z, "Email Ansprechpartner " + z};
    }
    n << std::pair{QString("Freitext"), QString("Freitext")}
      << std::pair{QString("Anrede"), QString("Anrede")};
    return n;
}

template <class Satz> void namenPruefen(const QList<std::pair<QString, QString>>& erwartet) {
    for (int n = 1; n <= erwartet.size(); ++n) {
        EXPECT_EQ(s(Satz::feldName(n)), s(erwartet[n - 1].first)) << n;
        EXPECT_EQ(s(Satz::feldBezeichnung(n)), s(erwartet[n - 1].second)) << n;
    }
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
        b.add(Nr, "Nr");
        b.add(Name, "Name");
        b.add(Datum, "Datum");
        return b;
    }
};

const common::Stammtabelle kProbe{"Probedb.dbf",           "50000", "Probedatenbank", "Probennummer",
                                  "Die Probe mit der Nr.", 3};

class StammtabelleTest : public testsupport::BelegwerkTest {
protected:
    std::string tabelle() { return s(readText(dataDir() + "Probedb.dbf")); }
};

} // namespace

TEST(Stammsatz, BothRecordsNameTheirFieldsForBoxesAndMessages) {
    auto kunde = gemeinsameNamen();
    kunde.prepend({"KDName", "Name"});
    kunde.prepend({"KDNr", "Kundennummer"});
    kunde << std::pair{QString("Erfassdatum"), QString("Erfassdatum")};
    namenPruefen<customers::Kunde>(kunde);

    auto lieferant = gemeinsameNamen();
    lieferant.prepend({"LFName", "Firmenname"});
    lieferant.prepend({"LFNr", "Lieferantennummer"});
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

TEST_F(StammtabelleTest, TheTableSetsFirstNumberMessageAndEntryDateField) {
    Probe a{"", "Anna", ""};
    ASSERT_TRUE(kProbe.anlegen(dataDir(), a, QDate(2026, 6, 15), &Probe::Nr, &Probe::Datum).geschrieben);
    EXPECT_EQ(s(a.Nr), "50000");
    EXPECT_EQ(s(a.Datum), "15.06.2026");
    Probe b{"", "Bert", ""};
    ASSERT_TRUE(kProbe.anlegen(dataDir(), b, QDate(2026, 6, 16), &Probe::Nr, &Probe::Datum).geschrieben);
    EXPECT_EQ(s(b.Nr), "50001");
    EXPECT_EQ(tabelle(), "'50000','Anna','15.06.2026\r\n'50001','Bert','16.06.2026\r\n");

    // A replace keeps the stored date of field 3, whatever the record brings.
    const Probe neu{"50000", "Anne", "01.01.1999"};
    ASSERT_TRUE(kProbe.ersetzen(dataDir(), neu, &Probe::Nr, &Probe::Datum).geschrieben);
    EXPECT_EQ(tabelle(), "'50000','Anne','15.06.2026\r\n'50001','Bert','16.06.2026\r\n\r\n");

    const std::string vorher = tabelle();
    const common::Schreibergebnis fehlt =
        kProbe.ersetzen(dataDir(), Probe{"50009", "X", ""}, &Probe::Nr, &Probe::Datum);
    EXPECT_FALSE(fehlt.geschrieben);
    EXPECT_EQ(s(fehlt.fehler), "Die Probe mit der Nr. 50009 steht nicht (mehr) in der Probedatenbank.\n"
                               "Es wurde nichts gespeichert.");
    EXPECT_EQ(tabelle(), vorher);

    const common::Loeschergebnis weg = kProbe.loeschen(dataDir(), "50000");
    EXPECT_TRUE(weg.geschrieben);
    EXPECT_EQ(weg.entfernt, 1);
    EXPECT_EQ(weg.verbleibend, QStringList{"'50001','Bert','16.06.2026"});
    EXPECT_EQ(kProbe.zeilen(dataDir()), (QStringList{"'50001','Bert','16.06.2026", ""}));
}
