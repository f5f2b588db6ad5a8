// A customer's history: the scan of the document tables, the history window with its previews,
// the printed document list and the preview of an open document.
#include "kundenhistorie/kundenhistorie.h"

#include "belege/suche/belegsuche.h"
#include "belege/suche/ui/abrgsuche.h"
#include "belege/suche/ui/abrgvorschau.h"
#include "belege/suche/ui/belegdruckdialog.h"
#include "common/belegwerk_ctrl.h"
#include "common/tabellen.h"
#include "kundenhistorie/ui/historienbefehle.h"
#include "kundenhistorie/ui/kundenhistorie_form.h"
#include "platform/textfile.h"
#include "support/beispieldaten.h"
#include "support/fixture.h"
#include "support/recording_printing.h"
#include "support/stand_ins.h"

#include <QTimer>

using beispiel::nummerierteZeile;
using kundenhistorie::Historienteil;

namespace {

// Stands first in the invoice table the window tests write and carries the number 0150/2026, the
// same as a real invoice there. It has neither date nor customer number, so no list may show it
// and a preview by number has to pass it over.
const QString kNummernsatz = "'short','0150/2026','','','Datenbank Nummernupdate - Belegwerk-System";

// A current-layout record with three rows: net in field 37, gross in field 40.
QString beleg(const QString& nr, const QString& datum, const QString& kdnr, const QString& netto,
              const QString& brutto, const QString& name = "Huber AG") {
    // Fields not named in the list are filled with "f" and their number, such as "f9" or "f20".
    // The search and print tests rely on these fillers to recognise single fields.
    return nummerierteZeile(45,
                            {{1, "3"}, {2, nr}, {3, datum}, {4, kdnr}, {5, name}, {37, netto}, {40, brutto}});
}

// Encodes the lines as Windows-1252 with CR LF after every line, the last one too, so the scan
// gets umlauts as single bytes.
QByteArray bytes(const QStringList& zeilen) {
    return platform::encode1252(zeilen.join("\r\n") + "\r\n");
}

// Both days belong to the period: the test below puts one document on 01.01.2026 and one on
// 31.12.2026 and expects both.
const QDate kVon(2026, 1, 1), kBis(2026, 12, 31);

} // namespace

// Ten lines in three record layouts go in and five rows come out, in the order of the lines. The
// customer number has to match exactly, a date that cannot be read drops its line, and the empty
// search text at the end filters nothing.
TEST(Kundenhistorie, ListsTheCustomersDocumentsOfThePeriodWithTotals) {
    const QStringList zeilen{
        kNummernsatz,
        beleg("0005/2026", "01.01.2026", "00100", "10,50", "12,50"),
        beleg("0004/2026", "31.12.2026", "00100", "2,25", ""),       // empty gross: empty cell, adds nothing
        beleg("0003/2026", "01.01.2027", "00100", "99,00", "99,00"), // after the period
        beleg("0002/2026", "1.2.2026", " 00100", "99,00", "99,00"),  // number with a blank
        beleg("0001/2026", "kein Datum", "00100", "99,00", "99,00"), // refused
        beleg("0009/2026", "15.06.2026", "00101", "99,00", "99,00"), // another customer
        beispiel::nummerierteZeile(
            90, {{1, "large"}, {2, "0100/2026"}, {3, "2.2.2026"}, {4, "00100"}, {83, "100"}, {85, "119"}}),
        beispiel::nummerierteZeile(
            70, {{1, "short"}, {2, "0101/2026"}, {3, "02.02.2026"}, {4, "00100"}, {63, "1,5"}, {65, "x"}}),
        beispiel::nummerierteZeile(10, {{1, "Sonder"}, {2, "0102/2026"}, {3, "03.02.2026"}, {4, "00100"}}),
    };
    const Historienteil t = kundenhistorie::historienteil(bytes(zeilen), "00100", kVon, kBis, QString());
    ASSERT_EQ(t.zeilen.size(), 5u);
    // Cells carry the text as stored: "2.2.2026" is not padded, "100" gets no decimals, and "x" is
    // shown although it cannot be added up.
    const QString erwartet[][4] = {{"0005/2026", "01.01.2026", "10,50", "12,50"},
                                   {"0004/2026", "31.12.2026", "2,25", ""},
                                   {"0100/2026", "2.2.2026", "100", "119"},
                                   {"0101/2026", "02.02.2026", "1,5", "x"},
                                   {"0102/2026", "03.02.2026", "", ""}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(t.zeilen[i].nummer, erwartet[i][0]);
        EXPECT_EQ(t.zeilen[i].datum, erwartet[i][1]);
        EXPECT_EQ(t.zeilen[i].netto, erwartet[i][2]);
        EXPECT_EQ(t.zeilen[i].brutto, erwartet[i][3]);
    }
    // The "Sonder" record is still listed with number and date, but it is marked as having no
    // amounts and its cells stay empty.
    EXPECT_FALSE(t.zeilen[4].mitBetraegen);
    // Net is 10,50 + 2,25 + 100 + 1,5 = 114,25. Gross is 12,50 + 119 = 131,50, because the empty
    // gross and "x" add nothing.
    EXPECT_EQ(t.netto, "114,25");
    EXPECT_EQ(t.brutto, "131,50");

    // An empty table gives a total of "0,00", not an empty text.
    const Historienteil leer = kundenhistorie::historienteil(QByteArray(), "00100", kVon, kBis, QString());
    EXPECT_TRUE(leer.zeilen.empty());
    EXPECT_EQ(leer.netto, "0,00");
}

TEST(Kundenhistorie, SearchTextMatchesAnyFieldRegardlessOfCase) {
    const QStringList zeilen{beleg("0002/2026", "01.03.2026", "00100", "1", "1", "Bäckerei Müller"),
                             beleg("0001/2026", "01.03.2026", "00100", "1", "1", "Huber AG")};
    // The capital Ü has to match the ü of the stored line, so ignoring case must work beyond
    // ASCII.
    EXPECT_EQ(kundenhistorie::historienteil(bytes(zeilen), "00100", kVon, kBis, "MÜLLER").zeilen.size(), 1u);
    // "f20" is the filler of field 20, a field the list does not show, and it stands in both
    // records.
    EXPECT_EQ(kundenhistorie::historienteil(bytes(zeilen), "00100", kVon, kBis, "f20").zeilen.size(), 2u);
    EXPECT_EQ(kundenhistorie::suchzeitraumText(QDate(2008, 2, 1), QDate(2008, 2, 29)),
              "Suchzeitraum von: 01.02.2008 bis 29.02.2008");
}

// The number is the nine characters at the end of an open document's row and at the start of a
// history row, so the "X" before it and the "1" after it fall away. A row without a number gives
// an empty text, and a word that names no document kind gives no value.
TEST(Kundenhistorie, RowKeys) {
    EXPECT_EQ(kundenhistorie::nummerAusOffenerZeile("Rechnung 0150/2007"), "0150/2007");
    EXPECT_EQ(kundenhistorie::nummerAusOffenerZeile("Rechnung X0150/2007"), "0150/2007");
    EXPECT_EQ(kundenhistorie::nummerAusOffenerZeile("Rechnung"), "");
    EXPECT_EQ(kundenhistorie::nummerAusHistorienzeile("0150/20071"), "0150/2007");
    EXPECT_EQ(kundenhistorie::artAusWort("Gutschrift"), belege::Belegtyp::Gutschrift);
    EXPECT_FALSE(kundenhistorie::artAusWort("Auftrag"));
}

namespace {

// Runs the windows on a data folder with two invoices and one offer. Invoice and offer share the
// number 0150/2026, so a preview shows the right record only if the kind is used as well as the
// number.
class KundenhistorieFensterTest : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        // The control state is static and outlives a test, so it is reset here and again in
        // TearDown. DBPath is set after the reset, which therefore cannot undo it.
        Belegwerk_Ctrl::resetAll();
        Belegwerk_Ctrl::DBPath = dataDir();
        beispiel::tabelleSchreiben(dataDir(), tabellen::Rechnungen,
                                   {kNummernsatz, beleg("0150/2026", "01.03.2026", "00100", "30,00", "34,50"),
                                    beleg("0149/2026", "01.02.2026", "00100", "10,00", "11,90")});
        beispiel::tabelleSchreiben(dataDir(), tabellen::Angebote,
                                   {beleg("0150/2026", "01.03.2026", "00100", "100,00", "119,00")});
    }
    void TearDown() override {
        // The windows go first, while the folder and the state they were opened on are still in
        // place.
        forms::destroyAll();
        BelegwerkTest::TearDown();
        Belegwerk_Ctrl::resetAll();
    }
    // Fills the history window without the options dialog. Only the first two kinds get a part;
    // the other two stay without a value, which stands for a kind that was not asked for. A second
    // call fills the same window again.
    Kundenhistorie_Form& gefuellt() {
        std::array<std::optional<Historienteil>, 4> teile;
        for (int i : {0, 1})
            teile[i] = kundenhistorie::historienteil(
                belege::suche::belegtabelleBytes(dataDir(), kundenhistorie::kArten[i]), "00100", kVon, kBis,
                {});
        auto& f = forms::get<Kundenhistorie_Form>();
        f.HistorieZeigen("Huber AG", kVon, kBis, teile);
        return f;
    }
};

} // namespace

TEST_F(KundenhistorieFensterTest, ShowsTheListsAndStartsEachFillingAfresh) {
    auto& f = gefuellt();
    EXPECT_EQ(f.windowTitle(), "Kundenhistorie für Huber AG");
    EXPECT_EQ(f.Suchzeitraum->text(), "Suchzeitraum von: 01.01.2026 bis 31.12.2026");
    EXPECT_EQ(f.RGSuchergebnis->topLevelItemCount(), 2);
    // 30,00 + 10,00 net, and 34,50 + 11,90 gross in the next line.
    EXPECT_EQ(f.RGNetto->text(), "40,00");
    EXPECT_EQ(f.RGBrutto->text(), "46,40");
    // This kind got no part, and its total still reads "0,00".
    EXPECT_EQ(f.LSNetto->text(), "0,00");
    // Filling again has to clear the lists first; otherwise the two invoices would be there as
    // four rows.
    gefuellt();
    EXPECT_EQ(f.RGSuchergebnis->topLevelItemCount(), 2);
    EXPECT_EQ(f.ABSuchergebnis->topLevelItemCount(), 1);
}

// Command2 previews the invoice row and Command1 the offer row. Each needs its list's flag and a
// selected row; the flag alone opens nothing.
TEST_F(KundenhistorieFensterTest, PreviewNeedsTheFlagAndASelectedRow) {
    auto& f = gefuellt();
    f.Command2_Click(); // no click into the list yet
    EXPECT_FALSE(forms::isLoaded<ABRGvorschau>());
    f.RGSuchergebnis_Auswahl = true;
    f.RGSuchergebnis->clearSelection();
    f.Command2_Click();
    EXPECT_FALSE(forms::isLoaded<ABRGvorschau>());

    f.RGSuchergebnis->setCurrentItem(f.RGSuchergebnis->topLevelItem(0));
    f.Command2_Click();
    auto& v = forms::get<ABRGvorschau>();
    ASSERT_TRUE(v.isVisible());
    // The key puts the kind before the number. That is what tells this invoice from the offer
    // 0150/2026 previewed below.
    EXPECT_EQ(v.VorschauBeleg, "RG0150/2026");
    EXPECT_EQ(v.KDName, "Huber AG");
    EXPECT_FALSE(v.Command3->isVisible());
    EXPECT_FALSE(v.Command4->isVisible());
    EXPECT_TRUE(v.ABRGtext->toPlainText().contains("Nr: 0150/2026"));

    f.ABSuchergebnis_Auswahl = true;
    f.ABSuchergebnis->setCurrentItem(f.ABSuchergebnis->topLevelItem(0));
    f.Command1_Click();
    // The preview window that is already open takes over the offer, so the reference v stays
    // valid. Command4 shows for an offer, not for an invoice.
    EXPECT_EQ(v.VorschauBeleg, "AB0150/2026");
    EXPECT_TRUE(v.Command4->isVisible());
}

// The direction changes with every click, even when the click goes to another column: up by column
// 1, down by column 0, up again by column 0. 0149/2026 is the lower row by number, by date and by
// amount, so the first row tells the direction whatever the column.
TEST_F(KundenhistorieFensterTest, ColumnClicksSortUpAndDownInTurn) {
    auto& f = gefuellt();
    f.ColumnClick(1, 1);
    EXPECT_EQ(f.RGSuchergebnis->topLevelItem(0)->text(0), "0149/2026");
    f.ColumnClick(1, 0);
    EXPECT_EQ(f.RGSuchergebnis->topLevelItem(0)->text(0), "0150/2026");
    f.ColumnClick(1, 0);
    EXPECT_EQ(f.RGSuchergebnis->topLevelItem(0)->text(0), "0149/2026");
}

// The row's text is split into a kind and a number, and the table of that kind is searched. The
// number record comes first in the invoice table with the same number, so the first match by
// number alone would be the wrong one.
TEST_F(KundenhistorieFensterTest, OpenDocumentRowPreviewsItsRecordOnly) {
    kundenhistorie::OffenenBelegZeigen("Rechnung 0150/2026", "Huber AG");
    auto& v = forms::get<ABRGvorschau>();
    ASSERT_TRUE(v.isVisible());
    EXPECT_EQ(v.VorschauBeleg, "RG0150/2026");
    EXPECT_EQ(v.KDName, "Huber AG");
    EXPECT_EQ(v.Artikel->topLevelItemCount(), 3); // the invoice's rows, none from the number record
    kundenhistorie::OffenenBelegZeigen("Auftrag 0150/2026", "Huber AG");
    EXPECT_EQ(v.VorschauBeleg, "RG0150/2026"); // no such kind: nothing replaced
    kundenhistorie::OffenenBelegZeigen("Angebot 0150/2026", "Huber AG");
    EXPECT_EQ(v.VorschauBeleg, "AB0150/2026");
    EXPECT_TRUE(v.Command4->isVisible());
}

TEST_F(KundenhistorieFensterTest, DocumentListPrintsSectionsAndTotals) {
    const auto liste = kundenhistorie::kundenliste(dataDir(), {belege::Belegtyp::Rechnung}, "00100",
                                                   "Huber AG", kVon, kBis, true, QString());
    platform::PrintChoice wahl;
    wahl.accepted = true;
    wahl.copies = 2;
    // Each copy becomes a print job of its own, so two copies give two jobs; the texts are checked
    // on the first.
    const auto e = kundenhistorie::kundenlisteDrucken(liste, wahl);
    EXPECT_EQ(e.status, "Belege - Liste wurde ausgedruckt.");
    const auto& jobs = testsupport::recordingPrinting().jobs();
    ASSERT_EQ(jobs.size(), 2u);
    const QStringList t = jobs[0]->texts();
    EXPECT_EQ(t.value(0), "Belegliste für Kunde Huber AG");
    EXPECT_EQ(t.value(1), "Zeitraum 01.01.2026 - 31.12.2026");
    EXPECT_TRUE(t.contains("Rechnungen: "));
    // Only invoices were asked for, so the offer in the data folder gets no section, not even an
    // empty one.
    EXPECT_FALSE(t.contains("Angebote: "));
    // Right-aligned sums: blanks in front.
    EXPECT_EQ(t.filter(QRegularExpression("^ *40,00$")).size(), 1);
    EXPECT_EQ(t.filter(QRegularExpression("^ *46,40$")).size(), 1);
    EXPECT_TRUE(t.contains("Gesamt:"));
    EXPECT_TRUE(t.contains("f9")); // the place column
}

TEST_F(KundenhistorieFensterTest, HistoryAsksForTheOptionsAndListsTheCurrentYearsInvoices) {
    QString titel;
    // HistorieAnzeigen does not return until the dialog is answered, so the answer is queued
    // beforehand and runs in the dialog's own event loop.
    QTimer::singleShot(0, [&titel] {
        auto& d = forms::get<BelegdruckDialog>();
        titel = d.windowTitle();
        d.OKButton_Click(); // the presets: invoices of the current year
    });
    kundenhistorie::HistorieAnzeigen("00100", "Huber AG", nullptr);
    EXPECT_EQ(titel, "Belegsuchoptionen für Kunde Huber AG");
    // The dialog is unloaded once answered, so the next question starts with a new one.
    EXPECT_FALSE(forms::isLoaded<BelegdruckDialog>());
    auto& f = forms::get<Kundenhistorie_Form>();
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.Suchzeitraum->text(), "Suchzeitraum von: 01.01.2026 bis 31.12.2026");
    // Both invoices are dated 2026, so the preset year has to be 2026 for them to appear.
    EXPECT_EQ(f.RGSuchergebnis->topLevelItemCount(), 2);
    EXPECT_EQ(f.ABSuchergebnis->topLevelItemCount(), 0); // offers not ticked
}

TEST_F(KundenhistorieFensterTest, CancelledOptionsOrPrinterDialogPrintNothing) {
    QTimer::singleShot(0, [] { forms::get<BelegdruckDialog>().CancelButton_Click(); });
    // Cancelling the options ends without a message. Cancelling the printer dialog below, after
    // the options were accepted, returns a text.
    EXPECT_EQ(kundenhistorie::BelegeDrucken("00100", "Huber AG", nullptr), "");
    QTimer::singleShot(0, [] { forms::get<BelegdruckDialog>().OKButton_Click(); });
    platform::PrintChoice abbruch;
    abbruch.accepted = false;
    dialogs().expectPrintDialog(abbruch);
    EXPECT_EQ(kundenhistorie::BelegeDrucken("00100", "Huber AG", nullptr), "Drucken abgebrochen.");
    EXPECT_TRUE(testsupport::recordingPrinting().jobs().empty());
}

// The history and the document search share the options dialog: one asked while the other waits
// is not asked (the person is told), and each takes its own answer.
TEST_F(KundenhistorieFensterTest, TheOptionsDialogServesTheHistoryAndTheDocumentSearchOneAtATime) {
    auto& suche = forms::get<ABRGsuche>();
    suche.Show();
    // Set inside the queued function, whose checks would be skipped unnoticed if it never ran; the
    // ASSERT after the call rules that out.
    bool gefragt = false;
    QTimer::singleShot(0, [&] {
        auto& d = forms::get<BelegdruckDialog>();
        dialogs().expectMsgBox("Eine Frage wartet noch auf Ihre Antwort");
        // Asks for the document search's options while the history's question is open. The dialog
        // must keep the history's title and presets, and the person gets the message instead.
        suche.SpezDruckoption->trigger();
        EXPECT_EQ(d.windowTitle(), "Belegsuchoptionen für Kunde Huber AG");
        EXPECT_TRUE(d.RGCheck->isChecked());
        gefragt = true;
        d.OKButton->click();
    });
    kundenhistorie::HistorieAnzeigen("00100", "Huber AG", nullptr);
    ASSERT_TRUE(gefragt);
    ASSERT_TRUE(forms::isVisible<Kundenhistorie_Form>());
    EXPECT_EQ(forms::get<Kundenhistorie_Form>().RGSuchergebnis->topLevelItemCount(), 2);
    // The OK belonged to the history alone; had the search taken it too, a print job would be
    // here.
    EXPECT_TRUE(testsupport::recordingPrinting().jobs().empty());
    // Unloaded so that the isLoaded checks of the second half can only be about a window opened
    // there.
    forms::unload<Kundenhistorie_Form>();

    // The document search asks first: the history is not opened on its answer.
    gefragt = false;
    QTimer::singleShot(0, [&] {
        auto& d = forms::get<BelegdruckDialog>();
        dialogs().expectMsgBox("Eine Frage wartet noch auf Ihre Antwort");
        // This call has to return at once, without a window, although the dialog it would need is
        // already open for the search.
        kundenhistorie::HistorieAnzeigen("00100", "Huber AG", nullptr);
        EXPECT_FALSE(forms::isLoaded<Kundenhistorie_Form>());
        gefragt = true;
        d.CancelButton->click();
    });
    suche.SpezDruckoption->trigger();
    ASSERT_TRUE(gefragt);
    EXPECT_FALSE(forms::isLoaded<Kundenhistorie_Form>());
    EXPECT_TRUE(testsupport::recordingPrinting().jobs().empty());
}
