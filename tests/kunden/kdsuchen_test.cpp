// The customer search window: search, sorting, detail view with open documents, delete, edit,
// data sheet, mail and homepage, and the history's question when the window closes.
#include "common/ui/laengstewerte.h"
#include "kunden/ui/kdsuchen.h"

#include "belege/suche/ui/abrgvorschau.h"
#include "belege/suche/ui/belegdruckdialog.h"
#include "common/belegwerk_ctrl.h"
#include "common/ui/widgets.h"
#include "kunden/kundendb.h"
#include "kunden/ui/apauswahl.h"
#include "kunden/ui/kdanlegen.h"
#include "kundenhistorie/ui/historienbefehle.h"
#include "kundenhistorie/ui/kundenhistorie_form.h"
#include "platform/shell.h"
#include "platform/wordxchange.h"
#include "support/beispieldaten.h"
#include "support/desktop_umgebung.h"
#include "support/fixture.h"
#include "support/recording_mail.h"
#include "support/recording_printing.h"
#include "support/recording_shell.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>

using platform::MsgResult;

namespace {

std::string s(const QString& text) {
    return text.toStdString();
}

// An open document of a customer of the shared samples; with a payment or a dunning date it has
// the 62 fields the payment window writes.
QString ob(const QString& code, const QString& nr, const QString& kdnr, const QString& betrag,
           const QString& rest = {}, const QString& bezahlt = {}, const QStringList& mahnungen = {}) {
    auto b = beispiel::offenerBeleg(code, nr, "01.03.2026", beispiel::huberAG());
    b.KDNr = kdnr;
    b.Betrag = betrag;
    b.Restbetrag = rest;
    b.Feldanzahl = 19; // as the posting writes it, before any payment
    if (!bezahlt.isEmpty() || !mahnungen.isEmpty()) {
        b.Summe = bezahlt;
        b.MD1 = mahnungen.value(0);
        b.MD2 = mahnungen.value(1);
        b.MD3 = mahnungen.value(2);
        b.Feldanzahl = belege::OBDatensatz::kMaxFelder;
    }
    return beispiel::zeile(b);
}

class KDsuchenTest : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        Belegwerk_Ctrl::resetAll();
        Belegwerk_Ctrl::DBPath = dataDir();
        beispiel::tabelleSchreiben(dataDir(), tabellen::Kunden,
                                   {beispiel::zeile(beispiel::huberAG()), "",
                                    beispiel::zeile(beispiel::maierKG()),
                                    beispiel::zeile(beispiel::ziegler())});
    }
    void TearDown() override {
        BelegwerkTest::TearDown();
        Belegwerk_Ctrl::resetAll();
    }

    KDsuchen& fenster() {
        auto& w = forms::get<KDsuchen>();
        w.Show();
        return w;
    }
    QStringList spalte(int c) {
        QStringList out;
        auto& w = forms::get<KDsuchen>();
        for (int i = 0; i < w.Suchergebnis->topLevelItemCount(); ++i)
            out << w.Suchergebnis->topLevelItem(i)->text(c);
        return out;
    }
    void suche(const QString& text) {
        auto& w = forms::get<KDsuchen>();
        w.KDName->setText(text);
        w.Command1->click();
    }
    // Clicks the row showing that customer number.
    void klick(const QString& nr) {
        auto& w = forms::get<KDsuchen>();
        const auto items = w.Suchergebnis->findItems(nr, Qt::MatchExactly, 0);
        ASSERT_EQ(items.size(), 1) << s(nr);
        w.Suchergebnis->setCurrentItem(items.first());
        emit w.Suchergebnis->itemClicked(items.first(), 0);
    }
    void zeigeKunde(const QString& nr) {
        suche("");
        klick(nr);
    }
};

} // namespace

TEST_F(KDsuchenTest, SearchesTheRawLinesAndEmptiesTheSearchBox) {
    auto& w = fenster();
    EXPECT_EQ(w.windowTitle(), "Kunden suchen");
    EXPECT_EQ(w.Command1->text(), "Suchen");
    EXPECT_EQ(w.Label12->text(), "Suchtext:");
    EXPECT_TRUE(w.KDName->text().isEmpty());
    EXPECT_FALSE(w.KDNr->isVisibleTo(&w));
    EXPECT_FALSE(w.KDAdresse_Drucken->isEnabled());

    suche("BURG");
    EXPECT_EQ(spalte(0), QStringList({"00101", "00102"}));
    EXPECT_EQ(spalte(1), QStringList({"Maier KG", "Ziegler GmbH"}));
    EXPECT_EQ(spalte(4), QStringList({"Hamburg", "Homburg"}));
    EXPECT_TRUE(w.KDName->text().isEmpty());
    EXPECT_EQ(w.statusText(), "Suchen beendet!");
    EXPECT_EQ(w.Command1->text(), "Suchen");

    // Enter with the emptied box lists the whole table in file order.
    QTest::keyClick(w.KDName, Qt::Key_Return);
    EXPECT_EQ(spalte(0), QStringList({"00100", "00101", "00102"}));

    suche("RG','");
    EXPECT_EQ(spalte(0), QStringList({"00101", "00102"})); // town ends in "rg"
    suche("nichts davon");
    EXPECT_EQ(w.Suchergebnis->topLevelItemCount(), 0);
}

TEST_F(KDsuchenTest, ColumnClicksSortAscendingAndDescendingInTurn) {
    auto& w = fenster();
    suche("");
    w.Suchergebnis->header()->sectionClicked(4); // "Wohnort"
    EXPECT_EQ(spalte(4), QStringList({"Hamburg", "Homburg", "Passau"}));
    w.Suchergebnis->header()->sectionClicked(1); // "Kundenname"
    EXPECT_EQ(spalte(1), QStringList({"Ziegler GmbH", "Maier KG", "Huber AG"}));
    w.Suchergebnis->header()->sectionClicked(3); // "Plz"
    EXPECT_EQ(spalte(3), QStringList({"20095", "61348", "94032"}));
    // While sorted ascending, a new search lands in sorted order.
    suche("e");
    EXPECT_EQ(spalte(3), QStringList({"20095", "61348", "94032"}));
}

TEST_F(KDsuchenTest, AClickShowsTheCustomerInDetail) {
    auto& w = fenster();
    w.Suchergebnis_Click(); // nothing searched, nothing selected: no change
    EXPECT_FALSE(w.KundeGewaehlt);
    EXPECT_FALSE(w.Briefschreiben->menuAction()->isEnabled());

    zeigeKunde("00100");
    EXPECT_TRUE(w.KundeGewaehlt);
    EXPECT_EQ(w.KDName->text(), "Huber AG");
    EXPECT_FALSE(w.KDName->isEnabled());
    // Disabled display boxes draw their values in the text colour of an enabled box.
    for (QWidget* box : {static_cast<QWidget*>(w.KDName), static_cast<QWidget*>(w.Anrede),
                         static_cast<QWidget*>(w.Vorwahl1), static_cast<QWidget*>(w.APemail1)}) {
        const QPalette& p = box->palette();
        EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Text), p.color(QPalette::Active, QPalette::Text))
            << box->objectName().toStdString();
    }
    EXPECT_EQ(w.Anrede->text(), "Firma");
    EXPECT_EQ(w.Vorwahl1->text(), "0851");
    EXPECT_EQ(w.Freitext->toPlainText(), "erste\nzweite\ndritte");
    EXPECT_EQ(w.Erfassdatum->text(), "01.02.2020");
    EXPECT_FALSE(w.Erfassdatum->isVisibleTo(&w));
    EXPECT_EQ(w.statusText(), "Kunde angelegt am: 01.02.2020");
    EXPECT_EQ(w.StatusBar1->panel(1), "15.06.2026");
    EXPECT_EQ(w.Label12->text(), "Kundenadresse:");
    EXPECT_TRUE(w.Label3->isVisibleTo(&w));
    EXPECT_EQ(w.Command1->text(), "Neue Suche");
    EXPECT_EQ(w.Command4->text(), "bearbeiten");
    for (QAction* a : {w.KDAdresse_Drucken.data(), w.KDBelege_Drucken.data(), w.Briefschreiben->menuAction()})
        EXPECT_TRUE(a->isEnabled());
    // The menu "Kundendaten drucken" is KDDrucken, with the document overview in it.
    const auto* drucken = w.findChild<QMenu*>("KDDrucken");
    ASSERT_TRUE(drucken);
    EXPECT_EQ(drucken->title(), "Kundendaten drucken");
    EXPECT_TRUE(drucken->actions().contains(w.KDBelege_Drucken.data()));

    // Address rule: filled boxes enabled with their button, empty ones disabled without.
    EXPECT_TRUE(w.email->isEnabled());
    EXPECT_TRUE(w.Command5->isVisibleTo(&w));
    EXPECT_TRUE(w.Command11->isVisibleTo(&w));
    EXPECT_FALSE(w.APemail1->isEnabled());
    EXPECT_FALSE(w.Command6->isVisibleTo(&w));
    EXPECT_TRUE(w.APemail3->isEnabled());
    EXPECT_TRUE(w.APemail3->isReadOnly());
    EXPECT_TRUE(w.Command8->isVisibleTo(&w));
    // Letter entries follow the contact names.
    EXPECT_TRUE(w.AP1->isVisible());
    EXPECT_EQ(w.AP1->text(), "Ansprechpartner Anna Huber verwenden.");
    EXPECT_FALSE(w.AP33->isVisible());

    // The next customer replaces the shown one; its empty fields empty the boxes.
    klick("00101");
    EXPECT_EQ(w.KDName->text(), "Maier KG");
    EXPECT_TRUE(w.email->text().isEmpty());
    EXPECT_FALSE(w.email->isEnabled());
    EXPECT_FALSE(w.Command5->isVisibleTo(&w));
    EXPECT_FALSE(w.AP1->isVisible());
    EXPECT_TRUE(w.Freitext->toPlainText().isEmpty());

    // "Neue Suche" searches nothing and returns to the search state.
    w.Command1->click();
    EXPECT_EQ(w.Suchergebnis->topLevelItemCount(), 0);
    EXPECT_EQ(w.Command1->text(), "Suche");
    EXPECT_FALSE(w.KundeGewaehlt);
    EXPECT_TRUE(w.KDName->isEnabled());
    EXPECT_TRUE(w.KDName->text().isEmpty());
    EXPECT_FALSE(w.Straße->isVisibleTo(&w));
    EXPECT_FALSE(w.Command5->isVisibleTo(&w));
    EXPECT_FALSE(w.KDAdresse_Drucken->isEnabled());
}

TEST_F(KDsuchenTest, UpAndDownShowTheNewlySelectedCustomer) {
    auto& w = fenster();
    zeigeKunde("00100");
    QTest::keyClick(w.Suchergebnis, Qt::Key_Down);
    EXPECT_EQ(w.KDName->text(), "Maier KG");
    QTest::keyClick(w.Suchergebnis, Qt::Key_Up);
    EXPECT_EQ(w.KDName->text(), "Huber AG");
    QTest::keyClick(w.Suchergebnis, Qt::Key_End); // only moves the selection
    EXPECT_EQ(w.KDName->text(), "Huber AG");
}

TEST_F(KDsuchenTest, UpOrDownInAnEmptyListNamesNoCustomer) {
    auto& w = fenster();
    suche("gibt es nicht"); // the search pads the number box: "0KDNr"
    QTest::keyClick(w.Suchergebnis, Qt::Key_Up);
    EXPECT_EQ(s(w.statusText()), "Suchen beendet!");
    EXPECT_FALSE(w.KundeGewaehlt);
    EXPECT_FALSE(w.KDAdresse_Drucken->isEnabled());

    // After the last listed customer is deleted the number box is empty ("00000" once searched).
    zeigeKunde("00100");
    dialogs().expectMsgBox("wirklich löschen?", MsgResult::Yes);
    w.Kdkill->trigger();
    w.Command1->click(); // "Neue Suche"
    suche("Huber");
    QTest::keyClick(w.Suchergebnis, Qt::Key_Down);
    EXPECT_EQ(s(w.statusText()), "Suchen beendet!");
    EXPECT_FALSE(w.KundeGewaehlt);
}

TEST_F(KDsuchenTest, ANumberThatIsGoneClearsTheView) {
    auto& w = fenster();
    zeigeKunde("00100");
    beispiel::tabelleSchreiben(dataDir(), {beispiel::maierKG()});
    klick("00100");
    EXPECT_FALSE(w.KundeGewaehlt);
    EXPECT_TRUE(w.KDName->text().isEmpty());
    EXPECT_TRUE(w.KDName->isEnabled());
    EXPECT_TRUE(w.Straße->text().isEmpty());
    EXPECT_FALSE(w.Straße->isVisibleTo(&w));
    EXPECT_FALSE(w.AP1->isVisible() && w.Briefschreiben->menuAction()->isEnabled());
    EXPECT_FALSE(w.KDAdresse_Drucken->isEnabled());
    EXPECT_TRUE(w.statusText().contains("00100"));
    // Nothing acts on the cleared view.
    w.Command4->click();
    EXPECT_FALSE(forms::isLoaded<KDanlegen>());

    // Two lines with one number: the later one is shown.
    beispiel::tabelleSchreiben(dataDir(), {beispiel::kunde("00100", "Alt"), beispiel::kunde("00100", "Neu")});
    suche("");
    w.Suchergebnis->setCurrentItem(w.Suchergebnis->topLevelItem(0));
    w.Suchergebnis_Click();
    EXPECT_EQ(w.KDName->text(), "Neu");
}

TEST_F(KDsuchenTest, TheCustomersOpenDocumentsAndTheirSums) {
    beispiel::tabelleSchreiben(
        dataDir(), tabellen::OffeneBelege,
        {beispiel::zeile(beispiel::teilbezahlteRechnung()), ob("GS", "0003/2026", "00100", "-20,00"),
         ob("AB", "0044/2026", "001000", "999,00"),
         ob("RG", "0011/2026", "00100", "50,00", "49,995", "", {"01.04.2026", "01.05.2026", "01.06.2026"}),
         ob("RG", "0010/2026", "00100", "10,00", "10,00", "", {"", "01.05.2026"}),
         ob("LS", "0007/2026", "00100", "30,10"), ob("AB", "0005/2026", "00101", "7,00")});
    auto& w = fenster();
    zeigeKunde("00100");
    ASSERT_TRUE(w.Suchergebnis2->isVisibleTo(&w));
    EXPECT_TRUE(w.Command12->isVisibleTo(&w));
    QStringList rows;
    for (int i = 0; i < w.Suchergebnis2->topLevelItemCount(); ++i) {
        QStringList cols;
        for (int c = 0; c < 6; ++c)
            cols << w.Suchergebnis2->topLevelItem(i)->text(c);
        rows << cols.join("|");
    }
    EXPECT_EQ(rows, QStringList({"Rechnung 0012/2026|01.03.2026|119,00|18,50|100,50|01.04.2026",
                                 "Gutschrift 0003/2026|01.03.2026|-20,00|||",
                                 "Rechnung 0011/2026|01.03.2026|50,00||49,995|01.06.2026",
                                 "Rechnung 0010/2026|01.03.2026|10,00||10,00|",
                                 "Lieferschein 0007/2026|01.03.2026|30,10|||"}));
    EXPECT_EQ(w.Label18->text(), "160,50"); // 160,495 rounded half to even
    EXPECT_EQ(w.Label19->text(), "30,10");
    EXPECT_EQ(w.Label20->text(), "0,00");
    EXPECT_EQ(w.Label21->text(), "-20,00");

    // A customer without open documents: the area is hidden.
    klick("00102");
    EXPECT_FALSE(w.Suchergebnis2->isVisibleTo(&w));
    EXPECT_FALSE(w.Label13->isVisibleTo(&w));
    EXPECT_FALSE(w.Command12->isVisibleTo(&w));
}

TEST_F(KDsuchenTest, DeletingAskesAndLeavesNoCustomerChosen) {
    auto& w = fenster();
    zeigeKunde("00101");
    const QString alt = readText(dataDir() + tabellen::Kunden);
    dialogs().expectMsgBox("Kunde Maier KG mit der KundenNr. 00101 wirklich löschen?", MsgResult::No);
    w.Kdkill->trigger();
    EXPECT_EQ(dialogs().boxes().back().title, "Kunde wirklich löschen?");
    EXPECT_EQ(dialogs().boxes().back().buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(s(readText(dataDir() + tabellen::Kunden)), s(alt));
    EXPECT_FALSE(w.KundeGewaehlt);
    w.Kdkill->trigger(); // no customer chosen: no question
    w.Command4->click();
    EXPECT_FALSE(forms::isLoaded<KDanlegen>());

    klick("00101");
    dialogs().expectMsgBox("wirklich löschen?", MsgResult::Yes);
    w.Kdkill->trigger();
    const QStringList lines = readText(dataDir() + tabellen::Kunden).split("\r\n");
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("'00100','Huber AG'"));
    EXPECT_TRUE(lines[1].startsWith("'00102','Ziegler GmbH'"));
    EXPECT_EQ(spalte(0), QStringList({"00100", "00102"}));
    EXPECT_TRUE(w.KDName->text().isEmpty());
    EXPECT_TRUE(w.Wohnort->text().isEmpty());
    EXPECT_EQ(w.statusText(), "Kunde ordnungsgemäß gelöscht!");
    EXPECT_FALSE(w.KundeGewaehlt);
}

TEST_F(KDsuchenTest, EditingCopiesTheShownCustomerIntoTheEditor) {
    auto& w = fenster();
    zeigeKunde("00100");
    w.Command4->click();
    ASSERT_TRUE(forms::isVisible<KDanlegen>());
    auto& ed = forms::get<KDanlegen>();
    EXPECT_EQ(ed.gespeicherteNummer(), "00100");
    EXPECT_FALSE(ed.bearbeitet);
    EXPECT_TRUE(forms::isVisible<KDsuchen>());
    for (int n = 1; n <= 30; ++n)
        EXPECT_EQ(ed.feldText(n), w.feldText(n)) << n;
    EXPECT_EQ(ed.Freitext->toPlainText(), "erste\nzweite\ndritte");

    ed.Straße->setText("Neue Str. 9");
    ed.Command1->click();
    const QString table = readText(dataDir() + tabellen::Kunden);
    EXPECT_TRUE(table.startsWith("'00100','Huber AG','Neue Str. 9','94032','Passau'"));
    EXPECT_TRUE(table.contains("erste*__*zweite*__*dritte','Firma','01.02.2020\r\n"));
    EXPECT_EQ(table.count("\r\n"), 5);          // one more empty line at the end
    EXPECT_EQ(w.Straße->text(), "Hauptstr. 1"); // the view shows what it read

    // "Abbrechen" closes both windows; the changed editor asks first.
    ed.Tel->setText("999");
    dialogs().expectMsgBox("Kunde wurde geändert. Ohne speichern beenden?", MsgResult::Yes);
    w.Command2->click();
    EXPECT_FALSE(forms::isLoaded<KDsuchen>());
    EXPECT_FALSE(forms::isLoaded<KDanlegen>());
}

// "bearbeiten" takes up the customer as it is stored when it is pressed, not as the card showed it:
// the editor's own save comes back, the next save is no refusal, and a customer deleted meanwhile
// is said to be gone instead of being edited.
TEST_F(KDsuchenTest, BearbeitenTakesUpTheCustomerAsStoredWhenPressed) {
    auto& w = fenster();
    zeigeKunde("00100");
    w.Command4->click(); // "bearbeiten"
    auto& ed = forms::get<KDanlegen>();
    ed.Tel->clear();
    QTest::keyClicks(ed.Tel, "0711");
    ed.Command1->click(); // "Speichern"
    ASSERT_TRUE(ed.statusText().startsWith("Änderungen des Kunden ")) << s(ed.statusText());
    ed.Command2->click(); // "Beenden"
    ASSERT_FALSE(forms::isLoaded<KDanlegen>());

    w.Command4->click();
    auto& wieder = forms::get<KDanlegen>();
    EXPECT_EQ(wieder.Tel->text(), "0711");
    EXPECT_EQ(w.Tel->text(), "0711"); // the card shows it as stored, too
    wieder.Straße->setText("Neue Str. 9");
    wieder.Command1->click();
    EXPECT_TRUE(wieder.statusText().startsWith("Änderungen des Kunden ")) << s(wieder.statusText());
    const auto k = kunden::findeKundeIn(dataDir(), "00100");
    ASSERT_TRUE(k);
    EXPECT_EQ(k->Tel, "0711");
    EXPECT_EQ(k->Straße, "Neue Str. 9");
    wieder.Command2->click();

    if (w.Command1->text() == "Neue Suche")
        w.Command1->click();
    zeigeKunde("00101");
    ASSERT_EQ(kunden::kundendb().loeschen(dataDir(), "00101").entfernt, 1);
    w.Command4->click();
    EXPECT_FALSE(forms::isLoaded<KDanlegen>());
    EXPECT_FALSE(w.KundeGewaehlt);
    EXPECT_EQ(w.statusText(), "Kunde 00101 ist nicht mehr in der Kundendatenbank vorhanden!");
    EXPECT_EQ(dialogs().pending(), 0);
}

TEST_F(KDsuchenTest, NewCustomerFromTheSearchWindow) {
    auto& w = fenster();
    zeigeKunde("00100");
    w.Command4->click(); // the editor holds 00100 ...
    ASSERT_EQ(forms::get<KDanlegen>().gespeicherteNummer(), "00100");
    forms::unload<KDanlegen>();
    // A click on the menu bar entry: the window, menu bar included, goes once the menu bar has
    // finished with the click.
    QPointer<QMenuBar> bar = w.menuBar;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(w.KDneu).center());
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar);
    EXPECT_FALSE(forms::isLoaded<KDsuchen>());
    ASSERT_TRUE(forms::isVisible<KDanlegen>());
    EXPECT_EQ(forms::get<KDanlegen>().gespeicherteNummer(), ""); // ... the new one holds none
    EXPECT_FALSE(w.KundeGewaehlt);
    EXPECT_EQ(forms::get<KDanlegen>().KDName->text(), "Firmenname / Vorname, Name");
}

TEST_F(KDsuchenTest, HandOverWithoutAWaitingWindowDoesNothing) {
    auto& w = fenster();
    zeigeKunde("00101");
    w.Command3->click();
    emit w.Suchergebnis->itemDoubleClicked(w.Suchergebnis->currentItem(), 0);
    EXPECT_TRUE(forms::isVisible<KDsuchen>());
    EXPECT_TRUE(w.KundeGewaehlt);
    EXPECT_FALSE(forms::isLoaded<APAuswahl>());
}

TEST_F(KDsuchenTest, PrintsTheDataSheetThroughTheShippedTemplate) {
    ASSERT_TRUE(QFile::copy(":/programmordner/Adressdaten.rtf", dataDir() + "Adressdaten.rtf"));
    auto& w = fenster();
    zeigeKunde("00100");

    dialogs().expectPrintDialog(platform::PrintChoice{});
    w.KDAdresse_Drucken->trigger();
    EXPECT_EQ(w.statusText(), "Abbruch durch den Benutzer! Kundendaten von Huber AG wurden nicht gedruckt!");
    EXPECT_EQ(testsupport::recordingPrinting().jobsCreated(), 0);

    platform::PrintChoice ok;
    ok.accepted = true;
    ok.copies = 1;
    dialogs().expectPrintDialog(ok);
    w.KDAdresse_Drucken->trigger();
    EXPECT_EQ(w.statusText(), "Kundendaten von Huber AG wurden gedruckt!");
    ASSERT_EQ(testsupport::recordingPrinting().jobsCreated(), 1);
    const QStringList texts = testsupport::recordingPrinting().lastJob().texts();
    const QString all = texts.join("\n");
    EXPECT_FALSE(all.contains("<<")) << s(all);
    for (const char* line :
         {"Kundeninformationen", "Datenblatt des Kunden", "Kundennummer:\t00100", "Name:\tHuber AG",
          "Straße:\tHauptstr. 1", "PLZ und Ort:\t94032 Passau", "Erfasst am:\t01.02.2020",
          "Telefon:\t0851 1234", "E-Mail:\tinfo@huber.de", "Anna Huber\t11\t", "\t\tdrei@huber.de"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(line))) << line << "\n" << s(all);
    const qsizetype notes = texts.indexOf("erste");
    ASSERT_GE(notes, 0) << s(all);
    EXPECT_EQ(texts.mid(notes, 3), QStringList({"erste", "zweite", "dritte"}));
}

TEST_F(KDsuchenTest, MailButtonsAndHomepage) {
    auto& w = fenster();
    zeigeKunde("00100");
    w.Command5->click();
    w.Command8->click();
    const auto& mails = testsupport::recordingMail().messages();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].to, QStringList({"info@huber.de"}));
    EXPECT_EQ(mails[1].to, QStringList({"drei@huber.de"}));
    EXPECT_TRUE(mails[0].subject.isEmpty() && mails[0].body.isEmpty() && mails[0].cc.isEmpty());

    // A hand-over the mail program did not take is reported.
    testsupport::recordingMail().setResult(false);
    dialogs().expectMsgBox(
        "Die E-Mail an info@huber.de konnte nicht an das E-Mail-Programm übergeben werden:");
    w.Command5->click();
    EXPECT_EQ(mails.size(), 3u);
    testsupport::recordingMail().setResult(true);

    w.Command11->click();
    EXPECT_EQ(testsupport::recordingShell().opened(), QStringList({"http://www.huber.de"}));

    // A homepage no program took is said, with the reason and what to set up.
    testsupport::recordingShell().setOpenResult(false);
    dialogs().expectMsgBox("Die Homepage \"www.huber.de\" konnte nicht geöffnet werden, kein Programm hat "
                           "die Adresse übernommen:\nFür Dateien dieses Typs ist auf diesem Rechner kein "
                           "Programm eingerichtet.\n\nBitte installieren Sie einen Webbrowser");
    w.Command11->click();
    EXPECT_EQ(testsupport::recordingShell().opened().size(), 2);
}

// A desktop without a word processor shows the letter to nobody: the notice says so and names
// the file in the program folder that keeps the filled letter.
TEST_F(KDsuchenTest, ALetterNobodyCanShowIsKeptAndSaid) {
    testsupport::DesktopUmgebung desktop; // no program for any type
    platform::setShell(platform::makeQtShell());
    platform::setWord(platform::makeOfficeWord(dataDir() + "profil"));
    ASSERT_TRUE(QFile::copy(":/programmordner/Briefvorlage.dot", dataDir() + "Briefvorlage.dot"));
    auto& w = fenster();
    zeigeKunde("00100");
    dialogs().expectMsgBox("Der Brief konnte nicht angezeigt werden:\nFür Dateien vom Typ");
    w.AP1->trigger();
    const QStringList behalten = testsupport::behalteneBriefe(programDir());
    ASSERT_EQ(behalten.size(), 1);
    EXPECT_TRUE(dialogs().boxTexts().last().contains("gespeichert unter:\n" + behalten[0]));
    EXPECT_TRUE(testsupport::wordText(behalten[0]).contains("Anna Huber"));
}

// With the Liberation fonts, a value of the longest length each box is laid out for shows whole in
// the detail view, the window keeps its size when a customer is shown, and it fits 1280×1024.
TEST_F(KDsuchenTest, LongestValuesShowWhole) {
    QFont schrift(QStringLiteral("Liberation Sans"));
    schrift.setPointSize(9);
    const QFont vorher = QApplication::font();
    QApplication::setFont(schrift);
    auto& w = fenster();
    const QSize groesse = w.size();
    zeigeKunde("00100");
    QCoreApplication::processEvents();
    w.layout()->activate();
    EXPECT_EQ(w.size(), groesse);
    EXPECT_LE(w.frameGeometry().width(), 1280);
    EXPECT_LE(w.frameGeometry().height(), 1024 - 40);
    for (const auto& [n, werte] : KDsuchen::laengsteWerte()) {
        QLineEdit* box = w.box(n);
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_EQ(box->font().family(), "Liberation Sans");
        for (const QString& wert : werte) {
            EXPECT_GE(box->width(), common::noetigeBreite(box, wert)) << wert.toStdString();
            // The text area itself holds the value.
            EXPECT_GE(box->width() - 6, box->fontMetrics().horizontalAdvance(wert));
        }
    }
    // The lists keep room for their longest values (their columns follow the rows they hold).
    const QFontMetrics fm(w.Suchergebnis->font());
    EXPECT_GE(
        w.Suchergebnis->viewport()->width(),
        fm.horizontalAdvance(common::laengste::Nummer) +
            fm.horizontalAdvance(common::breitester(w.Suchergebnis->font(), common::laengste::Firmenname)));
    int offene = 0;
    for (const char* wert :
         {"Lieferschein 0000/0000", "00.00.0000", "000000,00", "000000,00", "000000,00", "00.00.0000"})
        offene += fm.horizontalAdvance(QString::fromUtf8(wert));
    EXPECT_GE(w.Suchergebnis2->viewport()->width(), offene);
    QApplication::setFont(vorher);
}

// The preview of an open document opens beside the customer window where the screen has room, so
// that the next row can be double-clicked; another row replaces it there.
TEST_F(KDsuchenTest, AnOpenDocumentsPreviewOpensBesideTheCustomerWindow) {
    beispiel::tabelleSchreiben(
        dataDir(), tabellen::OffeneBelege,
        {ob("RG", "0011/2026", "00100", "50,00"), ob("LS", "0007/2026", "00100", "30,10")});
    auto& w = fenster();
    zeigeKunde("00100");
    ASSERT_EQ(w.Suchergebnis2->topLevelItemCount(), 2);
    // Mostly off the left edge, so that the screen has room on its right.
    w.move(100 - w.width(), 40);
    for (int i : {0, 1}) {
        // The events of a double click as the window system delivers them.
        QWidget* v = w.Suchergebnis2->viewport();
        const QPoint p(v->width() / 2,
                       w.Suchergebnis2->visualItemRect(w.Suchergebnis2->topLevelItem(i)).center().y());
        QTest::mousePress(v, Qt::LeftButton, {}, p);
        QTest::mouseRelease(v, Qt::LeftButton, {}, p);
        QTest::mousePress(v, Qt::LeftButton, {}, p);
        QTest::mouseDClick(v, Qt::LeftButton, {}, p);
        QTest::mouseRelease(v, Qt::LeftButton, {}, p);
        auto& vorschau = forms::get<ABRGvorschau>();
        ASSERT_TRUE(vorschau.isVisible()) << i;
        EXPECT_GT(vorschau.geometry().left(), w.geometry().right()) << i;
        EXPECT_TRUE(vorschau.screen()->availableGeometry().contains(vorschau.geometry())) << i;
        EXPECT_TRUE(w.isVisible());
    }
}

// The customer window closed while its question for the history waits takes the question with
// it: nothing opens for the closed window, and no later question is refused for it. Only hidden,
// it keeps its question, and the notice about that question does not name it.
TEST_F(KDsuchenTest, ClosedWhileItsQuestionWaitsTheWindowTakesTheQuestionWithIt) {
    auto& w = fenster();
    zeigeKunde("00100");
    bool gefragt = false;
    QTimer::singleShot(0, [&] {
        auto& d = forms::get<BelegdruckDialog>();
        ASSERT_TRUE(d.isVisible());
        EXPECT_EQ(d.dientFuer(), &w);
        gefragt = true;
        w.Command2->click(); // "Abbrechen" closes the window
        EXPECT_FALSE(d.isFormLoaded()) << "die Frage bleibt ohne ihr Fenster";
        if (d.isFormLoaded())
            d.CancelButton->click();
    });
    w.Kundenhistorie->trigger();
    ASSERT_TRUE(gefragt);
    EXPECT_FALSE(forms::isLoaded<KDsuchen>());
    EXPECT_FALSE(forms::isLoaded<Kundenhistorie_Form>());
    EXPECT_EQ(forms::offeneFrage(), nullptr);

    fenster();
    zeigeKunde("00100");
    gefragt = false;
    QTimer::singleShot(0, [&] {
        auto& d = forms::get<BelegdruckDialog>();
        w.Hide();
        dialogs().expectMsgBox("„Belegsuchoptionen für Kunde Huber AG“\n\nBitte beantworten Sie zuerst "
                               "diese Frage.");
        kundenhistorie::HistorieAnzeigen("00100", "Huber AG", nullptr);
        EXPECT_TRUE(d.isVisible());
        gefragt = true;
        d.CancelButton->click();
    });
    w.Kundenhistorie->trigger();
    ASSERT_TRUE(gefragt);
    EXPECT_FALSE(forms::isLoaded<Kundenhistorie_Form>());
}
