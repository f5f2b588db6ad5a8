// The supplier table, the editor's save, the search window and the hand-over of a supplier.
#include "lieferanten/lieferant.h"

#include "artikel/ui/artikelanlegen.h"
#include "common/belegwerk_ctrl.h"
#include "common/fensterschritte.h"
#include "common/tabellen.h"
#include "kunden/ui/apauswahl.h"
#include "kunden/ui/kdsuchen.h"
#include "lieferanten/lieferantenpost.h"
#include "lieferanten/ui/lfanlegen.h"
#include "lieferanten/ui/lfsuchen.h"
#include "support/beispieldaten.h"
#include "support/fixture.h"
#include "support/recording_shell.h"
#include "support/recording_word.h"
#include "support/seriendruck.h"

#include "platform/textfile.h"

#include <QFileInfo>
#include <QVBoxLayout>
#include <functional>
#include <optional>

using lieferanten::Lieferant;
using platform::MsgResult;

namespace {

// Tests count on these exact values: the search cases look for "sparkasse", "einkauf" and "zeile
// 2", the date tests expect 01.02.2020 to survive an edit, and the notes hold a CR LF so that
// storing them has a line break to encode. No contact person is set, so a supplier made here is
// handed over without the picker.
Lieferant muster(const QString& nr, const QString& name) {
    Lieferant l;
    l.LFNr = nr;
    l.LFName = name;
    l.Straße = "Hafenstraße 3";
    l.PLZ = "20095";
    l.Wohnort = "Hamburg";
    l.email = "info@nord.example";
    l.Freitext = "Zeile 1\r\nZeile 2";
    l.Anrede = "Firma";
    l.Bank = "Sparkasse";
    l.ZugName = "einkauf";
    l.ZugPW = "Geheim99";
    l.Erfassdatum = "01.02.2020";
    return l;
}

// The line exactly as the table stores it, so that tests can compare whole file contents. A record
// that can't be written marks the test as failed but doesn't stop it, because a function that
// returns a value can't use ASSERT.
QString zeile(const Lieferant& l) {
    const auto r = l.toRecord();
    EXPECT_TRUE(r.ok()) << r.error().toStdString();
    return r.line();
}

// Gives each test its own data directory, settings and window steps. The windows, Belegwerk_Ctrl
// and the steps are shared by the whole process, so whatever a test changes there has to be undone
// in TearDown.
class LieferantenTest : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        Belegwerk_Ctrl::resetAll();
        // Set after resetAll so that the reset can't touch it, and after the base SetUp, which
        // comes before any use of dataDir().
        Belegwerk_Ctrl::DBPath = dataDir();
        alteSchritte_ = common::fensterschritte();
    }
    void TearDown() override {
        // The windows go first, while the steps set by the test are still in place and the fixture
        // they point to is alive.
        forms::destroyAll();
        // auftragWartet leaves a lambda here that holds this fixture's pointer. Without putting
        // the old steps back, a later test could call into a fixture that no longer exists.
        common::fensterschritte() = alteSchritte_;
        BelegwerkTest::TearDown();
        Belegwerk_Ctrl::resetAll();
    }
    QString tabelle() { return readText(dataDir() + tabellen::Lieferanten); }
    void schreiben(const QStringList& zeilen) {
        beispiel::tabelleSchreiben(dataDir(), tabellen::Lieferanten, zeilen);
    }
    // The order window waits and records what it is handed.
    void auftragWartet() {
        common::fensterschritte().auftragWartet = [] { return true; };
        common::fensterschritte().adresseAnAuftrag = [this](const common::Adressblock& a) { auftrag = a; };
    }
    // The supplier of `nr` shown in the search window, as a click on its row leaves it.
    LFsuchen& gezeigt(const QString& nr) {
        // Works on the one shared search window, so it can be called again while that window is
        // open and keeps whatever window the search is serving. The number must already be in the
        // table, since the row is picked from the search result by its first column.
        auto& s = forms::get<LFsuchen>();
        s.Show();
        // SucheLieferant switches between two layouts, and the button's caption tells which one is
        // showing. With results on screen the first call only leads back to the search layout, and
        // the call after it does the searching.
        if (s.Command1->text() == "Neue Suche")
            s.SucheLieferant(); // back to the search layout first
        s.SucheLieferant();
        for (int i = 0; i < s.Suchergebnis->topLevelItemCount(); ++i)
            if (s.Suchergebnis->topLevelItem(i)->text(0) == nr)
                s.Suchergebnis->setCurrentItem(s.Suchergebnis->topLevelItem(i));
        // Selecting a row in code sends no click signal in Qt, so the handler is called directly
        // to load the supplier's details.
        s.Suchergebnis_Click();
        EXPECT_TRUE(s.LieferantGewaehlt);
        return s;
    }
    // Stays empty until the order window is handed an address, which lets a test tell "nothing
    // handed over" from an address with empty fields.
    std::optional<common::Adressblock> auftrag;

private:
    common::Fensterschritte alteSchritte_;
};

} // namespace

TEST(Lieferantennummer, TheHighestNumberPlusOne) {
    struct Fall {
        QStringList zeilen;
        QString nummer; // empty: refused
    };
    // An empty table, or one of empty lines only, starts at 90000. With 90000, 90007 and 90003 the
    // answer is 90007 + 1 = 90008. One unreadable number refuses the whole request even though
    // 90041 is readable, and after 99999 no further number is given.
    const Fall faelle[] = {
        {{}, "90000"},
        {{"", ""}, "90000"},
        {{"'90000','A'", "'90007','B'", "'90003','C'", "", ""}, "90008"}, // the largest, not the last line
        {{"'90041','A'", "'x','B'"}, ""},
        {{"'99999','A'"}, ""},
    };
    for (const Fall& f : faelle) {
        const auto n = lieferanten::lieferantendb().naechsteNummer(f.zeilen);
        EXPECT_EQ(n.nummer, f.nummer) << f.zeilen.join('|').toStdString();
        // The result has to agree with itself: a refusal carries no number, and a success always
        // has one.
        EXPECT_EQ(n.ok(), !f.nummer.isEmpty());
    }
}

TEST(LieferantRecord, ThirtyEightFieldsNotesAndSlotText) {
    const Lieferant l = muster("90001", "Nord Metall");
    const QString z = zeile(l);
    EXPECT_EQ(common::fieldCount(z), 38);
    // The CR LF in the notes is stored as a marker, because a real line break would cut the record
    // into two table lines.
    EXPECT_TRUE(z.contains("Zeile 1*__*Zeile 2"));
    const Lieferant zurueck = Lieferant::fromLine(z);
    // feld counts from 1 to 38. Comparing by number covers the whole record, so two fields swapped
    // between writing and reading show up with their position.
    for (int n = 1; n <= 38; ++n)
        EXPECT_EQ(zurueck.feld(n), l.feld(n)) << n;
    EXPECT_EQ(l.slottext(), "90001 Nord Metall Hamburg");
    Lieferant ohneOrt = l;
    // Empty parts keep their separating blanks: "90001", a blank, no name, a blank, no place gives
    // "90001" with two blanks behind it.
    ohneOrt.LFName.clear();
    ohneOrt.Wohnort.clear();
    EXPECT_EQ(ohneOrt.slottext(), "90001  ");
    Lieferant kaputt = l;
    // The value contains the very characters that separate two fields. Written as it is, it would
    // be read back as two fields and shift all that follow, so the record is refused.
    kaputt.Bank = "a','b";
    EXPECT_FALSE(kaputt.toRecord().ok());
}

TEST_F(LieferantenTest, AddingAppendsWithItsOwnLineBreakAndDate) {
    // A table written by other means without its last CR LF.
    writeText(dataDir() + tabellen::Lieferanten, zeile(muster("90005", "Alt")));
    // A new supplier carries the placeholder "LFNr" instead of a number. anlegen writes the number
    // and the date it chose back into this object, here 90005 + 1 = 90006 and the day passed in,
    // not the 01.02.2020 the object came with.
    Lieferant neu = muster("LFNr", "Neu");
    const auto r = lieferanten::lieferantendb().anlegen(dataDir(), neu, QDate(2026, 6, 15));
    ASSERT_TRUE(r.geschrieben) << r.fehler.toStdString();
    EXPECT_EQ(neu.LFNr, "90006");
    EXPECT_EQ(neu.Erfassdatum, "15.06.2026");
    // The missing line break is added before the new record; otherwise both suppliers would run
    // together on one line. neu already holds its number and date here, so zeile(neu) is the
    // stored form.
    EXPECT_EQ(tabelle(), zeile(muster("90005", "Alt")) + "\r\n" + zeile(neu) + "\r\n");
}

TEST_F(LieferantenTest, ReplacingKeepsTheDateAndAddsAnEmptyLine) {
    schreiben({zeile(muster("90000", "A")), zeile(muster("90001", "B"))});
    Lieferant b = muster("90001", "B neu");
    // A date that can't be real shows which one wins: the stored 01.02.2020 is kept and the one in
    // the passed supplier is ignored.
    b.Erfassdatum = "99.99.9999";
    ASSERT_TRUE(lieferanten::lieferantendb().ersetzen(dataDir(), b).geschrieben);
    b.Erfassdatum = "01.02.2020";
    EXPECT_EQ(tabelle(), zeile(muster("90000", "A")) + "\r\n" + zeile(b) + "\r\n\r\n");

    const QString vorher = tabelle();
    // Replacing never turns into adding. An unknown number gives an error text and leaves the file
    // as it was, byte for byte.
    const auto fehlt = lieferanten::lieferantendb().ersetzen(dataDir(), muster("90009", "X"));
    EXPECT_FALSE(fehlt.geschrieben);
    EXPECT_FALSE(fehlt.fehler.isEmpty());
    EXPECT_EQ(tabelle(), vorher);
}

TEST_F(LieferantenTest, DeletingDropsEveryLineOfTheNumberAndTheEmptyLines) {
    schreiben(
        {zeile(muster("90000", "A")), "", zeile(muster("90001", "B")), zeile(muster("90001", "B2")), ""});
    const auto r = lieferanten::lieferantendb().loeschen(dataDir(), "90001");
    EXPECT_TRUE(r.geschrieben);
    // Only the two lines of 90001 are counted. The empty lines vanish from the file as well but
    // don't add to the number.
    EXPECT_EQ(r.entfernt, 2);
    EXPECT_EQ(tabelle(), zeile(muster("90000", "A")) + "\r\n");
}

TEST(LieferantSuche, WholeLineWithoutThePassword) {
    const QStringList zeilen{zeile(muster("90000", "Nord Metall")), "", zeile(muster("90001", "Süd Holz"))};
    struct Fall {
        QString text;
        int treffer;
    };
    // The search ignores case, umlauts included, and looks at the stored line itself, so even the
    // field separator "','" matches. An empty text finds both suppliers but not the empty line
    // between them.
    const Fall faelle[] = {
        {"", 2},        {"METALL", 1},    {"süd", 1},    {"zeile 2", 2}, // the notes count
        {"','", 2},     {"sparkasse", 2}, {"geheim", 0},                 // the password never matches
        {"einkauf", 2}, {"nichts", 0},
    };
    // The table's bytes are Windows-1252, so the umlaut in "Süd" is a single byte here. This
    // second search works on the bytes instead of on decoded lines, and the two must give the same
    // number of hits for every case.
    const QByteArray bytes = platform::encode1252(zeilen.join("\r\n") + "\r\n");
    for (const Fall& f : faelle) {
        EXPECT_EQ(lieferanten::sucheLieferanten(zeilen, f.text).size(), f.treffer) << f.text.toStdString();
        // The window's search over the stored bytes finds the same rows.
        const auto rows = lieferanten::sucheLieferantenZeilen(bytes, f.text);
        ASSERT_EQ(int(rows.size()), f.treffer) << f.text.toStdString();
        for (const QStringList& r : rows)
            EXPECT_TRUE(r.value(1) == "Nord Metall" || r.value(1) == "Süd Holz");
    }
}

TEST(LieferantDatenblatt, SupplierWordsAndThePasswordOnlyWhenConfirmed) {
    const Lieferant l = muster("90000", "Nord");
    const auto w = lieferanten::datenblattWerte(l);
    EXPECT_EQ(w[0], (std::pair<QString, QString>{"<<Kundeninformationen>>", "Lieferanteninformationen"}));
    EXPECT_EQ(w[1].second, "Lieferant");
    EXPECT_EQ(w[2].second, "Lieferanten");
    EXPECT_EQ(w[3].second, "90000");
    const auto ohne = lieferanten::lieferantenzeilen(l, false);
    // Stops the test if the count is wrong, since the checks below index up to entry 6.
    ASSERT_EQ(ohne.size(), 7u);
    EXPECT_EQ(ohne[0], (std::pair<QString, QString>{"<<Bank>>", "Bank: Sparkasse"}));
    // muster sets no BLZ: an empty field still gets its line with the label, so the placeholder in
    // the data sheet is always replaced. The unconfirmed password is treated the same way, label
    // without value.
    EXPECT_EQ(ohne[2].second, "BLZ: ");
    EXPECT_EQ(ohne[6], (std::pair<QString, QString>{"<<ZugPW>>", "Zugangspasswort: "}));
    EXPECT_EQ(lieferanten::lieferantenzeilen(l, true)[6].second, "Zugangspasswort: Geheim99");
}

TEST_F(LieferantenTest, EditorKeepsTheNumberOfTheSupplierItSaved) {
    ASSERT_TRUE(LFanlegen::NeuenLieferantenAnlegen());
    auto& ed = forms::get<LFanlegen>();
    EXPECT_EQ(ed.LFNr->text(), "LFNr");
    EXPECT_EQ(ed.ZugPW->echoMode(), QLineEdit::Password);
    // Saving an untouched form must neither use up a number nor create the table file.
    ed.Command1_Click();
    EXPECT_EQ(ed.statusText(), "Keine Änderung feststellbar. Nichts gespeichert!");
    EXPECT_FALSE(QFile::exists(dataDir() + tabellen::Lieferanten));

    ed.LFName->setText("Nord Metall");
    ed.Command1_Click();
    EXPECT_EQ(ed.LFNr->text(), "90000");
    EXPECT_EQ(ed.statusText(), "Nord Metall / LFNr. 90000 gespeichert!");
    // The search window searching meanwhile changes nothing: a further save replaces it.
    auto& suche = forms::get<LFsuchen>();
    suche.Show();
    suche.Command1->click();
    EXPECT_EQ(ed.gespeicherteNummer(), "90000");
    ed.Tel->setText("123");
    ed.Command1_Click();
    EXPECT_EQ(ed.statusText(), "Änderungen des Lieferanten Nord Metall / LFNr. 90000 gespeichert!");
    const QStringList zeilen = lieferanten::lieferantendb().zeilen(dataDir());
    // Replacing leaves an empty line at the end of the table, so only lines that begin with a
    // quoted 9 are counted. One such line means the second save replaced the first record instead
    // of adding 90001.
    EXPECT_EQ(zeilen.filter(QRegularExpression("^'9")).size(), 1);
    EXPECT_EQ(lieferanten::findeLieferant(zeilen, "90000")->Tel, "123");
}

TEST_F(LieferantenTest, SaveAndNewNeedsASalutation) {
    ASSERT_TRUE(LFanlegen::NeuenLieferantenAnlegen());
    auto& ed = forms::get<LFanlegen>();
    ed.LFName->setText("Nord");
    // The name was changed, but without a salutation the save is turned down with the same status
    // text as an untouched form. The form isn't cleared, so the typed name is still there for the
    // second try.
    ed.Command3_Click();
    EXPECT_EQ(ed.statusText(), "Keine Änderung feststellbar. Nichts gespeichert!");
    EXPECT_EQ(ed.LFName->text(), "Nord");
    ed.Anrede->setText("Firma");
    ed.Command3_Click();
    EXPECT_EQ(ed.statusText(), "Status");
    // After a successful save the form is back at its placeholder texts and counts as unedited,
    // ready for the next supplier. The saved one is found in the table only.
    EXPECT_EQ(ed.LFName->text(), "Firmenname");
    EXPECT_EQ(ed.LFNr->text(), "LFNr");
    EXPECT_FALSE(ed.bearbeitet);
    ASSERT_TRUE(lieferanten::findeLieferant(lieferanten::lieferantendb().zeilen(dataDir()), "90000"));
}

TEST_F(LieferantenTest, EditFromTheSearchReplacesTheShownSupplier) {
    schreiben({zeile(muster("90000", "Nord")), zeile(muster("90001", "Süd"))});
    auto& s = gezeigt("90001");
    EXPECT_EQ(s.statusText(), "Lieferant angelegt am: 01.02.2020");
    EXPECT_EQ(s.Freitext->toPlainText(), "Zeile 1\nZeile 2");
    EXPECT_TRUE(s.AP1->isVisible() == false);
    s.Command4_Click();
    auto& ed = forms::get<LFanlegen>();
    // Filling the form from the stored supplier must not count as an edit, or closing it straight
    // away would ask about saving.
    EXPECT_FALSE(ed.bearbeitet);
    EXPECT_EQ(ed.ZugPW->text(), "Geheim99");
    ed.Straße->setText("Neue Straße 1");
    // "No" to closing without saving means that the entries are saved before the window closes.
    // The answer has to be queued before the click, because the box is asked for during the click.
    dialogs().expectMsgBox("Ohne speichern beenden?", MsgResult::No);
    ed.Command2_Click();
    EXPECT_FALSE(ed.isFormLoaded());
    const auto l = lieferanten::findeLieferant(lieferanten::lieferantendb().zeilen(dataDir()), "90001");
    EXPECT_EQ(l->Straße, "Neue Straße 1");
    EXPECT_EQ(l->Erfassdatum, "01.02.2020");
}

TEST_F(LieferantenTest, DeleteAsksAndListsTheRest) {
    schreiben({zeile(muster("90000", "Nord")), "", zeile(muster("90001", "Süd"))});
    auto& s = gezeigt("90000");
    dialogs().expectMsgBox("Lieferant Nord mit der LieferantenNr. 90000 wirklich löschen?", MsgResult::No);
    s.LFkill_Click();
    // Declining also drops the selection, which is why the next call has nothing to delete and the
    // supplier must be picked again through gezeigt.
    EXPECT_FALSE(s.LieferantGewaehlt);
    s.LFkill_Click(); // nothing chosen: no question
    auto& s2 = gezeigt("90000");
    dialogs().expectMsgBox("wirklich löschen?", MsgResult::Yes);
    s2.LFkill_Click();
    EXPECT_EQ(s2.statusText(), "Lieferant ordnungsgemäß gelöscht!");
    ASSERT_EQ(s2.Suchergebnis->topLevelItemCount(), 1);
    EXPECT_EQ(s2.Suchergebnis->topLevelItem(0)->text(1), "Süd");
    EXPECT_EQ(tabelle(), zeile(muster("90001", "Süd")) + "\r\n");
}

TEST_F(LieferantenTest, HandOverFillsWaitingSlotsAndTheOrder) {
    schreiben({zeile(muster("90000", "Nord"))});
    auto& art = forms::get<Artikelanlegen>();
    art.Show();
    // Sets the wait directly instead of through the slot's button, so the search isn't tied to the
    // article editor. The supplier then goes to every window that waits, the slot and the order
    // alike.
    art.LFübernahme2 = true;
    auftragWartet();
    auto& s = gezeigt("90000");
    s.Suchergebnis_DblClick();
    EXPECT_EQ(art.Lieferant2->text(), "90000 Nord Hamburg");
    EXPECT_FALSE(art.LFübernahme1 || art.LFübernahme2 || art.LFübernahme3);
    ASSERT_TRUE(auftrag);
    EXPECT_EQ(auftrag->KDNr, "90000");
    EXPECT_EQ(auftrag->KDName, "Nord");
    EXPECT_EQ(auftrag->Ansprechpartner, "");
    EXPECT_EQ(auftrag->email, "info@nord.example");
    EXPECT_FALSE(forms::isLoaded<LFsuchen>());
}

TEST_F(LieferantenTest, NothingWaitingLeavesTheSearchAsItIs) {
    schreiben({zeile(muster("90000", "Nord"))});
    auto& s = gezeigt("90000");
    // No slot waits and auftragWartet wasn't called, so there is no receiver. The window must then
    // stay open with its selection instead of closing as after a hand-over.
    s.Command3_Click();
    EXPECT_TRUE(s.isFormLoaded());
    EXPECT_TRUE(s.LieferantGewaehlt);
}

// The letter to a supplier is made with the program's Word control while a mail merge makes one.
TEST_F(LieferantenTest, ALetterIsMadeWhileAMailMergeMakesOne) {
    schreiben({zeile(muster("90000", "Nord Metall"))});
    // The checks run inside the callback, while the mail merge is still under way. A letter that
    // was held back until the merge had ended would leave the document list empty here.
    testsupport::waehrendEinesSerienbriefs([&] {
        gezeigt("90000").kein_Ansprechpartner->trigger();
        const auto& docs = testsupport::recordingWord().documents();
        ASSERT_EQ(docs.size(), 1u);
        EXPECT_EQ(QFileInfo(docs[0].path).fileName(), "Briefvorlage.dot");
        EXPECT_EQ(docs[0].field("Ansprechpartner"), "Nord Metall"); // a letter without a contact person
        EXPECT_EQ(docs[0].shows, 1);
    });
}

TEST_F(LieferantenTest, ContactPersonsGoThroughThePickerWhichLeavesTheCustomerWindows) {
    Lieferant l = muster("90000", "Nord");
    l.Ansprechpartner2 = "Frau Weber";
    l.APemail2 = "weber@nord.example";
    schreiben({zeile(l)});
    auftragWartet();
    // Opened only to be found still loaded at the end: the picker is shared with the customer
    // windows and must not close them when it serves a supplier.
    forms::get<KDsuchen>().Show();
    gezeigt("90000").Command3_Click();
    // With a contact person on record the hand-over is put off: the order gets nothing until the
    // picker is confirmed.
    EXPECT_FALSE(auftrag);
    auto& p = forms::get<APAuswahl>();
    ASSERT_TRUE(p.isVisible());
    ASSERT_EQ(p.ComboAnsprechpartner->count(), 6);
    // The first contact is empty but keeps its place in the list, so the entry's index equals the
    // contact's number and index 2 is Ansprechpartner2.
    EXPECT_EQ(p.ComboAnsprechpartner->itemText(1), "");
    EXPECT_EQ(p.ComboAnsprechpartner->itemText(2), "Frau Weber");
    p.ComboAnsprechpartner->setCurrentIndex(2);
    dialogs().expectMsgBox("Soll die Email des Ansprechparnters", MsgResult::Yes);
    p.OKButton_Click();
    ASSERT_TRUE(auftrag);
    EXPECT_EQ(auftrag->KDNr, "90000");
    EXPECT_EQ(auftrag->Ansprechpartner, "Frau Weber");
    EXPECT_EQ(auftrag->email, "weber@nord.example");
    EXPECT_TRUE(forms::isLoaded<KDsuchen>()); // the picker served a supplier, not a customer
}

TEST_F(LieferantenTest, EditorSaveAndHandOverCarriesTheNewNumber) {
    auto& art = forms::get<Artikelanlegen>();
    art.Show();
    art.LFübernahme1 = true;
    ASSERT_TRUE(LFanlegen::NeuenLieferantenAnlegen());
    auto& ed = forms::get<LFanlegen>();
    ed.LFName->setText("Nord");
    ed.Wohnort->setText("Kiel");
    // The save comes before the hand-over, as the number only exists once the supplier is stored.
    // The slot therefore reads "90000 Nord Kiel" and not the placeholder "LFNr".
    ed.SpÜbernahme_Click();
    EXPECT_EQ(art.Lieferant1->text(), "90000 Nord Kiel");
    EXPECT_FALSE(ed.isFormLoaded());
}

TEST_F(LieferantenTest, ClosingTheSupplierWindowsClearsStaleSlotFlags) {
    auto& art = forms::get<Artikelanlegen>();
    art.Show();
    art.Command3_Click(); // slot 3 opens the search
    EXPECT_TRUE(art.LFübernahme3);
    EXPECT_TRUE(forms::isVisible<LFsuchen>());
    // A second slot can't ask while the search is open. The request is answered with this message
    // and slot 1 is not marked as waiting, so the search still belongs to slot 3.
    dialogs().expectMsgBox("Das Fenster zum Lieferanten suchen ist bereits geöffnet!");
    art.Command1_Click();
    EXPECT_FALSE(art.LFübernahme1);
    // "Neu anlegen" hands the wait on to the editor; closing the editor ends it.
    forms::get<LFsuchen>().LFneu_Click();
    EXPECT_TRUE(art.LFübernahme3);
    forms::get<LFanlegen>().Command2_Click();
    EXPECT_FALSE(art.LFübernahme3);
    // Closing the article editor ends its waits as well.
    art.LFübernahme2 = true;
    art.Unload();
    EXPECT_FALSE(art.LFübernahme2);
}

TEST_F(LieferantenTest, ASecondNewSupplierWaitsUntilTheEditorIsClosed) {
    ASSERT_TRUE(LFanlegen::NeuenLieferantenAnlegen());
    forms::get<LFanlegen>().LFName->setText("ungespeichert");
    dialogs().expectMsgBox("Das Fenster um Lieferanten neu anzulegen ist bereits geöffnet!");
    // The caller learns from the return value that no new form was started; the open one keeps its
    // unsaved name.
    EXPECT_FALSE(LFanlegen::NeuenLieferantenAnlegen());
    EXPECT_EQ(forms::get<LFanlegen>().LFName->text(), "ungespeichert");
}

// Opened by the article editor's slot "...": the supplier goes into that slot, not into an order
// window that waits as well.
TEST_F(LieferantenTest, TheSearchHandsTheSupplierOnlyToTheWindowItWasOpenedFor) {
    schreiben({zeile(muster("90000", "Nord"))});
    auto& art = forms::get<Artikelanlegen>();
    art.Show();
    auftragWartet();
    // The click ties the search to the article editor, unlike a flag set by hand. gezeigt below
    // reuses this same window, so the tie is still there when the supplier is handed over.
    art.Command2->click();
    ASSERT_TRUE(forms::isVisible<LFsuchen>());
    auto& s = gezeigt("90000");
    s.Command3->click();
    EXPECT_EQ(art.Lieferant2->text(), "90000 Nord Hamburg");
    EXPECT_FALSE(auftrag.has_value()) << "the order window did not ask this search";
    EXPECT_FALSE(forms::isLoaded<LFsuchen>());
}

// The article editor's slot waits for the article it was asked for: after a command that begins a
// new article, a supplier handed to every waiting window (the control centre's new supplier)
// fills no slot of the new article.
TEST_F(LieferantenTest, ASlotWaitsOnlyForTheArticleItWasAskedFor) {
    const struct {
        const char* befehl;
        std::function<void(Artikelanlegen&)> ausloesen;
    } faelle[] = {
        {"Leere Artikelmaske", [](Artikelanlegen& a) { a.Neuanlegen->trigger(); }},
        {"Speichern u. neu anlegen", [](Artikelanlegen& a) { a.Command6->click(); }},
        {"Daten dieses Artikels übernehmen", [](Artikelanlegen& a) { a.Neu_Datenübernahme->trigger(); }},
    };
    // An article is saved only while both VAT rates are set.
    Belegwerk_Ctrl::MWSTSatz = "0,19";
    Belegwerk_Ctrl::MWSTSatz2 = "0,07";
    int nr = 0;
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.befehl);
        ASSERT_TRUE(Artikelanlegen::NeuenArtikelAnlegen());
        auto& art = forms::get<Artikelanlegen>();
        art.Kat->setText("NET");
        // Each pass saves an article of its own, 00001, 00002 and 00003, so that no pass meets the
        // number of an earlier one.
        art.ArtikelNr->setText(QString::number(++nr).rightJustified(5, '0'));
        art.Bezeichnung->setText("Kabel");
        art.Command5->click(); // saved: the new-article commands ask nothing
        art.Command3->click(); // slot 3 asks for a supplier
        ASSERT_TRUE(art.LFübernahme3);
        f.ausloesen(art);
        ASSERT_TRUE(art.Kat->isEnabled()) << "a new article is shown";

        // This editor is opened for no particular window, so its supplier would go to any slot
        // still waiting. That makes a leftover wait for slot 3 visible.
        ASSERT_TRUE(LFanlegen::NeuenLieferantenAnlegen());
        auto& ed = forms::get<LFanlegen>();
        ed.LFName->setText("Nord");
        ed.Wohnort->setText("Kiel");
        ed.SpÜbernahme->trigger();
        EXPECT_EQ(art.Lieferant3->text().toStdString(), "");
        EXPECT_FALSE(art.LFübernahme3);
        EXPECT_TRUE(ed.isVisible()) << "nothing waited: the editor stays after its save";
        // Both windows must be gone before the next pass: an open editor makes
        // NeuenLieferantenAnlegen return false, and an open search turns down the slot's request.
        forms::unload<LFanlegen>();
        forms::unload<LFsuchen>();
        art.Unload();
    }
}

namespace {
// Stands in for the order window: one order at a time.
class Auftragsprobe : public forms::FormBase {
protected:
    // No controls are needed: the test uses this form only as the window that Bedienen names and
    // whose task NeueAufgabe changes.
    void buildControls() override { new QVBoxLayout(this); }
};
} // namespace

// A hand-over refused because the window the supplier window serves shows another order by now
// hands nothing over: closing that supplier window then ends the article slot's wait as any close
// without a hand-over does, and a later supplier for no one fills no slot.
TEST_F(LieferantenTest, ARefusedHandOverCountsAsNone) {
    schreiben({zeile(muster("90000", "Nord"))});
    const struct {
        const char* fall;
        std::function<void()> ablehnenUndSchliessen;
    } faelle[] = {
        {"Lieferant übernehmen",
         [this] {
             auto& s = gezeigt("90000");
             s.Command3->click();
             EXPECT_TRUE(s.isVisible());
             EXPECT_TRUE(forms::get<Artikelanlegen>().LFübernahme3) << "the wait as it was";
             s.Command2->click(); // "Abbrechen"
         }},
        {"Speichern und übernehmen",
         [this] {
             gezeigt("90000").LFneu->trigger();
             auto& ed = forms::get<LFanlegen>();
             ed.LFName->setText("Süd");
             ed.SpÜbernahme->trigger();
             EXPECT_TRUE(ed.isVisible());
             EXPECT_TRUE(forms::get<Artikelanlegen>().LFübernahme3) << "the wait as it was";
             ed.Command2->click(); // "Beenden"
         }},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        ASSERT_TRUE(Artikelanlegen::NeuenArtikelAnlegen());
        auto& art = forms::get<Artikelanlegen>();
        art.Command3->click(); // slot 3 asks for a supplier
        ASSERT_TRUE(art.LFübernahme3);
        // The order window's "Lieferant suchen" takes the search over; then it begins another order.
        auto& auftragsfenster = forms::get<Auftragsprobe>();
        auftragsfenster.Show();
        auftragWartet();
        forms::get<LFsuchen>().Show();
        // The order matters. The search is first tied to the order window's current task, and
        // NeueAufgabe then moves that window on. The other way round the search would belong to
        // the new task and the hand-over would not be refused.
        forms::get<LFsuchen>().Bedienen(&auftragsfenster);
        ASSERT_TRUE(auftragsfenster.NeueAufgabe());

        dialogs().expectMsgBox("Der Lieferant wurde nicht übernommen");
        f.ablehnenUndSchliessen();
        EXPECT_FALSE(auftrag.has_value());
        EXPECT_FALSE(art.LFübernahme3) << "closed without a hand-over";

        // The order window closes; the control centre's new supplier is handed to whoever waits.
        auftragsfenster.Unload();
        // With no order waiting, the article's slot is the only possible receiver left, so an
        // empty Lieferant3 proves that its wait has ended.
        common::fensterschritte().auftragWartet = [] { return false; };
        ASSERT_TRUE(LFanlegen::NeuenLieferantenAnlegen());
        auto& ed = forms::get<LFanlegen>();
        ed.LFName->setText("West");
        ed.SpÜbernahme->trigger();
        EXPECT_EQ(art.Lieferant3->text().toStdString(), "");
        forms::unload<LFanlegen>();
        art.Unload();
    }
}

// Another installation changed or deleted the supplier the editor shows: the save writes nothing
// over it and the typed entries stay.
// "bearbeiten" takes up the supplier as it is stored when it is pressed: the editor's own save comes
// back and the next save is no refusal.
TEST_F(LieferantenTest, BearbeitenTakesUpTheSupplierAsStoredWhenPressed) {
    schreiben({zeile(muster("90000", "Nord")), zeile(muster("90001", "Süd"))});
    auto& s = gezeigt("90001");
    s.Command4->click(); // "bearbeiten"
    auto& ed = forms::get<LFanlegen>();
    ed.Tel->setText("0711");
    ed.Command1->click(); // "Speichern"
    ASSERT_TRUE(ed.statusText().startsWith("Änderungen")) << ed.statusText().toStdString();
    ed.Command2->click(); // "Beenden"
    ASSERT_FALSE(ed.isFormLoaded());

    // No new search is made in between, so the search window last read the supplier before the
    // phone number was saved. The editor must read the table again; working from the older copy,
    // it would lose 0711 and its next save would look like a conflict.
    s.Command4->click();
    auto& wieder = forms::get<LFanlegen>();
    EXPECT_EQ(wieder.Tel->text(), "0711");
    wieder.Straße->setText("Neue Straße 1");
    wieder.Command1->click();
    EXPECT_TRUE(wieder.statusText().startsWith("Änderungen")) << wieder.statusText().toStdString();
    const auto l = lieferanten::findeLieferant(lieferanten::lieferantendb().zeilen(dataDir()), "90001");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->Tel, "0711");
    EXPECT_EQ(l->Straße, "Neue Straße 1");
    EXPECT_EQ(dialogs().pending(), 0);
}

TEST_F(LieferantenTest, ASupplierChangedOrDeletedElsewhereIsNotOverwritten) {
    const Lieferant nord = muster("90000", "Nord");
    Lieferant anderswo = muster("90001", "Süd");
    anderswo.Tel = "99999";
    const std::pair<const char*, QStringList> faelle[] = {
        {"geändert", {zeile(nord), zeile(anderswo)}},
        {"gelöscht", {zeile(nord)}},
    };
    for (const auto& [fall, danach] : faelle) {
        SCOPED_TRACE(fall);
        schreiben({zeile(nord), zeile(muster("90001", "Süd"))});
        gezeigt("90001").Command4->click(); // "bearbeiten"
        auto& ed = forms::get<LFanlegen>();
        // Rewrites the table behind the open editor, after it has taken up the supplier, as
        // another workplace would.
        schreiben(danach);
        const QString vonAnderswo = tabelle();
        ed.Straße->setText("Neue Straße 1");
        // The two cases have different messages: a line that is there but differs from what the
        // editor read, and a number that is no longer in the table.
        dialogs().expectMsgBox(QString(fall) == "geändert"
                                   ? "wurde inzwischen an einem anderen Arbeitsplatz geändert oder gelöscht."
                                   : "steht nicht (mehr) in der Lieferantendatenbank.");
        ed.Command1->click(); // "Speichern"
        EXPECT_EQ(tabelle(), vonAnderswo);
        EXPECT_EQ(ed.Straße->text(), "Neue Straße 1");
        // The refused save leaves the form marked as edited, so the typed entries still count as
        // unsaved.
        EXPECT_TRUE(ed.bearbeitet);
        EXPECT_EQ(dialogs().pending(), 0);
        // The next pass has to start with new windows, as this editor still holds unsaved entries
        // for 90001.
        forms::destroyAll();
    }
}

// The supplier's homepage button hands the address over, and says it where no program took it.
TEST_F(LieferantenTest, HomepageOhneProgrammWirdGesagt) {
    Lieferant l = muster("90000", "Nord");
    l.Homepage = "www.nord.example";
    schreiben({zeile(l)});
    auto& s = gezeigt("90000");
    s.Command11->click();
    EXPECT_EQ(testsupport::recordingShell().opened(), QStringList({"http://www.nord.example"}));
    testsupport::recordingShell().setOpenResult(false);
    dialogs().expectMsgBox("Die Homepage \"www.nord.example\" konnte nicht geöffnet werden, kein Programm "
                           "hat die Adresse übernommen:");
    s.Command11->click();
    EXPECT_EQ(testsupport::recordingShell().opened().size(), 2);
}
