// Several installations on one data folder: an appointment changed at another workstation while
// the appointment dialog shows it, and the appointment writes while another installation holds
// the data folder's lock.
#include "common/belegwerk_ctrl.h"
#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "support/fixture.h"
#include "support/fremdesperre.h"
#include "termine/terminbestand.h"
#include "termine/terminzeiten.h"
#include "termine/ui/neuertermin.h"
#include "termine/ui/terminkalender.h"

namespace {

class TerminMehrplatz : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        Belegwerk_Ctrl::resetAll();
        writeDefaultConfig();
        Belegwerk_Ctrl::ConfigLesen();
    }
    void TearDown() override {
        BelegwerkTest::TearDown();
        Belegwerk_Ctrl::resetAll();
    }
    QString termine() { return dataDir() + tabellen::Termine; }
    // The stored appointment at `zeit` on 15.06.2026 opened from the calendar, as a person does.
    NeuerTermin& oeffnen(const QString& zeit) {
        auto& k = forms::get<Terminkalender>();
        k.OhneAuftragZeigen(QDate(2026, 6, 15));
        k.Termin_Check();
        k.ListView->setCurrentItem(k.ListView->topLevelItem(termine::beginnListe().indexOf(zeit)));
        k.ListView_Click();
        k.Command2->click();
        auto& d = forms::get<NeuerTermin>();
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.Terminbearbeiten);
        return d;
    }
};

} // namespace

// The dialog keeps the appointment as it read it: changed or deleted at another workstation
// meanwhile, the stored one stays and what was typed stays in the dialog.
TEST_F(TerminMehrplatz, DialogUeberschreibtKeinenTerminEinesAnderenArbeitsplatzes) {
    const QString mittag = "'15.06.2026','13:00','14:00','Mittag','','','16711680\r\n";
    writeText(termine(), "'15.06.2026','09:00','10:30','Kundenbesuch','','','255\r\n" + mittag);
    auto& d = oeffnen("09:30");
    ASSERT_EQ(d.Text1->text(), "Kundenbesuch");

    const struct {
        const char* was;
        QString tabelle;
    } faelle[] = {
        {"geändert", "'15.06.2026','09:00','10:30','Kundenbesuch','Tor 3','','255\r\n" + mittag},
        {"gelöscht", mittag},
    };
    for (const auto& f : faelle) {
        writeText(termine(), f.tabelle);
        const QByteArray vorher = readBytes(termine());
        d.Text1->setText("Besuch beim Kunden");
        dialogs().expectMsgBox("Der Termin am 15.06.2026, 09:00 - 10:30 wurde inzwischen an einem anderen "
                               "Arbeitsplatz geändert");
        d.OKButton->click();
        EXPECT_EQ(readBytes(termine()), vorher) << f.was;
        ASSERT_TRUE(d.isVisible()) << f.was;
        EXPECT_EQ(d.Text1->text(), "Besuch beim Kunden") << f.was;
    }
}

// Saving, changing and deleting appointments and their order slots while another installation
// writes the data folder: the notice names the computer and no table is written.
TEST_F(TerminMehrplatz, OhneDieSperreDesDatenordnersWirdKeinTerminGeschrieben) {
    const QString zeile = "'15.06.2026','09:00','10:30','Kundenbesuch','','0001023','255";
    writeText(termine(), zeile + "\r\n");
    writeText(dataDir() + tabellen::Auftraege,
              "'0001023','00101','Maier KG','','','','','','','','','','','','','','','','15.06.2026, 09:00 "
              "- 10:30','','','','','','','','','','',''\r\n");
    const QByteArray termineVorher = readBytes(termine());
    const QByteArray auftraegeVorher = readBytes(dataDir() + tabellen::Auftraege);
    const testsupport::FremdeSperre fremd(dataDir());

    const termine::Terminschluessel k{"15.06.2026", "09:00", "10:30"};
    termine::Termin neu{"16.06.2026", "08:00", "09:00", "Neu", "", "", "16711680"};
    termine::Termin verschoben = termine::Termin::ausZeile(zeile);
    verschoben.Beginn = "11:00";
    verschoben.Ende = "12:30";
    const struct {
        const char* was;
        QString fehler;
    } faelle[] = {
        {"neu", termine::terminSpeichern(dataDir(), neu, termine::terminZeile(neu).zeile, QDate(2026, 6, 16),
                                         800, 900, std::nullopt, std::nullopt)
                    .meldung},
        {"geändert", termine::terminSpeichern(dataDir(), verschoben, termine::terminZeile(verschoben).zeile,
                                              QDate(2026, 6, 15), 1100, 1230, k, zeile)
                         .meldung},
        {"gelöscht", termine::terminEntfernen(dataDir(), k).fehler},
        {"Auftragsslot",
         termine::auftragsslotsErsetzen(dataDir(), "0001023", termine::slottext(k), "").fehler},
    };
    for (const auto& f : faelle)
        EXPECT_TRUE(f.fehler.contains("vom Computer 'KASSE-2'")) << f.was << ": " << f.fehler.toStdString();
    EXPECT_EQ(readBytes(termine()), termineVorher);
    EXPECT_EQ(readBytes(dataDir() + tabellen::Auftraege), auftraegeVorher);
}
