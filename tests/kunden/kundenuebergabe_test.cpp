// Handing a customer from the customer windows into the waiting document editor, directly or
// through the contact-person picker; and the letter through the Word layer.
#include "app/ui/startform.h"
#include "artikel/ui/artikelanlegen.h"
#include "auftraege/auftrag.h"
#include "auftraege/ui/auftragserfassung.h"
#include "auftraege/ui/auftragssuche.h"
#include "belege/belegarten.h"
#include "belege/editor/editor_fixture.h"
#include "belege/suche/ui/abrgsuche.h"
#include "common/tabellen.h"
#include "common/ui/lfrgform.h"
#include "kunden/kundenpost.h"
#include "kunden/ui/apauswahl.h"
#include "kunden/ui/kdanlegen.h"
#include "kunden/ui/kdsuchen.h"
#include "lieferanten/lieferant.h"
#include "lieferanten/ui/lfanlegen.h"
#include "lieferanten/ui/lfsuchen.h"
#include "offeneposten/ui/obsuche.h"
#include "platform/programfolder.h"
#include "platform/textfile.h"
#include "platform/word_test_package.h"
#include "platform/wordxchange.h"
#include "support/beispieldaten.h"
#include "support/listenpruefung.h"
#include "support/recording_shell.h"
#include "support/recording_word.h"
#include "support/seriendruck.h"

#include <QFileInfo>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <tuple>

using platform::MsgResult;

namespace {

class UebergabeTest : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // Max Huber has one contact, in the third place; Maier KG only a contact e-mail.
        beispiel::tabelleSchreiben(dataDir(), {beispiel::maxHuber(), beispiel::maierKG()});
    }

    // "Neuer Beleg": the editor waits and the search window is open.
    KDsuchen& neuerBeleg() {
        openNewDocumentEditor();
        EXPECT_TRUE(forms::get<ABRGForm>().ABRGFormneu);
        EXPECT_TRUE(forms::isVisible<KDsuchen>());
        return forms::get<KDsuchen>();
    }
    void zeige(KDsuchen& w, const QString& nr) {
        w.KDName->setText("");
        w.Command1->click();
        const auto items = w.Suchergebnis->findItems(nr, Qt::MatchExactly, 0);
        ASSERT_EQ(items.size(), 1);
        w.Suchergebnis->setCurrentItem(items.first());
        w.Suchergebnis_Click();
        ASSERT_TRUE(w.KundeGewaehlt);
    }
    // Stored order 0001000 of "Stammkunde Ost" shown in the order window.
    bool gespeicherterAuftragOffen() {
        auftraege::Auftrag a;
        a.Auftragsnummer = "0001000";
        a.KDNr = "00777";
        a.KDName = "Stammkunde Ost";
        writeLines(dataDir() + tabellen::Auftraege, {auftraege::auftragsSatz(a).zeile});
        return Auftragserfassung::AuftragOeffnen("0001000");
    }
    static QStringList eintraege(const APAuswahl& p) {
        QStringList out;
        for (int i = 0; i < p.ComboAnsprechpartner->count(); ++i)
            out << p.ComboAnsprechpartner->itemText(i);
        return out;
    }
};

} // namespace

TEST_F(UebergabeTest, WithoutContactsTheCustomerGoesStraightIntoTheEditor) {
    auto& w = neuerBeleg();
    zeige(w, "00101");
    w.Command3->click();
    auto& f = forms::get<ABRGForm>();
    EXPECT_EQ(f.KDNr->text(), "00101");
    EXPECT_EQ(f.KDName->text(), "Maier KG");
    EXPECT_EQ(f.Anrede->text(), "Firma");
    EXPECT_EQ(f.Ansprechpartner->text(), "");
    EXPECT_EQ(f.Straße->text(), "Am Hang 2");
    EXPECT_EQ(f.PLZ->text(), "20095");
    EXPECT_EQ(f.Wohnort->text(), "Hamburg");
    EXPECT_EQ(f.focusWidget(), f.UnsereZeichen.data());
    EXPECT_FALSE(forms::isLoaded<KDsuchen>());
    EXPECT_FALSE(w.KundeGewaehlt);
    EXPECT_FALSE(forms::isLoaded<APAuswahl>());
}

TEST_F(UebergabeTest, ContactsGoThroughThePicker) {
    auto& w = neuerBeleg();
    zeige(w, "00103");
    // Double-click on the row runs the same hand-over.
    emit w.Suchergebnis->itemDoubleClicked(w.Suchergebnis->currentItem(), 0);
    EXPECT_FALSE(forms::isLoaded<KDsuchen>());
    ASSERT_TRUE(forms::isVisible<APAuswahl>());
    auto& p = forms::get<APAuswahl>();
    EXPECT_EQ(p.windowTitle(), "Auswahl des Ansprechpartners");
    EXPECT_EQ(eintraege(p), QStringList({"kein Ansprechpartner", "", "", "Anna Huber", "", ""}));
    EXPECT_EQ(p.ComboAnsprechpartner->currentIndex(), 0);
    // Only the editor waits: the six address fields, nothing else.
    EXPECT_EQ(p.Felder.KDNr, "00103");
    EXPECT_EQ(p.Felder.Anrede, "Herr");
    EXPECT_TRUE(p.Felder.email.isEmpty());
    EXPECT_TRUE(p.Felder.APemail3.isEmpty());
    auto& f = forms::get<ABRGForm>();
    EXPECT_EQ(f.KDName->text(), "Vorname, Name"); // nothing written before OK

    p.ComboAnsprechpartner->setCurrentIndex(3);
    p.OKButton->click(); // no e-mail question: no order waits
    EXPECT_EQ(f.KDNr->text(), "00103");
    EXPECT_EQ(f.KDName->text(), "Max Huber");
    EXPECT_EQ(f.Ansprechpartner->text(), "Anna Huber");
    EXPECT_EQ(f.Wohnort->text(), "Passau");
    EXPECT_EQ(f.focusWidget(), f.UnsereZeichen.data());
    EXPECT_FALSE(forms::isLoaded<APAuswahl>());
}

// The picker's OK closes the customer editor with the search: one holding changes not yet saved
// stays open with them, an unchanged one closes.
TEST_F(UebergabeTest, ThePickersOkLeavesAChangedCustomerEditorOpen) {
    for (const bool geaendert : {true, false}) {
        SCOPED_TRACE(geaendert ? "changed" : "unchanged");
        auto& w = neuerBeleg();
        ASSERT_TRUE(KDanlegen::NeuenKundenAnlegen());
        auto& ed = forms::get<KDanlegen>();
        if (geaendert)
            QTest::keyClicks(ed.Tel, "0851 4711");
        zeige(w, "00103");
        w.Command3->click();
        forms::get<APAuswahl>().OKButton->click();
        EXPECT_EQ(forms::get<ABRGForm>().KDNr->text(), "00103");
        EXPECT_FALSE(forms::isLoaded<KDsuchen>());
        EXPECT_EQ(forms::isVisible<KDanlegen>(), geaendert);
        if (geaendert) {
            EXPECT_EQ(ed.Tel->text(), "0851 4711");
            EXPECT_TRUE(ed.bearbeitet);
        }
        forms::unload<KDanlegen>();
        forms::unload<ABRGForm>();
    }
}

TEST_F(UebergabeTest, PickerWithoutAChosenContactOrCancelled) {
    auto& w = neuerBeleg();
    zeige(w, "00103");
    w.Command3->click();
    auto& p = forms::get<APAuswahl>();
    auto& f = forms::get<ABRGForm>();
    p.CancelButton->click();
    EXPECT_FALSE(forms::isLoaded<APAuswahl>());
    EXPECT_EQ(f.KDName->text(), "Vorname, Name");

    auto& w2 = forms::get<KDsuchen>();
    w2.Show();
    zeige(w2, "00103");
    w2.Command3->click();
    // Typed text chooses nobody, even when the index stays on a contact.
    p.ComboAnsprechpartner->setCurrentIndex(3);
    p.ComboAnsprechpartner->setEditText("Jemand anderes");
    EXPECT_EQ(p.gewaehlterAnsprechpartner(), 0);
    p.OKButton->click();
    EXPECT_EQ(f.KDName->text(), "Max Huber");
    EXPECT_EQ(f.Ansprechpartner->text(), "");
}

TEST_F(UebergabeTest, SaveAndHandOverFromTheEditor) {
    auto& w = neuerBeleg();
    ASSERT_TRUE(KDanlegen::NeuenKundenAnlegen());
    auto& ed = forms::get<KDanlegen>();
    ed.KDName->setText("Neu GmbH");
    // Clicked on the menu bar: the editor, menu bar included, goes only once the menu bar has
    // finished with the click, so the bar is still there after the entry's handler has run.
    QPointer<QMenuBar> bar = ed.menuBar;
    bool barImKlick = false;
    QObject::connect(ed.SpÜbernahme, &QAction::triggered, [&] { barImKlick = !bar.isNull(); });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ed));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(ed.SpÜbernahme).center());
    EXPECT_TRUE(barImKlick);
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar);
    EXPECT_TRUE(readText(dataDir() + tabellen::Kunden).contains("'00104','Neu GmbH','"));
    auto& f = forms::get<ABRGForm>();
    EXPECT_EQ(f.KDNr->text(), "00104"); // the number the save just gave
    EXPECT_EQ(f.KDName->text(), "Neu GmbH");
    EXPECT_EQ(f.Anrede->text(), "Anrede"); // a hint left in a box goes over unchanged
    ASSERT_FALSE(f.LGNr.empty());
    EXPECT_EQ(f.focusWidget(), f.LGNr.front().data());
    EXPECT_FALSE(forms::isLoaded<KDanlegen>());
    EXPECT_FALSE(forms::isLoaded<KDsuchen>());
    (void)w;
}

// The document "Neuer Beleg" opened is printed and closed for changes while the editor still waits
// for a customer: the customer editor's "Speichern und übernehmen" saves the customer, hands
// nothing into the document and says why; the customer editor stays open.
TEST_F(UebergabeTest, APrintedDocumentTakesNoCustomerAndTheCustomerEditorSaysWhy) {
    druckbereit();
    auto& w = neuerBeleg();
    zeige(w, "00101");
    w.Command3->click(); // "Kunde übernehmen": Maier KG, who has no contact person
    auto& f = forms::get<ABRGForm>();
    ASSERT_EQ(f.KDName->text(), "Maier KG");
    zeile(f, 0, "2", "10,00", "Brötchen");
    druckwahlBeantworten(1); // "nur Rechnung drucken"
    f.Command1->click();
    ASSERT_TRUE(f.fuerAenderungenGeschlossen());
    ASSERT_TRUE(f.ABRGFormneu);

    forms::get<StartForm>().Command4->click(); // "Neukunden anlegen"
    auto& ed = forms::get<KDanlegen>();
    ASSERT_TRUE(ed.isVisible());
    ed.KDName->setText("Weber Bau");
    dialogs().expectMsgBox("Der Beleg ist gespeichert und für Änderungen geschlossen.\nEs wurde nichts "
                           "übernommen. Zum Ändern bitte erst 'Beleg nachbearbeiten' wählen.");
    ed.SpÜbernahme->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_TRUE(ed.isVisible());
    EXPECT_TRUE(readText(dataDir() + tabellen::Kunden).contains("'Weber Bau'"));
    EXPECT_EQ(f.KDName->text(), "Maier KG");
    EXPECT_EQ(f.KDNr->text(), "00101");
}

TEST_F(UebergabeTest, NothingWaitsTheEditorStaysOpen) {
    ASSERT_TRUE(KDanlegen::NeuenKundenAnlegen());
    auto& ed = forms::get<KDanlegen>();
    ed.KDName->setText("Allein");
    ed.SpÜbernahme->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(forms::isVisible<KDanlegen>());
    EXPECT_EQ(ed.KDNr->text(), "00104");
    EXPECT_EQ(ed.statusText(), "Allein / KdNr. 00104 gespeichert!");
}

// Windows holding nothing typed close without a question: the new document of "Neuer Beleg" showing
// only its hints, and a new order as the order window was opened.
TEST_F(UebergabeTest, OpenDocumentsButtonClosesEditorAndCustomerWindows) {
    auto& w = neuerBeleg();
    beispiel::tabelleSchreiben(
        dataDir(), {beispiel::offenerBeleg("RG", "0001/2026", "01.06.2026", beispiel::maierKG())});
    zeige(w, "00101");
    ASSERT_TRUE(w.Command12->isVisibleTo(&w));
    ASSERT_TRUE(KDanlegen::NeuenKundenAnlegen() || forms::isLoaded<KDanlegen>());
    forms::get<Auftragserfassung>().Show();
    w.Command12->click();
    EXPECT_FALSE(forms::isLoaded<Auftragserfassung>());
    EXPECT_TRUE(forms::isVisible<OBsuche>());
    EXPECT_FALSE(forms::isLoaded<ABRGForm>());
    EXPECT_FALSE(forms::get<ABRGForm>().ABRGFormneu);
    EXPECT_FALSE(forms::isLoaded<KDsuchen>());
    EXPECT_FALSE(forms::isLoaded<KDanlegen>());
}

// "offene Belege öffnen" asks each window with unsaved work its own question first: kept, every
// window stays as it was and the open documents do not open; let go, the windows close and the
// open documents open.
TEST_F(UebergabeTest, OpenDocumentsButtonAsksAboutUnsavedWorkFirst) {
    beispiel::tabelleSchreiben(
        dataDir(), {beispiel::offenerBeleg("RG", "0001/2026", "01.06.2026", beispiel::maierKG())});
    struct Fall {
        const char* was;
        std::function<void()> arbeiten;
        QString frage;
        platform::MsgResult behalten;
        std::function<bool()> unveraendert;
    };
    const Fall faelle[] = {
        {"an order changed",
         [] {
             auto& w = forms::get<Auftragserfassung>();
             w.Show();
             w.Sonstiges->setText("getippt");
         },
         "Auftrag wurde geändert. Ohne speichern beenden?", platform::MsgResult::Cancel,
         [] {
             return forms::isVisible<Auftragserfassung>() &&
                    forms::get<Auftragserfassung>().Sonstiges->text() == "getippt";
         }},
        {"a document being entered",
         [this] {
             auto& f = oeffnen();
             f.KDName->setText("Ziegler GmbH");
             zeile(f, 0, "1", "5,00", "Kabel");
         },
         "Wollen Sie ohne Speichern beenden?", platform::MsgResult::No,
         [] {
             return forms::isVisible<ABRGForm>() && forms::get<ABRGForm>().KDName->text() == "Ziegler GmbH" &&
                    forms::get<ABRGForm>().zeileninhalt(0).belegt();
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        f.arbeiten();
        auto& w = forms::get<KDsuchen>();
        w.Show();
        zeige(w, "00101");
        ASSERT_TRUE(w.Command12->isVisibleTo(&w));
        dialogs().expectMsgBox(f.frage, f.behalten);
        w.Command12->click();
        EXPECT_TRUE(f.unveraendert());
        ASSERT_TRUE(forms::isVisible<KDsuchen>());
        EXPECT_FALSE(forms::isLoaded<OBsuche>());

        dialogs().expectMsgBox(f.frage, platform::MsgResult::Yes);
        w.Command12->click();
        EXPECT_FALSE(forms::isLoaded<Auftragserfassung>());
        EXPECT_FALSE(forms::isLoaded<ABRGForm>());
        EXPECT_FALSE(forms::isLoaded<KDsuchen>());
        EXPECT_TRUE(forms::isVisible<OBsuche>());
        forms::unload<OBsuche>();
    }
}

// The letter to a customer is made with the program's Word control while a mail merge makes one.
TEST_F(UebergabeTest, ALetterIsMadeWhileAMailMergeMakesOne) {
    testsupport::waehrendEinesSerienbriefs([&] {
        auto& w = forms::get<KDsuchen>();
        w.Show();
        zeige(w, "00103");
        w.kein_Ansprechpartner->trigger();
        const auto& docs = testsupport::recordingWord().documents();
        ASSERT_EQ(docs.size(), 1u);
        EXPECT_EQ(QFileInfo(docs[0].path).fileName(), "Briefvorlage.dot");
        EXPECT_EQ(docs[0].field("Ansprechpartner"), "Max Huber"); // a letter without a contact person
        EXPECT_EQ(docs[0].shows, 1);
    });
}

TEST_F(UebergabeTest, LetterIsFilledThroughWordAndLeftOpen) {
    auto& w = forms::get<KDsuchen>();
    w.Show();
    zeige(w, "00103");
    ASSERT_TRUE(w.AP33->isVisible());
    EXPECT_FALSE(w.AP1->isVisible());
    w.AP33->trigger();
    w.kein_Ansprechpartner->trigger();

    const auto& docs = testsupport::recordingWord().documents();
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(QFileInfo(docs[0].path).fileName(), "Briefvorlage.dot");
    EXPECT_EQ(QFileInfo(docs[0].path).absolutePath() + "/", dataDir());
    EXPECT_EQ(docs[0].field("KDName"), "Max Huber");
    EXPECT_EQ(docs[0].field("Ansprechpartner"), "Anna Huber");
    EXPECT_EQ(docs[0].field("Nachname"), "Huber");
    EXPECT_EQ(docs[0].field("Anrede"), "Herr");
    EXPECT_EQ(docs[0].field("Datum"), "15.06.2026");
    EXPECT_EQ(docs[0].field("Absenderadresse"), "Muster GmbH · Hauptstr. 1 · 12345 Musterstadt");
    EXPECT_EQ(docs[0].headerField("FA1"), "Muster GmbH");
    EXPECT_EQ(docs[0].footerField("USTIDNR"), "UStIdNr: DE123456789");
    EXPECT_FALSE(docs[0].hasField("KDNr"));
    EXPECT_EQ(docs[1].field("KDName"), "");
    EXPECT_EQ(docs[1].field("Ansprechpartner"), "Max Huber");
    for (const auto& d : docs) {
        EXPECT_EQ(d.shows, 1);
        EXPECT_TRUE(d.savedAs.isEmpty());
        EXPECT_TRUE(d.prints.empty());
    }
    EXPECT_FALSE(docs.back().closed); // left open for the user
    EXPECT_EQ(testsupport::recordingWord().count("QuitWord"), 0);
}

TEST_F(UebergabeTest, TheShippedLetterTemplateIsFilledInBodyHeaderAndFooter) {
    ASSERT_TRUE(QFile::copy(":/programmordner/Briefvorlage.dot", dataDir() + "Briefvorlage.dot"));
    platform::setWord(platform::makeOfficeWord(dataDir() + "profil"));
    const kunden::Kunde k = beispiel::maxHuber();
    kunden::BriefErstellen(k, "");
    // The filled letter is handed to the desktop's program.
    const QStringList opened = testsupport::recordingShell().opened();
    ASSERT_EQ(opened.size(), 1);
    const QString file = opened.first();
    const QStringList body = wordtest::paragraphs(file, "word/document.xml");
    for (const char* text :
         {"Muster GmbH · Hauptstr. 1 · 12345 Musterstadt", "Herr", "Max Huber", "Hauptstr. 1", "94032 Passau",
          "15.06.2026", "Guten Tag Herr Huber,", "Muster GmbH"})
        EXPECT_TRUE(body.contains(QString::fromUtf8(text))) << text << "\n" << body.join("\n").toStdString();
    EXPECT_FALSE(body.join("\n").contains("[")) << body.join("\n").toStdString();
    EXPECT_EQ(wordtest::paragraphs(file, "word/header1.xml"), QStringList({"Muster GmbH"}));
    const QStringList footer = wordtest::paragraphs(file, "word/footer1.xml");
    EXPECT_TRUE(footer.contains("Steuernummer: 123/456/78901"));
    EXPECT_TRUE(footer.contains("UStIdNr: DE123456789"));
    EXPECT_FALSE(footer.join("\n").contains("["));
    QFile::remove(file);
}

TEST_F(UebergabeTest, TheHubOpensTheCustomerWindows) {
    auto& hub = forms::get<StartForm>();
    hub.ensureLoaded();

    hub.Command5_Click(); // "Kunden bearbeiten": no hand-over button
    ASSERT_TRUE(forms::isVisible<KDsuchen>());
    EXPECT_FALSE(forms::get<KDsuchen>().Command3->isVisibleTo(&forms::get<KDsuchen>()));
    // "Neuer Beleg" and "Auftrag neu Kunde" refuse while the search is open.
    dialogs().expectMsgBox("Das Fenster zum Kunden suchen ist bereits geöffnet!\n"
                           "Bitte Fenster schließen und erneut versuchen.");
    hub.Command8_Click();
    EXPECT_FALSE(forms::isLoaded<ABRGForm>());
    dialogs().expectMsgBox("Das Fenster zum Kunden suchen ist bereits geöffnet!");
    hub.Command6_Click();
    forms::unload<KDsuchen>();

    hub.Command8_Click();
    EXPECT_TRUE(forms::isVisible<ABRGForm>());
    EXPECT_TRUE(forms::isVisible<KDsuchen>());
    EXPECT_TRUE(forms::get<KDsuchen>().Command3->isVisibleTo(&forms::get<KDsuchen>()));

    hub.Command4_Click(); // "Neukunden anlegen"
    ASSERT_TRUE(forms::isVisible<KDanlegen>());
    EXPECT_EQ(forms::get<KDanlegen>().KDNr->text(), "KDNr");
    dialogs().expectMsgBox("Das Fenster um Kunden neu anzulegen ist bereits geöffnet!");
    hub.Command4_Click();
    EXPECT_EQ(dialogs().boxes().size(), 3u);
}

// An order window waiting for its customer is not filled by a search opened for the editor, and
// the other way round: the search hands the customer to the window it was opened for.
TEST_F(UebergabeTest, TheSearchHandsTheCustomerOnlyToTheWindowItWasOpenedFor) {
    auto& hub = forms::get<StartForm>();
    hub.Show();
    hub.Command6->click(); // an order for a customer: the order window waits
    auto& auftrag = forms::get<Auftragserfassung>();
    ASSERT_TRUE(auftrag.isVisible() && auftrag.AuftragserfassungNeu);
    const QString auftragsname = auftrag.KDName->text();
    forms::unload<KDsuchen>();

    auto& w = neuerBeleg(); // the search opened again, now for the editor
    zeige(w, "00101");
    w.Command3->click();
    EXPECT_EQ(forms::get<ABRGForm>().KDName->text(), "Maier KG");
    EXPECT_EQ(auftrag.KDName->text(), auftragsname);

    // Opened by the order window: the editor, waiting too, keeps its address.
    auto& f = forms::get<ABRGForm>();
    f.ABRGFormneu = true;
    f.KDName->setText("Vorname, Name");
    auftrag.kundensuche_Click();
    zeige(w, "00101");
    w.Command3->click();
    EXPECT_EQ(auftrag.KDName->text(), "Maier KG");
    EXPECT_EQ(f.KDName->text(), "Vorname, Name");
}

// The customer search opened to look customers up ("Kunden bearbeiten") offers no hand-over: a
// double click hands nothing to the editor or to the stored order that happen to be open.
TEST_F(UebergabeTest, ASearchOpenedToLookUpHandsNothingToWindowsThatHappenToBeOpen) {
    ASSERT_TRUE(gespeicherterAuftragOffen());
    auto& f = oeffnen();
    forms::get<StartForm>().Command5->click(); // "Kunden bearbeiten"
    auto& w = forms::get<KDsuchen>();
    ASSERT_TRUE(w.Command3->isHidden());
    w.KDName->setText("");
    w.Command1->click();
    const auto items = w.Suchergebnis->findItems("00101", Qt::MatchExactly, 0);
    ASSERT_EQ(items.size(), 1);
    const QPoint p = w.Suchergebnis->visualItemRect(items.first()).center();
    QTest::mouseClick(w.Suchergebnis->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(w.Suchergebnis->viewport(), Qt::LeftButton, {}, p);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(forms::get<Auftragserfassung>().KDName->text(), "Stammkunde Ost");
    EXPECT_EQ(f.KDName->text(), "Vorname, Name");
    EXPECT_FALSE(forms::isLoaded<APAuswahl>());
}

// The search opened to look customers up and left open serves the window that asks for it next:
// it begins a new search (the customer looked at is no longer shown), "Kunde übernehmen" is
// offered, and a double click on a customer or the button hands it to that window. Opened to look
// up once more, it offers neither again.
TEST_F(UebergabeTest, ALookUpSearchLeftOpenServesTheWindowThatAsksForItNext) {
    const std::pair<const char*, std::function<QLineEdit*()>> bitten[] = {
        {"the order window's \"Kunden suchen\"",
         [] {
             auto& a = forms::get<Auftragserfassung>();
             a.Show();
             a.kundensuche->trigger();
             return a.KDName.data();
         }},
        {"the order's save without a customer number, \"Ja\"",
         [this] {
             auto& a = forms::get<Auftragserfassung>();
             a.Show();
             dialogs().expectMsgBox("Kundenadresse aus der Kundendatenbank suchen", MsgResult::Yes);
             a.Command1->click(); // "Speichern"
             return a.KDName.data();
         }},
        {"the editor's \"Neuer Kunde\" on a new document (nothing to lose, no question)",
         [this] {
             auto& f = oeffnen();
             f.Command7->click();
             return f.KDName.data();
         }},
        {"the document's save without a customer number, \"Ja\"",
         [this] {
             auto& f = oeffnen();
             f.KDName->setText("Laufkunde");
             dialogs().expectMsgBox("Kundenadresse aus der Kundendatenbank suchen", MsgResult::Yes);
             f.Command1->click(); // "Speichern + Drucken"
             return f.KDName.data();
         }},
    };
    const std::pair<const char*, std::function<void(KDsuchen&, const QPoint&)>> uebernahmen[] = {
        {"double click",
         [](KDsuchen& w, const QPoint& p) {
             QTest::mouseDClick(w.Suchergebnis->viewport(), Qt::LeftButton, {}, p);
         }},
        {"\"Kunde übernehmen\"", [](KDsuchen& w, const QPoint&) { w.Command3->click(); }},
    };
    auto& hub = forms::get<StartForm>();
    auto& w = forms::get<KDsuchen>();
    // "Kunden bearbeiten", the customers listed and Maier KG looked at.
    const auto nachschlagen = [&] {
        hub.Command5->click();
        EXPECT_TRUE(w.Command3->isHidden());
        w.KDName->setText("");
        w.Command1->click();
        const auto items = w.Suchergebnis->findItems("00101", Qt::MatchExactly, 0);
        EXPECT_EQ(items.size(), 1);
        const QPoint p = testsupport::zeilenmitte(w.Suchergebnis, items.value(0));
        QTest::mouseClick(w.Suchergebnis->viewport(), Qt::LeftButton, {}, p);
        EXPECT_TRUE(w.KundeGewaehlt);
        return p;
    };
    for (const auto& [fenster, bitte] : bitten) {
        for (const auto& [wie, uebernehmen] : uebernahmen) {
            SCOPED_TRACE(std::string(fenster) + ", " + wie);
            const QPoint p = nachschlagen();
            QLineEdit* name = bitte();
            ASSERT_TRUE(w.isVisible());
            EXPECT_FALSE(w.Command3->isHidden());
            EXPECT_FALSE(w.KundeGewaehlt);
            w.Command1->click(); // "Suche"
            QTest::mouseClick(w.Suchergebnis->viewport(), Qt::LeftButton, {}, p);
            uebernehmen(w, p);
            EXPECT_EQ(name->text(), "Maier KG");
            EXPECT_FALSE(forms::isLoaded<KDsuchen>());
            forms::unload<KDsuchen>();
            forms::unload<Auftragserfassung>();
            ASSERT_TRUE(forms::unload<ABRGForm>());
        }
    }

    // Asked for by the editor, then opened to look up again: nothing goes to the editor.
    const QPoint p = nachschlagen();
    auto& f = oeffnen();
    f.KDsuchenZeigen();
    ASSERT_FALSE(w.Command3->isHidden());
    w.Command1->click(); // "Suche"
    QTest::mouseClick(w.Suchergebnis->viewport(), Qt::LeftButton, {}, p);
    ASSERT_TRUE(w.KundeGewaehlt);
    hub.Command5->click();
    EXPECT_TRUE(w.Command3->isHidden());
    EXPECT_FALSE(w.KundeGewaehlt);
    w.Command1->click();
    QTest::mouseClick(w.Suchergebnis->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(w.Suchergebnis->viewport(), Qt::LeftButton, {}, p);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(f.KDName->text(), "Vorname, Name");
}

// A customer entered from the search the editor opened goes to the editor alone on "Speichern und
// übernehmen", not also into the stored order open beside it.
TEST_F(UebergabeTest, TheCustomerEditorHandsOverOnlyToTheWindowItsSearchServed) {
    ASSERT_TRUE(gespeicherterAuftragOffen());
    auto& w = neuerBeleg();
    const std::pair<const char*, std::function<void()>> wege[] = {
        {"neu", [&w] { w.KDneu->trigger(); }},
        {"bearbeiten",
         [&w, this] {
             zeige(w, "00101");
             w.Command4->click();
         }},
    };
    for (const auto& [weg, oeffnenImEditor] : wege) {
        SCOPED_TRACE(weg);
        auto& f = forms::get<ABRGForm>();
        f.KDNr->clear();
        f.KDName->setText("Vorname, Name");
        f.KDsuchenZeigen(); // the editor's own opening of the search
        ASSERT_EQ(forms::get<KDsuchen>().Empfaenger, &f);
        oeffnenImEditor();
        auto& ed = forms::get<KDanlegen>();
        ASSERT_TRUE(ed.isVisible());
        ed.Tel->setText("0851-1");
        ed.SpÜbernahme->trigger(); // "Speichern und übernehmen"
        // Taken: the number shows it (a name left as its hint shows the editor's own hint).
        EXPECT_FALSE(f.KDNr->text().isEmpty());
        EXPECT_EQ(forms::get<Auftragserfassung>().KDName->text(), "Stammkunde Ost");
        EXPECT_FALSE(forms::isLoaded<APAuswahl>());
        forms::unload<KDanlegen>();
    }
}

// The contact picker serves the windows it was filled for: filled anew for another customer it
// starts afresh, and it closes when a window it serves closes.
TEST_F(UebergabeTest, ThePickerServesOnlyTheWindowsItWasFilledFor) {
    beispiel::tabelleSchreiben(dataDir(), {beispiel::huberAG(), beispiel::maxHuber(), beispiel::maierKG()});
    const auto fuerAuftrag = [this] {
        forms::get<StartForm>().Command6->click(); // "Auftrag neu Kunde"
        auto& such = forms::get<KDsuchen>();
        zeige(such, "00100");
        such.Command3->click(); // Huber AG has contacts: the picker serves the order
        EXPECT_TRUE(forms::isVisible<APAuswahl>());
        return forms::get<Auftragserfassung>().KDName->text();
    };

    // The editor's customer fills the picker anew: OK serves the editor alone, with that
    // customer's values only.
    const QString vorher = fuerAuftrag();
    auto& w = neuerBeleg();
    zeige(w, "00103"); // Max Huber
    w.Command3->click();
    auto& p = forms::get<APAuswahl>();
    ASSERT_TRUE(p.isVisible());
    EXPECT_EQ(p.Felder.KDName, "Max Huber");
    EXPECT_EQ(p.Felder.Tel, "");
    p.OKButton->click();
    EXPECT_EQ(forms::get<ABRGForm>().KDName->text(), "Max Huber");
    EXPECT_EQ(forms::get<Auftragserfassung>().KDName->text(), vorher);
    ASSERT_TRUE(forms::unload<ABRGForm>());
    ASSERT_TRUE(forms::unload<Auftragserfassung>());

    // The order window closed while the picker waits: the picker goes with it. Nothing was typed
    // into the new order, so "Beenden" asks nothing.
    fuerAuftrag();
    forms::get<Auftragserfassung>().Command5->click(); // "Beenden"
    EXPECT_FALSE(forms::isLoaded<Auftragserfassung>());
    EXPECT_FALSE(forms::isLoaded<APAuswahl>());
}

// Filled for both the order window and the editor, the picker serves each of them while it shows
// its task: one closed, the other still takes the contact chosen, and the picker closes with OK.
TEST_F(UebergabeTest, ThePickerStillServesTheOtherWindowWhenOneCloses) {
    struct Fall {
        const char* geschlossen;
        bool auftrag; // the order window closes, else the editor
    };
    for (const Fall& fall : {Fall{"order window", true}, Fall{"editor", false}}) {
        SCOPED_TRACE(fall.geschlossen);
        forms::get<StartForm>().Command6->click(); // "Auftrag neu Kunde"
        auto& auftrag = forms::get<Auftragserfassung>();
        ASSERT_TRUE(auftrag.isVisible());
        neuerBeleg();
        auto& f = forms::get<ABRGForm>();
        // "Neukunden anlegen" serves no window of its own: "Speichern und übernehmen" serves both.
        forms::get<StartForm>().Command4->click();
        auto& ed = forms::get<KDanlegen>();
        ASSERT_TRUE(ed.isVisible());
        ed.KDName->setText("Weber Bau");
        ed.Ansprechpartner2->setText("Frau Weber");
        ed.SpÜbernahme->trigger();
        auto& p = forms::get<APAuswahl>();
        ASSERT_TRUE(p.isVisible());

        if (fall.auftrag) {
            auftrag.Tel->setText("0851-1");
            dialogs().expectMsgBox("Auftrag wurde geändert. Ohne speichern beenden?", MsgResult::Yes);
            auftrag.Command5->click(); // "Beenden"
            ASSERT_FALSE(forms::isLoaded<Auftragserfassung>());
        } else {
            f.Command4->click(); // "Beenden": nothing typed, nothing asked
            ASSERT_FALSE(forms::isLoaded<ABRGForm>());
        }
        ASSERT_TRUE(p.isVisible()) << "the picker still serves the other window";
        p.ComboAnsprechpartner->setCurrentIndex(2);
        p.OKButton->click();
        EXPECT_FALSE(forms::isLoaded<APAuswahl>());
        if (fall.auftrag) {
            EXPECT_EQ(f.KDName->text(), "Weber Bau");
            EXPECT_EQ(f.Ansprechpartner->text(), "Frau Weber");
            dialogs().expectMsgBox("Wollen Sie ohne Speichern beenden?", MsgResult::Yes);
            f.Command4->click();
        } else {
            EXPECT_EQ(auftrag.KDName->text(), "Weber Bau");
            EXPECT_EQ(auftrag.Ansprechpartner->text(), "Frau Weber");
            dialogs().expectMsgBox("Auftrag wurde geändert. Ohne speichern beenden?", MsgResult::Yes);
            auftrag.Command5->click();
        }
    }
}

// The search the editor opened serves the document it showed then: with the editor closed and a
// stored offer opened in it meanwhile, "Kunde übernehmen" says why it hands nothing over, and the
// offer keeps its customer.
TEST_F(UebergabeTest, ASearchOpenedForOneDocumentHandsNothingToTheNextOne) {
    beispiel::tabelleSchreiben(dataDir(), belege::Belegtyp::Angebot,
                               {beispiel::belegdatensatz(beispiel::angebot(), belege::Belegtyp::Angebot)});
    auto& f = oeffnen();
    f.KDsuchenZeigen(); // "Kunde suchen" of a new document
    auto& w = forms::get<KDsuchen>();
    ASSERT_TRUE(w.isVisible());
    f.Command4->click(); // "Beenden": nothing typed, nothing asked
    ASSERT_FALSE(forms::isLoaded<ABRGForm>());
    ASSERT_TRUE(w.isVisible());

    forms::get<StartForm>().Command9->click(); // "Belege bearbeiten"
    auto& s = forms::get<ABRGsuche>();
    s.AngeboteButton->click();
    s.Command1->click();
    ASSERT_EQ(s.Suchergebnis->topLevelItemCount(), 1);
    s.Suchergebnis->setCurrentItem(s.Suchergebnis->topLevelItem(0));
    s.Suchergebnis_Click();
    s.Command2->click(); // the stored offer into the editor
    ASSERT_EQ(f.ABRGNR->text(), "0150/2026");
    const QString kunde = f.KDName->text();

    zeige(w, "00101");
    dialogs().expectMsgBox("Der Kunde wurde nicht übernommen: Das Fenster „Belege erstellen / bearbeiten“");
    w.Command3->click(); // "Kunde übernehmen"
    EXPECT_EQ(f.KDName->text(), kunde);
    EXPECT_TRUE(w.isVisible());
}

// "Neuer Beleg" while the editor holds a stored invoice reopened from the document search and
// changed: the editor's question first, "Nein" keeps the invoice; on "Ja" the customer chosen goes into a new
// document, whose save leaves the stored invoice as it was. A document being typed is not asked
// about: the customer goes into it.
TEST_F(UebergabeTest, NeuerBelegNeverFillsTheStoredDocumentTheEditorHolds) {
    druckbereit();
    const QString tabelle = dataDir() + belege::typdaten(belege::Belegtyp::Rechnung).tabelle;
    const QString rechnung =
        beispiel::zeile(beispiel::belegdatensatz(beispiel::rechnung(), belege::Belegtyp::Rechnung),
                        belege::Belegtyp::Rechnung);
    writeLines(tabelle, QStringList{rechnung} + platform::splitCrLf(readText(tabelle)));
    auto& hub = forms::get<StartForm>();
    auto& f = forms::get<ABRGForm>();
    const QString frage = "Wollen Sie ohne Speichern beenden?";

    oeffnen();
    zeile(f, 0, "2", "10,00", "Brötchen");
    hub.Command8->click(); // "Neuer Beleg": no question
    ASSERT_TRUE(forms::isVisible<KDsuchen>());
    zeige(forms::get<KDsuchen>(), "00101");
    forms::get<KDsuchen>().Command3->click();
    EXPECT_EQ(f.KDName->text(), "Maier KG");
    EXPECT_TRUE(f.zeileninhalt(0).belegt());
    ASSERT_TRUE(forms::unload<ABRGForm>());

    hub.Command9->click(); // "Belege bearbeiten"
    auto& s = forms::get<ABRGsuche>();
    s.RechnungenButton->click();
    s.Command1->click();
    const auto treffer = s.Suchergebnis->findItems("0150/2026", Qt::MatchStartsWith, 0);
    ASSERT_EQ(treffer.size(), 1);
    QTest::mouseClick(s.Suchergebnis->viewport(), Qt::LeftButton, {},
                      testsupport::zeilenmitte(s.Suchergebnis, treffer.first()));
    s.Command2->click(); // "Bearbeiten"
    ASSERT_EQ(f.ABRGNR->text(), "0150/2026");
    const QString kunde = f.KDName->text();
    f.IhreZeichen->setText("Anruf vom 14.06.");

    dialogs().expectMsgBox(frage, MsgResult::No);
    hub.Command8->click();
    ASSERT_FALSE(dialogs().boxes().empty());
    EXPECT_EQ(dialogs().boxes().back().besitzer, &f);
    EXPECT_FALSE(forms::isVisible<KDsuchen>());
    EXPECT_EQ(f.ABRGNR->text(), "0150/2026");
    EXPECT_EQ(f.KDName->text(), kunde);

    dialogs().expectMsgBox(frage, MsgResult::Yes);
    hub.Command8->click();
    auto& w = forms::get<KDsuchen>();
    ASSERT_TRUE(w.isVisible());
    zeige(w, "00101");
    w.Command3->click(); // "Kunde übernehmen"
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.KDName->text(), "Maier KG");
    EXPECT_EQ(f.ABRGNR->text(), "\?\?\?\?/2026");
    EXPECT_FALSE(f.zeileninhalt(0).belegt());

    zeile(f, 0, "1", "10,00", "Kabel");
    druckwahlBeantworten(1); // "nur Rechnung drucken"
    f.Command1->click();     // "Speichern + Drucken"

    const QStringList nachher = platform::splitCrLf(readText(tabelle));
    EXPECT_EQ(nachher.count(rechnung), 1) << "the stored invoice was changed";
    EXPECT_EQ(nachher.filter("0150/2026").size(), 1);
    EXPECT_EQ(nachher.filter("Maier KG").size(), 1);
}

// A stored document that can lose nothing, printed and locked or reopened and left as it was,
// gives way to a new one without a word: "Neuer Beleg" opens the search at once, the order
// window's "Beleg erstellen" hands its address over; the new document takes the customer and its
// print leaves the stored one as it was.
TEST_F(UebergabeTest, APrintedOrUnchangedStoredDocumentGivesWayWithoutAQuestion) {
    druckbereit();
    const QString tabelle = dataDir() + belege::typdaten(belege::Belegtyp::Rechnung).tabelle;
    writeLines(tabelle, QStringList{beispiel::zeile(
                            beispiel::belegdatensatz(beispiel::rechnung(), belege::Belegtyp::Rechnung),
                            belege::Belegtyp::Rechnung)} +
                            platform::splitCrLf(readText(tabelle)));
    auto& hub = forms::get<StartForm>();
    auto& f = forms::get<ABRGForm>();
    const auto drucken = [&] {
        druckwahlBeantworten(1); // "nur Rechnung drucken"
        f.Command1->click();     // "Speichern + Drucken"
    };

    struct Vorher {
        const char* was;
        std::function<void()> machen;
    };
    const Vorher vorher[] = {
        {"an invoice printed",
         [&] {
             oeffnen();
             f.KDNr->setText("00103");
             f.KDName->setText("Max Huber");
             zeile(f, 0, "2", "10,00", "Brötchen");
             drucken();
             ASSERT_FALSE(f.KDName->isEnabled()) << "posted and locked";
         }},
        {"an invoice reopened and left as it was",
         [&] {
             hub.Command9->click(); // "Belege bearbeiten"
             auto& s = forms::get<ABRGsuche>();
             s.RechnungenButton->click();
             s.Command1->click();
             const auto treffer = s.Suchergebnis->findItems("0150/2026", Qt::MatchStartsWith, 0);
             ASSERT_EQ(treffer.size(), 1);
             QTest::mouseClick(s.Suchergebnis->viewport(), Qt::LeftButton, {},
                               testsupport::zeilenmitte(s.Suchergebnis, treffer.first()));
             s.Command2->click(); // "Bearbeiten"
             ASSERT_EQ(f.ABRGNR->text(), "0150/2026");
             ASSERT_TRUE(f.KDName->isEnabled());
         }},
    };
    struct Weg {
        const char* was;
        std::function<void()> neuerBeleg;
    };
    const Weg wege[] = {
        {"Neuer Beleg",
         [&] {
             hub.Command8->click();
             auto& w = forms::get<KDsuchen>();
             ASSERT_TRUE(w.isVisible()) << "the search opens at once";
             zeige(w, "00101");
             w.Command3->click(); // "Kunde übernehmen"
         }},
        {"Beleg erstellen",
         [&] {
             auto& a = forms::get<Auftragserfassung>();
             a.Show();
             a.KDNr->setText("00101");
             a.KDName->setText("Maier KG");
             a.Straße->setText("Am Hang 2");
             a.bearbeitet = false;
             a.Command3->click(); // a new order: no number to take over, nothing asked
             EXPECT_FALSE(forms::isLoaded<Auftragserfassung>());
         }},
    };
    for (const Vorher& v : vorher)
        for (const Weg& weg : wege) {
            SCOPED_TRACE(std::string(v.was) + ", then " + weg.was);
            v.machen();
            const QString nummer = f.ABRGNR->text();
            const QStringList gespeichert = platform::splitCrLf(readText(tabelle)).filter(nummer);
            ASSERT_EQ(gespeichert.size(), 1);
            dialogs().clear();

            weg.neuerBeleg();
            EXPECT_FALSE(dialogs().boxTexts().contains("Wollen Sie ohne Speichern beenden?"));
            ASSERT_TRUE(f.isVisible());
            EXPECT_EQ(f.KDNr->text(), "00101");
            EXPECT_EQ(f.KDName->text(), "Maier KG");
            EXPECT_TRUE(f.KDName->isEnabled());
            EXPECT_EQ(f.ABRGNR->text(), "\?\?\?\?/2026");
            EXPECT_FALSE(f.zeileninhalt(0).belegt());

            zeile(f, 0, "1", "5,00", "Kabel");
            drucken();
            const QStringList nachher = platform::splitCrLf(readText(tabelle));
            EXPECT_EQ(nachher.filter(nummer), gespeichert) << "the stored invoice was changed";
            EXPECT_EQ(nachher.filter(f.ABRGNR->text()).filter("Maier KG").size(), 1);
            dialogs().clear();
            ASSERT_TRUE(forms::unload<ABRGForm>());
        }
}

namespace {

// The hand-overs of a search or editor opened for no window, or for one window only, read back
// from the tables the receiving windows save into.
class UebergabeZielTest : public UebergabeTest {
protected:
    void SetUp() override {
        UebergabeTest::SetUp();
        beispiel::tabelleSchreiben(
            dataDir(), {beispiel::huberAG(), beispiel::maxHuber(), beispiel::maierKG(), beispiel::ziegler()});
        lieferanten::Lieferant l;
        l.LFNr = "90000";
        l.LFName = "Nord Metall";
        l.Wohnort = "Kiel";
        l.Ansprechpartner2 = "Frau Weber";
        lieferanten::Lieferant s = l;
        s.LFNr = "90001";
        s.LFName = "Süd Metall";
        s.Ansprechpartner2 = "";
        s.Ansprechpartner4 = "Herr Brandt";
        beispiel::tabelleSchreiben(dataDir(), tabellen::Lieferanten,
                                   {l.toRecord().line(), s.toRecord().line()});
    }

    // The stored invoice 0150/2026 of Huber AG reopened from the document search; its line.
    QString gespeicherteRechnungOeffnen() {
        druckbereit();
        const QString tabelle = dataDir() + tabellen::Rechnungen;
        const QString rechnung =
            beispiel::zeile(beispiel::belegdatensatz(beispiel::rechnung(), belege::Belegtyp::Rechnung),
                            belege::Belegtyp::Rechnung);
        writeLines(tabelle, QStringList{rechnung} + platform::splitCrLf(readText(tabelle)));
        forms::get<StartForm>().Command9->click(); // "Belege bearbeiten"
        auto& s = forms::get<ABRGsuche>();
        s.RechnungenButton->click();
        s.Command1->click();
        const auto treffer = s.Suchergebnis->findItems("0150/2026", Qt::MatchStartsWith, 0);
        EXPECT_EQ(treffer.size(), 1);
        QTest::mouseClick(s.Suchergebnis->viewport(), Qt::LeftButton, {},
                          testsupport::zeilenmitte(s.Suchergebnis, treffer.value(0)));
        s.Command2->click(); // "Bearbeiten"
        forms::unload<ABRGsuche>();
        EXPECT_EQ(forms::get<ABRGForm>().ABRGNR->text(), "0150/2026");
        return rechnung;
    }
    // "Speichern + Drucken" of the stored invoice the editor holds (its kind asks no choice).
    void rechnungSpeichernUndDrucken() {
        platform::PrintChoice drucker;
        drucker.accepted = true;
        dialogs().expectPrintDialog(drucker);
        forms::get<ABRGForm>().Command1->click();
        EXPECT_EQ(forms::get<ABRGForm>().statusText(), "Rechnung drucken - fertig!");
    }
    // The customer shown in the search, as a click on its row leaves it.
    void klicke(KDsuchen& w, const QString& nr) {
        if (w.Command1->text() == "Neue Suche")
            w.Command1->click(); // back to the search layout first
        w.KDName->setText("");
        w.Command1->click();
        const auto items = w.Suchergebnis->findItems(nr, Qt::MatchExactly, 0);
        ASSERT_EQ(items.size(), 1);
        QTest::mouseClick(w.Suchergebnis->viewport(), Qt::LeftButton, {},
                          testsupport::zeilenmitte(w.Suchergebnis, items.first()));
        ASSERT_TRUE(w.KundeGewaehlt);
    }
    void klicke(LFsuchen& w, const QString& nr) {
        if (w.Command1->text() == "Neue Suche")
            w.Command1->click(); // back to the search layout first
        w.Command1->click();
        QTreeWidgetItem* zeile = nullptr;
        for (int i = 0; i < w.Suchergebnis->topLevelItemCount(); ++i)
            if (w.Suchergebnis->topLevelItem(i)->text(0) == nr)
                zeile = w.Suchergebnis->topLevelItem(i);
        ASSERT_TRUE(zeile);
        QTest::mouseClick(w.Suchergebnis->viewport(), Qt::LeftButton, {},
                          testsupport::zeilenmitte(w.Suchergebnis, zeile));
        ASSERT_TRUE(w.LieferantGewaehlt);
    }
    // The editor opened from a look-up: "Kunden bearbeiten" or "Lieferanten suchen", the party
    // `nr` shown, "bearbeiten".
    void bearbeiten(KDsuchen& w, const QString& nr) {
        forms::get<StartForm>().Command5->click();
        klicke(w, nr);
        w.Command4->click();
    }
    void bearbeiten(LFsuchen& w, const QString& nr) {
        forms::get<StartForm>().Command14->click();
        klicke(w, nr);
        w.Command4->click();
    }
    // The order window's "Speichern" by "Eva"; the stored order read back.
    auftraege::Auftrag auftragGespeichert() {
        auto& a = forms::get<Auftragserfassung>();
        if (a.Zuletztvon->text().isEmpty())
            a.Zuletztvon->setText("Eva");
        a.Command1->click();
        const auto zeile = auftraege::auftragszeile(dataDir(), a.Auftragsnummer->text());
        EXPECT_TRUE(zeile.has_value()) << a.Auftragsnummer->text().toStdString();
        return auftraege::auftragAusZeile(zeile.value_or(QString()));
    }
};

} // namespace

// "kein Ansprechpartner" in the picker empties the order's contact: in an order that held the
// contact of the customer or supplier taken before, and in a new order, whose hint is no contact.
TEST_F(UebergabeZielTest, KeinAnsprechpartnerEmptiesTheOrdersContact) {
    auto& hub = forms::get<StartForm>();
    struct Partei {
        const char* was;
        // "Auftrag neu Kunde" or "Auftrag neu Lieferant", the party `nr` shown and handed over.
        std::function<void(const QString& nr)> uebergeben;
        QString mitAnsprechpartner, ansprechpartner, ohneWahl, name;
    };
    const Partei parteien[] = {
        {"customer",
         [&](const QString& nr) {
             hub.Command6->click();
             auto& w = forms::get<KDsuchen>();
             klicke(w, nr);
             w.Command3->click();
         },
         "00100", "Anna Huber", "00103", "Max Huber"},
        {"supplier",
         [&](const QString& nr) {
             hub.Command23->click();
             auto& w = forms::get<LFsuchen>();
             klicke(w, nr);
             w.Command3->click();
         },
         "90000", "Frau Weber", "90001", "Süd Metall"},
    };
    for (const Partei& p : parteien) {
        for (const bool vorher : {true, false}) {
            SCOPED_TRACE(std::string(p.was) + (vorher ? ", after a contact" : ", a new order"));
            auto& picker = forms::get<APAuswahl>();
            if (vorher) {
                p.uebergeben(p.mitAnsprechpartner);
                ASSERT_TRUE(picker.isVisible());
                picker.ComboAnsprechpartner->setCurrentIndex(
                    picker.ComboAnsprechpartner->findText(p.ansprechpartner));
                picker.OKButton->click();
                ASSERT_EQ(forms::get<Auftragserfassung>().Ansprechpartner->text(), p.ansprechpartner);
            }
            p.uebergeben(p.ohneWahl);
            ASSERT_TRUE(picker.isVisible());
            ASSERT_EQ(picker.ComboAnsprechpartner->currentText(), "kein Ansprechpartner");
            picker.OKButton->click();
            auto& a = forms::get<Auftragserfassung>();
            EXPECT_EQ(a.KDName->text(), p.name);
            EXPECT_EQ(a.Ansprechpartner->text(), "");
            const auftraege::Auftrag gespeichert = auftragGespeichert();
            EXPECT_EQ(gespeichert.KDName, p.name);
            EXPECT_EQ(gespeichert.Ansprechpartner, "");
            ASSERT_TRUE(forms::unload<Auftragserfassung>());
        }
    }
}

// A customer or supplier editor opened for no window ("Neukunden anlegen", the look-up search's
// "bearbeiten", the same for suppliers) hands nothing to the stored invoice in the editor nor to
// the order just saved in the order window: the editor stays open with its save, and the two
// windows' saves store what they held. A new document and a new order being typed take it, and
// "kein Ansprechpartner" leaves both without a contact.
TEST_F(UebergabeZielTest, AnEditorOpenedForNoWindowFillsNoStoredDocumentOrOrder) {
    auto& hub = forms::get<StartForm>();
    const QString rechnung = gespeicherteRechnungOeffnen();
    auto& f = forms::get<ABRGForm>();
    hub.Command6->click(); // "Auftrag neu Kunde"
    klicke(forms::get<KDsuchen>(), "00101");
    forms::get<KDsuchen>().Command3->click();
    auto& a = forms::get<Auftragserfassung>();
    ASSERT_EQ(auftragGespeichert().KDName, "Maier KG");
    ASSERT_EQ(a.Auftragsnummer->text(), "0001000");

    struct Weg {
        const char* was;
        std::function<forms::FormBase&()> oeffnen; // the editor, a value changed
        std::function<void()> speichernUndUebernehmen;
        QString name;
    };
    const Weg wege[] = {
        {"Neukunden anlegen",
         [&]() -> forms::FormBase& {
             hub.Command4->click();
             auto& ed = forms::get<KDanlegen>();
             ed.KDName->setText("Weber Bau");
             return ed;
         },
         [] { forms::get<KDanlegen>().SpÜbernahme->trigger(); }, "Weber Bau"},
        {"Kunden bearbeiten, bearbeiten",
         [&]() -> forms::FormBase& {
             bearbeiten(forms::get<KDsuchen>(), "00102");
             auto& ed = forms::get<KDanlegen>();
             ed.Tel->setText("0851-1");
             return ed;
         },
         [] { forms::get<KDanlegen>().SpÜbernahme->trigger(); }, "Ziegler GmbH"},
        {"Neuer Lieferant",
         [&]() -> forms::FormBase& {
             hub.Command13->click();
             auto& ed = forms::get<LFanlegen>();
             ed.LFName->setText("West Metall");
             return ed;
         },
         [] { forms::get<LFanlegen>().SpÜbernahme->trigger(); }, "West Metall"},
        {"Lieferanten suchen, bearbeiten",
         [&]() -> forms::FormBase& {
             bearbeiten(forms::get<LFsuchen>(), "90001");
             auto& ed = forms::get<LFanlegen>();
             ed.Tel->setText("0431-1");
             return ed;
         },
         [] { forms::get<LFanlegen>().SpÜbernahme->trigger(); }, "Süd Metall"},
    };
    for (const Weg& w : wege) {
        SCOPED_TRACE(w.was);
        forms::FormBase& ed = w.oeffnen();
        ASSERT_TRUE(ed.isVisible());
        w.speichernUndUebernehmen();
        EXPECT_TRUE(ed.isVisible()) << "nothing waited: the editor stays open with its save";
        EXPECT_FALSE(forms::isLoaded<APAuswahl>());
        EXPECT_EQ(f.KDName->text(), "Huber AG");
        EXPECT_EQ(a.KDName->text(), "Maier KG");
        ed.Unload();
        forms::unload<KDsuchen>();
        forms::unload<LFsuchen>();
    }
    EXPECT_TRUE(readText(dataDir() + tabellen::Kunden).contains("'Weber Bau'"));
    EXPECT_EQ(auftragGespeichert().KDName, "Maier KG");
    rechnungSpeichernUndDrucken();
    const QStringList rechnungen = platform::splitCrLf(readText(dataDir() + tabellen::Rechnungen));
    EXPECT_EQ(rechnungen.filter("0150/2026").size(), 1);
    EXPECT_EQ(rechnungen.count(rechnung), 1) << "the stored invoice was changed";
    const QString offen = readText(dataDir() + tabellen::OffeneBelege);
    EXPECT_TRUE(offen.contains("Huber AG"));
    for (const char* name : {"Weber Bau", "Ziegler GmbH"})
        EXPECT_FALSE(offen.contains(name)) << name;

    // A new document and a new order being typed take the customer, through the picker.
    ASSERT_TRUE(forms::unload<ABRGForm>());
    auto& neu = oeffnen();
    neu.Ansprechpartner->setText("Herr Alt");
    zeile(neu, 0, "1", "5,00", "Kabel");
    a.NeuAuftrag->trigger();
    a.Ansprechpartner->setText("Frau Alt");
    hub.Command4->click(); // "Neukunden anlegen"
    auto& ed = forms::get<KDanlegen>();
    ed.KDName->setText("Weber Holz");
    ed.Ansprechpartner2->setText("Frau Weber");
    ed.SpÜbernahme->trigger();
    auto& p = forms::get<APAuswahl>();
    ASSERT_TRUE(p.isVisible());
    p.OKButton->click(); // "kein Ansprechpartner"
    EXPECT_EQ(neu.KDName->text(), "Weber Holz");
    EXPECT_EQ(neu.Ansprechpartner->text(), "");
    EXPECT_TRUE(neu.zeileninhalt(0).belegt());
    EXPECT_EQ(a.KDName->text(), "Weber Holz");
    EXPECT_EQ(a.Ansprechpartner->text(), "");
    EXPECT_FALSE(forms::isLoaded<KDanlegen>());
}

// The customer or supplier editor opened from the search the order window asked for ("Neu
// anlegen"): its "Suche" opens the search again for the order window alone, not for the new
// document being typed in the editor or the article slot that waits as well.
TEST_F(UebergabeZielTest, TheEditorsSucheServesTheWindowTheEditorServed) {
    auto& f = oeffnen();
    f.KDName->setText("Laufkunde");
    zeile(f, 0, "1", "5,00", "Kabel");
    auto& a = forms::get<Auftragserfassung>();
    a.Show();

    a.kundensuche->trigger(); // "Kunden suchen"
    auto& ks = forms::get<KDsuchen>();
    ASSERT_EQ(ks.Empfaenger, &a);
    ks.KDneu->trigger();                       // "Neu anlegen"
    forms::get<KDanlegen>().Command4->click(); // "Suche"
    ASSERT_TRUE(ks.isVisible());
    ASSERT_FALSE(ks.Command3->isHidden());
    klicke(ks, "00101");
    ks.Command3->click(); // "Kunde übernehmen"
    EXPECT_EQ(a.KDName->text(), "Maier KG");
    EXPECT_EQ(f.KDName->text(), "Laufkunde");

    ASSERT_TRUE(Artikelanlegen::NeuenArtikelAnlegen());
    auto& art = forms::get<Artikelanlegen>();
    art.Command3->click(); // slot 3 asks for a supplier
    ASSERT_TRUE(art.LFübernahme3);
    // "Lieferant suchen" begins a new order: the order holding Maier KG unsaved asks first.
    dialogs().expectMsgBox("Auftrag wurde geändert. Ohne speichern beenden?", MsgResult::Yes);
    a.Lieferantensuche->trigger(); // the search serves the order now
    auto& ls = forms::get<LFsuchen>();
    ASSERT_EQ(ls.Empfaenger, &a);
    ls.LFneu->trigger();                       // "Neu anlegen"
    forms::get<LFanlegen>().Command4->click(); // "Suche"
    ASSERT_TRUE(ls.isVisible());
    ASSERT_FALSE(ls.Command3->isHidden());
    klicke(ls, "90001");
    ls.Command3->click(); // "Lieferant übernehmen"
    auto& p = forms::get<APAuswahl>();
    ASSERT_TRUE(p.isVisible());
    p.OKButton->click();
    EXPECT_EQ(a.KDName->text(), "Süd Metall");
    EXPECT_EQ(art.Lieferant3->text(), "");
}

// The search's hand-over button shows exactly while the window it serves shows the task it asked
// for: once that window moves on, the button goes and a double click says why nothing is handed
// over; asked again, the search serves the window's new task.
TEST_F(UebergabeZielTest, TheHandOverButtonShowsWhileTheSearchServes) {
    auto& ks = forms::get<KDsuchen>();
    auto& ls = forms::get<LFsuchen>();
    auto& art = forms::get<Artikelanlegen>();
    struct Fall {
        const char* was;
        // The window asks for the search; moves on to another task; asks again (the supplier
        // search closed first, as the article slot opens only a closed one); a party shown.
        std::function<void()> bitten, weiter, nochmal, zeigen;
        QPointer<QPushButton>& knopf;
        QPointer<QTreeWidget>& liste;
        QString notiz;
        std::function<bool()> uebernommen;
    };
    const Fall faelle[] = {
        {"customer search for a new document",
         // The new document holds nothing typed: its restarts ask nothing.
         [] { forms::get<ABRGForm>().Command7->click(); }, // "Neuer Kunde"
         [] { forms::get<ABRGForm>().Command8->click(); }, // "weiterer Beleg"
         [] { forms::get<ABRGForm>().Command7->click(); }, [&] { klicke(ks, "00101"); }, ks.Command3,
         ks.Suchergebnis, "Der Kunde wurde nicht übernommen",
         [] { return forms::get<ABRGForm>().KDName->text() == "Maier KG"; }},
        {"supplier search for an article slot",
         [&] {
             if (!art.isVisible()) {
                 EXPECT_TRUE(Artikelanlegen::NeuenArtikelAnlegen());
             }
             art.Command3->click(); // slot 3 "..."
         },
         [&] { art.Neuanlegen->trigger(); }, // "Leere Artikelmaske"
         [&] {
             ls.Command2->click(); // "Abbrechen"
             art.Command3->click();
         },
         [&] { klicke(ls, "90000"); }, ls.Command3, ls.Suchergebnis, "Der Lieferant wurde nicht übernommen",
         [&] { return art.Lieferant3->text() == "90000 Nord Metall Kiel"; }},
    };
    oeffnen();
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        fall.bitten();
        ASSERT_TRUE(fall.knopf && fall.liste);
        EXPECT_FALSE(fall.knopf->isHidden());
        fall.zeigen();
        fall.weiter();
        EXPECT_TRUE(fall.knopf->isHidden()) << "the window served moved on";
        dialogs().expectMsgBox(fall.notiz);
        QTest::mouseDClick(fall.liste->viewport(), Qt::LeftButton, {},
                           testsupport::zeilenmitte(fall.liste, fall.liste->currentItem()));
        EXPECT_EQ(dialogs().pending(), 0);
        EXPECT_FALSE(fall.uebernommen());

        // Asked again by the window's new task, the search serves it.
        fall.nochmal();
        EXPECT_FALSE(fall.knopf->isHidden());
        fall.zeigen();
        fall.knopf->click();
        EXPECT_TRUE(fall.uebernommen());
    }
}

// A search that showed a party for one window and is then asked for by another window, or to look
// up, begins a new search: no party on view, none to hand over, and the window it serves now and
// the one it served keep what they hold. Asked again for the same task it keeps the party shown.
TEST_F(UebergabeZielTest, ASearchAskedForAnotherTaskBeginsAnew) {
    auto& hub = forms::get<StartForm>();
    auto& ks = forms::get<KDsuchen>();
    auto& ls = forms::get<LFsuchen>();
    auto& a = forms::get<Auftragserfassung>();
    auto& art = forms::get<Artikelanlegen>();
    // What a search shows and what it hands over, for the customer and the supplier search.
    struct Suche {
        std::function<bool()> gewaehlt;
        std::function<void(const QString& nr)> zeigen; // a click on the party's row
        QPointer<QPushButton>& knopf;                  // "Kunde übernehmen", "Lieferant übernehmen"
        QPointer<QPushButton>& suchen;                 // "Suche" / "Neue Suche"
        QPointer<QLineEdit>& suchfeld;
    };
    const Suche kunde{[&] { return ks.KundeGewaehlt; }, [&](const QString& nr) { klicke(ks, nr); },
                      ks.Command3, ks.Command1, ks.KDName};
    const Suche lieferant{[&] { return ls.LieferantGewaehlt; }, [&](const QString& nr) { klicke(ls, nr); },
                          ls.Command3, ls.Command1, ls.LFName};
    // The order search's "Neuen Auftrag anlegen", "Auftrag Kunde" or "Auftrag Lieferant".
    const auto neuKunde = [&] {
        hub.Command7->click(); // "Aufträge bearbeiten"
        forms::get<Auftragssuche>().AKunde->trigger();
    };
    const auto neuLieferant = [&] {
        hub.Command7->click();
        forms::get<Auftragssuche>().ALieferant->trigger();
    };
    struct Fall {
        const char* was;
        const Suche& suche;
        QString nr;
        // The first window asks for the search; the same ask once more where it is the same task
        // (none: not tried); the other window or the look-up asks.
        std::function<void()> erst, gleich, dann;
        bool nachschlagen; // the search serves a look-up then
    };
    const Fall faelle[] = {
        {"the editor's customer search, then Auftrag Kunde",
         kunde,
         "00101",
         [] { ASSERT_TRUE(openNewDocumentEditor()); },
         {},
         neuKunde,
         false},
        {"the editor's customer search, then the order window's Kunden suchen",
         kunde,
         "00101",
         [&] {
             ASSERT_TRUE(openNewDocumentEditor());
             a.Show();
         },
         {},
         [&] { a.kundensuche->trigger(); },
         false},
        {"Auftrag Kunde, then Kunden bearbeiten", kunde, "00102", neuKunde, neuKunde,
         [&] { hub.Command5->click(); }, true},
        {"the article slot's supplier search, then Auftrag Lieferant",
         lieferant,
         "90000",
         [&] {
             ASSERT_TRUE(Artikelanlegen::NeuenArtikelAnlegen());
             art.Command3->click(); // slot 3 "..."
         },
         {},
         neuLieferant,
         false},
        {"Auftrag Lieferant, then Lieferanten suchen", lieferant, "90001", neuLieferant, neuLieferant,
         [&] { hub.Command14->click(); }, true},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        const Suche& s = fall.suche;
        fall.erst();
        s.zeigen(fall.nr);
        if (fall.gleich) {
            fall.gleich();
            EXPECT_TRUE(s.gewaehlt()) << "asked again for the same task";
            EXPECT_EQ(s.suchen->text(), "Neue Suche");
        }
        const QString editorKunde = forms::isLoaded<ABRGForm>() ? forms::get<ABRGForm>().KDName->text() : "";
        fall.dann();
        EXPECT_FALSE(s.gewaehlt());
        EXPECT_EQ(s.suchen->text(), "Suche");
        EXPECT_TRUE(s.suchfeld->isEnabled());
        EXPECT_EQ(s.suchfeld->text(), "");
        EXPECT_EQ(s.knopf->isHidden(), fall.nachschlagen);
        const QString auftragNr = a.isFormLoaded() ? a.KDNr->text() : "";
        const QString auftragName = a.isFormLoaded() ? a.KDName->text() : "";
        if (!s.knopf->isHidden())
            s.knopf->click();
        EXPECT_FALSE(forms::isLoaded<APAuswahl>());
        if (a.isFormLoaded()) {
            EXPECT_EQ(a.KDNr->text(), auftragNr);
            EXPECT_EQ(a.KDName->text(), auftragName);
        }
        if (forms::isLoaded<ABRGForm>()) {
            EXPECT_EQ(forms::get<ABRGForm>().KDName->text(), editorKunde);
        }
        if (art.isFormLoaded()) {
            EXPECT_EQ(art.Lieferant3->text(), "");
        }
        forms::unload<KDsuchen>();
        forms::unload<LFsuchen>();
        ASSERT_TRUE(forms::unload<Auftragserfassung>());
        ASSERT_TRUE(forms::unload<Artikelanlegen>());
        ASSERT_TRUE(forms::unload<ABRGForm>());
    }
}

// The customer or supplier editor opened from a look-up ("Kunden bearbeiten" or "Lieferanten
// suchen", then "bearbeiten") or for no window ("Neukunden anlegen", "Neuer Lieferant"): its
// "Suche" opens the search to look up, without "Kunde übernehmen" or "Lieferant übernehmen", and a
// double click shows the party and hands it to no one: the new document and the new order being
// typed keep what was typed. The editor opened from the search the order window asked for serves
// that window alone: a double click puts the party into the order.
TEST_F(UebergabeZielTest, TheEditorsSucheFromALookUpStaysALookUp) {
    auto& hub = forms::get<StartForm>();
    auto& f = oeffnen();
    f.KDName->setText("Blumen Linde");
    f.Straße->setText("Hauptweg 3");
    zeile(f, 0, "1", "5,00", "Gießkanne");
    auto& a = forms::get<Auftragserfassung>();
    a.Show();
    a.KDName->setText("Blumen Linde");
    a.Straße->setText("Hauptweg 3");
    auto& ks = forms::get<KDsuchen>();
    auto& ls = forms::get<LFsuchen>();
    const auto doppelklick = [](QTreeWidget* liste) {
        QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {},
                           testsupport::zeilenmitte(liste, liste->currentItem()));
    };
    // The customer's and the supplier's search and editor.
    struct Partei {
        std::function<void()> suche;  // the editor's "Suche"
        std::function<void()> zeigen; // "Neue Suche", "Suchen", a click on the party's row
        QPointer<QPushButton>& knopf;
        QPointer<QTreeWidget>& liste;
        QString name;
    };
    const Partei kunde{[] { forms::get<KDanlegen>().Command4->click(); }, [&] { klicke(ks, "00101"); },
                       ks.Command3, ks.Suchergebnis, "Maier KG"};
    const Partei lieferant{[] { forms::get<LFanlegen>().Command4->click(); }, [&] { klicke(ls, "90001"); },
                           ls.Command3, ls.Suchergebnis, "Süd Metall"};

    const std::tuple<const char*, std::function<void()>, const Partei&> nachschlagen[] = {
        {"Neukunden anlegen", [&] { hub.Command4->click(); }, kunde},
        {"Kunden bearbeiten, bearbeiten", [&] { bearbeiten(ks, "00102"); }, kunde},
        {"Neuer Lieferant", [&] { hub.Command13->click(); }, lieferant},
        {"Lieferanten suchen, bearbeiten", [&] { bearbeiten(ls, "90000"); }, lieferant},
    };
    for (const auto& [was, editorOeffnen, p] : nachschlagen) {
        SCOPED_TRACE(was);
        editorOeffnen();
        p.suche();
        EXPECT_FALSE(forms::isLoaded<KDanlegen>() || forms::isLoaded<LFanlegen>());
        ASSERT_TRUE(p.liste && p.liste->isVisible());
        EXPECT_TRUE(p.knopf->isHidden()) << "opened to look up";
        p.zeigen();
        doppelklick(p.liste);
        EXPECT_TRUE(p.liste && p.liste->isVisible()) << "the search stays open";
        EXPECT_FALSE(forms::isLoaded<APAuswahl>());
        EXPECT_EQ(f.KDName->text(), "Blumen Linde");
        EXPECT_EQ(f.Straße->text(), "Hauptweg 3");
        EXPECT_TRUE(f.zeileninhalt(0).belegt());
        EXPECT_EQ(a.KDNr->text(), "KDNr");
        EXPECT_EQ(a.KDName->text(), "Blumen Linde");
        EXPECT_EQ(a.Straße->text(), "Hauptweg 3");
        forms::unload<KDsuchen>();
        forms::unload<LFsuchen>();
    }

    // Serving the order window: "Kunden suchen" and "Lieferant suchen" begin a new order (the one
    // typed goes on its question), whose search's "Neu anlegen" opens the editor for it.
    // "Kunden suchen" or "Lieferant suchen", then the search's "Neu anlegen".
    const std::pair<std::function<void()>, const Partei&> fuerAuftrag[] = {
        {[&] {
             a.kundensuche->trigger();
             ks.KDneu->trigger();
         },
         kunde},
        {[&] {
             a.Lieferantensuche->trigger();
             ls.LFneu->trigger();
         },
         lieferant},
    };
    for (const auto& [neuerAuftragNeuAnlegen, p] : fuerAuftrag) {
        SCOPED_TRACE(p.name.toStdString());
        dialogs().expectMsgBox("Auftrag wurde geändert. Ohne speichern beenden?", MsgResult::Yes);
        neuerAuftragNeuAnlegen();
        p.suche();
        ASSERT_TRUE(p.liste && p.liste->isVisible());
        EXPECT_FALSE(p.knopf->isHidden());
        p.zeigen();
        doppelklick(p.liste);
        if (forms::isVisible<APAuswahl>())
            forms::get<APAuswahl>().OKButton->click(); // "kein Ansprechpartner"
        EXPECT_EQ(a.KDName->text(), p.name);
        EXPECT_EQ(f.KDName->text(), "Blumen Linde");
    }
}

// A customer or supplier editor that holds no one (nothing typed, nothing saved: hints and "KDNr"
// or "LFNr") hands nothing over on "Speichern und übernehmen", and says why in its status bar: the
// new document and the new order being typed keep what was typed, the article slot the supplier
// it holds. The order's save then asks about the missing number and stores no "LFNr".
TEST_F(UebergabeZielTest, AnEditorHoldingNoOneHandsNothingOver) {
    auto& hub = forms::get<StartForm>();
    auto& f = oeffnen();
    f.KDName->setText("Blumen Linde");
    auto& a = forms::get<Auftragserfassung>();
    a.Show();
    a.KDName->setText("Blumen Linde");
    a.Straße->setText("Hauptweg 3");
    ASSERT_TRUE(Artikelanlegen::NeuenArtikelAnlegen());
    auto& art = forms::get<Artikelanlegen>();
    art.Command3->click(); // slot 3 "...": the supplier search serves the slot
    klicke(forms::get<LFsuchen>(), "90000");
    forms::get<LFsuchen>().Command3->click(); // "Lieferant übernehmen"
    ASSERT_EQ(art.Lieferant3->text(), "90000 Nord Metall Kiel");

    const auto kunde = [] {
        auto& ed = forms::get<KDanlegen>();
        ed.SpÜbernahme->trigger();
        EXPECT_EQ(ed.statusText(), "Kein Kunde gespeichert. Nichts übernommen!");
        return ed.isVisible();
    };
    const auto lieferant = [] {
        auto& ed = forms::get<LFanlegen>();
        ed.SpÜbernahme->trigger();
        EXPECT_EQ(ed.statusText(), "Kein Lieferant gespeichert. Nichts übernommen!");
        return ed.isVisible();
    };
    struct Weg {
        const char* was;
        std::function<void()> oeffnen;
        std::function<bool()> speichernUndUebernehmen; // whether the editor stays open
    };
    const Weg wege[] = {
        {"Neukunden anlegen", [&] { hub.Command4->click(); }, kunde},
        {"Neuer Lieferant", [&] { hub.Command13->click(); }, lieferant},
        {"the article slot's search, Neu anlegen",
         [&] {
             art.Command3->click();
             forms::get<LFsuchen>().LFneu->trigger();
         },
         lieferant},
    };
    for (const Weg& w : wege) {
        SCOPED_TRACE(w.was);
        w.oeffnen();
        EXPECT_TRUE(w.speichernUndUebernehmen()) << "the editor stays open";
        EXPECT_FALSE(forms::isLoaded<APAuswahl>());
        EXPECT_EQ(f.KDName->text(), "Blumen Linde");
        EXPECT_EQ(a.KDNr->text(), "KDNr");
        EXPECT_EQ(a.KDName->text(), "Blumen Linde");
        EXPECT_EQ(a.Straße->text(), "Hauptweg 3");
        EXPECT_EQ(art.Lieferant3->text(), "90000 Nord Metall Kiel");
        forms::unload<KDanlegen>();
        forms::unload<LFanlegen>();
        forms::unload<LFsuchen>();
    }

    dialogs().expectMsgBox("Die Kundenadresse wurde manuell eingetragen!", MsgResult::No);
    const auftraege::Auftrag gespeichert = auftragGespeichert();
    EXPECT_EQ(dialogs().pending(), 0) << "the missing number is asked about";
    EXPECT_EQ(gespeichert.KDNr, "KDNr");
    EXPECT_EQ(gespeichert.KDName, "Blumen Linde");
    EXPECT_EQ(gespeichert.Strasse, "Hauptweg 3");
    EXPECT_FALSE(readText(dataDir() + tabellen::Auftraege).contains("LFNr"));
}
