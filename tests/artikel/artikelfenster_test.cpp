// The article editor and the article search as a person uses them: entry rules, saving with the
// stock question, leaving, the search, deletion, editing and the hand-over into a document row.
#include "app/ui/startform.h"
#include "artikel/artikelstamm.h"
#include "artikel/ui/artikelanlegen.h"
#include "artikel/ui/artikelsuchen.h"
#include "belege/belegarten.h"
#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "common/toolbase.h"
#include "common/ui/bruttonetto.h"
#include "common/ui/margenrechner.h"
#include "support/beispieldaten.h"
#include "support/fremdesperre.h"
#include "support/listenpruefung.h"
#include "support/margenrechnen.h"
#include "support/recording_printing.h"
#include "support/textklick.h"

#include "../belege/editor/editor_fixture.h"

#include <QTest>
#include <functional>

using platform::MsgResult;

namespace {

// Builds a stored line through Artikel::toLine, so the tests use the same writer as the program.
// B1 gets the name plus " 1", which lets a test tell the two apart: "Kabel" gives "Kabel 1". The
// gross price stays empty, and lager "1" makes a stock article, which a document row refuses
// outside offers.
QString artikelZeile(const QString& artNr, const QString& bez, const QString& lager = "0",
                     const QString& vk = "10,00") {
    artikel::Artikel a;
    a.ArtNr = artNr;
    a.Bezeichnung = bez;
    a.B1 = bez + " 1";
    a.CheckLagerartikel = lager;
    a.VK = vk;
    a.MWST2_Check = "0";
    a.Erfassdatum = "01.02.2025";
    return a.toLine();
}

// Shares the steps that lead to an opened editor or a filled search. The windows come from
// forms::get, and the tests go on using such a reference after the window was unloaded, to ask
// whether it is loaded or to open it again. Message boxes are scripted: expectMsgBox must stand
// before the action that raises the box, and several are queued in the order in which they appear.
class ArtikelFensterTest : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // The rates are text with a decimal comma, as the prices are. They are set after the setup
        // of the base class, so nothing there can replace them.
        Belegwerk_Ctrl::MWSTSatz = "0,19";
        Belegwerk_Ctrl::MWSTSatz2 = "0,07";
    }
    QString artikelPfad() { return dataDir() + tabellen::Artikel; }
    // Opens the editor for a new article with no stored number behind it, so the first save adds a
    // line instead of replacing one.
    Artikelanlegen& editor() {
        Artikelanlegen::NeuenArtikelAnlegen();
        return forms::get<Artikelanlegen>();
    }
    // The category has to be in its box before Command5_Click starts the search. Once an article
    // is shown the same button is "Neue Suche" and clears the view, so a test searches first and
    // selects afterwards.
    Artikelsuchen& suche(const QString& kat) {
        auto& s = forms::get<Artikelsuchen>();
        s.OhneUebernahmeZeigen();
        s.Kat->setText(kat);
        s.Command5_Click();
        return s;
    }
    // Making a row current does not show its article; the click handler does that. Rows count from
    // 0, and the row must exist, because topLevelItem returns null beyond the end.
    static void waehlen(Artikelsuchen& s, int row) {
        s.Suchergebnis->setCurrentItem(s.Suchergebnis->topLevelItem(row));
        s.Suchergebnis_Click();
    }
};

} // namespace

TEST_F(ArtikelFensterTest, EditorEntryRules) {
    auto& ed = editor();
    EXPECT_EQ(ed.windowTitle(), "Artikel anlegen / bearbeiten");
    // A new article starts as a stock article with Mehrfachartikel ticked, and these presets do
    // not count as a change.
    EXPECT_TRUE(ed.CheckLagerartikel->isChecked());
    EXPECT_TRUE(ed.Mehrfachartikel->isChecked());
    EXPECT_FALSE(ed.bearbeitet);

    ed.Kat->setText("net");
    // setText does not move the focus, so the handler for leaving the box is called by hand. It is
    // the step that turns the category into capitals.
    ed.Kat_LostFocus();
    EXPECT_EQ(ed.Kat->text(), "NET");

    // The label shows how many characters are left of 47 and turns red below 5. With 42 characters
    // the remaining 5 is still plain, with 43 the 4 is red; 0 and 47 check both ends.
    const struct {
        int laenge;
        const char* zahl;
        bool rot;
    } rest[] = {{42, "5", false}, {43, "4", true}, {0, "47", false}, {47, "0", true}};
    for (const auto& r : rest) {
        ed.B1->setText(QString(r.laenge, 'x'));
        EXPECT_EQ(ed.Label37->text(), r.zahl);
        EXPECT_EQ(ed.Label37->styleSheet().contains("255, 0, 0"), r.rot) << r.laenge;
    }

    // A price typed over, then its box left.
    const auto eintippen = [](QLineEdit* box, const QString& text) {
        // The old text is selected first so that the typed characters replace it instead of being
        // added to it.
        box->selectAll();
        testsupport::tippen(box, text);
    };
    eintippen(ed.VK, "100");
    // Leaving the box completes the number to two decimals. With the rate 0,19 the gross price
    // becomes 100 x 1,19 = 119,00.
    ed.Preis_LostFocus(ed.VK);
    EXPECT_EQ(ed.VK->text(), "100,00");
    EXPECT_EQ(ed.Brutto->text(), "119,00");
    // The tick switches to the rate 0,07 and recalculates at once, without a box being left: 100 x
    // 1,07 = 107,00.
    ed.MWST2_Check->setChecked(true);
    EXPECT_EQ(ed.Brutto->text(), "107,00");
    ed.MWST2_Check->setChecked(false);
    // The calculation also runs backwards from the gross price: 11,90 / 1,19 = 10,00. The tick was
    // taken off before, so the first rate applies again.
    eintippen(ed.Brutto, "11,9");
    ed.Preis_LostFocus(ed.Brutto);
    EXPECT_EQ(ed.Brutto->text(), "11,90");
    EXPECT_EQ(ed.VK->text(), "10,00");
    // 1,125 lies exactly between 1,12 and 1,13, and the expected result is the lower value with
    // the even last digit. Rounding halves up would break this.
    ed.EK1->setText("1,125");
    ed.Preis_LostFocus(ed.EK1);
    EXPECT_EQ(ed.EK1->text(), "1,12");
    // Text that is not a number stays as typed and is not calculated with, so the gross price
    // keeps the 11,90 of the last valid entry.
    eintippen(ed.VK, "abc");
    ed.Preis_LostFocus(ed.VK);
    EXPECT_EQ(ed.VK->text(), "abc");
    EXPECT_EQ(ed.Brutto->text(), "11,90");

    // Unticking "Lagerartikel" hides the choice and keeps it.
    ed.Einzelartikel->setChecked(true);
    ed.CheckLagerartikel->setChecked(false);
    EXPECT_TRUE(ed.Einzelartikel->isHidden());
    EXPECT_TRUE(ed.Label8->isHidden());
    ed.CheckLagerartikel->setChecked(true);
    EXPECT_FALSE(ed.Einzelartikel->isHidden());
    EXPECT_TRUE(ed.Einzelartikel->isChecked());

    // The EAN code counts as a change like every other box.
    ed.bearbeitet = false;
    ed.EANNr->setText("4001");
    EXPECT_TRUE(ed.bearbeitet);
}

TEST_F(ArtikelFensterTest, NewArticleIsProposedSavedThenChangedWithItsStockLines) {
    // The proposal comes from the article table: its NET number is 00007, so 00008 is next. The
    // stock line below already carries NET00008; that does not push the proposal further, but
    // gives the later changes a stock line to ask about.
    writeLines(artikelPfad(), {artikelZeile("NET00007", "alt")});
    writeLines(
        dataDir() + tabellen::LagerArtikel,
        {beispiel::mitFeld(beispiel::mitFeld(beispiel::nummerierteZeile(36), 1, "#01001"), 2, "NET00008")});
    auto& ed = editor();
    // Without a category the first press just raises this message. The second press finds "net",
    // turns it into capitals and fills in the number with five digits.
    dialogs().expectMsgBox("Bitte Kategorie eintragen (max 3 Stellen)");
    ed.Command4_Click();
    ed.Kat->setText("net");
    ed.Command4_Click();
    EXPECT_EQ(ed.Kat->text(), "NET");
    EXPECT_EQ(ed.ArtikelNr->text(), "00008");
    ed.Bezeichnung->setText("Kabel");
    // The first save adds the article and asks nothing, although the stock table already contains
    // its number. It also ties the editor to the stored number: the key boxes are locked and the
    // proposal button goes, so the next save changes this article.
    ed.Command5_Click();
    EXPECT_EQ(ed.statusText(), "Kabel / ArtikelNr. NET00008 gespeichert!");
    EXPECT_FALSE(ed.Kat->isEnabled());
    EXPECT_FALSE(ed.ArtikelNr->isEnabled());
    EXPECT_TRUE(ed.Command4->isHidden());
    EXPECT_EQ(ed.gespeicherteNummer(), "NET00008");
    EXPECT_FALSE(ed.bearbeitet);
    // Both records end in CR LF, so splitting gives two lines and an empty last piece.
    QStringList zeilen = readText(artikelPfad()).split("\r\n");
    ASSERT_EQ(zeilen.size(), 3);
    // The stock tick is stored as 1, whereas the two article kinds are stored as the words Falsch
    // and Wahr.
    EXPECT_TRUE(zeilen[1].startsWith("'NET00008','Kabel','','','','','1','Falsch','Wahr'"));
    // The test enters no date, so the editor supplies it. The EAN field after it is empty, which
    // leaves a separator at the end of the line.
    EXPECT_TRUE(zeilen[1].endsWith("','15.06.2026','"));

    // A change: the key stands in the stock table, so the user is asked; No leaves it alone.
    ed.Bezeichnung->setText("Kabel 2");
    dialogs().expectMsgBox("Sollen die geänderten Daten", MsgResult::No);
    ed.Command5_Click();
    EXPECT_EQ(ed.statusText(), "Keine Änderungen bei den LagerArtikeln durchgeführt!");
    ed.Bezeichnung->setText("Kabel 3");
    dialogs().expectMsgBox("Sollen die geänderten Daten", MsgResult::Yes);
    ed.Command5_Click();
    EXPECT_EQ(ed.statusText(), "Änderungen des Artikelstamms auch bei den LagerArtikeln durchgeführt!");
    const QString lager = readText(dataDir() + tabellen::LagerArtikel);
    // The stock line is edited in place: field 3 takes the new name, while the position number,
    // field 4 and the last field keep what they held. Filling the line anew from the article would
    // lose f4 and f36.
    EXPECT_TRUE(lager.startsWith("'#01001','NET00008','Kabel 3','f4'"));
    EXPECT_TRUE(lager.endsWith("','0','f36\r\n"));
    EXPECT_EQ(dialogs().pending(), 0);
}

TEST_F(ArtikelFensterTest, MenuSaveTestsTheExactKeyAndAHandOverStopsAfterARefusal) {
    writeLines(artikelPfad(), {artikelZeile("NET00001", "da")});
    const QByteArray vorher = readBytes(artikelPfad());
    auto& beleg = oeffnen();
    beleg.B[0]->setText("bleibt");
    auto& ed = editor();
    ed.BelegzeileUebernehmen(0); // as the search opened for row 1 hands it on
    ed.Kat->setText("NET");
    // No handler for leaving the box has run, so the save itself has to find the duplicate.
    ed.ArtikelNr->setText("00001"); // the box was never left
    // The box is ticked for a new article, and a document other than an offer refuses stock
    // articles. Unticking it leaves the duplicate number as the reason for the refusal.
    ed.CheckLagerartikel->setChecked(false);
    dialogs().expectMsgBox("ArtikelNummer NET00001 bereits vorhanden!!!");
    ed.SpÜbernahme_Click();
    // Neither the table nor the row may change: the key is tested before the table is written, and
    // the hand-over depends on a successful save.
    EXPECT_EQ(readBytes(artikelPfad()), vorher);
    EXPECT_EQ(beleg.B[0]->text(), "bleibt");
    EXPECT_TRUE(ed.isVisible());
    // The flag outlives the refusal, so a later save with a free number can still fill the row.
    EXPECT_TRUE(ed.RGÜbernahme);
}

// Saving through the menu entry must end in the same state as Command5. If the key stayed open, a
// second save under another number could add the article again instead of changing NET00002.
TEST_F(ArtikelFensterTest, MenuSaveLocksTheKeyLikeTheButton) {
    writeLines(artikelPfad(), {artikelZeile("NET00001", "da")});
    auto& ed = editor();
    ed.Kat->setText("NET");
    ed.Command4_Click();
    ed.Bezeichnung->setText("neu");
    ed.SpÜbernahme_Click(); // neither a document row nor a goods receipt waits: the editor stays
    EXPECT_TRUE(ed.isVisible());
    EXPECT_EQ(ed.statusText(), "neu / ArtikelNr. NET00002 gespeichert!");
    EXPECT_FALSE(ed.Kat->isEnabled());
    EXPECT_FALSE(ed.ArtikelNr->isEnabled());
    EXPECT_TRUE(ed.Command4->isHidden());
    EXPECT_EQ(ed.gespeicherteNummer(), "NET00002");
}

TEST_F(ArtikelFensterTest, ChangeOfAnArticleGoneMeanwhileWritesNothingAndKeepsTheInput) {
    const QString meldung = "Der Artikel mit der ArtikelNr. NET00001 steht nicht (mehr) in der "
                            "Artikeldatenbank.\nEs wurde nichts gespeichert.";
    using Knopf = void (Artikelanlegen::*)();
    // The three buttons are run through member pointers with the same steps. The two that leave
    // the editor ask first; there No means "do not leave without saving", so it leads to a save
    // and then to the same refusal.
    const struct {
        const char* name;
        Knopf knopf;
        bool frage; // the button asks before it saves
    } knoepfe[] = {{"Speichern", &Artikelanlegen::Command5_Click, false},
                   {"Beenden", &Artikelanlegen::Command7_Click, true},
                   {"Artikelsuche", &Artikelanlegen::Command8_Click, true}};
    for (const auto& k : knoepfe) {
        // Each round removes the article, so the table has to be written afresh before the search
        // can find it again.
        writeLines(artikelPfad(), {artikelZeile("NET00001", "Kabel"), artikelZeile("ABC00001", "Dose")});
        auto& s = suche("NET");
        waehlen(s, 0);
        s.Command6->click();
        auto& ed = forms::get<Artikelanlegen>();
        ASSERT_TRUE(ed.isVisible());
        // Deleted from the search meanwhile.
        writeLines(artikelPfad(), {artikelZeile("ABC00001", "Dose")});
        const QByteArray vorher = readBytes(artikelPfad());
        ed.Bezeichnung->setText("Kabel neu");
        if (k.frage)
            dialogs().expectMsgBox("Artikel wurde geändert. Ohne speichern beenden?", MsgResult::No);
        // Boxes are answered in the order they were queued, so the question of the leaving buttons
        // stands before this message.
        dialogs().expectMsgBox(meldung);
        (ed.*k.knopf)();
        EXPECT_EQ(readBytes(artikelPfad()), vorher) << k.name;
        EXPECT_EQ(ed.statusText(), "Nichts gespeichert!") << k.name;
        ASSERT_TRUE(ed.isVisible()) << k.name;
        // Command8 goes on to the search when the editor can be left. After a refused save it must
        // not, since the unsaved input is still in the editor.
        EXPECT_FALSE(forms::isLoaded<Artikelsuchen>()) << k.name;
        EXPECT_EQ(ed.Bezeichnung->text(), "Kabel neu") << k.name;
        // The change mark has to survive, or the next attempt to leave would drop the input
        // without a question.
        EXPECT_TRUE(ed.bearbeitet) << k.name;
        // The editor is dropped together with its changes, so the next round starts without a
        // pending question.
        forms::unload<Artikelanlegen>();
    }
}

TEST_F(ArtikelFensterTest, HandOverFromTheEditorFillsTheRow) {
    auto& beleg = oeffnen();
    // With gross prices chosen the row gets the calculated gross value. The 10 set below and the
    // second rate give 10 x 1,07 = 10,70.
    beleg.BruttoButton->setChecked(true);
    // The article brings the two text lines eins and zwei, so it needs the row below as well. This
    // text stands there to show that the hand-over makes room first.
    beleg.B[1]->setText("belegt");
    auto& ed = editor();
    ed.BelegzeileUebernehmen(0); // as the search opened for row 1 hands it on
    ed.Kat->setText("ABC");
    ed.ArtikelNr->setText("00001");
    ed.CheckLagerartikel->setChecked(false);
    ed.B1->setText("eins");
    ed.B2->setText("zwei");
    ed.VK->setText("10");
    ed.MWST2_Check->setChecked(true);
    ed.SpÜbernahme_Click();
    // After the save and the hand-over the editor closes and gives up its claim on the row, so a
    // later opening does not inherit it.
    EXPECT_FALSE(ed.isFormLoaded());
    EXPECT_FALSE(ed.RGÜbernahme);
    EXPECT_EQ(beleg.ArtNr[0]->text(), "ABC00001");
    EXPECT_EQ(beleg.B[0]->text(), "eins");
    EXPECT_EQ(beleg.B[1]->text(), "zwei");
    EXPECT_EQ(beleg.B[2]->text(), "belegt"); // moved down, not overwritten
    EXPECT_EQ(beleg.E[0]->text(), "10,70");
    EXPECT_TRUE(beleg.MWST2_Check[0]->isChecked());
    EXPECT_TRUE(beleg.S[0]->text().isEmpty());
}

TEST_F(ArtikelFensterTest, HandOverIntoARowRefusesStockArticlesOutsideOffersAndMissingRows) {
    auto& beleg = oeffnen();
    beleg.NettoButton->setChecked(true);
    beleg.B[3]->setText("vorher");
    artikel::Artikel a = artikel::Artikel::fromLine(artikelZeile("LAG00001", "Lager", "1", "12,5"));
    // The refusal below depends on the document type, so the test first makes sure that the
    // document does not start as an offer.
    ASSERT_NE(beleg.ComboABRG->currentIndex(), belege::kAngebot);
    dialogs().expectMsgBox(
        "Dieser Artikel ist ein Lagerartikel. Bitte suchen Sie\ndie entsprechende Position im Lager!");
    // The result tells the caller why nothing was taken over, in addition to the message for the
    // user.
    EXPECT_EQ(beleg.ArtikelInZeileUebernehmen(a, 3), ABRGForm::Artikeluebergabe::Lagerartikel);
    EXPECT_EQ(beleg.B[3]->text(), "vorher"); // the row is untouched by a refusal
    dialogs().expectMsgBox("gibt es im Beleg nicht mehr");
    // Rows count from 0, so rowCount() is the first index that does not exist. The same stock
    // article now gives KeineZeile and the message about the row, so the row is tested before the
    // kind of article.
    EXPECT_EQ(beleg.ArtikelInZeileUebernehmen(a, beleg.rowCount()), ABRGForm::Artikeluebergabe::KeineZeile);

    beleg.BelegartWaehlen(belege::kAngebot);
    // The price mode is set again after the change of type, so the expected price does not rest on
    // what BelegartWaehlen does to it.
    beleg.NettoButton->setChecked(true);
    // This is the article and the row of the refusal above; in an offer a stock article is
    // allowed.
    EXPECT_EQ(beleg.ArtikelInZeileUebernehmen(a, 3), ABRGForm::Artikeluebergabe::Uebernommen);
    EXPECT_EQ(beleg.E[3]->text(), "12,5"); // a net price goes in as stored
    EXPECT_EQ(beleg.B[3]->text(), "Lager 1");
}

TEST_F(ArtikelFensterTest, SearchShowsEditsAndDeletes) {
    writeLines(artikelPfad(), {artikelZeile("NET00001", "Kabel"), artikelZeile("ABC00001", "Dose"),
                               artikelZeile("NET00002", "Stecker")});
    // The category is given in small letters and still finds the two NET articles, while the ABC
    // article stays out.
    auto& s = suche("net");
    EXPECT_TRUE(s.Command8->isHidden());
    EXPECT_EQ(s.statusText(), "Suche beendet.");
    ASSERT_EQ(s.Suchergebnis->topLevelItemCount(), 2);
    EXPECT_TRUE(s.B1->isHidden());
    waehlen(s, 1);
    EXPECT_TRUE(s.Auswahl);
    EXPECT_EQ(s.Bezeichnung->text(), "Stecker");
    EXPECT_EQ(s.ArtikelNr->text(), "00002");
    // While an article is shown the category is locked and the detail boxes appear, but EK1 stays
    // hidden even then.
    EXPECT_FALSE(s.Kat->isEnabled());
    EXPECT_FALSE(s.B1->isHidden());
    EXPECT_TRUE(s.EK1->isHidden());
    EXPECT_EQ(s.statusText(), "Artikel angelegt am: 01.02.2025");
    // The search button changes its role once an article is shown: the next press clears the view
    // instead of searching.
    EXPECT_EQ(s.Command5->text(), "Neue Suche");
    EXPECT_TRUE(s.Datenübernahme->isEnabled());

    // Column sort: ascending, then descending.
    s.Suchergebnis_ColumnClick(2);
    EXPECT_EQ(s.Suchergebnis->topLevelItem(0)->text(1), "Kabel");
    s.Suchergebnis_ColumnClick(2);
    EXPECT_EQ(s.Suchergebnis->topLevelItem(0)->text(1), "Stecker");

    // Sorting has moved the rows, but the shown article is still NET00002, and the deletion goes
    // by the shown article. No is answered first, so the second attempt still finds the article
    // there.
    dialogs().expectMsgBox("Artikel NET00002 wirklich löschen?", MsgResult::No);
    s.löschen_Click();
    dialogs().expectMsgBox("Artikel NET00002 wirklich löschen?", MsgResult::Yes);
    s.löschen_Click();
    EXPECT_EQ(s.statusText(), "Artikel NET00002ordnungsgemäß gelöscht!");
    // The list is filled from the whole table and not from the category: NET00001 and ABC00001
    // make 2, while a search for NET would give 1.
    EXPECT_EQ(s.Suchergebnis->topLevelItemCount(), 2); // every article left
    EXPECT_FALSE(readText(artikelPfad()).contains("NET00002"));

    // "bearbeiten" opens the shown article locked and unchanged.
    s.Suchergebnis->setCurrentItem(s.Suchergebnis->topLevelItem(0));
    // The deleted article can no longer be edited, so another row has to be selected before
    // Command6. Row 0 is now NET00001, as the editor shows below.
    s.Suchergebnis_Click();
    s.Command6->click();
    EXPECT_FALSE(s.isFormLoaded());
    auto& ed = forms::get<Artikelanlegen>();
    EXPECT_TRUE(ed.isVisible());
    EXPECT_EQ(ed.gespeicherteNummer(), "NET00001");
    EXPECT_EQ(ed.Kat->text(), "NET");
    EXPECT_EQ(ed.ArtikelNr->text(), "00001");
    EXPECT_FALSE(ed.ArtikelNr->isEnabled());
    EXPECT_TRUE(ed.Command4->isHidden());
    EXPECT_FALSE(ed.bearbeitet);
    ed.Command7_Click(); // nothing changed: no question
    EXPECT_FALSE(ed.isFormLoaded());
}

TEST_F(ArtikelFensterTest, BearbeitenOpensTheClickedArticleAndTheSavedChangeIsFoundAgain) {
    writeLines(artikelPfad(), {artikelZeile("NET00001", "Kabel"), artikelZeile("NET00002", "Stecker")});
    // This test mostly uses key presses, mouse clicks and buttons instead of calling handlers, so
    // the connections between widgets and handlers are checked too.
    auto& s = forms::get<Artikelsuchen>();
    s.OhneUebernahmeZeigen();
    // The supplier buttons "..." are the editor's: the search only shows the suppliers.
    for (const QPushButton* b : s.findChildren<QPushButton*>())
        EXPECT_NE(b->text(), "...") << b->objectName().toStdString();
    const auto suchen = [&] {
        s.Kat->setText("NET");
        QTest::keyClick(s.Kat, Qt::Key_Return);
        EXPECT_EQ(s.Suchergebnis->topLevelItemCount(), 2);
    };
    suchen();
    // Finds the middle of the row whose name matches exactly in column 1. The point (-1, -1)
    // stands for no match or more than one, so comparing with it also tells whether a name is in
    // the list.
    const auto zeile = [&](const QString& bez) {
        const auto items = s.Suchergebnis->findItems(bez, Qt::MatchExactly, 1);
        return items.size() == 1 ? s.Suchergebnis->visualItemRect(items.first()).center() : QPoint(-1, -1);
    };
    // visualItemRect gives coordinates inside the viewport, so the click has to go to the viewport
    // and not to the tree widget itself.
    QTest::mouseClick(s.Suchergebnis->viewport(), Qt::LeftButton, {}, zeile("Stecker"));
    ASSERT_TRUE(s.Auswahl);

    s.Command6->click();
    auto& ed = forms::get<Artikelanlegen>();
    ASSERT_TRUE(ed.isVisible());
    EXPECT_FALSE(s.isFormLoaded());
    EXPECT_EQ(ed.gespeicherteNummer(), "NET00002");
    EXPECT_EQ(ed.Kat->text(), "NET");
    EXPECT_EQ(ed.ArtikelNr->text(), "00002");
    EXPECT_EQ(ed.Bezeichnung->text(), "Stecker");
    EXPECT_FALSE(ed.ArtikelNr->isEnabled());
    ASSERT_TRUE(ed.Command1 && ed.Command2 && ed.Command3);

    ed.Bezeichnung->setText("Stecker RJ45");
    ed.Command5->click(); // "Speichern"
    // The save before cleared the change mark, so this press opens the search without a question;
    // none is scripted here.
    ed.Command8->click(); // "Artikelsuche"
    ASSERT_TRUE(s.isVisible());
    // The new search shows the name as it was stored, and the count of 2 inside the helper shows
    // that the change did not add an article.
    suchen();
    EXPECT_NE(zeile("Stecker RJ45"), QPoint(-1, -1));
    EXPECT_NE(zeile("Kabel"), QPoint(-1, -1));
    EXPECT_EQ(readText(artikelPfad()).count("NET00002"), 1); // replaced, not added
}

// The article view: the three captionless buttons beside the supplier slots and the frames
// around its groups come with an article and go with "Neue Suche"; the buttons do nothing.
TEST_F(ArtikelFensterTest, TheViewsCaptionlessButtonsAndFramesComeAndGoWithTheArticle) {
    writeLines(artikelPfad(), {artikelZeile("NET00001", "Kabel"), artikelZeile("NET00002", "Stecker")});
    auto& s = forms::get<Artikelsuchen>();
    s.OhneUebernahmeZeigen();
    // Buttons and frames are kept in one list because they must change together. The window itself
    // is open here, so isVisible being false is due to the widgets and not to a closed window.
    const std::vector<QWidget*> ansicht{s.Command1, s.Command2, s.Command3, s.Shape1, s.Shape2, s.Shape3};
    for (QWidget* w : ansicht) {
        ASSERT_TRUE(w);
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    }
    s.Kat->setText("NET");
    QTest::keyClick(s.Kat, Qt::Key_Return);
    const auto items = s.Suchergebnis->findItems("Stecker", Qt::MatchExactly, 1);
    ASSERT_EQ(items.size(), 1);
    QTest::mouseClick(s.Suchergebnis->viewport(), Qt::LeftButton, {},
                      s.Suchergebnis->visualItemRect(items.first()).center());
    ASSERT_TRUE(s.Auswahl);
    for (QWidget* w : ansicht)
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    for (QPushButton* b : {s.Command1.data(), s.Command2.data(), s.Command3.data()})
        EXPECT_TRUE(b->text().isEmpty());
    // The groups stand in their frames.
    EXPECT_TRUE(s.Shape1->isAncestorOf(s.B1));
    // Qt hides child widgets together with their parent, so a group that stands inside its frame
    // comes and goes with it.
    EXPECT_TRUE(s.Shape2->isAncestorOf(s.VK));
    EXPECT_TRUE(s.Shape3->isAncestorOf(s.Lieferant1) && s.Shape3->isAncestorOf(s.Command1));

    // Status and table are noted before the presses, so an effect of the buttons would show as a
    // difference afterwards.
    const QString status = s.statusText();
    const QByteArray tabelle = readBytes(artikelPfad());
    for (QPushButton* b : {s.Command1.data(), s.Command2.data(), s.Command3.data()})
        b->click(); // no box: the scripted dialogs fail the test on any
    EXPECT_TRUE(s.Auswahl);
    EXPECT_EQ(s.ArtikelNr->text(), "00002");
    EXPECT_EQ(s.statusText(), status);
    EXPECT_FALSE(forms::isLoaded<Artikelanlegen>());
    EXPECT_EQ(readBytes(artikelPfad()), tabelle);

    s.Command5->click(); // "Neue Suche"
    EXPECT_FALSE(s.Auswahl);
    for (QWidget* w : ansicht)
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
}

TEST_F(ArtikelFensterTest, SearchHandsTheShownArticleIntoTheWaitingRow) {
    writeLines(artikelPfad(), {artikelZeile("NET00001", "Kabel")});
    auto& beleg = oeffnen();
    beleg.NettoButton->setChecked(true);
    // Opens the search for a row, which passes on the row index, sets the flag and brings up
    // Command8. Index 4 is the fifth row.
    beleg.ArtNrSuche_Click(4);
    auto& s = forms::get<Artikelsuchen>();
    ASSERT_TRUE(s.isVisible());
    EXPECT_TRUE(s.RGÜbernahme);
    EXPECT_EQ(s.Zeile, 4);
    EXPECT_FALSE(s.Command8->isHidden());
    s.Kat->setText("NET");
    s.Command5_Click();
    // The row is current but its article is not shown yet, so the hand-over refuses with a
    // message. After the click handler has run, the same press succeeds.
    s.Suchergebnis->setCurrentItem(s.Suchergebnis->topLevelItem(0));
    dialogs().expectMsgBox("Bitte erst einen Artikel auswählen!");
    s.Command8_Click();
    s.Suchergebnis_Click();
    s.Command8_Click();
    EXPECT_FALSE(s.isFormLoaded());
    EXPECT_FALSE(s.RGÜbernahme);
    EXPECT_EQ(beleg.ArtNr[4]->text(), "NET00001");
    EXPECT_EQ(beleg.B[4]->text(), "Kabel 1");
    EXPECT_EQ(beleg.E[4]->text(), "10,00");
}

TEST_F(ArtikelFensterTest, LeavingAsksAndTheCalculatorHandsItsPriceBack) {
    auto& ed = editor();
    ed.Bezeichnung->setText("x");
    // The box asks about leaving without saving: Cancel stays, No saves first, and Yes leaves and
    // drops the input.
    dialogs().expectMsgBox("Artikel wurde geändert. Ohne speichern beenden?", MsgResult::Cancel);
    ed.Command7_Click();
    EXPECT_TRUE(ed.isFormLoaded());
    // No saves; a refused save keeps the window open.
    dialogs().expectMsgBox("Artikel wurde geändert. Ohne speichern beenden?", MsgResult::No);
    // There is no article number yet, so the save that No starts is refused, and the leaving stops
    // with it.
    dialogs().expectMsgBox("Bitte korrekte ArtikelNr vergeben");
    ed.Command7_Click();
    EXPECT_TRUE(ed.isFormLoaded());

    ed.Command9_Click(); // no purchase price: the calculator opens with 0,00
    auto& m = forms::get<Margenrechner>();
    ASSERT_TRUE(m.isVisible());
    EXPECT_EQ(m.NEK->text(), "0,00");
    EXPECT_FALSE(m.Command6->isHidden());
    // Both results are set, but the editor takes over just the first. Its gross price stays empty
    // and does not become 23,80.
    m.VKNetto->setText("20,00");
    m.VKBrutto->setText("23,80");
    m.Command6_Click();
    EXPECT_EQ(ed.VK->text(), "20,00");
    EXPECT_TRUE(ed.Brutto->text().isEmpty());
    EXPECT_FALSE(m.isFormLoaded());

    dialogs().expectMsgBox("Artikel wurde geändert. Ohne speichern beenden?", MsgResult::Yes);
    ed.Command7_Click();
    EXPECT_FALSE(ed.isFormLoaded());

    // "Artikelsuche" likewise: a refused save keeps the editor and its input.
    auto& neu = editor();
    neu.Bezeichnung->setText("y");
    dialogs().expectMsgBox("Artikel wurde geändert. Ohne speichern beenden?", MsgResult::No);
    dialogs().expectMsgBox("Bitte korrekte ArtikelNr vergeben");
    neu.Command8_Click();
    ASSERT_TRUE(neu.isVisible());
    // The refused save has to stop the way to the search as well; the search opens when the second
    // press is answered with Yes and the editor goes.
    EXPECT_FALSE(forms::isVisible<Artikelsuchen>());
    EXPECT_EQ(neu.Bezeichnung->text(), "y");
    dialogs().expectMsgBox("Artikel wurde geändert. Ohne speichern beenden?", MsgResult::Yes);
    neu.Command8_Click();
    EXPECT_FALSE(neu.isFormLoaded());
    EXPECT_TRUE(forms::isVisible<Artikelsuchen>());
}

TEST_F(ArtikelFensterTest, ControlCentreOpensBothWindows) {
    auto& hub = forms::get<StartForm>();
    // The control centre opens the editor with an empty stored number, that is for a new article,
    // and the search without a waiting row, which is why its hand-over button is hidden.
    hub.Command15_Click();
    EXPECT_TRUE(forms::isVisible<Artikelanlegen>());
    EXPECT_EQ(forms::get<Artikelanlegen>().gespeicherteNummer(), "");
    hub.Command16_Click();
    EXPECT_TRUE(forms::isVisible<Artikelsuchen>());
    EXPECT_TRUE(forms::get<Artikelsuchen>().Command8->isHidden());
}

TEST_F(ArtikelFensterTest, DataSheetOfTheShownArticleThroughTheShippedTemplate) {
    // The print works from a template in the data folder, so the built-in one is copied there.
    // QFile::copy does not overwrite, so this also fails if the folder already holds one.
    ASSERT_TRUE(QFile::copy(":/programmordner/Artikeldaten.rtf", dataDir() + "Artikeldaten.rtf"));
    // The marker *__* in field 24 stands for a line break in the notes. Field 15 gets a supplier
    // text that is easy to find in the print.
    QString z = beispiel::mitFeld(artikelZeile("NET00001", "Kabel"), 24, "erste*__*zweite");
    z = beispiel::mitFeld(z, 15, "90000 Lieferant Ort");
    writeLines(artikelPfad(), {z});
    auto& s = suche("NET");
    waehlen(s, 0);
    platform::PrintChoice ok;
    ok.accepted = true;
    ok.copies = 1;
    // The article is printed twice with opposite answers. The question about suppliers and
    // purchase price comes before the print dialog, so it is scripted first.
    for (const bool mitEK : {false, true}) {
        dialogs().expectMsgBox("Wollen Sie Bezugsquellen und EK-Preis mit ausdrucken?",
                               mitEK ? MsgResult::Yes : MsgResult::No);
        dialogs().expectPrintDialog(ok);
        s.Artikeldruck->trigger();
        EXPECT_EQ(s.statusText(), "Artikeldaten wurden gedruckt!");
        const QStringList texts = testsupport::recordingPrinting().lastJob().texts();
        const QString all = texts.join("\n");
        // A leftover "<<" would mean that a placeholder of the template was not filled.
        EXPECT_FALSE(all.contains("<<")) << all.toStdString();
        for (const char* line : {"Artikel", "Artikelnummer:\tNET00001", "Bezeichnung:\tKabel", "EAN-Nr.: ",
                                 "Artikelart: nicht lagerbarer Artikel", "Artikel angelegt am: 01.02.2025"})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(line))) << line << "\n" << all.toStdString();
        // The two lines of the notes have to arrive as two texts directly after one another,
        // without the marker between them.
        EXPECT_EQ(texts.mid(texts.indexOf("erste"), 2), QStringList({"erste", "zweite"}));
        // With Yes the supplier is printed; with No asterisks appear instead, so both checks flip
        // with mitEK.
        EXPECT_EQ(all.contains("90000 Lieferant Ort"), mitEK);
        EXPECT_EQ(all.contains("*****"), !mitEK);
    }
}

TEST_F(ArtikelFensterTest, NewArticleMenusPassTheDocumentRowFlagAndStartAfresh) {
    writeLines(artikelPfad(), {artikelZeile("NET00001", "Kabel", "1")});
    // The flag is set by hand in place of opening the search from a row, and both values have to
    // arrive unchanged in the editor.
    for (const bool rg : {true, false}) {
        auto& s = suche("NET");
        s.RGÜbernahme = rg;
        waehlen(s, 0);
        s.Datenübernahme->trigger();
        EXPECT_FALSE(s.isFormLoaded());
        auto& ed = forms::get<Artikelanlegen>();
        EXPECT_EQ(ed.RGÜbernahme, rg);
        EXPECT_EQ(ed.Kat->text(), "NET");
        // The copy keeps the category and the contents but not the number, because it becomes a
        // new article that needs its own key.
        EXPECT_TRUE(ed.ArtikelNr->text().isEmpty());
        EXPECT_TRUE(ed.ArtikelNr->isEnabled());
        EXPECT_EQ(ed.Bezeichnung->text(), "Kabel");
        EXPECT_TRUE(ed.CheckLagerartikel->isChecked());
        EXPECT_TRUE(ed.bearbeitet); // the copy changed the boxes

        // "Leere Artikelmaske" asks first, then empties the boxes and keeps the check boxes.
        dialogs().expectMsgBox("Artikel wurde geändert. Ohne speichern die Felder löschen?", MsgResult::Yes);
        ed.Neuanlegen->trigger();
        EXPECT_TRUE(ed.Kat->text().isEmpty());
        EXPECT_TRUE(ed.Bezeichnung->text().isEmpty());
        EXPECT_TRUE(ed.CheckLagerartikel->isChecked());
        // An emptied mask counts as unchanged, which is why Command7_Click below closes the editor
        // without a scripted question.
        EXPECT_FALSE(ed.bearbeitet);
        EXPECT_FALSE(ed.Command4->isHidden());
        ed.Command7_Click();
    }
    auto& s = suche("NET");
    s.RGÜbernahme = true;
    // The empty mask opened from the search passes the flag on as well, yet it starts without a
    // change mark since nothing was copied.
    s.LeereMaske->trigger();
    EXPECT_TRUE(forms::get<Artikelanlegen>().RGÜbernahme);
    EXPECT_FALSE(forms::get<Artikelanlegen>().bearbeitet);
}

TEST_F(ArtikelFensterTest, TheMarginCalculatorFillsTheWindowThatOpenedItLast) {
    auto& f = oeffnenAktiv();
    zeile(f, 0, "1", "70,00", "Kabel");
    // The focus is put into row 0 before the click on the picture, so the calculators belong to
    // that row.
    f.E[0]->setFocus();
    QTest::mouseClick(f.Image2, Qt::LeftButton); // both calculators for the row
    ASSERT_TRUE(forms::isVisible<BruttoNetto>() && forms::isVisible<Margenrechner>());

    auto& ed = editor();
    // Opening the calculator from the editor has to replace the row as its target, while the
    // gross/net calculator keeps the row.
    ed.Command9->click(); // the article's margin calculator: the same window, now for the article
    auto& m = forms::get<Margenrechner>();
    // 100 plus 30 percent gives 130,00, which differs from the 70,00 in the row and so shows where
    // the result lands.
    m.NEK->setText("100");
    m.MargeP->setText("30");
    m.Command1->click();
    ASSERT_EQ(m.VKNetto->text(), "130,00");
    m.Command6->click();
    EXPECT_EQ(ed.VK->text(), "130,00");
    EXPECT_EQ(f.E[0]->text(), "70,00") << "the document row is not the article's price";
    EXPECT_FALSE(m.isFormLoaded());

    // The gross/net calculator still serves the document row.
    auto& bn = forms::get<BruttoNetto>();
    ASSERT_TRUE(bn.isVisible());
    // 119 gross with the rate 0,19 is 119 / 1,19 = 100,00, and this net value goes into the row.
    bn.Brutto->setText("119");
    bn.Command1->click();
    bn.Command5->click();
    EXPECT_EQ(f.E[0]->text(), "100,00");

    // Opened again by the article editor and its window closed: nothing goes elsewhere.
    ed.Command9->click();
    m.VKNetto->setText("20,00");
    m.VKBrutto->setText("23,80");
    // The editor is hidden, not unloaded, and that already ends the hand-over. The calculator must
    // not fall back to the row it served earlier, which keeps its 100,00.
    ed.hide();
    dialogs().expectMsgBox("Es wurde nichts übernommen.");
    m.Command6->click();
    EXPECT_EQ(f.E[0]->text(), "100,00");
}

// The search serves the opening of its last opener: opened from the control centre while it
// waited for a row, it hands nothing into that row; opened for a row again, it can.
TEST_F(ArtikelFensterTest, TheSearchOpenedForNoRowHandsNothingIntoTheRowItServedBefore) {
    writeLines(artikelPfad(), {artikelZeile("NET00001", "Kabel")});
    auto& beleg = oeffnen();
    // First the search waits for row index 4. Command16 then opens the same window for no row, and
    // that opening has to clear the flag and hide the hand-over button.
    beleg.ArtNrSuche_Click(4);
    auto& s = forms::get<Artikelsuchen>();
    forms::get<StartForm>().Command16->click(); // the control centre's article search, for no row
    EXPECT_FALSE(s.RGÜbernahme);
    EXPECT_TRUE(s.Command8->isHidden());
    s.Kat->setText("NET");
    s.Command5->click();
    s.Suchergebnis->setCurrentItem(s.Suchergebnis->topLevelItem(0));
    s.Suchergebnis_Click();
    // The editor takes the flag over from the search, so a flag left from the earlier opening
    // would make the new article fill row 4 on saving.
    s.Datenübernahme->trigger(); // a new article from the shown one
    EXPECT_FALSE(forms::get<Artikelanlegen>().RGÜbernahme) << "the new article fills no row";

    beleg.ArtNrSuche_Click(4);
    EXPECT_FALSE(s.Command8->isHidden());
    EXPECT_TRUE(s.RGÜbernahme);
}

// A search opened for a document row serves that document only: when the editor begins another
// document, or closes and another is opened, the search forgets the row (its "Artikel
// übernehmen" goes, the window stays for searching), and an article editor opened from it saves
// without filling a row. The row's "..." serves the document shown then.
TEST_F(ArtikelFensterTest, ARowsSearchServesOnlyTheDocumentItWasOpenedFor) {
    writeLines(artikelPfad(), {artikelZeile("NET00001", "Kabel")});
    // The entries pair a way of ending a document with its name. The same steps run for each,
    // since the search must forget its row whichever way is taken.
    const auto enden = belegEnden();
    auto& s = forms::get<Artikelsuchen>();
    // Opens the search from a row and shows the first NET article. A failed ASSERT leaves just the
    // lambda, so the test itself would go on after it.
    const auto gezeigt = [&s](ABRGForm& beleg, int zeile) {
        beleg.ArtNrSuche[zeile]->click();
        ASSERT_TRUE(s.isVisible());
        s.Kat->setText("NET");
        s.Command5->click();
        testsupport::klickeZeile(s.Suchergebnis, 0);
        ASSERT_TRUE(s.Auswahl);
    };
    // These are boxes that a hand-over fills; the object name in the message tells which one was
    // written.
    const auto zeileLeer = [](ABRGForm& beleg, int zeile) {
        for (QLineEdit* e : {beleg.ArtNr[zeile].data(), beleg.B[zeile].data(), beleg.E[zeile].data()})
            EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    };
    for (const auto& e : enden) {
        SCOPED_TRACE(e.ende);
        auto& beleg = oeffnen();
        gezeigt(beleg, 3);
        e.beenden(beleg);
        ASSERT_TRUE(beleg.isVisible());
        EXPECT_TRUE(s.isVisible());
        EXPECT_TRUE(s.Command8->isHidden());
        // click() also works on a hidden button as long as it is enabled, so this tests the
        // handler and not just the missing button.
        s.Command8->click(); // "Artikel übernehmen", were it still there
        zeileLeer(beleg, 3);
        EXPECT_TRUE(s.isVisible());
        // A fresh opening from the same row index hands its article over, so what the search lost
        // was its tie to the ended document and not the ability to fill a row.
        beleg.ArtNrSuche[3]->click(); // the shown document's row
        ASSERT_FALSE(s.Command8->isHidden());
        s.Command8->click();
        EXPECT_FALSE(s.isFormLoaded());
        EXPECT_EQ(beleg.ArtNr[3]->text(), "NET00001");

        // The article editor opened from the search for a row: a new article from the shown one.
        gezeigt(beleg, 5);
        s.Datenübernahme->trigger(); // "Artikeldaten dieses Artikels übernehmen"
        auto& ed = forms::get<Artikelanlegen>();
        ASSERT_TRUE(ed.isVisible());
        ASSERT_TRUE(ed.RGÜbernahme);
        ed.Command4->click(); // "Vorschlag"
        // The proposed key is noted before the document ends, so the save can be compared with it
        // afterwards.
        const QString neu = ed.Kat->text() + ed.ArtikelNr->text();
        // The document ends while the editor was opened for row 5. The save must still go through,
        // but the row stays empty and the editor stays open, as after a save without a waiting
        // row.
        e.beenden(beleg);
        ed.SpÜbernahme->trigger(); // "Speichern und übernehmen"
        EXPECT_EQ(ed.gespeicherteNummer(), neu) << "saved";
        zeileLeer(beleg, 5);
        ASSERT_TRUE(ed.isVisible());
        ed.Command7->click(); // "Beenden"
        forms::unload<ABRGForm>();
    }
    EXPECT_EQ(dialogs().pending(), 0);
}

// The article editor opened for a new task while it shows an article: a changed article is asked
// for first, and the new task starts with nothing of it (key, locked boxes, a row it fills).
TEST_F(ArtikelFensterTest, ANewArticleNeverCarriesTheShownArticleOrItsRow) {
    writeLines(artikelPfad(), {artikelZeile("NET00001", "Kabel")});
    auto& s = suche("NET");
    waehlen(s, 0);
    s.Command6->click(); // "bearbeiten"
    auto& ed = forms::get<Artikelanlegen>();
    ASSERT_TRUE(ed.isVisible());
    ASSERT_FALSE(ed.Kat->isEnabled());
    ed.RGÜbernahme = true; // as when it was reached from a document row
    ed.Bezeichnung->setText("Kabel, geändert");

    auto& hub = forms::get<StartForm>();
    // Cancel keeps the editor as it is, so the changed name and the locked key are checked before
    // the second press is answered with Yes.
    dialogs().expectMsgBox("Artikel wurde geändert. Ohne speichern beenden?", MsgResult::Cancel);
    hub.Command15->click();
    EXPECT_EQ(ed.Bezeichnung->text(), "Kabel, geändert");
    EXPECT_FALSE(ed.Kat->isEnabled());

    // Yes drops the input and opens an empty mask. The unlocked key boxes and the cleared flag
    // show that neither the old number nor the row is carried along.
    dialogs().expectMsgBox("Artikel wurde geändert. Ohne speichern beenden?", MsgResult::Yes);
    hub.Command15->click();
    ASSERT_TRUE(ed.isVisible());
    EXPECT_TRUE(ed.Bezeichnung->text().isEmpty());
    EXPECT_TRUE(ed.Kat->isEnabled() && ed.ArtikelNr->isEnabled());
    EXPECT_FALSE(ed.RGÜbernahme);
    EXPECT_TRUE(readText(artikelPfad()).contains("'Kabel'")) << "the stored article as it was";
}

// The margin calculator serves the article it was opened for: when the editor goes on to another
// article it closes, and the other article is stored with its own price and tick (a person who
// still found the calculator would press "Werte übernehmen" before saving).
TEST_F(ArtikelFensterTest, TheMarginCalculatorClosesWhenTheEditorGoesOnToAnotherArticle) {
    // The second article has a price and a tick that differ from the first one and from the
    // calculated 150,00, so a value from the wrong article is recognised when the table is read
    // back.
    artikel::Artikel zweiter = artikel::Artikel::fromLine(artikelZeile("NET00002", "Switch", "0", "200,00"));
    zweiter.MWST2_Check = "1";
    zweiter.Brutto = "214,00";
    // The windows are fetched once and the lambdas use these references in all rounds, even though
    // the editor and the calculator are unloaded in between.
    auto& hub = forms::get<StartForm>();
    auto& s = forms::get<Artikelsuchen>();
    auto& ed = forms::get<Artikelanlegen>();
    // In the NET search the first article is row 0 and the second is row 1, in the order of the
    // table.
    const auto zweitenBearbeiten = [&] {
        s.Kat->setText("NET");
        s.Command5->click();
        waehlen(s, 1);
        s.Command6->click(); // "bearbeiten"
    };
    // A null vk leaves the price as it is. The case that copies the first article needs this,
    // because the copied 10,00 is what has to be stored.
    const auto neuerArtikel = [&](const char* vk) {
        ed.Kat->setText("NET");
        ed.Command4->click(); // "Vorschlag": NET00003
        ed.Bezeichnung->setText("Neu");
        if (vk)
            ed.VK->setText(vk);
    };
    // Each way leads from the first article to another one but stops before the save. The last
    // three values are what the table has to hold for that other article afterwards.
    const struct {
        const char* weg;
        std::function<void()> weiter;
        const char* artNr; // the other article as stored
        const char* vk;
        const char* mwst2;
    } faelle[] = {
        {"the editor's Artikelsuche, then bearbeiten",
         [&] {
             ed.Command8->click();
             zweitenBearbeiten();
         },
         "NET00002", "200,00", "1"},
        {"the control centre's article search, then bearbeiten",
         [&] {
             hub.Command16->click();
             zweitenBearbeiten();
         },
         "NET00002", "200,00", "1"},
        {"Neuen Artikel anlegen: Leere Artikelmaske",
         [&] {
             ed.Neuanlegen->trigger();
             neuerArtikel("20,00");
         },
         "NET00003", "20,00", "0"},
        {"Neuen Artikel anlegen: Daten dieses Artikels übernehmen",
         [&] {
             ed.Neu_Datenübernahme->trigger();
             neuerArtikel(nullptr);
         },
         "NET00003", "10,00", "0"},
        {"the control centre's Artikel anlegen",
         [&] {
             hub.Command15->click();
             neuerArtikel("20,00");
         },
         "NET00003", "20,00", "0"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.weg);
        forms::unload<Artikelanlegen>();
        forms::unload<Margenrechner>();
        writeLines(artikelPfad(), {artikelZeile("NET00001", "Kabel"), zweiter.toLine()});
        // The local name hides the helper of the same name, so the helper has to be called through
        // this.
        auto& suche = this->suche("NET");
        waehlen(suche, 0);
        suche.Command6->click(); // the first article, "bearbeiten"
        ASSERT_EQ(ed.ArtikelNr->text(), "00001");
        auto& m = testsupport::margeRechnen(ed.Command9, "100", "50"); // "Margen - Rechner"
        ASSERT_TRUE(m.isVisible());
        ASSERT_EQ(m.VKNetto->text(), "150,00");

        f.weiter();
        ASSERT_TRUE(ed.isVisible());
        EXPECT_FALSE(forms::isLoaded<Margenrechner>());
        // A calculator that was still open would put its 150,00 into the other article here, and
        // the comparison with f.vk below would fail.
        testsupport::werteUebernehmenWennOffen(m);
        ed.Command5->click(); // "Speichern"

        const auto gespeichert = artikel::artikelFinden(artikel::artikeltabelle(dataDir()), f.artNr);
        ASSERT_TRUE(gespeichert);
        EXPECT_EQ(gespeichert->VK, f.vk);
        EXPECT_EQ(gespeichert->MWST2_Check, f.mwst2);
        // The calculated price was not taken over for the first article either, so it keeps its
        // 10,00.
        EXPECT_EQ(artikel::artikelFinden(artikel::artikeltabelle(dataDir()), "NET00001")->VK, "10,00");
    }
}

// The editor replaces the article it holds, whatever the article search does meanwhile: a stored
// article taken up with "bearbeiten", or a new one after its first save; the search is opened
// again (from the control centre and for a document row) before the editor saves.
TEST_F(ArtikelFensterTest, TheEditorReplacesTheArticleItHoldsWhateverTheSearchDoesMeanwhile) {
    writeLines(artikelPfad(), {artikelZeile("GAR00001", "Schlauch"), artikelZeile("GAR00002", "Spaten")});
    // The split leaves an empty piece after the last line end; it is removed so that the size is
    // the number of articles.
    const auto artikelzeilen = [this] {
        QStringList z = readText(artikelPfad()).split("\r\n");
        z.removeAll(QString());
        return z;
    };
    // Each case brings the editor to hold a stored article and returns its number, once by opening
    // it and once by a first save.
    const std::pair<const char*, std::function<QString()>> faelle[] = {
        {"a stored article",
         [this] {
             auto& s = suche("GAR");
             testsupport::klickeZeile(s.Suchergebnis, 1);
             s.Command6->click(); // "bearbeiten"
             return QStringLiteral("GAR00002");
         }},
        {"a new article saved once",
         [this] {
             auto& ed = editor();
             ed.Kat->setText("GAR");
             ed.ArtikelNr->setText("00003");
             ed.Bezeichnung->setText("Rechen");
             ed.Command5->click(); // "Speichern"
             return QStringLiteral("GAR00003");
         }},
    };
    for (const auto& [fall, halten] : faelle) {
        SCOPED_TRACE(fall);
        const QString nr = halten();
        auto& ed = forms::get<Artikelanlegen>();
        ASSERT_TRUE(ed.isVisible());
        ASSERT_EQ(ed.gespeicherteNummer(), nr);
        // The lines are counted after the case has run, because the second case adds an article
        // itself: 2 lines in the first case, 3 in the second.
        const int vorher = int(artikelzeilen().size());
        // The search is opened and closed twice without an article being selected. An editor that
        // asked the search for its number while saving would not find the held article there.
        forms::get<StartForm>().Command16->click(); // "Artikel suchen"
        forms::get<Artikelsuchen>().Command7->click();
        oeffnen().ArtikelsuchenFuerZeile(0); // a document row's "..."
        forms::get<Artikelsuchen>().Command7->click();
        forms::unload<ABRGForm>();

        ed.Bezeichnung->setText("geändert " + nr);
        ed.Command5->click();
        EXPECT_TRUE(ed.statusText().contains(nr)) << ed.statusText().toStdString();
        const QStringList zeilen = artikelzeilen();
        EXPECT_EQ(int(zeilen.size()), vorher) << "no article added";
        // Both comparisons must agree for every line: the changed name stands in the line with nr
        // and in no other. This catches a missing change as well as one in the wrong article.
        for (const QString& z : zeilen)
            EXPECT_EQ(GetField(z, 2) == "geändert " + nr, GetField(z, 1) == nr)
                << GetField(z, 1).toStdString();
        forms::unload<Artikelanlegen>();
    }
}

// Another workstation on the same data folder: the editor saves against the article as it read
// it (or last stored it) and never overwrites a change made elsewhere meanwhile.
TEST_F(ArtikelFensterTest, AnArticleChangedElsewhereIsNotOverwrittenAndTheInputStays) {
    // The editor can hold an article it read or one it stored itself. In the second case its own
    // first save must not count as a change made elsewhere when it saves again.
    const std::pair<const char*, std::function<void()>> faelle[] = {
        {"opened from the search",
         [this] {
             writeLines(artikelPfad(), {artikelZeile("NET00001", "Kabel"), artikelZeile("ABC00001", "Dose")});
             auto& s = suche("NET");
             testsupport::klickeZeile(s.Suchergebnis, 0);
             s.Command6->click(); // "bearbeiten"
         }},
        {"saved twice by this editor",
         [this] {
             writeLines(artikelPfad(), {artikelZeile("ABC00001", "Dose")});
             auto& ed = editor();
             ed.Kat->setText("NET");
             ed.ArtikelNr->setText("00001");
             ed.Bezeichnung->setText("Kabel");
             ed.CheckLagerartikel->setChecked(false);
             ed.Command5->click();
             ed.Bezeichnung->setText("Kabel 2");
             ed.Command5->click(); // holds the line it stored first
             EXPECT_EQ(ed.statusText(), "Änderungen des Artikels Kabel 2 / ArtikelNr. NET00001 gespeichert!");
         }},
    };
    // Here oeffnen is the step from the table above and hides the fixture's method that opens a
    // document.
    for (const auto& [fall, oeffnen] : faelle) {
        SCOPED_TRACE(fall);
        oeffnen();
        auto& ed = forms::get<Artikelanlegen>();
        ASSERT_TRUE(ed.isVisible());
        ASSERT_EQ(ed.gespeicherteNummer(), "NET00001");
        // The other workstation raises the price.
        QStringList zeilen = readText(artikelPfad()).split("\r\n");
        // The empty piece after the last line end matches no number and stays, so joining the
        // pieces gives the same file with one changed price.
        for (QString& z : zeilen)
            if (GetField(z, 1) == "NET00001")
                z = beispiel::mitFeld(z, 25, "99,00");
        writeText(artikelPfad(), zeilen.join("\r\n"));
        const QByteArray vorher = readBytes(artikelPfad());

        ed.Bezeichnung->setText("Kabel neu");
        dialogs().expectMsgBox(common::anderswoGeaendert("Der Artikel mit der ArtikelNr. NET00001"));
        ed.Command5->click();
        // The price of 99,00 has to survive: the file stays byte for byte as the other workstation
        // left it.
        EXPECT_EQ(readBytes(artikelPfad()), vorher);
        EXPECT_EQ(ed.statusText(), "Nichts gespeichert!");
        EXPECT_EQ(ed.Bezeichnung->text(), "Kabel neu");
        EXPECT_TRUE(ed.bearbeitet);
        EXPECT_EQ(dialogs().pending(), 0);
        forms::unload<Artikelanlegen>();
    }
}

TEST_F(ArtikelFensterTest, WhileAnotherWorkstationWritesNothingIsSavedAndTheInputStays) {
    writeLines(artikelPfad(), {artikelZeile("ABC00001", "Dose")});
    const QByteArray vorher = readBytes(artikelPfad());
    auto& ed = editor();
    ed.Kat->setText("NET");
    ed.ArtikelNr->setText("00001");
    ed.Bezeichnung->setText("Kabel");
    {
        // The other workstation's lock is held for the life of this object, so the closing brace
        // decides when it ends.
        const testsupport::FremdeSperre sperre(dataDir());
        // The test tries to take the lock itself to learn which message the editor has to show.
        // The object is a temporary and is gone at the end of the statement, before the editor
        // tries.
        const QString meldung = common::Schreibsperre(dataDir()).fehler();
        ASSERT_TRUE(meldung.contains("KASSE-2"));
        dialogs().expectMsgBox(meldung);
        ed.Command5->click();
    }
    EXPECT_EQ(readBytes(artikelPfad()), vorher);
    EXPECT_EQ(ed.statusText(), "Nichts gespeichert!");
    EXPECT_EQ(ed.Bezeichnung->text(), "Kabel");
    EXPECT_TRUE(ed.Kat->isEnabled()); // still a new article
    // The refused save must leave no number behind, otherwise the next save would look for a
    // stored NET00001 to change instead of adding it.
    EXPECT_EQ(ed.gespeicherteNummer(), "");
    // Once the other workstation is done, the same input saves.
    ed.Command5->click();
    EXPECT_EQ(ed.statusText(), "Kabel / ArtikelNr. NET00001 gespeichert!");
}

TEST_F(ArtikelFensterTest, StockLinesAreRebuiltAsTheyStandAfterTheQuestion) {
    const QString lagerPfad = dataDir() + tabellen::LagerArtikel;
    // Builds a stock line for NET00001 with its own position number; the other fields keep their
    // numbered values such as f4.
    const auto position = [](const QString& nr) {
        return beispiel::mitFeld(beispiel::mitFeld(beispiel::nummerierteZeile(36), 1, nr), 2, "NET00001");
    };
    writeLines(artikelPfad(), {artikelZeile("NET00001", "Kabel", "1")});
    writeLines(lagerPfad, {position("#01001")});
    auto& s = suche("NET");
    testsupport::klickeZeile(s.Suchergebnis, 0);
    s.Command6->click();
    auto& ed = forms::get<Artikelanlegen>();
    ed.Bezeichnung->setText("Kabel 2");
    // While the question is open another workstation receives a second position of the article.
    dialogs().expectMsgBox("Sollen die geänderten Daten", MsgResult::Yes, [&] {
        // This runs before the answer is returned, so the editor has to read the stock table after
        // the question. If it wrote back lines read earlier, #01002 would be lost.
        writeLines(lagerPfad, {position("#01001"), position("#01002")});
    });
    ed.Command5->click();
    EXPECT_EQ(ed.statusText(), "Änderungen des Artikelstamms auch bei den LagerArtikeln durchgeführt!");
    const QStringList zeilen = readText(lagerPfad).split("\r\n");
    // Two positions and the empty piece after the last line end make 3, and both positions must
    // carry the new name.
    ASSERT_EQ(zeilen.size(), 3);
    EXPECT_EQ(GetField(zeilen[0], 3), "Kabel 2");
    EXPECT_EQ(GetField(zeilen[1], 1), "#01002");
    EXPECT_EQ(GetField(zeilen[1], 3), "Kabel 2");
}
