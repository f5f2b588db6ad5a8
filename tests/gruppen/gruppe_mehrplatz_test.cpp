// Several installations on one data folder: a group changed at another workstation while the
// group window shows it, and the group writes while another installation holds the data folder's
// lock.
#include "common/belegwerk_ctrl.h"
#include "common/schreibsperre.h"
#include "gruppen/gruppe.h"
#include "gruppen/ui/gruppenaktion.h"
#include "support/beispieldaten.h"
#include "support/fixture.h"
#include "support/fremdesperre.h"
#include "support/mehrplatz.h"

#include <QFile>

#include <QtTest/QTest>

namespace {

class GruppeMehrplatz : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        Belegwerk_Ctrl::resetAll();
        Belegwerk_Ctrl::DBPath = dataDir();
        beispiel::tabelleSchreiben(dataDir(), QList<kunden::Kunde>{beispiel::huberAG(), beispiel::maierKG()});
    }
    void TearDown() override {
        BelegwerkTest::TearDown();
        Belegwerk_Ctrl::resetAll();
    }
    // The group file listed and chosen in the window, as a person chooses it.
    Gruppenaktion& laden(const QString& name) {
        auto& w = forms::get<Gruppenaktion>();
        w.Show();
        w.Command2->click();
        w.Gruppencombo->showPopup();
        QAbstractItemView* liste = w.Gruppencombo->view();
        liste->setCurrentIndex(w.Gruppencombo->model()->index(w.Gruppencombo->findText(name), 0));
        QTest::keyClick(liste, Qt::Key_Return);
        EXPECT_EQ(w.Gruppencombo->currentText(), name);
        return w;
    }
};

} // namespace

// The window keeps the group file as it read it, and after its own save what it wrote: a change
// made at another workstation meanwhile is not overwritten and the window keeps its settings.
TEST_F(GruppeMehrplatz, GruppenfensterUeberschreibtKeineAenderungEinesAnderenArbeitsplatzes) {
    const QString pfad = dataDir() + "Stammkunden.grp";
    writeText(pfad, "Serienbrief=0\r\nSerienEmail=0\r\nVorlage=\r\nKdNr=00100\r\n");
    auto& w = laden("Stammkunden.grp");
    w.Check2->setChecked(true);
    dialogs().expectSaveFile(pfad);
    w.OKButton->click();
    ASSERT_EQ(readText(pfad), "Serienbrief=0\r\nSerienEmail=1\r\nVorlage=\r\nKdNr=00100\r\n");

    // Another workstation adds a member.
    writeText(pfad, "Serienbrief=0\r\nSerienEmail=1\r\nVorlage=\r\nKdNr=00100\r\nKdNr=00101\r\n");
    w.Check2->setChecked(false);
    dialogs().expectSaveFile(pfad);
    dialogs().expectMsgBox(
        "Die Gruppe Stammkunden.grp wurde inzwischen an einem anderen Arbeitsplatz geändert");
    w.OKButton->click();
    EXPECT_EQ(readText(pfad), "Serienbrief=0\r\nSerienEmail=1\r\nVorlage=\r\nKdNr=00100\r\nKdNr=00101\r\n");
    EXPECT_FALSE(w.Check2->isChecked());

    // Saved under another name, the group is a new file: nothing to compare.
    dialogs().expectSaveFile(dataDir() + "Kopie.grp");
    w.OKButton->click();
    EXPECT_EQ(readText(dataDir() + "Kopie.grp"),
              "Serienbrief=0\r\nSerienEmail=0\r\nVorlage=\r\nKdNr=00100\r\n");
}

TEST_F(GruppeMehrplatz, OhneDieSperreDesDatenordnersWirdKeineGruppeGeschrieben) {
    const QString pfad = dataDir() + "G.grp";
    writeText(pfad, "Serienbrief=0\r\n");
    const testsupport::FremdeSperre fremd(dataDir());
    const QString gespeichert = gruppen::gruppeSpeichern(dataDir(), pfad, true, false, "", {"00100"});
    const QString geloescht = gruppen::gruppeLoeschen(dataDir(), pfad);
    for (const QString& f : {gespeichert, geloescht})
        EXPECT_TRUE(f.contains("vom Computer 'KASSE-2'")) << f.toStdString();
    EXPECT_EQ(readText(pfad), "Serienbrief=0\r\n");
}

// A workstation whose lock another one took over (stopped longer than the stale time, on a share
// that shows no OS lock) deletes no group: the other one may have saved it again meanwhile.
TEST_F(GruppeMehrplatz, UnterEinerUebernommenenSperreWirdKeineGruppeGeloescht) {
    const QString pfad = dataDir() + "G.grp";
    writeText(pfad, "Serienbrief=0\r\n");
    const common::Schreibsperre sperre(dataDir());
    ASSERT_TRUE(sperre.gehalten());
    ASSERT_TRUE(QFile::remove(dataDir() + common::kSchreibsperreDatei));
    ASSERT_TRUE(testsupport::fremdeSperreSchreiben(dataDir(), "kasse-3", 0));
    common::Schreibsperre::neuerSchritt();
    const QString geloescht = gruppen::gruppeLoeschen(dataDir(), pfad);
    EXPECT_EQ(geloescht, "Konnte gewählte Gruppe nicht löschen!");
    EXPECT_EQ(readText(pfad), "Serienbrief=0\r\n");
}
