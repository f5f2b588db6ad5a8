// Hints are never values: an address handed from one window to another leaves a box that showed a
// hint with the receiving window's own hint, which a click selects and typing replaces; "KDNr" is
// no customer number, in the editor's question and in the tables.
#include "app/ui/startform.h"
#include "auftraege/auftrag.h"
#include "auftraege/ui/auftragserfassung.h"
#include "belege/belegarten.h"
#include "belege/editor/editor_fixture.h"
#include "belege/speichern/belegdatensatz.h"
#include "common/tabellen.h"
#include "common/ui/lfrgform.h"
#include "kunden/kundendb.h"
#include "kunden/ui/kdanlegen.h"
#include "kunden/ui/kdsuchen.h"
#include "platform/programfolder.h"
#include "platform/textfile.h"
#include "support/beispieldaten.h"
#include "support/recording_word.h"
#include "support/textklick.h"

#include <QTimer>
#include <functional>

using namespace belege;
using platform::MsgResult;

static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QString kKdnrFrage = "Die Kundenadresse wurde manuell eingetragen!\nDieser Beleg kann aufgrund der "
                           "fehlenden Kundennummer später nicht exakt zugeordnet werden.";
const QString kAuftragFrage = "Auftrag wurde geändert. Ohne speichern beenden?";
const QString kUebernahme = "Soll die Auftragsnummer in 'UnsereZeichen' übernommen werden?";

class HinweisTest : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        druckbereit();
        beispiel::tabelleSchreiben(dataDir(), {beispiel::maierKG(), beispiel::maxHuber()});
    }
    static StartForm& hub() { return forms::get<StartForm>(); }

    static void tippen(QLineEdit* box, const QString& text) { testsupport::tippeUeberHinweis(box, text); }
    static void aktiv(QWidget* w) {
        w->activateWindow();
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // The boxes show the editor's own hints, as a new document's do, and no customer number.
    static void eigeneHinweise(ABRGForm& f) {
        EXPECT_EQ(f.KDNr->text(), "");
        EXPECT_EQ(f.KDName->text(), "Vorname, Name");
        EXPECT_EQ(f.Ansprechpartner->text(), "Ansprechpartner");
        EXPECT_EQ(f.Straße->text(), "Straße");
        EXPECT_EQ(f.PLZ->text(), "PLZ");
        EXPECT_EQ(f.Wohnort->text(), "Wohnort");
    }
    std::optional<Belegdatensatz> gespeichert(Belegtyp t) {
        return belegdatensatzLesen(platform::splitCrLf(readText(dataDir() + typdaten(t).tabelle)).front(), t);
    }
    // "Auftrag neu Kunde" with the search cancelled: the order window with its hints, no customer.
    Auftragserfassung& auftragOhneKunde() {
        hub().Command6->click();
        EXPECT_TRUE(forms::isVisible<KDsuchen>());
        forms::get<KDsuchen>().Command2->click(); // "Abbrechen"
        auto& w = forms::get<Auftragserfassung>();
        EXPECT_TRUE(w.isVisible());
        return w;
    }
    // That order's "Beleg erstellen": nothing typed into it and no number, so nothing asked about
    // it nor about its number; the editor.
    ABRGForm& belegAusAuftragOhneKunde() {
        auto& w = auftragOhneKunde();
        EXPECT_EQ(w.KDNr->text(), "KDNr");
        EXPECT_EQ(w.Auftragsnummer->text(), "AuftNr.");
        EXPECT_EQ(w.Straße->text(), "Straße und Hausnummer");
        w.Command3->click(); // "Beleg erstellen"
        EXPECT_FALSE(forms::isLoaded<Auftragserfassung>());
        auto& f = forms::get<ABRGForm>();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.UnsereZeichen->text(), "");
        return f;
    }
    // "Speichern + Drucken" of a document without a customer number: the question, "Nein" (stored
    // as it is), delivery note and invoice printed as 0101/2026.
    void speichernOhneKundennummer(ABRGForm& f) {
        dialogs().expectMsgBox(kKdnrFrage, MsgResult::No);
        druckwahlBeantworten(0); // delivery note and invoice
        f.Command1->click();     // "Speichern + Drucken"
        EXPECT_EQ(f.ABRGNR->text(), "0101/2026");
    }
};

} // namespace

// The control centre's road: an order without a customer, "Beleg erstellen", the editor shows its
// own hints; the person types the address into them and "Speichern + Drucken" asks about the
// missing customer number. The tables hold what was typed, no hint, no "KDNr" and, as "Unsere
// Zeichen", no reference to the order that has no number.
TEST_F(HinweisTest, AnOrderWithoutACustomerHandsTheEditorNoHintAndNoNumber) {
    auto& f = belegAusAuftragOhneKunde();
    eigeneHinweise(f);

    aktiv(&f);
    tippen(f.Straße, "Hauptweg 3");
    tippen(f.KDName, "Blumen Linde");
    tippen(f.Ansprechpartner, "Frau Linde");
    tippen(f.PLZ, "79098");
    tippen(f.Wohnort, "Freiburg");
    zeile(f, 0, "2", "10,00", "Blumenerde");
    speichernOhneKundennummer(f);

    for (Belegtyp t : {Belegtyp::Rechnung, Belegtyp::Lieferschein}) {
        const auto satz = gespeichert(t);
        ASSERT_TRUE(satz);
        EXPECT_EQ(satz->KDNr, "");
        EXPECT_EQ(satz->KDName, "Blumen Linde");
        EXPECT_EQ(satz->Ansprechpartner, "Frau Linde");
        EXPECT_EQ(satz->Straße, "Hauptweg 3");
        EXPECT_EQ(satz->PLZ, "79098");
        EXPECT_EQ(satz->Wohnort, "Freiburg");
    }
    const QString ob = readText(dataDir() + "offeneBelegedb.dbf");
    EXPECT_TRUE(ob.startsWith("'RG','0101/2026','15.06.2026','','Blumen Linde','Frau Linde','Hauptweg 3',"))
        << ob.toStdString();
    for (const QString& tabelle : {typdaten(Belegtyp::Rechnung).tabelle,
                                   typdaten(Belegtyp::Lieferschein).tabelle, QString(tabellen::OffeneBelege)})
        EXPECT_FALSE(readText(dataDir() + tabelle).contains("AuftNr.")) << tabelle.toStdString();
    EXPECT_FALSE(dialogs().boxTexts().contains(kUebernahme));
}

// Whichever hints the order window shows (as opened, or those of "Neuer Auftrag"), and into a
// document being written as into a new one: the editor shows its own hints where the order showed
// one, and what the order holds elsewhere.
TEST_F(HinweisTest, EveryHintOfTheOrderWindowArrivesAsTheEditorsOwn) {
    const struct Fall {
        const char* name;
        bool neuerAuftrag;
        bool belegInArbeit;
    } faelle[] = {{"as opened", false, false},
                  {"after Neuer Auftrag", true, false},
                  {"into a document being written", true, true}};
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.name);
        if (c.belegInArbeit) {
            auto& f = oeffnen();
            f.KDNr->setText("00101");
            f.KDName->setText("Maier KG");
            f.Straße->setText("Am Hang 2");
            zeile(f, 0, "1", "5,00", "Dose");
        }
        auto& w = auftragOhneKunde();
        if (c.neuerAuftrag) {
            w.NeuAuftrag->trigger();
            ASSERT_EQ(w.KDName->text(), "Vorname / Nachname");
        }
        w.PLZ->setText("80331");                               // typed: it goes over as it stands
        dialogs().expectMsgBox(kAuftragFrage, MsgResult::Yes); // no number: nothing asked about it
        w.Command3->click();
        auto& f = forms::get<ABRGForm>();
        ASSERT_TRUE(f.isVisible());
        EXPECT_EQ(f.KDNr->text(), "");
        EXPECT_EQ(f.KDName->text(), "Vorname, Name");
        EXPECT_EQ(f.Ansprechpartner->text(), "Ansprechpartner");
        EXPECT_EQ(f.Straße->text(), "Straße");
        EXPECT_EQ(f.PLZ->text(), "80331");
        EXPECT_EQ(f.Wohnort->text(), "Wohnort");
        if (c.belegInArbeit) {
            EXPECT_EQ(f.zeileninhalt(0).B, "Dose");
        }
        aktiv(&f);
        tippen(f.KDName, "Laufkunde");
        dialogs().expectMsgBox("Wollen Sie ohne Speichern beenden?", MsgResult::Yes);
        f.Command4->click(); // "Beenden"
        ASSERT_FALSE(forms::isLoaded<ABRGForm>());
    }
}

// A customer saved with its hints left in the boxes (the customer editor stores them), then taken
// into a new document and into a new order: each window shows its own hints there, and typing
// replaces them.
TEST_F(HinweisTest, ACustomerSavedWithItsHintsArrivesWithTheReceivingWindowsHints) {
    hub().Command4->click(); // "Neukunden anlegen"
    auto& ed = forms::get<KDanlegen>();
    ASSERT_TRUE(ed.isVisible());
    ed.Tel->setText("123456");
    ed.Command1->click(); // "Speichern"
    const auto k = kunden::findeKundeIn(dataDir(), "00104");
    ASSERT_TRUE(k);
    ASSERT_EQ(k->KDName, "Firmenname / Vorname, Name");
    ASSERT_EQ(k->Straße, "Straße und Hausnummer");
    ed.Command2->click(); // "Beenden"
    ASSERT_FALSE(forms::isLoaded<KDanlegen>());

    const auto kundeUebernehmen = [] {
        auto& s = forms::get<KDsuchen>();
        ASSERT_TRUE(s.isVisible());
        s.KDName->setText("");
        s.Command1->click(); // "Suchen"
        const auto items = s.Suchergebnis->findItems("00104", Qt::MatchExactly, 0);
        ASSERT_EQ(items.size(), 1);
        s.Suchergebnis->setCurrentItem(items.first());
        s.Suchergebnis_Click();
        s.Command3->click(); // "Kunde übernehmen"
    };

    hub().Command8->click(); // "Neuer Beleg"
    kundeUebernehmen();
    auto& f = forms::get<ABRGForm>();
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.KDNr->text(), "00104");
    EXPECT_EQ(f.Anrede->text(), "Anrede");
    EXPECT_EQ(f.KDName->text(), "Vorname, Name");
    EXPECT_EQ(f.Straße->text(), "Straße");
    EXPECT_EQ(f.PLZ->text(), "PLZ");
    EXPECT_EQ(f.Wohnort->text(), "Wohnort");
    aktiv(&f);
    tippen(f.KDName, "Blumen Linde");
    tippen(f.Straße, "Hauptweg 3");

    hub().Command6->click(); // "Auftrag neu Kunde"
    kundeUebernehmen();
    auto& w = forms::get<Auftragserfassung>();
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.KDNr->text(), "00104");
    EXPECT_EQ(w.KDName->text(), "Vorname, Name");
    EXPECT_EQ(w.Straße->text(), "Straße und Hausnummer");
    EXPECT_EQ(w.Tel->text(), "123456");
    aktiv(&w);
    tippen(w.KDName, "Blumen Linde");
    tippen(w.Straße, "Hauptweg 3");
}

// The number boxes' texts that name no number (the supplier editor's "LFNr" too) are no customer
// number: "Speichern + Drucken" asks the question, and "Nein" stores the document without a number.
TEST_F(HinweisTest, KDNrIsNoCustomerNumberWhenTheDocumentIsStored) {
    for (const char* text : {"KDNr", "KdNr", "LFNr"}) {
        SCOPED_TRACE(text);
        auto& f = oeffnen();
        f.BelegartWaehlen(belege::kAngebot);
        f.KDNr->setText(text);
        f.KDName->setText("Laufkunde");
        zeile(f, 0, "2", "10,00", "Kabel");
        dialogs().expectMsgBox(kKdnrFrage, MsgResult::No);
        dialogs().expectMsgBox("Soll der Gesamtbetrag des Angebotes ausgedruckt werden?", MsgResult::No);
        platform::PrintChoice drucker;
        drucker.accepted = true;
        dialogs().expectPrintDialog(drucker);
        dialogs().expectMsgBox("Soll das Angebot", MsgResult::No); // the posting
        f.Command1->click();
        const auto satz = gespeichert(Belegtyp::Angebot);
        ASSERT_TRUE(satz);
        EXPECT_EQ(satz->KDName, "Laufkunde");
        EXPECT_EQ(satz->KDNr, "");
        EXPECT_EQ(dialogs().pending(), 0);
        ASSERT_TRUE(forms::unload<ABRGForm>());
    }
}

// A box left showing the editor's own hint holds no value: the document is stored and printed with
// that part of the address empty, never with the box's name as the customer's.
TEST_F(HinweisTest, AHintLeftInABoxIsNeitherStoredNorPrinted) {
    auto& f = belegAusAuftragOhneKunde();
    aktiv(&f);
    tippen(f.KDName, "Blumen Linde");
    tippen(f.Straße, "Hauptweg 3");
    zeile(f, 0, "1", "5,00", "Gießkanne");
    ASSERT_EQ(f.Ansprechpartner->text(), "Ansprechpartner");

    auto& word = testsupport::recordingWord();
    const auto vorher = word.documents().size();
    speichernOhneKundennummer(f);

    for (Belegtyp t : {Belegtyp::Rechnung, Belegtyp::Lieferschein}) {
        const auto satz = gespeichert(t);
        ASSERT_TRUE(satz);
        EXPECT_EQ(satz->KDName, "Blumen Linde");
        EXPECT_EQ(satz->Straße, "Hauptweg 3");
        EXPECT_EQ(satz->Anrede, "");
        EXPECT_EQ(satz->Ansprechpartner, "");
        EXPECT_EQ(satz->PLZ, "");
        EXPECT_EQ(satz->Wohnort, "");
    }
    ASSERT_GT(word.documents().size(), vorher);
    const QStringList hinweise{"Anrede", "Vorname, Name", "Ansprechpartner", "Straße", "PLZ", "Wohnort"};
    for (auto i = vorher; i < word.documents().size(); ++i)
        for (const auto& [feld, wert] : word.documents()[i].body)
            EXPECT_FALSE(hinweise.contains(wert.trimmed()))
                << feld.toStdString() << ": " << wert.toStdString();
    const QString ob = readText(dataDir() + "offeneBelegedb.dbf");
    EXPECT_TRUE(ob.startsWith("'RG','0101/2026','15.06.2026','','Blumen Linde','','Hauptweg 3',"))
        << ob.toStdString();
}

// A window that opens with the focus in a box showing its hint, the cursor at the hint's end and
// nothing selected (as the desktop leaves it when another box took the selection): what the person
// types without clicking replaces the hint, and the focus coming back with the window selects the
// hint again. The table holds what was typed.
TEST_F(HinweisTest, TypingIntoAFocusedHintReplacesItWithoutAClick) {
    const auto auftragSpeichern = [this] {
        auto& w = forms::get<Auftragserfassung>();
        w.Zuletztvon->setText("Eva");
        dialogs().expectMsgBox("Die Kundenadresse wurde manuell eingetragen!", MsgResult::No);
        w.Command1->click(); // "Speichern"
        const auto zeile = auftraege::auftragszeile(dataDir(), w.Auftragsnummer->text());
        const QString name = zeile ? auftraege::auftragAusZeile(*zeile).KDName : QString();
        w.Command5->click(); // "Beenden": saved, nothing asked
        return name;
    };
    struct Fall {
        const char* was;
        std::function<QWidget*()> oeffnen; // the window, opened
        QString hinweis;
        std::function<QString()> speichern; // the typed box's value as stored
    };
    const Fall faelle[] = {
        {"order window, Auftrag neu Kunde", [this] { return &auftragOhneKunde(); }, "Vorname, Name",
         auftragSpeichern},
        {"order window, Neuer Auftrag",
         [this] {
             auto& w = auftragOhneKunde();
             w.NeuAuftrag->trigger();
             return &w;
         },
         "Vorname / Nachname", auftragSpeichern},
        {"customer editor",
         [] {
             hub().Command4->click(); // "Neukunden anlegen"
             return &forms::get<KDanlegen>();
         },
         "Anrede",
         [this] {
             auto& ed = forms::get<KDanlegen>();
             ed.Command1->click(); // "Speichern"
             const auto k = kunden::findeKundeIn(dataDir(), "00104");
             ed.Command2->click(); // "Beenden"
             return k ? k->Anrede : QString();
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        QWidget* fenster = f.oeffnen();
        aktiv(fenster);
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(box);
        ASSERT_EQ(box->text(), f.hinweis);
        QTest::keyClick(box, Qt::Key_End);
        ASSERT_FALSE(box->hasSelectedText());

        aktiv(&hub());
        aktiv(fenster);
        EXPECT_EQ(box->selectedText(), f.hinweis) << "the focus coming back selects the hint";
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClicks(QApplication::focusWidget(), "Meier");
        EXPECT_EQ(box->text(), "Meier");
        EXPECT_EQ(f.speichern(), "Meier");
        EXPECT_EQ(dialogs().pending(), 0);
    }
}
