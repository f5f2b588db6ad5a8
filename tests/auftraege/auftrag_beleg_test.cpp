// "Beleg erstellen" and "Belegentwurf bearbeiten" of the order window: the editor takes the order's
// address, the order window closes after its question.
#include "auftraege/ui/auftragserfassung.h"
#include "belege/editor/editor_fixture.h"
#include "belege/suche/ui/entwurfdialog.h"

using platform::MsgResult;

namespace {
const QString kUebernahme = "Soll die Auftragsnummer in 'UnsereZeichen' übernommen werden?";
const QString kFrage = "Auftrag wurde geändert. Ohne speichern beenden?";

class AuftragBelegTest : public testsupport::EditorTest {
protected:
    Auftragserfassung& fenster() {
        auto& w = forms::get<Auftragserfassung>();
        w.Show();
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
    EXPECT_EQ(f.UnsereZeichen->text(), "Auftrag #AuftNr.");
    EXPECT_EQ(f.KDNr->text(), "90001");
    EXPECT_EQ(f.KDName->text(), "Lieferant AG");
    EXPECT_EQ(f.Ansprechpartner->text(), "");
    EXPECT_EQ(f.Wohnort->text(), "Ort");
    EXPECT_NE(f.Anrede->text(), "Firma"); // the salutation is not passed

    // No to the number question leaves "Unsere Zeichen" as the editor holds it.
    auto& w2 = fenster();
    w2.bearbeitet = false;
    f.UnsereZeichen->setText("eigene");
    dialogs().expectMsgBox(kUebernahme, MsgResult::No);
    w2.Command3->click();
    EXPECT_EQ(f.UnsereZeichen->text(), "eigene");
}

TEST_F(AuftragBelegTest, DraftCommandShowsTheEditorAndTheDraftsList) {
    auto& w = fenster();
    w.bearbeitet = false;
    w.Command10->click();
    EXPECT_FALSE(forms::isLoaded<Auftragserfassung>());
    EXPECT_TRUE(forms::isVisible<ABRGForm>());
    EXPECT_TRUE(forms::isVisible<Entwurfdialog>());
}
