// The editor's pair between its controls and the document value: every field shown comes back.
#include "belege/beleg.h"
#include "editor_fixture.h"
#include "support/beispieldaten.h"

using testsupport::EditorTest;

namespace {

// The sample offer with every field set to a value of its own: gross prices, both texts, and
// rows on both pages, a second-rate one among them.
belege::Beleg musterbeleg(int zeilen) {
    belege::Beleg b = beispiel::mitZeilen(beispiel::angebot(), zeilen);
    b.Brutto = true;
    b.Netto = false;
    b.Zeilen[5] = beispiel::rechnung().Zeilen[1];
    b.Zeilen[size_t(zeilen - 1)] = {"", "", "1", "letzte Zeile", "1,00", "1,00", false};
    b.Text1 = "Vielen Dank für Ihre Anfrage";
    b.Text2 = "Lieferung frei Haus";
    return b;
}

TEST_F(EditorTest, EinBelegKommtAusDerMaskeSoZurueckWieErGezeigtWurde) {
    auto& f = oeffnen(34);
    const belege::Beleg soll = musterbeleg(f.rowCount());
    f.belegZeigen(soll);

    belege::Beleg ist = f.belegAusMaske();
    // Kind text, VAT captions and the delivery-note number are the editor's own.
    EXPECT_EQ(ist.artText, f.ComboABRG->currentText());
    EXPECT_EQ(ist.Label28, f.Label28->text());
    EXPECT_EQ(ist.Label29, f.Label29->text());
    EXPECT_EQ(ist.LieferscheinNr, f.LieferscheinNr->text());
    ist.artText = soll.artText;
    ist.Label28 = soll.Label28;
    ist.Label29 = soll.Label29;
    ist.LieferscheinNr = soll.LieferscheinNr;
    EXPECT_EQ(ist, soll);
    EXPECT_TRUE(f.BruttoButton->isChecked());
}

TEST_F(EditorTest, EinBelegMitFremderArtLaesstDieGewaehlteStehen) {
    auto& f = oeffnen();
    belege::Beleg b = musterbeleg(f.rowCount());
    for (int art : {-1, 7}) {
        b.art = art;
        f.belegZeigen(b);
        EXPECT_EQ(f.ComboABRG->currentIndex(), belege::kLieferscheinRechnung) << art;
        EXPECT_EQ(f.KDName->text(), beispiel::angebot().KDName);
    }
}

} // namespace
