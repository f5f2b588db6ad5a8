// Net/gross switching, the kind of document and the editor's commands, the calculators.
#include "common/ui/bruttonetto.h"
#include "common/ui/margenrechner.h"
#include "editor_fixture.h"

#include <QFile>

namespace B = Belegwerk_Ctrl;
using platform::MsgButtons;
using platform::MsgResult;
using testsupport::EditorTest;

namespace {
// Both questions are queued as expected boxes before the switch that raises them, so a test that
// changes the price kind with prices in the grid has to supply an answer first.
const char* kZuBrutto = "Sollen die vorhandenen Einzel- und Gesamtpreise in Bruttopreise umgerechnet werden?";
const char* kZuNetto = "Sollen die vorhandenen Einzel- und Gesamtpreise in Nettopreise umgerechnet werden?";

// Collects the entries in index order, so one comparison with a list checks their number, wording
// and order together.
QStringList eintraege(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}
} // namespace

// ---- Net and gross ----

TEST_F(EditorTest, OhnePreiseWechseltOhneFrage) {
    auto& f = oeffnen();
    // A quantity without a price leaves nothing to convert, so the switch goes through without a
    // question. The totals are still worked out, which is why they read 0,00.
    f.S[0]->setText("2");
    f.BruttoButton->setChecked(true);
    EXPECT_TRUE(dialogs().boxes().empty());
    EXPECT_EQ(f.Gesamt->text(), "0,00");
    EXPECT_EQ(f.Betrag->text(), "0,00");
    EXPECT_FALSE(f.nettoSelected());
}

// Row 0 carries the first rate and row 1 the second: 100,00 becomes 119,00 and 107,00. In gross
// mode the total of 226,00 already contains the 19,00 and 7,00, so the amount due equals it. Going
// back gives a total of 200,00, and adding the 26,00 of VAT reaches the same 226,00.
TEST_F(EditorTest, PreiseHinUndZurueckUmrechnen) {
    auto& f = oeffnen();
    EditorTest::zeile(f, 0, "1", "100,00");
    EditorTest::zeile(f, 1, "1", "100,00", "ermäßigt", true);
    f.Berechnen();
    dialogs().expectMsgBox(kZuBrutto, MsgResult::Yes);
    QTest::mouseClick(f.BruttoButton, Qt::LeftButton);
    ASSERT_TRUE(f.BruttoButton->isChecked());
    EXPECT_EQ(f.E[0]->text(), "119,00");
    EXPECT_EQ(f.E[1]->text(), "107,00");
    EXPECT_EQ(f.G[0]->text(), "119,00");
    EXPECT_EQ(f.Gesamt->text(), "226,00");
    EXPECT_EQ(f.MWST->text(), "19,00");
    EXPECT_EQ(f.MWST2->text(), "7,00");
    EXPECT_EQ(f.Betrag->text(), "226,00");
    ASSERT_EQ(dialogs().boxes().size(), 1u);
    EXPECT_EQ(dialogs().boxes()[0].title, "Preise umrechnen?");
    EXPECT_EQ(dialogs().boxes()[0].buttons, MsgButtons::YesNoCancel);

    dialogs().expectMsgBox(kZuNetto, MsgResult::Yes);
    // The click goes to the label rather than to the button, so this also checks that the label
    // selects net.
    QTest::mouseClick(f.Label2, Qt::LeftButton);
    ASSERT_TRUE(f.NettoButton->isChecked());
    EXPECT_EQ(f.E[0]->text(), "100,00");
    EXPECT_EQ(f.E[1]->text(), "100,00");
    EXPECT_EQ(f.Betrag->text(), "226,00");
    EXPECT_EQ(f.Gesamt->text(), "200,00");
}

TEST_F(EditorTest, NeinBehaeltDiePreise) {
    auto& f = oeffnen();
    EditorTest::zeile(f, 0, "1", "100,00");
    f.Berechnen();
    EXPECT_EQ(f.Betrag->text(), "119,00");
    // With "No" the figures stay and their meaning changes: 100,00 is now a gross price. The
    // amount due drops from 119,00 to 100,00, and the VAT is the share contained, 100,00 × 19 /
    // 119 = 15,97.
    dialogs().expectMsgBox(kZuBrutto, MsgResult::No);
    f.BruttoButton->setChecked(true);
    EXPECT_EQ(f.E[0]->text(), "100,00");
    EXPECT_EQ(f.Betrag->text(), "100,00");
    EXPECT_EQ(f.MWST->text(), "15,97");
}

TEST_F(EditorTest, AbbrechenStelltDieWahlZurueck) {
    auto& f = oeffnen();
    EditorTest::zeile(f, 0, "1", "100,00");
    f.Berechnen();
    // No calculation can produce this word, so finding it again at the end proves that a cancelled
    // switch recalculates nothing.
    f.Gesamt->setText("unverändert");
    dialogs().expectMsgBox(kZuBrutto, MsgResult::Cancel);
    f.BruttoButton->setChecked(true);
    EXPECT_TRUE(f.NettoButton->isChecked());
    EXPECT_FALSE(f.BruttoButton->isChecked());
    // Cancelling puts the net button back, which is itself a change of selection. The flag has to
    // be down again afterwards, and the single recorded box shows that the way back raised no
    // second question.
    EXPECT_FALSE(f.BruttoNettoCancel);
    EXPECT_EQ(f.E[0]->text(), "100,00");
    EXPECT_EQ(f.Gesamt->text(), "unverändert");
    EXPECT_EQ(dialogs().boxes().size(), 1u);
}

TEST_F(EditorTest, ZeilensummeOhneMengeGehtBeimWechselVerloren) {
    auto& f = oeffnen();
    // This row has a line total but neither quantity nor price. Recalculating empties the total of
    // a row without a price, so the 50,00 is lost although the answer was "No".
    f.G[0]->setText("50,00");
    // A unit price with three decimals, as code may write it: the second recalculation takes
    // the line total from the rounded price.
    EditorTest::zeile(f, 1, "2", "3,333");
    dialogs().expectMsgBox(kZuBrutto, MsgResult::No);
    f.BruttoButton->setChecked(true);
    EXPECT_TRUE(f.G[0]->text().isEmpty());
    EXPECT_EQ(f.E[1]->text(), "3,33");
    // The first pass makes 2 × 3,333 = 6,666, shown as 6,67, and writes the price back as 3,33.
    // The next pass starts from that text, and 2 × 3,33 gives 6,66.
    EXPECT_EQ(f.G[1]->text(), "6,66");
}

// ---- Kind of document ----

TEST_F(EditorTest, BelegartSchaltetTexteMenueUndNotizen) {
    auto& f = oeffnen();
    // The texts are set before the kind is chosen, because the selection copies them into the
    // fields. Index 1 is the offer and index 2 the credit note.
    B::ABZahlungsweise = "Angebot gültig 30 Tage";
    B::GSText1 = "Gutschrift";
    f.ComboABRG->setCurrentIndex(1);
    EXPECT_EQ(f.ABRGNR->text(), "\?\?\?\?/2026");
    EXPECT_FALSE(f.Command9->isHidden());
    EXPECT_EQ(f.Command9->text(), "Notizen");
    EXPECT_TRUE(f.Datei->menuAction()->isEnabled());
    EXPECT_EQ(f.Zahlungsweise->text(), "Angebot gültig 30 Tage");

    f.ComboABRG->setCurrentIndex(2);
    EXPECT_FALSE(f.Datei->menuAction()->isEnabled());
    EXPECT_TRUE(f.Command9->isHidden());
    EXPECT_EQ(f.Text1->text(), "Gutschrift");
    // The payment terms of the offer must not stay behind on a credit note, so the field is
    // emptied and not merely left alone.
    EXPECT_TRUE(f.Zahlungsweise->text().isEmpty());

    f.ComboABRG->setCurrentIndex(1);
    EXPECT_TRUE(f.Datei->menuAction()->isEnabled());

    // The button follows the length of the number only.
    f.ABRGNR->setText("0150/202");
    // The text has eight characters here, one fewer than a full number such as 0150/2026. The
    // placeholder with four question marks has nine as well, which is why the button was visible
    // before a number was assigned.
    EXPECT_TRUE(f.Command9->isHidden());
    f.ABRGNR->setText("0150/2026");
    EXPECT_FALSE(f.Command9->isHidden());
}

TEST_F(EditorTest, NummerNurBeiLieferscheinRechnungNeu) {
    auto& f = oeffnen();
    // Three different years are in play: 2025 in the date field, 2024 in the number and 2026 as
    // the current year. The final 2025 therefore shows that a fresh placeholder takes its year
    // from the date field. Changing to offer or credit note keeps the number as it is.
    f.Datum->setText("01.02.2025");
    f.ABRGNR->setText("0150/2024");
    f.ComboABRG->setCurrentIndex(1);
    EXPECT_EQ(f.ABRGNR->text(), "0150/2024");
    f.ComboABRG->setCurrentIndex(2);
    EXPECT_EQ(f.ABRGNR->text(), "0150/2024");
    f.ComboABRG->setCurrentIndex(0);
    EXPECT_EQ(f.ABRGNR->text(), "\?\?\?\?/2025");
}

TEST_F(EditorTest, GespeicherteArtAendertKeinFeld) {
    auto& f = oeffnen();
    f.ComboABRG->setCurrentIndex(1);
    // The two kinds are appended behind the three regular ones, so they get the indexes 3 and 4.
    // Selecting one of them must leave number, payment terms and totals as they stand, since they
    // belong to a stored document.
    f.ComboABRG->addItems({"Lieferschein", "Rechnung"});
    f.Zahlungsweise->setText("eigene");
    f.ABRGNR->setText("0150/2026");
    f.Gesamt->setText("alt");
    f.ComboABRG->setCurrentIndex(4);
    EXPECT_EQ(f.Zahlungsweise->text(), "eigene");
    EXPECT_EQ(f.ABRGNR->text(), "0150/2026");
    EXPECT_EQ(f.Gesamt->text(), "alt");
    // The number is complete, yet the button is hidden: for this kind the length of the number
    // does not bring it back.
    EXPECT_TRUE(f.Command9->isHidden());
}

TEST_F(EditorTest, GetippteZahlungsweiseWeichtDerWahl) {
    auto& f = oeffnen();
    f.Zahlungsweise->setText("getippt");
    f.ComboABRG->setCurrentIndex(1);
    f.ComboABRG->setCurrentIndex(0);
    EXPECT_EQ(f.Zahlungsweise->text(), "Zahlbar innerhalb von 14 Tagen ohne Abzug.");
    // Also when the user picks the entry that is selected already.
    f.Zahlungsweise->setText("getippt");
    QTest::qWait(0);
    // Picking the selected entry again does not change the index, so Qt sends no
    // currentIndexChanged, while activated is sent for a choice by the user. The test emits that
    // signal itself, after qWait has let pending events run.
    emit f.ComboABRG->activated(0);
    EXPECT_EQ(f.Zahlungsweise->text(), "Zahlbar innerhalb von 14 Tagen ohne Abzug.");
}

// ---- Commands ----

TEST_F(EditorTest, ArtikelLoeschen) {
    auto& f = oeffnenAktiv(34);
    EditorTest::zeile(f, 0, "1", "10,00");
    // Row 20 lies outside the first 17 rows and has its second-rate box ticked, so the test
    // notices a deletion that stops early or clears the texts but leaves the box.
    EditorTest::zeile(f, 20, "1", "5,00", "", true);
    f.KDName->setText("Müller");
    f.VScroll1->setValue(12);
    dialogs().expectMsgBox("Wollen Sie wirklich alle Artikelfelder löschen?", MsgResult::No);
    f.Command2_Click();
    EXPECT_TRUE(f.zeileninhalt(20).mwst2);

    dialogs().expectMsgBox("Wollen Sie wirklich alle Artikelfelder löschen?", MsgResult::Yes);
    QTest::mouseClick(f.Command2, Qt::LeftButton);
    ASSERT_FALSE(dialogs().boxes().empty());
    EXPECT_EQ(dialogs().boxes().back().title, "Artikelfelder löschen?");
    EXPECT_FALSE(f.zeileninhalt(0).belegt());
    EXPECT_FALSE(f.zeileninhalt(20).belegt() || f.zeileninhalt(20).mwst2);
    EXPECT_EQ(f.rowCount(), 34);
    // The grid was scrolled to 12. Deleting has to bring it back to the top before the focus goes
    // to the first row. The row count and the customer are not article data and stay.
    EXPECT_EQ(f.VScroll1->value(), 0);
    EXPECT_EQ(fokus(), f.LGNr[0].data());
    EXPECT_EQ(f.KDName->text(), "Müller");
    EXPECT_EQ(f.Gesamt->text(), "0,00");
}

TEST_F(EditorTest, BeendenFragtNurBeiOffenemBeleg) {
    auto& f = oeffnen(34);
    f.KDName->setText("Müller");
    dialogs().expectMsgBox("Wollen Sie ohne Speichern beenden?", MsgResult::No);
    f.Command4_Click();
    EXPECT_TRUE(forms::isVisible<ABRGForm>());
    EXPECT_EQ(f.rowCount(), 34);
    // "No" must leave the whole form alone, including the 34 rows per page. Leaving for good sets
    // this shared value back to 17, as checked further below.
    EXPECT_EQ(B::ZeilenProSeite, 34);
    ASSERT_FALSE(dialogs().boxes().empty());
    EXPECT_EQ(dialogs().boxes().back().title, "Beenden ohne Speichern");
    EXPECT_EQ(dialogs().boxes().back().buttons, MsgButtons::YesNo);

    // A calculator is opened first to show that closing the editor takes it along.
    forms::get<BruttoNetto>().Show();
    dialogs().expectMsgBox("Wollen Sie ohne Speichern beenden?", MsgResult::Yes);
    f.Command4_Click();
    EXPECT_FALSE(forms::isLoaded<ABRGForm>());
    EXPECT_FALSE(forms::isLoaded<BruttoNetto>());
    // The reference is still read after the form was unloaded, so unloading must keep the object
    // alive. The same holds for g, which is looked at again after the form has been reopened.
    EXPECT_FALSE(f.ABRGFormneu);
    EXPECT_EQ(B::ZeilenProSeite, 17);

    // A posted document is locked and closes without the question.
    auto& g = oeffnen(34);
    // The disabled name field is what marks the document as locked here. No answer is queued for
    // the close that follows.
    g.KDName->setEnabled(false);
    g.Command4_Click();
    EXPECT_FALSE(forms::isLoaded<ABRGForm>());
    EXPECT_EQ(B::ZeilenProSeite, 17);
    oeffnen(B::ZeilenProSeite);
    EXPECT_EQ(g.rowCount(), 17);
}

// "Beenden", "Neuer Kunde" and "weiterer Beleg" ask as the close box does: a new document nothing
// was typed into goes without a word, one with a name typed asks, and "Nein" keeps it as it was.
TEST_F(EditorTest, BeendenUndNeustartFragenNurWoEtwasVerlorenGeht) {
    struct Fall {
        const char* knopf;
        // A pointer to member lets one loop press three different buttons: the case names the
        // button, and the form open at that moment supplies the object.
        QPointer<QPushButton> ABRGForm::*taste;
        // The questions for the two restart buttons leave off the final word "erstellen?" that
        // other tests write out.
        QString frage, titel;
    };
    const Fall faelle[] = {
        {"Beenden", &ABRGForm::Command4, "Wollen Sie ohne Speichern beenden?", "Beenden ohne Speichern"},
        {"Neuer Kunde", &ABRGForm::Command7, "Wollen Sie wirklich einen Beleg an einen anderen Kunden",
         "Neuen Beleg erstellen und aktuelle Daten löschen?"},
        {"weiterer Beleg", &ABRGForm::Command8, "Wollen Sie wirklich einen neuen Beleg an diesen Kunden",
         "Neuen Beleg erstellen und aktuelle Daten löschen?"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.knopf);
        auto& f = oeffnen();
        const QString hinweis = f.KDName->text();
        // The list of boxes keeps growing across the cases, so each check compares with the count
        // taken here and not with zero.
        const auto boxen = dialogs().boxes().size();
        (f.*fall.taste)->click();
        EXPECT_EQ(dialogs().boxes().size(), boxen);
        // "Beenden" unloads the form even without a question, so it has to be shown again before
        // the second half can type a name. The other two buttons leave it open with the hint still
        // in the name field.
        if (fall.taste == &ABRGForm::Command4) {
            EXPECT_FALSE(forms::isLoaded<ABRGForm>());
            f.Show();
        } else {
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(f.KDName->text(), hinweis);
        }

        f.KDName->setText("Müller");
        dialogs().expectMsgBox(fall.frage, MsgResult::No);
        (f.*fall.taste)->click();
        ASSERT_EQ(dialogs().boxes().size(), boxen + 1);
        EXPECT_EQ(dialogs().boxes().back().title, fall.titel);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.KDName->text(), "Müller");
        // Unloading directly gives the next case a new form, without the name typed here.
        f.Unload();
    }
}

TEST_F(EditorTest, WeitererBelegAufGespeicherteRechnung) {
    auto& f = oeffnenAktiv(34);
    f.KDName->setText("Müller");
    f.Straße->setText("Hauptstr. 1");
    f.BruttoButton->setChecked(true);
    EditorTest::zeile(f, 0, "1", "10,00");
    // The separate invoice kind sits at index 4 after this, which makes the document a stored one.
    // The restart has to take both added entries out again, as the comparison of the full list
    // shows.
    f.ComboABRG->addItems({"Lieferschein", "Rechnung"});
    f.ComboABRG->setCurrentIndex(4);
    f.ABRGNR->setText("0150/2025");
    f.Datum->setText("10.10.2025");
    f.LieferscheinNr->setText("0100/2025");
    f.ABbearbeiten = f.ABübernahme = true;
    // The lock is imitated with one sample of each sort: a header field, a row field, a VAT box
    // far down in row 30, a button and the list of kinds. The casts give the elements the common
    // type that the braced list needs.
    for (QWidget* w : {static_cast<QWidget*>(f.KDName.data()), static_cast<QWidget*>(f.LGNr[0].data()),
                       static_cast<QWidget*>(f.MWST2_Check[30].data()),
                       static_cast<QWidget*>(f.Command13.data()), static_cast<QWidget*>(f.ComboABRG.data())})
        w->setEnabled(false);
    f.Command3->show();

    // A posted invoice is stored as it shows: nothing to lose, nothing asked.
    f.Command8->click();
    EXPECT_TRUE(dialogs().boxes().empty());
    EXPECT_FALSE(f.zeileninhalt(0).belegt());
    EXPECT_EQ(eintraege(f.ComboABRG), QStringList({"Lieferschein / Rechnung", "Angebot", "Gutschrift"}));
    EXPECT_EQ(f.ComboABRG->currentIndex(), 0);
    EXPECT_EQ(f.ABRGNR->text(), "\?\?\?\?/2026");
    EXPECT_EQ(f.Datum->text(), "15.06.2026");
    // Customer, address and the choice of gross prices carry over to the next document. Rows,
    // number, date and delivery-note number start afresh.
    EXPECT_EQ(f.KDName->text(), "Müller");
    EXPECT_EQ(f.Straße->text(), "Hauptstr. 1");
    EXPECT_TRUE(f.BruttoButton->isChecked());
    EXPECT_TRUE(f.LieferscheinNr->text().isEmpty());
    EXPECT_TRUE(f.KDName->isEnabled() && f.LGNr[0]->isEnabled() && f.MWST2_Check[30]->isEnabled() &&
                f.Command13->isEnabled() && f.ComboABRG->isEnabled());
    EXPECT_TRUE(f.Command3->isHidden());
    EXPECT_FALSE(f.ABbearbeiten || f.ABübernahme);
    EXPECT_EQ(f.rowCount(), 34);
    EXPECT_EQ(fokus(), f.LGNr[0].data());
}

TEST_F(EditorTest, NeuerKundeSetztDenKopfZurueck) {
    // This has to be set before the form opens, because the opening date depends on it: the last
    // day of 2025 and not the current day.
    B::AltesJahr = "1";
    auto& f = oeffnen();
    EXPECT_EQ(f.Datum->text(), "31.12.2025");
    f.KDName->setText("Müller");
    EditorTest::zeile(f, 2, "1", "10,00");
    dialogs().expectMsgBox("Wollen Sie wirklich einen Beleg an einen anderen Kunden erstellen?",
                           MsgResult::No);
    f.Command7_Click();
    EXPECT_EQ(f.KDName->text(), "Müller");

    // With the flag down the form no longer counts as new, and the question changes to the warning
    // that the data of the current document will be lost.
    f.ABRGFormneu = false;
    f.ABübernahme = true;
    dialogs().expectMsgBox(
        "Sollte der aktuelle Beleg noch nicht gedruckt worden sein, gehen 'alle' Daten des "
        "aktuellen Beleges verloren!",
        MsgResult::Yes);
    f.Command7_Click();
    EXPECT_EQ(f.KDName->text(), "Vorname, Name");
    EXPECT_FALSE(f.zeileninhalt(2).belegt());
    EXPECT_TRUE(f.ABRGFormneu);
    EXPECT_FALSE(f.ABübernahme);
    // Today's date and year, also while the tables are in the old year.
    EXPECT_EQ(f.Datum->text(), "15.06.2026");
    EXPECT_EQ(f.ABRGNR->text(), "\?\?\?\?/2026");
}

// ---- Calculators ----

TEST_F(EditorTest, RechnerOhneZeileNurZumKopieren) {
    auto& f = oeffnenAktiv();
    // The calculators take their target row from the focus. With the focus in the customer's name
    // there is none, so the transfer buttons are hidden and the others are shown instead.
    f.KDName->setFocus();
    QTest::mouseClick(f.Image2, Qt::LeftButton);
    auto& bn = forms::get<BruttoNetto>();
    auto& mr = forms::get<Margenrechner>();
    ASSERT_TRUE(forms::isVisible<BruttoNetto>() && forms::isVisible<Margenrechner>());
    EXPECT_TRUE(bn.Command5->isHidden());
    EXPECT_TRUE(mr.Command6->isHidden());
    EXPECT_FALSE(bn.Command3->isHidden() || bn.Command4->isHidden());
    EXPECT_FALSE(mr.Command4->isHidden() || mr.Command5->isHidden());
}

TEST_F(EditorTest, BruttoNettoRechnerUebergibtInDieZeile) {
    auto& f = oeffnenAktiv();
    // The quantity is needed for the result: the transfer fills in the unit price alone, and the
    // line total of 200,00 comes from 2 × 100,00.
    f.S[5]->setText("2");
    f.E[5]->setFocus();
    f.MWST2_Check[5]->setChecked(true);
    // Ticking the VAT box must not have moved the focus, because both calculators read their row
    // and its rate from here.
    ASSERT_EQ(f.fokuszeile(), 5);
    QTest::mouseClick(f.Image2, Qt::LeftButton);
    auto& bn = forms::get<BruttoNetto>();
    auto& mr = forms::get<Margenrechner>();
    EXPECT_EQ(bn.Lastindex, 5);
    EXPECT_EQ(mr.Lastindex, 5);
    EXPECT_FALSE(bn.Command5->isHidden());
    EXPECT_FALSE(mr.Command6->isHidden());
    EXPECT_TRUE(bn.Command3->isHidden() && bn.Command4->isHidden());
    EXPECT_TRUE(mr.Command4->isHidden() && mr.Command5->isHidden());
    EXPECT_TRUE(bn.MWST2_Check->isChecked());
    EXPECT_TRUE(mr.MWST2_Check->isChecked());

    // At 7 % a gross price of 107 is 100,00 net. The transfer also recalculates the document: 7 %
    // of 200,00 is 14,00, which makes 214,00.
    bn.Brutto->setText("107");
    bn.Command1_Click();
    ASSERT_EQ(bn.Netto->text(), "100,00");
    bn.Command5_Click();
    EXPECT_EQ(f.E[5]->text(), "100,00"); // net document: the net price
    EXPECT_TRUE(f.MWST2_Check[5]->isChecked());
    EXPECT_EQ(f.G[5]->text(), "200,00");
    EXPECT_EQ(f.MWST2->text(), "14,00");
    EXPECT_EQ(f.Betrag->text(), "214,00");
    EXPECT_FALSE(forms::isLoaded<BruttoNetto>());
    // Both calculators close, although the value came from one of them.
    EXPECT_FALSE(forms::isLoaded<Margenrechner>());
}

TEST_F(EditorTest, MargenrechnerUebergibtBruttoInBruttobeleg) {
    auto& f = oeffnenAktiv();
    // The grid holds no price yet, so this switch raises no question and needs no queued answer.
    f.BruttoButton->setChecked(true);
    f.S[2]->setText("1");
    f.E[2]->setFocus();
    QTest::mouseClick(f.Image2, Qt::LeftButton);
    auto& mr = forms::get<Margenrechner>();
    EXPECT_FALSE(mr.MWST2_Check->isChecked());
    // 100 plus 30 % is 130,00 net, and with 19 % VAT 154,70. A gross document takes this gross
    // price, of which 24,70 is VAT.
    mr.NEK->setText("100");
    mr.MargeP->setText("30");
    mr.Command1_Click();
    ASSERT_EQ(mr.VKBrutto->text(), "154,70");
    mr.Command6_Click();
    EXPECT_EQ(f.E[2]->text(), "154,70");
    EXPECT_EQ(f.Gesamt->text(), "154,70");
    EXPECT_EQ(f.MWST->text(), "24,70");
    EXPECT_EQ(f.Betrag->text(), "154,70");
}

// The calculators serve the document they were opened for: a new document ("weiterer Beleg",
// "Neuer Kunde" answered "Ja") closes both, and its rows keep their own prices (a person who
// still found the margin calculator would press "Werte übernehmen" before saving the draft).
TEST_F(EditorTest, EinNeuerBelegSchliesstDieRechnerDesAlten) {
    const struct {
        const char* knopf;
        QPointer<QPushButton> ABRGForm::*taste;
        const char* frage;
    } faelle[] = {
        {"weiterer Beleg", &ABRGForm::Command8,
         "Wollen Sie wirklich einen neuen Beleg an diesen Kunden erstellen?"},
        {"Neuer Kunde", &ABRGForm::Command7,
         "Wollen Sie wirklich einen Beleg an einen anderen Kunden erstellen?"},
    };
    // Here f is the case and beleg is the form, unlike in the other tests.
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.knopf);
        forms::unload<ABRGForm>();
        // The last number on file is 0150, so the draft saved below is expected as 0151.
        writeLines(dataDir() + "Rechnungendb.dbf", {"'17','0150/2026','01.06.2026'"});
        auto& beleg = oeffnenAktiv();
        zeile(beleg, 0, "1", "70,00", "Kabel");
        beleg.E[0]->setFocus();
        QTest::mouseClick(beleg.Image2, Qt::LeftButton); // both calculators for row 1
        auto& mr = forms::get<Margenrechner>();
        ASSERT_TRUE(forms::isVisible<BruttoNetto>() && mr.isVisible());
        // 55 plus 50 % is 82,50. That is the price which would show up in the new document if the
        // old calculator could still write to it.
        mr.NEK->setText("55");
        mr.MargeP->setText("50");
        mr.Command1->click();
        ASSERT_EQ(mr.VKNetto->text(), "82,50");

        dialogs().expectMsgBox(f.frage, MsgResult::Yes);
        (beleg.*f.taste)->click();
        EXPECT_FALSE(forms::isLoaded<Margenrechner>());
        EXPECT_FALSE(forms::isLoaded<BruttoNetto>());

        beleg.KDName->setText("Meier");
        zeile(beleg, 0, "2", "12,00", "Switch");
        // The click is made if the calculator survived the restart. It would then overwrite the
        // 12,00 in the first row, and the comparison with the saved draft would fail.
        if (mr.isFormLoaded() && mr.isVisible())
            mr.Command6->click(); // "Werte übernehmen"
        dialogs().expectMsgBox("Entwurf wurde unter EF0151/2026 gespeichert!");
        beleg.EntwurfSpeichern->trigger();
        // The draft's first row (after its 14 header lines): position, article, quantity, text,
        // unit price.
        const QStringList entwurf = readText(dataDir() + "EF0151-2026.tmp").split("\r\n");
        ASSERT_GT(entwurf.size(), 20);
        // The header fills indexes 0 to 13, so the row starts at 14 with position and article.
        // Quantity, text and price follow at 16 to 18.
        EXPECT_EQ(entwurf.mid(16, 3), QStringList({"2", "Switch", "12,00"}));
        // Both files go, so that the second case finds no earlier draft and can expect the same
        // number again.
        QFile::remove(dataDir() + "EF0151-2026.tmp");
        QFile::remove(dataDir() + "Entwurfdb.dbf");
    }
}
