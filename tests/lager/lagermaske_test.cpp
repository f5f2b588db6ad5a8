// The stock mask that the stock centre, the stock item editor and the minimum-stock window share:
// its boxes follow the stock record field by field, show a position or an article and read the
// position back, and every window has them under their names.
#include "artikel/artikel.h"
#include "artikel/lagerartikel.h"
#include "common/ui/widgets.h"
#include "lager/ui/lagermaske.h"
#include "lager/ui/lgartikelbearbeiten.h"
#include "lager/ui/lgartikelsuche.h"
#include "mindestbestand/ui/mindestbestandsuche.h"
#include "support/fixture.h"

#include <gtest/gtest.h>

namespace {

// The bare mask: buildControls creates the stock boxes and nothing else, so these tests see the
// mask's own behaviour without any window's additions. The tests call ensureLoaded before they
// touch a box.
class Maske : public lager::LagerMaske {
protected:
    void buildControls() override { buildLagerfelder(); }
};

// A stock record whose fields 1 to 33 hold "W1" to "W33", the notes two lines.
artikel::LagerArtikel beispiel() {
    // The list counts from 0 and the record's fields from 1, so felder[29] is field 30. The loop
    // lays down kFelder entries first, and the replacements below need at least 36 of them. Each
    // numbered value names its own field, so a value that lands in the wrong box shows where it
    // came from.
    QStringList felder;
    for (int n = 1; n <= artikel::LagerArtikel::kFelder; ++n)
        felder << QStringLiteral("W%1").arg(n);
    // Field 2 is the article key, three letters of category and then the number; the mask shows it
    // in two boxes, "NET" and "50302".
    felder[1] = QStringLiteral("NET50302");
    // Inside a record the notes stay on one line: "*__*" stands for the line break that the notes
    // box shows.
    felder[29] = QStringLiteral("Zeile 1*__*Zeile 2");
    felder[33] = QStringLiteral("1");
    felder[34] = QStringLiteral("wahr");
    felder[35].clear();
    // The separator "','" stands only between fields, with no quote at either end of the line; the
    // position test splits toLine() by the same separator.
    return artikel::LagerArtikel::fromLine(felder.join(QStringLiteral("','")));
}

// The names stand in the order of textfelder(), because the tests walk both with one index. A box
// added to the mask needs its name at the same place here. The notes and the two check boxes are
// missing because they are not line edits.
const char* const kNamen[] = {
    "LagerNr",   "Kat",      "ArtikelNr",  "Bezeichnung", "Lagerbestand",  "MindestMenge",
    "SollMenge", "LagerOrt", "Lagerplatz", "EANNr",       "SerNr",         "IMEINr",
    "B1",        "B2",       "B3",         "B4",          "Mengeneinheit", "Verpackungseinheit",
    "Gewicht",   "Größe",    "Hersteller", "Lieferant1",  "Lieferant2",    "Lieferant3",
    "BestNr1",   "BestNr2",  "BestNr3",    "EK1",         "EK2",           "EK3",
    "aktEK",     "VK",       "Brutto"};

} // namespace

TEST(LagerMaske, BoxesFollowTheRecordWithTheirNamesAndCaptions) {
    Maske m;
    m.ensureLoaded();
    const std::vector<QLineEdit*> felder = m.textfelder();
    // This has to stop the test on a mismatch, since the loop below uses the index of felder for
    // kNamen too.
    ASSERT_EQ(felder.size(), std::size(kNamen));
    for (size_t i = 0; i < felder.size(); ++i)
        EXPECT_EQ(felder[i]->objectName(), QString::fromUtf8(kNamen[i])) << i;
    // The search boxes followed by the detail boxes must give textfelder() exactly, pointer by
    // pointer, so no box is left out, listed twice or out of order.
    std::vector<QLineEdit*> zusammen = m.suchfelder();
    const std::vector<QLineEdit*> detail = m.detailfelder();
    zusammen.insert(zusammen.end(), detail.begin(), detail.end());
    EXPECT_EQ(zusammen, felder);
    EXPECT_EQ(m.Notizen->objectName(), QStringLiteral("Notizen"));
    EXPECT_EQ(m.Einzel_Check->objectName(), QStringLiteral("Einzel_Check"));
    EXPECT_EQ(m.MWST2_Check->objectName(), QStringLiteral("MWST2_Check"));

    // A sample of the captions, among them B3, which has none: its expected text is empty.
    const std::pair<QWidget*, const char*> beschriftungen[] = {
        {m.LagerNr, "Lagernummer"},
        {m.ArtikelNr, "ArtikelNr."},
        {m.EANNr, "EAN-Nr."},
        {m.IMEINr, "IMEI Nr."},
        {m.BestNr2, "Bestell-Nr."},
        {m.EK3, "EK (€)"},
        {m.VK, "Verkaufspreis € (Netto)"},
        {m.aktEK, "aktueller Einkaufspreis (Netto)"},
        {m.B1, "Beschreibung (wird in die Belegmaske eingetragen)"},
        {m.B3, ""},
        {m.Notizen, "Notizen:"}};
    for (const auto& [box, text] : beschriftungen)
        EXPECT_EQ(m.beschriftung(box), QString::fromUtf8(text)) << text;
    for (QLineEdit* p : m.preisfelder())
        EXPECT_TRUE(p->alignment() & Qt::AlignRight) << p->objectName().toStdString();
}

TEST(LagerMaske, ShowsAPositionAndReadsItBack) {
    Maske m;
    m.ensureLoaded();
    const artikel::LagerArtikel l = beispiel();
    // Both boxes are ticked by hand because lagerfelderZeigen does not set them; the line read
    // back further down equals the record's only if they match its "1" and "wahr".
    m.Einzel_Check->setChecked(true);
    m.MWST2_Check->setChecked(true);
    m.lagerfelderZeigen(l);

    // The key is split into category and number; from Bezeichnung (field 3) on, each box shows
    // the next field of the record, the notes (field 30) in their own box.
    const std::vector<QLineEdit*> felder = m.textfelder();
    const QStringList werte = l.toLine().split(QStringLiteral("','"));
    for (size_t i = 3; i < felder.size(); ++i) {
        // Two shifts are at work. The key takes two boxes, so box 3 (Bezeichnung) shows field 3,
        // "W3", although counting starts at 0. Field 30, the notes, has no line edit, so from box
        // 30 on the field is one higher: box 30 (aktEK) shows field 31, "W31".
        const int feld = i < 30 ? int(i) : int(i) + 1;
        EXPECT_EQ(felder[i]->text(), werte[feld - 1]) << felder[i]->objectName().toStdString();
    }
    EXPECT_EQ(m.LagerNr->text(), QStringLiteral("W1"));
    EXPECT_EQ(m.Kat->text(), QStringLiteral("NET"));
    EXPECT_EQ(m.ArtikelNr->text(), QStringLiteral("50302"));
    EXPECT_EQ(m.Notizen->toPlainText(), QStringLiteral("Zeile 1\nZeile 2"));

    const artikel::LagerArtikel zurueck = m.lagerfelder();
    // Comparing whole lines covers what the boxes alone do not: the key joined again from its two
    // parts and the line break in the notes turned back into "*__*".
    EXPECT_EQ(zurueck.toLine(), l.toLine());
    EXPECT_EQ(zurueck.Notizen, QStringLiteral("Zeile 1\nZeile 2"));

    // The flags are the window's: showing a position leaves them, reading gives them as shown.
    m.MWST2_Check->setChecked(false);
    m.Einzel_Check->setChecked(false);
    // The record still carries both flags as set, so boxes that stay unticked prove that showing
    // it does not touch them.
    m.lagerfelderZeigen(l);
    EXPECT_FALSE(m.MWST2_Check->isChecked());
    EXPECT_EQ(m.lagerfelder().MWST2_Check, QStringLiteral("0"));
    EXPECT_FALSE(m.lagerfelder().Einzel_Check);
}

TEST(LagerMaske, AnArticleFillsOnlyTheArticleBoxes) {
    Maske m;
    m.ensureLoaded();
    // The mask is filled with a position first. Fields the article leaves empty must then clear
    // their boxes, as B1 goes from "W12" to nothing, while the boxes only a position fills must
    // keep their text.
    m.lagerfelderZeigen(beispiel());
    artikel::Artikel a;
    a.ArtNr = QStringLiteral("KAB00001");
    a.Bezeichnung = QStringLiteral("Kabel");
    a.B4 = QStringLiteral("vierte Zeile");
    a.Hersteller = QStringLiteral("Hersteller");
    a.BestNr3 = QStringLiteral("B-3");
    a.EK2 = QStringLiteral("2,00");
    a.EANNr = QStringLiteral("4006381");
    a.VK = QStringLiteral("10,00");
    a.Brutto = QStringLiteral("11,90");
    a.Notizen = QStringLiteral("eins\r\nzwei");
    m.artikelfelderZeigen(a);

    EXPECT_EQ(m.Kat->text(), QStringLiteral("KAB"));
    EXPECT_EQ(m.ArtikelNr->text(), QStringLiteral("00001"));
    // A null QString equals an empty one, so QString() here means an empty box.
    const std::pair<QLineEdit*, QString> gezeigt[] = {{m.Bezeichnung, a.Bezeichnung},
                                                      {m.B4, a.B4},
                                                      {m.B1, QString()},
                                                      {m.Hersteller, a.Hersteller},
                                                      {m.BestNr3, a.BestNr3},
                                                      {m.EK2, a.EK2},
                                                      {m.EK1, QString()},
                                                      {m.EANNr, a.EANNr},
                                                      {m.VK, a.VK},
                                                      {m.Brutto, a.Brutto}};
    for (const auto& [box, wert] : gezeigt)
        EXPECT_EQ(box->text(), wert) << box->objectName().toStdString();
    EXPECT_EQ(m.Notizen->toPlainText(), QStringLiteral("eins\nzwei"));
    // What only a stock position has stays as it was.
    for (QLineEdit* box : {m.LagerNr.data(), m.Lagerbestand.data(), m.SerNr.data(), m.aktEK.data()})
        EXPECT_FALSE(box->text().isEmpty()) << box->objectName().toStdString();
}

class LagerMaskeFenster : public testsupport::BelegwerkTest {
protected:
    // The windows come from forms::get and would outlast a single test, so all three are unloaded,
    // whichever the test used, and before the base class takes down its own set-up.
    void TearDown() override {
        forms::unload<LGArtikelbearbeiten>();
        forms::unload<LGArtikelSuche>();
        forms::unload<MindestbestandSuche>();
        BelegwerkTest::TearDown();
    }
    // Every box of the mask is the window's control of its name, once.
    static void boxenPruefen(lager::LagerMaske& fenster) {
        fenster.ensureLoaded();
        const std::vector<QLineEdit*> felder = fenster.textfelder();
        for (size_t i = 0; i < std::size(kNamen); ++i) {
            // The search goes through all nested children, so a control of the same name that a
            // window adds for itself would make the count 2.
            const QList<QLineEdit*> gefunden = fenster.findChildren<QLineEdit*>(QString::fromUtf8(kNamen[i]));
            // A failure here leaves only this helper, before first() could meet an empty list; the
            // calling test goes on with its next window.
            ASSERT_EQ(gefunden.size(), 1) << kNamen[i];
            EXPECT_EQ(gefunden.first(), felder[i]) << kNamen[i];
        }
        EXPECT_EQ(fenster.findChild<QPlainTextEdit*>(QStringLiteral("Notizen")), fenster.Notizen.data());
    }
};

TEST_F(LagerMaskeFenster, EveryStockWindowHasTheMaskBoxes) {
    boxenPruefen(forms::get<LGArtikelSuche>());
    boxenPruefen(forms::get<LGArtikelbearbeiten>());
    boxenPruefen(forms::get<MindestbestandSuche>());
}

TEST_F(LagerMaskeFenster, TheEditorGivesBackThePositionItWasGiven) {
    artikel::LagerArtikel l = beispiel();
    // The key goes in with small letters to show that the editor raises the category.
    l.ArtNr = QStringLiteral("net50302");
    auto& editor = forms::get<LGArtikelbearbeiten>();
    editor.LagerartikelUebernehmen(l, LGArtikelbearbeiten::Fuellung::Bearbeiten);
    const artikel::LagerArtikel satz = editor.satz();
    // The category in capitals; every other field as given.
    EXPECT_EQ(satz.ArtNr, QStringLiteral("NET50302"));
    // The key has been checked above, so the expected record takes it over and the line comparison
    // judges the remaining fields. The flags count among them: nothing in this test ticks their
    // boxes, yet the line must carry them.
    l.ArtNr = satz.ArtNr;
    // The status is emptied on the expected side, so the editor's record has to come back without
    // one.
    l.Artikelstatus.clear();
    EXPECT_EQ(satz.toLine(), l.toLine());
}

TEST_F(LagerMaskeFenster, EveryStockWindowHasRoomForTheValuesOfARealPosition) {
    // The short "W" values would fit nearly anywhere; these have the length of real entries, such
    // as "Regal 12, Fach 3".
    artikel::LagerArtikel p = beispiel();
    p.Lagerbestand = QStringLiteral("1.250");
    p.MindestMenge = QStringLiteral("100");
    p.SollMenge = QStringLiteral("2.500");
    p.LagerOrt = QStringLiteral("Hauptlager");
    p.Lagerplatz = QStringLiteral("Regal 12, Fach 3");
    p.EANNr = QStringLiteral("4006381333931");
    p.SerNr = QStringLiteral("SN-2026-000123");
    p.IMEINr = QStringLiteral("356938035643809");
    p.Mengeneinheit = QStringLiteral("Stück");
    p.Verpackungseinheit = QStringLiteral("Karton à 10");
    p.Gewicht = QStringLiteral("1,25 kg");
    p.Größe = QStringLiteral("30 x 20 x 10 cm");
    p.Hersteller = QStringLiteral("Allnet GmbH");
    p.Lieferant1 = QStringLiteral("90002 Meyer Computer GmbH");
    p.BestNr1 = QStringLiteral("MC-4711-0815");
    lager::LagerMaske* fenster[] = {&forms::get<LGArtikelSuche>(), &forms::get<LGArtikelbearbeiten>(),
                                    &forms::get<MindestbestandSuche>()};
    for (lager::LagerMaske* f : fenster) {
        f->Show();
        f->lagerfelderZeigen(p);
        // A local list, so the seven further boxes can be added without changing what the window
        // itself reports.
        std::vector<QLineEdit*> boxen = f->bestandsfelder();
        for (QLineEdit* b : {f->Mengeneinheit.data(), f->Verpackungseinheit.data(), f->Gewicht.data(),
                             f->Größe.data(), f->Hersteller.data(), f->Lieferant1.data(), f->BestNr1.data()})
            boxen.push_back(b);
        for (QLineEdit* b : boxen)
            EXPECT_GE(b->minimumWidth(), common::noetigeBreite(b, b->text()))
                << f->objectName().toStdString() << ": " << b->objectName().toStdString() << " \""
                << b->text().toStdString() << "\"";
    }
}
