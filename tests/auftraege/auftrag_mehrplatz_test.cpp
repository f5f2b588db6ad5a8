// Several installations on one data folder: new orders saved at once by several processes, an
// order changed at another workstation while the order window shows it, an appointment change of
// this installation in the order shown, and the order writes while another installation holds the
// data folder's lock.
#include "auftraege/auftrag.h"
#include "auftraege/ui/auftragserfassung.h"
#include "common/belegwerk_ctrl.h"
#include "common/hinweise.h"
#include "common/records.h"
#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "common/toolbase.h"
#include "support/fixture.h"
#include "support/fremdesperre.h"
#include "support/mehrplatz.h"
#include "termine/termin.h"
#include "termine/ui/terminloeschen.h"

#include <QSet>

using auftraege::Auftrag;

namespace {

constexpr int kInstallationen = 3;
constexpr int kSpeicherungen = 10;
const QDate kHeute(2026, 6, 15);

QString auftragsname(int installation, int j) {
    return QStringLiteral("Arbeitsplatz %1 Auftrag %2").arg(installation).arg(j);
}

class AuftragMehrplatz : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        Belegwerk_Ctrl::DBPath = dataDir();
    }
    QString auftraege() { return dataDir() + tabellen::Auftraege; }
    // A stored order of customer 00101 by "Eva", as the order table holds it.
    Auftrag speichern(Auftrag a) {
        a.KDNr = "00101";
        a.KDName = "Maier KG";
        a.ZuletztVon = "Eva";
        const auftraege::Speicherung s = auftraege::auftragSpeichern(dataDir(), a, kHeute);
        EXPECT_TRUE(s.geschrieben) << s.fehler.toStdString();
        return auftraege::auftragAusZeile(s.zeile);
    }
};

} // namespace

// One installation of the test below: new orders, one save after the other.
TEST(AuftragMehrplatzKind, DISABLED_NeueAuftraegeSpeichern) {
    const QString ordner = testsupport::mehrplatzWert("BELEGWERK_TEST_ORDNER");
    const int n = testsupport::mehrplatzNummer();
    ASSERT_FALSE(ordner.isEmpty());
    for (int j = 0; j < kSpeicherungen; ++j) {
        Auftrag a;
        a.Auftragsnummer = common::hinweise::kOhneAuftragsnummer;
        a.KDName = auftragsname(n, j);
        const auftraege::Speicherung s = auftraege::auftragSpeichern(ordner, a, kHeute);
        ASSERT_TRUE(s.geschrieben) << s.fehler.toStdString();
    }
}

TEST_F(AuftragMehrplatz, GleichzeitigGespeicherteAuftraegeBekommenJeEineEigeneNummer) {
    const auto laeufe =
        testsupport::mehrplatzStarten("AuftragMehrplatzKind.DISABLED_NeueAuftraegeSpeichern", kInstallationen,
                                      {{"BELEGWERK_TEST_ORDNER", dataDir()}});
    for (const auto& l : laeufe)
        EXPECT_EQ(l.exitCode, 0) << l.ausgabe.toStdString();

    const common::Table t = common::Table::read(dataDir(), tabellen::Auftraege);
    ASSERT_EQ(t.status(), common::Table::Status::Ok);
    QSet<QString> nummern, namen;
    int zeilen = 0;
    for (const QString& z : t.lines()) {
        if (z.isEmpty())
            continue;
        ++zeilen;
        const Auftrag a = auftraege::auftragAusZeile(z);
        nummern.insert(a.Auftragsnummer);
        namen.insert(a.KDName);
    }
    EXPECT_EQ(zeilen, kInstallationen * kSpeicherungen);
    EXPECT_EQ(nummern.size(), kInstallationen * kSpeicherungen);
    for (int n = 0; n < kInstallationen; ++n)
        for (int j = 0; j < kSpeicherungen; ++j)
            EXPECT_TRUE(namen.contains(auftragsname(n, j))) << n << "/" << j;
    // Numbered on from the table's first line without a gap: each number read under the lock.
    for (int i = 0; i < kInstallationen * kSpeicherungen; ++i)
        EXPECT_TRUE(nummern.contains(QStringLiteral("%1").arg(1000 + i, 7, 10, QLatin1Char('0')))) << i;
}

// The order window keeps the order as it read it, and after its own save the line it wrote: a
// change made at another workstation meanwhile is not overwritten and what was typed stays.
TEST_F(AuftragMehrplatz, AuftragsfensterUeberschreibtKeineAenderungEinesAnderenArbeitsplatzes) {
    Auftrag gespeichert;
    gespeichert.Auftragsnummer = common::hinweise::kOhneAuftragsnummer;
    gespeichert = speichern(gespeichert);
    ASSERT_TRUE(Auftragserfassung::AuftragOeffnen(gespeichert.Auftragsnummer));
    auto& w = forms::get<Auftragserfassung>();
    w.Zuletztvon->setText("Eva");
    w.Sonstiges->setText("Erste Änderung");
    w.Command1->click();
    ASSERT_EQ(w.statusText(), "Änderungen des Auftrages 0001000 gespeichert!");

    // Another workstation enters a telephone number into the same order.
    Auftrag anderswo = auftraege::auftragAusZeile(*auftraege::auftragszeile(dataDir(), "0001000"));
    anderswo.Tel = "123456";
    ASSERT_TRUE(auftraege::auftragSpeichern(dataDir(), anderswo, kHeute).geschrieben);
    const QByteArray tabelle = readBytes(auftraege());

    w.Sonstiges->setText("Zweite Änderung");
    dialogs().expectMsgBox("Der Auftrag 0001000 wurde inzwischen an einem anderen Arbeitsplatz geändert");
    w.Command1->click();
    EXPECT_EQ(readBytes(auftraege()), tabelle);
    EXPECT_EQ(w.Sonstiges->text(), "Zweite Änderung");
    EXPECT_TRUE(w.Tel->text().isEmpty());
    EXPECT_EQ(w.statusText(), "Auftrag 0001000 wurde nicht gespeichert!");
    EXPECT_TRUE(w.bearbeitet);
}

// An appointment of the order shown, deleted in this installation, frees the order's slot in the
// table and in the window: the window's next save is no change made elsewhere.
TEST_F(AuftragMehrplatz, EinTerminDieserInstallationMachtDenGezeigtenAuftragNichtFremd) {
    const termine::Terminschluessel k{"16.06.2026", "10:00", "11:00"};
    Auftrag a;
    a.Auftragsnummer = common::hinweise::kOhneAuftragsnummer;
    a.Termin1 = termine::slottext(k);
    a = speichern(a);
    termine::Termin t{k.Datum, k.Beginn, k.Ende, "Montage", "", a.Auftragsnummer, "16711680"};
    writeLines(dataDir() + tabellen::Termine, {termine::terminZeile(t).zeile});
    ASSERT_TRUE(Auftragserfassung::AuftragOeffnen(a.Auftragsnummer));
    auto& w = forms::get<Auftragserfassung>();
    ASSERT_EQ(w.Termin1->text(), a.Termin1);

    dialogs().expectMsgBox("wurde ordnungsgemäß gelöscht");
    ASSERT_TRUE(termine::TerminLoeschen(k.Datum, k.Beginn, k.Ende));
    EXPECT_TRUE(w.Termin1->text().isEmpty());

    w.Zuletztvon->setText("Eva");
    w.Sonstiges->setText("Nach dem Termin");
    w.Command1->click();
    EXPECT_EQ(w.statusText(), "Änderungen des Auftrages 0001000 gespeichert!");
    const Auftrag danach = auftraege::auftragAusZeile(*auftraege::auftragszeile(dataDir(), "0001000"));
    EXPECT_EQ(danach.Sonstiges, "Nach dem Termin");
    EXPECT_TRUE(danach.Termin1.isEmpty());
}

// Saving, numbering and deleting orders while another installation writes the data folder: the
// notice names the computer and no table is written.
TEST_F(AuftragMehrplatz, OhneDieSperreDesDatenordnersWirdKeinAuftragGeschrieben) {
    Auftrag a;
    a.Auftragsnummer = common::hinweise::kOhneAuftragsnummer;
    a = speichern(a);
    const QByteArray vorher = readBytes(auftraege());
    const testsupport::FremdeSperre fremd(dataDir());

    Auftrag neu;
    neu.Auftragsnummer = common::hinweise::kOhneAuftragsnummer;
    Auftrag geaendert = a;
    geaendert.Sonstiges = "geändert";
    const struct {
        const char* was;
        QString fehler;
    } faelle[] = {
        {"neu", auftraege::auftragSpeichern(dataDir(), neu, kHeute).fehler},
        {"geändert", auftraege::auftragSpeichern(dataDir(), geaendert, kHeute).fehler},
        {"gelöscht", auftraege::auftragLoeschen(dataDir(), a.Auftragsnummer).fehler},
    };
    for (const auto& f : faelle)
        EXPECT_TRUE(f.fehler.contains("vom Computer 'KASSE-2'")) << f.was << ": " << f.fehler.toStdString();
    EXPECT_EQ(readBytes(auftraege()), vorher);
}
