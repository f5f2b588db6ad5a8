// Several installations store and post invoices in one data folder at the same time, each a
// process of its own: every invoice is stored once under a number of its own, its open item and
// its stock issue are there, and every table stays readable.
#include "admin/sicherung.h"
#include "artikel/lagerartikel.h"
#include "belege/buchen/belegnachbuchen.h"
#include "belege/offenebelege.h"
#include "belege/speichern/belegdatensatz.h"
#include "belege/speichern/saving_fixture.h"
#include "belege/speichern/speicherlauf.h"
#include "common/records.h"
#include "common/tabellen.h"
#include "support/beispieldaten.h"
#include "support/mehrplatz.h"

#include <QDir>
#include <QSet>

using namespace belege;
using testsupport::mehrplatzNummer;
using testsupport::mehrplatzWert;

namespace {

class BelegeMehrplatzTest : public testsupport::SavingTest {};

constexpr int kInstallationen = 3;
constexpr int kRechnungenJe = 5;
constexpr int kBestand = 1000;
const QStringList kLagerNr{"#01001", "#01002", "#01003"};

QString kunde(int installation, int j) {
    return QStringLiteral("Kunde %1-%2").arg(installation).arg(j);
}

// The turns of the three workstations of the backup test, as marker files.
void markeSetzen(const QString& name) {
    QFile f(mehrplatzWert("BW_MARKEN") + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}
bool markeAbwarten(const QString& name) {
    return testsupport::warteAufDatei(mehrplatzWert("BW_MARKEN") + name, 60000);
}

} // namespace

// A child: BW_ANZAHL invoices with three stock rows each, saved, printed and posted as the
// editor's "Speichern + Drucken" does, into BW_ORDNER.
TEST_F(BelegeMehrplatzTest, DISABLED_RechnungenSpeichernUndBuchen) {
    Belegwerk_Ctrl::DBPath = mehrplatzWert("BW_ORDNER");
    for (int j = 0; j < mehrplatzWert("BW_ANZAHL").toInt(); ++j) {
        Editorstand e = stand(kLieferscheinRechnung);
        e.LFRGNr = "2";
        e.KDName = kunde(mehrplatzNummer(), j);
        for (int i = 0; i < kLagerNr.size(); ++i)
            e.Zeilen[size_t(i)].LGNr = kLagerNr[i];
        drucker();
        ASSERT_EQ(BelegSpeichernDrucken(e), Laufende::Nachbuchen) << e.status.join(" | ").toStdString();
        ASSERT_TRUE(e.buchung);
        Buchungsbeleg b = *e.buchung;
        ASSERT_TRUE(BelegNachbuchen(Belegwerk_Ctrl::DBPath, b, {}));
        ASSERT_EQ(dialogs().pending(), 0);
        word() = testsupport::RecordingWord();
    }
}

TEST_F(BelegeMehrplatzTest, EveryInvoiceIsStoredOncePostedAndIssuedFromStock) {
    const QString ordner = Belegwerk_Ctrl::DBPath;
    fuellen(Belegtyp::Rechnung,
            {"'short','0100/2026','02.01.2026 ','','Datenbank Nummernupdate - Belegwerk-System"});
    QStringList lager;
    for (const QString& nr : kLagerNr) {
        artikel::LagerArtikel l = beispiel::kabelLager();
        l.LagerNr = nr;
        l.Lagerbestand = QString::number(kBestand);
        lager << beispiel::zeile(l);
    }
    writeLines(ordner + tabellen::LagerArtikel, lager);

    const auto laeufe = testsupport::mehrplatzStarten(
        "BelegeMehrplatzTest.DISABLED_RechnungenSpeichernUndBuchen", kInstallationen,
        {{"BW_ORDNER", ordner}, {"BW_ANZAHL", QString::number(kRechnungenJe)}});
    for (const auto& l : laeufe)
        ASSERT_EQ(l.exitCode, 0) << l.ausgabe.toStdString();
    const int alle = kInstallationen * kRechnungenJe;

    // The invoices: each customer's once, the numbers 0101/2026 onwards, none twice.
    const common::Table rechnungen = common::Table::read(ordner, tabellen::Rechnungen);
    ASSERT_EQ(rechnungen.status(), common::Table::Status::Ok);
    QSet<QString> nummern;
    QHash<QString, int> kunden;
    for (const QString& z : rechnungen.lines()) {
        if (z.isEmpty() || istNummernsatz(z))
            continue;
        const auto satz = belegdatensatzLesen(z, Belegtyp::Rechnung);
        ASSERT_TRUE(satz) << z.toStdString();
        EXPECT_FALSE(nummern.contains(satz->ABRGNR)) << "twice: " << satz->ABRGNR.toStdString();
        nummern.insert(satz->ABRGNR);
        ++kunden[satz->KDName];
    }
    QSet<QString> erwartet;
    for (int n = 101; n <= 100 + alle; ++n)
        erwartet.insert(QStringLiteral("%1/2026").arg(n, 4, 10, QChar('0')));
    EXPECT_EQ(nummern, erwartet);
    for (int i = 0; i < kInstallationen; ++i)
        for (int j = 0; j < kRechnungenJe; ++j)
            EXPECT_EQ(kunden.value(kunde(i, j)), 1) << kunde(i, j).toStdString();

    // Their open items, one each.
    const common::Table ob = common::Table::read(ordner, tabellen::OffeneBelege);
    ASSERT_EQ(ob.status(), common::Table::Status::Ok);
    QStringList offen;
    for (const QString& z : ob.lines())
        if (!z.isEmpty())
            offen << OBDatensatz::fromLine(z).Belegnummer;
    EXPECT_EQ(offen.size(), alle);
    EXPECT_EQ(QSet<QString>(offen.begin(), offen.end()).size(), alle);

    // The stock issue of every invoice.
    const common::Table lagerNachher = common::Table::read(ordner, tabellen::LagerArtikel);
    ASSERT_EQ(lagerNachher.status(), common::Table::Status::Ok);
    int gefunden = 0;
    for (const QString& z : lagerNachher.lines()) {
        if (z.isEmpty())
            continue;
        ++gefunden;
        EXPECT_EQ(artikel::LagerArtikel::fromLine(z).Lagerbestand, QString::number(kBestand - alle))
            << z.toStdString();
    }
    EXPECT_EQ(gefunden, kLagerNr.size());
}

// A child of the backup test. Workstation 0 takes a complete backup and plays it back while
// workstation 1's invoice (Hoffmann GmbH, 3 pieces of #00001) is printed, between its store and
// its posting; then workstation 2 saves, prints and posts an invoice for Wolf OHG.
TEST_F(BelegeMehrplatzTest, DISABLED_ZurueckspielenWaehrendDesDrucks) {
    const QString daten = mehrplatzWert("BW_ORDNER");
    Belegwerk_Ctrl::DBPath = daten;
    switch (mehrplatzNummer()) {
    case 0: {
        const QString programm = mehrplatzWert("BW_PROGRAMM");
        const admin::Kopierergebnis s = admin::vollsicherung({programm, daten}, mehrplatzWert("BW_ZIEL"),
                                                             QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
        ASSERT_TRUE(s.ok()) << s.meldung.toStdString();
        markeSetzen("gesichert");
        ASSERT_TRUE(markeAbwarten("gedruckt"));
        const admin::Kopierergebnis r =
            admin::ruecksicherung(s.sicherungsordner, programm, daten, [&] { return daten; });
        ASSERT_TRUE(r.ok()) << r.meldung.toStdString();
        markeSetzen("zurueckgespielt");
        break;
    }
    case 1: {
        ASSERT_TRUE(markeAbwarten("gesichert"));
        Editorstand e = stand(kLieferscheinRechnung, 1);
        e.LFRGNr = "1";
        e.KDName = "Hoffmann GmbH";
        e.Zeilen[0].LGNr = "#00001";
        e.Zeilen[0].S = "3";
        drucker();
        ASSERT_EQ(BelegSpeichernDrucken(e), Laufende::Nachbuchen) << e.status.join(" | ").toStdString();
        ASSERT_EQ(e.ABRGNR, "4120/2026");
        markeSetzen("gedruckt");
        ASSERT_TRUE(markeAbwarten("zurueckgespielt"));
        dialogs().expectMsgBox("Der Beleg RG4120/2026 (Rechnung an Hoffmann GmbH) steht nicht mehr in der "
                               "Datei Rechnungendb.dbf");
        ASSERT_TRUE(e.buchung);
        Buchungsbeleg b = *e.buchung;
        EXPECT_FALSE(BelegNachbuchen(daten, b, {}));
        markeSetzen("gebucht");
        break;
    }
    default: {
        ASSERT_TRUE(markeAbwarten("gebucht"));
        Editorstand e = stand(kLieferscheinRechnung, 1);
        e.LFRGNr = "2";
        e.KDName = "Wolf OHG";
        e.Zeilen[0].LGNr.clear();
        e.Betrag = "59,50";
        drucker();
        ASSERT_EQ(BelegSpeichernDrucken(e), Laufende::Nachbuchen) << e.status.join(" | ").toStdString();
        ASSERT_EQ(e.ABRGNR, "4120/2026");
        ASSERT_TRUE(e.buchung);
        Buchungsbeleg b = *e.buchung;
        // No question about another customer's open item.
        EXPECT_TRUE(BelegNachbuchen(daten, b, {}));
        break;
    }
    }
    EXPECT_EQ(dialogs().pending(), 0);
}

TEST_F(BelegeMehrplatzTest, ABackupPlayedBackWhileAnInvoicePrintsLeavesNothingPostedForIt) {
    const QString ordner = Belegwerk_Ctrl::DBPath;
    fuellen(Belegtyp::Rechnung, {nummernsatz("4119/2026")});
    fuellen(Belegtyp::Lieferschein, {nummernsatz("3119/2026")});
    artikel::LagerArtikel l = beispiel::kabelLager();
    l.LagerNr = "#00001";
    l.Lagerbestand = "122";
    writeLines(ordner + tabellen::LagerArtikel, {beispiel::zeile(l)});
    const QByteArray lagerVorher = readBytes(ordner + tabellen::LagerArtikel);
    // The backup's program folder: the settings naming the data folder.
    writeLines(dataDir() + "config.txt", {"DBPath=" + ordner});
    const QString marken = QDir::cleanPath(dataDir() + "/../Marken") + u'/';
    const QString ziel = QDir::cleanPath(dataDir() + "/../Sicherung") + u'/';
    ASSERT_TRUE(QDir().mkpath(marken) && QDir().mkpath(ziel));

    const auto laeufe = testsupport::mehrplatzStarten(
        "BelegeMehrplatzTest.DISABLED_ZurueckspielenWaehrendDesDrucks", 3,
        {{"BW_ORDNER", ordner}, {"BW_PROGRAMM", dataDir()}, {"BW_ZIEL", ziel}, {"BW_MARKEN", marken}});
    for (const auto& lauf : laeufe)
        ASSERT_EQ(lauf.exitCode, 0) << lauf.ausgabe.toStdString();

    // The invoice and delivery note played back away are nowhere: Wolf OHG's invoice holds 4120.
    QStringList rechnungen;
    for (const QString& z : common::Table::read(ordner, tabellen::Rechnungen).records())
        if (!istNummernsatz(z))
            rechnungen << GetField(z, 2) + " " + GetField(z, 5);
    EXPECT_EQ(rechnungen, QStringList({"4120/2026 Wolf OHG"}));
    EXPECT_EQ(common::Table::read(ordner, tabellen::Lieferscheine).records(),
              QStringList({nummernsatz("3119/2026")}));
    // One open item, Wolf OHG's with its amount, and no done mark for the delivery note.
    QStringList offen;
    for (const QString& z : common::Table::read(ordner, tabellen::OffeneBelege).records()) {
        const OBDatensatz o = OBDatensatz::fromLine(z);
        offen << o.Kennung + o.Belegnummer + " " + o.KDName + " " + o.Betrag;
    }
    EXPECT_EQ(offen, QStringList({"RG4120/2026 Wolf OHG 59,50"}));
    EXPECT_FALSE(readText(ordner + tabellen::ErledigteBelege).contains("LS3120/2026"));
    // No stock issued for the invoice that is gone.
    EXPECT_EQ(readBytes(ordner + tabellen::LagerArtikel), lagerVorher);
}
