// The minimum-stock rules on small tables: the below-minimum list (and the control centre's count
// drawn from it), the search, the shown position, deletion, the printouts and goods receipt.
#include "app/zaehler.h"
#include "common/belegwerk_ctrl.h"
#include "common/tabellen.h"
#include "mindestbestand/bestandsdruck.h"
#include "mindestbestand/lagerpositionen.h"
#include "mindestbestand/unterschreitung.h"
#include "mindestbestand/wareneingang.h"
#include "platform/richtext.h"
#include "support/beispieldaten.h"
#include "support/fixture.h"
#include "support/recording_printing.h"

#include <QDir>
#include <QFile>

using mindestbestand::Bestandszeile;

namespace {

// A stock line: number, article, stock, minimum, single-item flag as stored; the rest is the
// cable's record (Bezeichnung "Kabel", Hersteller "Kabelwerk Nord", VK "10,00").
QString stock(const QString& nr, const QString& art, const QString& bestand, const QString& min,
              const QString& einzel = "0") {
    return beispiel::lagerzeile(nr, art, bestand, min, einzel);
}

// Takes the stock before the minimum, as stock() does, while Bestandszeile ends with the minimum
// and then the stock, so the last two values change places here.
Bestandszeile position(const QString& nr, const QString& art, const QString& bestand, const QString& min) {
    return {nr, art, "Kabel", "Kabelwerk Nord", "10,00", min, bestand};
}
// The row that stands for the single items of one article: "mehrere" takes the place of a stock
// number, and stueck is the number of table lines counted for the article, not the sum of their
// stocks.
Bestandszeile mehrere(const QString& art, const QString& min, int stueck) {
    return {"mehrere", art, "Kabel", "Kabelwerk Nord", "10,00", min, QString::number(stueck)};
}

// Failure text for comparing rows, one row per line. The bars keep an empty field visible, so a
// value that landed in the neighbouring field can be told apart.
std::string zeigen(const std::vector<Bestandszeile>& zeilen) {
    QStringList s;
    for (const auto& z : zeilen)
        s << QStringList{z.LagerNr, z.ArtNr, z.Bezeichnung, z.Hersteller, z.VK, z.MindestMenge, z.IstBestand}
                 .join("|");
    return s.join("\n").toStdString();
}

// Gives each test its own state of Belegwerk_Ctrl. Its members are static and would otherwise
// carry over from one test to the next, hence the reset both before and after a test.
class Mindestbestand : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        Belegwerk_Ctrl::resetAll();
        // Set after resetAll(), so that the reset cannot undo the path.
        Belegwerk_Ctrl::DBPath = dataDir();
    }
    void TearDown() override {
        BelegwerkTest::TearDown();
        Belegwerk_Ctrl::resetAll();
    }
    void lagerSchreiben(const QStringList& zeilen) {
        beispiel::tabelleSchreiben(dataDir(), tabellen::LagerArtikel, zeilen);
    }
    // Joined without a separator: dataDir() already ends with one, and the same holds wherever a
    // test appends a file name to it.
    QString lagerPfad() const { return dataDir() + tabellen::LagerArtikel; }
};

} // namespace

// Runs each small table through the list and both counters, which must agree. A quantity line is
// judged alone, stock against minimum. Single items are judged by how many lines their article
// has: three pieces with minimum 5 give one row showing 3, with minimum 2 none. The minimum is
// taken from the line being looked at, so with minimums 2, 5, 5 the first piece passes (3 is not
// below 2) and the second makes the row with 5.
TEST_F(Mindestbestand, BelowMinimumListRowsAndTheCountAgree) {
    const struct {
        QStringList records;
        std::vector<Bestandszeile> rows;
        const char* what;
    } cases[] = {
        {{}, {}, "empty table"},
        {{"", ""}, {}, "only empty lines"},
        {{stock("#01001", "ABC00001", "9", "10")},
         {position("#01001", "ABC00001", "9", "10")},
         "9 against 10"},
        {{stock("#01001", "ABC00001", "10", "10")}, {}, "equal is not below"},
        {{stock("#01001", "ABC00001", "2", "2,5")},
         {position("#01001", "ABC00001", "2", "2,5")},
         "decimal comma"},
        {{stock("#01001", "ABC00001", "0", "")}, {}, "no minimum"},
        {{stock("#01001", "ABC00001", "", "3")}, {position("#01001", "ABC00001", "", "3")}, "empty stock"},
        {{stock("#01001", "ABC00001", "-2", "1")},
         {position("#01001", "ABC00001", "-2", "1")},
         "negative stock"},
        {{stock("#01001", "NET50302", "1", "5", "1"), stock("#01002", "NET50302", "1", "5", "1"),
          stock("#01003", "NET50302", "1", "5", "1")},
         {mehrere("NET50302", "5", 3)},
         "three pieces, minimum 5"},
        {{stock("#01001", "NET50302", "1", "2", "1"), stock("#01002", "NET50302", "1", "2", "1"),
          stock("#01003", "NET50302", "1", "2", "1")},
         {},
         "three pieces, minimum 2"},
        {{stock("#01001", "NET50302", "1", "1", "1")}, {}, "one piece, minimum 1"},
        {{stock("#01001", "NET50302", "1", "2", "1"), stock("#01002", "NET50302", "1", "5", "1"),
          stock("#01003", "NET50302", "1", "5", "1")},
         {mehrere("NET50302", "5", 3)},
         "the second piece makes the row with its minimum"},
        {{stock("#01001", "NET50302", "0", "3", "0"), stock("#01002", "NET50302", "1", "5", "1")},
         {position("#01001", "NET50302", "0", "3"), mehrere("NET50302", "5", 2)},
         "a quantity line of the article counts as a piece"},
        {{stock("#01001", "NET50302", "1", "5", "Wahr"), stock("#01002", "ABC00001", "1", "5")},
         {mehrere("NET50302", "5", 1), position("#01002", "ABC00001", "1", "5")},
         "a single item first makes the first row"},
        {{stock("#01001", "ABC00001", "1", "5", "Falsch"), stock("#01002", "ABC00001", "1", "5", "")},
         {position("#01001", "ABC00001", "1", "5"), position("#01002", "ABC00001", "1", "5")},
         "Falsch and an empty flag are quantities"},
        {{"'#01001','ABC00001','Kabel','1','5"},
         {{"#01001", "ABC00001", "Kabel", "", "", "5", "1"}},
         "a line of five fields is a quantity"},
        // Whole article numbers: HAN0000 is part of HAN00001 but an article of its own.
        {{stock("#01001", "HAN00001", "1", "5", "1"), stock("#01002", "HAN0000", "1", "5", "1")},
         {mehrere("HAN00001", "5", 1), mehrere("HAN0000", "5", 1)},
         "an article number inside another one"},
    };
    for (const auto& c : cases) {
        // Replaces the table of the case before, so no records add up from case to case.
        lagerSchreiben(c.records);
        const auto rows = mindestbestand::unterMindestbestandListe(dataDir());
        EXPECT_EQ(rows, c.rows) << c.what << "\n" << zeigen(rows);
        EXPECT_EQ(mindestbestand::unterMindestbestandAnzahl(dataDir()), int(c.rows.size())) << c.what;
        // This counter gets the table's lines instead of the folder. The same records go in, so a
        // rule changed in one place but not in the other shows up here.
        EXPECT_EQ(zaehler::zaehleUnterMindestbestand(beispiel::tabellenzeilen(c.records)), int(c.rows.size()))
            << c.what;
    }
}

TEST_F(Mindestbestand, ListReadsTheStoredCodePageAndNothingFromAMissingTable) {
    // Nothing has been written yet, so the folder has no stock table; the next line asks without a
    // folder at all.
    EXPECT_TRUE(mindestbestand::unterMindestbestandListe(dataDir()).empty());
    EXPECT_TRUE(mindestbestand::unterMindestbestandListe(QString()).empty());
    // mitFeld counts fields from 1, so 3 is the Bezeichnung. Only the first piece gets the new
    // text; the second keeps "Kabel", which shows below that the joined row takes its description
    // from the piece that made it.
    QString z = beispiel::mitFeld(stock("#01001", "ÄÖÜ00001", "1", "5", "1"), 3, "Größe ½");
    lagerSchreiben({z, stock("#01002", "ÄÖÜ00001", "1", "5", "1")});
    const auto rows = mindestbestand::unterMindestbestandListe(dataDir());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ArtNr, "ÄÖÜ00001");
    EXPECT_EQ(rows[0].Bezeichnung, "Größe ½");
    // Two pieces of one article. The umlauts in the article number must survive reading, and both
    // lines must still be recognised as the same article.
    EXPECT_EQ(rows[0].IstBestand, "2");
    // A table that cannot be read lists nothing.
    QFile::remove(lagerPfad());
    // A folder under the table's name exists but cannot be opened as a file. The file has to go
    // first, or the folder could not be created.
    QDir().mkpath(lagerPfad());
    EXPECT_TRUE(mindestbestand::unterMindestbestandListe(dataDir()).empty());
}

// Fills the four search boxes in turn: stock number, category, article number, free text. A filled
// stock number decides alone: "0" occurs in all three numbers, so the other boxes do not narrow
// the hits.
TEST_F(Mindestbestand, SearchModes) {
    QString a = stock("#01001", "NET50302", "1", "1", "1");
    a = beispiel::mitFeld(a, 21, "Lieferant Zentrale");
    // Stock 8 against minimum 5: the search also finds positions that the below-minimum list
    // leaves out.
    const QString b = stock("#01002", "ABC00001", "8", "5");
    const QString c = stock("#11005", "KET00005", "3", "5");
    // The empty line between the records must not turn up as a hit.
    lagerSchreiben({a, "", b, c});
    const struct {
        mindestbestand::Suchtexte s;
        QStringList nummern;
        const char* what;
    } cases[] = {
        {{"", "", "", ""}, {}, "nothing filled"},
        {{"0", "NET", "", "zentrale"}, {"#01001", "#01002", "#11005"}, "stock number wins over the rest"},
        {{"#1100", "", "", ""}, {"#11005"}, "part of a stock number"},
        {{"", "et", "", ""}, {"#01001", "#11005"}, "category letters anywhere in the number"},
        {{"", "", "0005", ""}, {"#11005"}, "article number alone"},
        {{"", "", "a", ""}, {}, "a lower-case letter alone finds nothing"},
        {{"", "net", "50302", ""}, {"#01001"}, "category and number"},
        {{"", "e", "t", ""}, {"#01001", "#11005"}, "both boxes any case"},
        {{"", "", "", "ZENTRALE"}, {"#01001"}, "free text in any field"},
        {{"", "", "", "kabelwerk"}, {"#01001", "#01002", "#11005"}, "the maker"},
    };
    for (const auto& c : cases) {
        const auto treffer = mindestbestand::lagerSuchen(dataDir(), c.s);
        // An empty search gives no result at all, unlike a search without hits, which gives an
        // empty list. The case is recognised by its label, so changing that text here or in the
        // table alone breaks the test.
        if (QString(c.what) == "nothing filled") {
            EXPECT_FALSE(treffer.has_value());
            continue;
        }
        ASSERT_TRUE(treffer.has_value()) << c.what;
        QStringList nummern;
        for (const auto& t : *treffer)
            nummern << t.LagerNr;
        EXPECT_EQ(nummern, c.nummern) << c.what;
    }
    const auto eine = mindestbestand::lagerSuchen(dataDir(), {"#01002", "", "", ""});
    ASSERT_EQ(eine->size(), 1u);
    EXPECT_EQ(eine->front(), position("#01002", "ABC00001", "8", "5"));
}

// Two lookups with different keys: positionLesen wants the whole stock number, stueckeLesen the
// whole article number. Where several lines match, both give the data of the last one in the
// table.
TEST_F(Mindestbestand, ShownPositionAndPiecesOfAnArticle) {
    artikel::LagerArtikel erst = beispiel::kabelLager();
    artikel::LagerArtikel spaeter = erst;
    spaeter.Bezeichnung = "Kabel neu";
    lagerSchreiben({beispiel::zeile(erst), beispiel::zeile(beispiel::switchStueck("#01002", "SN-1")),
                    beispiel::zeile(spaeter), beispiel::zeile(beispiel::switchStueck("#01003", "SN-2"))});
    EXPECT_EQ(mindestbestand::positionLesen(dataDir(), "#01001")->Bezeichnung, "Kabel neu");
    // Part of a number is no match, unlike in the search, where "#1100" finds "#11005".
    EXPECT_FALSE(mindestbestand::positionLesen(dataDir(), "#0100").has_value());
    EXPECT_FALSE(mindestbestand::positionLesen(dataDir(), "").has_value());
    const auto s = mindestbestand::stueckeLesen(dataDir(), "NET50302");
    EXPECT_EQ(s.anzahl, 2);
    EXPECT_EQ(s.letzte.SerNr, "SN-2");
    const auto keine = mindestbestand::stueckeLesen(dataDir(), "NET99999");
    EXPECT_EQ(keine.anzahl, 0);
    // Without pieces there is still a record to read, an empty one; anzahl tells the two cases
    // apart.
    EXPECT_TRUE(keine.letzte.LagerNr.isEmpty());
}

TEST_F(Mindestbestand, DeletionRewritesTheTableByteForByte) {
    const QString a = stock("#01001", "ABC00001", "1", "5");
    const QString b = stock("#01002", "ABC00002", "1", "5");
    // Written as raw text because the line ends matter here: the position stands twice, with an
    // empty line in between.
    writeText(lagerPfad(), a + "\r\n\r\n" + b + "\r\n" + a + "\r\n");
    const auto e = mindestbestand::positionLoeschen(dataDir(), "#01001");
    EXPECT_TRUE(e.geschrieben);
    EXPECT_TRUE(e.fehler.isEmpty());
    // Split at the line ends, the table was a, empty, b, a and an empty rest after the last line
    // end. Both a lines go, and the remaining empty, b, empty are written with a line end each.
    EXPECT_EQ(readBytes(lagerPfad()), ("\r\n" + b + "\r\n\r\n").toLatin1());
    // The result brings the remaining positions along, without the empty lines of the table.
    ASSERT_EQ(e.liste.size(), 1u);
    EXPECT_EQ(e.liste[0], position("#01002", "ABC00002", "1", "5"));

    // Another case of the number removes nothing, and the table still grows by one empty line.
    const auto f = mindestbestand::positionLoeschen(dataDir(), "#01002x");
    // geschrieben says that the table was written, not that a position was removed: "#01002x"
    // matches none, and b stays because the whole number has to match.
    EXPECT_TRUE(f.geschrieben);
    EXPECT_EQ(readBytes(lagerPfad()), ("\r\n" + b + "\r\n\r\n\r\n").toLatin1());

    // A table that cannot be read is never written; a missing one stays missing.
    QFile::remove(lagerPfad());
    EXPECT_FALSE(mindestbestand::positionLoeschen(dataDir(), "#01002").geschrieben);
    EXPECT_FALSE(QFile::exists(lagerPfad()));
    QDir().mkpath(lagerPfad());
    const auto g = mindestbestand::positionLoeschen(dataDir(), "#01002");
    EXPECT_FALSE(g.geschrieben);
    // For a table that exists but cannot be read, the caller also gets an error text.
    EXPECT_FALSE(g.fehler.isEmpty());
}

TEST_F(Mindestbestand, ListPrintoutWithTheSalesValue) {
    std::vector<Bestandszeile> zeilen = {
        {"#01001", "ABC00001", "Kabel", "Kabelwerk Nord", "12,50", "5", "3"},
        {"mehrere", "NET50302", "Switch", "Netzbau", "100,00", "5", "2"},
        {"#01003", "ABC00003", "Ohne Preis", "", "", "5", "4"},
        {"#01004", "ABC00004", "Kaputt", "", "1,00", "5", "x"},
    };
    // 3 × 12,50 + 2 × 100,00 = 237,50. The row without a price and the row with stock "x" add
    // nothing and do not stop the sum.
    EXPECT_EQ(mindestbestand::verkaufswert(zeilen), "237,50");
    EXPECT_EQ(mindestbestand::verkaufswert({}), "0,00");
    // Rounding half up would give 0,13 here.
    EXPECT_EQ(mindestbestand::verkaufswert({{"#1", "", "", "", "0,125", "", "1"}}), "0,12"); // half to even

    const common::Liste liste = mindestbestand::unterschreitungsDruck(zeilen, "15.06.2026", "10:00");
    platform::PrintChoice wahl;
    wahl.accepted = true;
    wahl.copies = 2;
    const common::Listenergebnis e = common::Listendruck(liste, wahl);
    EXPECT_EQ(e.status, "Suchergbnis wurde ausgedruckt.");
    auto& druck = testsupport::recordingPrinting();
    // Copies are separate jobs, so two copies make two; the checks below look at the last one.
    ASSERT_EQ(druck.jobsCreated(), 2);
    const auto& job = druck.lastJob();
    const QStringList texte = job.texts();
    EXPECT_EQ(texte.mid(0, 2), QStringList({"POSITIONEN die die Mindestmenge unterschritten haben",
                                            "Datum: 15.06.2026, Uhrzeit: 10:00 Uhr"}));
    for (const char* t : {"LGNr", "Ist - Bestand", "mehrere", "Ohne Preis", "Gesamt:", "237,50"})
        EXPECT_TRUE(job.find(QString::fromUtf8(t))) << t;
    const auto* gesamt = job.find("Gesamt:");
    EXPECT_DOUBLE_EQ(gesamt->x, 108);
    EXPECT_TRUE(gesamt->font.bold);
    // The total stands right-aligned under the VK column (128 to 148 mm).
    const auto* summe = job.find("237,50");
    EXPECT_DOUBLE_EQ(summe->x, 128);
    // x is the left edge of the column, and the leading blanks push the amount to the right, so
    // the position alone would not show the alignment.
    EXPECT_TRUE(summe->text.startsWith(" ")) << summe->text.toStdString();
    EXPECT_EQ(job.find("#01001")->font.size, 8);
    EXPECT_FALSE(job.find("#01001")->font.bold);
}

TEST_F(Mindestbestand, DataSheetPrintsTheNotesWhereTheirPlaceholderStood) {
    // QFile::copy does not overwrite, so this also fails if the data folder already holds the
    // sheet.
    ASSERT_TRUE(QFile::copy(":/programmordner/Artikeldaten.rtf", dataDir() + "Artikeldaten.rtf"));
    lager::Lagerblatt b;
    b.satz = beispiel::kabelLager();
    // Three lines with Windows line ends; they must come out as three separate texts, without
    // stray carriage returns.
    b.satz.Notizen = "eins\r\nzwei\r\ndrei";
    b.kat = "ABC";
    b.artikelNr = "00001";
    b.status = "Status des Artikels: Wareneingang am 02.06.2026";
    // The answers are queued before the call, since both dialogs open while LagerdatenDrucken
    // runs: first this question, then the printer dialog.
    dialogs().expectMsgBox("Wollen Sie Bezugsquellen und EK-Preis mit ausdrucken?", platform::MsgResult::No);
    platform::PrintChoice ok;
    ok.accepted = true;
    ok.copies = 3;
    dialogs().expectPrintDialog(ok);
    platform::RichText text;
    const auto e = mindestbestand::LagerdatenDrucken(text, b);
    EXPECT_EQ(e.status, "Artikeldaten wurden gedruckt!");
    EXPECT_GE(e.zeile, 0);
    auto& druck = testsupport::recordingPrinting();
    EXPECT_EQ(druck.jobsCreated(), 3);
    const QStringList texte = druck.lastJob().texts();
    const QString alles = texte.join("\n");
    // "<<" opens a placeholder of the sheet; one that was not replaced would still be in the
    // printed text.
    EXPECT_FALSE(alles.contains("<<")) << alles.toStdString();
    EXPECT_EQ(texte.mid(texte.indexOf("eins"), 3), QStringList({"eins", "zwei", "drei"}));
    EXPECT_TRUE(alles.contains("#01001, ABC00001"));
    EXPECT_TRUE(alles.contains("Status des Artikels: Wareneingang am 02.06.2026"));
    EXPECT_TRUE(alles.contains("*****"));

    // A cancelled printer dialog prints nothing.
    dialogs().expectMsgBox("Wollen Sie Bezugsquellen und EK-Preis mit ausdrucken?", platform::MsgResult::Yes);
    // A default PrintChoice is not accepted, which stands for a cancelled dialog.
    dialogs().expectPrintDialog({});
    EXPECT_EQ(mindestbestand::LagerdatenDrucken(text, b).status,
              "Abbruch durch den Benutzer! Artikeldaten wurden nicht gedruckt!");
    // Still the three jobs of the first printout.
    EXPECT_EQ(druck.jobsCreated(), 3);
}

// eingangsfallFinden decides whether a receipt adds a new piece, raises a stored position or is
// not possible, and proposes purchase prices; mehrMenge then adds the quantity.
TEST_F(Mindestbestand, GoodsReceiptCases) {
    artikel::Artikel sw = beispiel::netzwerkSwitch();
    sw.EK2 = "";
    sw.EK3 = "72,00";
    beispiel::tabelleSchreiben(dataDir(), QList<artikel::Artikel>{beispiel::kabel(), sw});
    // Only the cable is in stock. The switch has no stored piece, and its receipt is found all the
    // same, because a new piece needs just the article.
    beispiel::tabelleSchreiben(dataDir(), QList<artikel::LagerArtikel>{beispiel::kabelLager()});

    // A row of the switch, also "mehrere", receives a new piece; the article's prices are proposed.
    const auto einzel = mindestbestand::eingangsfallFinden(dataDir(), "mehrere", "NET50302", {"1", "2", "3"});
    ASSERT_EQ(einzel.art, mindestbestand::Eingangsfall::Art::Einzel);
    // The window's prices 1, 2 and 3 are ignored for a single item, and the emptied EK2 leaves no
    // blank proposal.
    EXPECT_EQ(einzel.ekVorschlaege, QStringList({"70,00", "72,00"}));

    // The cable's position receives a quantity; the window's purchase prices are proposed.
    const auto menge =
        mindestbestand::eingangsfallFinden(dataDir(), "#01001", "ABC00001", {"12,50", "", "13,00"});
    ASSERT_EQ(menge.art, mindestbestand::Eingangsfall::Art::Menge);
    EXPECT_EQ(menge.position.LagerNr, "#01001");
    EXPECT_EQ(menge.ekVorschlaege, QStringList({"12,50", "13,00"}));

    // Nothing to receive: the article or the position is gone.
    EXPECT_EQ(mindestbestand::eingangsfallFinden(dataDir(), "#01001", "ABC99999", {}).art,
              mindestbestand::Eingangsfall::Art::Keiner);
    // Here the article exists but the stock number does not, and a quantity needs a stored
    // position to be added to.
    EXPECT_EQ(mindestbestand::eingangsfallFinden(dataDir(), "#01009", "ABC00001", {}).art,
              mindestbestand::Eingangsfall::Art::Keiner);

    const struct {
        const char* bestand;
        const char* dazu;
        const char* ergebnis;
    } mengen[] = {{"5", "2,5", "7,5"}, {"5", "3", "8"}, {"", "2", "2"}, {"x", "2", "x"}};
    // Whole results are written without decimals (5 + 3 gives "8"), and an empty stock counts as
    // zero. A stock that is no number stays as it is, yet the purchase price is still taken over.
    for (const auto& m : mengen) {
        artikel::LagerArtikel p = beispiel::kabelLager();
        p.Lagerbestand = m.bestand;
        const auto r = mindestbestand::mehrMenge(p, m.dazu, "6,80");
        EXPECT_EQ(r.Lagerbestand, m.ergebnis) << m.bestand << " + " << m.dazu;
        EXPECT_EQ(r.aktEK, "6,80");
    }
}
