// A VAT rate edited by hand into no rate: no document is computed, stored or printed with it, the
// person is told which setting and the settings open, and what was typed stays.
#include "app/ui/startform.h"
#include "artikel/artikel.h"
#include "belege/editor/belegrechnung.h"
#include "belege/speichern/belegdatensatz.h"
#include "belege/speichern/speicherlauf.h"
#include "common/ui/einstellungen.h"
#include "editor_fixture.h"
#include "platform/textfile.h"
#include "support/recording_word.h"

#include <QFile>

using namespace belege;
using platform::MsgResult;
using testsupport::EditorTest;

namespace {

class SteuersatzTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        druckbereit();
        // config.txt edited by hand, the program started: told, the settings closed unsaved.
        Belegwerk_Ctrl::resetAll();
        configVonHand("MWSTSatz=19", "MWSTSatz=19.5", kMeldung);
    }
    static const QString kMeldung;

    // The editor in front, a customer and row 1 typed as a person types them: 1 × "Pumpe" à 100,00.
    static void ersteZeileTippen(ABRGForm& f) {
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        f.KDNr->setText("10001");
        f.KDName->setText("Bäckerei Sonne");
        f.S[0]->setFocus();
        QTest::keyClicks(f.S[0], "1");
        QTest::keyClick(f.S[0], Qt::Key_Tab);
        QTest::keyClicks(f.B[0], "Pumpe");
        f.E[0]->setFocus();
        QTest::keyClicks(f.E[0], "100,00");
        QTest::keyClick(f.E[0], Qt::Key_Tab);
    }
};

const QString SteuersatzTest::kMeldung = "„Mehrwertsteuersatz“: „19.5“\n\nBis er berichtigt ist, wird kein "
                                         "Beleg berechnet, gespeichert oder gedruckt";

TEST_F(SteuersatzTest, NothingIsComputedOrStoredUntilTheRateIsSetThenItIs) {
    // "Neuer Beleg": the notice again.
    dialogs().expectMsgBox(kMeldung);
    auto& f = oeffnen();
    einstellungenAbbrechen();
    ersteZeileTippen(f);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(f.G[0]->text(), "");
    EXPECT_EQ(f.MWST->text(), "");
    EXPECT_EQ(f.Betrag->text(), "");
    EXPECT_EQ(f.statusText(), kKeinSteuersatz);

    // "Speichern + Drucken" and the draft save: told, the settings opened; nothing asked, stored
    // or printed, and the rows stay as typed.
    const QByteArray vorher = tabellen();
    dialogs().expectMsgBox(kMeldung);
    f.Command1->click();
    einstellungenAbbrechen();
    dialogs().expectMsgBox(kMeldung);
    f.EntwurfSpeichern->trigger();
    einstellungenAbbrechen();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_FALSE(forms::isVisible<LFRGForm>());
    EXPECT_EQ(tabellen(), vorher);
    EXPECT_TRUE(testsupport::recordingWord().documents().empty());
    EXPECT_EQ(f.S[0]->text(), "1");
    EXPECT_EQ(f.E[0]->text(), "100,00");
    EXPECT_EQ(f.B[0]->text(), "Pumpe");
    EXPECT_EQ(f.Betrag->text(), "");

    // The run itself stores nothing without a rate, whoever calls it.
    Editorstand e;
    e.art = kRechnung;
    EXPECT_EQ(BelegSpeichernDrucken(e), Laufende::Abgebrochen);
    EXPECT_EQ(e.status, QStringList{kKeinSteuersatz});
    EXPECT_EQ(tabellen(), vorher);

    // A rate set in the settings: the document computes and is stored with it.
    dialogs().expectMsgBox(kMeldung);
    f.Command1->click();
    auto& einstellungen = forms::get<Einstellungen>();
    ASSERT_TRUE(einstellungen.isVisible());
    einstellungen.MWSTSatz->selectAll();
    QTest::keyClicks(einstellungen.MWSTSatz, "19");
    einstellungen.OKButton->click();
    ASSERT_FALSE(forms::isLoaded<Einstellungen>());
    EXPECT_TRUE(readText(programDir() + "config.txt").contains("MWSTSatz=19\r\n"));

    QApplication::setActiveWindow(&f);
    druckwahlBeantworten(1); // invoice only
    f.Command1->click();
    ASSERT_EQ(f.ABRGNR->text(), "0101/2026");
    EXPECT_EQ(f.Label28->text(), "19%");
    EXPECT_EQ(f.MWST->text(), "19,00");
    EXPECT_EQ(f.Betrag->text(), "119,00");
    const auto satz = belegdatensatzLesen(
        platform::splitCrLf(readText(dataDir() + "Rechnungendb.dbf")).front(), Belegtyp::Rechnung);
    ASSERT_TRUE(satz);
    EXPECT_EQ(satz->Zeilen[0].G, "100,00");
    EXPECT_EQ(satz->MWST, "19,00");
    EXPECT_EQ(satz->Betrag, "119,00");
}

} // namespace

// The editor's other roads to a price computed with the rate: switching a document with prices
// between net and gross keeps the option and the prices; an article's net price is not made gross.
// The notice "Neuer Beleg" gives: the settings it opens are in front of the editor opened with it,
// the cursor in the rate's box.
TEST_F(SteuersatzTest, TheSettingsOpenedForANewDocumentAreInFrontOfTheEditor) {
    dialogs().expectMsgBox(kMeldung);
    auto& f = oeffnen();
    ASSERT_TRUE(forms::isVisible<Einstellungen>());
    auto& e = forms::get<Einstellungen>();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &e; }, 1000));
    EXPECT_EQ(QApplication::focusWidget(), e.MWSTSatz);
    EXPECT_TRUE(f.isVisible());
}

// An editor opened while the rate is none, a row typed: its "Speichern + Drucken" gives the notice
// and opens the settings; 19 saved there, the editor shows the rate and computes at once, not only
// when a row box is left, and it stays in front: the control centre does not come over it.
TEST_F(SteuersatzTest, ARateSavedInTheSettingsShowsInTheEditorAtOnceAndTheEditorStaysInFront) {
    dialogs().expectMsgBox(kMeldung);
    auto& f = oeffnen();
    einstellungenAbbrechen();
    ersteZeileTippen(f);
    if (HasFatalFailure())
        return;
    ASSERT_EQ(f.statusText(), kKeinSteuersatz);
    ASSERT_EQ(f.Label28->text(), MwstProzent(QString()));

    dialogs().expectMsgBox(kMeldung);
    f.Command1->click(); // "Speichern + Drucken"
    auto& e = forms::get<Einstellungen>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &e; }, 1000));
    e.MWSTSatz->selectAll();
    QTest::keyClicks(e.MWSTSatz, "19");
    e.OKButton->click(); // "Speichern"
    ASSERT_FALSE(forms::isLoaded<Einstellungen>());
    EXPECT_EQ(dialogs().pending(), 0);

    EXPECT_EQ(f.Label28->text(), "19%");
    EXPECT_EQ(f.Label29->text(), "7%");
    EXPECT_EQ(f.G[0]->text(), "100,00");
    EXPECT_EQ(f.MWST->text(), "19,00");
    EXPECT_EQ(f.Betrag->text(), "119,00");
    EXPECT_EQ(f.statusText(), "Status");
    auto& zentrale = forms::get<StartForm>();
    ASSERT_TRUE(zentrale.isVisible());
    EXPECT_FALSE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &zentrale; }, 300));
    // Under a window manager the window below the settings takes the focus back: the editor.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &f; }, 2000));
    }
}

TEST_F(SteuersatzTest, NetGrossSwitchAndArticleIntoAGrossRowWaitForTheRate) {
    dialogs().expectMsgBox(kMeldung);
    auto& f = oeffnen();
    einstellungenAbbrechen();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ASSERT_TRUE(f.NettoButton->isChecked());
    // Without prices there is nothing to convert: the option changes.
    f.BruttoButton->click();
    ASSERT_TRUE(f.BruttoButton->isChecked());

    artikel::Artikel a;
    a.ArtNr = "K1";
    a.VK = "100,00";
    dialogs().expectMsgBox(kMeldung);
    EXPECT_EQ(f.ArtikelInZeileUebernehmen(a, 0), ABRGForm::Artikeluebergabe::KeinSteuersatz);
    einstellungenAbbrechen();
    EXPECT_EQ(f.E[0]->text(), "");
    EXPECT_EQ(f.ArtNr[0]->text(), "");

    zeile(f, 0, "1", "119,00", "Pumpe");
    dialogs().expectMsgBox(kMeldung);
    f.NettoButton->click();
    einstellungenAbbrechen();
    EXPECT_TRUE(f.BruttoButton->isChecked());
    EXPECT_EQ(f.E[0]->text(), "119,00");
    EXPECT_EQ(f.S[0]->text(), "1");
    EXPECT_EQ(f.statusText(), kKeinSteuersatz);
}
