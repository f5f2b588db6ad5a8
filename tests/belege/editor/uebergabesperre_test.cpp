// Other windows and a document at work or closed for changes: while "Speichern + Drucken" runs,
// no window hands anything into the editor or unloads it, and the person is told why in the
// window that tried; once the document is closed for changes, nothing is handed into it either,
// and its reprint prints and stores it as its table holds it, whatever reached its boxes.
#include "app/ui/startform.h"
#include "artikel/artikel.h"
#include "artikel/lagerartikel.h"
#include "artikel/ui/artikelsuchen.h"
#include "belege/editor/editor_fixture.h"
#include "belege/editor/entwurf.h"
#include "belege/speichern/belegdatensatz.h"
#include "belege/suche/ui/entwurfdialog.h"
#include "common/ui/bruttonetto.h"
#include "common/ui/margenrechner.h"
#include "kunden/ui/kdsuchen.h"
#include "lager/ui/lgartikelsuche.h"
#include "offeneposten/ui/obsuche.h"
#include "platform/textfile.h"
#include "platform/waituntil.h"
#include "support/listenpruefung.h"
#include "support/recording_word.h"

#include <QTest>
#include <functional>

using namespace belege;

namespace {

const QString kAmArbeiten = QStringLiteral("Der Beleg wird gerade gespeichert und gedruckt.");
const QString kGeschlossen = QStringLiteral("Der Beleg ist gespeichert und für Änderungen geschlossen.");
const QString kNichtGeschlossen = QStringLiteral(
    "Der Beleg wird gerade gespeichert und gedruckt.\nBis er fertig ist, bleibt das Fenster zum "
    "Belege schreiben geöffnet. Es wurde nichts geschlossen.");

class Uebergabesperre : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        druckbereit();
        // Stock position #00010 and the draft EF0052/2026 of "Entwurf AG" (5 x 99,00).
        artikel::LagerArtikel l;
        l.LagerNr = "#00010";
        l.ArtNr = "KAB00001";
        l.Bezeichnung = "Kabel";
        l.Lagerbestand = "5";
        l.B1 = "Kabel 5 m";
        l.VK = "8,00";
        l.Brutto = "9,52";
        l.MWST2_Check = "0";
        l.Artikelstatus = "Wareneingang am 01.01.2026";
        writeLines(dataDir() + tabellen::LagerArtikel, {l.toLine()});
        artikel::Artikel a;
        a.ArtNr = "NET00001";
        a.Bezeichnung = "Router";
        a.B1 = "Router 1";
        a.CheckLagerartikel = "0";
        a.VK = "12,00";
        a.MWST2_Check = "0";
        writeLines(dataDir() + tabellen::Artikel, {a.toLine()});
        writeLines(dataDir() + tabellen::Entwuerfe,
                   {"EF0052/2026=vom 14.06.2026 Entwurf AG, 12345 Irgendwo"});
        Entwurf e;
        e.KDNr = "10002";
        e.KDName = "Entwurf AG";
        e.ABRGNR = "0052/2026";
        e.Datum = "14.06.2026";
        e.art = kLieferscheinRechnung;
        e.Netto = true;
        e.Zeilen.assign(17, {});
        e.Zeilen[0].S = "5";
        e.Zeilen[0].E = "99,00";
        e.Zeilen[0].B = "Beratung";
        ASSERT_TRUE(platform::writeTextFile(dataDir() + "EF0052-2026.tmp", entwurfText(e)));
    }
    void TearDown() override {
        testsupport::recordingWord().setBeimDrucken({});
        forms::unload<LGArtikelSuche>();
        forms::unload<Artikelsuchen>();
        forms::unload<Entwurfdialog>();
        EditorTest::TearDown();
    }

    // A new invoice for "Schulz KG" (2 x 10,00) in the active editor.
    ABRGForm& schulz() {
        auto& f = oeffnenAktiv();
        f.KDNr->setText("10001");
        f.KDName->setText("Schulz KG");
        zeile(f, 0, "2", "10,00", "Schrauben");
        return f;
    }
    // The windows that hand something to the editor, opened as a person opens them: the drafts
    // list with EF0052/2026 chosen, both calculators for row 4 with 12,00 net worked out, and the
    // stock centre for row 5 with #00010 chosen, the article search for row 6 with NET00001 chosen.
    void fensterOeffnen(ABRGForm& f) {
        auto& liste = forms::get<Entwurfdialog>();
        f.EntwurfLaden->trigger();
        ASSERT_TRUE(liste.isVisible());
        liste.ComboEntwurf->setCurrentIndex(0);
        ASSERT_EQ(liste.gewaehlterSchluessel(), "EF0052/2026");

        QApplication::setActiveWindow(&f);
        f.E[3]->setFocus();
        QTest::mouseClick(f.Image2, Qt::LeftButton);
        auto& bn = forms::get<BruttoNetto>();
        auto& mr = forms::get<Margenrechner>();
        ASSERT_TRUE(bn.isVisible() && mr.isVisible());
        ASSERT_EQ(bn.Lastindex, 3);
        bn.Brutto->setText("14,28");
        bn.Command1->click();
        ASSERT_EQ(bn.Netto->text(), "12,00");
        mr.NEK->setText("10");
        mr.MargeP->setText("20");
        mr.Command1->click();
        ASSERT_EQ(mr.VKNetto->text(), "12,00");

        f.LGNrSuche[4]->click();
        auto& s = forms::get<LGArtikelSuche>();
        ASSERT_TRUE(s.isVisible() && s.RGÜbernahme);
        s.LagerNr->setText("#00010");
        s.Command5->click();
        ASSERT_EQ(s.Suchergebnis2->topLevelItemCount(), 1);
        testsupport::klickeZeile(s.Suchergebnis2, 0);
        ASSERT_TRUE(s.Auswahl2);

        f.ArtNrSuche[5]->click();
        auto& as = forms::get<Artikelsuchen>();
        ASSERT_TRUE(as.isVisible() && as.RGÜbernahme);
        as.Kat->setText("NET");
        as.Command5->click();
        testsupport::klickeZeile(as.Suchergebnis, 0);
        ASSERT_TRUE(as.Auswahl);
    }
    // Each hand-over the windows offer, pressed as a person presses it.
    struct Uebergabe {
        const char* fenster;
        std::function<void()> druecken;
        bool entlaedt; // the editor unloaded for the other window's task
    };
    static std::vector<Uebergabe> uebergaben() {
        return {
            {"Brutto/Netto-Rechner: Werte übernehmen", [] { forms::get<BruttoNetto>().Command5->click(); },
             false},
            {"Margenrechner: Werte übernehmen", [] { forms::get<Margenrechner>().Command6->click(); }, false},
            {"Lager-Center: übernehmen", [] { forms::get<LGArtikelSuche>().Command8->click(); }, false},
            {"Artikelsuche: Artikel übernehmen", [] { forms::get<Artikelsuchen>().Command8->click(); },
             false},
            {"Entwurfsliste: OK", [] { forms::get<Entwurfdialog>().OKButton->click(); }, true},
            {"Kontrollzentrum: Neuer Beleg", [] { forms::get<StartForm>().Command8->click(); }, true},
        };
    }
    static bool gedrucktMit(const QString& wert, size_t abDokument) {
        const auto& docs = testsupport::recordingWord().documents();
        for (size_t i = abDokument; i < docs.size(); ++i)
            for (const auto& feld : docs[i].body)
                if (feld.second.contains(wert))
                    return true;
        return false;
    }
};

} // namespace

// While the invoice prints, every window's hand-over is refused with the reason, and none unloads
// the editor: the invoice is stored and posted for Schulz KG, and the editor shows it closed for
// changes. The windows stay open with what they offered.
TEST_F(Uebergabesperre, NothingIsHandedIntoAPrintingInvoiceNorIsItsEditorUnloaded) {
    auto& f = schulz();
    fensterOeffnen(f);

    int drucke = 0;
    testsupport::recordingWord().setBeimDrucken([&] {
        if (++drucke > 1)
            return;
        ASSERT_TRUE(f.amArbeiten());
        for (const auto& u : uebergaben()) {
            SCOPED_TRACE(u.fenster);
            dialogs().expectMsgBox(kAmArbeiten);
            u.druecken();
            EXPECT_EQ(dialogs().pending(), 0);
            ASSERT_TRUE(f.isFormLoaded());
            EXPECT_TRUE(f.amArbeiten());
        }
    });
    druckwahlBeantworten(1); // the invoice only
    f.Command1->click();     // "Speichern + Drucken"

    EXPECT_EQ(drucke, 1);
    EXPECT_EQ(dialogs().pending(), 0);
    const auto gespeichert = neuesteRechnung();
    ASSERT_TRUE(gespeichert);
    EXPECT_EQ(gespeichert->ABRGNR, "0101/2026");
    EXPECT_EQ(gespeichert->KDName, "Schulz KG");
    ASSERT_EQ(gespeichert->Zeilen.size(), 1u);
    ASSERT_TRUE(f.isFormLoaded());
    EXPECT_EQ(f.ABRGNR->text(), "0101/2026");
    EXPECT_EQ(f.KDName->text(), "Schulz KG");
    EXPECT_TRUE(f.E[3]->text().isEmpty());
    EXPECT_TRUE(f.LGNr[4]->text().isEmpty());
    EXPECT_TRUE(f.ArtNr[5]->text().isEmpty());
    EXPECT_TRUE(f.fuerAenderungenGeschlossen());
    EXPECT_TRUE(forms::isVisible<Entwurfdialog>());
    EXPECT_TRUE(forms::isVisible<LGArtikelSuche>());
    EXPECT_TRUE(forms::isVisible<BruttoNetto>());
}

// Printed and closed for changes: the calculators and the stock centre hand nothing into it (the
// reason said), and its reprint stores and prints the invoice as stored. A draft or a new document
// then takes the editor's place, the invoice staying as stored.
TEST_F(Uebergabesperre, APrintedInvoiceTakesNothingAndItsReprintStaysAsStored) {
    const auto uebergabenListe = uebergaben();
    for (const auto& weichen : {uebergabenListe[4], uebergabenListe[5]}) {
        SCOPED_TRACE(weichen.fenster);
        forms::unload<ABRGForm>();
        druckbereit();
        auto& f = schulz();
        fensterOeffnen(f);
        druckwahlBeantworten(1);
        f.Command1->click();
        ASSERT_TRUE(f.fuerAenderungenGeschlossen());
        const QString tabelle = readText(dataDir() + tabellen::Rechnungen);

        for (const auto& u : uebergabenListe) {
            if (u.entlaedt)
                continue;
            SCOPED_TRACE(u.fenster);
            dialogs().expectMsgBox(kGeschlossen);
            u.druecken();
            EXPECT_EQ(dialogs().pending(), 0);
        }
        EXPECT_TRUE(f.E[3]->text().isEmpty());
        EXPECT_TRUE(f.LGNr[4]->text().isEmpty());
        EXPECT_TRUE(f.ArtNr[5]->text().isEmpty());
        EXPECT_TRUE(forms::isVisible<LGArtikelSuche>());
        EXPECT_TRUE(forms::isVisible<Artikelsuchen>());

        // Printed again: the record as it was, the pages without a fourth row.
        const size_t dokumente = testsupport::recordingWord().documents().size();
        dialogs().expectPrintDialog(platform::PrintChoice{true, 1, {}, {}});
        f.Command1->click();
        EXPECT_EQ(dialogs().pending(), 0);
        EXPECT_GT(testsupport::recordingWord().documents().size(), dokumente);
        EXPECT_FALSE(gedrucktMit("12,00", dokumente));
        EXPECT_EQ(platform::splitCrLf(readText(dataDir() + tabellen::Rechnungen)).front(),
                  platform::splitCrLf(tabelle).front());

        // The closed invoice gives way; nothing of it is lost, nothing asked for it.
        if (weichen.entlaedt && QString(weichen.fenster).startsWith("Entwurf"))
            dialogs().expectMsgBox("Soll der vorhandene Entwurf gelöscht werden?", platform::MsgResult::No);
        weichen.druecken();
        EXPECT_EQ(dialogs().pending(), 0);
        ASSERT_TRUE(f.isFormLoaded());
        EXPECT_NE(f.ABRGNR->text(), "0101/2026");
        EXPECT_TRUE(f.KDName->isEnabled());
        EXPECT_EQ(platform::splitCrLf(readText(dataDir() + tabellen::Rechnungen)).front(),
                  platform::splitCrLf(tabelle).front());
        forms::unload<LGArtikelSuche>();
        forms::unload<Artikelsuchen>();
        forms::unload<Entwurfdialog>();
        forms::unload<BruttoNetto>();
        forms::unload<Margenrechner>();
        forms::schliessen<KDsuchen>();
    }
}

// What reached the boxes of a closed invoice by any road is neither stored nor printed by its
// reprint, which takes the invoice from its table; the editor then shows it as stored.
TEST_F(Uebergabesperre, TheReprintTakesTheInvoiceFromItsTableNotFromTheBoxes) {
    auto& f = schulz();
    druckwahlBeantworten(1);
    f.Command1->click();
    ASSERT_TRUE(f.fuerAenderungenGeschlossen());
    const QString tabelle = readText(dataDir() + tabellen::Rechnungen);

    zeile(f, 3, "1", "12,00", "Nachtrag");
    f.KDName->setText("Irgendwer");
    const size_t dokumente = testsupport::recordingWord().documents().size();
    dialogs().expectPrintDialog(platform::PrintChoice{true, 1, {}, {}});
    f.Command1->click();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_FALSE(gedrucktMit("12,00", dokumente));
    EXPECT_FALSE(gedrucktMit("Irgendwer", dokumente));
    EXPECT_TRUE(gedrucktMit("Schulz KG", dokumente));
    const auto nachdruck = neuesteRechnung();
    ASSERT_TRUE(nachdruck);
    EXPECT_EQ(nachdruck->Zeilen.size(), 1u);
    EXPECT_EQ(platform::splitCrLf(readText(dataDir() + tabellen::Rechnungen)).front(),
              platform::splitCrLf(tabelle).front());
    EXPECT_EQ(f.KDName->text(), "Schulz KG");
    EXPECT_TRUE(f.E[3]->text().isEmpty());
    EXPECT_FALSE(f.ungespeicherterInhalt());
}

// While the invoice prints, the program's end ("Belegwerk beenden", the control centre's close
// box) and the customer search's "offene Belege öffnen" do not ask about the editor's document:
// the person is told it is being saved and printed, and nothing closes or opens. Printed, the
// open documents take the editor's place without a word.
TEST_F(Uebergabesperre, ThePrintingInvoiceIsNotAskedAboutTheProgramsEndNorTheOpenDocuments) {
    auto& f = schulz();
    auto& h = forms::get<StartForm>();
    h.Show();
    f.KDsuchenZeigen();
    auto& kunden = forms::get<KDsuchen>();
    ASSERT_TRUE(kunden.isVisible());
    ASSERT_TRUE(f.ungespeicherterInhalt());

    const std::pair<const char*, std::function<void()>> wege[] = {
        {"Belegwerk beenden",
         [this, &h] {
             dialogs().expectMsgBox("Belegwerk wirklich beenden?", platform::MsgResult::Yes);
             dialogs().expectMsgBox(kNichtGeschlossen);
             h.Command10->click();
         }},
        {"the control centre's close box",
         [this, &h] {
             dialogs().expectMsgBox(kNichtGeschlossen);
             h.close();
         }},
        {"offene Belege öffnen",
         [this, &kunden] {
             dialogs().expectMsgBox(kNichtGeschlossen);
             kunden.Command12->click();
         }},
    };
    int drucke = 0;
    testsupport::recordingWord().setBeimDrucken([&] {
        if (++drucke > 1)
            return;
        ASSERT_TRUE(f.amArbeiten());
        for (const auto& [weg, druecken] : wege) {
            SCOPED_TRACE(weg);
            druecken();
            EXPECT_EQ(dialogs().pending(), 0);
            EXPECT_TRUE(h.isVisible());
            EXPECT_FALSE(platform::programEnding());
            ASSERT_TRUE(f.isFormLoaded());
            EXPECT_TRUE(f.amArbeiten());
            EXPECT_TRUE(kunden.isVisible());
            EXPECT_FALSE(forms::isLoaded<OBsuche>());
        }
    });
    druckwahlBeantworten(1);
    f.Command1->click();

    EXPECT_EQ(drucke, 1);
    EXPECT_EQ(dialogs().pending(), 0);
    const auto gespeichert = neuesteRechnung();
    ASSERT_TRUE(gespeichert);
    EXPECT_EQ(gespeichert->KDName, "Schulz KG");
    ASSERT_TRUE(f.fuerAenderungenGeschlossen());

    kunden.Command12->click();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_FALSE(f.isFormLoaded());
    EXPECT_TRUE(forms::isVisible<OBsuche>());
    forms::unload<OBsuche>();
}
