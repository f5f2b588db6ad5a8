// The posting on the document editor after "Speichern + Drucken": what it books of the posting the
// run recorded, what it writes back, and how it closes the editor for changes.
#include "app/ui/startform.h"
#include "auftraege/ui/auftragserfassung.h"
#include "belege/buchen/belegnachbuchen.h"
#include "belege/editor/editor_fixture.h"
#include "belege/editor/entwurf.h"
#include "belege/suche/ui/entwurfdialog.h"
#include "common/records.h"
#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "common/tabellenlauf.h"
#include "common/ui/lfrgform.h"
#include "platform/programfolder.h"
#include "platform/textfile.h"
#include "platform/widgets/warteanzeige.h"
#include "support/beispieldaten.h"
#include "support/fremdesperre.h"
#include "support/recording_word.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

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
    // The other workstation takes the lock over in the run's second step after its journal (one
    // table replaced): it completes the run first, then holds the lock in `andere`.
    void uebernahmeNachDemJournal(std::optional<testsupport::FremdeSperre>& andere) {
        common::Tabellenlauf::beiSchritt([this, &andere, nachDemJournal = 0](int) mutable {
            if (!QFileInfo::exists(dataDir() + common::kTabellenlaufJournal) || ++nachDemJournal != 2)
                return;
            ASSERT_TRUE(common::tabellenlaufNachholen(dataDir()));
            ASSERT_TRUE(QFile::remove(dataDir() + common::kSchreibsperreDatei));
            andere.emplace(dataDir());
        });
    }
    void amJournalUebernommen(bool vorDemEinsetzen);
    // "Speichern + Drucken" of the delivery note and invoice, taken over past its journal (see
    // uebernahmeNachDemJournal): told that both are stored, closed for changes, the other let go.
    void alsGespeichertGemeldet(ABRGForm& f, std::optional<testsupport::FremdeSperre>& andere) {
        druckwahlBeantworten(0); // delivery note and invoice
        dialogs().expectMsgBox("Er ist gespeichert als Lieferschein LS0101/2026 und Rechnung RG0101/2026.");
        f.Command1->click();
        common::Tabellenlauf::beiSchritt({});
        ASSERT_TRUE(andere.has_value());
        andere.reset();
        ASSERT_EQ(dialogs().pending(), 0);
        ASSERT_TRUE(f.fuerAenderungenGeschlossen());
    }
    // "Speichern + Drucken" once the other workstation let go (the print choice answered): the
    // invoice stored once as 0101/2026 and posted, row 1's stock issued once.
    void einmalGespeichertUndGebucht(ABRGForm& f) {
        f.Command1->click();
        EXPECT_EQ(dialogs().pending(), 0);
        EXPECT_EQ(f.ABRGNR->text(), "0101/2026");
        const QString gespeichert =
            readText(dataDir() + belege::typdaten(belege::Belegtyp::Rechnung).tabelle);
        EXPECT_EQ(gespeichert.count("'0101/2026'"), 1) << gespeichert.toStdString();
        EXPECT_EQ(gespeichert.count("0102/2026"), 0);
        EXPECT_EQ(
            readBytes(dataDir() + "LagerArtikeldb.dbf").toStdString(),
            (lagerzeile("4", "Warenausgang am 15.06.2026 - Menge: 4") + "\r\n\r\n").toLatin1().toStdString());
        EXPECT_TRUE(readText(dataDir() + tabellen::FaelligeBuchungen).trimmed().isEmpty());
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
    uebernahmeNachDemJournal(andere);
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
    einmalGespeichertUndGebucht(f);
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

// This one is stopped exactly at the rename that puts its run's journal in place, and the other
// takes the lock over: before the rename (it drops the run's new texts as it takes the lock) or
// right after it (it completes the run). Going on, this one cannot tell which from its looks: it
// never says that the save is fixed or "wird gespeichert als". Where the invoice stands as it
// wrote it, it says so and closes it for changes; else it says that whether it is stored is not
// known, with the number to look up, and the editor keeps the typed document, which the next
// "Speichern + Drucken" stores and posts once.
void EditorNachbuchen::amJournalUebernommen(bool vorDemEinsetzen) {
    const QString lager = dataDir() + "LagerArtikeldb.dbf";
    writeText(lager, lagerzeile("8", "Wareneingang am 01.06.2026") + "\r\n");
    auto& f = ausgefuellt(belege::kLieferscheinRechnung);
    std::optional<testsupport::UebernahmeAmJournal> andere;
    andere.emplace(dataDir(), vorDemEinsetzen);
    // Reading what is stored, this one waits (shown) for the other, which holds the lock with this
    // run's journal in the folder; the other then lets go.
    platform::setzeWarteanzeigeNachMs(100);
    bool gewartet = false;
    QTimer andererFertig;
    QObject::connect(&andererFertig, &QTimer::timeout, [&] {
        if (QWidget* w = platform::warteanzeigeFenster(); w && w->isVisible() && !gewartet) {
            gewartet = true;
            andere->freigeben();
        }
    });
    andererFertig.start(20);
    druckwahlBeantworten(1); // invoice only
    dialogs().expectMsgBox(
        vorDemEinsetzen ? "Ob er gespeichert ist, lässt sich nicht feststellen; gespeichert wäre er als "
                          "Rechnung RG0101/2026.\nGedruckt und gebucht wurde nichts. Bitte sehen Sie in "
                          "der Belegsuche nach, ob er dort für Huber GmbH steht"
                        : "Der andere Arbeitsplatz hat die Speicherung dieses Belegs abgeschlossen. Er "
                          "ist gespeichert als Rechnung RG0101/2026.");
    f.Command1->click();
    andererFertig.stop();
    platform::setzeWarteanzeigeNachMs(0);
    ASSERT_TRUE(andere->geschehen());
    EXPECT_EQ(gewartet, vorDemEinsetzen);
    EXPECT_EQ(dialogs().pending(), 0);
    for (const auto& box : dialogs().boxes()) {
        EXPECT_FALSE(box.text.contains("festgelegt")) << box.text.toStdString();
        EXPECT_FALSE(box.text.contains("wird gespeichert als")) << box.text.toStdString();
    }
    EXPECT_EQ(readText(lager), lagerzeile("8", "Wareneingang am 01.06.2026") + "\r\n");
    EXPECT_EQ(f.fuerAenderungenGeschlossen(), !vorDemEinsetzen);
    EXPECT_EQ(f.KDName->text(), "Huber GmbH");

    // The other one lets go. Dropped, the invoice is stored and posted once by the next save;
    // completed, that save prints it again, storing nothing.
    andere.reset();
    if (vorDemEinsetzen) {
        druckwahlBeantworten(1);
    } else {
        platform::PrintChoice drucker;
        drucker.accepted = true;
        dialogs().expectPrintDialog(drucker);
    }
    einmalGespeichertUndGebucht(f);
}

TEST_F(EditorNachbuchen, AnInvoiceTakenOverRightBeforeItsJournalsRenameIsToldItIsNotKnownWhetherItIsStored) {
    amJournalUebernommen(true);
}

TEST_F(EditorNachbuchen, AnInvoiceTakenOverRightAfterItsJournalsRenameIsToldItIsStored) {
    amJournalUebernommen(false);
}

// The same take-over of an invoice chosen with its delivery note: the print it owes is asked about
// before "Neuer Beleg", the drafts list or the order window's "Beleg erstellen" put another
// document in the editor's place, and "Nein" keeps it. "Speichern + Drucken" then prints both, as
// chosen and as the notice named them, storing neither again; printed, nothing is asked any more.
TEST_F(EditorNachbuchen, APrintOwedAfterATakeOverIsAskedAboutAndPrintsWhatWasChosen) {
    writeText(dataDir() + "LagerArtikeldb.dbf", lagerzeile("8", "Wareneingang am 01.06.2026") + "\r\n");
    auto& f = ausgefuellt(belege::kLieferscheinRechnung);

    std::optional<testsupport::FremdeSperre> andere;
    uebernahmeNachDemJournal(andere);
    ASSERT_NO_FATAL_FAILURE(alsGespeichertGemeldet(f, andere));
    ASSERT_EQ(f.ABRGNR->text(), "0101/2026");
    const auto tabelle = [this](belege::Belegtyp typ) {
        return readText(dataDir() + belege::typdaten(typ).tabelle);
    };
    const QString rechnungen = tabelle(belege::Belegtyp::Rechnung);
    const QString lieferscheine = tabelle(belege::Belegtyp::Lieferschein);
    ASSERT_EQ(rechnungen.count("'1','0101/2026'"), 1) << rechnungen.toStdString();
    ASSERT_EQ(lieferscheine.count("'0101/2026'"), 1) << lieferscheine.toStdString();

    // A draft for the drafts list, an order for the order window.
    writeLines(dataDir() + tabellen::Entwuerfe, {"EF0052/2026=vom 14.06.2026 Entwurf AG, 12345 Irgendwo"});
    belege::Entwurf e;
    e.KDName = "Entwurf AG";
    e.ABRGNR = "0052/2026";
    e.art = belege::kLieferscheinRechnung;
    e.Zeilen.assign(17, {});
    ASSERT_TRUE(platform::writeTextFile(dataDir() + "EF0052-2026.tmp", belege::entwurfText(e)));
    auto& auftrag = forms::get<Auftragserfassung>();
    auftrag.Show();
    auftrag.KDName->setText("Auftrag AG");
    auftrag.bearbeitet = false;

    const std::pair<const char*, std::function<void()>> wege[] = {
        {"Neuer Beleg", [] { forms::get<StartForm>().Command8->click(); }},
        {"Entwurfsliste: OK",
         [&f] {
             f.EntwurfLaden->trigger();
             auto& liste = forms::get<Entwurfdialog>();
             ASSERT_TRUE(liste.isVisible());
             liste.ComboEntwurf->setCurrentIndex(0);
             liste.OKButton->click();
         }},
        {"Auftrag: Beleg erstellen", [&auftrag] { auftrag.Command3->click(); }},
    };
    for (const auto& [weg, druecken] : wege) {
        SCOPED_TRACE(weg);
        dialogs().expectMsgBox("Der Beleg ist gespeichert, aber nicht gedruckt: Lieferschein LS0101/2026 "
                               "und Rechnung RG0101/2026.",
                               platform::MsgResult::No);
        druecken();
        EXPECT_EQ(dialogs().pending(), 0);
        // Given way, the editor would hold another document: the rest is not played on it.
        ASSERT_TRUE(f.isFormLoaded());
        ASSERT_EQ(f.ABRGNR->text(), "0101/2026");
        EXPECT_EQ(f.KDName->text(), "Huber GmbH");
        ASSERT_TRUE(f.fuerAenderungenGeschlossen());
    }
    EXPECT_TRUE(forms::isVisible<Entwurfdialog>());
    EXPECT_TRUE(forms::isVisible<Auftragserfassung>());
    forms::unload<Entwurfdialog>();
    forms::unload<Auftragserfassung>();

    // Printed as chosen: the delivery note and the invoice, under their numbers.
    const size_t vorher = testsupport::recordingWord().documents().size();
    platform::PrintChoice drucker;
    drucker.accepted = true;
    dialogs().expectPrintDialog(drucker);
    f.Command1->click();
    EXPECT_EQ(dialogs().pending(), 0);
    QStringList gedruckt;
    const auto& dokumente = testsupport::recordingWord().documents();
    for (size_t i = vorher; i < dokumente.size(); ++i)
        if (!dokumente[i].prints.empty())
            gedruckt << dokumente[i].savedAs.join(",");
    ASSERT_EQ(gedruckt.size(), 2) << gedruckt.join(" | ").toStdString();
    EXPECT_TRUE(gedruckt[0].contains("LS0101-2026_Huber GmbH")) << gedruckt[0].toStdString();
    EXPECT_TRUE(gedruckt[1].contains("RG0101-2026_Huber GmbH")) << gedruckt[1].toStdString();
    EXPECT_EQ(tabelle(belege::Belegtyp::Lieferschein), lieferscheine);
    EXPECT_EQ(tabelle(belege::Belegtyp::Rechnung).count("'1','0101/2026'"), 1);
    EXPECT_EQ(tabelle(belege::Belegtyp::Rechnung).count("0102/2026"), 0);

    // Nothing is owed now: the printed invoice gives way without a question.
    forms::get<StartForm>().Command8->click();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_NE(f.ABRGNR->text(), "0101/2026");
}

// The same take-over, and the other workstation books the posting at once from its due line (the
// program that saved shows no sign of life yet): there it says that the print is asked of this
// workstation, and it leaves the request here, naming both documents. This one has told its
// person that the print is owed in the editor: printed from there, the other's request is shown
// neither during that print nor after it, and it leaves the table.
TEST_F(EditorNachbuchen, APrintOwedInTheEditorIsNotAskedForAgainByTheWorkstationThatBookedIt) {
    writeText(dataDir() + "LagerArtikeldb.dbf", lagerzeile("8", "Wareneingang am 01.06.2026") + "\r\n");
    auto& f = ausgefuellt(belege::kLieferscheinRechnung);

    QTemporaryDir andererPlatz;
    std::optional<testsupport::FremdeSperre> andere;
    QStringList dortGesagt;
    common::Tabellenlauf::beiSchritt([&, nachDemJournal = 0](int) mutable {
        if (!QFileInfo::exists(dataDir() + common::kTabellenlaufJournal) || ++nachDemJournal != 2)
            return;
        ASSERT_TRUE(common::tabellenlaufNachholen(dataDir()));
        const QString hier = platform::programFolder();
        platform::setProgramFolder(andererPlatz.path());
        dortGesagt = belege::faelligeBuchungenNachholen(dataDir());
        platform::setProgramFolder(hier);
        ASSERT_TRUE(QFile::remove(dataDir() + common::kSchreibsperreDatei));
        andere.emplace(dataDir());
    });
    ASSERT_NO_FATAL_FAILURE(alsGespeichertGemeldet(f, andere));

    ASSERT_EQ(dortGesagt.size(), 1);
    EXPECT_TRUE(dortGesagt[0].contains("Um den Nachdruck wird der Arbeitsplatz gebeten, an dem der Beleg "
                                       "gespeichert wurde"))
        << dortGesagt[0].toStdString();
    EXPECT_FALSE(dortGesagt[0].contains("bitte nach")) << dortGesagt[0].toStdString();
    const QStringList bescheide = common::Table::read(dataDir(), tabellen::Arbeitsplatzbescheide).records();
    ASSERT_EQ(bescheide.size(), 1);
    EXPECT_TRUE(bescheide[0].contains(
        "Drucken Sie den Lieferschein LS0101/2026 und die Rechnung RG0101/2026 bitte nach"))
        << bescheide[0].toStdString();

    // Printed from the editor: no box but the printer's.
    const size_t vorher = testsupport::recordingWord().documents().size();
    platform::PrintChoice drucker;
    drucker.accepted = true;
    dialogs().expectPrintDialog(drucker);
    f.Command1->click();
    EXPECT_EQ(dialogs().pending(), 0);
    int gedruckt = 0;
    const auto& dokumente = testsupport::recordingWord().documents();
    for (size_t i = vorher; i < dokumente.size(); ++i)
        gedruckt += !dokumente[i].prints.empty();
    EXPECT_EQ(gedruckt, 2);
    EXPECT_FALSE(QFileInfo::exists(dataDir() + tabellen::Arbeitsplatzbescheide));
    common::beimStartNachholen(dataDir());
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(dialogs().boxTexts().filter("bitte nach").size(), 0);
}
