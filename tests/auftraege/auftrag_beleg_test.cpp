// "Beleg erstellen" and "Belegentwurf bearbeiten" of the order window: the editor takes the order's
// address, the order window closes after its question.
#include "auftraege/ui/auftragserfassung.h"
#include "belege/belegarten.h"
#include "belege/editor/editor_fixture.h"
#include "belege/speichern/belegdatensatz.h"
#include "belege/suche/ui/entwurfdialog.h"
#include "belege/suche/wiederoeffnen.h"

#include <functional>

using platform::MsgResult;

namespace {
const QString kUebernahme = "Soll die Auftragsnummer in 'UnsereZeichen' übernommen werden?";
const QString kFrage = "Auftrag wurde geändert. Ohne speichern beenden?";
const QString kBelegFrage = "Wollen Sie ohne Speichern beenden?";

class AuftragBelegTest : public testsupport::EditorTest {
protected:
    // An order with its number (Beleg erstellen asks whether to take it over).
    Auftragserfassung& fenster() {
        auto& w = forms::get<Auftragserfassung>();
        w.Show();
        w.Auftragsnummer->setText("0001000");
        w.KDNr->setText("90001"); // a supplier's number goes over as it stands
        w.KDName->setText("Lieferant AG");
        w.Ansprechpartner->setText("");
        w.Straße->setText("Weg 1");
        w.PLZ->setText("12345");
        w.Wohnort->setText("Ort");
        w.Anrede->setText("Firma");
        return w;
    }
};
} // namespace

TEST_F(AuftragBelegTest, NewDocumentTakesTheAddressAndOnYesTheOrderNumber) {
    auto& w = fenster();
    dialogs().expectMsgBox(kFrage, MsgResult::Cancel);
    w.Command3->click();
    EXPECT_TRUE(forms::isLoaded<Auftragserfassung>());
    EXPECT_FALSE(forms::isLoaded<ABRGForm>());

    dialogs().expectMsgBox(kFrage, MsgResult::Yes);
    dialogs().expectMsgBox(kUebernahme, MsgResult::Yes);
    w.Command3->click();
    EXPECT_FALSE(forms::isLoaded<Auftragserfassung>());
    EXPECT_FALSE(w.AuftragserfassungNeu);
    auto& f = forms::get<ABRGForm>();
    ASSERT_TRUE(forms::isVisible<ABRGForm>());
    EXPECT_EQ(f.UnsereZeichen->text(), "Auftrag #0001000");
    EXPECT_EQ(f.KDNr->text(), "90001");
    EXPECT_EQ(f.KDName->text(), "Lieferant AG");
    EXPECT_EQ(f.Ansprechpartner->text(), "");
    EXPECT_EQ(f.Wohnort->text(), "Ort");
    EXPECT_NE(f.Anrede->text(), "Firma"); // the salutation is not passed

    // No to the number question leaves "Unsere Zeichen" as the editor holds it.
    // An editor that holds nothing to lose keeps its document: only the address goes in.
    auto& w2 = fenster();
    w2.bearbeitet = false;
    f.KDName->clear();
    f.UnsereZeichen->setText("eigene");
    dialogs().expectMsgBox(kUebernahme, MsgResult::No);
    w2.Command3->click();
    EXPECT_EQ(f.UnsereZeichen->text(), "eigene");
}

// Without a VAT rate no document is begun from the order: said before any question, the settings
// open, the order stays as typed and the editor closed.
TEST_F(AuftragBelegTest, NoDocumentWhileTheRateIsNone) {
    configVonHand("MWSTSatz=19", "MWSTSatz=19.5", "„Mehrwertsteuersatz“: „19.5“");
    auto& w = fenster();
    dialogs().expectMsgBox("„Mehrwertsteuersatz“: „19.5“");
    w.Command3->click();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_TRUE(forms::isVisible<Einstellungen>());
    EXPECT_TRUE(forms::isVisible<Auftragserfassung>());
    EXPECT_EQ(w.KDName->text(), "Lieferant AG");
    EXPECT_FALSE(forms::isLoaded<ABRGForm>());
}

TEST_F(AuftragBelegTest, DraftCommandShowsTheEditorAndTheDraftsList) {
    auto& w = fenster();
    w.bearbeitet = false;
    w.Command10->click();
    EXPECT_FALSE(forms::isLoaded<Auftragserfassung>());
    EXPECT_TRUE(forms::isVisible<ABRGForm>());
    EXPECT_TRUE(forms::isVisible<Entwurfdialog>());
}

// A document being written takes the order's address into its boxes without a question; all else
// it holds stays: salutation, references, kind, number, date and rows.
TEST_F(AuftragBelegTest, ADocumentBeingWrittenTakesTheOrderAddressAndKeepsTheRest) {
    auto& f = oeffnen();
    f.ComboABRG->setCurrentIndex(belege::kAngebot);
    f.KDNr->setText("00102");
    f.KDName->setText("Ziegler GmbH");
    f.Ansprechpartner->setText("Frau Ziegler");
    f.Straße->setText("Alte Str. 5");
    f.Anrede->setText("Herr");
    f.IhreZeichen->setText("Anfrage 7");
    zeile(f, 0, "2", "10,00", "Kabel");
    zeile(f, 1, "1", "5,00", "Dose");
    const QString nummer = f.ABRGNR->text();
    const QString datum = f.Datum->text();

    auto& w = fenster();
    w.bearbeitet = false;
    dialogs().expectMsgBox(kUebernahme, MsgResult::Yes);
    w.Command3->click();
    EXPECT_FALSE(forms::isLoaded<Auftragserfassung>());
    ASSERT_TRUE(forms::isVisible<ABRGForm>());
    EXPECT_EQ(f.KDNr->text(), "90001");
    EXPECT_EQ(f.KDName->text(), "Lieferant AG");
    EXPECT_EQ(f.Ansprechpartner->text(), "");
    EXPECT_EQ(f.Straße->text(), "Weg 1");
    EXPECT_EQ(f.PLZ->text(), "12345");
    EXPECT_EQ(f.Wohnort->text(), "Ort");
    EXPECT_EQ(f.UnsereZeichen->text(), "Auftrag #0001000");
    EXPECT_EQ(f.Anrede->text(), "Herr");
    EXPECT_EQ(f.IhreZeichen->text(), "Anfrage 7");
    EXPECT_EQ(f.ComboABRG->currentIndex(), belege::kAngebot);
    EXPECT_EQ(f.ABRGNR->text(), nummer);
    EXPECT_EQ(f.Datum->text(), datum);
    EXPECT_EQ(f.zeileninhalt(0).B, "Kabel");
    EXPECT_EQ(f.zeileninhalt(0).S, "2");
    EXPECT_EQ(f.zeileninhalt(1).B, "Dose");
}

// A stored document changed in the editor, reopened or taken up again after its print ("Beleg
// nachbearbeiten"), goes only after the editor's question, since the order's address would be
// saved over it. No keeps the editor and the order window as they were; Yes gives the order's
// address a new document.
TEST_F(AuftragBelegTest, AnEditorWithAStoredDocumentAsksBeforeTheOrderAddressGoesIn) {
    const auto gespeichertesAngebot = [](ABRGForm& f) {
        belege::suche::GespeicherterBeleg g;
        g.beleg.ABRGNR = "0003/2026";
        g.beleg.KDName = "Ziegler GmbH";
        g.beleg.Datum = "02.06.2026";
        g.beleg.Zeilen.resize(1);
        g.beleg.Zeilen[0].S = "2";
        g.beleg.Zeilen[0].B = "Kabel";
        g.beleg.Zeilen[0].E = "10,00";
        g.belegart = "Angebot";
        g.zeilenzahl = 1;
        g.editorZeilen = 34;
        ASSERT_TRUE(f.GespeichertenBelegOeffnen(g, belege::Belegtyp::Angebot));
    };
    const std::pair<const char*, std::function<void(ABRGForm&)>> faelle[] = {
        {"a stored offer reopened and changed",
         [&](ABRGForm& f) {
             gespeichertesAngebot(f);
             f.IhreZeichen->setText("Anfrage 7");
         }},
        {"a stored offer locked after its print, taken up again and changed",
         [&](ABRGForm& f) {
             gespeichertesAngebot(f);
             f.FuerAenderungenSchliessen(f.belegAusMaske());
             f.Command3->click(); // "Beleg nachbearbeiten"
             f.IhreZeichen->setText("Anfrage 7");
         }},
    };
    for (const auto& [fall, vorher] : faelle) {
        SCOPED_TRACE(fall);
        auto& f = forms::get<ABRGForm>();
        vorher(f);
        const QString nummer = f.ABRGNR->text();
        auto& w = fenster();
        w.bearbeitet = false;

        dialogs().expectMsgBox(kBelegFrage, MsgResult::No);
        w.Command3->click();
        ASSERT_FALSE(dialogs().boxes().empty());
        EXPECT_EQ(dialogs().boxes().back().title, "Beenden ohne Speichern");
        EXPECT_EQ(dialogs().boxes().back().buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(dialogs().boxes().back().besitzer, &f);
        ASSERT_TRUE(forms::isVisible<Auftragserfassung>());
        EXPECT_EQ(f.KDName->text(), "Ziegler GmbH");
        EXPECT_EQ(f.ABRGNR->text(), nummer);
        EXPECT_TRUE(f.zeileninhalt(0).belegt());

        dialogs().expectMsgBox(kBelegFrage, MsgResult::Yes);
        dialogs().expectMsgBox(kUebernahme, MsgResult::No);
        w.Command3->click();
        EXPECT_FALSE(forms::isLoaded<Auftragserfassung>());
        ASSERT_TRUE(forms::isVisible<ABRGForm>());
        EXPECT_EQ(f.KDName->text(), "Lieferant AG");
        EXPECT_TRUE(f.KDName->isEnabled());
        EXPECT_EQ(f.ABRGNR->text(), "\?\?\?\?/2026");
        EXPECT_EQ(f.ComboABRG->currentIndex(), belege::kLieferscheinRechnung);
        EXPECT_TRUE(f.ComboABRG->isEnabled());
        EXPECT_EQ(f.rowCount(), ABRGForm::kZeilenJeSeite);
        EXPECT_FALSE(f.zeileninhalt(0).belegt());
        EXPECT_EQ(f.UnsereZeichen->text(), "");
        forms::unload<ABRGForm>();
    }
}
