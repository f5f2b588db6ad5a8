// The posting on the document editor after "Speichern + Drucken": what it books of the posting the
// run recorded, what it writes back, and how it closes the editor for changes.
#include "app/ui/startform.h"
#include "belege/buchen/belegnachbuchen.h"
#include "belege/editor/editor_fixture.h"
#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "common/tabellenlauf.h"
#include "common/ui/lfrgform.h"
#include "platform/textfile.h"
#include "support/beispieldaten.h"
#include "support/fremdesperre.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

class EditorNachbuchen : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        druckbereit();
        druckwahlWache_.emplace();
    }
    void TearDown() override {
        EXPECT_FALSE(druckwahlWache_->gefragt) << "Die Druckwahl wurde ohne Antwort gefragt.";
        druckwahlWache_.reset();
        EditorTest::TearDown();
    }
    std::optional<testsupport::DruckwahlWache> druckwahlWache_;
    // A new document of kind `art` with one stock row, ready for "Speichern + Drucken".
    ABRGForm& ausgefuellt(int art) {
        auto& f = oeffnen();
        f.BelegartWaehlen(art);
        f.KDNr->setText("10002");
        f.KDName->setText("Huber GmbH");
        f.Ansprechpartner->clear();
        f.Straße->setText("Bergweg 2");
        f.PLZ->setText("80331");
        f.Wohnort->setText("München");
        belege::Zeileninhalt z;
        z.LGNr = "#01005";
        z.S = "4";
        z.B = "Schraube";
        z.E = "25,00";
        f.setZeileninhalt(0, z);
        f.Berechnen();
        return f;
    }
    // The stock line of row 1: the sample cable's record under #01005 with the stock and status.
    static QString lagerzeile(const QString& bestand, const QString& status) {
        return beispiel::mitFeld(beispiel::lagerzeile("#01005", beispiel::kabel().ArtNr, bestand, "5"), 36,
                                 status);
    }
};

} // namespace

// "Speichern + Drucken" of a new delivery note and invoice made from an offer: the posting the
// run recorded books the stock, the open documents and the sources, and closes the editor.
TEST_F(EditorNachbuchen, InvoiceFromTheEditorIsBookedAndTheEditorClosed) {
    const QString lager = dataDir() + "LagerArtikeldb.dbf";
    writeText(lager, lagerzeile("8", "Wareneingang am 01.06.2026") + "\r\n");
    auto& f = ausgefuellt(belege::kLieferscheinRechnung);
    f.OBkill = " AB0003/2026";
    f.ABbearbeiten = f.ABübernahme = true;
    auto& wahl = forms::get<LFRGForm>();
    const bool kdNrAn = f.KDNr->isEnabled();

    druckwahlBeantworten(0); // delivery note and invoice
    f.Command1->click();

    ASSERT_EQ(f.ComboABRG->currentIndex(), belege::kRechnung);
    EXPECT_EQ(f.ABRGNR->text(), "0101/2026");
    EXPECT_EQ(f.LieferscheinNr->text(), "0101/2026");
    EXPECT_EQ(
        readBytes(lager).toStdString(),
        (lagerzeile("4", "Warenausgang am 15.06.2026 - Menge: 4") + "\r\n\r\n").toLatin1().toStdString());
    const QString rg =
        "'RG','0101/2026','15.06.2026','10002','Huber GmbH','','Bergweg 2','80331','München','','',"
        "'Rechnung','Falsch','Wahr','" +
        f.Gesamt->text() + "','" + f.MWST->text() + "','" + f.MWST2->text() + "','" + f.Betrag->text() +
        "','" + f.Betrag->text();
    EXPECT_EQ(f.Betrag->text(), "119,00");
    // Two keys done (the offer and the delivery note): two rewrites, two more empty lines.
    EXPECT_EQ(readText(dataDir() + "offeneBelegedb.dbf").toStdString(), (rg + "\r\n\r\n\r\n").toStdString());
    EXPECT_EQ(readText(dataDir() + "erledigteBelegedb.dbf"), "'AB0003/2026','LS0101/2026',");
    EXPECT_TRUE(f.OBkill.isEmpty());
    // Nothing is left due.
    EXPECT_TRUE(readText(dataDir() + tabellen::FaelligeBuchungen).trimmed().isEmpty());

    // The control centre counted the position that fell below its minimum.
    EXPECT_EQ(forms::get<StartForm>().Label20->text(), "1 Artikel");
    EXPECT_FALSE(forms::isLoaded<LFRGForm>());
    EXPECT_TRUE(wahl.LFRGNr.isEmpty());
    EXPECT_FALSE(f.ABbearbeiten);
    EXPECT_FALSE(f.ABübernahme);

    for (QWidget* w : std::initializer_list<QWidget*>{
             f.Anrede, f.KDName, f.Ansprechpartner, f.Straße, f.PLZ, f.Wohnort, f.Datum, f.UnsereZeichen,
             f.IhreZeichen, f.ComboABRG, f.BruttoButton, f.NettoButton, f.Zahlungsweise, f.Text1, f.Text2,
             f.Command10, f.Command13, f.Command14, f.Command9})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (int i : {0, 16})
        for (QWidget* w :
             std::initializer_list<QWidget*>{f.LGNr[i], f.LGNrSuche[i], f.ArtNr[i], f.ArtNrSuche[i], f.S[i],
                                             f.B[i], f.E[i], f.MWST2_Check[i]})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString() << i;
    // The line totals are read-only in any case, and stay readable.
    for (int i : {0, 16})
        EXPECT_TRUE(f.G[i]->isReadOnly() && f.G[i]->isEnabled()) << i;
    EXPECT_TRUE(f.Command3->isVisible());
    EXPECT_TRUE(f.Command3->isEnabled());
    EXPECT_TRUE(f.Command5->isHidden());
    EXPECT_FALSE(f.Command5->isEnabled());
    EXPECT_EQ(f.KDNr->isEnabled(), kdNrAn);
    EXPECT_TRUE(f.Command1->isEnabled()); // "Speichern + Drucken" stays
}

TEST_F(EditorNachbuchen, OfferKeepsItsStockAndOffersANewCustomer) {
    const QString lager = dataDir() + "LagerArtikeldb.dbf";
    writeText(lager, lagerzeile("8", "Wareneingang am 01.06.2026") + "\r\n");
    auto& f = ausgefuellt(belege::kAngebot);
    f.OBAngebotsartikel = " '#01005','1";
    dialogs().expectMsgBox("Soll der Gesamtbetrag des Angebotes ausgedruckt werden?",
                           platform::MsgResult::No);
    platform::PrintChoice drucker;
    drucker.accepted = true;
    dialogs().expectPrintDialog(drucker);
    dialogs().expectMsgBox("Soll das Angebot 0101/2026 an Huber GmbH", platform::MsgResult::No);
    f.Command1->click();

    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_TRUE(f.Command5->isVisible());
    EXPECT_TRUE(f.Command5->isEnabled());
    EXPECT_FALSE(f.S[0]->isEnabled());
    EXPECT_EQ(f.OBAngebotsartikel, " '#01005','1");
    EXPECT_EQ(readText(lager), lagerzeile("8", "Wareneingang am 01.06.2026") + "\r\n");
    EXPECT_FALSE(platform::fileExists(dataDir(), "offeneBelegedb.dbf"));
}

// Two workstations on a share that passes on no OS lock: this one stops inside its save run of an
// invoice (journal written, one table replaced) for longer than the stale time; the other takes
// the lock over and completes the run from its journal. Going on, this one says so truly, shows
// the invoice as stored under its number and closed for changes, and posts nothing; "Speichern +
// Drucken" then prints it again under that number: the sale is stored once, its stock issued once.
TEST_F(EditorNachbuchen, AnInvoiceWhoseRunAnotherWorkstationCompletedIsShownStoredAndNotStoredTwice) {
    const QString lager = dataDir() + "LagerArtikeldb.dbf";
    writeText(lager, lagerzeile("8", "Wareneingang am 01.06.2026") + "\r\n");
    auto& f = ausgefuellt(belege::kLieferscheinRechnung);

    std::optional<testsupport::FremdeSperre> andere;
    int nachDemJournal = 0;
    common::Tabellenlauf::beiSchritt([&](int) {
        if (!QFileInfo::exists(dataDir() + common::kTabellenlaufJournal) || ++nachDemJournal != 2)
            return;
        // The other workstation as it takes the lock over: it completes the run first.
        ASSERT_TRUE(common::tabellenlaufNachholen(dataDir()));
        ASSERT_TRUE(QFile::remove(dataDir() + common::kSchreibsperreDatei));
        andere.emplace(dataDir());
    });
    druckwahlBeantworten(1); // invoice only
    dialogs().expectMsgBox("Der andere Arbeitsplatz hat die Speicherung dieses Belegs abgeschlossen. Er "
                           "ist gespeichert als Rechnung RG0101/2026.");
    f.Command1->click();
    common::Tabellenlauf::beiSchritt({});
    ASSERT_TRUE(andere.has_value());
    EXPECT_EQ(dialogs().pending(), 0);

    const auto rechnungen = [this] {
        return readText(dataDir() + belege::typdaten(belege::Belegtyp::Rechnung).tabelle);
    };
    EXPECT_EQ(rechnungen().count("'0101/2026'"), 1) << rechnungen().toStdString();
    EXPECT_EQ(f.ComboABRG->currentIndex(), belege::kRechnung);
    EXPECT_EQ(f.ABRGNR->text(), "0101/2026");
    EXPECT_FALSE(f.KDName->isEnabled());
    EXPECT_FALSE(f.S[0]->isEnabled());
    EXPECT_TRUE(f.Command3->isVisible());
    EXPECT_TRUE(f.Command1->isEnabled());
    EXPECT_FALSE(f.ungespeicherterInhalt());
    // Nothing posted here: the due line waits for whoever takes the lock next.
    EXPECT_EQ(readText(lager), lagerzeile("8", "Wareneingang am 01.06.2026") + "\r\n");
    EXPECT_FALSE(readText(dataDir() + tabellen::FaelligeBuchungen).trimmed().isEmpty());

    // The other workstation lets go; "Speichern + Drucken" again prints the stored invoice.
    andere.reset();
    platform::PrintChoice drucker;
    drucker.accepted = true;
    dialogs().expectPrintDialog(drucker);
    f.Command1->click();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(f.ABRGNR->text(), "0101/2026");
    EXPECT_EQ(rechnungen().count("'0101/2026'"), 1) << rechnungen().toStdString();
    EXPECT_EQ(rechnungen().count("0102/2026"), 0);
    EXPECT_EQ(
        readBytes(lager).toStdString(),
        (lagerzeile("4", "Warenausgang am 15.06.2026 - Menge: 4") + "\r\n\r\n").toLatin1().toStdString());
    EXPECT_TRUE(readText(dataDir() + tabellen::FaelligeBuchungen).trimmed().isEmpty());
}

// As above, but this one is stopped after its run's look and before its journal: the other one
// takes the lock over and drops its new texts. Going on, this one writes no journal (the lock is
// looked at right before it), stores and posts nothing, and says so, never that the save is fixed;
// the editor keeps the typed document. Once the other one let go, "Speichern + Drucken" stores it.
TEST_F(EditorNachbuchen, AnInvoiceTakenOverBeforeItsJournalIsToldThatNothingWasStored) {
    const QString lager = dataDir() + "LagerArtikeldb.dbf";
    writeText(lager, lagerzeile("8", "Wareneingang am 01.06.2026") + "\r\n");
    auto& f = ausgefuellt(belege::kLieferscheinRechnung);
    const QString journal = dataDir() + common::kTabellenlaufJournal;

    std::optional<testsupport::FremdeSperre> andere;
    bool vorDemJournal = false;
    // The run's look as its journal step begins: its new texts lie there, no journal yet.
    common::Schreibsperre::setzePruefbeobachter([&](bool ganz) {
        if (ganz && !QDir(dataDir()).entryList({"*.neu-im-lauf"}, QDir::Files).isEmpty() &&
            !QFileInfo::exists(journal))
            vorDemJournal = true;
    });
    common::Tabellenlauf::beiSchritt([&](int) {
        if (!vorDemJournal || andere)
            return;
        ASSERT_TRUE(common::tabellenlaufNachholen(dataDir()));
        ASSERT_TRUE(QFile::remove(dataDir() + common::kSchreibsperreDatei));
        andere.emplace(dataDir());
    });
    druckwahlBeantworten(1); // invoice only
    dialogs().expectMsgBox("Es wurde nichts mehr gespeichert.");
    f.Command1->click();
    common::Tabellenlauf::beiSchritt({});
    common::Schreibsperre::setzePruefbeobachter({});
    ASSERT_TRUE(andere.has_value());
    EXPECT_EQ(dialogs().pending(), 0);
    for (const auto& box : dialogs().boxes())
        EXPECT_FALSE(box.text.contains("festgelegt")) << box.text.toStdString();

    const auto rechnungen = [this] {
        return readText(dataDir() + belege::typdaten(belege::Belegtyp::Rechnung).tabelle);
    };
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_EQ(rechnungen().count("0101/2026"), 0) << rechnungen().toStdString();
    EXPECT_EQ(readText(lager), lagerzeile("8", "Wareneingang am 01.06.2026") + "\r\n");
    EXPECT_TRUE(readText(dataDir() + tabellen::FaelligeBuchungen).trimmed().isEmpty());
    EXPECT_TRUE(f.KDName->isEnabled());
    EXPECT_TRUE(f.S[0]->isEnabled());
    EXPECT_EQ(f.KDName->text(), "Huber GmbH");

    // The other workstation lets go; the same document is stored and posted once.
    andere.reset();
    druckwahlBeantworten(1);
    f.Command1->click();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(f.ABRGNR->text(), "0101/2026");
    EXPECT_EQ(rechnungen().count("'0101/2026'"), 1) << rechnungen().toStdString();
    EXPECT_EQ(
        readBytes(lager).toStdString(),
        (lagerzeile("4", "Warenausgang am 15.06.2026 - Menge: 4") + "\r\n\r\n").toLatin1().toStdString());
}
