// The printed article lists: the rows and totals they are built from, and what the recording
// print job receives from the search window (cells, positions, totals, page breaks, copies).
#include "artikel/artikelliste.h"

#include "artikel/ui/artikelsuchen.h"
#include "artikel/ui/bestandsdruckdialog.h"
#include "common/belegwerk_ctrl.h"
#include "common/tabellen.h"
#include "support/beispieldaten.h"
#include "support/fixture.h"
#include "support/recording_printing.h"

#include <QTimer>

using testsupport::recordingPrinting;

namespace {

// Builds one article record as a table line; fields that are not passed in stay empty. The texts
// in b go straight after the description. There is room for four of them, as a fifth would be
// overwritten by lager.
QString satz(const QString& artNr, const QString& bez, const QString& lager, const QString& einzel,
             const QString& ek, const QString& vk, const QString& brutto, const QStringList& b = {}) {
    QStringList f(29);
    f[0] = artNr;
    f[1] = bez;
    for (int i = 0; i < b.size(); ++i)
        f[2 + i] = b[i];
    f[6] = lager;
    f[7] = einzel;
    f[20] = ek;
    f[24] = vk;
    f[26] = brutto;
    // The line opens with a quote but gets no closing one after the last field, so a record whose
    // last field is empty ends in quote, comma, quote.
    return "'" + f.join("','");
}

common::Table tabelle(const QStringList& zeilen) {
    common::Table t;
    // An empty string among the lines becomes a blank line in the table, which the printed list
    // has to pass over.
    t.setText(zeilen.join("\r\n") + "\r\n");
    return t;
}

// An accepted answer to the print dialog. A default-constructed PrintChoice serves below as the
// cancelled one.
platform::PrintChoice kopien(int n) {
    platform::PrintChoice c;
    c.accepted = true;
    c.copies = n;
    return c;
}

// Belegwerk_Ctrl holds static state that outlives a single test, so it is reset before and after
// each one; settings left behind would otherwise reach the next test.
class ArtikellisteTest : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        Belegwerk_Ctrl::resetAll();
        // Set after the reset, so that the reset cannot take the path away again. The window tests
        // write their article table below this directory.
        Belegwerk_Ctrl::DBPath = dataDir();
    }
    void TearDown() override {
        BelegwerkTest::TearDown();
        Belegwerk_Ctrl::resetAll();
    }
    // The master printout with the options dialog answered by `waehlen` (or cancelled).
    void stammDrucken(Artikelsuchen& s, const std::function<void(BestandsdruckDialog&)>& waehlen) {
        // The trigger below returns only when the dialog has been closed, so the answer must be
        // queued before it. The timer then fires inside the dialog's event loop.
        QTimer::singleShot(0, [waehlen] {
            auto& d = forms::get<BestandsdruckDialog>();
            EXPECT_TRUE(d.isVisible());
            EXPECT_TRUE(d.Check1->isHidden());
            EXPECT_EQ(d.Combo1->itemText(0), "sortierter Ausdruck");
            EXPECT_EQ(d.Combo1->itemText(1), "unsortierter Ausdruck");
            // An empty function, as made from nullptr, chooses the cancel branch.
            if (waehlen) {
                waehlen(d);
                d.OKButton->click();
            } else {
                d.CancelButton->click();
            }
        });
        s.kplArtikelstamm->trigger();
        EXPECT_FALSE(forms::isLoaded<BestandsdruckDialog>());
    }
};

} // namespace

TEST(Artikelliste, MasterRowsSortedStablyWithEveryArticleAndTheirSums) {
    // The records are out of order and include a blank line, a price that is no number and the
    // same key twice. "Lang" must stay ahead of "Doppelt", which only a stable sort guarantees.
    const auto t = tabelle({satz("NET00012", "Lang", "1", "Falsch", "1,00", "2,00", "2,38"),
                            satz("ABC 0001", "Mit Blank", "0", "Wahr", "", "x", ""), "",
                            satz("NET0001", "Teil", "1", "Wahr", "3,00", "4,00", "4,76", {"z1", "", "z3"}),
                            satz("NET00012", "Doppelt", "1", "1", "1,00", "2,00", "2,38")});
    artikel::Stammdruckoptionen o;
    const auto liste = artikel::artikelstammListe(t, o, "15.06.2026", "10:00");
    EXPECT_EQ(liste.titel, QStringList{"ARTIKELSTAMM vom 15.06.2026, 10:00 Uhr"});
    ASSERT_EQ(liste.abschnitte.size(), 1u);
    const auto& a = liste.abschnitte[0];
    // Twelve columns: the 2 mm ones are gaps, which is why the header and the rows below carry an
    // empty cell between most values.
    EXPECT_EQ(a.format.text(), "^18|2|50|2|>20|2|>20|2|>20|2|^23|^25");
    EXPECT_EQ(a.kopfzeile, "ArtNr||Bezeichnung||EK(Netto)||VK(Netto)||VK(Brutto)||LagerArtikel|ArtikelArt");
    // A number inside another and a number with a blank are printed; equal numbers keep their order.
    EXPECT_EQ(a.zeilen,
              (QStringList{"ABC 0001||Mit Blank||||x||||nein|", "NET0001||Teil||3,00||4,00||4,76||ja|Einzel",
                           "NET00012||Lang||1,00||2,00||2,38||ja|Mehrfach",
                           "NET00012||Doppelt||1,00||2,00||2,38||ja|Einzel"}));
    ASSERT_TRUE(liste.gesamt);
    EXPECT_EQ(liste.gesamt->xMm, 62);
    EXPECT_EQ(liste.gesamt->format.text(), "20|>20|2|>20|2|>20");
    // The sums run over all four articles: 1 + 3 + 1 = 5,00 for purchase, 2 + 4 + 2 = 8,00 for
    // sale and 2,38 + 4,76 + 2,38 = 9,52 gross. The empty prices and the "x" add nothing.
    EXPECT_EQ(liste.gesamt->zellen, (QStringList{"5,00", "", "8,00", "", "9,52"}));
    EXPECT_EQ(liste.fertigText, "Suchergbnis wurde ausgedruckt.");

    // Table order, complete descriptions, purchase prices masked.
    o.sortiert = false;
    // With this option the description column shows the further texts instead of the short
    // description. For NET0001 "z1" shares the article's row, the empty second text is skipped and
    // "z3" gets a row with no other cells filled.
    o.komplett = true;
    o.mitEK = false;
    const auto roh = artikel::artikelstammListe(t, o, "15.06.2026", "10:00");
    EXPECT_EQ(roh.abschnitte[0].kopfzeile,
              "ArtNr||Bezeichnung||EK(Netto)||VK(Netto)||VK(Brutto)||Lagerartikel|LagerArt");
    EXPECT_EQ(roh.abschnitte[0].zeilen,
              (QStringList{"NET00012||||*****||2,00||2,38||ja|Mehrfach", "ABC 0001||||*****||x||||nein|",
                           "NET0001||z1||*****||4,00||4,76||ja|Einzel", "||z3|||||||||",
                           "NET00012||||*****||2,00||2,38||ja|Einzel"}));
    // Masked purchase prices are left out of the sum as well, so it comes to 0,00 while the other
    // two totals stay as before.
    EXPECT_EQ(roh.gesamt->zellen, (QStringList{"0,00", "", "8,00", "", "9,52"}));
}

TEST_F(ArtikellisteTest, ResultListPrintsTheShownOrderWithItsTotalAndBreaksPages) {
    // 80 articles at 1,25 give the total of 100,00 checked at the end; the one without a price
    // adds a row but no amount.
    QStringList zeilen;
    for (int i = 0; i < 80; ++i)
        zeilen << satz(QString("NET%1").arg(i, 5, 10, QChar('0')), QString("Artikel %1").arg(i), "0",
                       "Falsch", "", "1,25", "");
    zeilen << satz("NET99999", "Ohne Preis", "0", "Falsch", "", "", "");
    writeLines(dataDir() + tabellen::Artikel, zeilen);
    auto& s = forms::get<Artikelsuchen>();
    s.OhneUebernahmeZeigen();
    // The result list can be printed only after a search has filled it.
    EXPECT_FALSE(s.aktSuchergebnis->isEnabled());
    s.Kat->setText("NET");
    s.Command5_Click();
    ASSERT_TRUE(s.aktSuchergebnis->isEnabled());
    s.Suchergebnis_ColumnClick(1);
    s.Suchergebnis_ColumnClick(1); // descending: NET99999 first

    // Cancelling the print dialog must leave no job behind, not even an empty one.
    dialogs().expectPrintDialog(platform::PrintChoice{});
    s.aktSuchergebnis->trigger();
    EXPECT_EQ(s.statusText(), "Drucken abgebrochen.");
    EXPECT_EQ(recordingPrinting().jobsCreated(), 0);

    dialogs().expectPrintDialog(kopien(2));
    s.aktSuchergebnis->trigger();
    EXPECT_EQ(s.statusText(), "Suchergbnis wurde ausgedruckt.");
    // Each copy is a print job of its own, so two copies make two jobs.
    ASSERT_EQ(recordingPrinting().jobsCreated(), 2);
    const auto& job = recordingPrinting().lastJob();
    EXPECT_EQ(job.texts(), recordingPrinting().jobs().front()->texts()); // the copies are equal
    const auto* titel = job.find("Artikelstamm - Suchergebnis");
    ASSERT_TRUE(titel);
    EXPECT_EQ(titel->x, 20);
    EXPECT_EQ(titel->y, 20);
    EXPECT_TRUE(titel->font.bold);
    EXPECT_EQ(titel->font.size, 12);
    ASSERT_TRUE(job.find("Suche vom 15.06.2026, 10:00 Uhr"));
    const auto* kopf = job.find("Bezeichnung");
    ASSERT_TRUE(kopf);
    EXPECT_TRUE(kopf->font.bold);
    EXPECT_EQ(kopf->font.size, 8);
    // Left margin 20, number column 18 and a gap of 5 put the description at 43 mm.
    EXPECT_EQ(kopf->x, 20 + 18 + 5);
    const auto* erste = job.find("Ohne Preis");
    ASSERT_TRUE(erste);
    EXPECT_FALSE(erste->font.bold);
    EXPECT_GT(erste->y, kopf->y + 5);
    // y grows downwards, so the smaller value proves that the descending order on screen was kept
    // on paper.
    EXPECT_LT(erste->y, job.find("Artikel 79")->y);
    // 81 rows do not fit on one page: the new page begins at 20 mm and its first row stands one
    // 8-point line (3.2 mm here) below.
    EXPECT_GE(job.pages, 2);
    const QStringList seite2 = job.texts(2);
    ASSERT_FALSE(seite2.isEmpty());
    // Starts above any y on the page, so the loop ends with the topmost item of page 2: 20 + 3.2 =
    // 23.2.
    double oben = 1000;
    for (const auto& it : job.items)
        if (it.page == 2)
            oben = std::min(oben, it.y);
    EXPECT_NEAR(oben, 23.2, 1e-9);
    const auto* gesamt = job.find("Gesamt:");
    ASSERT_TRUE(gesamt);
    EXPECT_EQ(gesamt->x, 153);
    EXPECT_TRUE(gesamt->font.bold);
    const auto* summe = job.find("100,00");
    ASSERT_TRUE(summe);
    EXPECT_EQ(summe->page, gesamt->page);
    EXPECT_EQ(summe->y, gesamt->y);
    // The amount's column begins 20 mm to the right of the label, 153 + 20 = 173; within the
    // column its position is left open.
    EXPECT_GE(summe->x, 173);
}

TEST_F(ArtikellisteTest, MasterPrintoutAsksItsOptionsFirst) {
    // Stored in reverse key order, so that the sorted printout differs from the table order.
    writeLines(dataDir() + tabellen::Artikel,
               {satz("BBB00001", "Zwei", "1", "Falsch", "5,00", "10,00", "11,90"),
                satz("AAA00001", "Eins", "0", "Wahr", "1,00", "2,00", "2,38")});
    auto& s = forms::get<Artikelsuchen>();
    s.OhneUebernahmeZeigen();
    // Cancelling the options ends the action before the print dialog, for which no answer has been
    // set up here. The status line keeps its initial text.
    stammDrucken(s, nullptr);
    EXPECT_EQ(recordingPrinting().jobsCreated(), 0);
    EXPECT_EQ(s.statusText(), "Status");

    dialogs().expectPrintDialog(kopien(1));
    // Option2 switches the purchase prices to stars, which the checks for "*****" and the absent
    // "5,00" confirm.
    stammDrucken(s, [](BestandsdruckDialog& d) { d.Option2->setChecked(true); });
    EXPECT_EQ(s.statusText(), "Suchergbnis wurde ausgedruckt.");
    ASSERT_EQ(recordingPrinting().jobsCreated(), 1);
    const auto& job = recordingPrinting().lastJob();
    const auto* titel = job.find("ARTIKELSTAMM vom 15.06.2026, 10:00 Uhr");
    ASSERT_TRUE(titel);
    EXPECT_EQ(titel->x, 10);
    const auto* eins = job.find("AAA00001");
    const auto* zwei = job.find("BBB00001");
    ASSERT_TRUE(eins && zwei);
    EXPECT_LT(eins->y, zwei->y); // sorted
    EXPECT_TRUE(job.find("*****"));
    EXPECT_FALSE(job.find("5,00"));
    const auto* gesamt = job.find("Gesamt:");
    ASSERT_TRUE(gesamt);
    EXPECT_EQ(gesamt->x, 62);
    // The masked purchase total is 0,00; the others are 10,00 + 2,00 = 12,00 and 11,90 + 2,38 =
    // 14,28.
    EXPECT_TRUE(job.find("0,00"));
    EXPECT_TRUE(job.find("12,00"));
    EXPECT_TRUE(job.find("14,28"));
}
