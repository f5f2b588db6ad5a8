// The rate beside a VAT amount is the rate that amount was worked out with, on the screen, in the
// print and beside the stored record, whatever rate is set since: a document closed for changes
// keeps its own, one open for changes (reopened, its print failed) is worked out at the rates set
// and shows them, a stored one taken up from the document search shows its own beside its totals.
#include "app/ui/startform.h"
#include "belege/speichern/belegdatensatz.h"
#include "belege/suche/ui/abrgsuche.h"
#include "editor_fixture.h"
#include "platform/textfile.h"
#include "support/beispieldaten.h"
#include "support/listenpruefung.h"
#include "support/recording_word.h"

#include <QTest>
#include <optional>

using namespace belege;
using testsupport::recordingWord;

namespace {

class BelegsaetzeTest : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        druckbereit();
    }
    void TearDown() override {
        recordingWord().setBeimDrucken({});
        EditorTest::TearDown();
    }

    // What the last page printed says beside its VAT: the rate, the amount and the total.
    static QStringList gedruckt() {
        const auto& docs = recordingWord().documents();
        if (docs.empty())
            return {};
        const auto& d = docs.back();
        return {d.field("Mehrwertsteuer"), d.field("MWST"), d.field("Betrag")};
    }
    static QStringList gezeigt(const ABRGForm& f) {
        return {f.Label28->text(), f.MWST->text(), f.Betrag->text()};
    }

    // A new invoice in the editor in front: 1 × "Pumpe" à 100,00 typed, each box left with Tab.
    ABRGForm& neueRechnung() {
        auto& f = oeffnenAktiv();
        f.KDNr->setText("10001");
        f.KDName->setText("Bäckerei Sonne");
        const std::pair<QLineEdit*, const char*> eingaben[] = {
            {f.S[0], "1"}, {f.B[0], "Pumpe"}, {f.E[0], "100"}};
        for (const auto& [box, text] : eingaben) {
            box->setFocus();
            QTest::keyClicks(box, text);
            QTest::keyClick(box, Qt::Key_Tab);
        }
        return f;
    }
    static void vorn(QWidget& w) {
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // ... and "Speichern + Drucken" of the invoice only: stored and printed as 0101/2026 at the
    // rate set, and closed for changes.
    ABRGForm& gedruckteRechnung() {
        auto& f = neueRechnung();
        druckwahlBeantworten(1);
        f.Command1->click();
        EXPECT_EQ(f.ABRGNR->text(), "0101/2026");
        EXPECT_TRUE(f.fuerAenderungenGeschlossen());
        return f;
    }
};

} // namespace

// Printed at 19 %, the rates set to 16 % and 5 %: the document keeps its 19 % through a reprint
// cancelled at the printer and prints it again beside its stored amounts; "Beleg nachbearbeiten"
// works it out at 16 %, which it shows, stores and prints.
TEST_F(BelegsaetzeTest, AReprintKeepsTheStoredRateAndADocumentReopenedTakesTheRateSet) {
    auto& f = gedruckteRechnung();
    ASSERT_EQ(gedruckt(), (QStringList{"19", "19,00", "119,00"}));
    saetzeSetzen("16", "5");
    EXPECT_EQ(gezeigt(f), (QStringList{"19%", "19,00", "119,00"}));
    const QByteArray tabelle = tabellen();

    // "Speichern + Drucken", the printer dialog cancelled: the status line says so, not the first
    // print's "fertig!".
    ASSERT_EQ(f.statusText(), "Rechnung drucken - fertig!");
    platform::PrintChoice abbruch;
    abbruch.accepted = false;
    dialogs().expectPrintDialog(abbruch);
    f.Command1->click();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(f.statusText(), "Abbruch durch den Benutzer");
    EXPECT_EQ(gezeigt(f), (QStringList{"19%", "19,00", "119,00"}));
    EXPECT_TRUE(f.fuerAenderungenGeschlossen());
    EXPECT_FALSE(f.ungespeicherterInhalt());
    EXPECT_EQ(tabellen(), tabelle);

    // Printed again: as stored, beside the rate it was stored with.
    dialogs().expectPrintDialog(platform::PrintChoice{true, 1, {}, {}});
    f.Command1->click();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(recordingWord().count("PrintDocument"), 2);
    EXPECT_EQ(gedruckt(), (QStringList{"19", "19,00", "119,00"}));
    EXPECT_EQ(gezeigt(f), (QStringList{"19%", "19,00", "119,00"}));

    // Reopened: worked out at the rates set at once, and still after Tab.
    f.Command3->click(); // "Beleg nachbearbeiten"
    ASSERT_FALSE(f.fuerAenderungenGeschlossen());
    EXPECT_EQ(gezeigt(f), (QStringList{"16%", "16,00", "116,00"}));
    EXPECT_EQ(f.Label29->text(), "5%");
    QTest::keyClick(fokus(), Qt::Key_Tab);
    EXPECT_EQ(gezeigt(f), (QStringList{"16%", "16,00", "116,00"}));

    dialogs().expectPrintDialog(platform::PrintChoice{true, 1, {}, {}});
    // The open item follows the amount stored.
    dialogs().expectMsgBox("besteht ein Unterschied!", platform::MsgResult::Yes);
    f.Command1->click();
    EXPECT_EQ(dialogs().pending(), 0);
    const auto satz = neuesteRechnung();
    ASSERT_TRUE(satz);
    EXPECT_EQ(satz->ABRGNR, "0101/2026");
    EXPECT_EQ(satz->MWST, "16,00");
    EXPECT_EQ(satz->Betrag, "116,00");
    EXPECT_EQ(gedruckt(), (QStringList{"16", "16,00", "116,00"}));
    EXPECT_EQ(recordingWord().documents().back().field("Mehrwertsteuer2"), "5");
    EXPECT_EQ(gezeigt(f), (QStringList{"16%", "16,00", "116,00"}));
}

// The rates saved while the invoice prints, the print failing: the invoice stays open for changes
// and is worked out at the new rates once the work has ended; its next save stores and prints them.
TEST_F(BelegsaetzeTest, RatesSavedWhileTheEditorPrintsReachTheDocumentWhenThePrintFails) {
    auto& f = neueRechnung();
    QStringList waehrenddessen;
    recordingWord().setPrintResult(false);
    recordingWord().setBeimDrucken([&] {
        if (!waehrenddessen.isEmpty())
            return;
        saetzeSetzen("16", "5");
        waehrenddessen = gezeigt(f);
    });
    druckwahlBeantworten(1);
    dialogs().expectMsgBox("Der Beleg konnte nicht gedruckt werden!");
    f.Command1->click();
    EXPECT_EQ(dialogs().pending(), 0);
    // At work the editor kept what its run stored and printed.
    EXPECT_EQ(waehrenddessen, (QStringList{"19%", "19,00", "119,00"}));
    EXPECT_EQ(gedruckt(), (QStringList{"19", "19,00", "119,00"}));
    ASSERT_FALSE(f.fuerAenderungenGeschlossen());
    EXPECT_EQ(gezeigt(f), (QStringList{"16%", "16,00", "116,00"}));
    EXPECT_EQ(f.Label29->text(), "5%");

    recordingWord().setPrintResult(true);
    recordingWord().setBeimDrucken({});
    vorn(f);
    // Stored as an invoice, it is printed again as one: no print choice.
    ASSERT_EQ(f.ComboABRG->currentIndex(), kRechnung);
    dialogs().expectPrintDialog(platform::PrintChoice{true, 1, {}, {}});
    f.Command1->click();
    EXPECT_EQ(dialogs().pending(), 0);
    const auto satz = neuesteRechnung();
    ASSERT_TRUE(satz);
    EXPECT_EQ(satz->MWST, "16,00");
    EXPECT_EQ(satz->Betrag, "116,00");
    EXPECT_EQ(gedruckt(), (QStringList{"16", "16,00", "116,00"}));
}

// A stored invoice of 19 % and 7 % taken up from "Belege bearbeiten" while 16 % and 5 % are set
// shows its stored totals beside its own rates; saved, it is worked out at the rates set and
// printed beside them.
TEST_F(BelegsaetzeTest, AStoredInvoiceFromTheSearchShowsItsOwnRates) {
    beispiel::tabelleSchreiben(dataDir(), Belegtyp::Rechnung,
                               {beispiel::belegdatensatz(beispiel::rechnung(), Belegtyp::Rechnung)});
    saetzeSetzen("16", "5");
    forms::get<StartForm>().Command9->click(); // "Belege bearbeiten"
    auto& s = forms::get<ABRGsuche>();
    s.RechnungenButton->click();
    s.Command1->click(); // "Suchen"
    ASSERT_EQ(s.Suchergebnis->topLevelItemCount(), 1);
    testsupport::klickeZeile(s.Suchergebnis, 0);
    s.Command2->click(); // "Bearbeiten"
    ASSERT_TRUE(forms::isVisible<ABRGForm>());
    auto& f = forms::get<ABRGForm>();
    ASSERT_EQ(f.ABRGNR->text(), "0150/2026");
    EXPECT_EQ(gezeigt(f), (QStringList{"19%", "3,80", "34,50"}));
    EXPECT_EQ(f.Label29->text(), "7%");
    EXPECT_EQ(f.MWST2->text(), "0,70");
    EXPECT_FALSE(f.ungespeicherterInhalt());

    vorn(f);
    dialogs().expectPrintDialog(platform::PrintChoice{true, 1, {}, {}});
    f.Command1->click();
    EXPECT_EQ(dialogs().pending(), 0);
    const auto satz = neuesteRechnung();
    ASSERT_TRUE(satz);
    EXPECT_EQ(satz->ABRGNR, "0150/2026");
    EXPECT_EQ(satz->MWST, "3,20");
    EXPECT_EQ(satz->MWST2, "0,50");
    EXPECT_EQ(satz->Betrag, "33,70");
    EXPECT_EQ(gedruckt(), (QStringList{"16", "3,20", "33,70"}));
    EXPECT_EQ(recordingWord().documents().back().field("Mehrwertsteuer2"), "5");
    EXPECT_EQ(gezeigt(f), (QStringList{"16%", "3,20", "33,70"}));
}
