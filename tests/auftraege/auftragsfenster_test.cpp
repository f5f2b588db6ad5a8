// The order window, the order search and the preview, driven through their controls.
#include "app/ui/startform.h"
#include "auftraege/auftrag.h"
#include "auftraege/auftragsdruck.h"
#include "auftraege/ui/auftragserfassung.h"
#include "auftraege/ui/auftragssuche.h"
#include "auftraege/ui/auftragsvorschau.h"
#include "common/belegwerk_ctrl.h"
#include "common/fensterschritte.h"
#include "common/tabellen.h"
#include "common/ui/lfrgform.h"
#include "kunden/ui/apauswahl.h"
#include "kunden/ui/kdsuchen.h"
#include "kunden/ui/kundenuebergabe.h"
#include "lieferanten/ui/lfsuchen.h"
#include "lieferanten/ui/lieferantenuebergabe.h"
#include "platform/mail.h"
#include "platform/shell.h"
#include "platform/word_test_package.h"
#include "platform/wordxchange.h"
#include "support/beispieldaten.h"
#include "support/desktop_umgebung.h"
#include "support/fixture.h"
#include "support/listenpruefung.h"
#include "support/recording_mail.h"
#include "support/recording_printing.h"
#include "support/recording_shell.h"
#include "support/recording_word.h"
#include "support/seriendruck.h"
#include "support/textklick.h"
#include "termine/ui/auftragsfenster.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

using auftraege::Auftrag;
using platform::MsgResult;

namespace {

const QString kKdnrFrage = "Die Kundenadresse wurde manuell eingetragen!";
const QString kFrage = "Auftrag wurde geändert. Ohne speichern beenden?";

class AuftragsfensterTest : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        Belegwerk_Ctrl::DBPath = dataDir();
        auto& s = common::fensterschritte();
        alteSchritte_ = s;
        s.terminkalenderFuerAuftrag = [this](const QString& nr) { kalender << nr; };
        s.auftragsterminOeffnen = [this](const QString& nr, const QString& slot) {
            kalender << nr + "|" + slot;
        };
    }
    void TearDown() override {
        common::fensterschritte() = alteSchritte_;
        BelegwerkTest::TearDown();
    }
    Auftragserfassung& neu() {
        auto& w = forms::get<Auftragserfassung>();
        w.Show();
        return w;
    }
    QString tabelle() { return readText(dataDir() + tabellen::Auftraege); }
    // A saved order for a customer: 0001000 by "Eva".
    Auftragserfassung& gespeichert() {
        auto& w = neu();
        w.KDNr->setText("00101");
        w.KDName->setText("Maier KG");
        w.Zuletztvon->setText("Eva");
        w.Command1->click();
        EXPECT_EQ(w.Auftragsnummer->text(), "0001000");
        return w;
    }

    QStringList kalender;

private:
    common::Fensterschritte alteSchritte_;
};

} // namespace

TEST_F(AuftragsfensterTest, PreparedWindowAsksOnLeavingAndTheAnswersDecide) {
    auto& w = neu();
    EXPECT_TRUE(w.AuftragserfassungNeu);
    EXPECT_TRUE(w.bearbeitet);
    EXPECT_EQ(w.KDNr->text(), "KDNr");
    EXPECT_EQ(w.Auftragsnummer->text(), "AuftNr.");
    EXPECT_EQ(w.KDName->text(), "Vorname, Name");
    EXPECT_EQ(w.erfasst->text(), "15.06.2026");
    EXPECT_EQ(w.ComboArt->count(), 10);
    EXPECT_EQ(w.ComboStatus->itemText(3), "in Arbeit");
    EXPECT_EQ(w.ComboArt->currentText(), "");

    // Something typed: leaving asks (the untouched window goes without a word, see the closing
    // tests).
    w.Sonstiges->setText("Pumpe tropft");
    dialogs().expectMsgBox(kFrage, MsgResult::Cancel);
    w.Command5->click();
    EXPECT_TRUE(forms::isLoaded<Auftragserfassung>());
    EXPECT_EQ(dialogs().boxes().back().icon, platform::MsgIcon::Exclamation);

    // No: the save is refused (no editor), so the window stays and stays changed.
    dialogs().expectMsgBox(kFrage, MsgResult::No);
    dialogs().expectMsgBox(kKdnrFrage, MsgResult::No);
    dialogs().expectMsgBox("Bitte angeben, wer den Auftrag zuletzt bearbeitet hat!");
    w.Command5->click();
    EXPECT_TRUE(forms::isLoaded<Auftragserfassung>());
    EXPECT_TRUE(w.bearbeitet);
    EXPECT_FALSE(QFile::exists(dataDir() + tabellen::Auftraege));

    dialogs().expectMsgBox(kFrage, MsgResult::Yes);
    w.Command5->click();
    EXPECT_FALSE(forms::isLoaded<Auftragserfassung>());
    EXPECT_FALSE(w.AuftragserfassungNeu);
}

TEST_F(AuftragsfensterTest, SaveNumbersTheOrderAndClearsTheFlagOnlyWhenWritten) {
    auto& w = neu();
    w.ErfasstVon->setText("Eva");
    w.ErfasstVon_LostFocus(); // leaving ErfasstVon of a new order names the editor too
    EXPECT_EQ(w.Zuletztvon->text(), "Eva");
    w.Beschreibung->setPlainText("a\r\nb");
    dialogs().expectMsgBox(kKdnrFrage, MsgResult::No);
    w.Command1->click();
    EXPECT_FALSE(w.bearbeitet);
    EXPECT_EQ(w.Auftragsnummer->text(), "0001000");
    EXPECT_EQ(w.statusText(), "Auftrag 0001000 gespeichert!");
    const Auftrag a = auftraege::auftragAusZeile(tabelle().section("\r\n", 0, 0));
    EXPECT_EQ(a.KDNr, "KDNr");
    EXPECT_EQ(a.KDName, "Vorname, Name"); // a hint left in a box is stored
    EXPECT_EQ(a.Beschreibung, "a\r\nb");
    EXPECT_TRUE(tabelle().contains("'a*__*b'"));

    // A stored order: a status choice sets the flag, as does a change of who captured it.
    w.ComboStatus->setCurrentIndex(2);
    EXPECT_TRUE(w.bearbeitet);
    w.bearbeitet = false;
    w.ErfasstVon->setText("Otto");
    EXPECT_TRUE(w.bearbeitet);
    w.Zuletztvon->clear();
    dialogs().expectMsgBox(kKdnrFrage, MsgResult::No);
    dialogs().expectMsgBox("Bitte angeben");
    w.Command1->click();
    EXPECT_TRUE(w.bearbeitet);

    w.Zuletztvon->setText("Otto");
    dialogs().expectMsgBox(kKdnrFrage, MsgResult::No);
    w.Command1->click();
    EXPECT_EQ(w.statusText(), "Änderungen des Auftrages 0001000 gespeichert!");
    w.Command5->click(); // unchanged: closes without a question
    EXPECT_FALSE(forms::isLoaded<Auftragserfassung>());
}

// After its own save the window holds the order as the table holds it, also where the writer
// changes what was typed (line breaks of a one-line box, a multi-line text stored with "*__*"):
// the saves that follow are no refusal. A letter the table cannot hold is refused, naming the box
// and the letter, and stays typed.
TEST_F(AuftragsfensterTest, SavesInARowAndALetterTheTableCannotHold) {
    auto& w = gespeichert();
    w.Sonstiges->setText("Pumpe\ntropft"); // pasted with its line break
    w.Beschreibung->setPlainText("Zeile 1\nZeile 2\n");
    w.Command1->click();
    ASSERT_EQ(w.statusText(), "Änderungen des Auftrages 0001000 gespeichert!");
    w.Lagerplatz->setText("Regal 4");
    w.Command1->click();
    ASSERT_EQ(w.statusText(), "Änderungen des Auftrages 0001000 gespeichert!");
    const QString gespeichert = tabelle();
    const Auftrag a = auftraege::auftragAusZeile(gespeichert.section("\r\n", 0, 0));
    EXPECT_EQ(a.Sonstiges, "Pumpe tropft");
    EXPECT_EQ(a.Beschreibung, "Zeile 1\r\nZeile 2\r\n");
    EXPECT_EQ(a.Lagerplatz, "Regal 4");

    w.Sonstiges->clear();
    testsupport::tippen(w.Sonstiges, QString::fromUtf8("Pumpe für Herrn Doğan"));
    dialogs().expectMsgBox(
        QString::fromUtf8("Das Feld „Kurzbeschreibung des Auftrages“ enthält das Zeichen „ğ“"));
    w.Command1->click();
    EXPECT_EQ(tabelle(), gespeichert);
    EXPECT_EQ(w.Sonstiges->text(), QString::fromUtf8("Pumpe für Herrn Doğan"));
    EXPECT_TRUE(w.bearbeitet);
    EXPECT_EQ(w.statusText(), "Auftrag 0001000 wurde nicht gespeichert!");

    w.Sonstiges->setText(QString::fromUtf8("Pumpe für Herrn Dogan"));
    w.Command1->click();
    EXPECT_EQ(w.statusText(), "Änderungen des Auftrages 0001000 gespeichert!");
    EXPECT_EQ(dialogs().pending(), 0);
}

TEST_F(AuftragsfensterTest, CustomerNumberQuestionYesTurnsToTheCustomerSearch) {
    auto& w = neu();
    w.Tel->setText("123");
    w.Wohnort->setText("Bonn");
    dialogs().expectMsgBox(kKdnrFrage, MsgResult::Yes);
    w.Command1->click();
    EXPECT_TRUE(forms::isVisible<KDsuchen>());
    // The address stays as it was until a customer is handed over.
    EXPECT_EQ(w.KDName->text(), "Vorname, Name");
    EXPECT_EQ(w.Wohnort->text(), "Bonn");
    EXPECT_EQ(w.Anrede->text(), "Anrede");
    EXPECT_EQ(w.Tel->text(), "123");
    EXPECT_TRUE(w.bearbeitet);
    EXPECT_FALSE(QFile::exists(dataDir() + tabellen::Auftraege));
}

TEST_F(AuftragsfensterTest, CustomerHandOverFillsTheWaitingWindow) {
    beispiel::tabelleSchreiben(dataDir(), {beispiel::maierKG()});
    EXPECT_FALSE(common::AuftragWartet());
    auto& w = neu();
    EXPECT_TRUE(kunden::AuftragWartet());
    w.bearbeitet = false;
    kunden::Kunde k = beispiel::maierKG();
    kunden::AnAuftragUebergeben(k, QString()); // the picker's "kein Ansprechpartner"
    EXPECT_EQ(w.KDNr->text(), k.KDNr);
    EXPECT_EQ(w.KDName->text(), k.KDName);
    EXPECT_EQ(w.Ansprechpartner->text(), "");
    EXPECT_TRUE(w.bearbeitet);
    kunden::AnAuftragUebergeben(k, "Frau Maier");
    EXPECT_EQ(w.Ansprechpartner->text(), "Frau Maier");
    EXPECT_EQ(w.focusWidget(), w.ComboArt.data());

    w.Unload();
    EXPECT_FALSE(kunden::AuftragWartet());
}

// A supplier without contact persons leaves no contact of the party shown before.
TEST_F(AuftragsfensterTest, SupplierWithoutContactsEmptiesTheContactBox) {
    auto& w = neu();
    kunden::AnAuftragUebergeben(beispiel::maierKG(), "Frau Maier");
    ASSERT_EQ(w.Ansprechpartner->text(), "Frau Maier");
    lieferanten::Lieferant l;
    l.LFNr = "90000";
    l.LFName = "Nord Metall";
    l.Wohnort = "Hamburg";
    ASSERT_TRUE(lieferanten::LieferantUebernehmen(l, lieferanten::Quelle::Suche, nullptr));
    EXPECT_FALSE(forms::isVisible<APAuswahl>());
    EXPECT_EQ(w.KDNr->text(), "90000");
    EXPECT_EQ(w.KDName->text(), "Nord Metall");
    EXPECT_EQ(w.Wohnort->text(), "Hamburg");
    EXPECT_EQ(w.Ansprechpartner->text(), "");
}

TEST_F(AuftragsfensterTest, OpeningAStoredOrderAndUnsavedChangesAreAskedAbout) {
    Auftrag a;
    a.Auftragsnummer = "0001000";
    a.KDNr = "00101";
    a.KDName = "Maier KG";
    a.Beschreibung = "a\r\nb\r\nc";
    a.Auftragsart = "Eigene Art";
    a.ZuletztAm = "01.01.2026";
    a.ZuletztVon = "Eva";
    writeLines(dataDir() + tabellen::Auftraege, {auftraege::auftragsSatz(a).zeile});

    ASSERT_TRUE(Auftragserfassung::AuftragOeffnen("0001000"));
    auto& w = forms::get<Auftragserfassung>();
    EXPECT_FALSE(w.bearbeitet);
    EXPECT_EQ(w.Auftragsnummer->text(), "0001000");
    EXPECT_EQ(w.Beschreibung->text(), "a\r\nb\r\nc");
    EXPECT_EQ(w.ComboArt->currentText(), "Eigene Art");
    EXPECT_EQ(w.zuletztDate->text(), "15.06.2026");
    EXPECT_EQ(w.Zuletztvon->text(), "");
    EXPECT_FALSE(Auftragserfassung::AuftragOeffnen("0009999"));

    w.Sonstiges->setText("getippt");
    dialogs().expectMsgBox(kFrage, MsgResult::Cancel);
    EXPECT_FALSE(Auftragserfassung::AuftragOeffnen("0001000"));
    EXPECT_EQ(w.Sonstiges->text(), "getippt");
    dialogs().expectMsgBox(kFrage, MsgResult::Yes);
    EXPECT_TRUE(Auftragserfassung::AuftragOeffnen("0001000"));
    EXPECT_EQ(w.Sonstiges->text(), "");
}

// The order search's "Bearbeiten" leaves the order window's question to the order's opening: a new
// order nothing was typed into (just opened, or after "Neuer Auftrag") goes without one; for an
// order gone from the table nothing is asked, the gone order is told and what was typed stays
// changed.
TEST_F(AuftragsfensterTest, EditingFromTheSearchAsksOnlyWhereSomethingCanBeLost) {
    const auto satz = [](const char* nr, const char* name) {
        Auftrag a;
        a.Auftragsnummer = nr;
        a.KDNr = "00101";
        a.KDName = name;
        a.ZuletztVon = "Eva";
        return auftraege::auftragsSatz(a).zeile;
    };
    const QStringList beide{satz("0001001", "Braun"), satz("0001000", "Maier KG")};
    // The search shown and the order's row clicked.
    const auto waehlen = [](const QString& nr) {
        auto& s = forms::get<Auftragssuche>();
        s.Show();
        const auto zeilen = s.Suchergebnis->findItems(nr, Qt::MatchExactly, 0);
        ASSERT_EQ(zeilen.size(), 1);
        testsupport::klickeZeile(s.Suchergebnis, s.Suchergebnis->indexOfTopLevelItem(zeilen.first()));
        ASSERT_TRUE(s.Auftragsauswahl);
    };
    const std::pair<const char*, std::function<void()>> unberuehrt[] = {
        {"just opened", [this] { neu(); }},
        {"'Neuer Auftrag' after a stored order",
         [] {
             ASSERT_TRUE(Auftragserfassung::AuftragOeffnen("0001001"));
             forms::get<Auftragserfassung>().NeuAuftrag->trigger();
         }},
    };
    for (const auto& [fall, vorher] : unberuehrt) {
        SCOPED_TRACE(fall);
        writeLines(dataDir() + tabellen::Auftraege, beide);
        vorher();
        auto& w = forms::get<Auftragserfassung>();
        ASSERT_EQ(w.Auftragsnummer->text(), "AuftNr.");
        waehlen("0001000");
        forms::get<Auftragssuche>().Command2->click(); // "Bearbeiten"
        EXPECT_FALSE(forms::isLoaded<Auftragssuche>());
        EXPECT_EQ(w.Auftragsnummer->text(), "0001000");
        EXPECT_EQ(w.KDName->text(), "Maier KG");
        w.Command5->click();
        ASSERT_FALSE(forms::isLoaded<Auftragserfassung>());
    }

    writeLines(dataDir() + tabellen::Auftraege, beide);
    auto& w = neu();
    w.Sonstiges->setText("getippt");
    waehlen("0001000");
    writeLines(dataDir() + tabellen::Auftraege, {beide.first()});
    dialogs().expectMsgBox("Der Auftrag Nr. 0001000 ist in der Auftragstabelle nicht mehr vorhanden");
    forms::get<Auftragssuche>().Command2->click();
    EXPECT_EQ(w.Sonstiges->text(), "getippt");
    EXPECT_TRUE(w.bearbeitet);
    dialogs().expectMsgBox(kFrage, MsgResult::Yes);
    w.Command5->click();
    EXPECT_FALSE(forms::isLoaded<Auftragserfassung>());
}

TEST_F(AuftragsfensterTest, SlotButtonsNumberANewOrderBeforeTheCalendarOpens) {
    auto& w = neu();
    dialogs().expectMsgBox(kKdnrFrage, MsgResult::No);
    w.Command4->click();
    EXPECT_TRUE(w.Termin1set);
    EXPECT_EQ(w.ErfasstVon->text(), "temporäre Bearbeitung");
    EXPECT_EQ(w.Auftragsnummer->text(), "0001000");
    EXPECT_FALSE(w.bearbeitet);
    EXPECT_EQ(kalender, QStringList{"0001000"});

    // A stored order with a name: slot 3 does not save; slot 2 always does.
    w.Termin3->setText("01.02.2026, 10:00 - 11:30");
    w.Command8->click();
    EXPECT_TRUE(w.Termin1set);
    EXPECT_TRUE(w.Termin3set);
    EXPECT_TRUE(w.bearbeitet);
    EXPECT_EQ(kalender.back(), "0001000|01.02.2026, 10:00 - 11:30");
    w.Termin2->setText("01.02.2026, 10:00 - 11:3"); // 24 characters: discarded
    dialogs().expectMsgBox(kKdnrFrage, MsgResult::No);
    w.Command6->click();
    EXPECT_EQ(w.Termin2->text(), "");
    EXPECT_EQ(kalender.back(), "0001000");

    // A new order whose number cannot be given (the save is refused): no calendar.
    dialogs().expectMsgBox(kFrage, MsgResult::Yes);
    w.NeuAuftrag_Click();
    w.ErfasstVon->setText("Eva");
    kalender.clear();
    dialogs().expectMsgBox(kKdnrFrage, MsgResult::Yes);
    w.Command4->click();
    EXPECT_TRUE(kalender.isEmpty());
    EXPECT_FALSE(w.Termin1set);
}

// The slot flags belong to the order shown: an appointment saved after the window showed another
// order goes into the slot pressed for that order, not into one pressed for the order before (the
// calendar closed by its frame clears no flag).
TEST_F(AuftragsfensterTest, SlotFlagsBelongToTheOrderShown) {
    const auto satz = [](const char* nr) {
        Auftrag a;
        a.Auftragsnummer = nr;
        a.KDNr = "00101";
        a.KDName = "Maier KG";
        a.ErfasstVon = a.ZuletztVon = "Eva";
        return auftraege::auftragsSatz(a).zeile;
    };
    const QString slot = "01.07.2026, 10:00 - 11:00";
    const std::pair<const char*, std::function<void(Auftragserfassung&)>> faelle[] = {
        {"another stored order opened",
         [this](Auftragserfassung&) {
             dialogs().expectMsgBox(kFrage, MsgResult::Yes);
             ASSERT_TRUE(Auftragserfassung::AuftragOeffnen("0000007"));
         }},
        {"Neuer Auftrag",
         [this](Auftragserfassung& w) {
             dialogs().expectMsgBox(kFrage, MsgResult::Yes);
             w.NeuAuftrag->trigger();
             kunden::AnAuftragUebergeben(beispiel::maierKG(), "");
         }},
        {"closed and opened anew",
         [this](Auftragserfassung& w) {
             dialogs().expectMsgBox(kFrage, MsgResult::Yes);
             w.Command5->click();
             ASSERT_FALSE(forms::isLoaded<Auftragserfassung>());
             w.Show();
             kunden::AnAuftragUebergeben(beispiel::maierKG(), "");
         }},
    };
    for (const auto& [fall, andererAuftrag] : faelle) {
        SCOPED_TRACE(fall);
        writeLines(dataDir() + tabellen::Auftraege, {satz("0001000"), satz("0000007")});
        ASSERT_TRUE(Auftragserfassung::AuftragOeffnen("0001000"));
        auto& w = forms::get<Auftragserfassung>();
        w.Command4->click(); // slot 1 of order 0001000: the calendar opens and is closed again
        ASSERT_TRUE(w.Termin1set);
        andererAuftrag(w);
        ASSERT_NE(w.Auftragsnummer->text(), "0001000");
        w.Command6->click(); // slot 2 of the order now shown, saved first
        const QString nummer = w.Auftragsnummer->text();
        ASSERT_NE(nummer, "AuftNr.");
        EXPECT_EQ(kalender.back(), nummer);

        // The appointment dialog's save hands its slot text over.
        ASSERT_TRUE(termine::auftragsfenster::wartendenSlotFuellen(nummer, "", slot));
        EXPECT_EQ(w.Termin1->text(), "");
        EXPECT_EQ(w.Termin2->text(), slot);
        EXPECT_FALSE(w.Termin1set || w.Termin2set || w.Termin3set);
        forms::unload<Auftragserfassung>();
    }
}

TEST_F(AuftragsfensterTest, CtrlF1StampsTheNotes) {
    auto& w = neu();
    w.Notizen->setPlainText("Anruf");
    w.bearbeitet = false;
    w.Notizen->setFocus();
    // A key that changes nothing changes nothing to lose; the stamp is a change.
    QTest::keyClick(w.Notizen, Qt::Key_F1, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(w.bearbeitet);
    EXPECT_EQ(w.Notizen->text(), "Anruf");
    QTest::keyClick(w.Notizen, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(w.Notizen->text(), "Anruf<15.06.2026, 10:00 Uhr>\r\n");
    EXPECT_TRUE(w.bearbeitet);
}

TEST_F(AuftragsfensterTest, MailSubjectAndCheckedAddress) {
    auto& w = neu();
    w.ComboArt->setEditText("Reparatur");
    w.Sonstiges->setText("Pumpe");
    w.email->setText("kunde@example.com");
    w.Command2->click();
    ASSERT_EQ(testsupport::recordingMail().messages().size(), 1u);
    EXPECT_EQ(testsupport::recordingMail().messages()[0].subject, "Auftrag, Reparatur - Pumpe");
    EXPECT_EQ(testsupport::recordingMail().messages()[0].to, QStringList{"kunde@example.com"});
    w.email->setText("kein adresse");
    dialogs().expectMsgBox("keine gültige Adresse");
    w.Command2->click();
    EXPECT_EQ(testsupport::recordingMail().messages().size(), 1u);
}

TEST_F(AuftragsfensterTest, PrintingTheOrderSheetSavesFirstAndReportsOnlySuccess) {
    writeText(dataDir() + auftraege::kAuftragsdokument,
              "{\\rtf1\\ansi Auftrag <<Auftragsnummer>> <<Notizen>>}");
    auto& w = gespeichert();
    w.Notizen->setPlainText("x");
    w.bearbeitet = true;
    auto& lfrg = forms::get<LFRGForm>();
    QTimer::singleShot(0, [&] { lfrg.OKButton->click(); });
    dialogs().expectPrintDialog({true, 2, {}, {}});
    w.Command7->click();
    EXPECT_FALSE(w.bearbeitet);
    EXPECT_EQ(testsupport::recordingPrinting().jobsCreated(), 2);
    EXPECT_EQ(w.statusText(), "Auftrag 0001000 wurde gedruckt!");
    EXPECT_EQ(w.AuftragsRTF->text(), "Auftrag 0001000 x\r\n");

    QTimer::singleShot(0, [&] { lfrg.OKButton->click(); });
    dialogs().expectPrintDialog({false, 1, {}, {}});
    w.Command7->click();
    EXPECT_EQ(w.statusText(), "Abbruch durch den Benutzer! Auftrag 0001000 wurde nicht gedruckt!");

    QTimer::singleShot(0, [&] { lfrg.CancelButton->click(); });
    w.Command7->click();
    EXPECT_EQ(w.statusText(), "Abbruch durch den Benutzer");
}

// The order's papers through Word print while a mail merge makes a letter.
TEST_F(AuftragsfensterTest, WordPrintoutsPrintWhileAMailMergeMakesALetter) {
    writeText(dataDir() + auftraege::kLeistungsnachweisvorlage, "Vorlage");
    testsupport::recordingShell().setProgram("soffice", "/usr/bin/soffice");
    auto& w = gespeichert();
    auto& lfrg = forms::get<LFRGForm>();
    testsupport::waehrendEinesSerienbriefs([&] {
        QTimer::singleShot(0, [&] {
            lfrg.Combo->setCurrentIndex(2);
            lfrg.OKButton->click();
        });
        dialogs().expectPrintDialog({true, 1, {}, {}});
        w.Command7->click();
        EXPECT_EQ(testsupport::recordingWord().count("PrintDocument"), 1);
        EXPECT_EQ(w.statusText(), "Leistungsnachweis wurde gedruckt.");
    });
}

TEST_F(AuftragsfensterTest, ServiceRecordGoesThroughWordPerCopy) {
    writeText(dataDir() + auftraege::kLeistungsnachweisvorlage, "Vorlage");
    testsupport::recordingShell().setProgram("soffice", "/usr/bin/soffice");
    auto& w = gespeichert();
    auto& lfrg = forms::get<LFRGForm>();
    QTimer::singleShot(0, [&] {
        lfrg.Combo->setCurrentIndex(2);
        lfrg.OKButton->click();
    });
    dialogs().expectPrintDialog({true, 3, {}, {}});
    w.Command7->click();
    const auto& word = testsupport::recordingWord();
    EXPECT_EQ(word.count("PrintDocument"), 3);
    EXPECT_EQ(word.ops().back(), "QuitWord");
    EXPECT_TRUE(word.calls().front().args.value(0).endsWith("Leistungsnachweisvorlage.dot"));
    EXPECT_EQ(w.statusText(), "Leistungsnachweis wurde gedruckt.");

    // A print that fails is no cancel: the notice names the reason, the status line says it was
    // not printed.
    testsupport::recordingWord().setPrintResult(false);
    QTimer::singleShot(0, [&] {
        lfrg.Combo->setCurrentIndex(2);
        lfrg.OKButton->click();
    });
    dialogs().expectPrintDialog({true, 2, {}, {}});
    dialogs().expectMsgBox("Der Leistungsnachweis konnte nicht gedruckt werden:\n"
                           "Drucken fehlgeschlagen: lp: Drucker nicht erreichbar");
    w.Command7->click();
    EXPECT_EQ(word.count("PrintDocument"), 4) << "no second copy after a failed one";
    EXPECT_EQ(w.statusText(), "Der Leistungsnachweis wurde nicht gedruckt.");

    // The person's cancel in the print dialog is one.
    QTimer::singleShot(0, [&] {
        lfrg.Combo->setCurrentIndex(2);
        lfrg.OKButton->click();
    });
    dialogs().expectPrintDialog({false, 1, {}, {}});
    w.Command7->click();
    EXPECT_EQ(word.count("PrintDocument"), 4);
    EXPECT_EQ(w.statusText(), "Drucken von Leistungsnachweis wurde abgebrochen.");
}

// Without the office program the service record cannot be printed: the notice says so and what to
// install before any printer is chosen (the scripted dialogs fail on a printer dialog), nothing
// is filled in Word, and the status line says it was not printed.
TEST_F(AuftragsfensterTest, ServiceRecordWithoutTheOfficeProgramAsksForNoPrinter) {
    writeText(dataDir() + auftraege::kLeistungsnachweisvorlage, "Vorlage");
    auto& w = gespeichert();
    auto& lfrg = forms::get<LFRGForm>();
    QTimer::singleShot(0, [&] {
        lfrg.Combo->setCurrentIndex(2);
        lfrg.OKButton->click();
    });
    dialogs().expectMsgBox(
        "Der Leistungsnachweis kann nicht gedruckt werden:\nLibreOffice (soffice) ist nicht "
        "installiert");
    w.Command7->click();
    EXPECT_EQ(dialogs().pending(), 0);
    ASSERT_EQ(dialogs().boxes().size(), 1u);
    EXPECT_TRUE(dialogs().boxes()[0].text.endsWith(platform::textverarbeitungHinweis()));
    EXPECT_TRUE(testsupport::recordingWord().calls().empty());
    EXPECT_EQ(w.statusText(), "Der Leistungsnachweis wurde nicht gedruckt.");
}

// The homepage button "...": an address without a scheme opens as http, one no program took is
// said as such (not as a wrong address), a text that is no web address is refused, an empty box
// does nothing.
TEST_F(AuftragsfensterTest, HomepageButtonSaysTheTrueReason) {
    auto& w = neu();
    auto& shell = testsupport::recordingShell();
    w.Homepage->setText("www.weber-ek.example.de");
    w.Command9->click();
    EXPECT_EQ(shell.opened(), QStringList({"http://www.weber-ek.example.de"}));

    shell.setOpenResult(false);
    dialogs().expectMsgBox("Die Homepage \"www.weber-ek.example.de\" konnte nicht geöffnet werden, kein "
                           "Programm hat die Adresse übernommen:");
    w.Command9->click();
    EXPECT_FALSE(dialogs().boxTexts().last().contains("keine http"))
        << dialogs().boxTexts().last().toStdString();

    w.Homepage->setText("javascript:alert(1)");
    dialogs().expectMsgBox("Die Homepage \"javascript:alert(1)\" ist keine http- oder https-Adresse");
    w.Command9->click();
    w.Homepage->setText("  ");
    w.Command9->click(); // no box expected
    EXPECT_EQ(shell.opened().size(), 2);
}

TEST_F(AuftragsfensterTest, SearchListsColoursFindsOpensAndDeletes) {
    const auto zeile = [](const char* nr, const char* name, const char* ort, const char* status) {
        Auftrag a;
        a.Auftragsnummer = nr;
        a.KDName = QString::fromUtf8(name);
        a.Wohnort = QString::fromUtf8(ort);
        a.Auftragstatus = status;
        return auftraege::auftragsSatz(a).zeile;
    };
    writeLines(dataDir() + tabellen::Auftraege,
               {zeile("0001002", "Schmidt", "Bonn", "erledigt"), zeile("0001001", "Müller", "Köln", "offen"),
                zeile("0000042", "Huber", "Ulm", "")});
    writeLines(dataDir() + tabellen::Termine, {"'01.07.2026','10:00','11:00','x','','0001001','0'"});
    auto& s = forms::get<Auftragssuche>();
    s.Show();
    // The narrow empty panel comes first, then date and time, then the status text.
    EXPECT_EQ(s.StatusBar1->panel(1), "");
    EXPECT_EQ(s.StatusBar1->panel(2), "15.06.2026");
    EXPECT_EQ(s.StatusBar1->panel(3), "10:00");
    ASSERT_EQ(s.Suchergebnis->topLevelItemCount(), 3);
    EXPECT_EQ(s.Suchergebnis->topLevelItem(0)->foreground(7).color(), QColor(0, 128, 0));
    EXPECT_EQ(s.Suchergebnis->topLevelItem(1)->text(2), "Köln");

    s.Auftragsnummer->setText("42");
    s.Command1->click();
    EXPECT_EQ(s.Suchergebnis->topLevelItemCount(), 1);
    EXPECT_EQ(s.Command1->text(), "Neue Suche");
    EXPECT_EQ(s.Auftragsnummer->text(), "");
    EXPECT_EQ(s.statusText(), "Suche beendet!");

    s.erledigt_Check->click();
    EXPECT_EQ(s.Suchergebnis->topLevelItemCount(), 2);

    // Without a clicked row nothing is deleted.
    s.Alöschen_Click();
    s.Suchergebnis->setCurrentItem(s.Suchergebnis->topLevelItem(0));
    s.Suchergebnis_Click();
    dialogs().expectMsgBox(" Nr.: 0001001 an Müller löschen wollen?", MsgResult::No);
    s.Alöschen_Click();
    dialogs().expectMsgBox("Sind Sie wirklich sicher", MsgResult::Yes);
    s.Alöschen_Click();
    EXPECT_EQ(s.statusText(), "Auftrag ordnungsgemäß gelöscht!");
    EXPECT_FALSE(s.Auftragsauswahl);
    EXPECT_EQ(s.Suchergebnis->topLevelItemCount(), 2); // the done order is back
    EXPECT_FALSE(tabelle().contains("'0001001'"));
    EXPECT_EQ(readText(dataDir() + tabellen::Termine), "'01.07.2026','10:00','11:00','x','','','0'\r\n");

    s.Suchergebnis->setCurrentItem(s.Suchergebnis->topLevelItem(1));
    s.Suchergebnis_Click();
    s.Command2->click();
    EXPECT_FALSE(forms::isLoaded<Auftragssuche>());
    EXPECT_EQ(forms::get<Auftragserfassung>().KDName->text(), "Huber");
}

TEST_F(AuftragsfensterTest, PreviewShowsTheStoredOrderAndOpensIt) {
    writeText(dataDir() + auftraege::kAuftragsdokument,
              "{\\rtf1\\ansi <<KDName>>|<<Ansprechpartner>>|<<Zuletztvon>>\\par <<Notizen>>}");
    Auftrag a;
    a.Auftragsnummer = "0001000";
    a.KDName = "Maier KG";
    a.ZuletztVon = "Eva";
    a.Notizen = "a\r\nb";
    writeLines(dataDir() + tabellen::Auftraege, {auftraege::auftragsSatz(a).zeile});
    auto& s = forms::get<Auftragssuche>();
    s.Show();
    s.Command4_Click(); // no row clicked
    EXPECT_FALSE(forms::isLoaded<Auftragsvorschau>());
    s.Suchergebnis->setCurrentItem(s.Suchergebnis->topLevelItem(0));
    s.Suchergebnis_DblClick();
    ASSERT_TRUE(forms::isVisible<Auftragsvorschau>());
    auto& v = forms::get<Auftragsvorschau>();
    EXPECT_EQ(v.Vorschau->text(), "|Maier KG|Eva\r\na\r\nb\r\n");
    v.Command3->click();
    EXPECT_FALSE(forms::isLoaded<Auftragsvorschau>());
    EXPECT_FALSE(forms::isLoaded<Auftragssuche>());
    EXPECT_EQ(forms::get<Auftragserfassung>().Auftragsnummer->text(), "0001000");
}

// "Bearbeiten" of the preview opens the order the preview shows, whatever the search selected
// since or whether it is still open; a change saved lands on that order only.
TEST_F(AuftragsfensterTest, PreviewOpensTheOrderItShowsWhateverTheSearchDidSince) {
    writeText(dataDir() + auftraege::kAuftragsdokument, "{\\rtf1\\ansi <<Auftragsnummer>> <<KDName>>}");
    const auto zeile = [](const char* nr, const char* name) {
        Auftrag a;
        a.Auftragsnummer = nr;
        a.KDNr = "00101";
        a.KDName = QString::fromUtf8(name);
        a.ZuletztVon = "Eva";
        a.Sonstiges = "alt";
        return auftraege::auftragsSatz(a).zeile;
    };
    writeLines(dataDir() + tabellen::Auftraege,
               {zeile("0001001", "Braun München"), zeile("0001000", "Braun Stuttgart")});
    const std::pair<const char*, std::function<void(Auftragssuche&)>> faelle[] = {
        {"another row clicked", [](Auftragssuche& s) { testsupport::klickeZeile(s.Suchergebnis, 0); }},
        {"the search closed", [](Auftragssuche& s) { s.Command3->click(); }},
    };
    for (const auto& [fall, danach] : faelle) {
        SCOPED_TRACE(fall);
        auto& s = forms::get<Auftragssuche>();
        s.Show();
        ASSERT_EQ(s.Suchergebnis->topLevelItem(1)->text(0), "0001000");
        testsupport::klickeZeile(s.Suchergebnis, 1);
        s.Command4->click(); // "Vorschau"
        ASSERT_TRUE(forms::isVisible<Auftragsvorschau>());
        danach(s);
        forms::get<Auftragsvorschau>().Command3->click(); // "Bearbeiten"
        EXPECT_FALSE(forms::isLoaded<Auftragsvorschau>());
        EXPECT_FALSE(forms::isLoaded<Auftragssuche>());
        auto& w = forms::get<Auftragserfassung>();
        ASSERT_TRUE(w.isVisible());
        EXPECT_EQ(w.Auftragsnummer->text(), "0001000");
        EXPECT_EQ(w.KDName->text(), "Braun Stuttgart");

        w.Sonstiges->setText(QString::fromUtf8(fall));
        w.Zuletztvon->setText("Otto");
        w.Command1->click();
        const QStringList zeilen = tabelle().split("\r\n", Qt::SkipEmptyParts);
        ASSERT_EQ(zeilen.size(), 2);
        for (const QString& z : zeilen) {
            const Auftrag a = auftraege::auftragAusZeile(z);
            EXPECT_EQ(a.Sonstiges, a.Auftragsnummer == "0001000" ? QString::fromUtf8(fall) : "alt")
                << a.Auftragsnummer.toStdString();
        }
        w.Command5->click();
        ASSERT_FALSE(forms::isLoaded<Auftragserfassung>());
    }

    // An order deleted since the preview opened is told; no order window opens.
    auto& s = forms::get<Auftragssuche>();
    s.Show();
    testsupport::klickeZeile(s.Suchergebnis, 1);
    s.Command4->click();
    writeLines(dataDir() + tabellen::Auftraege, {zeile("0001001", "Braun München")});
    dialogs().expectMsgBox("Der Auftrag Nr. 0001000 ist in der Auftragstabelle nicht mehr vorhanden");
    forms::get<Auftragsvorschau>().Command3->click();
    EXPECT_FALSE(forms::isLoaded<Auftragserfassung>());
    EXPECT_FALSE(forms::isLoaded<Auftragsvorschau>());
}

// A sheet longer than the preview opens at its top, the heading in sight, though the fill ends
// with the caret behind the last value at the bottom.
TEST_F(AuftragsfensterTest, PreviewOpensAtTheTopOfALongSheet) {
    QString vorlage = "{\\rtf1\\ansi Auftragslaufzettel\\par <<KDName>>";
    for (int i = 0; i < 120; ++i)
        vorlage += "\\par Zeile";
    writeText(dataDir() + auftraege::kAuftragsdokument, vorlage + "\\par <<Notizen>>}");
    Auftrag a;
    a.Auftragsnummer = "0001000";
    a.KDName = "Maier KG";
    a.Notizen = "Ende";
    writeLines(dataDir() + tabellen::Auftraege, {auftraege::auftragsSatz(a).zeile});
    auto& s = forms::get<Auftragssuche>();
    s.Show();
    ASSERT_EQ(s.Suchergebnis->topLevelItemCount(), 1);
    const QPoint zeile = s.Suchergebnis->visualItemRect(s.Suchergebnis->topLevelItem(0)).center();
    QTest::mouseClick(s.Suchergebnis->viewport(), Qt::LeftButton, {}, zeile);
    QTest::mouseDClick(s.Suchergebnis->viewport(), Qt::LeftButton, {}, zeile);
    ASSERT_TRUE(forms::isVisible<Auftragsvorschau>());
    auto& v = forms::get<Auftragsvorschau>();
    QApplication::processEvents();
    ASSERT_GT(v.Vorschau->verticalScrollBar()->maximum(), 0); // longer than the box
    EXPECT_EQ(v.Vorschau->verticalScrollBar()->value(), 0);
    EXPECT_EQ(v.Vorschau->selStart(), 0);
}

TEST_F(AuftragsfensterTest, TheShippedConfirmationTemplateIsFilledAndShown) {
    ASSERT_TRUE(QFile::copy(":/programmordner/Auftragsbestätigungvorlage.dot",
                            dataDir() + auftraege::kBestaetigungsvorlage));
    platform::setWord(platform::makeOfficeWord(dataDir() + "profil"));
    auto& w = gespeichert();
    w.ComboArt->setEditText("Reparatur");
    w.Sonstiges->setText("Heizung <&> [Datum]");
    auto& lfrg = forms::get<LFRGForm>();
    QTimer::singleShot(0, [&] {
        lfrg.Combo->setCurrentIndex(1);
        lfrg.OKButton->click();
    });
    w.Command7->click();
    const QStringList opened = testsupport::recordingShell().opened();
    ASSERT_EQ(opened.size(), 1);
    const QStringList body = wordtest::paragraphs(opened.first(), "word/document.xml");
    const QString text = body.join("\n");
    EXPECT_TRUE(body.contains("Auftragsbestätigung zu Auftrag Nr. 0001000")) << text.toStdString();
    EXPECT_TRUE(text.contains("Reparatur - Heizung <&> [Datum]")) << text.toStdString();
    EXPECT_TRUE(text.contains("Maier KG"));
    EXPECT_EQ(text.count("["), 1) << text.toStdString(); // only the one in the value
    QFile::remove(opened.first());
}

// On a desktop without a word processor and without a mail program the confirmation and the
// e-mail reach nobody: each says so, the confirmation with the file that keeps it.
TEST_F(AuftragsfensterTest, WithoutTheProgramsTheConfirmationAndTheMailSaySo) {
    testsupport::DesktopUmgebung desktop; // no program for any type
    platform::setShell(platform::makeQtShell());
    platform::setMail(platform::makeQtMail());
    ASSERT_TRUE(QFile::copy(":/programmordner/Auftragsbestätigungvorlage.dot",
                            dataDir() + auftraege::kBestaetigungsvorlage));
    platform::setWord(platform::makeOfficeWord(dataDir() + "profil"));
    auto& w = gespeichert();
    auto& lfrg = forms::get<LFRGForm>();
    QTimer::singleShot(0, [&] {
        lfrg.Combo->setCurrentIndex(1);
        lfrg.OKButton->click();
    });
    dialogs().expectMsgBox("Die Auftragsbestätigung konnte nicht angezeigt werden:\nFür Dateien vom Typ");
    w.Command7->click();
    EXPECT_EQ(w.statusText(), "Die Auftragsbestätigung konnte nicht angezeigt werden.");
    const QStringList behalten = testsupport::behalteneBriefe(programDir());
    ASSERT_EQ(behalten.size(), 1);
    EXPECT_TRUE(dialogs().boxTexts().last().contains(behalten[0]));
    EXPECT_TRUE(testsupport::wordText(behalten[0]).contains("Maier KG"));

    w.email->setText("kunde@example.com");
    dialogs().expectMsgBox("Die E-Mail an kunde@example.com konnte nicht an das E-Mail-Programm übergeben "
                           "werden:\nAuf diesem Rechner ist kein E-Mail-Programm für E-Mails (mailto:) "
                           "eingerichtet.");
    w.Command2->click();
}

// The openers of a new order for a customer or supplier (the control centre's two buttons, the
// order search's menu) start a new order in the window: the party chosen never lands in the
// stored order shown before, and unsaved changes of that order are asked about first.
class AuftragFuerParteiTest : public AuftragsfensterTest {
protected:
    void SetUp() override {
        AuftragsfensterTest::SetUp();
        Belegwerk_Ctrl::resetAll();
        writeDefaultConfig();
        common::ConfigLesenUndZeigen(); // the control centre, loaded
    }
    void TearDown() override {
        AuftragsfensterTest::TearDown();
        Belegwerk_Ctrl::resetAll();
    }
    // The supplier table with one supplier, 90000 Nord Metall in Hamburg.
    void nordMetallSchreiben() {
        lieferanten::Lieferant l;
        l.LFNr = "90000";
        l.LFName = "Nord Metall";
        l.Wohnort = "Hamburg";
        l.Erfassdatum = "01.02.2020";
        beispiel::tabelleSchreiben(dataDir(), tabellen::Lieferanten, {l.toRecord().line()});
    }
    // The one customer listed, clicked and taken over in the customer search the opener showed.
    static void einzigenKundenUebernehmen() {
        auto& s = forms::get<KDsuchen>();
        ASSERT_TRUE(s.isVisible());
        s.KDName->clear();
        s.Command1->click();
        ASSERT_EQ(s.Suchergebnis->topLevelItemCount(), 1);
        testsupport::klickeZeile(s.Suchergebnis, 0);
        s.Command3->click(); // "Kunde übernehmen"
    }
};

TEST_F(AuftragFuerParteiTest, ThePartyChosenGoesIntoANewOrder) {
    beispiel::tabelleSchreiben(dataDir(), {beispiel::ziegler()});
    nordMetallSchreiben();
    Auftrag a;
    a.Auftragsnummer = "0001000";
    a.KDNr = "00101";
    a.KDName = "Maier KG";
    a.ZuletztVon = "Eva";
    const QString gespeichert = auftraege::auftragsSatz(a).zeile;

    // The one party listed, clicked and taken over in the search the opener showed.
    const auto kundeWaehlen = [] { einzigenKundenUebernehmen(); };
    const auto lieferantWaehlen = [] {
        auto& s = forms::get<LFsuchen>();
        ASSERT_TRUE(s.isVisible());
        s.LFName->clear();
        s.Command1->click();
        ASSERT_EQ(s.Suchergebnis->topLevelItemCount(), 1);
        testsupport::klickeZeile(s.Suchergebnis, 0);
        s.Command3->click(); // "Lieferant übernehmen"
    };
    struct Fall {
        const char* was;
        bool ausAuftragssuche;
        std::function<void()> oeffnen;
        std::function<void()> waehlen;
        QString nummer, name;
    };
    const Fall faelle[] = {
        {"Auftrag neu Kunde", false, [] { forms::get<StartForm>().Command6->click(); }, kundeWaehlen, "00102",
         "Ziegler GmbH"},
        {"Auftrag neu Lieferant", false, [] { forms::get<StartForm>().Command23->click(); }, lieferantWaehlen,
         "90000", "Nord Metall"},
        {"Auftrag Kunde", true, [] { forms::get<Auftragssuche>().AKunde->trigger(); }, kundeWaehlen, "00102",
         "Ziegler GmbH"},
        {"Auftrag Lieferant", true, [] { forms::get<Auftragssuche>().ALieferant->trigger(); },
         lieferantWaehlen, "90000", "Nord Metall"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        writeLines(dataDir() + tabellen::Auftraege, {gespeichert});
        ASSERT_TRUE(Auftragserfassung::AuftragOeffnen("0001000"));
        auto& w = forms::get<Auftragserfassung>();
        EXPECT_FALSE(common::AuftragWartet()); // a stored order takes no party
        if (f.ausAuftragssuche)
            forms::get<Auftragssuche>().Show();

        // The changed order kept: nothing opens, the order stays as it is.
        w.Sonstiges->setText("getippt");
        dialogs().expectMsgBox(kFrage, MsgResult::Cancel);
        f.oeffnen();
        EXPECT_EQ(w.Auftragsnummer->text(), "0001000");
        EXPECT_EQ(w.Sonstiges->text(), "getippt");
        EXPECT_FALSE(forms::isVisible<KDsuchen>() || forms::isVisible<LFsuchen>());
        ASSERT_EQ(forms::isVisible<Auftragssuche>(), f.ausAuftragssuche);

        dialogs().expectMsgBox(kFrage, MsgResult::Yes);
        f.oeffnen();
        EXPECT_EQ(w.Auftragsnummer->text(), "AuftNr.");
        EXPECT_EQ(w.Sonstiges->text(), "");
        f.waehlen();
        EXPECT_EQ(w.KDNr->text(), f.nummer);
        EXPECT_EQ(w.KDName->text(), f.name);
        EXPECT_EQ(w.Auftragsnummer->text(), "AuftNr.");
        w.Zuletztvon->setText("Otto");
        w.Command1->click();
        EXPECT_EQ(w.Auftragsnummer->text(), "0001001");
        const QStringList zeilen = tabelle().split("\r\n", Qt::SkipEmptyParts);
        EXPECT_EQ(zeilen.size(), 2);
        EXPECT_TRUE(zeilen.contains(gespeichert)) << "the stored order was changed";
        w.Command5->click();
        ASSERT_FALSE(forms::isLoaded<Auftragserfassung>());
    }
}

// The supplier search opened to look suppliers up and left open serves the order window that asks
// for it next: it begins a new search (the supplier looked at is no longer shown), "Lieferant
// übernehmen" is offered, and a double click on the supplier or the button hands it to the order.
TEST_F(AuftragFuerParteiTest, ALookUpSupplierSearchLeftOpenServesTheOrderWindowThatAsksForIt) {
    nordMetallSchreiben();
    const std::pair<const char*, std::function<void(LFsuchen&, const QPoint&)>> uebernahmen[] = {
        {"double click",
         [](LFsuchen& s, const QPoint& p) {
             QTest::mouseDClick(s.Suchergebnis->viewport(), Qt::LeftButton, {}, p);
         }},
        {"\"Lieferant übernehmen\"", [](LFsuchen& s, const QPoint&) { s.Command3->click(); }},
    };
    for (const auto& [wie, uebernehmen] : uebernahmen) {
        SCOPED_TRACE(wie);
        forms::get<StartForm>().Command14->click(); // "Lieferanten suchen"
        auto& s = forms::get<LFsuchen>();
        EXPECT_TRUE(s.Command3->isHidden());
        s.LFName->clear();
        s.Command1->click();
        ASSERT_EQ(s.Suchergebnis->topLevelItemCount(), 1);
        const QPoint p = testsupport::zeilenmitte(s.Suchergebnis, s.Suchergebnis->topLevelItem(0));
        QTest::mouseClick(s.Suchergebnis->viewport(), Qt::LeftButton, {}, p);

        auto& w = forms::get<Auftragserfassung>();
        w.Show();
        w.Lieferantensuche->trigger(); // "Lieferant suchen"
        ASSERT_TRUE(s.isVisible());
        EXPECT_FALSE(s.Command3->isHidden());
        EXPECT_FALSE(s.LieferantGewaehlt);
        s.Command1->click(); // "Suche"
        QTest::mouseClick(s.Suchergebnis->viewport(), Qt::LeftButton, {}, p);
        uebernehmen(s, p);
        EXPECT_EQ(w.KDNr->text(), "90000");
        EXPECT_EQ(w.KDName->text(), "Nord Metall");
        EXPECT_FALSE(forms::isLoaded<LFsuchen>());
        forms::unload<LFsuchen>();
        forms::unload<Auftragserfassung>();
    }
}

// A new order being typed is shown by the same openers as it is: no question, nothing emptied; the
// party chosen goes into its address and the order is saved with what was typed.
TEST_F(AuftragFuerParteiTest, ANewOrderBeingTypedKeepsWhatWasTyped) {
    beispiel::tabelleSchreiben(dataDir(), {beispiel::ziegler()});
    struct Fall {
        const char* was;
        bool ausAuftragssuche;
        std::function<void()> oeffnen;
    };
    const Fall faelle[] = {
        {"Auftrag neu Kunde", false, [] { forms::get<StartForm>().Command6->click(); }},
        {"Auftrag Kunde", true, [] { forms::get<Auftragssuche>().AKunde->trigger(); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        auto& w = neu();
        w.ComboArt->setEditText("Reparatur");
        w.Sonstiges->setText("Pumpe defekt");
        w.Beschreibung->setPlainText("tropft");
        w.Zuletztvon->setText("Otto");
        if (f.ausAuftragssuche)
            forms::get<Auftragssuche>().Show();

        f.oeffnen();
        ASSERT_TRUE(w.isVisible());
        EXPECT_EQ(w.Sonstiges->text(), "Pumpe defekt");
        EXPECT_EQ(w.Beschreibung->text(), "tropft");
        EXPECT_FALSE(forms::isLoaded<Auftragssuche>());
        einzigenKundenUebernehmen();
        EXPECT_EQ(w.KDNr->text(), "00102");
        EXPECT_EQ(w.KDName->text(), "Ziegler GmbH");
        EXPECT_EQ(w.ComboArt->currentText(), "Reparatur");
        EXPECT_EQ(w.Zuletztvon->text(), "Otto");

        w.Command1->click();
        const auto zeile = auftraege::auftragszeile(dataDir(), w.Auftragsnummer->text());
        ASSERT_TRUE(zeile);
        const Auftrag a = auftraege::auftragAusZeile(*zeile);
        EXPECT_EQ(a.KDName, "Ziegler GmbH");
        EXPECT_EQ(a.Sonstiges, "Pumpe defekt");
        EXPECT_EQ(a.Auftragsart, "Reparatur");
        w.Command5->click();
        ASSERT_FALSE(forms::isLoaded<Auftragserfassung>());
    }
}

// A person clicks into the address boxes that show their hints and types, in the prepared window
// and after "Neuer Auftrag": what is typed replaces the hint, a hint left alone is stored.
TEST_F(AuftragsfensterTest, AClickIntoAHintSelectsItSoThatTypingReplacesIt) {
    auto& w = neu();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const auto tippen = [](std::initializer_list<std::pair<QLineEdit*, QString>> eingaben) {
        for (const auto& [box, text] : eingaben) {
            SCOPED_TRACE(box->objectName().toStdString());
            const QString hinweis = box->text();
            testsupport::klickeInText(box);
            EXPECT_EQ(box->selectedText(), hinweis);
            QTest::keyClicks(box, text);
        }
    };
    // The order saved, as the table holds it.
    const auto gespeichert = [this, &w] {
        w.Zuletztvon->setText("Eva");
        dialogs().expectMsgBox(kKdnrFrage, MsgResult::No);
        w.Command1->click();
        for (const QString& zeile : tabelle().split("\r\n"))
            if (auftraege::auftragAusZeile(zeile).Auftragsnummer == w.Auftragsnummer->text())
                return auftraege::auftragAusZeile(zeile);
        ADD_FAILURE() << "not stored: " << w.Auftragsnummer->text().toStdString();
        return Auftrag{};
    };

    // KDName has the focus from the opening.
    tippen({{w.KDName, "Malerbetrieb Schmidt GmbH"},
            {w.Anrede, "Firma"},
            {w.Ansprechpartner, "Herr Schmidt"},
            {w.Straße, "Lindenstrasse 12a"},
            {w.PLZ, "79098"},
            {w.Wohnort, "Freiburg"}});
    const Auftrag a = gespeichert();
    EXPECT_EQ(a.Auftragsnummer, "0001000");
    EXPECT_EQ(a.Anrede, "Firma");
    EXPECT_EQ(a.KDName, "Malerbetrieb Schmidt GmbH");
    EXPECT_EQ(a.Ansprechpartner, "Herr Schmidt");
    EXPECT_EQ(a.Strasse, "Lindenstrasse 12a");
    EXPECT_EQ(a.PLZ, "79098");
    EXPECT_EQ(a.Wohnort, "Freiburg");

    w.NeuAuftrag->trigger();
    tippen({{w.Straße, "Am Markt 1"}, {w.KDName, QString()}, {w.PLZ, "80331"}});
    const Auftrag b = gespeichert();
    EXPECT_EQ(b.Auftragsnummer, "0001001");
    EXPECT_EQ(b.KDName, "Vorname / Nachname"); // clicked into and left alone
    EXPECT_EQ(b.Strasse, "Am Markt 1");
    EXPECT_EQ(b.PLZ, "80331");
    EXPECT_EQ(b.Anrede, "Anrede");
}

// An order saved with the hints of "Neuer Auftrag" left in its boxes, opened again from the order
// search and from the preview: the boxes show the window's own hints, a click selects one whole and
// typing replaces it. The table keeps what was typed, never the hint in front of it.
TEST_F(AuftragsfensterTest, AStoredOrdersHintsAreHintsWhenItIsOpenedAgain) {
    writeText(dataDir() + auftraege::kAuftragsdokument, "{\\rtf1\\ansi <<Auftragsnummer>> <<KDName>>}");
    const auto suche = [] {
        auto& s = forms::get<Auftragssuche>();
        s.Show();
        EXPECT_EQ(s.Suchergebnis->topLevelItemCount(), 1);
        return &s;
    };
    const std::pair<const char*, std::function<void()>> wege[] = {
        {"order search, Bearbeiten",
         [&] {
             auto* s = suche();
             testsupport::klickeZeile(s->Suchergebnis, 0);
             s->Command2->click();
         }},
        {"preview, Bearbeiten",
         [&] {
             auto* s = suche();
             testsupport::klickeZeile(s->Suchergebnis, 0);
             QTest::mouseDClick(s->Suchergebnis->viewport(), Qt::LeftButton, {},
                                testsupport::zeilenmitte(s->Suchergebnis, s->Suchergebnis->topLevelItem(0)));
             ASSERT_TRUE(forms::isVisible<Auftragsvorschau>());
             forms::get<Auftragsvorschau>().Command3->click();
         }},
    };
    for (const auto& [weg, oeffnen] : wege) {
        SCOPED_TRACE(weg);
        QFile::remove(dataDir() + tabellen::Auftraege);
        auto& w = neu();
        w.NeuAuftrag->trigger();
        ASSERT_EQ(w.Straße->text(), "Straße");
        w.Sonstiges->setText("Pumpe");
        w.Zuletztvon->setText("Eva");
        dialogs().expectMsgBox(kKdnrFrage, MsgResult::No);
        w.Command1->click();
        ASSERT_EQ(w.Auftragsnummer->text(), "0001000");
        ASSERT_TRUE(tabelle().contains("'Vorname / Nachname','Ansprechpartner','Straße','PLZ'"));
        w.Command5->click(); // "Beenden": saved, nothing asked
        ASSERT_FALSE(forms::isLoaded<Auftragserfassung>());

        oeffnen();
        ASSERT_TRUE(w.isVisible());
        ASSERT_EQ(w.Auftragsnummer->text(), "0001000");
        EXPECT_FALSE(w.bearbeitet);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        testsupport::tippeUeberHinweis(w.Straße, "Ring 2");
        testsupport::tippeUeberHinweis(w.KDName, "Meier");
        testsupport::tippeUeberHinweis(w.PLZ, "80331");
        testsupport::tippeUeberHinweis(w.Anrede, "Herr");
        w.Zuletztvon->setText("Eva");
        dialogs().expectMsgBox(kKdnrFrage, MsgResult::No);
        w.Command1->click();
        const auto zeile = auftraege::auftragszeile(dataDir(), "0001000");
        ASSERT_TRUE(zeile);
        const Auftrag a = auftraege::auftragAusZeile(*zeile);
        EXPECT_EQ(a.Strasse, "Ring 2");
        EXPECT_EQ(a.KDName, "Meier");
        EXPECT_EQ(a.PLZ, "80331");
        EXPECT_EQ(a.Anrede, "Herr");
        EXPECT_EQ(a.Sonstiges, "Pumpe");
        EXPECT_EQ(tabelle().count("'0001000'"), 1);
        w.Command5->click();
        ASSERT_FALSE(forms::isLoaded<Auftragserfassung>());
    }
}

// An order stored with the hints left in its boxes (and without a customer), opened from the
// search: the order sheet printed and previewed, the confirmation and the service record filled in
// Word and the e-mail's subject carry none of them. Without a contact person the name moves into
// the contact's place, as it does for an order typed without one.
TEST_F(AuftragsfensterTest, AStoredOrdersHintsPrintNothing) {
    writeText(dataDir() + auftraege::kAuftragsdokument,
              "{\\rtf1\\ansi [<<Auftragsnummer>>|<<KDNr>>|<<Anrede>>|<<KDName>>|<<Ansprechpartner>>|"
              "<<Strasse>>|<<PLZ>>|<<Wohnort>>]}");
    writeText(dataDir() + auftraege::kBestaetigungsvorlage, "Vorlage");
    writeText(dataDir() + auftraege::kLeistungsnachweisvorlage, "Vorlage");
    testsupport::recordingShell().setProgram("soffice", "/usr/bin/soffice");
    Auftrag a;
    a.Auftragsnummer = "0001000";
    a.KDNr = "KDNr";
    a.Anrede = "Anrede";
    a.KDName = "Maier KG";
    a.Ansprechpartner = "Ansprechpartner";
    a.Strasse = "Straße";
    a.PLZ = "PLZ";
    a.Wohnort = "Wohnort";
    a.Auftragsart = "Reparatur";
    a.Sonstiges = "Pumpe";
    a.ZuletztVon = "Eva";
    writeLines(dataDir() + tabellen::Auftraege, {auftraege::auftragsSatz(a).zeile});
    const QString blatt = "[0001000||||Maier KG|||]";

    auto& s = forms::get<Auftragssuche>();
    s.Show();
    testsupport::klickeZeile(s.Suchergebnis, 0);
    s.Command4->click(); // "Vorschau"
    ASSERT_TRUE(forms::isVisible<Auftragsvorschau>());
    EXPECT_EQ(forms::get<Auftragsvorschau>().Vorschau->text(), blatt);
    forms::get<Auftragsvorschau>().Command3->click(); // "Bearbeiten"
    auto& w = forms::get<Auftragserfassung>();
    ASSERT_TRUE(w.isVisible());
    ASSERT_EQ(w.Auftragsnummer->text(), "0001000");
    w.Zuletztvon->setText("Eva");

    auto& lfrg = forms::get<LFRGForm>();
    const auto drucken = [&](int eintrag, bool druckdialog) {
        QTimer::singleShot(0, [&lfrg, eintrag] {
            lfrg.Combo->setCurrentIndex(eintrag);
            lfrg.OKButton->click();
        });
        dialogs().expectMsgBox(kKdnrFrage, MsgResult::No); // the print saves first
        if (druckdialog)
            dialogs().expectPrintDialog({true, 1, {}, {}});
        w.Command7->click();
    };

    drucken(0, true);
    ASSERT_EQ(testsupport::recordingPrinting().jobs().size(), 1u);
    EXPECT_EQ(testsupport::recordingPrinting().lastJob().texts().join(""), blatt);

    drucken(2, true);
    drucken(1, false);
    const auto& word = testsupport::recordingWord();
    ASSERT_EQ(word.documents().size(), 2u);
    for (const auto& dokument : word.documents()) {
        SCOPED_TRACE(dokument.path.toStdString());
        for (const char* feld : {"KDNr", "KDName", "Straße", "PLZ", "Wohnort", "Anrede", "Auftragsnummer"})
            EXPECT_EQ(dokument.field(feld), feld == QString("Auftragsnummer") ? "0001000" : "") << feld;
        EXPECT_EQ(dokument.field("Ansprechpartner"), "Maier KG");
    }

    // A new order has no number yet: its e-mail names none.
    w.NeuAuftrag->trigger();
    w.ComboArt->setEditText("Reparatur");
    w.Sonstiges->setText("Pumpe");
    w.Command2->click();
    ASSERT_EQ(testsupport::recordingMail().messages().size(), 1u);
    EXPECT_EQ(testsupport::recordingMail().messages()[0].subject, "Auftrag, Reparatur - Pumpe");
}
