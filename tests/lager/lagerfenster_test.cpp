// The stock centre, the stock item editor and the two receipt dialogs as a person uses them:
// goods receipt of single items and quantities, editing, the hand-over into a document row, the
// code lookup, deletion, the margin calculator and the printouts.
#include "app/ui/startform.h"
#include "artikel/artikel.h"
#include "artikel/lagerartikel.h"
#include "artikel/ui/artikelanlegen.h"
#include "artikel/ui/artikelsuchen.h"
#include "artikel/ui/bestandsdruckdialog.h"
#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "common/ui/margenrechner.h"
#include "lager/lagersuche.h"
#include "lager/ui/lgartikelbearbeiten.h"
#include "lager/ui/lgartikelsuche.h"
#include "lager/ui/wareneingangsernr.h"
#include "lager/ui/wareneingangstueck.h"
#include "support/beispieldaten.h"
#include "support/fremdesperre.h"
#include "support/listenpruefung.h"
#include "support/margenrechnen.h"
#include "support/recording_printing.h"
#include "support/recording_sound.h"
#include "support/textklick.h"

#include "../belege/editor/editor_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <tuple>

using platform::MsgResult;

namespace {

QString artikel(const QString& artNr, const QString& bez, bool einzel, const QString& ek1 = "",
                const QString& ek2 = "", const QString& ean = "") {
    artikel::Artikel a;
    a.ArtNr = artNr;
    a.Bezeichnung = bez;
    a.B1 = bez + " B1";
    a.CheckLagerartikel = "1";
    a.Einzelartikel = einzel;
    a.Mehrfachartikel = !einzel;
    a.EK1 = ek1;
    a.EK2 = ek2;
    a.VK = "10,00";
    a.Brutto = "11,90";
    a.MWST2_Check = "0";
    a.EANNr = ean;
    a.Notizen = "Zeile 1\r\nZeile 2";
    return a.toLine();
}

QString position(const QString& nr, const QString& artNr, const QString& bestand, bool einzel,
                 const QString& serNr = "") {
    artikel::LagerArtikel l;
    l.LagerNr = nr;
    l.ArtNr = artNr;
    l.Bezeichnung = "Pos " + nr;
    l.Lagerbestand = bestand;
    l.MindestMenge = "2";
    l.SollMenge = "5";
    l.SerNr = serNr;
    l.B1 = "Beschreibung 1";
    l.B2 = "Beschreibung 2";
    l.VK = "10,00";
    l.Brutto = "11,90";
    l.MWST2_Check = "0";
    l.Einzel_Check = einzel;
    l.Artikelstatus = "Wareneingang am 01.01.2026";
    return l.toLine();
}

class LagerFensterTest : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        writeLines(dataDir() + tabellen::Artikel,
                   {artikel("NET50302", "Router", true, "100,00", "", "4006381"),
                    artikel("KAB00001", "Kabel", false, "", "2,00")});
        writeLines(lagerPfad(), {position("#01001", "KAB00001", "5", false),
                                 position("#01002", "NET50302", "1", true, "SN1")});
    }
    void TearDown() override {
        forms::unload<LGArtikelbearbeiten>();
        forms::unload<LGArtikelSuche>();
        EditorTest::TearDown();
    }
    QString lagerPfad() { return dataDir() + tabellen::LagerArtikel; }
    static LGArtikelSuche& zentrum() { return forms::get<LGArtikelSuche>(); }
    static LGArtikelbearbeiten& editor() { return forms::get<LGArtikelbearbeiten>(); }
    static void suchen(const QString& lagerNr, const QString& kat = {}) {
        auto& s = zentrum();
        s.LagerNr->setText(lagerNr);
        s.Kat->setText(kat);
        s.Command5_Click();
    }
    static void waehlen(QTreeWidget* liste, int row) {
        liste->setCurrentItem(liste->topLevelItem(row));
        if (liste == zentrum().Suchergebnis)
            zentrum().Suchergebnis_Click();
        else
            zentrum().Suchergebnis2_Click();
    }
    // The stored position opened for editing the way the stock centre does it.
    LGArtikelbearbeiten& bearbeitenOeffnen(const QString& lagerNr) {
        forms::unload<LGArtikelSuche>(); // a fresh search, not "Neue Suche"
        LGArtikelSuche::BearbeitenOeffnen();
        suchen(lagerNr);
        EXPECT_EQ(zentrum().Suchergebnis2->topLevelItemCount(), 1);
        waehlen(zentrum().Suchergebnis2, 0);
        zentrum().Command8_Click();
        EXPECT_TRUE(editor().isVisible());
        EXPECT_FALSE(editor().bearbeitet);
        return editor();
    }
    // A receipt of the router (kept by serial number) under `serNr`, taken into the editor.
    static LGArtikelbearbeiten& routerEingangOeffnen(const QString& serNr) {
        LGArtikelSuche::WareneingangOeffnen();
        suchen("", "NET");
        waehlen(zentrum().Suchergebnis, 0);
        gleichAntworten<WareneingangSerNr>([serNr](WareneingangSerNr& d) { d.SerNr->setText(serNr); });
        zentrum().Command8_Click();
        return editor();
    }
    // Answers the receipt dialog that the next command opens.
    template <class Dialog> static void gleichAntworten(std::function<void(Dialog&)> ausfuellen) {
        QTimer::singleShot(0, [ausfuellen] {
            auto& d = forms::get<Dialog>();
            ASSERT_TRUE(d.isFormLoaded());
            EXPECT_FALSE(zentrum().Command8->isEnabled());
            ausfuellen(d);
            d.OKButton_Click();
        });
    }
};

} // namespace

TEST_F(LagerFensterTest, HubOpenersSetTheModes) {
    auto& s = zentrum();
    s.RGÜbernahme = true;
    forms::get<StartForm>().Command17_Click();
    EXPECT_EQ(s.windowTitle(), "Wareneingang - Artikelsuche");
    EXPECT_TRUE(s.Wareneingang);
    EXPECT_FALSE(s.bearbeiten);
    EXPECT_FALSE(s.RGÜbernahme);
    EXPECT_TRUE(s.Suchergebnis->isVisibleTo(&s));
    s.Command7_Click();
    EXPECT_FALSE(s.Wareneingang);

    forms::get<StartForm>().Command18_Click();
    EXPECT_TRUE(s.bearbeiten);
    EXPECT_FALSE(s.Wareneingang);
    EXPECT_FALSE(s.Suchergebnis->isVisibleTo(&s));
    EXPECT_FALSE(s.Label30->isVisibleTo(&s));
    EXPECT_EQ(s.windowTitle(), "Lagerartikel suchen / bearbeiten");
}

// The text search as a person runs it: the text typed into "Bezeichnung" and "Suchen" pressed;
// each list holds the lines of its table that hold the text in any letter case. With nothing
// typed both lists stay empty, and the status line still says the search is over.
TEST_F(LagerFensterTest, TextSearchFillsBothListsFromTheWholeLines) {
    auto& s = zentrum();
    s.Show();
    const auto spalte = [](QTreeWidget* liste) {
        QStringList out;
        for (int i = 0; i < liste->topLevelItemCount(); ++i)
            out << liste->topLevelItem(i)->text(0);
        return out;
    };
    const struct {
        const char* text;
        QStringList artikel, lager;
    } faelle[] = {
        {"ROUTER b1", {"NET50302"}, {}},
        {"sn1", {}, {"#01002"}},
        {"','", {"NET50302", "KAB00001"}, {"#01001", "#01002"}},
        {"", {}, {}},
    };
    for (const auto& f : faelle) {
        s.Bezeichnung->clear();
        QTest::keyClicks(s.Bezeichnung, f.text);
        s.Command5->click();
        EXPECT_EQ(spalte(s.Suchergebnis), f.artikel) << f.text;
        EXPECT_EQ(spalte(s.Suchergebnis2), f.lager) << f.text;
        EXPECT_EQ(s.statusText(), "Suche beendet.");
    }
}

TEST_F(LagerFensterTest, SingleItemReceiptFromAMasterArticle) {
    LGArtikelSuche::WareneingangOeffnen();
    suchen("", "NET");
    ASSERT_EQ(zentrum().Suchergebnis->topLevelItemCount(), 1);
    waehlen(zentrum().Suchergebnis, 0);
    EXPECT_TRUE(zentrum().Auswahl);
    // An editor left open from editing another position must not leak its number into this receipt.
    editor().LagerartikelUebernehmen(
        artikel::LagerArtikel::fromLine(position("#01001", "KAB00001", "5", false)),
        LGArtikelbearbeiten::Fuellung::Bearbeiten);
    gleichAntworten<WareneingangSerNr>([](WareneingangSerNr& d) {
        EXPECT_EQ(d.EAN->text(), "4006381");
        EXPECT_EQ(d.ComboEK->count(), 1);
        EXPECT_TRUE(d.Option1->isChecked());
        d.SerNr->setText("SN2");
    });
    zentrum().Command8_Click();
    auto& ed = editor();
    ASSERT_TRUE(ed.isVisible());
    EXPECT_TRUE(ed.Einzelartikel);
    EXPECT_TRUE(ed.bearbeitet);
    EXPECT_FALSE(ed.MengenChange);
    EXPECT_EQ(ed.LagerNr->text(), "Lagernummer");
    EXPECT_EQ(ed.Lagerbestand->text(), "1");
    EXPECT_FALSE(ed.Lagerbestand->isEnabled());
    EXPECT_EQ(ed.MindestMenge->text(), "2"); // from the article's position #01002
    EXPECT_EQ(ed.aktEK->text(), "100,00");
    EXPECT_EQ(ed.Notizen->toPlainText(), "Zeile 1\nZeile 2");
    EXPECT_TRUE(zentrum().Command8->isEnabled());

    ed.Command5_Click();
    EXPECT_FALSE(ed.Einzelartikel);
    EXPECT_FALSE(ed.bearbeitet);
    EXPECT_EQ(ed.LagerNr->text(), "#01003");
    EXPECT_EQ(ed.statusText(), "Router / LagerNr. #01003 gespeichert!");
    const QStringList zeilen = readText(lagerPfad()).split("\r\n");
    ASSERT_EQ(zeilen.size(), 4);
    const auto neu = artikel::LagerArtikel::fromLine(zeilen[2]);
    EXPECT_EQ(neu.SerNr, "SN2");
    EXPECT_EQ(neu.Artikelstatus, "Wareneingang am 15.06.2026");
    EXPECT_EQ(neu.Notizen, "Zeile 1\r\nZeile 2");
}

TEST_F(LagerFensterTest, QuantityReceiptIntoTheStoredPosition) {
    LGArtikelSuche::WareneingangOeffnen();
    suchen("", "KAB");
    waehlen(zentrum().Suchergebnis, 0);
    gleichAntworten<WareneingangStück>([this](WareneingangStück& d) {
        EXPECT_EQ(d.ComboEK->count(), 1); // EK2 alone
        EXPECT_TRUE(d.Option1->isChecked());
        d.Option2->setChecked(true);
        d.Stück->setText("3");
        d.aktEK->setText("1,5");
        // Received elsewhere meanwhile: the stored quantity is read after the dialog.
        writeLines(lagerPfad(), {position("#01001", "KAB00001", "6", false)});
    });
    zentrum().Command8_Click();
    auto& ed = editor();
    EXPECT_EQ(ed.LagerNr->text(), "#01001");
    EXPECT_EQ(ed.Lagerbestand->text(), "9");
    EXPECT_TRUE(ed.Lagerbestand->isEnabled());
    EXPECT_FALSE(ed.Einzelartikel);
    ASSERT_TRUE(ed.LagerartikelSpeichern());
    const auto l = artikel::LagerArtikel::fromLine(readText(lagerPfad()).split("\r\n")[0]);
    EXPECT_EQ(l.Lagerbestand, "9");
    EXPECT_EQ(l.aktEK, "1,50");
    EXPECT_EQ(l.Artikelstatus, "Wareneingang am 15.06.2026");
}

TEST_F(LagerFensterTest, AQuantityGoesIntoThePositionStoredWhenTheDialogIsAnswered) {
    // No position of the cable yet when the receipt starts; one is stored while the dialog waits.
    writeLines(lagerPfad(), {position("#01002", "NET50302", "1", true, "SN1")});
    LGArtikelSuche::WareneingangOeffnen();
    suchen("", "KAB");
    waehlen(zentrum().Suchergebnis, 0);
    gleichAntworten<WareneingangStück>([this](WareneingangStück& d) {
        d.Stück->setText("3");
        writeLines(lagerPfad(), {position("#01002", "NET50302", "1", true, "SN1"),
                                 position("#01003", "KAB00001", "4", false)});
    });
    zentrum().Command8_Click();
    EXPECT_EQ(editor().LagerNr->text(), "#01003");
    EXPECT_EQ(editor().Lagerbestand->text(), "7");
}

TEST_F(LagerFensterTest, CancelledDialogFillsNothing) {
    LGArtikelSuche::WareneingangOeffnen();
    suchen("", "KAB");
    waehlen(zentrum().Suchergebnis, 0);
    QTimer::singleShot(0, [] { forms::unload<WareneingangStück>(); });
    zentrum().Command8_Click();
    EXPECT_FALSE(forms::isLoaded<LGArtikelbearbeiten>());
    EXPECT_FALSE(forms::get<WareneingangStück>().Abbruch);
    EXPECT_TRUE(zentrum().Command8->isEnabled());
}

TEST_F(LagerFensterTest, EditModeOpensTheExactPositionAndSaves) {
    // Another position mentions #01001 in its description: it must not be opened.
    QString fremd = position("#01009", "KAB00001", "1", false);
    fremd.replace("Beschreibung 1", "siehe #01001");
    writeLines(lagerPfad(), {position("#01001", "KAB00001", "5", false), fremd});
    LGArtikelSuche::BearbeitenOeffnen();
    suchen("#01001");
    ASSERT_EQ(zentrum().Suchergebnis2->topLevelItemCount(), 1);
    waehlen(zentrum().Suchergebnis2, 0);
    zentrum().Command8_Click();
    auto& ed = editor();
    EXPECT_EQ(ed.LagerNr->text(), "#01001");
    EXPECT_FALSE(ed.bearbeitet);
    EXPECT_EQ(ed.statusText(), "Wareneingang am 01.01.2026");
    // A change of the notes alone is a change.
    ed.Notizen->setPlainText("neu");
    EXPECT_TRUE(ed.bearbeitet);
    dialogs().expectMsgBox("Lagerartikel wurde geändert. Ohne speichern beenden?", MsgResult::Cancel);
    ed.Command7_Click();
    EXPECT_TRUE(ed.isFormLoaded());
    dialogs().expectMsgBox("Lagerartikel wurde geändert. Ohne speichern beenden?", MsgResult::No);
    ed.Command7_Click();
    EXPECT_FALSE(ed.isFormLoaded());
    const QStringList zeilen = readText(lagerPfad()).split("\r\n");
    EXPECT_EQ(artikel::LagerArtikel::fromLine(zeilen[0]).Notizen, "neu");
    EXPECT_EQ(artikel::LagerArtikel::fromLine(zeilen[0]).Artikelstatus, "Letzte Änderung am 15.06.2026");
    EXPECT_EQ(zeilen[1], fremd);
}

// The stock centre shows what is stored: after the stock item editor saved new prices, in its
// list and its detail (also as the editor's "Artikelsuche" brings it back), and, opened again by
// "Ware bearbeiten" while still open, as another workstation changed the table meanwhile (a
// position gone leaves its list).
TEST_F(LagerFensterTest, TheCentreShowsThePricesStoredAfterTheEditorsSaveAndWhenOpenedAgain) {
    auto& hub = forms::get<StartForm>();
    hub.Command18->click(); // "Ware bearbeiten"
    auto& s = zentrum();
    ASSERT_TRUE(s.isVisible());
    s.Bezeichnung->setText("Pos");
    s.Command5->click(); // "Suchen"
    ASSERT_EQ(s.Suchergebnis2->topLevelItemCount(), 2);
    testsupport::klickeZeile(s.Suchergebnis2, 0);
    ASSERT_EQ(s.LagerNr->text(), "#01001");
    ASSERT_EQ(s.VK->text(), "10,00");
    s.Command8->click(); // "übernehmen": the stock item editor
    auto& ed = editor();
    ASSERT_TRUE(ed.isVisible());
    ed.VK->setFocus();
    ed.VK->selectAll();
    QTest::keyClicks(ed.VK, "12");
    ed.Command5->click(); // "Speichern"
    ASSERT_FALSE(ed.bearbeitet);
    const auto gespeichert =
        lager::positionFinden(lager::lagertabelle(dataDir()), "#01001").value_or(artikel::LagerArtikel{});
    ASSERT_EQ(gespeichert.VK, "12,00");
    ASSERT_EQ(gespeichert.Brutto, "14,28");

    const auto zeigt = [&s](const QString& vk, const QString& brutto) {
        ASSERT_GE(s.Suchergebnis2->topLevelItemCount(), 1);
        EXPECT_EQ(s.Suchergebnis2->topLevelItem(0)->text(0), "#01001");
        EXPECT_EQ(s.Suchergebnis2->topLevelItem(0)->text(6), vk);
        EXPECT_EQ(s.LagerNr->text(), "#01001");
        EXPECT_EQ(s.VK->text(), vk);
        EXPECT_EQ(s.Brutto->text(), brutto);
    };
    zeigt("12,00", "14,28");
    ed.Command8->click(); // "Artikelsuche"
    EXPECT_FALSE(ed.isFormLoaded());
    ASSERT_TRUE(s.isVisible());
    zeigt("12,00", "14,28");
    EXPECT_EQ(s.Suchergebnis2->topLevelItemCount(), 2);

    // Another workstation: #01001 at 13,00 / 15,47, #01002 gone.
    artikel::LagerArtikel anders = gespeichert;
    anders.VK = "13,00";
    anders.Brutto = "15,47";
    writeLines(lagerPfad(), {anders.toLine()});
    hub.Command18->click();
    zeigt("13,00", "15,47");
    EXPECT_EQ(s.Suchergebnis2->topLevelItemCount(), 1);
}

TEST_F(LagerFensterTest, EveryBoxTheUserEditsCountsAsAChange) {
    auto& ed = bearbeitenOeffnen("#01001");
    const char* const boxen[] = {"Bezeichnung", "Lagerbestand", "MindestMenge", "SollMenge",
                                 "LagerOrt",    "Lagerplatz",   "EANNr",        "SerNr",
                                 "IMEINr",      "B1",           "B2",           "B3",
                                 "B4",          "aktEK",        "VK",           "Brutto"};
    for (const char* name : boxen) {
        auto* box = ed.findChild<QLineEdit*>(name);
        ASSERT_NE(box, nullptr) << name;
        ed.bearbeitet = false;
        box->setText(box->text() + "1");
        EXPECT_TRUE(ed.bearbeitet) << name;
        // So leaving asks first.
        dialogs().expectMsgBox("Lagerartikel wurde geändert. Ohne speichern beenden?", MsgResult::Cancel);
        ed.Command7_Click();
        ASSERT_TRUE(ed.isFormLoaded()) << name;
    }
    ed.bearbeitet = false;
    ed.Notizen->setPlainText("neu");
    EXPECT_TRUE(ed.bearbeitet);
    // The second VAT rate is stored with the position: its tick is a change, VK empty or not.
    ed.VK->clear();
    ed.bearbeitet = false;
    ed.MWST2_Check->toggle();
    EXPECT_TRUE(ed.bearbeitet);
    dialogs().expectMsgBox("Lagerartikel wurde geändert. Ohne speichern beenden?", MsgResult::Cancel);
    ed.Command8_Click();
    EXPECT_TRUE(ed.isFormLoaded());
}

// The stock centre's "Abbrechen" closes the stock item editor with it: holding changes, the editor
// asks first; "Abbrechen" keeps both with the input, "Ja" closes both and stores nothing.
TEST_F(LagerFensterTest, TheCentresAbbrechenAsksBeforeTheEditorsChangesGo) {
    auto& ed = bearbeitenOeffnen("#01001");
    const QByteArray vorher = readBytes(lagerPfad());
    ed.B1->setFocus();
    QTest::keyClicks(ed.B1, " getippt");
    const QString getippt = ed.B1->text();
    const QString frage = "Lagerartikel wurde geändert. Ohne speichern beenden?";
    dialogs().expectMsgBox(frage, MsgResult::Cancel);
    zentrum().Command7->click();
    ASSERT_TRUE(ed.isVisible());
    EXPECT_EQ(ed.B1->text(), getippt);
    EXPECT_TRUE(zentrum().isVisible());

    dialogs().expectMsgBox(frage, MsgResult::Yes);
    zentrum().Command7->click();
    EXPECT_FALSE(ed.isFormLoaded());
    EXPECT_FALSE(zentrum().isFormLoaded());
    EXPECT_EQ(readBytes(lagerPfad()), vorher);
}

TEST_F(LagerFensterTest, ARefusedSaveOnLeavingKeepsTheEditorOpen) {
    using Knopf = void (LGArtikelbearbeiten::*)();
    for (const Knopf knopf : {&LGArtikelbearbeiten::Command7_Click, &LGArtikelbearbeiten::Command8_Click}) {
        writeLines(lagerPfad(), {position("#01001", "KAB00001", "5", false),
                                 position("#01002", "NET50302", "1", true, "SN1")});
        auto& ed = bearbeitenOeffnen("#01001");
        ed.B1->setText("getippt");
        // Deleted from the stock centre meanwhile.
        writeLines(lagerPfad(), {position("#01002", "NET50302", "1", true, "SN1")});
        const QByteArray vorher = readBytes(lagerPfad());
        dialogs().expectMsgBox("Lagerartikel wurde geändert. Ohne speichern beenden?", MsgResult::No);
        (ed.*knopf)();
        ASSERT_TRUE(ed.isFormLoaded());
        EXPECT_EQ(ed.statusText(),
                  "LagerNr. #01001 steht nicht (mehr) in der Lagertabelle. Nichts gespeichert!");
        EXPECT_EQ(ed.B1->text(), "getippt");
        EXPECT_TRUE(ed.bearbeitet);
        EXPECT_EQ(readBytes(lagerPfad()), vorher);

        // A table that cannot be read: its message, and the window stays as well.
        ASSERT_TRUE(QFile::remove(lagerPfad()));
        ASSERT_TRUE(QDir().mkpath(lagerPfad()));
        dialogs().expectMsgBox("Lagerartikel wurde geändert. Ohne speichern beenden?", MsgResult::No);
        dialogs().expectMsgBox("Nichts gespeichert!");
        (ed.*knopf)();
        ASSERT_TRUE(ed.isFormLoaded());
        EXPECT_EQ(ed.B1->text(), "getippt");
        ASSERT_TRUE(QDir().rmdir(lagerPfad()));

        // Yes leaves without saving.
        dialogs().expectMsgBox("Lagerartikel wurde geändert. Ohne speichern beenden?", MsgResult::Yes);
        (ed.*knopf)();
        EXPECT_FALSE(ed.isFormLoaded());
        EXPECT_FALSE(QFile::exists(lagerPfad()));
    }

    // The edit is saved as its filling asks, also where no window edits or receives any more.
    writeLines(lagerPfad(), {position("#01001", "KAB00001", "5", false)});
    zentrum().bearbeiten = false;
    zentrum().Wareneingang = false;
    editor().LagerartikelUebernehmen(
        artikel::LagerArtikel::fromLine(position("#01001", "KAB00001", "5", false)),
        LGArtikelbearbeiten::Fuellung::Bearbeiten);
    editor().B1->setText("getippt");
    dialogs().expectMsgBox("Lagerartikel wurde geändert. Ohne speichern beenden?", MsgResult::No);
    editor().Command7_Click();
    EXPECT_FALSE(editor().isFormLoaded());
    const auto l = artikel::LagerArtikel::fromLine(readText(lagerPfad()).split("\r\n").first());
    EXPECT_EQ(l.B1, "getippt");
    EXPECT_EQ(l.Artikelstatus, "Letzte Änderung am 15.06.2026");
}

TEST_F(LagerFensterTest, EditorFieldRules) {
    Belegwerk_Ctrl::MWSTSatz = "0,19";
    Belegwerk_Ctrl::MWSTSatz2 = "0,075";
    artikel::LagerArtikel l = artikel::LagerArtikel::fromLine(position("#01001", "KAB00001", "5", false));
    l.VK.clear();
    l.Brutto.clear();
    editor().LagerartikelUebernehmen(l, LGArtikelbearbeiten::Fuellung::Bearbeiten);
    auto& ed = editor();
    EXPECT_EQ(ed.Label31->text(), "7,5% MWST");
    ed.MWST2_Check->setChecked(true); // VK empty: no price to recalculate
    EXPECT_TRUE(ed.Brutto->text().isEmpty());
    ed.MWST2_Check->setChecked(false);
    // A price typed over, then its box left.
    const auto eintippen = [](QLineEdit* box, const QString& text) {
        box->selectAll();
        testsupport::tippen(box, text);
    };
    eintippen(ed.VK, "10");
    ed.Preis_LostFocus(ed.VK);
    EXPECT_EQ(ed.VK->text(), "10,00");
    EXPECT_EQ(ed.Brutto->text(), "11,90");
    EXPECT_TRUE(ed.bearbeitet);
    ed.MWST2_Check->setChecked(true);
    EXPECT_EQ(ed.Brutto->text(), "10,75"); // 10,00 at 7,5 %
    ed.MWST2_Check->setChecked(false);
    eintippen(ed.Brutto, "abc");
    ed.Preis_LostFocus(ed.Brutto);
    EXPECT_EQ(ed.VK->text(), "10,00");
    // The gross price typed last: the other rate works the net price out from it.
    eintippen(ed.Brutto, "21,5");
    ed.MWST2_Check->setChecked(true);
    EXPECT_EQ(ed.VK->text(), "20,00"); // 21,5 at 7,5 %
    ed.Preis_LostFocus(ed.Brutto);
    EXPECT_EQ(ed.Brutto->text(), "21,50");
    EXPECT_EQ(ed.VK->text(), "20,00");
    // A single item's minimum is carried to all its items; a quantity's is not.
    ed.bearbeitet = false;
    ed.MindestMenge->setText("7");
    EXPECT_TRUE(ed.bearbeitet);
    EXPECT_FALSE(ed.MengenChange);
}

// Leaving the quantity box reads it as the save reads it: "1.000" and "1.234,56" go without a
// notice; "abc", "1.5" and an empty box give "Bitte eine gültige Zahl angeben!" once, and the
// cursor goes back into the box, its text kept.
TEST_F(LagerFensterTest, LeavingTheQuantityReadsItAsTheSaveDoes) {
    const std::pair<QString, bool> faelle[] = {{"1.000", true}, {"1.234,56", true}, {"-2,5", true},
                                               {"abc", false},  {"1.5", false},     {"", false}};
    for (const auto& [text, zahl] : faelle) {
        SCOPED_TRACE(text.toStdString());
        auto& ed = bearbeitenOeffnen("#01001");
        QApplication::setActiveWindow(&ed);
        ed.Lagerbestand->setFocus();
        ed.Lagerbestand->selectAll();
        if (text.isEmpty())
            QTest::keyClick(ed.Lagerbestand, Qt::Key_Backspace);
        else
            QTest::keyClicks(ed.Lagerbestand, text);
        ASSERT_EQ(ed.Lagerbestand->text(), text);
        if (!zahl)
            dialogs().expectMsgBox("Bitte eine gültige Zahl angeben!");
        QTest::keyClick(ed.Lagerbestand, Qt::Key_Tab);
        QCoreApplication::processEvents(); // the notice comes after the focus move
        EXPECT_EQ(dialogs().boxTexts().size(), zahl ? 0 : 1);
        EXPECT_EQ(ed.Lagerbestand->hasFocus(), !zahl);
        EXPECT_EQ(ed.Lagerbestand->text(), text);
        dialogs().clear();
        forms::unload<LGArtikelbearbeiten>();
    }
}

// After a save, a quantity refused on leaving its box puts the refusal into the status line in
// place of the save's "... gespeichert!", which no longer tells what the boxes hold; once the box
// is left with a number, the refusal goes as well.
TEST_F(LagerFensterTest, ARefusedQuantityTakesTheSavedStatusAway) {
    auto& ed = bearbeitenOeffnen("#01001");
    QApplication::setActiveWindow(&ed);
    ed.B1->setFocus();
    QTest::keyClicks(ed.B1, " grau");
    ed.Command5->click(); // "Speichern"
    ASSERT_TRUE(ed.statusText().endsWith(" gespeichert!")) << ed.statusText().toStdString();

    ed.Lagerbestand->setFocus();
    ed.Lagerbestand->selectAll();
    QTest::keyClicks(ed.Lagerbestand, "abc");
    dialogs().expectMsgBox("Bitte eine gültige Zahl angeben!");
    QTest::keyClick(ed.Lagerbestand, Qt::Key_Tab);
    QCoreApplication::processEvents(); // the notice comes after the focus move
    ASSERT_EQ(dialogs().boxTexts(), QStringList{"Bitte eine gültige Zahl angeben!"});
    ASSERT_TRUE(ed.Lagerbestand->hasFocus());
    EXPECT_EQ(ed.statusText(), "Bitte eine gültige Zahl angeben!");

    ed.Lagerbestand->selectAll();
    QTest::keyClicks(ed.Lagerbestand, "7");
    QTest::keyClick(ed.Lagerbestand, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs().boxTexts().size(), 1);
    EXPECT_FALSE(ed.Lagerbestand->hasFocus());
    EXPECT_EQ(ed.statusText(), "Status");
    EXPECT_TRUE(ed.bearbeitet);
}

TEST_F(LagerFensterTest, ReceiptDialogChecks) {
    auto& m = forms::get<WareneingangStück>();
    m.Show();
    m.PreiseAnbieten({"", "2,00", ""});
    EXPECT_EQ(m.ComboEK->count(), 1);
    EXPECT_TRUE(m.Option1->isChecked());
    for (const QString& falsch : {QString(), QStringLiteral("drei")}) {
        m.Stück->setText(falsch);
        dialogs().expectMsgBox("Bitte Menge der eingegangenen Ware angeben!");
        m.OKButton_Click();
        EXPECT_FALSE(m.OKPress);
        EXPECT_EQ(m.Stück->text(), "");
    }
    m.Stück->setText("-3");
    m.OKButton_Click();
    EXPECT_TRUE(m.OKPress);
    EXPECT_EQ(m.gewaehlterEK(), "2,00");
    forms::unload<WareneingangStück>();
    EXPECT_FALSE(m.Abbruch); // accepted input is no cancel

    auto& s = forms::get<WareneingangSerNr>();
    s.Show();
    s.PreiseAnbieten({"", "", ""});
    EXPECT_TRUE(s.Option2->isChecked());
    EXPECT_FALSE(s.ComboEK->isVisibleTo(&s));
    dialogs().expectMsgBox("Bitte aktuellen EK angeben!");
    s.OKButton_Click();
    EXPECT_FALSE(s.OKPress);
    // A typed price that is no number: refused by OK and by Enter in the box, naming it; the text
    // stays for correcting.
    for (const QString& falsch : {QStringLiteral("1.5"), QStringLiteral("abc")}) {
        s.aktEK->setText(falsch);
        dialogs().expectMsgBox("Im Feld „aktueller EK (Netto)“ steht „" + falsch + "“");
        s.OKButton->click();
        dialogs().expectMsgBox("Im Feld „aktueller EK (Netto)“ steht „" + falsch + "“");
        QTest::keyClick(s.aktEK, Qt::Key_Return);
        EXPECT_FALSE(s.OKPress) << falsch.toStdString();
        EXPECT_EQ(s.aktEK->text(), falsch);
    }
    s.aktEK->setText("1.234,50");
    QTest::keyClick(s.aktEK, Qt::Key_Return);
    EXPECT_TRUE(s.OKPress);
    s.OKPress = false;
    forms::unload<WareneingangSerNr>();
    EXPECT_TRUE(s.Abbruch);

    // A price offered from the article that is no number is not taken either.
    m.Show();
    m.PreiseAnbieten({"1.5"});
    m.Stück->setText("2");
    dialogs().expectMsgBox("Im Feld „aktueller EK (Netto)“ steht „1.5“");
    m.OKButton->click();
    EXPECT_FALSE(m.OKPress);
    forms::unload<WareneingangStück>();
}

TEST_F(LagerFensterTest, HandOverIntoADocumentRow) {
    auto& f = oeffnen();
    f.LGNrSuche_Click(2);
    auto& s = zentrum();
    ASSERT_TRUE(s.isVisible());
    EXPECT_TRUE(s.RGÜbernahme);
    EXPECT_EQ(s.Zeile, 2);
    suchen("#01002");
    s.Suchergebnis2->setCurrentItem(s.Suchergebnis2->topLevelItem(0));
    dialogs().expectMsgBox("Bitte erst einen Lagerartikel auswählen!");
    s.Command8_Click();
    waehlen(s.Suchergebnis2, 0);
    s.Command8_Click();
    EXPECT_FALSE(s.isFormLoaded());
    EXPECT_FALSE(s.RGÜbernahme);
    EXPECT_EQ(f.LGNr[2]->text(), "#01002");
    EXPECT_EQ(f.ArtNr[2]->text(), "NET50302");
    EXPECT_EQ(f.S[2]->text(), "1");
    EXPECT_EQ(f.B[2]->text(), "Beschreibung 1");
    EXPECT_EQ(f.B[3]->text(), "Beschreibung 2");
    EXPECT_EQ(f.B[4]->text(), "SerienNr. SN1");
    EXPECT_EQ(f.E[2]->text(), "10,00");
}

// The stock centre left for a new article while it served a document row: the goods receipt the
// article editor then starts receives goods of the new article and leaves the row alone.
TEST_F(LagerFensterTest, TheDirectReceiptAfterARowsSearchReceivesGoodsNotTheRow) {
    auto& beleg = oeffnen();
    beleg.LGNrSuche[3]->click();
    ASSERT_TRUE(zentrum().isVisible());
    dialogs().expectMsgBox("Wollten Sie nun das Lager-Center verlassen", MsgResult::Yes);
    zentrum().LeereMaske->trigger(); // "Leere Artikelmaske"
    ASSERT_FALSE(zentrum().isFormLoaded());
    auto& neu = forms::get<Artikelanlegen>();
    ASSERT_TRUE(neu.isVisible());
    neu.Kat->setText("ABC");
    neu.Command4->click(); // "Vorschlag"
    neu.Bezeichnung->setText("Farbe");
    neu.Mehrfachartikel->click();
    gleichAntworten<WareneingangStück>([](WareneingangStück& d) {
        d.Stück->setText("3");
        d.aktEK->setText("4,00");
    });
    dialogs().expectMsgBox("Artikel wurde geändert. Ohne speichern beenden?", MsgResult::No);
    dialogs().expectMsgBox("Wollen Sie nun direkt den Wareneingang durchführen?", MsgResult::Yes);
    neu.Command7->click(); // "Beenden"
    auto& ed = editor();
    ASSERT_TRUE(ed.isVisible()) << "no receipt";
    EXPECT_EQ(ed.Kat->text() + ed.ArtikelNr->text(), "ABC00001");
    EXPECT_EQ(ed.Lagerbestand->text(), "3");
    EXPECT_EQ(ed.LagerNr->text(), "Lagernummer");
    for (QLineEdit* e : {beleg.LGNr[3].data(), beleg.ArtNr[3].data(), beleg.B[3].data()})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_EQ(dialogs().pending(), 0);
}

// The stock centre opened for a document row serves that document only: when the editor begins
// another document, or closes and another is opened, the centre forgets the row ("übernehmen"
// goes, the window stays for searching); the row's "Lager" serves the document shown then.
TEST_F(LagerFensterTest, ARowsStockSearchServesOnlyTheDocumentItWasOpenedFor) {
    const auto enden = belegEnden();
    for (const auto& e : enden) {
        SCOPED_TRACE(e.ende);
        auto& beleg = oeffnen();
        beleg.LGNrSuche[3]->click();
        auto& s = zentrum();
        ASSERT_TRUE(s.isVisible());
        QTest::keyClicks(s.LagerNr, "#01001");
        s.Command5->click();
        testsupport::klickeZeile(s.Suchergebnis2, 0);
        ASSERT_TRUE(s.Auswahl2);
        e.beenden(beleg);
        ASSERT_TRUE(beleg.isVisible());
        EXPECT_TRUE(s.isVisible());
        EXPECT_FALSE(s.RGÜbernahme);
        EXPECT_TRUE(s.Command8->isHidden());
        s.Command8->click(); // "übernehmen", were it still there
        for (QLineEdit* f : {beleg.LGNr[3].data(), beleg.ArtNr[3].data(), beleg.B[3].data()})
            EXPECT_TRUE(f->text().isEmpty()) << f->objectName().toStdString();
        EXPECT_TRUE(s.isVisible());

        beleg.LGNrSuche[3]->click(); // the shown document's row
        ASSERT_FALSE(s.Command8->isHidden());
        s.Command8->click();
        EXPECT_FALSE(s.isFormLoaded());
        EXPECT_EQ(beleg.LGNr[3]->text(), "#01001");
        forms::unload<ABRGForm>();
    }
    EXPECT_EQ(dialogs().pending(), 0);
}

// Every opening of the stock centre sets all three modes, whatever an earlier opening left, also
// one closed by its frame; the row of a hand-over is held only in the hand-over mode.
TEST_F(LagerFensterTest, EveryOpeningSetsAllModes) {
    auto& beleg = oeffnen();
    auto& hub = forms::get<StartForm>();
    const auto zeile3 = [&] { beleg.LGNrSuche[3]->click(); };
    const auto wareneingang = [&] { hub.Command17->click(); };
    const auto bearbeiten = [&] { hub.Command18->click(); };
    const auto rahmenZu = [] { zentrum().close(); };
    const auto positionOeffnen = [] {
        suchen("#01001");
        waehlen(zentrum().Suchergebnis2, 0);
        zentrum().Command8->click(); // "übernehmen"
        ASSERT_TRUE(editor().isVisible());
    };
    const auto artikelsuche = [] { editor().Command8->click(); };
    const struct {
        const char* fall;
        std::vector<std::function<void()>> schritte;
        bool wareneingang, bearbeiten, rg;
        int zeile;
    } faelle[] = {
        {"receipt, closed by its frame, then a row", {wareneingang, rahmenZu, zeile3}, false, false, true, 3},
        {"edit, then a row", {bearbeiten, zeile3}, false, false, true, 3},
        {"a row, then receipt", {zeile3, wareneingang}, true, false, false, -1},
        {"a row, closed by its frame", {zeile3, rahmenZu}, false, false, false, -1},
        {"a row, then edit", {zeile3, bearbeiten}, false, true, false, -1},
        {"edit, closed by its frame, then the editor's Artikelsuche",
         {bearbeiten, positionOeffnen, rahmenZu, artikelsuche},
         false,
         true,
         false,
         -1},
    };
    for (const auto& c : faelle) {
        SCOPED_TRACE(c.fall);
        forms::unload<LGArtikelSuche>();
        for (const auto& schritt : c.schritte)
            schritt();
        auto& s = zentrum();
        EXPECT_EQ(s.Wareneingang, c.wareneingang);
        EXPECT_EQ(s.bearbeiten, c.bearbeiten);
        EXPECT_EQ(s.RGÜbernahme, c.rg);
        EXPECT_EQ(s.Zeile, c.zeile);
    }
}

TEST_F(LagerFensterTest, CodeLookup) {
    auto& ton = testsupport::recordingSound();
    zentrum().Show();
    suchen("SN1xxxx");
    EXPECT_EQ(zentrum().statusText(), "Keinen Artikel bzw. Lagerartikel mit dieser EAN-Nr. gefunden!");
    ASSERT_FALSE(ton.played().isEmpty());
    EXPECT_TRUE(ton.played().last().endsWith("Fehler.wav"));

    writeLines(lagerPfad(), {position("#01002", "NET50302", "1", true, "SERIE123")});
    suchen("serie123");
    EXPECT_TRUE(zentrum().Auswahl2);
    EXPECT_EQ(zentrum().LagerNr->text(), "#01002");
    EXPECT_EQ(zentrum().Suchergebnis2->currentItem()->text(0), "#01002");
}

TEST_F(LagerFensterTest, ArrowKeysShowTheRowMovedToInEitherList) {
    auto& s = zentrum();
    s.Show();
    s.ArtikelNr->setText("0");
    s.Command5_Click();
    ASSERT_EQ(s.Suchergebnis->topLevelItemCount(), 2);
    ASSERT_EQ(s.Suchergebnis2->topLevelItemCount(), 2);
    waehlen(s.Suchergebnis, 0);
    s.Suchergebnis->setFocus();
    QTest::keyClick(s.Suchergebnis, Qt::Key_Down);
    EXPECT_TRUE(s.Auswahl);
    EXPECT_EQ(s.Kat->text() + s.ArtikelNr->text(), s.Suchergebnis->topLevelItem(1)->text(0));

    waehlen(s.Suchergebnis2, 0);
    EXPECT_EQ(s.LagerNr->text(), "#01001");
    s.Suchergebnis2->setFocus();
    QTest::keyClick(s.Suchergebnis2, Qt::Key_Down);
    EXPECT_TRUE(s.Auswahl2);
    EXPECT_EQ(s.LagerNr->text(), "#01002");
    QTest::keyClick(s.Suchergebnis2, Qt::Key_Home);
    EXPECT_EQ(s.LagerNr->text(), "#01002"); // other keys move without showing
}

TEST_F(LagerFensterTest, DeletionAsksAndRefreshesTheList) {
    zentrum().Show();
    suchen("#0100");
    waehlen(zentrum().Suchergebnis2, 0);
    dialogs().expectMsgBox("LagerArtikel #01001 wirklich löschen?", MsgResult::Yes);
    zentrum().LGArtikel_löschen_Click();
    EXPECT_EQ(readText(lagerPfad()), position("#01002", "NET50302", "1", true, "SN1") + "\r\n");
    EXPECT_EQ(zentrum().Suchergebnis2->topLevelItemCount(), 1);
    EXPECT_EQ(zentrum().statusText(), "Lagerartikel #01001ordnungsgemäß gelöscht!");
}

TEST_F(LagerFensterTest, AFurtherDeletionRemovesOnlyItsRowAndTheListIsAsIfFilledAnew) {
    QStringList lager;
    for (int i = 1; i <= 6; ++i)
        lager << position(QString("#0100%1").arg(i), "KAB00001", QString::number(i), false);
    writeLines(lagerPfad(), lager);
    auto& s = zentrum();
    s.Show();
    const auto zeilen = [&s] {
        QStringList z;
        for (int i = 0; i < s.Suchergebnis2->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = s.Suchergebnis2->topLevelItem(i);
            QStringList zelle;
            for (int k = 0; k < 8; ++k)
                zelle << it->text(k) + "/" + QString::number(it->textAlignment(k));
            z << zelle.join("|");
        }
        return z;
    };
    // The whole list as a deletion fills it (the rule's list of the table as it stands).
    const auto neuGefuellt = [&] {
        const auto e = lager::positionLoeschen(dataDir(), "#00000");
        QStringList z;
        for (const auto& r : e.liste)
            z << QStringList{r.lagerNr + "/0", r.artNr + "/0",  r.bezeichnung + "/0", r.hersteller + "/0",
                             r.serNr + "/0",   r.imeiNr + "/0", r.vk + "/130",        r.bestand + "/130"}
                     .join("|");
        return z;
    };

    s.LagerpositionLoeschen("#01001");
    ASSERT_EQ(s.Suchergebnis2->topLevelItemCount(), 5);
    QTreeWidgetItem* bleibt = s.Suchergebnis2->topLevelItem(3); // #01005
    s.Suchergebnis2->setCurrentItem(s.Suchergebnis2->topLevelItem(1));
    s.Suchergebnis2_Click();
    s.LagerpositionLoeschen(s.LagerNr->text()); // #01003
    EXPECT_EQ(readText(lagerPfad()).count("\r\n"), 4);
    // The rows that stay are the same rows: only the one of #01003 went.
    EXPECT_EQ(s.Suchergebnis2->topLevelItem(2), bleibt);
    EXPECT_EQ(zeilen(), neuGefuellt());
    EXPECT_EQ(s.Suchergebnis2->currentItem(), nullptr);
    EXPECT_TRUE(s.Suchergebnis2->selectedItems().isEmpty());
    EXPECT_EQ(s.statusText(), "Lagerartikel #01003ordnungsgemäß gelöscht!");

    // Received meanwhile elsewhere: the list is filled anew from the table as it is now.
    writeLines(lagerPfad(), QStringList(lager.mid(1)) << position("#01007", "KAB00001", "7", false));
    s.LagerpositionLoeschen("#01002");
    EXPECT_EQ(zeilen(), neuGefuellt());
    EXPECT_TRUE(zeilen().last().startsWith("#01007/"));

    // A sorted list too.
    s.Suchergebnis2_ColumnClick(8);
    s.Suchergebnis2_ColumnClick(8);
    ASSERT_TRUE(zeilen().first().startsWith("#01007/"));
    s.LagerpositionLoeschen("#01004");
    EXPECT_EQ(zeilen(), neuGefuellt());
}

TEST_F(LagerFensterTest, MarginCalculatorHandsThePriceToTheEditor) {
    editor().LagerartikelUebernehmen(
        artikel::LagerArtikel::fromLine(position("#01001", "KAB00001", "5", false)),
        LGArtikelbearbeiten::Fuellung::Bearbeiten);
    editor().aktEK->setText("4,20");
    editor().Command9_Click();
    auto& r = forms::get<Margenrechner>();
    EXPECT_EQ(r.NEK->text(), "4,20");
    r.VKNetto->setText("8,00");
    r.VKBrutto->setText("9,52");
    r.Command6_Click();
    EXPECT_EQ(editor().VK->text(), "8,00");
    EXPECT_EQ(editor().Brutto->text(), "");
    EXPECT_FALSE(r.isFormLoaded());
}

TEST_F(LagerFensterTest, FoundListPrintout) {
    zentrum().Show();
    suchen("#0100");
    dialogs().expectPrintDialog(platform::PrintChoice{true, 1, {}, {}});
    zentrum().aktSuchergebnis_Click();
    const auto& job = testsupport::recordingPrinting().lastJob();
    EXPECT_TRUE(job.ended);
    EXPECT_TRUE(job.texts().contains("LAGERPOSITIONEN"));
    // The total after "Gesamt:": 5 × 10,00 and 1 × 10,00.
    const QStringList texte = job.texts();
    ASSERT_GE(texte.size(), 2);
    EXPECT_EQ(texte[texte.size() - 2], "Gesamt:");
    EXPECT_EQ(texte.last().trimmed(), "60,00");
    EXPECT_EQ(zentrum().statusText(), "Suchergbnis wurde ausgedruckt.");
}

TEST_F(LagerFensterTest, ArticleEditorStartsTheDirectReceipt) {
    gleichAntworten<WareneingangStück>([](WareneingangStück& d) { d.Stück->setText("2"); });
    forms::get<Artikelanlegen>().LGArtikelSucheDirekterWareneingang("KAB", "00001");
    auto& s = zentrum();
    EXPECT_TRUE(s.Wareneingang);
    EXPECT_TRUE(s.Auswahl);
    auto& ed = editor();
    ASSERT_TRUE(ed.isVisible());
    EXPECT_EQ(ed.LagerNr->text(), "#01001");
    EXPECT_EQ(ed.Lagerbestand->text(), "7");
    EXPECT_EQ(ed.aktEK->text(), "2,00"); // the article's only supplier price, chosen
}

TEST_F(LagerFensterTest, WholeStockPrintoutThroughItsOptions) {
    zentrum().Show();
    QTimer::singleShot(0, [] {
        auto& d = forms::get<BestandsdruckDialog>();
        // Each list under its caption, whole.
        for (auto [label, text, combo] :
             {std::tuple{d.Label1.data(), "Sortierung des Ausdrucks", d.Combo1.data()},
              std::tuple{d.Label2.data(), "Beschreibungen", d.Combo2.data()}}) {
            EXPECT_EQ(label->text(), text);
            EXPECT_TRUE(label->isVisible()) << text;
            EXPECT_LE(label->geometry().bottom(), combo->geometry().top()) << text;
            EXPECT_GE(label->width(), label->sizeHint().width()) << text;
        }
        EXPECT_LT(d.Combo1->geometry().bottom(), d.Label2->geometry().top());
        d.Check1->setChecked(true);
        d.OKButton_Click();
    });
    dialogs().expectPrintDialog(platform::PrintChoice{true, 1, {}, {}});
    zentrum().kplLagerbestand_Click();
    EXPECT_FALSE(forms::isLoaded<BestandsdruckDialog>());
    const QStringList texte = testsupport::recordingPrinting().lastJob().texts();
    // Store and bin in place of gross price and minimum (cells come padded to their columns).
    EXPECT_TRUE(
        std::any_of(texte.begin(), texte.end(), [](const QString& t) { return t.trimmed() == "Lagerort"; }));
    EXPECT_FALSE(std::any_of(texte.begin(), texte.end(),
                             [](const QString& t) { return t.trimmed() == "VK(Brutto)"; }));
    EXPECT_TRUE(std::any_of(texte.begin(), texte.end(),
                            [](const QString& t) { return t.startsWith("LAGERBESTAND vom "); }));
}

// The stock centre and the article search share the print options: one asked while the other
// waits is not asked (the person is told), each printout takes its own answer, and each opening
// starts from the design state.
TEST_F(LagerFensterTest, ThePrintOptionsServeOneWindowAtATime) {
    zentrum().Show();
    auto& suche = forms::get<Artikelsuchen>();
    suche.OhneUebernahmeZeigen();
    const auto gedruckt = [](const QString& titel) {
        const QStringList texte = testsupport::recordingPrinting().lastJob().texts();
        return std::any_of(texte.begin(), texte.end(), [&](const QString& t) { return t.startsWith(titel); });
    };
    const platform::PrintChoice drucker{true, 1, {}, {}};

    // The stock centre asks first.
    bool gefragt = false;
    QTimer::singleShot(0, [&] {
        auto& d = forms::get<BestandsdruckDialog>();
        dialogs().expectMsgBox("Eine Frage wartet noch auf Ihre Antwort");
        dialogs().expectPrintDialog(drucker);
        suche.kplArtikelstamm->trigger();
        EXPECT_FALSE(d.Check1->isHidden()) << "the stock list's options as they were";
        EXPECT_NE(d.Combo1->itemText(0), "sortierter Ausdruck");
        gefragt = true;
        d.OKButton->click();
    });
    zentrum().kplLagerbestand_Click();
    ASSERT_TRUE(gefragt);
    EXPECT_TRUE(gedruckt("LAGERBESTAND vom "));

    // The article search asks first.
    gefragt = false;
    QTimer::singleShot(0, [&] {
        auto& d = forms::get<BestandsdruckDialog>();
        dialogs().expectMsgBox("Eine Frage wartet noch auf Ihre Antwort");
        dialogs().expectPrintDialog(drucker);
        zentrum().kplLagerbestand_Click();
        EXPECT_EQ(d.Combo1->itemText(0), "sortierter Ausdruck");
        gefragt = true;
        d.OKButton->click();
    });
    suche.kplArtikelstamm->trigger();
    ASSERT_TRUE(gefragt);
    EXPECT_TRUE(gedruckt("ARTIKELSTAMM vom "));

    // Opened again by the stock centre: nothing of the article search's use is left.
    QTimer::singleShot(0, [] {
        auto& d = forms::get<BestandsdruckDialog>();
        EXPECT_FALSE(d.Check1->isHidden());
        EXPECT_NE(d.Combo1->itemText(0), "sortierter Ausdruck");
        d.CancelButton->click();
    });
    zentrum().kplLagerbestand_Click();
}

// The margin calculator serves the stock item it was opened for: when the editor shows another
// one (a goods receipt, "bearbeiten" of another position) it closes, and the other item is stored
// with its own price (a person who still found it would press "Werte übernehmen" before saving).
TEST_F(LagerFensterTest, TheMarginCalculatorClosesWhenTheEditorShowsAnotherItem) {
    const struct {
        const char* weg;
        std::function<void()> weiter;
        const char* lagerNr; // the other item as stored
    } faelle[] = {
        {"a goods receipt of another article",
         [] {
             forms::unload<LGArtikelSuche>(); // closed, then opened for goods receipt
             LGArtikelSuche::WareneingangOeffnen();
             suchen("", "NET");
             waehlen(zentrum().Suchergebnis, 0);
             gleichAntworten<WareneingangSerNr>([](WareneingangSerNr& d) { d.SerNr->setText("SN2"); });
             zentrum().Command8->click();
         },
         "#01003"},
        {"bearbeiten of another position",
         [] {
             zentrum().Command5->click(); // "Neue Suche"
             suchen("#01002");
             waehlen(zentrum().Suchergebnis2, 0);
             zentrum().Command8->click();
         },
         "#01002"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.weg);
        forms::unload<LGArtikelbearbeiten>();
        writeLines(lagerPfad(), {position("#01001", "KAB00001", "5", false),
                                 position("#01002", "NET50302", "1", true, "SN1")});
        auto& ed = bearbeitenOeffnen("#01001");
        auto& m = testsupport::margeRechnen(ed.Command9, "5", "60"); // "Margen - Rechner"
        ASSERT_TRUE(m.isVisible());
        ASSERT_EQ(m.VKNetto->text(), "8,00");

        f.weiter();
        ASSERT_TRUE(ed.isVisible());
        EXPECT_FALSE(forms::isLoaded<Margenrechner>());
        testsupport::werteUebernehmenWennOffen(m);
        ed.Command5->click(); // "Speichern"

        const auto gespeichert =
            lager::positionFinden(lager::lagertabelle(Belegwerk_Ctrl::DBPath), f.lagerNr);
        ASSERT_TRUE(gespeichert);
        EXPECT_EQ(gespeichert->VK, "10,00");
        EXPECT_EQ(gespeichert->MWST2_Check, "0");
        EXPECT_EQ(lager::positionFinden(lager::lagertabelle(Belegwerk_Ctrl::DBPath), "#01001")->VK, "10,00");
    }
}

// A goods receipt the person has just entered, kept out by a changed item the person keeps: the
// person is told that it was not booked, and nothing is written.
TEST_F(LagerFensterTest, AReceiptKeptOutByAChangedItemIsToldAndNotBooked) {
    const struct {
        const char* art;
        const char* kat;     // the article received
        const char* gezeigt; // the changed position the editor shows
        std::function<void()> antworten;
    } faelle[] = {
        {"a single item", "NET", "#01001",
         [] { gleichAntworten<WareneingangSerNr>([](WareneingangSerNr& d) { d.SerNr->setText("SN2"); }); }},
        {"a quantity", "KAB", "#01002",
         [] { gleichAntworten<WareneingangStück>([](WareneingangStück& d) { d.Stück->setText("3"); }); }},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.art);
        forms::unload<LGArtikelbearbeiten>();
        auto& ed = bearbeitenOeffnen(f.gezeigt);
        ed.B1->setText("getippt");
        const QByteArray vorher = readBytes(lagerPfad());

        forms::unload<LGArtikelSuche>(); // closed, then opened for goods receipt
        LGArtikelSuche::WareneingangOeffnen();
        suchen("", f.kat);
        waehlen(zentrum().Suchergebnis, 0);
        f.antworten();
        dialogs().expectMsgBox("Lagerartikel wurde geändert. Ohne speichern beenden?", MsgResult::Cancel);
        dialogs().expectMsgBox(QString("Der Wareneingang für den Artikel %1").arg(f.kat));
        zentrum().Command8->click();
        ASSERT_FALSE(dialogs().boxes().empty());
        EXPECT_EQ(dialogs().boxes().back().title, "Wareneingang nicht gebucht");
        EXPECT_TRUE(dialogs().boxes().back().text.contains("wurde nicht gebucht"));
        EXPECT_EQ(ed.LagerNr->text(), f.gezeigt);
        EXPECT_EQ(ed.B1->text(), "getippt");
        EXPECT_EQ(readBytes(lagerPfad()), vorher);
        EXPECT_EQ(dialogs().pending(), 0);
    }
}

// Another workstation on the same data folder: the editor saves against the position as it read
// it (or last stored it); a change made elsewhere meanwhile is never overwritten.
TEST_F(LagerFensterTest, APositionChangedElsewhereIsNotOverwrittenAndTheInputStays) {
    const std::pair<const char*, std::function<void()>> faelle[] = {
        {"opened for editing", [this] { bearbeitenOeffnen("#01001"); }},
        {"a quantity received into it",
         [this] {
             forms::unload<LGArtikelSuche>();
             LGArtikelSuche::WareneingangOeffnen();
             suchen("", "KAB");
             waehlen(zentrum().Suchergebnis, 0);
             gleichAntworten<WareneingangStück>([](WareneingangStück& d) { d.Stück->setText("3"); });
             zentrum().Command8_Click();
             ASSERT_TRUE(editor().isFormLoaded());
             ASSERT_EQ(editor().Lagerbestand->text(), "8");
         }},
        {"saved twice by this editor",
         [this] {
             auto& ed = bearbeitenOeffnen("#01001");
             ed.LagerOrt->setText("Halle 1");
             ed.Command5->click();
             ed.LagerOrt->setText("Halle 2");
             ed.Command5->click(); // holds the line it stored first
             ASSERT_EQ(GetField(readText(lagerPfad()).split("\r\n")[0], 7), "Halle 2");
         }},
    };
    for (const auto& [fall, oeffnen] : faelle) {
        SCOPED_TRACE(fall);
        writeLines(lagerPfad(), {position("#01001", "KAB00001", "5", false),
                                 position("#01002", "NET50302", "1", true, "SN1")});
        oeffnen();
        auto& ed = editor();
        ASSERT_TRUE(ed.isVisible());
        // The other workstation issues two cables from #01001.
        QStringList zeilen = readText(lagerPfad()).split("\r\n");
        zeilen[0] = beispiel::mitFeld(zeilen[0], 4, "3");
        writeText(lagerPfad(), zeilen.join("\r\n"));
        const QByteArray vorher = readBytes(lagerPfad());

        ed.Lagerplatz->setText("Regal 9");
        dialogs().expectMsgBox(common::anderswoGeaendert("Der Lagerartikel mit der LagerNr. #01001"));
        ed.Command5->click();
        EXPECT_EQ(readBytes(lagerPfad()), vorher);
        EXPECT_EQ(ed.statusText(), "Nichts gespeichert!");
        EXPECT_EQ(ed.Lagerplatz->text(), "Regal 9");
        EXPECT_EQ(ed.LagerNr->text(), "#01001");
        EXPECT_TRUE(ed.bearbeitet);
        EXPECT_EQ(dialogs().pending(), 0);
        forms::unload<LGArtikelbearbeiten>();
    }
}

TEST_F(LagerFensterTest, WhileAnotherWorkstationWritesNoReceiptIsBookedAndTheInputStays) {
    auto& ed = routerEingangOeffnen("SN7");
    ASSERT_TRUE(ed.Einzelartikel);
    ed.LagerOrt->setText("Halle 3");
    const QByteArray vorher = readBytes(lagerPfad());
    {
        const testsupport::FremdeSperre sperre(dataDir());
        const QString meldung = common::Schreibsperre(dataDir()).fehler();
        ASSERT_TRUE(meldung.contains("KASSE-2"));
        dialogs().expectMsgBox(meldung);
        ed.Command5->click();
    }
    EXPECT_EQ(readBytes(lagerPfad()), vorher);
    EXPECT_EQ(ed.statusText(), "Nichts gespeichert!");
    EXPECT_EQ(ed.LagerNr->text(), "Lagernummer");
    EXPECT_EQ(ed.LagerOrt->text(), "Halle 3");
    EXPECT_TRUE(ed.Einzelartikel); // still to be booked
    // Once the other workstation is done the same receipt is booked under the next number.
    ed.Command5->click();
    EXPECT_EQ(ed.LagerNr->text(), "#01003");
    EXPECT_EQ(GetField(readText(lagerPfad()).split("\r\n")[2], 10), "SN7");
}

// Another workstation takes the lock over while this one is stopped right before its receipt
// replaces the stock table (a share that shows no OS lock), and books a receipt of its own under
// the next stock number. Going on, this one puts nothing in place and says only that: nothing
// booked, no stock number given, the receipt still to be booked; booked again, it takes the
// number after the other's.
TEST_F(LagerFensterTest, AReceiptWhoseLockIsTakenOverRightBeforeItsReplaceBooksNothingAndSaysSo) {
    auto& ed = routerEingangOeffnen("SN7");
    ASSERT_TRUE(ed.Einzelartikel);
    const QByteArray mitDemAnderen =
        readBytes(lagerPfad()) + position("#01003", "NET50302", "1", true, "SN9").toLatin1() + "\r\n";
    {
        testsupport::UebernahmeVorDemEinsetzen andere(
            dataDir(), [&] { testsupport::fremdSchreiben(lagerPfad(), mitDemAnderen); });
        dialogs().expectMsgBox("gehört nicht mehr diesem Programm");
        ed.Command5->click();
        EXPECT_TRUE(andere.geschehen());
    }
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(readBytes(lagerPfad()), mitDemAnderen);
    EXPECT_EQ(ed.statusText(), "Nichts gespeichert!");
    EXPECT_EQ(ed.LagerNr->text(), "Lagernummer");
    EXPECT_TRUE(ed.Einzelartikel); // still to be booked

    ed.Command5->click();
    EXPECT_EQ(ed.LagerNr->text(), "#01004");
    const QStringList zeilen = readText(lagerPfad()).split("\r\n");
    ASSERT_GE(zeilen.size(), 4);
    EXPECT_EQ(GetField(zeilen[2], 10), "SN9");
    EXPECT_EQ(GetField(zeilen[3], 10), "SN7");
}
