// The windows of the document search and the drafts: reached from the control centre and the
// editor, reopening, previews, reprint, the drafts list and its preview, the print options.
#include "app/ui/startform.h"
#include "belege/editor/editor_fixture.h"
#include "belege/editor/entwurf.h"
#include "belege/speichern/belegdruck.h"
#include "belege/suche/ui/abrgsuche.h"
#include "belege/suche/ui/abrgvorschau.h"
#include "belege/suche/ui/belegdruckdialog.h"
#include "belege/suche/ui/entwurfdialog.h"
#include "belege/suche/ui/entwurfvorschau.h"
#include "belege/ui/notizform.h"
#include "platform/textfile.h"
#include "support/beispieldaten.h"
#include "support/listenpruefung.h"
#include "support/recording_printing.h"
#include "support/recording_word.h"
#include "support/seriendruck.h"

#include <QHeaderView>
#include <QTest>
#include <QTimer>

namespace B = Belegwerk_Ctrl;
namespace bsp = beispiel;
using belege::Belegtyp;
using platform::MsgResult;
using testsupport::EditorTest;

namespace {

// The fixture holds the steps the tests share: open the search through the control centre and run
// it, pick a result row, and put two drafts on disk. The tests then press the forms' buttons or
// call their handlers and read back widgets, status lines, data files, recorded Word documents and
// print jobs. A message box or print dialog has to be queued with dialogs() before the step that
// raises it, because the answer is needed while that step is still running. Forms are fetched by
// type with forms::get, so a window opened by one form is reached without a pointer from it.
class SuchfensterTest : public EditorTest {
protected:
    // The search window with the rows of a kind listed.
    ABRGsuche& suchen(QRadioButton* (*art)(ABRGsuche&) = nullptr) {
        // The search is opened by the control centre's handler, not built directly, so each test
        // that uses this helper also covers that way in.
        forms::get<StartForm>().Command9_Click();
        auto& s = forms::get<ABRGsuche>();
        EXPECT_TRUE(s.isVisible());
        // The kind has to be chosen before the search runs, because changing it empties the list.
        // With no selector passed, the search runs with the kind the window opens with, which the
        // tests below rely on for invoices.
        if (art)
            art(s)->click();
        s.Command1->click();
        return s;
    }
    // Setting the current item only moves the selection, so the click handler is called as well;
    // it is what makes the row count as chosen. The row must exist, since topLevelItem gives null
    // beyond the end of the list.
    static void waehlen(ABRGsuche& s, int zeile) {
        s.Suchergebnis->setCurrentItem(s.Suchergebnis->topLevelItem(zeile));
        s.Suchergebnis_Click();
    }
    // A draft consists of two parts that must agree: its own file, named after the key, and a line
    // in the index Entwurfdb.dbf that the drafts list shows. Both are written here for both keys.
    void entwuerfeSchreiben() {
        QStringList index;
        for (const auto& [key, name] : std::vector<std::pair<QString, QString>>{
                 {"EF0001/2026", "Huber AG"}, {"AB0002/2026", "Maier KG"}}) {
            belege::Entwurf e = bsp::entwurf(bsp::rechnung());
            // The two letters in front of the key are not part of the number: "EF0001/2026" gives
            // "0001/2026". In the file name the slash becomes a dash, as in EF0001-2026.tmp.
            e.ABRGNR = key.mid(2);
            e.KDName = name;
            // Both drafts start from the same invoice sample, so only the one with the "AB" key
            // needs its kind changed.
            if (key.startsWith("AB"))
                e.art = belege::kAngebot;
            writeText(belege::entwurfDatei(dataDir(), key), belege::entwurfText(e));
            index << belege::entwurfEintrag(key, "10.06.2026", name, "12345", "Berlin");
        }
        // The index is written once, after the loop, in the order of the keys. That puts
        // EF0001/2026 first in the drafts list, where the tests expect it to be preselected.
        writeLines(dataDir() + "Entwurfdb.dbf", index);
    }
};

} // namespace

// Follows a delivery note from the table through the search into the editor.
TEST_F(SuchfensterTest, SucheListetUndBearbeitenLaedtLieferschein) {
    belege::Belegdatensatz ls = bsp::belegdatensatz(bsp::lieferschein(), Belegtyp::Lieferschein);
    bsp::tabelleSchreiben(dataDir(), Belegtyp::Lieferschein, {ls});
    auto& s = suchen([](ABRGsuche& f) { return f.LieferscheinButton.data(); });
    EXPECT_EQ(s.Command1->text(), "Neue Suche");
    EXPECT_EQ(s.statusText(), "Suche beendet!");
    ASSERT_EQ(s.Suchergebnis->topLevelItemCount(), 1);
    EXPECT_EQ(s.Suchergebnis->topLevelItem(0)->text(0), "0042/2026");
    EXPECT_EQ(s.Suchergebnis->topLevelItem(0)->text(6), ls.Betrag);

    // Without a clicked row nothing is loaded.
    s.Command2_Click();
    EXPECT_FALSE(forms::isLoaded<ABRGForm>());
    waehlen(s, 0);
    // Command5 opens the notes to an offer, so it stays hidden for a delivery note; the next test
    // sees it appear for a row of the offers.
    EXPECT_FALSE(s.Command5->isVisible());
    s.Command2_Click();
    // Loading closes the search window, so from here on only the editor is read and s is left
    // alone.
    EXPECT_FALSE(forms::isLoaded<ABRGsuche>());
    auto& f = forms::get<ABRGForm>();
    ASSERT_TRUE(f.isVisible());
    // The delivery note keeps its number in its own field, LieferscheinNr. The document number
    // shows dashes in place of the digits and is locked, and so is the kind.
    EXPECT_EQ(f.ABRGNR->text(), "----/2026");
    EXPECT_FALSE(f.ABRGNR->isEnabled());
    EXPECT_EQ(f.LieferscheinNr->text(), "0042/2026");
    EXPECT_EQ(f.ComboABRG->currentText(), "Lieferschein");
    EXPECT_FALSE(f.ComboABRG->isEnabled());
    EXPECT_EQ(f.KDName->text(), ls.KDName);
    EXPECT_EQ(f.zeileninhalt(0), ls.Zeilen[0]);
    EXPECT_EQ(f.Betrag->text(), ls.Betrag);
    EXPECT_FALSE(f.GespeicherterBelegKommt());
}

// Three rows, three outcomes: a draft is refused, an entry of the program itself is refused, and a
// real offer is loaded once the editor is free.
TEST_F(SuchfensterTest, BearbeitenLehntInterneZeilenAbUndWartetAufOffenenEditor) {
    belege::Belegdatensatz ab = bsp::belegdatensatz(bsp::angebot(), Belegtyp::Angebot);
    // The name shares the word "Belegwerk" with the internal row added below, so a check that went
    // by that word alone would turn this customer's offer away.
    ab.KDName = "Belegwerk Freunde e.V.";
    bsp::tabelleSchreiben(dataDir(), Belegtyp::Angebot, {ab});
    const QString text = readText(dataDir() + "Angebotedb.dbf");
    // The table is written first and then wrapped in two handmade lines, which fixes the rows: 0
    // is the draft, 1 the real offer, 2 the internal entry. The text in the middle has to keep its
    // closing line break, or the last two lines would run together and the count of three would
    // fail.
    writeText(dataDir() + "Angebotedb.dbf",
              "'short','0151/2026','Entwurf','15.06.2026','Huber AG\r\n" + text +
                  "'short','0100/2026','01.01.2026','','Datenbank Nummernupdate - Belegwerk-System\r\n");
    auto& s = suchen([](ABRGsuche& f) { return f.AngeboteButton.data(); });
    ASSERT_EQ(s.Suchergebnis->topLevelItemCount(), 3);
    waehlen(s, 0);
    EXPECT_TRUE(s.Command5->isVisible());
    dialogs().expectMsgBox("Entwürfe müssen direkt über das Kontroll - Center aufgerufen werden!");
    s.Command2_Click();
    waehlen(s, 2);
    dialogs().expectMsgBox("Dies ist ein Programminterner Eintrag");
    s.Command2_Click();
    EXPECT_TRUE(s.isVisible());

    // A customer whose name holds the program's name is a document: with the editor open the
    // search waits, then it loads.
    oeffnen();
    // Row 1 stays selected after the refusal, so once the editor is unloaded the same button loads
    // it without another click on the list.
    waehlen(s, 1);
    dialogs().expectMsgBox("Das Fenster zum Belege schreiben ist bereits geöffnet!");
    s.Command2_Click();
    EXPECT_TRUE(s.isVisible());
    forms::unload<ABRGForm>();
    s.Command2_Click();
    auto& f = forms::get<ABRGForm>();
    EXPECT_EQ(f.KDName->text(), "Belegwerk Freunde e.V.");
    EXPECT_EQ(f.ABRGNR->text(), ab.ABRGNR);
    // A stored offer opens with ABübernahme set and with Command5 instead of Command3. The test of
    // the editor's commands shows Command3 opening an offer for changes, after which both buttons
    // are gone.
    EXPECT_TRUE(f.ABübernahme);
    EXPECT_TRUE(f.Command5->isVisible());
    EXPECT_FALSE(f.Command3->isVisible());
}

// The three names are out of alphabetical order while the numbers ascend, so sorting by name
// visibly changes the order of the rows.
TEST_F(SuchfensterTest, KopfklickSortiertEnterSuchtUndDieArtLeertDieListe) {
    QList<belege::Belegdatensatz> saetze;
    for (const auto& [nr, name] :
         {std::pair{"0150/2026", "Huber AG"}, {"0151/2026", "Albers KG"}, {"0152/2026", "Maier GmbH"}}) {
        belege::Belegdatensatz rg = bsp::belegdatensatz(bsp::rechnung(), Belegtyp::Rechnung);
        rg.ABRGNR = nr;
        rg.KDName = name;
        saetze << rg;
    }
    bsp::tabelleSchreiben(dataDir(), Belegtyp::Rechnung, saetze);
    auto& s = suchen();
    ASSERT_EQ(s.Suchergebnis->topLevelItemCount(), 3);
    // Reads one column from top to bottom as the list stands at that moment, so the result shows
    // both which rows are there and how they are sorted.
    const auto spalte = [&s](int k) {
        QStringList t;
        for (int i = 0; i < s.Suchergebnis->topLevelItemCount(); ++i)
            t << s.Suchergebnis->topLevelItem(i)->text(k);
        return t;
    };
    // A click on a column header sorts by it, ascending, then descending.
    QHeaderView* kopf = s.Suchergebnis->header();
    const auto kopfKlick = [&](int k) {
        // A real mouse click goes to the header's viewport, because that is the widget that
        // receives it. The section position is in viewport coordinates, so it stays right when the
        // list is scrolled sideways.
        QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {},
                          QPoint(kopf->sectionViewportPosition(k) + 4, kopf->height() / 2));
    };
    kopfKlick(2);
    EXPECT_EQ(spalte(2), QStringList({"Albers KG", "Huber AG", "Maier GmbH"}));
    kopfKlick(2);
    EXPECT_EQ(spalte(2), QStringList({"Maier GmbH", "Huber AG", "Albers KG"}));

    // Enter in a search box searches; a list left sorted ascending sorts the new rows.
    kopfKlick(0);
    s.Suchtext->setText("a");
    QTest::keyClick(s.Suchtext, Qt::Key_Return);
    EXPECT_EQ(s.statusText(), "Suche beendet!");
    // The search empties its box when it is done. The next search therefore goes by the number
    // alone, and "0151" finds just 0151/2026, the row of Albers KG.
    EXPECT_TRUE(s.Suchtext->text().isEmpty());
    EXPECT_EQ(spalte(0), QStringList({"0150/2026", "0151/2026", "0152/2026"}));
    s.ABRGnummer->setText("0151");
    QTest::keyClick(s.ABRGnummer, Qt::Key_Return);
    EXPECT_EQ(spalte(2), QStringList({"Albers KG"}));

    // Another kind empties the list.
    s.AngeboteButton->click();
    EXPECT_EQ(s.Suchergebnis->topLevelItemCount(), 0);
}

// Takes one saved invoice through the states its preview can meet: no page file, matching pages,
// and pages that belong to a different record line.
TEST_F(SuchfensterTest, VorschauUndNachdruck) {
    belege::Belegdatensatz rg = bsp::belegdatensatz(bsp::rechnung(), Belegtyp::Rechnung);
    bsp::tabelleSchreiben(dataDir(), Belegtyp::Rechnung, {rg});
    auto& s = suchen();
    waehlen(s, 0);
    s.Suchergebnis_DblClick();
    auto& v = forms::get<ABRGvorschau>();
    ASSERT_TRUE(v.isVisible());
    EXPECT_EQ(v.VorschauBeleg, "RG0150/2026");
    EXPECT_EQ(v.KDName, rg.KDName);
    EXPECT_TRUE(v.ABRGtext->text().contains("Rechnung - Nr: 0150/2026"));
    EXPECT_EQ(v.Artikel->topLevelItemCount(), int(rg.Zeilen.size()));
    // The preview opened from the search offers printing through Command1. Opened from the editor
    // it hides that button, as the test of the editor's commands checks.
    EXPECT_FALSE(v.Command4->isVisible());
    EXPECT_TRUE(v.Command1->isVisible());

    // No saved page: the button goes.
    dialogs().expectMsgBox("Es wurde kein Word-Dokument im Belegeordner gefunden!");
    v.Command1_Click();
    EXPECT_FALSE(v.Command1->isEnabled());
    EXPECT_EQ(v.statusText(), "Kein Word-Dokument gefunden. Druckvorgang abgebrochen!");

    // Two pages, printed in page order as two sets.
    writeText(B::RGPath + "RG0150-2026_Huber AG_Seite2.doc", "x");
    writeText(B::RGPath + "RG0150-2026_Huber AG_Seite1.doc", "x");
    // With Sortieren set, two copies of two pages come out as sets, 1, 2, 1, 2, and not as 1, 1,
    // 2, 2.
    B::Sortieren = true;
    // The preview is opened again so that it finds the new pages; the missing document had
    // disabled its print button.
    s.Command4_Click();
    auto& v2 = forms::get<ABRGvorschau>();
    ASSERT_TRUE(v2.Command1->isEnabled());
    platform::PrintChoice wahl;
    wahl.accepted = true;
    wahl.copies = 2;
    dialogs().expectPrintDialog(wahl);
    auto& word = testsupport::recordingWord();
    // The recorder may already hold documents, so the test compares against the count taken before
    // the print. Two pages times two copies make four more.
    const size_t vorher = word.documents().size();
    v2.Command1_Click();
    ASSERT_EQ(word.documents().size(), vorher + 4);
    QStringList seiten;
    // The last ten characters are just the page part, for example "Seite1.doc".
    for (size_t i = vorher; i < word.documents().size(); ++i)
        seiten << QFileInfo(word.documents()[i].path).fileName().right(10);
    EXPECT_EQ(seiten, QStringList({"Seite1.doc", "Seite2.doc", "Seite1.doc", "Seite2.doc"}));
    EXPECT_EQ(v2.statusText(), "Druckvorgang abgeschlossen.");
    // The key now carries a dash, as in the names of the page files, where it had a slash when the
    // preview first opened.
    EXPECT_EQ(v2.VorschauBeleg, "RG0150-2026");

    // The program's register says its pages were made from another record line (a version a
    // backup played back voided): nothing is printed, the reason is told, the button goes.
    ASSERT_TRUE(
        belege::RegisterSchreiben(Belegtyp::Rechnung, "0150/2026",
                                  {belege::Satzabdruck("'1','0150/2026','anders"),
                                   {"RG0150-2026_Huber AG_Seite1.doc", "RG0150-2026_Huber AG_Seite2.doc"}}));
    dialogs().expectMsgBox("Die Belegdateien gehören nicht zu dem Beleg RG0150-2026, wie er jetzt "
                           "gespeichert ist");
    const size_t davor = word.documents().size();
    v2.Command1->click();
    // Nothing pending means the announced message really came up. Without this check a silent
    // refusal would look the same, since the document count stays unchanged either way.
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(word.documents().size(), davor);
    EXPECT_FALSE(v2.Command1->isEnabled());
    EXPECT_EQ(v2.statusText(),
              "Kein Word-Dokument des gespeicherten Belegs gefunden. Druckvorgang abgebrochen!");
}

// The preview's "Beleg drucken" pressed while a mail merge makes a letter prints the document
// with the program's Word control at once.
TEST_F(SuchfensterTest, NachdruckWaehrendEinesSeriendrucks) {
    bsp::tabelleSchreiben(dataDir(), Belegtyp::Rechnung,
                          {bsp::belegdatensatz(bsp::rechnung(), Belegtyp::Rechnung)});
    // The page has to be on disk before the preview opens, so that printing is possible when the
    // merge is running.
    writeText(B::RGPath + "RG0150-2026_Huber AG_Seite1.doc", "x");
    auto& s = suchen();
    waehlen(s, 0);
    s.Suchergebnis_DblClick();
    auto& v = forms::get<ABRGvorschau>();
    ASSERT_TRUE(v.Command1->isEnabled());
    // The whole reprint happens inside the callback, while the letter is being made. Checking
    // after the merge would not show whether the print had waited for it to end.
    testsupport::waehrendEinesSerienbriefs([&] {
        platform::PrintChoice wahl;
        wahl.accepted = true;
        dialogs().expectPrintDialog(wahl);
        QTest::mouseClick(v.Command1, Qt::LeftButton);
        const auto& word = testsupport::recordingWord();
        // The reprint is the only document in this recorder, so the letter in progress is not
        // mixed up with it.
        ASSERT_EQ(word.documents().size(), 1u);
        EXPECT_EQ(QFileInfo(word.documents()[0].path).fileName(), "RG0150-2026_Huber AG_Seite1.doc");
        EXPECT_EQ(word.documents()[0].prints.size(), 1u);
        EXPECT_EQ(v.statusText(), "Druckvorgang abgeschlossen.");
    });
}

// Covers what the editor does with an offer that is closed for changes: reopen it, preview it, and
// turn it into an offer for another customer.
TEST_F(SuchfensterTest, EditorBefehleNachbearbeitenNeuerKundeVorschau) {
    auto& f = oeffnen();
    f.belegZeigen(bsp::angebot());
    // The offer is locked with the content just read from the form, which brings the editor into
    // the state where Command3 is offered.
    f.FuerAenderungenSchliessen(f.belegAusMaske());
    ASSERT_TRUE(f.Command3->isVisible());
    f.Command3->click();
    EXPECT_TRUE(f.ABbearbeiten);
    EXPECT_TRUE(f.KDName->isEnabled());
    EXPECT_TRUE(f.S[0]->isEnabled());
    EXPECT_FALSE(f.Command3->isVisible());
    EXPECT_FALSE(f.Command5->isVisible());

    f.Command6->click();
    auto& v = forms::get<ABRGvorschau>();
    ASSERT_TRUE(v.isVisible());
    // A preview from the editor only shows the document, so the three buttons that the saved
    // document's preview can use are hidden.
    EXPECT_FALSE(v.Command1->isVisible());
    EXPECT_FALSE(v.Command3->isVisible());
    EXPECT_FALSE(v.Command4->isVisible());
    EXPECT_EQ(v.Artikel->topLevelItemCount(), 17);
    EXPECT_TRUE(v.ABRGtext->text().contains("Kundennummer: " + f.KDNr->text()));

    // This text differs from the sample, so finding it again at the end proves that the terms in
    // the form were carried over and not reloaded.
    f.Zahlungsweise->setText("Eigene Bedingungen");
    // "Nein" must leave the customer in place; only the second round, answered with yes, empties
    // the name and resets the number.
    dialogs().expectMsgBox("Wollen Sie dieses Angebot an einen anderen Kunden schicken?", MsgResult::No);
    f.AngebotAnNeuenKunden();
    EXPECT_FALSE(f.KDName->text().isEmpty());
    dialogs().expectMsgBox("Wollen Sie dieses Angebot an einen anderen Kunden schicken?", MsgResult::Yes);
    f.AngebotAnNeuenKunden();
    EXPECT_TRUE(f.KDName->text().isEmpty());
    // The text is four question marks and the year. Two of the marks are escaped because two
    // question marks followed by a slash form a trigraph, which some language modes turn into a
    // backslash.
    EXPECT_EQ(f.ABRGNR->text(), "??\?\?/2026");
    EXPECT_EQ(f.ComboABRG->count(), 3);
    EXPECT_EQ(f.ComboABRG->currentIndex(), belege::kAngebot);
    EXPECT_EQ(f.Zahlungsweise->text(), "Eigene Bedingungen");
    EXPECT_FALSE(f.ABbearbeiten);
    // The lines of the offer survive the change of customer; only what belongs to the former
    // customer and number is cleared.
    EXPECT_EQ(f.zeileninhalt(0), bsp::angebot().Zeilen[0]);
}

// Covers the drafts list from the control centre, deleting from the preview, and loading a draft
// over an editor that is in use.
TEST_F(SuchfensterTest, EntwurfslisteUebernehmenUndLoeschen) {
    entwuerfeSchreiben();
    forms::get<StartForm>().Command11_Click();
    auto& d = forms::get<Entwurfdialog>();
    ASSERT_TRUE(d.isVisible());
    EXPECT_EQ(d.ComboEntwurf->count(), 2);
    // The entry is put together from the index line: key, date, name, postal code and town.
    EXPECT_EQ(d.ComboEntwurf->currentText(), "EF0001/2026 vom 10.06.2026 Huber AG, 12345 Berlin");
    EXPECT_EQ(d.Label2->text(), "2 Stück");

    // The preview keeps working on the draft it shows.
    d.VorschauButton_Click();
    auto& v = forms::get<Entwurfvorschau>();
    ASSERT_TRUE(v.isVisible());
    EXPECT_TRUE(v.Entwurftext->text().contains("Huber AG"));
    EXPECT_EQ(d.statusText(), "Vorschau");
    // The list moves on to AB0002/2026 while the preview still shows EF0001/2026. Deleting in the
    // preview must hit the draft it shows, so the checks below look at both files.
    d.ComboEntwurf->setCurrentIndex(1);
    v.Command3_Click();
    EXPECT_FALSE(forms::isLoaded<Entwurfvorschau>());
    EXPECT_FALSE(QFile::exists(dataDir() + "EF0001-2026.tmp"));
    EXPECT_TRUE(QFile::exists(dataDir() + "AB0002-2026.tmp"));
    EXPECT_EQ(d.ComboEntwurf->count(), 1);
    EXPECT_EQ(d.Label2->text(), "1 Stück");
    EXPECT_EQ(d.statusText(), "EF0001/2026 gelöscht!");

    // An editor with unsaved entries asks before it gives way.
    auto& f = oeffnen();
    // A typed name is enough to make the new document count as unsaved, which is what raises the
    // question.
    f.KDName->setText("Ungespeichert");
    dialogs().expectMsgBox("Wollen Sie ohne Speichern beenden?", MsgResult::No);
    // After "Nein" the editor keeps its entry and the drafts list stays open, so the same button
    // can be pressed again with the other answer.
    d.OKButton_Click();
    EXPECT_EQ(f.KDName->text(), "Ungespeichert");
    dialogs().expectMsgBox("Wollen Sie ohne Speichern beenden?", MsgResult::Yes);
    d.OKButton_Click();
    EXPECT_FALSE(forms::isLoaded<Entwurfdialog>());
    // The editor is fetched anew, because the one behind f gave way to the draft. The number
    // appears without its letters, 0002/2026 from the key AB0002/2026.
    auto& g = forms::get<ABRGForm>();
    ASSERT_TRUE(g.isVisible());
    EXPECT_EQ(g.KDName->text(), "Maier KG");
    EXPECT_EQ(g.ABRGNR->text(), "0002/2026");
}

TEST_F(SuchfensterTest, EntwurfLoeschenMitFrage) {
    entwuerfeSchreiben();
    auto& d = forms::get<Entwurfdialog>();
    d.Show();
    // Deleting from the list asks first, naming the selected draft. "Nein" must leave both
    // entries, which makes the following "Ja" a real test of the deletion.
    dialogs().expectMsgBox("Entwurf EF0001/2026 wirklich löschen?", MsgResult::No);
    d.Command1_Click();
    EXPECT_EQ(d.ComboEntwurf->count(), 2);
    dialogs().expectMsgBox("Entwurf EF0001/2026 wirklich löschen?", MsgResult::Yes);
    d.Command1_Click();
    EXPECT_EQ(d.ComboEntwurf->count(), 1);
    EXPECT_EQ(d.ComboEntwurf->currentText().left(11), "AB0002/2026");
    // The editor's "Beenden" takes the drafts windows along.
    auto& f = oeffnen();
    // The preview is opened just so that both drafts windows are up when the editor ends and takes
    // them along.
    d.VorschauButton_Click();
    f.Command4_Click(); // nothing typed into the new document: nothing asked
    EXPECT_FALSE(forms::isLoaded<ABRGForm>());
    EXPECT_FALSE(forms::isLoaded<Entwurfdialog>());
    EXPECT_FALSE(forms::isLoaded<Entwurfvorschau>());
}

// Another workstation saves its own draft under the key while "wirklich löschen?" is up: the
// answer was given to the draft shown, so the new one stays and the person is told.
TEST_F(SuchfensterTest, EinInzwischenNeuGespeicherterEntwurfBleibt) {
    entwuerfeSchreiben();
    auto& d = forms::get<Entwurfdialog>();
    d.Show();
    const QString datei = dataDir() + "EF0001-2026.tmp";
    const QString anderer = "Entwurf eines anderen Arbeitsplatzes\r\n";
    // The callback runs while the question is open, so the file changes after the person has seen
    // the draft but before the yes is acted on.
    dialogs().expectMsgBox("Entwurf EF0001/2026 wirklich löschen?", MsgResult::Yes,
                           [&] { writeText(datei, anderer); });
    dialogs().expectMsgBox("Der Entwurf EF0001/2026 ist inzwischen anders gespeichert");
    d.Command1->click();
    // All traces of the draft have to survive: the other workstation's text unchanged, the line in
    // the index and the entry in the list.
    EXPECT_EQ(readText(datei), anderer);
    EXPECT_TRUE(readText(dataDir() + "Entwurfdb.dbf").contains("EF0001/2026"));
    EXPECT_EQ(d.ComboEntwurf->count(), 2);
    EXPECT_NE(d.statusText(), "EF0001/2026 gelöscht!");
}

// The checks are met one after the other, and each refused input is corrected before the next
// press, so each message can only come from the fault left in place.
TEST_F(SuchfensterTest, DruckoptionenPruefen) {
    auto& b = forms::get<BelegdruckDialog>();
    b.Show();
    EXPECT_EQ(b.Combo2->currentText(), "2026");
    EXPECT_EQ(b.Combo2->count(), 21);
    EXPECT_TRUE(b.Option1->isChecked());
    dialogs().expectMsgBox("Bitte treffen Sie eine Auswahl, welche Belegart gedruckt werden soll!");
    b.OKButton_Click();
    EXPECT_FALSE(b.OKPress);
    b.GSCheck->setChecked(true);
    // The first month is later in the year than the last one, index 5 against 2, so the period
    // would end before it begins.
    b.Combo1->setCurrentIndex(5);
    b.Combo3->setCurrentIndex(2);
    dialogs().expectMsgBox("Bei der Auswahl des Zeitraumes ist das End-Datum vor dem Beginn-Datum");
    b.OKButton_Click();
    b.Zeitraum[1]->setChecked(true);
    // 2007 is not a leap year, so 29.02.2007 does not exist. The faulty field is then left with
    // its text selected, ready to be overtyped; the same day in 2008 is accepted.
    b.Datevon->setText("29.02.2007");
    b.Datebis->setText("01.03.2007");
    dialogs().expectMsgBox("ungültiges Datum entdeckt! (evt. kein Schaltjahr?)");
    b.OKButton_Click();
    EXPECT_EQ(b.Datevon->selectedText(), "29.02.2007");
    b.Datevon->setText("29.02.2008");
    b.Datebis->setText("01.03.2008");
    b.OKButton_Click();
    EXPECT_TRUE(b.OKPress);
    // Choosing a month goes back to the period by months.
    b.Combo1->setCurrentIndex(0);
    EXPECT_TRUE(b.Zeitraum[0]->isChecked());
    b.Unload();
    EXPECT_TRUE(b.CancelPress);
}

TEST_F(SuchfensterTest, ErgebnisUndZeitraumlisteDrucken) {
    belege::Belegdatensatz rg = bsp::belegdatensatz(bsp::rechnung(), Belegtyp::Rechnung);
    belege::Belegdatensatz alt = rg;
    // The second invoice is dated one day before the current year begins. The search lists both,
    // while the list by period must leave this one out.
    alt.ABRGNR = "0001/2025";
    alt.Datum = "31.12.2025";
    bsp::tabelleSchreiben(dataDir(), Belegtyp::Rechnung, {rg, alt});
    auto& s = suchen();
    ASSERT_EQ(s.Suchergebnis->topLevelItemCount(), 2);
    platform::PrintChoice wahl;
    wahl.accepted = true;
    wahl.copies = 2;
    auto& druck = testsupport::recordingPrinting();
    const size_t vorher = druck.jobs().size();
    dialogs().expectPrintDialog(wahl);
    s.aktSuchergebnis_Click();
    // Two copies are recorded as two jobs; the checks below read the last one.
    ASSERT_EQ(druck.jobs().size(), vorher + 2);
    const QStringList texte = druck.jobs().back()->texts();
    EXPECT_TRUE(texte.first().startsWith("Belegliste - Suchergebnis vom 15.06.2026, 10:00 Uhr"));
    EXPECT_TRUE(texte.contains("Rechnungen"));
    EXPECT_TRUE(texte.contains("Gesamt:"));
    // Two invoices of 34,50 each.
    ASSERT_EQ(rg.Betrag, "34,50");
    // The total is 34,50 + 34,50 = 69,00. It is compared without surrounding blanks, so any
    // padding for alignment does not matter.
    EXPECT_TRUE(
        std::any_of(texte.begin(), texte.end(), [](const QString& t) { return t.trimmed() == "69,00"; }));
    EXPECT_EQ(s.statusText(), "Suchergbnis wurde ausgedruckt.");

    // The list by period: the whole current year, invoices only.
    QTimer::singleShot(0, [] {
        // The options dialog holds up SpezDruckoption_Click until it is answered. The answer is
        // therefore queued beforehand on a timer, which fires once the dialog is processing
        // events.
        auto& d = forms::get<BelegdruckDialog>();
        // December is preset as the last month, so leaving the months alone gives the period
        // 01.01.2026 - 31.12.2026 expected in the heading.
        EXPECT_EQ(d.Combo3->currentText(), "Dezember");
        d.RGCheck->setChecked(true);
        d.OKButton->click();
    });
    wahl.copies = 1;
    dialogs().expectPrintDialog(wahl);
    s.SpezDruckoption_Click();
    EXPECT_FALSE(forms::isLoaded<BelegdruckDialog>());
    EXPECT_EQ(s.statusText(), "Belege - Liste wurde ausgedruckt.");
    const auto& job = *druck.jobs().back();
    EXPECT_EQ(job.texts().first(), "Belegliste - Suchergebnis für Zeitraum 01.01.2026 - 31.12.2026");
    EXPECT_TRUE(job.find("Rechnungen:"));
    EXPECT_TRUE(job.find("0150/2026"));
    EXPECT_FALSE(job.find("0001/2025"));
    const auto* gesamt = job.find("Gesamt:");
    ASSERT_TRUE(gesamt);
    EXPECT_NEAR(gesamt->x, 136, 0.01);
    EXPECT_TRUE(gesamt->font.bold);

    // Cancelled options print nothing and say nothing.
    const size_t jobs = druck.jobs().size();
    const QString status = s.statusText();
    // No print dialog is queued this time, because cancelling the options has to end the command
    // before a printer is chosen.
    QTimer::singleShot(0, [] { forms::get<BelegdruckDialog>().CancelButton->click(); });
    s.SpezDruckoption_Click();
    EXPECT_EQ(druck.jobs().size(), jobs);
    EXPECT_EQ(s.statusText(), status);
}

// The question about changed notes comes with the notes window in front: minimized while the
// search is the active window, it is restored, shown and active while the person answers.
TEST_F(SuchfensterTest, TheQuestionAboutChangedNotesBringsTheNotesToTheFront) {
    belege::Belegdatensatz zweites = bsp::belegdatensatz(bsp::angebot(), Belegtyp::Angebot);
    // The changed number tells the two offers apart. Written first, 0151/2026 is row 0, whose
    // notes are edited, and the sample offer is row 1.
    zweites.ABRGNR = "0151/2026";
    bsp::tabelleSchreiben(dataDir(), Belegtyp::Angebot,
                          {zweites, bsp::belegdatensatz(bsp::angebot(), Belegtyp::Angebot)});
    auto& s = suchen([](ABRGsuche& f) { return f.AngeboteButton.data(); });
    ASSERT_EQ(s.Suchergebnis->topLevelItemCount(), 2);
    waehlen(s, 0);
    s.Command5->click(); // "Notizen zum Angebot"
    auto& n = forms::get<Notizform>();
    ASSERT_TRUE(n.isVisible());
    // The text is typed key by key, as a person would, and must leave the notes marked as changed;
    // without that no question would come.
    QTest::keyClicks(n.Notiztext, "Rueckruf am Montag");
    ASSERT_TRUE(n.textGeaendert());
    n.showMinimized();
    QApplication::setActiveWindow(&s);
    // Activating a window takes effect only after events have run, so the test waits until the
    // search really is in front before it goes on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));

    // The other offer's notes: first the question about the changed ones, "Nein" keeps them.
    bool geprueft = false;
    // The checks sit in the callback because the state that matters exists only while the question
    // is open. The flag geprueft shows afterwards that they did run.
    dialogs().expectMsgBox("Text wurde verändert, wirklich abbrechen ?", MsgResult::No, [&] {
        EXPECT_TRUE(n.isVisible());
        EXPECT_FALSE(n.isMinimized());
        // Coming to the front also takes a while, so up to two seconds are allowed for the notes
        // to become the active window.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &n; }, 2000));
        geprueft = true;
    });
    waehlen(s, 1);
    s.Command5->click();
    EXPECT_TRUE(geprueft);
    ASSERT_FALSE(dialogs().boxes().empty());
    EXPECT_EQ(dialogs().boxes().back().besitzer, &n) << "the question is a dialog of the notes";
    EXPECT_TRUE(n.Notiztext->text().contains("Rueckruf am Montag"));
    // The window's own "Abbruch" asks the same question. Answered with yes, it discards the text
    // and closes the notes.
    dialogs().expectMsgBox("Text wurde verändert, wirklich abbrechen ?", MsgResult::Yes);
    n.Command2->click(); // "Abbruch"
    EXPECT_FALSE(forms::isLoaded<Notizform>());
}

// A print's progress goes to the window whose document prints: a reprint to its preview, never to
// the editor beside it with its own unsaved document; the editor's own print to the editor; a new
// document begun there starts at "Status".
TEST_F(SuchfensterTest, EinDruckstatusGehtNurAnDasFensterDessenBelegDruckt) {
    druckbereit();
    // The invoice to reprint is put in front of the lines already in the table, which stay as they
    // are. It is therefore row 0 of the search.
    QStringList zeilen = platform::splitCrLf(readText(dataDir() + "Rechnungendb.dbf"));
    zeilen.prepend(bsp::zeile(bsp::belegdatensatz(bsp::rechnung(), Belegtyp::Rechnung), Belegtyp::Rechnung));
    writeLines(dataDir() + "Rechnungendb.dbf", zeilen);
    writeText(B::RGPath + "RG0150-2026_Huber AG_Seite1.doc", "x");

    auto& f = oeffnen();
    // These entries give the editor a document of its own that can be saved and printed later in
    // the test.
    f.KDNr->setText("10001");
    f.KDName->setText("Bäckerei Sonne");
    zeile(f, 0, "2", "10,00", "Brötchen");
    auto& s = suchen();
    testsupport::klickeZeile(s.Suchergebnis, 0);
    s.Command4->click(); // "Vorschau"
    auto& v = forms::get<ABRGvorschau>();
    ASSERT_TRUE(v.isVisible());

    QStringList editor, vorschau;
    // The hook notes both status lines at the moment of printing, because the progress text is
    // replaced as soon as the print ends. The preview is read only while it is loaded.
    testsupport::recordingWord().setBeimDrucken([&] {
        editor << f.statusText();
        vorschau << (forms::isLoaded<ABRGvorschau>() ? v.statusText() : QString());
    });
    platform::PrintChoice drucker;
    drucker.accepted = true;
    dialogs().expectPrintDialog(drucker);
    v.Command1->click(); // "Beleg drucken"
    // One page was printed, so there is one entry per window: the progress text in the preview and
    // the untouched starting text in the editor.
    EXPECT_EQ(vorschau, QStringList({"Drucke RG0150-2026_Huber AG_Seite1.doc ..."}));
    EXPECT_EQ(editor, QStringList({"Status"}));
    EXPECT_EQ(v.statusText(), "Druckvorgang abgeschlossen.");
    EXPECT_EQ(f.statusText(), "Status");

    // The editor's own document: its print reports there, the preview's line stays as it was.
    editor.clear();
    vorschau.clear();
    // The question of what to print comes up inside the click on the next line, so its answer has
    // to be prepared first.
    druckwahlBeantworten(1); // "nur Rechnung drucken"
    f.Command1->click();     // "Speichern + Drucken"
    // The size is asserted first because the next check reads element 0.
    ASSERT_EQ(editor.size(), 1);
    EXPECT_TRUE(editor[0].startsWith("Drucke ")) << editor[0].toStdString();
    EXPECT_EQ(vorschau, QStringList({"Druckvorgang abgeschlossen."}));
    EXPECT_EQ(f.statusText(), "Rechnung drucken - fertig!");

    // The preview's reprint cancelled at the printer: its line says so; the editor's stays.
    platform::PrintChoice abbruch;
    abbruch.accepted = false;
    // A refused print dialog ends the reprint early. Only the preview's line may change; the
    // editor keeps the result of its own last print.
    dialogs().expectPrintDialog(abbruch);
    v.Command1->click();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(v.statusText(), "Druckvorgang abgebrochen!");
    EXPECT_EQ(f.statusText(), "Rechnung drucken - fertig!");

    // "weiterer Beleg" (the printed document loses nothing: no question): the new document does
    // not read the former one's "fertig!".
    f.Command8->click();
    EXPECT_EQ(f.statusText(), "Status");
}
