// "Speichern + Drucken" in the editor: the checks, the print choice and what the editor shows
// after the run.
#include "artikel/ui/artikelanlegen.h"
#include "belege/editor/editor_fixture.h"
#include "belege/speichern/belegdatensatz.h"
#include "common/toolbase.h"
#include "common/ui/lfrgform.h"
#include "common/ui/margenrechner.h"
#include "platform/programfolder.h"
#include "support/recording_word.h"

#include <QApplication>
#include <QTimer>
#include <map>

namespace B = Belegwerk_Ctrl;
using namespace belege;
using platform::MsgButtons;
using platform::MsgResult;

static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

QString nummernsatz(const QString& nummer) {
    return "'short','" + nummer + "','02.01.2026 ','','Datenbank Nummernupdate - Belegwerk-System";
}

QStringList eintraege(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

} // namespace

class CommandTest : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // The default templates beside the tables.
        ASSERT_TRUE(platform::populateProgramFolder(dataDir()));
        for (Belegtyp t :
             {Belegtyp::Lieferschein, Belegtyp::Rechnung, Belegtyp::Angebot, Belegtyp::Gutschrift})
            writeLines(dataDir() + typdaten(t).tabelle, {nummernsatz("0100/2026")});
    }

    ABRGForm& beleg(int art = 0) {
        auto& f = oeffnen();
        if (art != 0)
            f.BelegartWaehlen(art);
        f.KDNr->setText("10001");
        f.KDName->setText("Bäckerei Sonne");
        zeile(f, 0, "2", "10,00", "Brötchen");
        zeile(f, 1, "1", "5,00", "Kaffee", true);
        return f;
    }
    QStringList tabelle(Belegtyp t) { return platform::splitCrLf(readText(dataDir() + typdaten(t).tabelle)); }
    void drucker() {
        platform::PrintChoice c;
        c.accepted = true;
        dialogs().expectPrintDialog(c);
    }
    // Answers the print choice with entry `index` (0..2) once the command waits for it.
    void waehlen(int index, bool ohnePreise = false) {
        QTimer::singleShot(0, [index, ohnePreise] {
            auto& lf = forms::get<LFRGForm>();
            ASSERT_TRUE(lf.isVisible());
            lf.Combo->setCurrentIndex(index);
            lf.Check1->setChecked(ohnePreise);
            lf.OKButton->click();
        });
    }
    static testsupport::RecordingWord& word() { return testsupport::recordingWord(); }
};

TEST_F(CommandTest, ANewDocumentAsksWhatToPrintAndShowsTheStoredInvoice) {
    auto& f = beleg();
    bool geprueft = false;
    QTimer::singleShot(0, [&] {
        auto& lf = forms::get<LFRGForm>();
        ASSERT_TRUE(lf.isVisible());
        EXPECT_EQ(lf.windowTitle(), "Lieferscheine / Rechnungen drucken?");
        EXPECT_EQ(eintraege(lf.Combo), QStringList({"Lieferschein und Rechnung drucken",
                                                    "nur Rechnung drucken", "nur Lieferschein drucken"}));
        EXPECT_EQ(lf.Combo->currentIndex(), 0);
        EXPECT_TRUE(lf.Combo->isEnabled());
        EXPECT_TRUE(lf.Check1->isVisible());
        EXPECT_FALSE(lf.Check1->isChecked());
        EXPECT_EQ(lf.Label2->text(), "Lieferschein ohne Preise drucken.");
        EXPECT_TRUE(lf.LFRGNr.isEmpty());
        geprueft = true;
        lf.Combo->setCurrentIndex(1);
        lf.OKButton->click();
    });
    drucker();
    f.Command1->click();
    ASSERT_TRUE(geprueft);

    EXPECT_EQ(eintraege(f.ComboABRG),
              QStringList({"Lieferschein / Rechnung", "Angebot", "Gutschrift", "Lieferschein", "Rechnung"}));
    EXPECT_EQ(f.ComboABRG->currentIndex(), 4);
    EXPECT_EQ(f.ABRGNR->text(), "0101/2026");
    EXPECT_FALSE(f.ABRGNR->isEnabled());
    EXPECT_EQ(f.statusText(), "Rechnung drucken - fertig!");
    EXPECT_EQ(f.BelegartBeimSpeichern, 0);
    EXPECT_TRUE(forms::get<LFRGForm>().LFRGNr.isEmpty());   // the posting clears the choice
    EXPECT_EQ(f.Zahlungsweise->text(), B::RGZahlungsweise); // the kind switch to 4 changes no field
    const auto satz = belegdatensatzLesen(tabelle(Belegtyp::Rechnung).front(), Belegtyp::Rechnung);
    ASSERT_TRUE(satz);
    EXPECT_EQ(satz->ABRGNR, "0101/2026");
    EXPECT_EQ(satz->Zeilenzahl(), 2);
    EXPECT_EQ(satz->Betrag, "29,15");
    EXPECT_EQ(tabelle(Belegtyp::Lieferschein).size(), 2); // untouched
    ASSERT_EQ(word().documents().size(), 1u);
    EXPECT_EQ(word().documents()[0].field("Rechnungsnummer"), "0101/2026");
}

TEST_F(CommandTest, ASecondClickWhileTheChoiceIsOpenDoesNothingAndChangedRowsCount) {
    auto& f = beleg();
    QTimer::singleShot(0, [&] {
        f.Command1_Click();      // returns at once: the choice is still open
        f.S[0]->setText("3");    // typed while the dialog was open, not yet recalculated
        f.E[2]->setText("1,00"); // a new row without quantity
        zeile(f, 3, "1", "100,00", "Nachtrag");
    });
    waehlen(1);
    drucker();
    f.Command1_Click();

    const QStringList rg = tabelle(Belegtyp::Rechnung);
    EXPECT_EQ(rg.size(), 3); // one record, the number line, the end
    const auto satz = belegdatensatzLesen(rg.front(), Belegtyp::Rechnung);
    ASSERT_TRUE(satz);
    EXPECT_EQ(satz->Zeilenzahl(), 4);
    EXPECT_EQ(satz->Zeilen[0].G, "30,00");
    EXPECT_EQ(satz->Gesamt, "135,00");
    EXPECT_EQ(f.Gesamt->text(), "135,00");
    EXPECT_EQ(word().count("OpenDocument"), 1);
}

TEST_F(CommandTest, CancellingTheChoiceStoresNothing) {
    auto& f = beleg();
    QTimer::singleShot(0, [] { forms::get<LFRGForm>().CancelButton->click(); });
    f.Command1_Click();
    EXPECT_EQ(f.statusText(), "Abbruch durch den Benutzer");
    EXPECT_EQ(tabelle(Belegtyp::Rechnung).size(), 2);
    EXPECT_EQ(tabelle(Belegtyp::Lieferschein).size(), 2);
    EXPECT_EQ(word().count("OpenDocument"), 0);
    EXPECT_EQ(f.ComboABRG->count(), 3);
}

TEST_F(CommandTest, CancellingThePrinterDialogClosesTheChoice) {
    auto& f = beleg();
    waehlen(0);
    dialogs().expectPrintDialog(platform::PrintChoice{});
    f.Command1_Click();
    EXPECT_FALSE(forms::isLoaded<LFRGForm>());
    EXPECT_EQ(forms::get<LFRGForm>().LFRGNr, "9");
    EXPECT_EQ(tabelle(Belegtyp::Rechnung).size(), 2);
    EXPECT_EQ(f.ABRGNR->text(), "\?\?\?\?/2026");
}

TEST_F(CommandTest, WithoutCustomerNumber) {
    auto& f = beleg(1);
    f.KDNr->clear();
    f.Ansprechpartner->setText("Frau Sonne");
    const std::vector<QLineEdit*> adresse{f.KDName, f.Ansprechpartner, f.Straße, f.PLZ, f.Wohnort};
    QStringList getippt;
    for (QLineEdit* e : adresse)
        getippt << e->text();
    dialogs().expectMsgBox(
        "Die Kundenadresse wurde manuell eingetragen!\nDieser Beleg kann aufgrund der fehlenden "
        "Kundennummer später nicht exakt zugeordnet werden.\nMöchten Sie die Kundenadresse aus "
        "der Kundendatenbank suchen / anlegen und übernehmen?\n(Belegdaten bleiben erhalten)",
        MsgResult::Yes);
    f.Command1_Click();
    ASSERT_FALSE(dialogs().boxes().empty());
    EXPECT_EQ(dialogs().boxes().back().title, "Kundenadresse aus Datenbank suchen und übernehmen?");
    EXPECT_EQ(dialogs().boxes().back().buttons, MsgButtons::YesNo);
    // The typed address stays until a customer is handed over.
    for (size_t i = 0; i < adresse.size(); ++i)
        EXPECT_EQ(adresse[i]->text(), getippt[int(i)]) << adresse[i]->objectName().toStdString();
    EXPECT_EQ(f.Ansprechpartner->text(), "Frau Sonne");
    EXPECT_EQ(f.B[0]->text(), "Brötchen");
    EXPECT_EQ(tabelle(Belegtyp::Angebot).size(), 2);

    // "No" stores the offer with the typed address; an offer asks no print choice.
    f.KDName->setText("Laufkunde");
    dialogs().expectMsgBox("Die Kundenadresse wurde manuell eingetragen!", MsgResult::No);
    dialogs().expectMsgBox("Soll der Gesamtbetrag des Angebotes ausgedruckt werden?", MsgResult::No);
    drucker();
    dialogs().expectMsgBox("Soll das Angebot 0101/2026 an Laufkunde", MsgResult::No); // the posting
    f.Command1_Click();
    EXPECT_FALSE(forms::isLoaded<LFRGForm>());
    const auto satz = belegdatensatzLesen(tabelle(Belegtyp::Angebot).front(), Belegtyp::Angebot);
    ASSERT_TRUE(satz);
    EXPECT_EQ(satz->KDNr, "");
    EXPECT_EQ(satz->KDName, "Laufkunde");
    EXPECT_EQ(satz->Belegart, "Angebot");
    EXPECT_EQ(f.ABRGNR->text(), "0101/2026");
    EXPECT_EQ(word().documents().at(0).field("Betrag"), ""); // printed without its total
}

TEST_F(CommandTest, ANumberOfTheWrongLengthStopsTheCommand) {
    auto& f = beleg();
    f.ABRGNR->setText("/2026");
    dialogs().expectMsgBox(
        "Rechnungsnummer weist falsches Format auf! Bitte korrigieren!\n\nFormat-Beispiel :   "
        "0150/2007");
    f.Command1_Click();
    EXPECT_FALSE(forms::isLoaded<LFRGForm>());
    EXPECT_EQ(tabelle(Belegtyp::Rechnung).size(), 2);
}

TEST_F(CommandTest, StoredDocumentsPrintAsTheirOwnKind) {
    auto& f = beleg();
    // A delivery note alone first: the box then reads "Lieferschein".
    waehlen(2);
    drucker();
    f.Command1_Click();
    ASSERT_EQ(f.ComboABRG->currentText(), "Lieferschein");
    EXPECT_EQ(f.ABRGNR->text(), "----/2026");
    EXPECT_EQ(f.LieferscheinNr->text(), "0101/2026");

    // Again: only "nur Lieferschein drucken" can be chosen; its line is replaced.
    bool geprueft = false;
    QTimer::singleShot(0, [&] {
        auto& lf = forms::get<LFRGForm>();
        EXPECT_EQ(lf.Combo->currentIndex(), 2);
        EXPECT_FALSE(lf.Combo->isEnabled());
        geprueft = true;
        lf.OKButton->click();
    });
    drucker();
    f.Command1_Click();
    EXPECT_TRUE(geprueft);
    EXPECT_EQ(f.statusText(), "Lieferschein drucken - fertig!");
    EXPECT_EQ(tabelle(Belegtyp::Lieferschein).size(), 4); // record, number line, two ends
    EXPECT_EQ(word().count("OpenDocument"), 2);
    EXPECT_TRUE(forms::get<LFRGForm>().LFRGNr.isEmpty()); // the posting clears the choice

    // A stored invoice with a choice left over from elsewhere: only the invoice. The printed
    // delivery note is opened for changes first, which its boxes then take.
    word() = testsupport::RecordingWord();
    f.Command3->click(); // "Beleg nachbearbeiten"
    f.BelegartWaehlen(4);
    f.ABRGNR->setText("0150/2026");
    writeLines(dataDir() + "Rechnungendb.dbf", {"'1','0150/2026','alt"});
    forms::get<LFRGForm>().LFRGNr = "1";
    forms::get<LFRGForm>().Hide();
    drucker();
    f.Command1_Click();
    EXPECT_FALSE(forms::get<LFRGForm>().isVisible());
    EXPECT_EQ(f.statusText(), "Rechnung drucken - fertig!");
    ASSERT_EQ(word().documents().size(), 1u);
    EXPECT_EQ(QFileInfo(word().documents()[0].path).fileName(), "Rechnungsvorlage.dot");
    EXPECT_EQ(GetField(tabelle(Belegtyp::Rechnung).front(), 2), "0150/2026");
    EXPECT_EQ(tabelle(Belegtyp::Lieferschein).size(), 4);
}

TEST_F(CommandTest, AnInvoiceTableWithoutNumberOpensTheNumberBox) {
    auto& f = beleg();
    QFile::remove(dataDir() + "Rechnungendb.dbf");
    waehlen(1);
    drucker();
    dialogs().expectMsgBox("Es wurde keine Rechnungendatenbank gefunden!");
    f.Command1_Click();
    EXPECT_EQ(f.ABRGNR->text(), "/2026");
    EXPECT_TRUE(f.ABRGNR->isEnabled());
    EXPECT_EQ(f.ComboABRG->currentIndex(), 0);

    f.ABRGNR->setText("0001/2026");
    waehlen(1);
    drucker();
    f.Command1_Click();
    EXPECT_EQ(GetField(tabelle(Belegtyp::Rechnung).front(), 2), "0001/2026");
    EXPECT_FALSE(f.ABRGNR->isEnabled());
    EXPECT_EQ(f.statusText(), "Rechnung drucken - fertig!");
}

// The print choice of "Speichern + Drucken" and the article editor's choice of a purchase price
// share one dialog: a question asked while the other waits is not asked (the person is told, and
// the window that asked reports no cancel the person never made), and each answer reaches the
// window that asked, in either order.
TEST_F(CommandTest, APrintChoiceAndAPurchasePriceChoiceEachGetTheirOwnAnswer) {
    const auto artikeleditor = [] {
        Artikelanlegen::NeuenArtikelAnlegen();
        auto& a = forms::get<Artikelanlegen>();
        a.EK1->setText("50,00");
        a.EK2->setText("60,00");
        return &a;
    };

    // The article editor asks first; "Speichern + Drucken" waits for it and saves nothing.
    auto& f = beleg();
    Artikelanlegen* a = artikeleditor();
    bool gefragt = false;
    const QStringList rechnungen = tabelle(Belegtyp::Rechnung);
    QTimer::singleShot(0, [&] {
        dialogs().expectMsgBox("Bitte EK-Preis wählen");
        f.setStatus("Bereit");
        f.Command1->click();
        EXPECT_EQ(f.statusText(), "Bereit");
        EXPECT_EQ(tabelle(Belegtyp::Rechnung), rechnungen);
        auto& lf = forms::get<LFRGForm>();
        EXPECT_EQ(lf.windowTitle(), "Bitte EK-Preis wählen");
        gefragt = true;
        lf.Combo->setCurrentIndex(0);
        lf.OKButton->click();
    });
    a->Command9->click();
    ASSERT_TRUE(gefragt);
    EXPECT_EQ(forms::get<Margenrechner>().NEK->text(), "50,00");
    EXPECT_EQ(tabelle(Belegtyp::Rechnung), rechnungen);
    EXPECT_TRUE(word().documents().empty());
    forms::unload<Margenrechner>();

    // The editor asks first; the article editor's question waits for it.
    gefragt = false;
    QTimer::singleShot(0, [&] {
        auto& lf = forms::get<LFRGForm>();
        ASSERT_TRUE(lf.isVisible());
        dialogs().expectMsgBox("Lieferscheine / Rechnungen drucken?");
        drucker(); // after the answer
        const QString status = a->statusText();
        a->Command9->click();
        EXPECT_EQ(a->statusText(), status);
        EXPECT_FALSE(forms::isVisible<Margenrechner>());
        // The document's question is still there, as it was.
        EXPECT_EQ(lf.windowTitle(), "Lieferscheine / Rechnungen drucken?");
        EXPECT_EQ(lf.Combo->itemText(1), "nur Rechnung drucken");
        EXPECT_TRUE(lf.isVisible());
        gefragt = true;
        lf.Combo->setCurrentIndex(1);
        lf.OKButton->click();
    });
    f.Command1->click();
    ASSERT_TRUE(gefragt);
    // Printed with the paper chosen for it: the invoice alone.
    ASSERT_EQ(word().documents().size(), 1u);
    EXPECT_EQ(word().documents()[0].field("Rechnungsnummer"), "0101/2026");
    EXPECT_EQ(tabelle(Belegtyp::Lieferschein).size(), 2);

    QTimer::singleShot(0, [] {
        auto& lf = forms::get<LFRGForm>();
        EXPECT_EQ(lf.windowTitle(), "Bitte EK-Preis wählen");
        lf.Combo->setCurrentIndex(1);
        lf.OKButton->click();
    });
    a->Command9->click();
    ASSERT_TRUE(forms::isVisible<Margenrechner>());
    EXPECT_EQ(forms::get<Margenrechner>().NEK->text(), "60,00");
}

// The printer dialog of "Speichern + Drucken" belongs to the editor whose document prints, also
// while another window (the article editor opened beside it) is the active one.
TEST_F(CommandTest, ThePrinterDialogBelongsToTheEditorWhoseDocumentPrints) {
    auto& f = beleg(1);
    const QStringList vorher = tabelle(Belegtyp::Angebot);
    auto& artikel = forms::get<Artikelanlegen>();
    artikel.Show();
    QApplication::setActiveWindow(&artikel);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&artikel));
    dialogs().expectMsgBox("Soll der Gesamtbetrag des Angebotes ausgedruckt werden?", MsgResult::No);
    dialogs().expectPrintDialog({}); // cancelled: nothing is stored
    f.Command1->click();
    ASSERT_EQ(dialogs().druckBesitzer().size(), 1u);
    EXPECT_EQ(dialogs().druckBesitzer().front(), &f);
    EXPECT_EQ(tabelle(Belegtyp::Angebot), vorher);
}

// The date box checks its date only once the focus leaves it. A date typed and saved at once, with
// the button pressed by key or by mouse, is refused by the command itself with the box's notice
// (told once), before anything is asked, numbered, stored or printed; the focus goes back to the
// box. A print choice that would be asked is answered (no printer is expected).
TEST_F(CommandTest, ADateThatIsNoDateIsNeitherNumberedNorStored) {
    const char* ungueltig = "ungültiges Belegdatum erkannt!\nBitte Belegdatum korrigieren!";
    const struct {
        int art;
        const char* datum;
        const char* meldung;
        bool maus; // the button pressed with the mouse: it takes the focus from the box first
    } faelle[] = {
        {kLieferscheinRechnung, "31.02.2026", ungueltig, false},
        {kLieferscheinRechnung, "GAR00448", ungueltig, false},
        {kLieferscheinRechnung, "GAR00448", ungueltig, true},
        {kGutschrift, "31.02.2026", ungueltig, true},
        // A date, but not of ten characters: the number would take ".7.26" as its year.
        {kGutschrift, "1.7.26", "Datum weist falsches Format auf!\n wie folgt ändern:\nBsp. 29.06.2007",
         false},
        // Ten characters with a blank: the blank would be stored, or the number's year be "026 ".
        {kLieferscheinRechnung, " 1.07.2026",
         "Datum weist falsches Format auf!\n wie folgt ändern:\nBsp. 29.06.2007", false},
        {kLieferscheinRechnung, "1.07.2026 ",
         "Datum weist falsches Format auf!\n wie folgt ändern:\nBsp. 29.06.2007", true},
    };
    const Belegtyp typen[] = {Belegtyp::Lieferschein, Belegtyp::Rechnung, Belegtyp::Angebot,
                              Belegtyp::Gutschrift};
    for (const auto& c : faelle) {
        SCOPED_TRACE(std::string(c.datum) + (c.maus ? " (Maus)" : ""));
        std::map<Belegtyp, QStringList> vorher;
        for (Belegtyp t : typen)
            vorher[t] = tabelle(t);
        auto& f = beleg(c.art);
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        f.Datum->setFocus();
        f.Datum->selectAll();
        QTest::keyClicks(f.Datum, c.datum);
        QTimer::singleShot(0, [] {
            if (forms::isVisible<LFRGForm>())
                forms::get<LFRGForm>().OKButton->click();
        });
        dialogs().expectMsgBox(QString::fromUtf8(c.meldung));
        if (c.maus)
            QTest::mouseClick(f.Command1, Qt::LeftButton);
        else
            f.Command1->click();
        QTest::qWait(0); // a check the focus change left behind has its turn

        EXPECT_EQ(dialogs().boxTexts(), QStringList{QString::fromUtf8(c.meldung)});
        EXPECT_FALSE(forms::isVisible<LFRGForm>());
        for (Belegtyp t : typen)
            EXPECT_EQ(tabelle(t), vorher[t]) << typdaten(t).tabelle.toStdString();
        EXPECT_EQ(f.ABRGNR->text(), "\?\?\?\?/2026");
        EXPECT_EQ(f.Datum->text(), c.datum);
        EXPECT_EQ(fokus(), f.Datum.data());
        EXPECT_EQ(word().count("OpenDocument"), 0);
        EXPECT_EQ(word().count("SaveDocumentAs"), 0);
        dialogs().clear();
        forms::unload<LFRGForm>();
        ASSERT_TRUE(forms::unload<ABRGForm>());
    }

    // A date of this year typed and saved at once: stored with that date and the next number.
    auto& f = beleg();
    f.Datum->setText("15.03.2026");
    waehlen(1);
    drucker();
    f.Command1->click();
    const auto satz = belegdatensatzLesen(tabelle(Belegtyp::Rechnung).front(), Belegtyp::Rechnung);
    ASSERT_TRUE(satz);
    EXPECT_EQ(satz->ABRGNR, "0101/2026");
    EXPECT_EQ(satz->Datum, "15.03.2026");
    EXPECT_EQ(word().count("SaveDocumentAs"), 1);
}

// A date changed into no date while the print choice is open is refused when the choice returns.
TEST_F(CommandTest, ADateChangedWhileThePrintChoiceIsOpenIsCheckedAgain) {
    auto& f = beleg();
    const QStringList vorher = tabelle(Belegtyp::Rechnung);
    QTimer::singleShot(0, [&] { f.Datum->setText("GAR00448"); });
    waehlen(1);
    dialogs().expectMsgBox("ungültiges Belegdatum erkannt!");
    f.Command1->click();
    EXPECT_EQ(dialogs().boxes().size(), 1u);
    EXPECT_EQ(tabelle(Belegtyp::Rechnung), vorher);
    EXPECT_EQ(f.ABRGNR->text(), "\?\?\?\?/2026");
    EXPECT_EQ(word().count("OpenDocument"), 0);
}

// The number line gives a number a stored invoice already holds (the next number was set back):
// "Speichern + Drucken" stores nothing, says so, and the document stays in the editor as typed.
TEST_F(CommandTest, ANumberAlreadyStoredIsNotGivenAgainAndTheDocumentStays) {
    writeLines(dataDir() + "Rechnungendb.dbf",
               {nummernsatz("0100/2026"), "'1','4102/2026','15.06.2026','20002','Maier KG",
                "'1','0101/2026','02.01.2026','20002','Maier KG"});
    const QStringList rechnungenVorher = tabelle(Belegtyp::Rechnung);
    const QStringList lieferscheineVorher = tabelle(Belegtyp::Lieferschein);
    auto& f = beleg();
    waehlen(0); // delivery note and invoice: neither is stored
    drucker();
    dialogs().expectMsgBox("Die Belegnummer 0101/2026 ist in der Datei Rechnungendb.dbf bereits vergeben!\n"
                           "Die höchste vergebene Nummer des Jahres 2026 ist 4102/2026.");
    f.Command1->click();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(tabelle(Belegtyp::Rechnung), rechnungenVorher);
    EXPECT_EQ(tabelle(Belegtyp::Lieferschein), lieferscheineVorher);
    EXPECT_EQ(f.ABRGNR->text(), "\?\?\?\?/2026");
    EXPECT_EQ(f.LieferscheinNr->text(), "");
    EXPECT_EQ(f.ComboABRG->currentIndex(), 0);
    EXPECT_EQ(f.KDName->text(), "Bäckerei Sonne");
    EXPECT_EQ(f.zeileninhalt(1).B, "Kaffee");
    EXPECT_EQ(word().count("OpenDocument"), 0);

    // The next number set above the stored ones: the same document is stored under it.
    writeLines(dataDir() + "Rechnungendb.dbf", QStringList{nummernsatz("4102/2026")} + rechnungenVorher);
    waehlen(1);
    drucker();
    f.Command1->click();
    EXPECT_EQ(f.ABRGNR->text(), "4103/2026");
    EXPECT_EQ(GetField(tabelle(Belegtyp::Rechnung).front(), 2), "4103/2026");
    EXPECT_EQ(GetField(tabelle(Belegtyp::Rechnung).front(), 5), "Bäckerei Sonne");
}
