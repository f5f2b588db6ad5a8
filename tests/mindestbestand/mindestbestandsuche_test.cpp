// The minimum-stock window as a person uses it: opening from the control centre, the list, a
// shown position and a "mehrere" row, the search, deletion and the two printouts.
#include "app/ui/startform.h"
#include "common/amount.h"
#include "common/belegwerk_ctrl.h"
#include "common/tabellen.h"
#include "common/ui/margenrechner.h"
#include "lager/ui/lgartikelbearbeiten.h"
#include "lager/ui/lgartikelsuche.h"
#include "lager/ui/wareneingangsernr.h"
#include "lager/ui/wareneingangstueck.h"
#include "mindestbestand/lagerpositionen.h"
#include "mindestbestand/ui/mindestbestandsuche.h"
#include "support/beispieldaten.h"
#include "support/fixture.h"
#include "support/listenpruefung.h"
#include "support/margenrechnen.h"
#include "support/recording_printing.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

using platform::MsgResult;

namespace {

QString stock(const QString& nr, const QString& art, const QString& bestand, const QString& min,
              const QString& einzel = "0") {
    return beispiel::lagerzeile(nr, art, bestand, min, einzel);
}

class Bestandsanzeige : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        Belegwerk_Ctrl::resetAll();
        writeDefaultConfig();
        StartForm::KonfigbefundZeigen(Belegwerk_Ctrl::ConfigLesen()); // the control centre, loaded
    }
    void TearDown() override {
        BelegwerkTest::TearDown();
        Belegwerk_Ctrl::resetAll();
    }
    void lagerSchreiben(const QStringList& zeilen) {
        beispiel::tabelleSchreiben(dataDir(), tabellen::LagerArtikel, zeilen);
    }
    // Three cable positions (two below their minimum) and three pieces of the switch, minimum 5.
    void beispielLager() {
        artikel::LagerArtikel kabel = beispiel::kabelLager();
        kabel.Lagerbestand = "2";
        kabel.Notizen = "erste Zeile\r\nzweite Zeile";
        kabel.EK2 = "6,90";
        artikel::LagerArtikel voll = beispiel::kabelLager();
        voll.LagerNr = "#01004";
        QStringList z = {beispiel::zeile(kabel)};
        for (int i = 2; i <= 3; ++i) {
            artikel::LagerArtikel s =
                beispiel::switchStueck("#0100" + QString::number(i), "SN-" + QString::number(i));
            s.MindestMenge = "5";
            z << beispiel::zeile(s);
        }
        z << beispiel::zeile(voll) << stock("#01005", "ABC00005", "1", "3");
        artikel::LagerArtikel letztes = beispiel::switchStueck("#01006", "SN-6");
        letztes.MindestMenge = "5";
        letztes.EANNr = "4000000000006";
        letztes.Artikelstatus = "Warenausgang am 10.06.2026 - Menge: 1";
        z << beispiel::zeile(letztes);
        lagerSchreiben(z);
    }
    MindestbestandSuche& oeffnen() {
        forms::get<StartForm>().Command22_Click();
        return forms::get<MindestbestandSuche>();
    }
    // The window with #01001 open for editing in the stock item editor, changed and not saved.
    MindestbestandSuche& mitGeaendertemArtikel() {
        beispielLager();
        beispielArtikel();
        auto& f = oeffnen();
        waehlen(f, 0); // #01001
        f.Command8->click();
        editor().B1->setText("getippt");
        return f;
    }
    static QStringList spalte(const MindestbestandSuche& f, int k) {
        QStringList s;
        for (int i = 0; i < f.Suchergebnis2->topLevelItemCount(); ++i)
            s << f.Suchergebnis2->topLevelItem(i)->text(k);
        return s;
    }
    static void waehlen(MindestbestandSuche& f, int row) {
        f.Suchergebnis2->setCurrentItem(f.Suchergebnis2->topLevelItem(row));
        f.Suchergebnis2_Click();
    }
    // The articles of the sample stock: the cable (quantity) and the switch (single items, the
    // second VAT rate).
    void beispielArtikel() {
        artikel::Artikel sw = beispiel::netzwerkSwitch();
        sw.MWST2_Check = "1";
        beispiel::tabelleSchreiben(dataDir(), QList<artikel::Artikel>{beispiel::kabel(), sw});
    }
    QString lagerPfad() const { return dataDir() + tabellen::LagerArtikel; }
    static LGArtikelbearbeiten& editor() { return forms::get<LGArtikelbearbeiten>(); }
    // The stock centre opened for goods receipt with the cable found and chosen, as this window's
    // neighbour whose receipt question may wait.
    static LGArtikelSuche& zentrumMitKabel() {
        LGArtikelSuche::WareneingangOeffnen();
        auto& zentrum = forms::get<LGArtikelSuche>();
        zentrum.Kat->setText("ABC");
        zentrum.Command5_Click();
        zentrum.Suchergebnis->setCurrentItem(zentrum.Suchergebnis->topLevelItem(0));
        zentrum.Suchergebnis_Click();
        return zentrum;
    }
    // Answers the receipt dialog that the next command opens.
    template <class Dialog> static void gleichAntworten(std::function<void(Dialog&)> ausfuellen) {
        QTimer::singleShot(0, [ausfuellen] {
            auto& d = forms::get<Dialog>();
            ASSERT_TRUE(d.isFormLoaded());
            // No second receipt or edit while the dialog waits.
            EXPECT_FALSE(forms::get<MindestbestandSuche>().Command1->isEnabled());
            EXPECT_FALSE(forms::get<MindestbestandSuche>().Command8->isEnabled());
            ausfuellen(d);
            d.OKButton_Click();
        });
    }
};

} // namespace

TEST_F(Bestandsanzeige, OpensFromTheControlCentreWithTheListAndNothingShown) {
    beispielLager();
    auto& f = forms::get<MindestbestandSuche>();
    f.Wareneingang = true;
    f.bearbeiten = true;
    f.Auswahl2 = true;
    oeffnen();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Bestandsanzeige");
    EXPECT_EQ(spalte(f, 0), QStringList({"#01001", "mehrere", "#01005"}));
    EXPECT_EQ(spalte(f, 1), QStringList({"ABC00001", "NET50302", "ABC00005"}));
    EXPECT_EQ(spalte(f, 6), QStringList({"2", "3", "1"}));
    EXPECT_EQ(spalte(f, 5), QStringList({"5", "5", "3"}));
    EXPECT_EQ(spalte(f, 4), QStringList({"10,00", "100,00", "10,00"}));
    EXPECT_FALSE(f.Auswahl2);
    EXPECT_FALSE(f.bearbeiten);
    EXPECT_TRUE(f.Wareneingang); // the load leaves it
    for (QWidget* w : std::initializer_list<QWidget*>{f.LagerNr, f.Kat, f.Lagerbestand, f.EK1, f.aktEK, f.VK,
                                                      f.Notizen, f.label(1), f.label(33), f.Shape1,
                                                      f.Command5, f.Command9, f.Suchergebnis, f.Einzel_Check})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_FALSE(f.label(31)->isHidden());
    EXPECT_FALSE(f.Command8->isHidden());
    EXPECT_FALSE(f.Artikeldruck->isEnabled());
    EXPECT_EQ(f.statusText(), "Status");
    // The control centre counts the same rows.
    forms::get<StartForm>().MindestbestandZaehlen();
    EXPECT_EQ(forms::get<StartForm>().Label20->text(), "3 Artikel");

    // A second press changes nothing: the list is not built again.
    lagerSchreiben({});
    oeffnen();
    EXPECT_EQ(f.Suchergebnis2->topLevelItemCount(), 3);
    f.Command2_Click(); // "aktualisieren" builds it from the table
    EXPECT_EQ(f.Suchergebnis2->topLevelItemCount(), 0);
}

TEST_F(Bestandsanzeige, ClickShowsThePositionOrTheArticleOfAMehrereRow) {
    beispielLager();
    auto& f = oeffnen();
    waehlen(f, 0);
    EXPECT_TRUE(f.Auswahl2);
    EXPECT_EQ(f.LagerNr->text(), "#01001");
    EXPECT_EQ(f.Kat->text(), "ABC");
    EXPECT_EQ(f.ArtikelNr->text(), "00001");
    EXPECT_EQ(f.Lagerbestand->text(), "2");
    EXPECT_EQ(f.LagerOrt->text(), "Halle 1");
    EXPECT_EQ(f.EK2->text(), "6,90");
    EXPECT_EQ(f.Notizen->toPlainText(), "erste Zeile\nzweite Zeile");
    EXPECT_EQ(f.statusText(), "Status des Artikels: Wareneingang am 02.06.2026");
    EXPECT_FALSE(f.Einzel_Check->isChecked());
    for (QLineEdit* e : {f.LagerNr.data(), f.Kat.data(), f.ArtikelNr.data(), f.Bezeichnung.data()})
        EXPECT_FALSE(e->isEnabled());
    EXPECT_TRUE(f.EK1->isHidden());
    EXPECT_FALSE(f.Lagerbestand->isHidden());
    EXPECT_FALSE(f.label(32)->isHidden());
    EXPECT_FALSE(f.Command9->isHidden());
    EXPECT_EQ(f.Command5->text(), "Neue Suche");
    EXPECT_TRUE(f.Command5->isHidden());
    EXPECT_TRUE(f.Artikeldruck->isEnabled());

    // "EK anzeigen" shows the prices until the next click.
    f.Command9_Click();
    EXPECT_FALSE(f.EK1->isHidden());
    EXPECT_FALSE(f.aktEK->isHidden());

    waehlen(f, 1);
    EXPECT_TRUE(f.EK1->isHidden());
    EXPECT_TRUE(f.aktEK->isHidden());
    EXPECT_EQ(f.LagerNr->text(), "mehrere");
    EXPECT_EQ(f.Lagerbestand->text(), "3");
    EXPECT_EQ(f.LagerOrt->text(), "-------");
    EXPECT_EQ(f.Lagerplatz->text(), "-------");
    EXPECT_EQ(f.SerNr->text(), "---------------");
    EXPECT_EQ(f.IMEINr->text(), "---------------");
    EXPECT_EQ(f.EANNr->text(), "4000000000006"); // the last piece in the table
    EXPECT_EQ(f.statusText(), "Status des Artikels: Warenausgang am 10.06.2026 - Menge: 1");
    EXPECT_TRUE(f.Einzel_Check->isChecked());
    EXPECT_TRUE(f.Command8->isHidden());
    EXPECT_FALSE(f.LGArtikel_löschen->isVisible());
    // Nothing of the cable stays behind in the boxes the pieces leave empty.
    EXPECT_TRUE(f.Notizen->toPlainText().isEmpty());
    EXPECT_TRUE(f.EK2->text().isEmpty());

    waehlen(f, 2);
    EXPECT_FALSE(f.Command8->isHidden());
    EXPECT_TRUE(f.LGArtikel_löschen->isVisible());

    // A position gone from the table since the list was built: every box is empty.
    lagerSchreiben({});
    waehlen(f, 0);
    EXPECT_TRUE(f.LagerNr->text().isEmpty());
    EXPECT_TRUE(f.B1->text().isEmpty());
    EXPECT_TRUE(f.positionsstatus().isEmpty());
}

TEST_F(Bestandsanzeige, AClickIntoAnEmptyListOrBesideTheRowsRunsTheClickToo) {
    lagerSchreiben({});
    auto& f = oeffnen();
    ASSERT_EQ(f.Suchergebnis2->topLevelItemCount(), 0);
    QTest::mouseClick(f.Suchergebnis2->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(f.Auswahl2);
    for (QLineEdit* e : {f.LagerNr.data(), f.Kat.data(), f.ArtikelNr.data(), f.Bezeichnung.data()}) {
        EXPECT_FALSE(e->isHidden()) << e->objectName().toStdString();
        EXPECT_TRUE(e->isEnabled()) << e->objectName().toStdString();
    }
    EXPECT_EQ(f.label(3)->text(), "Bezeichnung");
    EXPECT_EQ(f.Command5->text(), "Neue Suche");
    EXPECT_FALSE(f.Artikeldruck->isEnabled()); // no row, nothing read

    // Beside the rows the selected row is shown; on a row, that row.
    beispielLager();
    f.Command2_Click();
    ASSERT_EQ(f.Suchergebnis2->topLevelItemCount(), 3);
    f.Suchergebnis2->setCurrentItem(f.Suchergebnis2->topLevelItem(2));
    const QPoint daneben(20, f.Suchergebnis2->viewport()->height() - 5);
    ASSERT_EQ(f.Suchergebnis2->itemAt(daneben), nullptr);
    QTest::mouseClick(f.Suchergebnis2->viewport(), Qt::LeftButton, {}, daneben);
    EXPECT_EQ(f.LagerNr->text(), "#01005");
    QTest::mouseClick(f.Suchergebnis2->viewport(), Qt::LeftButton, {},
                      f.Suchergebnis2->visualItemRect(f.Suchergebnis2->topLevelItem(0)).center());
    EXPECT_EQ(f.LagerNr->text(), "#01001");
}

TEST_F(Bestandsanzeige, AfterAClickBesideTheRowsTheButtonsActOnTheShownRow) {
    beispielLager();
    auto& f = oeffnen();
    ASSERT_EQ(f.Suchergebnis2->topLevelItemCount(), 3);
    QWidget* v = f.Suchergebnis2->viewport();
    const QPoint daneben(20, v->height() - 5);
    ASSERT_EQ(f.Suchergebnis2->itemAt(daneben), nullptr);
    const int zeile = spalte(f, 0).indexOf("#01005");
    ASSERT_GE(zeile, 0);
    QTest::mouseClick(v, Qt::LeftButton, {},
                      f.Suchergebnis2->visualItemRect(f.Suchergebnis2->topLevelItem(zeile)).center());
    QTest::mouseClick(v, Qt::LeftButton, {}, daneben);
    EXPECT_EQ(f.LagerNr->text(), "#01005");
    // A second click beside the rows shows the same position again.
    QTest::mouseClick(v, Qt::LeftButton, {}, daneben);
    EXPECT_EQ(f.LagerNr->text(), "#01005");
    EXPECT_EQ(f.ArtikelNr->text(), "00005");

    f.Command8->click(); // "bearbeiten"
    ASSERT_TRUE(editor().isVisible());
    EXPECT_EQ(editor().LagerNr->text(), "#01005");
}

TEST_F(Bestandsanzeige, ArrowKeysShowTheNextRowAndHeadersSortInTurn) {
    beispielLager();
    auto& f = oeffnen();
    waehlen(f, 0);
    f.Suchergebnis2->setFocus();
    QTest::keyClick(f.Suchergebnis2, Qt::Key_Down);
    EXPECT_EQ(f.LagerNr->text(), "mehrere");
    QTest::keyClick(f.Suchergebnis2, Qt::Key_End);
    EXPECT_EQ(f.LagerNr->text(), "mehrere"); // other keys move without showing

    f.Suchergebnis2_ColumnClick(1);
    EXPECT_EQ(spalte(f, 0), QStringList({"#01001", "#01005", "mehrere"}));
    f.Suchergebnis2_ColumnClick(7);
    EXPECT_EQ(spalte(f, 6), QStringList({"3", "2", "1"})); // the next click sorts descending
    f.Suchergebnis2_ColumnClick(5);
    EXPECT_EQ(spalte(f, 4), QStringList({"10,00", "10,00", "100,00"})); // as text
    // A list sorted ascending stays so when it is built again.
    f.Command2_Click();
    EXPECT_EQ(spalte(f, 4), QStringList({"10,00", "10,00", "100,00"}));
}

TEST_F(Bestandsanzeige, EnterInASearchBoxResetsThenSearches) {
    beispielLager();
    auto& f = oeffnen();
    waehlen(f, 0);
    f.Bezeichnung->setEnabled(true); // as after a click that showed no position
    f.Bezeichnung->setText("switch");
    QTest::keyClick(f.Bezeichnung, Qt::Key_Return);
    // First Enter: the reset for a new search.
    EXPECT_FALSE(f.Auswahl2);
    EXPECT_TRUE(f.Bezeichnung->text().isEmpty());
    EXPECT_EQ(f.label(3)->text(), "Suchtext");
    EXPECT_TRUE(f.Lagerbestand->isHidden());
    EXPECT_TRUE(f.Lagerbestand->text().isEmpty());
    EXPECT_EQ(f.B1->text(), "Installationskabel NYM-J 3x1,5"); // hidden, not emptied
    EXPECT_FALSE(f.LagerNr->isHidden());
    EXPECT_TRUE(f.Command9->isHidden());
    EXPECT_EQ(f.Command5->text(), "Suchen");
    EXPECT_TRUE(f.Artikeldruck->isEnabled());
    EXPECT_EQ(f.Suchergebnis2->topLevelItemCount(), 3); // the list stays

    f.Bezeichnung->setText("SWITCH");
    QTest::keyClick(f.Bezeichnung, Qt::Key_Return);
    EXPECT_EQ(spalte(f, 0), QStringList({"#01002", "#01003", "#01006"}));
    EXPECT_EQ(f.statusText(), "Suche beendet.");
    EXPECT_FALSE(f.Artikeldruck->isEnabled());

    f.Bezeichnung->clear();
    f.Command5_Click();
    EXPECT_EQ(f.Suchergebnis2->topLevelItemCount(), 0);
    EXPECT_EQ(f.statusText(), "suche Lagerartikel...");
}

TEST_F(Bestandsanzeige, DeletionAsksRefillsTheListAndRecountsTheControlCentre) {
    beispielLager();
    auto& f = oeffnen();
    auto& hub = forms::get<StartForm>();
    hub.MindestbestandZaehlen();
    EXPECT_EQ(hub.Label20->text(), "3 Artikel");
    waehlen(f, 0);
    dialogs().expectMsgBox("LagerArtikel #01001 wirklich löschen?", MsgResult::No);
    f.LGArtikel_löschen->trigger();
    EXPECT_EQ(dialogs().boxes().back().title, "LagerArtikel wirklich löschen?");
    EXPECT_EQ(f.Suchergebnis2->topLevelItemCount(), 3);

    dialogs().expectMsgBox("LagerArtikel #01001 wirklich löschen?", MsgResult::Yes);
    f.LGArtikel_löschen->trigger();
    EXPECT_EQ(f.statusText(), "Lagerartikel #01001ordnungsgemäß gelöscht!");
    // Every remaining position, also those at or above their minimum.
    EXPECT_EQ(spalte(f, 0), QStringList({"#01002", "#01003", "#01004", "#01005", "#01006"}));
    EXPECT_EQ(hub.Label20->text(), "2 Artikel");
    EXPECT_TRUE(readText(dataDir() + tabellen::LagerArtikel).endsWith("\r\n\r\n"));
    EXPECT_EQ(f.LagerNr->text(), "#01001"); // still shown
}

TEST_F(Bestandsanzeige, NothingIsDeletedWithoutAShownPosition) {
    beispielLager();
    auto& f = oeffnen();
    const QByteArray vorher = readBytes(dataDir() + tabellen::LagerArtikel);
    f.LGArtikel_löschen->trigger(); // no row clicked: no question
    // A click without a selected row shows no position, so there is no key.
    f.Suchergebnis2->clearSelection();
    f.Suchergebnis2_Click();
    f.LGArtikel_löschen->trigger();
    EXPECT_TRUE(dialogs().boxes().empty());
    EXPECT_EQ(readBytes(dataDir() + tabellen::LagerArtikel), vorher);
}

TEST_F(Bestandsanzeige, PrintsTheListItShows) {
    beispielLager();
    auto& f = oeffnen();
    platform::PrintChoice ok;
    ok.accepted = true;
    ok.copies = 1;
    dialogs().expectPrintDialog(ok);
    f.aktSuchergebnis->trigger();
    EXPECT_EQ(f.statusText(), "Suchergbnis wurde ausgedruckt.");
    const auto& job = testsupport::recordingPrinting().lastJob();
    EXPECT_TRUE(job.find("Datum: 15.06.2026, Uhrzeit: 10:00 Uhr"));
    EXPECT_TRUE(job.find("mehrere"));
    EXPECT_TRUE(job.find("330,00")); // 2 × 10,00 + 3 × 100,00 + 1 × 10,00
}

TEST_F(Bestandsanzeige, DataSheetPrintsThePositionsOwnStatus) {
    ASSERT_TRUE(QFile::copy(":/programmordner/Artikeldaten.rtf", dataDir() + "Artikeldaten.rtf"));
    beispielLager();
    auto& f = oeffnen();
    waehlen(f, 0);
    platform::PrintChoice ok;
    ok.accepted = true;
    ok.copies = 1;
    for (int mal = 0; mal < 2; ++mal) {
        dialogs().expectMsgBox("Wollen Sie Bezugsquellen und EK-Preis mit ausdrucken?", MsgResult::Yes);
        dialogs().expectPrintDialog(ok);
        f.Artikeldruck->trigger();
        EXPECT_EQ(f.statusText(), "Artikeldaten wurden gedruckt!");
        const QString alles = testsupport::recordingPrinting().lastJob().texts().join("\n");
        // Also the second time, when the status bar tells of the first printout.
        EXPECT_TRUE(alles.contains("Status des Artikels: Wareneingang am 02.06.2026")) << mal;
        EXPECT_FALSE(alles.contains("Artikeldaten wurden gedruckt!"));
        EXPECT_TRUE(alles.contains("#01001, ABC00001"));
        EXPECT_TRUE(alles.contains("Lagerbestand: 2"));
        EXPECT_TRUE(alles.contains("Elektro Großhandel"));
    }
    EXPECT_GE(f.Zeile, 0);
}

TEST_F(Bestandsanzeige, TheCloseBoxEndsTheReceiptModeOnly) {
    beispielLager();
    auto& f = oeffnen();
    f.Command1_Click();
    EXPECT_TRUE(f.Wareneingang);
    EXPECT_FALSE(f.bearbeiten);
    f.Command8_Click();
    EXPECT_FALSE(f.Wareneingang);
    EXPECT_TRUE(f.bearbeiten);
    f.Wareneingang = true;
    f.close();
    EXPECT_FALSE(f.isFormLoaded());
    EXPECT_FALSE(f.Wareneingang);
    EXPECT_TRUE(f.bearbeiten); // an editor left open still saves the edit started here
    oeffnen();
    EXPECT_FALSE(f.bearbeiten);
}

TEST_F(Bestandsanzeige, SingleItemReceiptFromAMehrereRowAppendsANewPiece) {
    beispielLager();
    beispielArtikel();
    const QByteArray vorher = readBytes(lagerPfad());
    auto& f = oeffnen();
    waehlen(f, 1); // "mehrere" of the switch
    gleichAntworten<WareneingangSerNr>([](WareneingangSerNr& d) {
        EXPECT_EQ(d.EAN->text(), "4012345000024"); // the article's
        EXPECT_EQ(d.ComboEK->count(), 1);
        EXPECT_EQ(d.ComboEK->itemText(0), "70,00");
        d.SerNr->setText("SN-9");
    });
    f.Command1_Click();
    EXPECT_TRUE(f.Wareneingang);
    EXPECT_FALSE(f.bearbeiten);
    auto& ed = editor();
    ASSERT_TRUE(ed.isVisible());
    EXPECT_TRUE(ed.Einzelartikel);
    EXPECT_TRUE(ed.bearbeitet);
    EXPECT_EQ(ed.LagerNr->text(), "Lagernummer");
    EXPECT_EQ(ed.Lagerbestand->text(), "1");
    EXPECT_FALSE(ed.Lagerbestand->isEnabled());
    EXPECT_EQ(ed.MindestMenge->text(), "5"); // the article's last piece
    EXPECT_TRUE(ed.LagerOrt->text().isEmpty());
    EXPECT_TRUE(ed.MWST2_Check->isChecked()); // the article's second rate
    EXPECT_TRUE(ed.Command8->isHidden());
    EXPECT_TRUE(f.Command1->isEnabled());

    ed.Command5_Click();
    EXPECT_EQ(ed.LagerNr->text(), "#01007");
    // The table keeps its bytes and gains the new piece at its end.
    const QByteArray nachher = readBytes(lagerPfad());
    ASSERT_TRUE(nachher.startsWith(vorher));
    const QString neu = QString::fromLatin1(nachher.mid(vorher.size()));
    ASSERT_TRUE(neu.endsWith("\r\n"));
    const auto l = artikel::LagerArtikel::fromLine(neu.chopped(2));
    EXPECT_EQ(l.LagerNr, "#01007");
    EXPECT_EQ(l.ArtNr, "NET50302");
    EXPECT_EQ(l.SerNr, "SN-9");
    EXPECT_EQ(l.MWST2_Check, "1");
    EXPECT_TRUE(l.Einzel_Check);
    EXPECT_EQ(l.aktEK, "70,00");
    EXPECT_EQ(l.Artikelstatus, "Wareneingang am 15.06.2026");
    // The list shows the new state only after "aktualisieren"; the control centre counts at once.
    EXPECT_EQ(f.Suchergebnis2->topLevelItem(1)->text(6), "3");
    f.Command2_Click();
    EXPECT_EQ(f.Suchergebnis2->topLevelItem(1)->text(6), "4");
}

TEST_F(Bestandsanzeige, QuantityReceiptRaisesTheStoredPosition) {
    beispielLager();
    beispielArtikel();
    auto& f = oeffnen();
    waehlen(f, 0); // #01001, stock 2
    f.move(300, 200);
    gleichAntworten<WareneingangStück>([](WareneingangStück& d) {
        // The prices the window shows for the position: 6,50 and 6,90.
        EXPECT_EQ(d.ComboEK->count(), 2);
        EXPECT_EQ(d.ComboEK->itemText(1), "6,90");
        // The dialog opens over the window that asks (in its middle, as far as the screen lets it).
        EXPECT_TRUE(forms::get<MindestbestandSuche>().frameGeometry().contains(d.frameGeometry()));
        d.Stück->setText("2,5");
    });
    f.Command1->click();
    auto& ed = editor();
    EXPECT_EQ(ed.LagerNr->text(), "#01001");
    EXPECT_EQ(ed.Lagerbestand->text(), "4,5");
    EXPECT_FALSE(ed.Einzelartikel);
    EXPECT_TRUE(ed.bearbeitet);
    const QStringList vorher = readText(lagerPfad()).split("\r\n");
    ASSERT_TRUE(ed.LagerartikelSpeichern());
    const QStringList nachher = readText(lagerPfad()).split("\r\n");
    // The position replaced in place, every other line as it was.
    ASSERT_EQ(nachher.size(), vorher.size());
    EXPECT_EQ(nachher.mid(1, vorher.size() - 1), vorher.mid(1));
    const auto l = artikel::LagerArtikel::fromLine(nachher[0]);
    EXPECT_EQ(l.Lagerbestand, "4,5");
    EXPECT_EQ(l.aktEK, "6,50");
    EXPECT_EQ(l.Artikelstatus, "Wareneingang am 15.06.2026");
}

TEST_F(Bestandsanzeige, AQuantityIntoAnEmptyStockCountsFromZero) {
    beispielArtikel();
    lagerSchreiben({stock("#01001", "ABC00001", "", "3")});
    auto& f = oeffnen();
    waehlen(f, 0);
    gleichAntworten<WareneingangStück>([](WareneingangStück& d) { d.Stück->setText("2"); });
    f.Command1_Click();
    EXPECT_EQ(editor().Lagerbestand->text(), "2");
}

TEST_F(Bestandsanzeige, ACancelledReceiptFillsNothing) {
    beispielLager();
    beispielArtikel();
    auto& f = oeffnen();
    waehlen(f, 0);
    QTimer::singleShot(0, [] { forms::unload<WareneingangStück>(); });
    f.Command1_Click();
    EXPECT_FALSE(forms::isLoaded<LGArtikelbearbeiten>());
    EXPECT_TRUE(f.Wareneingang);
    EXPECT_FALSE(forms::get<WareneingangStück>().Abbruch);
    EXPECT_TRUE(f.Command1->isEnabled());

    // Without a shown position there is no receipt at all, but the mode is set.
    f.Wareneingang = false;
    f.Command5_Click(); // the reset: nothing shown
    f.Command1_Click();
    EXPECT_TRUE(f.Wareneingang);
    EXPECT_FALSE(forms::isLoaded<WareneingangStück>());
    EXPECT_FALSE(forms::isLoaded<LGArtikelbearbeiten>());
}

TEST_F(Bestandsanzeige, EditOpensExactlyTheSelectedPositionAndSavesIt) {
    beispielLager();
    // Another position mentions #01002 in its description: only #01002 itself is opened.
    QString fremd = beispiel::mitFeld(stock("#01009", "ABC00009", "9", "1"), 12, "Ersatz für #01002");
    QStringList zeilen = readText(lagerPfad()).split("\r\n");
    zeilen.insert(zeilen.size() - 1, fremd);
    writeText(lagerPfad(), zeilen.join("\r\n"));
    auto& f = oeffnen();
    f.Command5_Click(); // reset, then search the switch's pieces
    f.Bezeichnung->setText("switch");
    f.Command5_Click();
    ASSERT_EQ(spalte(f, 0), QStringList({"#01002", "#01003", "#01006"}));
    waehlen(f, 0);
    f.Command8_Click();
    EXPECT_TRUE(f.bearbeiten);
    EXPECT_FALSE(f.Wareneingang);
    auto& ed = editor();
    ASSERT_TRUE(ed.isVisible());
    EXPECT_EQ(ed.LagerNr->text(), "#01002");
    EXPECT_EQ(ed.SerNr->text(), "SN-2");
    EXPECT_FALSE(ed.bearbeitet);
    EXPECT_TRUE(ed.Command8->isHidden());
    EXPECT_EQ(ed.statusText(), "Wareneingang am 02.06.2026");
    // A single item's quantities are locked.
    for (QLineEdit* e : {ed.Lagerbestand.data(), ed.MindestMenge.data(), ed.SollMenge.data()})
        EXPECT_FALSE(e->isEnabled()) << e->objectName().toStdString();

    ed.LagerOrt->setText("Halle 2");
    const QStringList vorher = readText(lagerPfad()).split("\r\n");
    ASSERT_TRUE(ed.LagerartikelSpeichern());
    const QStringList nachher = readText(lagerPfad()).split("\r\n");
    ASSERT_EQ(nachher.size(), vorher.size());
    const auto l = artikel::LagerArtikel::fromLine(nachher[1]);
    EXPECT_EQ(l.LagerNr, "#01002");
    EXPECT_EQ(l.LagerOrt, "Halle 2");
    EXPECT_EQ(l.Artikelstatus, "Letzte Änderung am 15.06.2026");
    EXPECT_EQ(nachher.indexOf(fremd), vorher.indexOf(fremd)); // untouched

    // A quantity position opened next has its quantities open again.
    f.Command5_Click();
    f.LagerNr->setText("#01001");
    f.Command5_Click();
    waehlen(f, 0);
    f.Command8_Click();
    EXPECT_EQ(ed.LagerNr->text(), "#01001");
    for (QLineEdit* e : {ed.Lagerbestand.data(), ed.MindestMenge.data(), ed.SollMenge.data()})
        EXPECT_TRUE(e->isEnabled()) << e->objectName().toStdString();

    // "Abbrechen" closes the editor with the window.
    f.Command7_Click();
    EXPECT_FALSE(forms::isLoaded<LGArtikelbearbeiten>());
    EXPECT_FALSE(f.bearbeiten);
}

TEST_F(Bestandsanzeige, WithoutASelectedRowNothingIsOpened) {
    beispielLager();
    auto& f = oeffnen();
    waehlen(f, 0);
    f.Suchergebnis2->clearSelection();
    f.Command8_Click();
    EXPECT_TRUE(f.bearbeiten);
    EXPECT_FALSE(forms::isVisible<LGArtikelbearbeiten>());
    f.Command1_Click();
    EXPECT_FALSE(forms::isLoaded<WareneingangStück>());
    EXPECT_FALSE(forms::isLoaded<WareneingangSerNr>());
}

// "bearbeiten" opens the editor beside the window where the screen has room; the window stays.
TEST_F(Bestandsanzeige, TheEditorOpensBesideTheWindow) {
    beispielLager();
    auto& f = oeffnen();
    waehlen(f, spalte(f, 0).indexOf("#01005"));
    // Mostly off the left edge, so that the screen has room on its right (a 1280 px screen too).
    f.move(100 - f.frameGeometry().width(), 20);
    const QRect vorher = f.geometry();
    f.Command8->click();
    ASSERT_TRUE(editor().isVisible());
    EXPECT_GT(editor().geometry().left(), f.geometry().right());
    EXPECT_TRUE(editor().screen()->availableGeometry().contains(editor().geometry()));
    EXPECT_EQ(f.geometry(), vorher);
    EXPECT_TRUE(f.isVisible());
}

// The stock centre covers the control centre, so a person minimizes it to go on, and its receipt
// question goes with it. Asked for another receipt here, the notice names the question and its
// window, and both come back out of the taskbar, the question in front to be answered.
TEST_F(Bestandsanzeige, AWaitingQuestionComesBackWithItsMinimizedWindow) {
    beispielLager();
    beispielArtikel();
    auto& f = oeffnen();
    auto& zentrum = zentrumMitKabel();

    bool gefragt = false;
    QTimer::singleShot(0, [&] {
        auto& d = forms::get<WareneingangStück>();
        zentrum.showMinimized();
        d.showMinimized();
        dialogs().expectMsgBox("„" + d.windowTitle() + "“ im Fenster „" + zentrum.windowTitle() + "“");
        waehlen(f, 0);
        f.Command1->click();
        EXPECT_FALSE(zentrum.isMinimized());
        EXPECT_TRUE(zentrum.isVisible());
        EXPECT_FALSE(d.isMinimized());
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return d.isActiveWindow(); }, 2000));
        gefragt = true;
        d.close();
    });
    zentrum.Command8->click();
    ASSERT_TRUE(gefragt);
    EXPECT_FALSE(forms::isLoaded<WareneingangStück>());
    EXPECT_FALSE(forms::isVisible<LGArtikelbearbeiten>());
}

// The stock centre and this window share the receipt dialog: a receipt asked while the other
// waits is not asked (the person is told), and each answer books on its own article and quantity.
TEST_F(Bestandsanzeige, AReceiptAskedWhileAnotherWaitsIsNotAskedAndEachBooksItsOwn) {
    beispielLager();
    beispielArtikel();
    auto& f = oeffnen();
    auto& zentrum = zentrumMitKabel();

    // This window asks first.
    waehlen(f, 0); // #01001, stock 2
    bool gefragt = false;
    QTimer::singleShot(0, [&] {
        auto& d = forms::get<WareneingangStück>();
        d.Stück->setText("3");
        dialogs().expectMsgBox("Eine Frage wartet noch auf Ihre Antwort");
        zentrum.Command8->click();
        EXPECT_EQ(d.Stück->text(), "3");
        EXPECT_TRUE(d.isVisible());
        gefragt = true;
        d.OKButton->click();
    });
    f.Command1->click();
    ASSERT_TRUE(gefragt);
    EXPECT_EQ(editor().LagerNr->text(), "#01001");
    EXPECT_EQ(editor().Lagerbestand->text(), "5");

    // That receipt is not saved yet: another one does not overwrite it unasked.
    QTimer::singleShot(0, [] {
        auto& d = forms::get<WareneingangStück>();
        d.Stück->setText("7");
        d.OKButton->click();
    });
    dialogs().expectMsgBox("Lagerartikel wurde geändert. Ohne speichern beenden?", MsgResult::Cancel);
    dialogs().expectMsgBox("Der Wareneingang für den Artikel ABC00001 wurde nicht gebucht");
    zentrum.Command8->click();
    EXPECT_EQ(editor().LagerNr->text(), "#01001");
    EXPECT_EQ(editor().Lagerbestand->text(), "5");
    EXPECT_TRUE(editor().bearbeitet);
    ASSERT_TRUE(editor().LagerartikelSpeichern());
    forms::unload<LGArtikelbearbeiten>();

    // The stock centre asks first.
    gefragt = false;
    QTimer::singleShot(0, [&] {
        auto& d = forms::get<WareneingangStück>();
        dialogs().expectMsgBox("Eine Frage wartet noch auf Ihre Antwort");
        waehlen(f, 0);
        f.Command1->click();
        EXPECT_FALSE(forms::isLoaded<LGArtikelbearbeiten>());
        d.Stück->setText("2");
        gefragt = true;
        d.OKButton->click();
    });
    zentrum.Command8->click();
    ASSERT_TRUE(gefragt);
    ASSERT_TRUE(forms::isLoaded<LGArtikelbearbeiten>());
    const auto gespeichert = mindestbestand::positionLesen(Belegwerk_Ctrl::DBPath, editor().LagerNr->text());
    ASSERT_TRUE(gespeichert);
    EXPECT_EQ(common::Decimal::parseOrZero(editor().Lagerbestand->text()),
              common::Decimal::parseOrZero(gespeichert->Lagerbestand) +
                  common::Decimal::parseOrZero(QString("2")));
}

// Each window's "Abbrechen" closes only the stock item editor it filled: an item the other window
// filled stays with what was typed, and nobody is asked about it.
TEST_F(Bestandsanzeige, AbbrechenClosesOnlyTheStockItemEditorThisWindowFilled) {
    auto& f = mitGeaendertemArtikel(); // filled here, "getippt" typed
    auto& zentrum = zentrumMitKabel();
    zentrum.Command7->click(); // the stock centre's "Abbrechen": no question
    EXPECT_FALSE(zentrum.isFormLoaded());
    ASSERT_TRUE(editor().isVisible());
    EXPECT_EQ(editor().B1->text(), "getippt");

    // The stock centre fills it with a position of its own ("Nein": the typed item kept as
    // stored goes, "Ja" drops it): now this window's "Abbrechen" leaves it alone.
    dialogs().expectMsgBox("Lagerartikel wurde geändert. Ohne speichern beenden?", MsgResult::Yes);
    LGArtikelSuche::BearbeitenOeffnen();
    auto& s = forms::get<LGArtikelSuche>();
    s.LagerNr->setText("#01005");
    s.Command5->click();
    ASSERT_EQ(s.Suchergebnis2->topLevelItemCount(), 1);
    s.Suchergebnis2->setCurrentItem(s.Suchergebnis2->topLevelItem(0));
    s.Suchergebnis2_Click();
    s.Command8->click(); // "bearbeiten"
    ASSERT_EQ(editor().LagerNr->text(), "#01005");
    editor().B1->setText("vom Lagercenter");
    f.Command7->click();
    EXPECT_FALSE(f.isFormLoaded());
    ASSERT_TRUE(editor().isVisible());
    EXPECT_EQ(editor().B1->text(), "vom Lagercenter");

    // Its own filler's "Abbrechen" asks first and closes it.
    dialogs().expectMsgBox("Lagerartikel wurde geändert. Ohne speichern beenden?", MsgResult::Yes);
    s.Command7->click();
    EXPECT_FALSE(forms::isLoaded<LGArtikelbearbeiten>());
    EXPECT_FALSE(s.isFormLoaded());
}

// "bearbeiten" of another position closes the margin calculator opened for the item shown; the
// other position is stored with its own price (a person who still found the calculator would
// press "Werte übernehmen" before saving).
TEST_F(Bestandsanzeige, BearbeitenOfAnotherPositionClosesTheMarginCalculator) {
    beispielLager();
    beispielArtikel();
    const auto vorher = mindestbestand::positionLesen(Belegwerk_Ctrl::DBPath, "#01001");
    ASSERT_TRUE(vorher);
    auto& f = oeffnen();
    const auto bearbeiten = [&f](const QString& lagerNr) {
        f.Command5_Click(); // reset, then search the number
        f.LagerNr->setText(lagerNr);
        f.Command5_Click();
        waehlen(f, 0);
        f.Command8->click();
    };
    bearbeiten("#01005");
    auto& ed = editor();
    ASSERT_EQ(ed.LagerNr->text(), "#01005");
    auto& m = testsupport::margeRechnen(ed.Command9, "5", "60"); // "Margen - Rechner"
    ASSERT_TRUE(m.isVisible());
    ASSERT_EQ(m.VKNetto->text(), "8,00");

    bearbeiten("#01001");
    ASSERT_EQ(ed.LagerNr->text(), "#01001");
    EXPECT_FALSE(forms::isLoaded<Margenrechner>());
    testsupport::werteUebernehmenWennOffen(m);
    ed.Command5->click(); // "Speichern"
    const auto nachher = mindestbestand::positionLesen(Belegwerk_Ctrl::DBPath, "#01001");
    ASSERT_TRUE(nachher);
    EXPECT_EQ(nachher->VK, vorher->VK);
    EXPECT_EQ(nachher->MWST2_Check, vorher->MWST2_Check);
}

// A receipt kept out by a changed item the person keeps: told, nothing written.
TEST_F(Bestandsanzeige, AReceiptKeptOutByAChangedItemIsToldAndNotBooked) {
    auto& f = mitGeaendertemArtikel();
    const QByteArray vorher = readBytes(lagerPfad());

    waehlen(f, 1); // "mehrere" of the switch: a single item
    gleichAntworten<WareneingangSerNr>([](WareneingangSerNr& d) { d.SerNr->setText("SN-9"); });
    dialogs().expectMsgBox("Lagerartikel wurde geändert. Ohne speichern beenden?", MsgResult::Cancel);
    dialogs().expectMsgBox("Der Wareneingang für den Artikel NET50302 wurde nicht gebucht");
    f.Command1->click();
    EXPECT_EQ(editor().LagerNr->text(), "#01001");
    EXPECT_EQ(editor().B1->text(), "getippt");
    EXPECT_EQ(readBytes(lagerPfad()), vorher);
    EXPECT_EQ(dialogs().pending(), 0);
}

// The item the person keeps comes to the front after the notice that the receipt was not booked,
// to be saved or dropped there: the notice, opened over this window, does not leave the focus with
// the editor as it closes. Real boxes, answered as a person answers them.
TEST_F(Bestandsanzeige, TheKeptItemIsInFrontAfterTheNotice) {
    auto& f = mitGeaendertemArtikel();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &f; }, 2000));

    dialogs().echteMeldungen();
    QStringList beantwortet;
    // Each box as it comes up: "Abbrechen" keeps the item, the notice is closed with "OK".
    QTimer antworten;
    QObject::connect(&antworten, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        beantwortet << box->windowTitle();
        for (const QString knopf : {"Abbrechen", "OK"})
            for (QAbstractButton* b : box->buttons())
                if (b->text() == knopf) {
                    b->click();
                    return;
                }
    });
    antworten.start(50);
    waehlen(f, 1); // "mehrere" of the switch: a single item
    gleichAntworten<WareneingangSerNr>([](WareneingangSerNr& d) { d.SerNr->setText("SN-9"); });
    f.Command1->click();
    antworten.stop();
    dialogs().echteMeldungen(false);
    EXPECT_EQ(beantwortet, QStringList({"Ohne speichern beenden", "Wareneingang nicht gebucht"}));
    EXPECT_EQ(editor().B1->text(), "getippt");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &editor(); }, 2000))
        << "aktiv: "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString()
                                         : std::string("keines"));
}

// The stock item editor saves the item as the filling it shows asks (a receipt as a receipt, an
// edit as an edit), whatever this window or the stock centre started since.
TEST_F(Bestandsanzeige, TheEditorSavesTheItemAsItsOwnFillingAsks) {
    const QString frage = "Lagerartikel wurde geändert. Ohne speichern beenden?";
    const struct {
        const char* fall;
        std::function<void(MindestbestandSuche&)> schritte;
        QString bestand, status;
    } faelle[] = {
        {"a receipt kept when another position is opened for editing",
         [&](MindestbestandSuche& f) {
             waehlen(f, 0); // #01001, stock 2
             gleichAntworten<WareneingangStück>([](WareneingangStück& d) { d.Stück->setText("2"); });
             f.Command1->click(); // "Wareneingang"
             waehlen(f, spalte(f, 0).indexOf("#01005"));
             dialogs().expectMsgBox(frage, MsgResult::Cancel);
             f.Command8->click(); // "bearbeiten"
         },
         "4", "Wareneingang am 15.06.2026"},
        {"an edit kept when a receipt is refused",
         [&](MindestbestandSuche& f) {
             waehlen(f, 0);
             f.Command8->click();
             editor().B1->setText("getippt");
             waehlen(f, 1); // "mehrere" of the switch
             gleichAntworten<WareneingangSerNr>([](WareneingangSerNr& d) { d.SerNr->setText("SN-9"); });
             dialogs().expectMsgBox(frage, MsgResult::Cancel);
             dialogs().expectMsgBox("wurde nicht gebucht");
             f.Command1->click();
         },
         "2", "Letzte Änderung am 15.06.2026"},
        {"an edit while the stock centre receives goods",
         [&](MindestbestandSuche& f) {
             zentrumMitKabel();
             waehlen(f, 0);
             f.Command8->click();
         },
         "2", "Letzte Änderung am 15.06.2026"},
    };
    for (const auto& c : faelle) {
        SCOPED_TRACE(c.fall);
        beispielLager();
        beispielArtikel();
        auto& f = oeffnen();
        c.schritte(f);
        auto& ed = editor();
        ASSERT_EQ(ed.LagerNr->text(), "#01001");
        ed.LagerOrt->setText("Halle 9");
        ed.Command5->click(); // "Speichern"
        EXPECT_FALSE(ed.bearbeitet);
        const auto p = mindestbestand::positionLesen(Belegwerk_Ctrl::DBPath, "#01001");
        ASSERT_TRUE(p);
        EXPECT_EQ(p->LagerOrt, "Halle 9");
        EXPECT_EQ(p->Lagerbestand, c.bestand);
        EXPECT_EQ(p->Artikelstatus.toStdString(), c.status.toStdString());
        EXPECT_EQ(dialogs().pending(), 0);
        forms::unload<LGArtikelbearbeiten>();
        forms::unload<LGArtikelSuche>();
        forms::unload<MindestbestandSuche>();
    }
}

// The stock item editor sets its button "Artikelsuche" and its quantity boxes for each filling:
// the button leads back to the stock centre only for an item the centre filled, a single item's
// minimum and target quantity are locked only for an edit from this window, and nothing this
// window does meanwhile changes them.
TEST_F(Bestandsanzeige, TheEditorSetsItsButtonsForEachFilling) {
    beispielLager();
    beispielArtikel();
    auto& f = oeffnen();
    const auto hierBearbeiten = [&] {
        f.Command5_Click(); // reset, then search the switch's first piece
        f.LagerNr->setText("#01002");
        f.Command5_Click();
        waehlen(f, 0);
        f.Command8->click(); // "bearbeiten"
    };
    const struct {
        const char* schritt;
        std::function<void()> tun;
        bool artikelsuche, mengenOffen;
    } schritte[] = {
        {"bearbeiten here", hierBearbeiten, false, false},
        {"the stock centre's edit",
         [] {
             forms::get<StartForm>().Command18->click(); // "Ware bearbeiten"
             auto& zentrum = forms::get<LGArtikelSuche>();
             QTest::keyClicks(zentrum.LagerNr, "#01002");
             zentrum.Command5->click();
             ASSERT_EQ(zentrum.Suchergebnis2->topLevelItemCount(), 1);
             testsupport::klickeZeile(zentrum.Suchergebnis2, 0);
             zentrum.Command8->click(); // "übernehmen"
         },
         true, true},
        {"Wareneingang here without a shown position",
         [&] {
             f.Command5_Click(); // reset: nothing shown
             f.Command1->click();
         },
         true, true},
        {"bearbeiten here again", hierBearbeiten, false, false},
    };
    for (const auto& s : schritte) {
        SCOPED_TRACE(s.schritt);
        s.tun();
        auto& ed = editor();
        ASSERT_TRUE(ed.isVisible());
        EXPECT_EQ(ed.LagerNr->text(), "#01002");
        EXPECT_EQ(!ed.Command8->isHidden(), s.artikelsuche);
        EXPECT_FALSE(ed.Lagerbestand->isEnabled()); // a single item
        EXPECT_EQ(ed.MindestMenge->isEnabled(), s.mengenOffen);
        EXPECT_EQ(ed.SollMenge->isEnabled(), s.mengenOffen);
    }
    EXPECT_EQ(dialogs().pending(), 0);
}
