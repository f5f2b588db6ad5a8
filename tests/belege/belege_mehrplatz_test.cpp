// Several installations store and post invoices in one data folder at the same time, each a
// process of its own: every invoice is stored once under a number of its own, its open item and
// its stock issue are there, and every table stays readable.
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
