// Row lookups by article number, stock number and EAN code: rows filled, status, sounds, focus.
#include "artikel/artikel.h"
#include "artikel/lagerartikel.h"
#include "editor_fixture.h"
#include "platform/programfolder.h"
#include "support/beispieldaten.h"
#include "support/recording_sound.h"

#include <map>

using belege::Zeileninhalt;
using testsupport::EditorTest;
using testsupport::recordingSound;

namespace {

// Builds a row content for the tables below. The order is LGNr, ArtNr, S, B, E; g comes last
// although it is assigned first, so that rows without it can leave it out. Giving g means giving
// mwst2 too, as kEinzel does with false before its "100,00".
Zeileninhalt inhalt(const QString& lg, const QString& art, const QString& s, const QString& b,
                    const QString& e, bool mwst2 = false, const QString& g = {}) {
    Zeileninhalt z;
    z.G = g;
    z.LGNr = lg;
    z.ArtNr = art;
    z.S = s;
    z.B = b;
    z.E = e;
    z.mwst2 = mwst2;
    return z;
}

// A row where B alone is filled. pruefeZeilen compares the other fields too, so expecting this
// also demands that they are empty and the tick is off.
Zeileninhalt nurB(const QString& b) {
    return inhalt({}, {}, {}, b, {});
}

// Chooses which of the editor's three lookups suchen calls.
enum class Suche { ArtNr, LagerNr, EAN };

// Takes the part behind the last slash, "a/b/OK.wav" giving "OK.wav", so the expected sounds do
// not depend on where the program folder lies.
QString ende(const QString& pfad) {
    return pfad.section('/', -1);
}

// Compared with the status line character by character. The same text covers two outcomes: no such
// number, and a number that belongs to a stock article while the document is an invoice.
const QString kArtNichtGefunden =
    "Keinen Artikel mit dieser Artikel-Nr. gefunden, oder Artikel ist ein LagerArtikel!";
const QString kLagerNichtGefunden = "Keinen Lagerartikel mit dieser Lager-Nr. gefunden!";
const QString kEanNichtGefunden = "Keinen Artikel bzw. Lagerartikel mit dieser EAN-Nr. gefunden!";

class SucheTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // Articles: the switch sold without stock, its third description line alone; the cable as a
        // stock article at the second rate; a book at the second rate with letters in its EAN code.
        artikel::Artikel sw = beispiel::netzwerkSwitch();
        // Without the stock flag ArtikelNrSuche accepts the switch in an invoice. The cable below
        // stays a stock article and is refused there.
        sw.CheckLagerartikel = "0";
        // The third description line goes two rows below the article, with the row between left
        // empty: a lookup in row 2 puts "Gigabit" in row 4.
        sw.B3 = "Gigabit";
        artikel::Artikel kab = beispiel::kabel();
        // With no second description line the cable fills a single row, so its cases expect
        // nothing in row 3.
        kab.B2.clear();
        kab.MWST2_Check = "1";
        // A fresh sample, not a copy of kab, so the clearing above does not reach it. What is not
        // overwritten below keeps the cable's value.
        artikel::Artikel buch = beispiel::kabel();
        buch.ArtNr = "BUC00001";
        buch.Bezeichnung = "Buch";
        buch.CheckLagerartikel = "0";
        buch.B1 = "Buch";
        buch.B2 = "Band 2";
        buch.VK = "10,00";
        // 10,00 plus 7 per cent. The gross document in the case table expects 10,70 for the book,
        // where a net one would show 10,00.
        buch.Brutto = "10,70";
        buch.MWST2_Check = "1";
        // Mixed case on purpose: the lookup types 978abcDEF1 and must still find the book.
        buch.EANNr = "978ABCdef1";
        // The empty line stands between records, so the cable and the book are found only if
        // reading goes on past it.
        writeLines(dataDir() + "Artikeldb.dbf",
                   {beispiel::zeile(sw), "", beispiel::zeile(kab), beispiel::zeile(buch)});

        // Stock: a switch piece with serial and IMEI number but no EAN code; the cable as a
        // quantity under #01002; a second piece with its own EAN code. Each holds the switch's EAN
        // code in its notes.
        artikel::LagerArtikel stueck = beispiel::switchStueck("#01001", "SN-4711");
        stueck.IMEINr = "356938035643809";
        // Without a code of its own this piece is reached by its stock, serial or IMEI number, and
        // 5901234123457 belongs to the second piece.
        stueck.EANNr.clear();
        artikel::LagerArtikel menge = beispiel::kabelLager();
        menge.LagerNr = "#01002";
        menge.B2.clear();
        menge.MWST2_Check = "1";
        artikel::LagerArtikel zweites = beispiel::switchStueck("#01003", "SN-0815");
        zweites.EANNr = "5901234123457";
        QStringList lg;
        // The loop goes over pointers so that the notes are set in the records themselves before
        // each is turned into its line.
        for (artikel::LagerArtikel* l : {&stueck, &menge, &zweites}) {
            // The notes are bait: looking up the switch's code must give the article without a
            // stock number, which fails if the search matches text inside the notes.
            l->Notizen = "Bestellnummer " + sw.EANNr + " im Text";
            lg << beispiel::zeile(*l);
        }
        // Puts an empty line between the second and third record, so #01003 is found only by
        // reading past it.
        lg.insert(2, "");
        writeLines(dataDir() + "LagerArtikeldb.dbf", lg);
    }

    // Puts the text into the row's box, as after typing, and calls the lookup directly without
    // keys or a change of focus. The box has to hold the text because the failing cases also check
    // that it is gone from the row afterwards.
    static void suchen(ABRGForm& f, Suche s, const QString& text, int zeile) {
        switch (s) {
        case Suche::ArtNr:
            f.ArtNr[zeile]->setText(text);
            f.ArtikelNrSuche(text, zeile);
            break;
        case Suche::LagerNr:
            f.LGNr[zeile]->setText(text);
            f.LagerNrSuche(text, zeile);
            break;
        case Suche::EAN:
            // An EAN code is typed into the stock number box too, so a failed EAN lookup is
            // expected to leave the focus in LGNr.
            f.LGNr[zeile]->setText(text);
            f.EANSuche(text, zeile);
            break;
        }
    }

    // Every row holds exactly what is expected; rows not named are empty and unticked.
    static void pruefeZeilen(const ABRGForm& f, const std::map<int, Zeileninhalt>& erwartet) {
        for (int r = 0; r < f.rowCount(); ++r) {
            const auto ist = f.zeileninhalt(r);
            const auto it = erwartet.find(r);
            const Zeileninhalt soll = it == erwartet.end() ? Zeileninhalt{} : it->second;
            // Compared field by field, so a failure names the field and the row. A field added to
            // Zeileninhalt needs its own line here, or no case would notice a wrong value in it.
            EXPECT_EQ(ist.LGNr, soll.LGNr) << "Zeile " << r;
            EXPECT_EQ(ist.ArtNr, soll.ArtNr) << "Zeile " << r;
            EXPECT_EQ(ist.S, soll.S) << "Zeile " << r;
            EXPECT_EQ(ist.B, soll.B) << "Zeile " << r;
            EXPECT_EQ(ist.E, soll.E) << "Zeile " << r;
            EXPECT_EQ(ist.G, soll.G) << "Zeile " << r;
            EXPECT_EQ(ist.mwst2, soll.mwst2) << "Zeile " << r;
        }
    }

    // The sounds played since the mark (file names only).
    static QStringList toene(int ab = 0) {
        // The recorder keeps collecting over all cases of a test, so a case passes the count it
        // noted before its lookup: with a mark of 3 the list begins at the fourth sound. The
        // default 0 gives the whole recording.
        QStringList out;
        for (const QString& p : recordingSound().played().mid(ab))
            out << ende(p);
        return out;
    }
};

// The earlier content of row 2 in cases that check what a lookup keeps. It is ticked because the
// tick outlives the other fields: finding the switch replaces the rest of the row but leaves the
// tick on, while the same lookup into an empty row leaves it off.
const Zeileninhalt kAlt = inhalt({}, {}, "3", "alte Position", "1,00", true);
// Entering a stock-number field recalculates: the line total follows.
const Zeileninhalt kAltBerechnet = inhalt({}, {}, "3", "alte Position", "1,00", true, "3,00");
// A single piece arrives with S already "1" and its total worked out, 1 × 100,00. Articles and
// quantity positions leave S empty and put the focus there instead.
const Zeileninhalt kEinzel = inhalt("#01001", "NET50302", "1", "Switch 8 Ports", "100,00", false, "100,00");

} // namespace

// Runs each lookup in a new editor, in row 2, and compares the whole grid, the status, the sounds
// and the focus. Row 2 leaves rows above that must stay empty and room below for the description,
// serial and IMEI lines.
TEST_F(SucheTest, ZeilenStatusUndToene) {
    using Z = std::map<int, Zeileninhalt>;
    // The table fills these members by position, so a new member has to be added to every case in
    // the same place. An empty vorher leaves row 2 as the new editor has it; an empty zeilen
    // demands that the whole grid is empty.
    struct Fall {
        const char* name;
        Suche suche;
        QString eingabe;
        bool angebot;
        bool brutto;
        std::optional<Zeileninhalt> vorher; // row 2 before the lookup
        Z zeilen;
        QString status;
        QStringList ton;
        QString fokus; // objectName of the focus field
    };
    // Numbers match as a whole and without regard to case, but are not trimmed: "net50302" is
    // found, "NET5030" and "NET50302 " are not. A number that finds nothing leaves the earlier
    // row, in the stock number box with its total worked out, 3 × 1,00 = 3,00. A stock article
    // refused in an invoice, or one for which the stock centre is to offer pieces, empties the row
    // except for its tick. After a single piece the focus goes to row 5, behind its serial line in
    // row 3 and its IMEI line in row 4.
    const Fall faelle[] = {
        {"Artikelnummer",
         Suche::ArtNr,
         "NET50302",
         false,
         false,
         kAlt,
         {{2, inhalt({}, "NET50302", {}, "Switch 8 Ports", "100,00", true)}, {4, nurB("Gigabit")}},
         "Status",
         {"OK.wav"},
         "S(2)"},
        {"Artikelnummer klein geschrieben",
         Suche::ArtNr,
         "net50302",
         false,
         false,
         {},
         {{2, inhalt({}, "NET50302", {}, "Switch 8 Ports", "100,00")}, {4, nurB("Gigabit")}},
         "Status",
         {"OK.wav"},
         "S(2)"},
        {"Artikelnummer mit Leerzeichen am Ende",
         Suche::ArtNr,
         "NET50302 ",
         false,
         false,
         kAlt,
         {{2, kAlt}},
         kArtNichtGefunden,
         {"Fehler.wav"},
         "ArtNr(2)"},
        {"Teil einer Artikelnummer",
         Suche::ArtNr,
         "NET5030",
         false,
         false,
         {},
         {},
         kArtNichtGefunden,
         {"Fehler.wav"},
         "ArtNr(2)"},
        {"leere Artikelnummer",
         Suche::ArtNr,
         "",
         false,
         false,
         kAlt,
         {{2, kAlt}},
         kArtNichtGefunden,
         {"Fehler.wav"},
         "ArtNr(2)"},
        {"Lagerartikel in einer Rechnung",
         Suche::ArtNr,
         "ABC00001",
         false,
         false,
         kAlt,
         {{2, inhalt({}, {}, {}, {}, {}, true)}},
         kArtNichtGefunden,
         {"Fehler.wav"},
         "ArtNr(2)"},
        {"Lagerartikel im Angebot, Bruttobeleg",
         Suche::ArtNr,
         "ABC00001",
         true,
         true,
         {},
         {{2, inhalt({}, "ABC00001", {}, "Installationskabel NYM-J 3x1,5", "11,90", true)}},
         "Status",
         {"OK.wav"},
         "S(2)"},
        {"Mengenartikel nach Lagernummer",
         Suche::LagerNr,
         "#01002",
         false,
         false,
         {},
         {{2, inhalt("#01002", "ABC00001", {}, "Installationskabel NYM-J 3x1,5", "10,00", true)}},
         "Status",
         {"OK.wav"},
         "S(2)"},
        {"Einzelstück mit Serien- und IMEI-Nummer",
         Suche::LagerNr,
         "#01001",
         false,
         false,
         {},
         {{2, kEinzel}, {3, nurB("SerienNr. SN-4711")}, {4, nurB("IMEINr 356938035643809")}},
         "Status",
         {"OK.wav"},
         "LGNr(5)"},
        {"Lagernummer ohne #",
         Suche::LagerNr,
         "01001",
         false,
         false,
         kAlt,
         {{2, kAltBerechnet}},
         kLagerNichtGefunden,
         {"Fehler.wav"},
         "LGNr(2)"},
        {"leere Lagernummer",
         Suche::LagerNr,
         "",
         false,
         false,
         {},
         {},
         kLagerNichtGefunden,
         {"Fehler.wav"},
         "LGNr(2)"},
        {"EAN eines Artikels ohne Lager",
         Suche::EAN,
         "4012345000024",
         false,
         false,
         {},
         {{2, inhalt({}, "NET50302", {}, "Switch 8 Ports", "100,00")}, {4, nurB("Gigabit")}},
         "Status",
         {"OK.wav"},
         "S(2)"},
        {"EAN mit Buchstaben in anderer Schreibung, Bruttobeleg",
         Suche::EAN,
         "978abcDEF1",
         false,
         true,
         {},
         {{2, inhalt({}, "BUC00001", {}, "Buch", "10,70", true)}, {3, nurB("Band 2")}},
         "Status",
         {"OK.wav"},
         "S(2)"},
        {"EAN eines Lagerartikels: die Lagerposition",
         Suche::EAN,
         "4012345000017",
         false,
         false,
         {},
         {{2, inhalt("#01002", "ABC00001", {}, "Installationskabel NYM-J 3x1,5", "10,00", true)}},
         "Status",
         {"OK.wav"},
         "S(2)"},
        {"Seriennummer eines Einzelstücks",
         Suche::EAN,
         "SN-4711",
         false,
         false,
         {},
         {{2, kEinzel}, {3, nurB("SerienNr. SN-4711")}, {4, nurB("IMEINr 356938035643809")}},
         "Status",
         {"OK.wav"},
         "LGNr(5)"},
        {"IMEI-Nummer eines Einzelstücks",
         Suche::EAN,
         "356938035643809",
         false,
         false,
         {},
         {{2, kEinzel}, {3, nurB("SerienNr. SN-4711")}, {4, nurB("IMEINr 356938035643809")}},
         "Status",
         {"OK.wav"},
         "LGNr(5)"},
        // An EAN code or a serial number in another case names no single piece: the stock centre
        // is to offer the pieces.
        {"EAN eines Einzelstücks",
         Suche::EAN,
         "5901234123457",
         false,
         false,
         kAlt,
         {{2, inhalt({}, {}, {}, {}, {}, true)}},
         "suche Lagerartikel...",
         {},
         "LGNr(2)"},
        {"Seriennummer in anderer Schreibung",
         Suche::EAN,
         "sn-0815",
         false,
         false,
         {},
         {},
         "suche Lagerartikel...",
         {},
         "LGNr(2)"},
        {"nur Teil einer EAN und eines Notiztextes",
         Suche::EAN,
         "4012345",
         false,
         false,
         kAlt,
         {{2, kAltBerechnet}},
         kEanNichtGefunden,
         {"Fehler.wav"},
         "LGNr(2)"},
    };
    for (const Fall& c : faelle) {
        SCOPED_TRACE(c.name);
        // The mark has to be taken before the editor opens, so that any sound from opening or
        // filling the row counts against the case as well.
        const int schonGespielt = recordingSound().played().size();
        auto& f = oeffnenAktiv();
        // The kind of document and the gross option are set before row 2 is filled, while there is
        // no price yet that a switch could convert.
        if (c.angebot)
            f.BelegartWaehlen(1);
        if (c.brutto)
            f.BruttoButton->setChecked(true);
        if (c.vorher)
            f.setZeileninhalt(2, *c.vorher);
        // A known text to start from: a lookup that finds something must end with it, and the
        // other outcomes must have replaced it.
        f.setStatus("Status");
        suchen(f, c.suche, c.eingabe, 2);
        pruefeZeilen(f, c.zeilen);
        EXPECT_EQ(f.statusText(), c.status);
        EXPECT_EQ(toene(schonGespielt), c.ton);
        // Stops the test before a null focus widget is dereferenced; the cases after it are then
        // not run.
        ASSERT_TRUE(fokus());
        // Compared by name, since the table is built before there is any editor whose boxes it
        // could point to.
        EXPECT_EQ(fokus()->objectName(), c.fokus);
        // One page of 17 rows is enough for each case, so no lookup may have added a page.
        EXPECT_EQ(f.rowCount(), 17);
        // The next case must begin with a new editor, without this one's rows, kind of document or
        // gross option.
        forms::unload<ABRGForm>();
    }
}

TEST_F(SucheTest, BeschreibungszeilenMachenPlatz) {
    auto& f = oeffnenAktiv();
    // Row 5 is taken: it and the rows below move down, "Band 2" goes into the freed row.
    f.setZeileninhalt(5, inhalt("#09999", "XYZ00001", "2", "belegt", "3,00"));
    f.setZeileninhalt(6, nurB("darunter"));
    // The book goes into row 4 and needs row 5 for its second description line.
    f.ArtikelNrSuche("BUC00001", 4);
    EXPECT_EQ(f.zeileninhalt(4).B, "Buch");
    EXPECT_EQ(f.zeileninhalt(5).B, "Band 2");
    // The occupied row moved as a whole: "#09999" must not stay behind beside "Band 2".
    EXPECT_TRUE(f.zeileninhalt(5).LGNr.isEmpty());
    EXPECT_EQ(f.zeileninhalt(6).B, "belegt");
    EXPECT_EQ(f.zeileninhalt(7).B, "darunter");
    EXPECT_EQ(fokus(), f.S[4].data());

    // In the last row: a page is added for the third description line; the second row stays free.
    f.ArtikelNrSuche("NET50302", 16);
    // Row 16 is the last of the first page and "Gigabit" belongs in row 18, so the grid grows from
    // 17 to 34 rows.
    ASSERT_EQ(f.rowCount(), 34);
    EXPECT_EQ(f.zeileninhalt(16).ArtNr, "NET50302");
    EXPECT_FALSE(f.zeileninhalt(17).belegt());
    EXPECT_EQ(f.zeileninhalt(18).B, "Gigabit");
    EXPECT_EQ(fokus(), f.S[16].data());
}

TEST_F(SucheTest, EinzelstueckAmEndeUndDoppelteLagernummer) {
    auto& f = oeffnenAktiv();
    // The piece needs rows 17 and 18 for its serial and IMEI lines, both beyond the first page,
    // and the focus then goes on to row 19.
    f.LagerNrSuche("#01001", 16);
    ASSERT_EQ(f.rowCount(), 34);
    EXPECT_EQ(f.zeileninhalt(17).B, "SerienNr. SN-4711");
    EXPECT_EQ(f.zeileninhalt(18).B, "IMEINr 356938035643809");
    EXPECT_EQ(fokus(), f.LGNr[19].data());
    // Ends the first editor; f must not be used from here on, and the lookup below runs in a new
    // one.
    forms::unload<ABRGForm>();

    // Two positions of one number: both go into the row, the extra lines of the first below
    // those of the second.
    artikel::LagerArtikel erstes = beispiel::kabelLager();
    erstes.LagerNr = "#02000";
    erstes.ArtNr = "AAA00001";
    erstes.B1 = "Erstes";
    // Leaves the serial number as the one extra line of each position, so the order of the two can
    // be read directly from rows 1 and 2.
    erstes.B2.clear();
    erstes.SerNr = "S-1";
    artikel::LagerArtikel zweites = erstes;
    zweites.ArtNr = "BBB00002";
    zweites.B1 = "Zweites";
    zweites.SerNr = "S-2";
    const QStringList lg{beispiel::zeile(erstes), beispiel::zeile(zweites)};
    writeLines(dataDir() + "LagerArtikeldb.dbf", lg);
    auto& g = oeffnenAktiv();
    // The first position fills row 0 and puts S-1 into row 1. The second then overwrites row 0 and
    // needs row 1 for S-2, which pushes S-1 down to row 2.
    g.LagerNrSuche("#02000", 0);
    EXPECT_EQ(g.zeileninhalt(0).ArtNr, "BBB00002");
    EXPECT_EQ(g.zeileninhalt(0).B, "Zweites");
    EXPECT_EQ(g.zeileninhalt(1).B, "SerienNr. S-2");
    EXPECT_EQ(g.zeileninhalt(2).B, "SerienNr. S-1");
    EXPECT_EQ(fokus(), g.S[0].data());
}

// A row filled by a lookup: Enter and the arrow keys select the whole text of the box they reach,
// as Tab does, so typing replaces the value instead of adding to it.
TEST_F(SucheTest, EnterUndPfeileMarkierenDenGanzenText) {
    auto& f = oeffnenAktiv();
    f.ArtNr[0]->setFocus();
    QTest::keyClicks(f.ArtNr[0], "NET50302");
    QTest::keyClick(f.ArtNr[0], Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(fokus(), f.S[0].data());
    // Taken from the box before the focus reaches it, so the selection can be compared with the
    // whole price.
    const QString preis = f.E[0]->text();
    ASSERT_FALSE(preis.isEmpty());
    ASSERT_FALSE(f.B[0]->text().isEmpty());

    QTest::keyClick(f.S[0], Qt::Key_Return);
    ASSERT_EQ(fokus(), f.B[0].data());
    EXPECT_EQ(f.B[0]->selectedText(), f.B[0]->text());
    QTest::keyClick(f.B[0], Qt::Key_Return);
    ASSERT_EQ(fokus(), f.E[0].data());
    EXPECT_EQ(f.E[0]->selectedText(), preis);
    // With the price selected the digits replace it. The box shows "12" and not "12,00" because a
    // price is formatted only when it is left.
    QTest::keyClicks(f.E[0], "12");
    EXPECT_EQ(f.E[0]->text(), "12");

    // On into the next row, then up into the filled row's article number, and page keys.
    QTest::keyClick(f.E[0], Qt::Key_Return);
    ASSERT_EQ(fokus(), f.LGNr[1].data());
    QTest::keyClick(f.LGNr[1], Qt::Key_Return);
    ASSERT_EQ(fokus(), f.ArtNr[1].data());
    QTest::keyClick(f.ArtNr[1], Qt::Key_Up);
    ASSERT_EQ(fokus(), f.ArtNr[0].data());
    EXPECT_EQ(f.ArtNr[0]->selectedText(), "NET50302");
    QTest::keyClick(f.ArtNr[0], Qt::Key_Down);
    // Page up from row 1 stops at row 0, and the box reached this way must be selected as well.
    QTest::keyClick(f.ArtNr[1], Qt::Key_PageUp);
    ASSERT_EQ(fokus(), f.ArtNr[0].data());
    EXPECT_EQ(f.ArtNr[0]->selectedText(), "NET50302");
    QTest::keyClick(f.ArtNr[0], Qt::Key_Return);
    QTest::keyClick(f.S[0], Qt::Key_Return);
    QTest::keyClick(f.B[0], Qt::Key_Down);
    QTest::keyClick(f.B[1], Qt::Key_PageUp);
    ASSERT_EQ(fokus(), f.B[0].data());
    // Replaces the description the lookup wrote; without the selection "Neu" would be added to it.
    QTest::keyClicks(f.B[0], "Neu");
    EXPECT_EQ(f.B[0]->text(), "Neu");
}

TEST_F(SucheTest, TastenUndVerlassenStartenDieSuche) {
    auto& f = oeffnenAktiv();
    // Ctrl+Enter in the article number: the sound device is closed first, then the lookup runs.
    f.ArtNr[0]->setFocus();
    QTest::keyClicks(f.ArtNr[0], "NET50302");
    QTest::keyClick(f.ArtNr[0], Qt::Key_Return, Qt::ControlModifier);
    // One call for each lookup started from the keyboard; the second lookup below brings the count
    // to 2.
    EXPECT_EQ(recordingSound().stopAllCalls(), 1);
    EXPECT_EQ(f.zeileninhalt(0).B, "Switch 8 Ports");
    EXPECT_EQ(fokus(), f.S[0].data());

    // Leaving a stock-number field with a long code looks it up as an EAN code.
    f.LGNr[5]->setFocus();
    QTest::keyClicks(f.LGNr[5], "4012345000017");
    // Tab alone would go to the next box; the lookup started by leaving the field puts the focus
    // into S of the same row.
    QTest::keyClick(f.LGNr[5], Qt::Key_Tab);
    EXPECT_EQ(recordingSound().stopAllCalls(), 2);
    EXPECT_EQ(f.zeileninhalt(5).LGNr, "#01002");
    EXPECT_EQ(fokus(), f.S[5].data());
    EXPECT_EQ(toene(), QStringList({"OK.wav", "OK.wav"}));
}

TEST_F(SucheTest, FehlendeTabellenFindenNichts) {
    // Removed after SetUp wrote them. The code looked up is the switch's, which is found while the
    // tables exist, so the failure comes from the missing files.
    QFile::remove(dataDir() + "Artikeldb.dbf");
    QFile::remove(dataDir() + "LagerArtikeldb.dbf");
    auto& f = oeffnenAktiv();
    f.setZeileninhalt(1, kAlt);
    f.EANSuche("4012345000024", 1);
    EXPECT_EQ(f.statusText(), kEanNichtGefunden);
    // A missing table counts as nothing found, and the row keeps its earlier content.
    EXPECT_EQ(f.zeileninhalt(1).B, "alte Position");
    EXPECT_EQ(toene(), QStringList({"Fehler.wav"}));
}

TEST_F(SucheTest, TondateienKommenInDenProgrammordner) {
    ASSERT_TRUE(platform::populateProgramFolder(programDir()));
    for (const char* name : {"OK.wav", "Fehler.wav"}) {
        SCOPED_TRACE(name);
        const QByteArray wav = readBytes(programDir() + name);
        // A plain WAV header takes 44 bytes, so anything longer also carries sound data. Stopping
        // here keeps the checks below from reading an empty file.
        ASSERT_GT(wav.size(), 44);
        EXPECT_TRUE(wav.startsWith("RIFF"));
        // Bytes 8 to 15 hold the form type and the name of the format chunk; bytes 4 to 7 are
        // skipped because they hold a size that depends on the file.
        EXPECT_EQ(wav.mid(8, 8), QByteArray("WAVEfmt "));
    }
    auto& f = oeffnen();
    f.TonAbspielen("OK.wav");
    // Compares the full path, which toene() cuts off: the sound has to come from the program
    // folder.
    EXPECT_EQ(recordingSound().played().last(), programDir() + "OK.wav");
}
