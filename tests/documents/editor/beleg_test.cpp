// The editor's pair between its controls and the document value: every field shown comes back.
#include "documents/beleg.h"
#include "editor_fixture.h"

using testsupport::EditorTest;

namespace {

// A document with every field set to a value of its own, rows on both pages.
documents::Beleg musterbeleg(int zeilen) {
    documents::Beleg b;
    b.art = documents::kAngebot;
    b.ABRGNR = "0042/2026";
    b.Datum = "14.06.2026";
    b.KDNr = "10001";
    b.KDName = "Musterfirma";
    b.Ansprechpartner = "Frau Muster";
    b.Straße = "Hauptstr. 1";
    b.PLZ = "12345";
    b.Wohnort = "Musterstadt";
    b.Anrede = "Firma";
    b.UnsereZeichen = "ab";
    b.IhreZeichen = "cd";
    b.Brutto = true;
    b.Netto = false;
    b.Zeilen.resize(size_t(zeilen));
    b.Zeilen[0] = {"#01001", "NET50302", "1", "Router", "99,00", "99,00", false};
    b.Zeilen[5] = {"", "", "2", "Kabel", "5,00", "10,00", true};
    b.Zeilen[size_t(zeilen - 1)] = {"", "", "1", "letzte Zeile", "1,00", "1,00", false};
    b.Gesamt = "123,45";
    b.MWST = "19,71";
    b.MWST2 = "0,65";
    b.Betrag = "143,81";
    b.Zahlungsweise = "bar";
    b.Text1 = "T1";
    b.Text2 = "T2";
    return b;
}

TEST_F(EditorTest, EinBelegKommtAusDerMaskeSoZurueckWieErGezeigtWurde) {
    auto& f = oeffnen(34);
    const documents::Beleg soll = musterbeleg(f.rowCount());
    f.belegZeigen(soll);

    documents::Beleg ist = f.belegAusMaske();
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
    documents::Beleg b = musterbeleg(f.rowCount());
    for (int art : {-1, 7}) {
        b.art = art;
        f.belegZeigen(b);
        EXPECT_EQ(f.ComboABRG->currentIndex(), documents::kLieferscheinRechnung) << art;
        EXPECT_EQ(f.KDName->text(), "Musterfirma");
    }
}

} // namespace
