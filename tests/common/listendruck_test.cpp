// List printing: column formats, fitting cells, rows and page breaks, and the frame with its
// printer dialog, copies, totals and status texts. The recording print job measures 0.5 mm per
// character at 10 pt (0.4 mm at 8 pt) and a line of 0.4 mm per point (3.2 mm at 8 pt).
#include "common/listendruck.h"

#include "platform/widgets/printjob_qt.h"
#include "support/fixture.h"
#include "support/recording_printing.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>

using namespace common;
using testsupport::PrintedItem;
using testsupport::recordingPrinting;

namespace {

const QString kLagerFormat = QStringLiteral("^15|^18|2|40|2|>20|2|>20|2|>20|2|^18|^25");
const QString kLagerKopf =
    QStringLiteral("LGNr|ArtNr||Bezeichnung||EK(Netto)||VK(Netto)||VK(Brutto)||Min.Bestand|Ist-Bestand");

QString blanks(int n) {
    return QString(n, u' ');
}

class ListendruckTest : public testsupport::BelegwerkTest {
protected:
    // A print job of its own for the row-level tests, 8 pt like the list rows.
    void SetUp() override {
        BelegwerkTest::SetUp();
        platform::PrintChoice c;
        c.accepted = true;
        job = platform::printing().createJob(c);
        ASSERT_TRUE(job->begin("Test"));
        drucker = std::make_unique<Listendrucker>(*job);
        platform::PrintFont f;
        f.size = 8;
        drucker->setSchrift(f);
    }
    void TearDown() override {
        drucker.reset();
        job.reset();
        BelegwerkTest::TearDown();
    }
    const testsupport::RecordedPrintJob& zeilenJob() { return *recordingPrinting().jobs().front(); }

    platform::PrintChoice gewaehlt(int kopien) {
        platform::PrintChoice c;
        c.accepted = true;
        c.copies = kopien;
        c.printer = QStringLiteral("Buero");
        return c;
    }

    std::unique_ptr<platform::PrintJob> job;
    std::unique_ptr<Listendrucker> drucker;
};

} // namespace

TEST(Spaltenformat, ReadsAlignmentAndWholeMillimetres) {
    struct Fall {
        const char* token;
        Ausrichtung ausrichtung;
        int breite;
    };
    const Fall faelle[] = {
        {"^15", Ausrichtung::Mitte, 15},     {">20", Ausrichtung::Rechts, 20},
        {"<30", Ausrichtung::Links, 30},     {"40", Ausrichtung::Links, 40},
        {"", Ausrichtung::Links, 0},         {">", Ausrichtung::Rechts, 0},
        {"2.5", Ausrichtung::Links, 2},      {"3.5", Ausrichtung::Links, 4},
        {"^14.5mm", Ausrichtung::Mitte, 14}, {"15mm", Ausrichtung::Links, 15},
        {"x12", Ausrichtung::Links, 0},      {".", Ausrichtung::Links, 0},
        {"20.4.1", Ausrichtung::Links, 20},
    };
    for (const Fall& f : faelle) {
        const Spalte s = SpalteLesen(QString::fromUtf8(f.token));
        EXPECT_EQ(s.ausrichtung, f.ausrichtung) << f.token;
        EXPECT_EQ(s.breiteMm, f.breite) << f.token;
    }
}

TEST(Spaltenformat, ColumnsFollowEachOtherSoTotalsStandUnderTheirColumns) {
    const Spaltenformat lager(kLagerFormat);
    ASSERT_EQ(lager.anzahl(), 13);
    EXPECT_EQ(lager.breiteMm(), 15 + 18 + 2 + 40 + 2 + 20 + 2 + 20 + 2 + 20 + 2 + 18 + 25);
    // The three price columns of the stock list and the sums of its total row at 72 mm.
    const Spaltenformat gesamt(QStringLiteral("15|>20|2|>20|2|>20"));
    EXPECT_EQ(lager.spaltenAnfangMm(10, 5), 87);
    EXPECT_EQ(gesamt.spaltenAnfangMm(72, 1), 87);
    EXPECT_EQ(lager.spaltenAnfangMm(10, 7), gesamt.spaltenAnfangMm(72, 3));
    EXPECT_EQ(lager.spaltenAnfangMm(10, 9), gesamt.spaltenAnfangMm(72, 5));
    EXPECT_EQ(Spaltenformat(QString()).anzahl(), 0);
    EXPECT_EQ(Spaltenformat("|").anzahl(), 2);
}

TEST_F(ListendruckTest, FitsCellsToTheirColumn) {
    struct Fall {
        QString token, text, erwartet;
    };
    const QString lang = QStringLiteral("Sehr lange Artikelbezeichnung mit Zubehoer, Netzteil und Handbuch, "
                                        "Farbe schwarz, Modell 2026, mit Tasche aus Leder");
    ASSERT_GT(lang.size(), 100);
    const Fall faelle[] = {
        // 1.6 mm centred in 15 mm: 17 blanks on either side, those behind removed.
        {"^15", "LGNr", blanks(17) + "LGNr"},
        // 7 characters (2.8 mm) need 43 blanks to reach 20 mm exactly.
        {">20", "1234,50", blanks(43) + "1234,50"},
        {"<30", "Hersteller", "Hersteller"},
        {"30", "Hersteller  ", "Hersteller"},
        // 40 mm hold 100 characters; a text exactly as wide as the column stays whole.
        {"40", lang, lang.left(100).trimmed()},
        {"4", "abcdefghij", "abcdefghij"},
        // Cut to 7 characters (2.8 mm), then one blank more reaches past the 3 mm edge.
        {">3", "abcdefghij", " abcdefg"},
        {">20", "", ""},
        {"^15", "", ""},
        {"0", "abc", ""},
        {"", "abc", ""},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(TextEinpassen(*drucker, f.text, f.token).toStdString(), f.erwartet.toStdString())
            << f.token.toStdString() << " / " << f.text.toStdString();
}

TEST_F(ListendruckTest, PrintsARowCellByCellAlongTheFormat) {
    drucker->setY(50);
    drucker->setX(33); // the row does not depend on where the last one ended
    ZeileDrucken(*drucker, 10, kLagerFormat, kLagerKopf);
    const auto& items = zeilenJob().items;
    // Gap columns get empty cells and print nothing.
    ASSERT_EQ(items.size(), 8u);
    const std::pair<const char*, double> erwartet[] = {
        {"LGNr", 10},       {"ArtNr", 25},       {"Bezeichnung", 45},  {"EK(Netto)", 87},
        {"VK(Netto)", 109}, {"VK(Brutto)", 131}, {"Min.Bestand", 153}, {"Ist-Bestand", 171},
    };
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].text.trimmed(), erwartet[i].first);
        EXPECT_DOUBLE_EQ(items[i].x, erwartet[i].second) << erwartet[i].first;
        EXPECT_DOUBLE_EQ(items[i].y, 50);
        EXPECT_EQ(items[i].font.size, 8);
    }
    // Right-aligned: the text ends at the column's right edge (20 mm = 50 characters here).
    EXPECT_EQ(items[3].text, blanks(41) + "EK(Netto)");
    // The line ended: x back to 0, y one line of 8 pt further down.
    EXPECT_DOUBLE_EQ(drucker->x(), 0);
    EXPECT_DOUBLE_EQ(drucker->y(), 53.2);
}

// A number is never cut: one wider than its column stands whole inside it in a smaller size, with
// a blank of the row's font left toward the neighbour it faces (so that two such numbers side by
// side never run together), aligned as the column says and on the row's line (its bottom where
// the row's is); a text is still cut, and the font is the row's again after the number.
TEST_F(ListendruckTest, ANumberWiderThanItsColumnStandsWholeInsideItInASmallerSize) {
    drucker->setY(40);
    // At 8 pt a character (and a blank) is 0.4 mm: each number needs 3.2 mm or more of 3 mm.
    ZeileDrucken(*drucker, 10, ">3|>3|^3|3|3|>10",
                 "62095582,04|13372637,11|-4219980,97|1.234,56|Hersteller|7");
    const auto& items = zeilenJob().items;
    ASSERT_EQ(items.size(), 6u);
    const double blank = 0.4;
    struct Fall {
        const char* text;
        double links, rechts;
        Ausrichtung ausrichtung;
    };
    const Fall zahlen[] = {{"62095582,04", 10, 13, Ausrichtung::Rechts},
                           {"13372637,11", 13, 16, Ausrichtung::Rechts},
                           {"-4219980,97", 16, 19, Ausrichtung::Mitte},
                           {"1.234,56", 19, 22, Ausrichtung::Links}};
    for (size_t i = 0; i < std::size(zahlen); ++i) {
        const Fall& f = zahlen[i];
        const PrintedItem& z = items[i];
        SCOPED_TRACE(f.text);
        EXPECT_EQ(z.text, f.text);
        EXPECT_LT(z.font.size, 8);
        EXPECT_LE(z.width, f.rechts - f.links - blank + 1e-9);
        // As large as fits: a tenth of a point more would not.
        EXPECT_GT(testsupport::RecordingPrintJob::charWidthMm({z.font.family, z.font.size + 0.1}) *
                      z.text.size(),
                  f.rechts - f.links - blank);
        const double rest = f.rechts - f.links - z.width;
        if (f.ausrichtung == Ausrichtung::Rechts)
            EXPECT_NEAR(z.x, f.links + rest, 1e-9);
        else if (f.ausrichtung == Ausrichtung::Mitte)
            EXPECT_NEAR(z.x, f.links + rest / 2, 1e-9);
        else
            EXPECT_NEAR(z.x, f.links, 1e-9);
        EXPECT_NEAR(z.y + testsupport::RecordingPrintJob::lineHeightMm(z.font), 40 + 3.2, 1e-9);
    }
    // Two right-aligned numbers side by side: a blank between them.
    EXPECT_GE(items[1].x - (items[0].x + items[0].width), blank - 1e-9);
    EXPECT_EQ(items[4].text, "Herstel"); // 2.8 mm of text in 3 mm
    EXPECT_EQ(items[5].text.trimmed(), "7");
    EXPECT_EQ(items[5].font.size, 8);
    EXPECT_DOUBLE_EQ(items[5].y, 40);
    EXPECT_EQ(drucker->schrift().size, 8);
    EXPECT_DOUBLE_EQ(drucker->y(), 43.2);
}

TEST_F(ListendruckTest, MissingCellsAreEmptyExtraCellsAndZeroColumnsPrintNothing) {
    drucker->setY(30);
    ZeileDrucken(*drucker, 10, kLagerFormat, "7|4711");
    ZeileDrucken(*drucker, 10, "10|10", "a|b|c");
    ZeileDrucken(*drucker, 10, "10||0|10", "a|b|c|d");
    ZeileDrucken(*drucker, 10, QString(), "a|b");
    ZeileDrucken(*drucker, 10, "10", "x");

    const auto& items = zeilenJob().items;
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items[0].text.trimmed(), "7");
    EXPECT_EQ(items[1].text.trimmed(), "4711");
    EXPECT_EQ(items[2].text, "a");
    EXPECT_EQ(items[3].text, "b");
    EXPECT_DOUBLE_EQ(items[3].x, 20);
    // "b" and "c" stand in columns of width 0; "d" begins right after "a"'s column.
    EXPECT_EQ(items[4].text, "a");
    EXPECT_EQ(items[5].text, "d");
    EXPECT_DOUBLE_EQ(items[5].x, 20);
    // The empty format still ended its line.
    EXPECT_EQ(items[6].text, "x");
    EXPECT_NEAR(items[6].y, 30 + 4 * 3.2, 1e-9);
}

TEST_F(ListendruckTest, BreaksThePageAfterARowAt280Millimetres) {
    struct Fall {
        double start;
        int zeilenAufSeite1;
    };
    // 279.9: that row and the next (283.1) stay on page 1; 280: only that row.
    for (const Fall f : {Fall{279.9, 2}, Fall{280, 1}}) {
        SCOPED_TRACE(f.start);
        platform::PrintChoice c;
        c.accepted = true;
        auto j = platform::printing().createJob(c);
        ASSERT_TRUE(j->begin("Seite"));
        Listendrucker d(*j);
        d.setSchrift({QStringLiteral("Arial"), 8});
        d.setY(f.start);
        for (const char* z : {"eins", "zwei", "drei"})
            ZeileDrucken(d, 10, "20", z);
        const auto& items = recordingPrinting().lastJob().items;
        ASSERT_EQ(items.size(), 3u);
        EXPECT_DOUBLE_EQ(items[0].y, f.start);
        EXPECT_EQ(items[0].page, 1);
        EXPECT_EQ(items[size_t(f.zeilenAufSeite1 - 1)].page, 1);
        const PrintedItem& ersteNeue = items[size_t(f.zeilenAufSeite1)];
        EXPECT_EQ(ersteNeue.page, 2);
        EXPECT_DOUBLE_EQ(ersteNeue.y, 23.2); // one line below 20 mm
        EXPECT_EQ(recordingPrinting().lastJob().pages, 2);
    }
}

TEST_F(ListendruckTest, PrintsTitleHeaderRowsAndTotalsOnceForEveryCopy) {
    Liste liste;
    liste.titel = {"LAGERBESTAND vom " + Listendatum() + " - " + Listenzeit() + " Uhr"};
    auto& teil = liste.abschnitt(kLagerFormat, kLagerKopf);
    Summe ek, vk;
    const QStringList daten[] = {{"1", "A-1", "Kabel", "10,5", "12,555"}, {"2", "B-2", "Maus", "3", "4,005"}};
    for (const QStringList& d : daten) {
        teil.zeilen << d[0] + "|" + d[1] + "||" + d[2] + "||" + d[3] + "||" + d[4] + "||||3|4";
        ek.add(d[3]);
        vk.add(d[4]);
    }
    liste.gesamt = Gesamtzeile{72, QStringLiteral("15|>20|2|>20|2|>20"), {ek.text(), {}, vk.text()}};
    liste.fertigText = QStringLiteral("Suchergbnis wurde ausgedruckt.");

    dialogs().expectPrintDialog(gewaehlt(2));
    const Listenergebnis e = Listendruck(liste);
    EXPECT_EQ(e.art, Listenergebnis::Art::Gedruckt);
    EXPECT_EQ(e.status, "Suchergbnis wurde ausgedruckt.");
    EXPECT_EQ(e.gedruckteKopien, 2);

    // The row-level job of the fixture plus one job per copy, each for a single copy.
    const auto& jobs = recordingPrinting().jobs();
    ASSERT_EQ(jobs.size(), 3u);
    for (size_t k = 1; k < 3; ++k) {
        SCOPED_TRACE(k);
        const auto& j = *jobs[k];
        EXPECT_TRUE(j.begun);
        EXPECT_TRUE(j.ended);
        EXPECT_EQ(j.choice.copies, 1);
        EXPECT_EQ(j.choice.printer, "Buero");
        EXPECT_EQ(j.documentName, "LAGERBESTAND vom 15.06.2026 - 10:00 Uhr");
        EXPECT_EQ(j.texts(), jobs[1]->texts());

        const PrintedItem* titel = j.find("LAGERBESTAND vom 15.06.2026 - 10:00 Uhr");
        ASSERT_NE(titel, nullptr);
        EXPECT_DOUBLE_EQ(titel->x, 10);
        EXPECT_DOUBLE_EQ(titel->y, 20);
        EXPECT_EQ(titel->font.family, "Arial");
        EXPECT_EQ(titel->font.size, 12);
        EXPECT_TRUE(titel->font.bold);

        // Title line and the empty line after it (2 × 4.8 mm), then the bold header row.
        const PrintedItem* kopf = j.find("Bezeichnung");
        ASSERT_NE(kopf, nullptr);
        EXPECT_NEAR(kopf->y, 29.6, 1e-9);
        EXPECT_TRUE(kopf->font.bold);
        EXPECT_EQ(kopf->font.size, 8);
        // 5 mm below the header row.
        const PrintedItem* zeile = j.find("Kabel");
        ASSERT_NE(zeile, nullptr);
        EXPECT_NEAR(zeile->y, 29.6 + 3.2 + 5, 1e-9);
        EXPECT_FALSE(zeile->font.bold);
        EXPECT_EQ(zeile->font.size, 8);
        EXPECT_DOUBLE_EQ(zeile->x, 45);

        // Total row 5 mm below the last row, sums under the price columns.
        const PrintedItem* gesamt = j.find("Gesamt:");
        ASSERT_NE(gesamt, nullptr);
        EXPECT_DOUBLE_EQ(gesamt->x, 72);
        EXPECT_NEAR(gesamt->y, 29.6 + 3.2 + 5 + 2 * 3.2 + 5, 1e-9);
        EXPECT_TRUE(gesamt->font.bold);
        EXPECT_EQ(gesamt->font.size, 8);
        const PrintedItem* ekSumme = j.find("13,50");
        ASSERT_NE(ekSumme, nullptr);
        EXPECT_DOUBLE_EQ(ekSumme->x, 87);
        EXPECT_EQ(ekSumme->text.trimmed(), "13,50");
        EXPECT_TRUE(ekSumme->font.bold);
        // 12,555 + 4,005 = 16,56 exactly; no rounding of each row.
        const PrintedItem* vkSumme = j.find("16,56");
        ASSERT_NE(vkSumme, nullptr);
        EXPECT_DOUBLE_EQ(vkSumme->x, 109);
        EXPECT_DOUBLE_EQ(vkSumme->y, gesamt->y);
    }
}

TEST_F(ListendruckTest, LongListsContinueOnTheNextPageWithoutTitleOrHeader) {
    Liste liste;
    liste.titel = {QStringLiteral("Belegliste - Suchergebnis vom 15.06.2026"),
                   QStringLiteral("\nZweite Zeile")};
    liste.zeilenPunkt = 9;
    auto& teil = liste.abschnitt(QStringLiteral("20|2|>15"), QStringLiteral("Nr||Betrag"));
    for (int i = 1; i <= 80; ++i)
        teil.zeilen << QStringLiteral("R%1||%2,00").arg(i).arg(i);
    liste.gesamt = Gesamtzeile{158, QStringLiteral("15|>25"), {QStringLiteral("3240,00")}};
    liste.fertigText = QStringLiteral("Belege - Liste wurde ausgedruckt.");

    dialogs().expectPrintDialog(gewaehlt(1));
    EXPECT_EQ(Listendruck(liste).art, Listenergebnis::Art::Gedruckt);
    const auto& j = recordingPrinting().lastJob();

    // A title beginning with a line break has an empty line above it: 20, then 3 lines further.
    const PrintedItem* zweite = j.find("Zweite Zeile");
    ASSERT_NE(zweite, nullptr);
    EXPECT_NEAR(zweite->y, 20 + 3 * 4.8, 1e-9);
    EXPECT_NEAR(j.find("Nr")->y, 20 + 5 * 4.8, 1e-9);
    EXPECT_EQ(j.find("R1")->font.size, 9);

    EXPECT_EQ(j.pages, 2);
    EXPECT_EQ(j.texts(2).filter("Belegliste").size(), 0);
    EXPECT_EQ(j.texts(2).filter("Nr").size(), 0);
    // The first row of page 2 stands one 9-pt line below 20 mm; no row of page 1 passed 280 mm
    // before the break.
    const PrintedItem* erste2 = nullptr;
    double tiefste1 = 0;
    for (const PrintedItem& i : j.items) {
        if (i.page == 1)
            tiefste1 = std::max(tiefste1, i.y);
        else if (!erste2)
            erste2 = &i;
    }
    ASSERT_NE(erste2, nullptr);
    EXPECT_NEAR(erste2->y, 23.6, 1e-9);
    EXPECT_GE(tiefste1, 280);
    EXPECT_LT(tiefste1, 280 + 3.6);
    const PrintedItem* gesamt = j.find("Gesamt:");
    ASSERT_NE(gesamt, nullptr);
    EXPECT_EQ(gesamt->page, 2);
    EXPECT_DOUBLE_EQ(gesamt->x, 158);
    EXPECT_EQ(gesamt->font.size, 9);
}

TEST_F(ListendruckTest, ArticleSearchResultStandsAt20Millimetres) {
    Liste liste;
    liste.titel = {QStringLiteral("Artikelstamm - Suchergebnis"), "Suche vom " + Listendatum()};
    liste.titelXMm = 20;
    liste.zeilenXMm = 20;
    liste.abschnitt(QStringLiteral("20|2|40"), QStringLiteral("ArtNr||Bezeichnung")).zeilen << "A-1||Kabel";
    liste.gesamt = Gesamtzeile{153, QStringLiteral("20|>20"), {QStringLiteral("5,00")}};
    dialogs().expectPrintDialog(gewaehlt(1));
    EXPECT_EQ(Listendruck(liste).art, Listenergebnis::Art::Gedruckt);
    const auto& j = recordingPrinting().lastJob();
    EXPECT_DOUBLE_EQ(j.find("Artikelstamm")->x, 20);
    EXPECT_DOUBLE_EQ(j.find("Suche vom 15.06.2026")->x, 20);
    EXPECT_NEAR(j.find("Suche vom 15.06.2026")->y, 20 + 2 * 4.8, 1e-9);
    EXPECT_DOUBLE_EQ(j.find("ArtNr")->x, 20);
    EXPECT_DOUBLE_EQ(j.find("Kabel")->x, 42);
    EXPECT_DOUBLE_EQ(j.find("Gesamt:")->x, 153);
}

TEST_F(ListendruckTest, SectionsHaveTheirOwnHeadingAndHeaderRow) {
    Liste liste;
    liste.titel = {QStringLiteral("OFFENE-BELEGE - LISTE vom 15.06.2026")};
    for (const char* art : {"Rechnungen", "Lieferscheine"}) {
        Listenabschnitt a;
        a.ueberschrift = {QString::fromUtf8(art)};
        a.format = QStringLiteral("20|>15");
        a.kopfzeile = QStringLiteral("Nummer|Betrag");
        a.zeilen = {QString::fromUtf8(art).left(1) + "1|1,00"};
        liste.abschnitte.push_back(a);
    }
    dialogs().expectPrintDialog(gewaehlt(1));
    Listendruck(liste);
    const auto& j = recordingPrinting().lastJob();
    const QStringList erwartet = {"OFFENE-BELEGE - LISTE vom 15.06.2026",
                                  "Rechnungen",
                                  "Nummer",
                                  "Betrag",
                                  "R1",
                                  "1,00",
                                  "Lieferscheine",
                                  "Nummer",
                                  "Betrag",
                                  "L1",
                                  "1,00"};
    QStringList gedruckt;
    for (const QString& t : j.texts())
        gedruckt << t.trimmed();
    EXPECT_EQ(gedruckt, erwartet);
    const PrintedItem* ueberschrift = j.find("Lieferscheine");
    EXPECT_EQ(ueberschrift->font.size, 12);
    EXPECT_TRUE(ueberschrift->font.bold);
    EXPECT_GT(ueberschrift->y, j.find("R1")->y);
}

TEST_F(ListendruckTest, CancelledDialogPrintsNothing) {
    Liste liste;
    liste.titel = {QStringLiteral("Titel")};
    liste.abschnitt("20", "Kopf").zeilen << "x";
    liste.fertigText = QStringLiteral("fertig");
    dialogs().expectPrintDialog(platform::PrintChoice{});
    const Listenergebnis e = Listendruck(liste);
    EXPECT_EQ(e.art, Listenergebnis::Art::Abgebrochen);
    EXPECT_EQ(e.status, "Drucken abgebrochen.");
    EXPECT_EQ(e.gedruckteKopien, 0);
    EXPECT_EQ(recordingPrinting().jobsCreated(), 1); // only the fixture's own
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ListendruckTest, PrinterThatCannotBeOpenedStopsThePrintout) {
    Liste liste;
    liste.titel = {QStringLiteral("Titel")};
    liste.fertigText = QStringLiteral("fertig");
    recordingPrinting().setBeginResult(false);
    dialogs().expectPrintDialog(gewaehlt(3));
    const Listenergebnis e = Listendruck(liste);
    EXPECT_EQ(e.art, Listenergebnis::Art::Fehlgeschlagen);
    EXPECT_EQ(e.status, "Drucken abgebrochen.");
    EXPECT_EQ(e.fehler, "Der Drucker konnte nicht geöffnet werden.");
    // The first copy failed; no further job was started.
    EXPECT_EQ(recordingPrinting().jobsCreated(), 2);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

namespace {
// Notes whether the hourglass shows while a job prints.
class CursorProbe : public platform::Printing {
public:
    std::unique_ptr<platform::PrintJob> createJob(const platform::PrintChoice& choice) override {
        const QCursor* c = QGuiApplication::overrideCursor();
        sanduhr.push_back(c && c->shape() == Qt::WaitCursor);
        return inner.createJob(choice);
    }
    testsupport::RecordingPrinting inner;
    std::vector<bool> sanduhr;
};
} // namespace

TEST_F(ListendruckTest, HourglassShowsWhilePrintingOnly) {
    auto probe = std::make_unique<CursorProbe>();
    CursorProbe* p = probe.get();
    platform::setPrinting(std::move(probe));
    Liste liste;
    liste.titel = {QStringLiteral("Titel")};
    dialogs().expectPrintDialog(gewaehlt(2));
    EXPECT_EQ(Listendruck(liste).art, Listenergebnis::Art::Gedruckt);
    EXPECT_EQ(p->sanduhr, (std::vector<bool>{true, true}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

namespace {
// A printer that cannot be opened from the second job on.
class ZweiterJobScheitert : public platform::Printing {
public:
    std::unique_ptr<platform::PrintJob> createJob(const platform::PrintChoice& choice) override {
        auto record = std::make_shared<testsupport::RecordedPrintJob>();
        record->choice = choice;
        jobs.push_back(record);
        return std::make_unique<testsupport::RecordingPrintJob>(record, jobs.size() == 1);
    }
    std::vector<std::shared_ptr<testsupport::RecordedPrintJob>> jobs;
};
} // namespace

TEST_F(ListendruckTest, FailureInALaterCopyKeepsTheCopiesAlreadyPrinted) {
    auto printer = std::make_unique<ZweiterJobScheitert>();
    ZweiterJobScheitert* p = printer.get();
    platform::setPrinting(std::move(printer));
    Liste liste;
    liste.titel = {QStringLiteral("Titel")};
    liste.abschnitt("20", "Kopf").zeilen << "x";
    liste.fertigText = QStringLiteral("fertig");
    dialogs().expectPrintDialog(gewaehlt(3));
    const Listenergebnis e = Listendruck(liste);
    EXPECT_EQ(e.art, Listenergebnis::Art::Fehlgeschlagen);
    EXPECT_EQ(e.status, "Drucken abgebrochen.");
    EXPECT_EQ(e.gedruckteKopien, 1);
    ASSERT_EQ(p->jobs.size(), 2u); // the third copy is not tried
    EXPECT_TRUE(p->jobs[0]->ended);
    EXPECT_EQ(p->jobs[0]->texts(), (QStringList{"Titel", "Kopf", "x"}));
    EXPECT_TRUE(p->jobs[1]->items.empty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Summe, AddsExactlyAndRoundsHalfToEven) {
    Summe leer;
    EXPECT_EQ(leer.text(), "0,00");
    Summe s;
    for (const char* b : {"1234,5", "0,0625", "0,0625", "kein Betrag", ""})
        s.add(QString::fromUtf8(b));
    EXPECT_EQ(s.text(), "1234,62"); // 1234,625 goes to the even digit
    Summe negativ;
    negativ.add("-10,5");
    negativ.add("2");
    EXPECT_EQ(negativ.text(), "-8,50");
}

TEST_F(ListendruckTest, DateAndTimeForTitlesComeFromTheClock) {
    setToday(QDate(2026, 12, 31), QTime(23, 59, 58));
    EXPECT_EQ(Listendatum(), "31.12.2026");
    EXPECT_EQ(Listenzeit(), "23:59");
}

// With the printer's own font metrics (Arial as Liberation Sans) a right-aligned cell reaches
// its column's right edge and passes it by less than one blank.
TEST_F(ListendruckTest, FitsWithTheRealPrinterFont) {
    platform::PrintChoice c;
    c.accepted = true;
    c.pdfFile = dataDir() + "liste.pdf";
    auto pdf = platform::makeQtPrinting()->createJob(c);
    ASSERT_TRUE(pdf->begin("Liste"));
    Listendrucker d(*pdf);
    d.setSchrift({QStringLiteral("Arial"), 8});
    ASSERT_NE(pdf->painter(), nullptr);
    EXPECT_EQ(pdf->painter()->fontInfo().family(), "Liberation Sans");
    const QString t = TextEinpassen(d, QStringLiteral("1234,50"), u">20");
    EXPECT_TRUE(t.endsWith("1234,50"));
    EXPECT_GE(d.breite(t), 20 - 1e-6);
    EXPECT_LT(d.breite(t), 20 + d.breite(" "));
    const QString lang = TextEinpassen(d, QString(200, u'W'), u"40");
    EXPECT_LE(d.breite(lang), 40 + 1e-6);
    EXPECT_GT(d.breite(lang + "W"), 40);
    EXPECT_TRUE(pdf->end());
}
