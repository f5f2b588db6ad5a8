// Drafts: the file and index formats, numbering and reservations of the save, loading both
// layouts, and deleting a draft.
#include "belege/editor/entwurf.h"
#include "common/records.h"
#include "editor_fixture.h"
#include "platform/textfile.h"
#include "support/beispieldaten.h"

#include <QFile>

namespace B = Belegwerk_Ctrl;
using belege::Zeileninhalt;
using platform::MsgResult;
using testsupport::EditorTest;

namespace {

const QString kGespeichert = "Entwurf wurde unter %1 gespeichert!";
const QString kLoeschen = "Soll der vorhandene Entwurf gelöscht werden?";
const QString kUeberschreiben = "Soll dieser Entwurf überschrieben werden ?";
// %1 is the offer number and %2 the state of the reservation, "Entwurf" here. The last field
// stands without a closing quote in the table too, so adding one here breaks the byte comparisons.
const QString kReservierung = "'short','%1','%2','15.06.2026','Huber AG";

// The order is the one in which a draft file stores a row, seven lines each. The index sums in the
// tests, such as 14 + 7 * row + 6 for the second-rate flag, depend on it.
QStringList zeileText(const Zeileninhalt& z) {
    return {z.LGNr, z.ArtNr, z.S, z.B, z.E, z.G, z.mwst2 ? "1" : "0"};
}

// The tables are written by each test itself, not by druckbereit(), so a test without them meets a
// data folder holding no files, and the checks for "nothing written" can compare with an empty
// list.
class EntwurfTest : public EditorTest {
protected:
    QString tmp(const QString& name) { return dataDir() + name; }
    // The expected content of a file as Windows-1252 with CRLF after each line, the last one
    // included. An empty string at the end of the list therefore stands for one more empty line in
    // the file.
    QByteArray bytes(const QStringList& zeilen) { return platform::encode1252(platform::joinCrLf(zeilen)); }

    // The header of the sample offer (Huber AG), typed into the editor.
    static void kopf(ABRGForm& f) {
        // Number, date, rows and closing texts stay as the editor set them, so a test that needs a
        // certain number sets it after this call.
        const belege::Beleg b = beispiel::angebot();
        f.KDNr->setText(b.KDNr);
        f.KDName->setText(b.KDName);
        f.Ansprechpartner->setText(b.Ansprechpartner);
        f.Straße->setText(b.Straße);
        f.PLZ->setText(b.PLZ);
        f.Wohnort->setText(b.Wohnort);
        f.UnsereZeichen->setText(b.UnsereZeichen);
        f.IhreZeichen->setText(b.IhreZeichen);
        f.Anrede->setText(b.Anrede);
    }
    // Hides the fixture's zeile(), which writes into the editor; this one returns the row for
    // setZeileninhalt(). G stays empty, so a test comparing amounts has to call Berechnen() first.
    static Zeileninhalt zeile(const QString& lg, const QString& art, const QString& s, const QString& b,
                              const QString& e, bool mwst2 = false) {
        Zeileninhalt z;
        z.LGNr = lg;
        z.ArtNr = art;
        z.S = s;
        z.B = b;
        z.E = e;
        z.mwst2 = mwst2;
        return z;
    }
    // Everything of the editor that a draft keeps, the number and date aside.
    static QStringList inhalt(const ABRGForm& f) {
        // Ten header values come first, then seven for each row, then eight for totals and texts.
        // The text B of row i therefore stands at 10 + 7 * i + 3, which the round trip below uses.
        QStringList out{f.KDNr->text(),
                        f.KDName->text(),
                        f.Ansprechpartner->text(),
                        f.Straße->text(),
                        f.PLZ->text(),
                        f.Wohnort->text(),
                        f.UnsereZeichen->text(),
                        f.IhreZeichen->text(),
                        QString::number(f.ComboABRG->currentIndex()),
                        f.nettoSelected() ? "netto" : "brutto"};
        for (int i = 0; i < f.rowCount(); ++i)
            out << zeileText(f.zeileninhalt(i));
        out << f.Gesamt->text() << f.MWST->text() << f.MWST2->text() << f.Betrag->text()
            << f.Zahlungsweise->text() << f.Text1->text() << f.Text2->text() << f.Anrede->text();
        return out;
    }
    // The save runs within this call and opens its message boxes there, so the answers have to be
    // queued with expectMsgBox() beforehand.
    void speichern(ABRGForm& f) { f.EntwurfSpeichern->trigger(); }
};

} // namespace

// ---- Rules without the window ----

TEST_F(EntwurfTest, SchluesselUndDateiname) {
    for (const char* gut : {"EF0150/2007", "AB0027/2008"})
        EXPECT_TRUE(belege::istEntwurfSchluessel(gut)) << gut;
    // Besides wrong prefixes and lengths: a path in place of the year, the placeholder number of a
    // document not yet numbered, line ends that a pattern closed with $ could let pass, and an
    // Arabic-Indic zero (U+0660) that a Unicode digit test would accept. The question marks are
    // escaped because two of them before a slash form a trigraph in older C++.
    for (const char* schlecht :
         {"", "EF", "XX0150/2007", "ef0150/2007", "EF150/2007", "EF0150-2007", "EF0150/2007 ", "EF0150/../..",
          "AB\?\?\?\?/2026", "AB0101/2026\n", "EF0150/2007\r\n", "AB\u0660101/2026"})
        EXPECT_FALSE(belege::istEntwurfSchluessel(QString::fromUtf8(schlecht))) << schlecht;
    // The slash of the key becomes a dash, since it would separate folders in a path. A key of the
    // wrong form or an empty folder gives an empty name instead of a path elsewhere.
    EXPECT_EQ(belege::entwurfDatei(dataDir(), "EF0150/2007"), dataDir() + "EF0150-2007.tmp");
    EXPECT_EQ(belege::entwurfDatei(dataDir(), "EF0150/../x"), "");
    EXPECT_EQ(belege::entwurfDatei("", "EF0150/2007"), "");
}

TEST_F(EntwurfTest, Nummernquellen) {
    // Each call overwrites T.dbf and reads it back, so the number rules are tried on a table as
    // the program reads it from disk.
    const auto tabelle = [&](const QStringList& zeilen) {
        writeLines(tmp("T.dbf"), zeilen);
        return common::Table::read(dataDir(), "T.dbf");
    };
    using belege::Belegtyp;
    // Only the first line counts; the year comes from the date.
    EXPECT_EQ(belege::naechsteBelegnummer(tabelle({"'17','0150/2008','x'", "'17','0200/2008'"}),
                                          Belegtyp::Rechnung, "01.02.2009"),
              "0151/2009");
    // A reservation ('short') in the first line counts like a stored document. 0099 becomes 0100:
    // the number is counted up as a number and keeps its four digits.
    EXPECT_EQ(
        belege::naechsteBelegnummer(tabelle({"'short','0099/2008','Temp'"}), Belegtyp::Angebot, "01.02.2008"),
        "0100/2008");
    // An empty first line gives no number although the second holds one; the search does not go on
    // down the table.
    EXPECT_EQ(belege::naechsteBelegnummer(tabelle({"", "'17','0150/2008'"}), Belegtyp::Angebot, "01.02.2008"),
              std::nullopt);
    // 9999 has no successor of four digits, so there is no number rather than one of five digits
    // or a fresh start at 0000.
    EXPECT_EQ(belege::naechsteBelegnummer(tabelle({"'17','9999/2008'"}), Belegtyp::Angebot, "01.02.2008"),
              std::nullopt);
    EXPECT_EQ(belege::naechsteBelegnummer(common::Table::read(dataDir(), "fehlt.dbf"), Belegtyp::Rechnung,
                                          "01.02.2008"),
              std::nullopt);

    const auto index = tabelle({"EF0150/2007=vom 1", "AB0027/2008=vom 2", "EF0160/2007=vom 3", ""});
    // The two prefixes are counted apart: EF0160 leads to 0161, AB0027 to 0028. The entries are of
    // 2007 and 2008, yet counting goes on into 2026, so a new year does not start again at 0001;
    // an index without entries does.
    EXPECT_EQ(belege::naechsteIndexnummer(index, "EF", "2026"), "0161/2026");
    EXPECT_EQ(belege::naechsteIndexnummer(index, "AB", "2026"), "0028/2026");
    EXPECT_EQ(belege::naechsteIndexnummer(tabelle({}), "EF", "2026"), "0001/2026");
}

TEST_F(EntwurfTest, WahrheitswerteDerOptionen) {
    // German and English spellings, any mix of case tried here, and the digits are read. Other
    // text gives nullopt, not false, so a caller can tell an unreadable option from one switched
    // off.
    const struct {
        const char* text;
        std::optional<bool> wert;
    } faelle[] = {{"True", true},     {"wahr", true},      {"WAHR", true},    {"-1", true},
                  {"1", true},        {"False", false},    {"Falsch", false}, {"0", false},
                  {"", std::nullopt}, {"ja", std::nullopt}};
    for (const auto& c : faelle)
        EXPECT_EQ(belege::wahrheitswert(c.text), c.wert) << c.text;
}

TEST_F(EntwurfTest, AlteEntwuerfeKurzUndLang) {
    // The old layouts differ in their first line and their number of rows: "short" has 12, "large"
    // 17. The current layout puts the row count itself there.
    for (const int r : {12, 17}) {
        SCOPED_TRACE(r);
        QStringList t{r == 12 ? "short" : "large",
                      "Alt GmbH",
                      "Herr Alt",
                      "Altweg 1",
                      "54321",
                      "Altstadt",
                      "0010/2007",
                      "01.01.2007",
                      "u",
                      "i",
                      "1",
                      "True",
                      "False"};
        // An old row has four lines (S, B, E, G) instead of seven; the numbers LGNr and ArtNr and
        // the second-rate flag are missing and have to come back empty and as "0".
        for (int i = 0; i < r; ++i)
            t << QString::number(i + 1) << "Zeile " + QString::number(i) << "1,00"
              << QString::number(i + 1) + ",00";
        // 78,00 is the sum 1 + 2 + ... + 12, with 19 % of it 14,82. For 17 rows the sum would be
        // 153,00, yet the same totals are expected: the reader takes them from the file and does
        // not work them out. The customer number follows the totals here, while the current layout
        // has it second.
        t << "78,00"
          << "14,82"
          << "92,82"
          << "20002"
          << "bar"
          << "T1"
          << "T2"
          << "Herr";
        const auto e = belege::entwurfLesen(platform::joinCrLf(t));
        // The row count for the editor is 17 for "short" as well, although entwurfLesen returns
        // its 12 rows: the form is filled up to a full page.
        EXPECT_EQ(belege::entwurfZeilenzahl(platform::joinCrLf(t)), 17);
        EXPECT_EQ(e.KDName, "Alt GmbH");
        EXPECT_EQ(e.ABRGNR, "0010/2007");
        EXPECT_EQ(e.art, 1);
        EXPECT_EQ(e.Brutto, true);
        EXPECT_EQ(e.Netto, false);
        ASSERT_EQ(int(e.Zeilen.size()), r);
        // The last row is checked because a wrong number of lines per row shifts it furthest, and
        // the totals behind it as well.
        EXPECT_EQ(zeileText(e.Zeilen[r - 1]),
                  QStringList({"", "", QString::number(r), "Zeile " + QString::number(r - 1), "1,00",
                               QString::number(r) + ",00", "0"}));
        EXPECT_EQ(e.Gesamt, "78,00");
        EXPECT_EQ(e.MWST, "14,82");
        EXPECT_EQ(e.MWST2, "0,00");
        EXPECT_EQ(e.Betrag, "92,82");
        EXPECT_EQ(e.KDNr, "20002");
        EXPECT_EQ(e.Anrede, "Herr");
    }
}

// ---- Saving and loading in the editor ----

TEST_F(EntwurfTest, RechnungsentwurfHinUndZurueck) {
    // The draft's number follows this table, 0150 to 0151. Counting from the index below, which
    // holds EF0100, would give 0101.
    writeLines(tmp("Rechnungendb.dbf"), {"'17','0150/2026','01.06.2026'"});
    writeLines(tmp("Entwurfdb.dbf"),
               {"EF0100/2026=vom 01.06.2026 Alt, 1 A", "", "AB0005/2026=vom 02.06.2026 B, 2 C"});
    auto& f = oeffnen(34);
    kopf(f);
    f.setZeileninhalt(0, zeile("#01001", "NET50302", "1", "Router", "99,00"));
    f.setZeileninhalt(5, zeile({}, {}, "2", "Kabel", "5,00", true));
    // Row 20 lies beyond the first 17 rows, and its text holds a line break. The draft file has
    // one line per value, so the break must become a space on saving or each later value would
    // move down by one.
    f.setZeileninhalt(20, zeile({}, {}, "1", "Seite zwei\nmit Umbruch", "10,00"));
    f.Berechnen();
    // Taken after Berechnen(), so that row amounts and totals are part of what must come back.
    QStringList vorher = inhalt(f);

    dialogs().expectMsgBox(kGespeichert.arg("EF0151/2026"));
    speichern(f);
    // An invoice draft uses 0151 for its key and file; the editor goes on showing the placeholder.
    // An offer shows its reserved number instead, as the next test checks.
    EXPECT_EQ(f.ABRGNR->text(), "\?\?\?\?/2026");

    QStringList soll{"34",        "00100",      "Huber AG", "Anna Huber", "Hauptstr. 1", "94032",  "Passau",
                     "0151/2026", "15.06.2026", "MM",       "Anfrage 12", "0",           "Falsch", "Wahr"};
    for (int i = 0; i < 34; ++i)
        soll << zeileText(f.zeileninhalt(i)).replaceInStrings("\n", " ");
    soll << f.Gesamt->text() << f.MWST->text() << f.MWST2->text() << f.Betrag->text()
         << "Zahlbar innerhalb von 14 Tagen ohne Abzug."
         << "Vielen Dank für Ihren Auftrag."
         << ""
         << "Firma";
    // 14 header lines, 7 for each of the 34 rows, 4 totals and 4 texts: 22 + 238 = 260.
    ASSERT_EQ(soll.size(), 22 + 7 * 34);
    // The expected rows are read from the editor, so this checks that the flag of row 5 was set
    // there at all; otherwise the comparison of the file could pass with the flag lost in both.
    EXPECT_EQ(soll[14 + 7 * 5 + 6], "1");
    EXPECT_EQ(readBytes(tmp("EF0151-2026.tmp")), bytes(soll));
    // A new key goes to the end; the empty line stays.
    EXPECT_EQ(readBytes(tmp("Entwurfdb.dbf")),
              bytes({"EF0100/2026=vom 01.06.2026 Alt, 1 A", "", "AB0005/2026=vom 02.06.2026 B, 2 C",
                     "EF0151/2026=vom 15.06.2026 Huber AG, 94032 Passau"}));

    // Taken up again: the same content, a fresh number and today's date; the draft stays on No.
    setToday(QDate(2026, 6, 20));
    dialogs().expectMsgBox(kLoeschen, MsgResult::No);
    ASSERT_TRUE(f.EntwurfOeffnen("EF0151/2026"));
    ASSERT_EQ(f.rowCount(), 34);
    QStringList nachher = inhalt(f);
    // The one difference after the round trip is the line break of row 20, stored as a space. Its
    // text stands at 10 + 140 + 3 = 153.
    vorher[10 + 7 * 20 + 3] = "Seite zwei mit Umbruch";
    EXPECT_EQ(nachher, vorher);
    EXPECT_EQ(f.ABRGNR->text(), "\?\?\?\?/2026");
    EXPECT_EQ(f.Datum->text(), "20.06.2026");
    EXPECT_FALSE(f.ComboABRG->isEnabled());
    EXPECT_FALSE(f.Command3->isEnabled());
    EXPECT_FALSE(f.ABübernahme);
    ASSERT_FALSE(dialogs().boxes().empty());
    EXPECT_EQ(dialogs().boxes().back().title, "Entwurf löschen?");
    EXPECT_TRUE(QFile::exists(tmp("EF0151-2026.tmp")));

    // Yes deletes file and index line; a second opening of the editor loads nothing.
    dialogs().expectMsgBox(kLoeschen, MsgResult::Yes);
    ASSERT_TRUE(f.EntwurfOeffnen("EF0151/2026"));
    EXPECT_FALSE(QFile::exists(tmp("EF0151-2026.tmp")));
    // Deleting writes the index anew without its empty lines, whereas appending a key above left
    // the empty line in place.
    EXPECT_EQ(readBytes(tmp("Entwurfdb.dbf")),
              bytes({"EF0100/2026=vom 01.06.2026 Alt, 1 A", "AB0005/2026=vom 02.06.2026 B, 2 C"}));
    forms::unload<ABRGForm>();
    auto& g = oeffnen();
    EXPECT_EQ(g.KDName->text(), "Vorname, Name");
    EXPECT_TRUE(g.ComboABRG->isEnabled());
}

TEST_F(EntwurfTest, AngebotsentwurfReserviertSeineNummer) {
    const QString angebot = "'17','0027/2026','01.06.2026','10001'";
    writeLines(tmp("Angebotedb.dbf"), {angebot});
    // Empty lines at the start and end of the index show that appending leaves them alone, while
    // overwriting an entry further down drops them.
    writeLines(tmp("Entwurfdb.dbf"), {"", "EF0100/2026=vom 01.06.2026 Alt, 1 A", ""});
    auto& f = oeffnen();
    f.BelegartWaehlen(1);
    kopf(f);
    f.setZeileninhalt(0, zeile({}, "NET50302", "1", "Switch", "49,90"));

    dialogs().expectMsgBox(kGespeichert.arg("AB0028/2026"));
    speichern(f);
    EXPECT_EQ(f.ABRGNR->text(), "0028/2026");
    // The reservation goes to the front of the offers table. As the next number is taken from the
    // first line, this keeps 0028 from being given out a second time.
    EXPECT_EQ(readBytes(tmp("Angebotedb.dbf")), bytes({kReservierung.arg("0028/2026", "Entwurf"), angebot}));
    const QString eintrag = "AB0028/2026=vom 15.06.2026 Huber AG, 94032 Passau";
    EXPECT_EQ(readBytes(tmp("Entwurfdb.dbf")),
              bytes({"", "EF0100/2026=vom 01.06.2026 Alt, 1 A", "", eintrag}));
    EXPECT_TRUE(
        platform::readTextFile(tmp("AB0028-2026.tmp")).text.startsWith("17\r\n00100\r\nHuber AG\r\n"));

    // Saved again: Cancel writes nothing, Yes overwrites in place (empty index lines go), No
    // takes the next offer number with a reservation of its own.
    const QByteArray angeboteVorher = readBytes(tmp("Angebotedb.dbf"));
    // The changed salutation is the last line of the draft file, so the file's end tells whether a
    // save wrote: "Firma" after Cancel, "Frau" after Yes.
    f.Anrede->setText("Frau");
    dialogs().expectMsgBox("Unter AB0028/2026 wurde folgender Entwurf gespeichert:\n\n" + eintrag,
                           MsgResult::Cancel);
    speichern(f);
    EXPECT_TRUE(platform::readTextFile(tmp("AB0028-2026.tmp")).text.endsWith("\r\nFirma\r\n"));

    dialogs().expectMsgBox(kUeberschreiben, MsgResult::Yes);
    dialogs().expectMsgBox(kGespeichert.arg("AB0028/2026"));
    speichern(f);
    EXPECT_TRUE(platform::readTextFile(tmp("AB0028-2026.tmp")).text.endsWith("\r\nFrau\r\n"));
    EXPECT_EQ(readBytes(tmp("Angebotedb.dbf")), angeboteVorher);
    EXPECT_EQ(readBytes(tmp("Entwurfdb.dbf")), bytes({"EF0100/2026=vom 01.06.2026 Alt, 1 A", eintrag}));

    dialogs().expectMsgBox(kUeberschreiben, MsgResult::No);
    dialogs().expectMsgBox(kGespeichert.arg("AB0029/2026"));
    speichern(f);
    // No counts on from the first line, the reservation of 0028, to 0029. The earlier draft keeps
    // its reservation and its file, which is what lets AB0028 be opened again below.
    EXPECT_EQ(readBytes(tmp("Angebotedb.dbf")), bytes({kReservierung.arg("0029/2026", "Entwurf"),
                                                       kReservierung.arg("0028/2026", "Entwurf"), angebot}));
    EXPECT_TRUE(QFile::exists(tmp("AB0029-2026.tmp")));

    // An offer draft comes back with its number and its notes button, and asks nothing.
    ASSERT_TRUE(f.EntwurfOeffnen("AB0028/2026"));
    EXPECT_EQ(f.ABRGNR->text(), "0028/2026");
    EXPECT_EQ(f.ComboABRG->currentIndex(), 1);
    EXPECT_TRUE(f.ABübernahme);
    EXPECT_FALSE(f.Command9->isHidden());
    EXPECT_EQ(f.zeileninhalt(0).ArtNr, "NET50302");
}

TEST_F(EntwurfTest, TempReservierungWirdZumEntwurf) {
    // A "Temp" line holds a number for an offer not yet saved. The same number stands here twice,
    // to show that the save turns both lines into the draft's and not just the first match.
    const QStringList alt{"'short','0031/2026','Temp','10.06.2026','Vorname, Name",
                          "'short','0031/2026','Temp','11.06.2026','doppelt",
                          "'17','0030/2026','01.06.2026'"};
    writeLines(tmp("Angebotedb.dbf"), alt);
    auto& f = oeffnen();
    f.BelegartWaehlen(1);
    kopf(f);
    f.ABRGNR->setText("0031/2026");
    dialogs().expectMsgBox(kGespeichert.arg("AB0031/2026"));
    speichern(f);
    // Both "Temp" lines become the draft's in their place; the table gains one empty line.
    EXPECT_EQ(readBytes(tmp("Angebotedb.dbf")),
              bytes({kReservierung.arg("0031/2026", "Entwurf"), kReservierung.arg("0031/2026", "Entwurf"),
                     alt[2], ""}));

    // A stored offer taken into the editor gets a new draft number.
    forms::unload<ABRGForm>();
    auto& g = oeffnen();
    g.BelegartWaehlen(1);
    kopf(g);
    // 0030 belongs to a stored offer ('17'), so a draft may not take it over. The next number
    // comes from the first line, now the draft's 0031, and is 0032.
    g.ABRGNR->setText("0030/2026");
    dialogs().expectMsgBox(kGespeichert.arg("AB0032/2026"));
    speichern(g);
    EXPECT_EQ(platform::splitCrLf(readText(tmp("Angebotedb.dbf"))).value(0),
              kReservierung.arg("0032/2026", "Entwurf"));
}

TEST_F(EntwurfTest, GespeicherteRechnungWirdNeuerEntwurf) {
    writeLines(tmp("Rechnungendb.dbf"), {"'17','0150/2026','01.06.2026'"});
    auto& f = oeffnen();
    kopf(f);
    // The two added entries let entry 4 be chosen. The draft is nevertheless written as type 0,
    // and the editor goes back to entry 0.
    f.ComboABRG->addItems({"Lieferschein", "Rechnung"});
    f.BelegartWaehlen(4);
    // The stored invoice's own number is not reused: the draft gets 0151, the successor of the
    // table's first line.
    f.ABRGNR->setText("0120/2026");
    f.Zahlungsweise->setText("bar erhalten");
    dialogs().expectMsgBox(kGespeichert.arg("EF0151/2026"));
    speichern(f);
    const QStringList datei = platform::splitCrLf(readText(tmp("EF0151-2026.tmp")));
    EXPECT_EQ(datei.value(7), "0151/2026");
    EXPECT_EQ(datei.value(11), "0");
    // 14 header lines, 7 * 17 row lines and 4 totals come before the payment text, hence 18 + 7 *
    // 17 = 137. The typed text must also survive the change of type, in the file and in the
    // editor.
    EXPECT_EQ(datei.value(18 + 7 * 17), "bar erhalten");
    EXPECT_EQ(f.ComboABRG->currentIndex(), 0);
    EXPECT_EQ(f.Zahlungsweise->text(), "bar erhalten");
    EXPECT_EQ(f.ABRGNR->text(), "\?\?\?\?/2026");
}

TEST_F(EntwurfTest, OhneNummernquelleFragtNachDerNummer) {
    // No invoice table: the user is to type the number, nothing is written.
    auto& f = oeffnen();
    kopf(f);
    dialogs().expectMsgBox("Es wurde keine Rechnungendatenbank gefunden!");
    speichern(f);
    // The year is already filled in and the box opened for typing; the save ends here and has to
    // be started again once the number is typed.
    EXPECT_EQ(f.ABRGNR->text(), "/2026");
    EXPECT_TRUE(f.ABRGNR->isEnabled());
    EXPECT_TRUE(QDir(dataDir()).entryList(QDir::Files).isEmpty());

    // The same for an offer; the typed number is reserved first and then held by the draft.
    f.BelegartWaehlen(1);
    f.ABRGNR->setText("\?\?\?\?/2026");
    dialogs().expectMsgBox("Es wurde keine Angebotedatenbank gefunden!");
    speichern(f);
    // The flag is set when the table is missing and stays so until a save with a typed number has
    // created it. The first attempt creates no table, since there is no number to reserve yet.
    EXPECT_TRUE(f.NewDatenbank);
    EXPECT_FALSE(QFile::exists(tmp("Angebotedb.dbf")));
    f.ABRGNR->setText("0001/2026");
    dialogs().expectMsgBox(kGespeichert.arg("AB0001/2026"));
    speichern(f);
    EXPECT_FALSE(f.NewDatenbank);
    // The empty last line is the one that turning a "Temp" line into the draft's adds, as in the
    // test of the "Temp" reservations.
    EXPECT_EQ(readBytes(tmp("Angebotedb.dbf")), bytes({kReservierung.arg("0001/2026", "Entwurf"), ""}));
    EXPECT_TRUE(QFile::exists(tmp("AB0001-2026.tmp")));
}

TEST_F(EntwurfTest, FalscheNummerUnlesbareTabelleUndGutschrift) {
    auto& f = oeffnen();
    f.BelegartWaehlen(1);
    // A year of three digits, one of five, and letters for the number. Each is refused with the
    // message before anything is written.
    for (const char* nr : {"0001/202", "0001/20266", "abcd/2026"}) {
        f.ABRGNR->setText(nr);
        dialogs().expectMsgBox("Belegnummer weist falsches Format auf! Bitte korrigieren!");
        speichern(f);
    }
    // An offers table that cannot be read is left alone.
    ASSERT_TRUE(QDir().mkpath(tmp("Angebotedb.dbf")));
    // A folder now stands under the table's name, so the table exists but reading it fails. That
    // must not be taken for a missing table, which would lead to a new one being started. The
    // folder itself does not show up in the list of files.
    f.ABRGNR->setText("\?\?\?\?/2026");
    dialogs().expectMsgBox("Angebotedb.dbf konnte nicht gelesen werden");
    speichern(f);
    EXPECT_EQ(QDir(dataDir()).entryList(QDir::Files), QStringList());

    // Credit notes have no drafts.
    f.BelegartWaehlen(2);
    EXPECT_FALSE(f.Datei->isEnabled());
    // Called directly because Datei is disabled for this type: the save itself must also refuse.
    // No message box is queued, so it has to do so silently.
    f.EntwurfSpeichernAusfuehren();
    EXPECT_EQ(QDir(dataDir()).entryList(QDir::Files), QStringList());
}

TEST_F(EntwurfTest, AlterEntwurfLaedt) {
    // "large": 17 rows, an offer in gross prices; nothing is asked.
    QStringList t{"large",      "Alt GmbH", "Herr Alt", "Altweg 1", "54321", "Altstadt", "0010/2026",
                  "01.01.2007", "u",        "i",        "1",        "True",  "False"};
    // Gross prices: 17 * 1,19 = 20,23, and the 19 % contained in it are 20,23 * 19 / 119 = 3,23.
    // The total is therefore equal to the sum and not the sum plus VAT.
    for (int i = 0; i < 17; ++i)
        t << "1"
          << "Zeile " + QString::number(i) << "1,19"
          << "1,19";
    t << "20,23"
      << "3,23"
      << "20,23"
      << "20002"
      << "bar"
      << "T1"
      << "T2"
      << "Herr";
    writeLines(tmp("AB0010-2026.tmp"), t);
    auto& f = oeffnen();
    ASSERT_TRUE(f.EntwurfOeffnen("AB0010/2026"));
    EXPECT_FALSE(f.nettoSelected());
    EXPECT_EQ(f.zeileninhalt(16).B, "Zeile 16");
    EXPECT_EQ(f.Gesamt->text(), "20,23");
    EXPECT_EQ(f.MWST2->text(), "0,00");
    EXPECT_EQ(f.KDNr->text(), "20002");
    EXPECT_EQ(f.Anrede->text(), "Herr");
    EXPECT_EQ(f.Zahlungsweise->text(), "bar");

    // "short" in the old-year mode: dated on the last day of last year; an invoice draft asks.
    B::AltesJahr = "1";
    QStringList k{"short", "Kurz", "", "", "", "", "0011/2025", "01.01.2007", "", "", "0", "False", "True"};
    // 12 rows of 2,00 make 24,00; with 19 %, 4,56, the total is 28,56. Row 11 is the last one
    // filled, and row 12 must be empty though the editor shows 17.
    for (int i = 0; i < 12; ++i)
        k << "2"
          << "K" + QString::number(i) << "1,00"
          << "2,00";
    k << "24,00"
      << "4,56"
      << "28,56"
      << "30003"
      << "z"
      << ""
      << ""
      << "Frau";
    writeLines(tmp("EF0011-2025.tmp"), k);
    dialogs().expectMsgBox(kLoeschen, MsgResult::No);
    ASSERT_TRUE(f.EntwurfOeffnen("EF0011/2025"));
    EXPECT_EQ(f.rowCount(), 17);
    EXPECT_EQ(f.zeileninhalt(11).B, "K11");
    EXPECT_FALSE(f.zeileninhalt(12).belegt());
    EXPECT_EQ(f.Datum->text(), "31.12.2025");
    EXPECT_EQ(f.ABRGNR->text(), "\?\?\?\?/2025");
    EXPECT_EQ(f.Betrag->text(), "28,56");
    EXPECT_EQ(f.KDNr->text(), "30003");

    // A key that is no draft key opens nothing.
    EXPECT_FALSE(f.EntwurfOeffnen("EF0011/2025/../../x"));
}

TEST_F(EntwurfTest, EntwurfLoeschen) {
    B::DBPath = dataDir();
    // The last line holds the key to be deleted only in its text. It has to stay, so a line must
    // be matched by what stands before the equals sign.
    const QStringList index{"EF0149/2026=vom 1 A, 1 B", "EF0150/2026=vom 2 C, 2 D", "",
                            "AB0151/2026=vom 3 E, 3 F", "XX=steht in EF0150/2026"};
    writeLines(tmp("Entwurfdb.dbf"), index);
    for (const char* d : {"EF0149-2026.tmp", "EF0150-2026.tmp", "AB0151-2026.tmp"})
        writeLines(tmp(d), {"17"});
    // Number 0151 stands in three records: the draft's reservation, a stored offer and a "Temp"
    // line. Deleting the draft may take the first alone, so number and state both have to match.
    const QStringList angebote{"'short','0151/2026','Entwurf','01.06.2026','A",
                               "'17','0151/2026','01.06.2026'", "'short','0151/2026','Temp','01.06.2026','B",
                               "'short','0152/2026','Entwurf','x','C"};
    writeLines(tmp("Angebotedb.dbf"), angebote);

    // The return value is the index that is left, for display: the equals sign becomes a space and
    // empty lines are dropped.
    EXPECT_EQ(
        EntwurfLoeschen("EF0150/2026"),
        QStringList({"EF0149/2026 vom 1 A, 1 B", "AB0151/2026 vom 3 E, 3 F", "XX steht in EF0150/2026"}));
    EXPECT_FALSE(QFile::exists(tmp("EF0150-2026.tmp")));
    EXPECT_TRUE(QFile::exists(tmp("EF0149-2026.tmp")));
    EXPECT_EQ(readBytes(tmp("Entwurfdb.dbf")), bytes({index[0], index[3], index[4]}));
    // An invoice draft reserves nothing in the offers table, so deleting it leaves that table byte
    // for byte as it was.
    EXPECT_EQ(readBytes(tmp("Angebotedb.dbf")), bytes(angebote));

    // The draft's reservation goes; the stored offer and the "Temp" line of the number stay, and
    // the table gains one empty line.
    EXPECT_EQ(EntwurfLoeschen("AB0151/2026").size(), 2);
    EXPECT_FALSE(QFile::exists(tmp("AB0151-2026.tmp")));
    EXPECT_EQ(readBytes(tmp("Angebotedb.dbf")), bytes({angebote[1], angebote[2], angebote[3], ""}));
    // A key that the index does not hold (only in a text) changes nothing, and an offer number
    // that no record holds leaves the offers table alone.
    const QByteArray vorher = readBytes(tmp("Entwurfdb.dbf"));
    const QByteArray angeboteVorher = readBytes(tmp("Angebotedb.dbf"));
    EXPECT_TRUE(EntwurfLoeschen("EF0999/2026").isEmpty());
    // The key begins with one that the index holds. It must be refused as a whole, or EF0149 would
    // be deleted.
    EXPECT_TRUE(EntwurfLoeschen("EF0149/2026/../..").isEmpty());
    EXPECT_TRUE(EntwurfLoeschen("AB0153/2026").isEmpty());
    EXPECT_EQ(readBytes(tmp("Entwurfdb.dbf")), vorher);
    EXPECT_EQ(readBytes(tmp("Angebotedb.dbf")), angeboteVorher);
    EXPECT_TRUE(QFile::exists(tmp("EF0149-2026.tmp")));

    // An index that cannot be read stays; the offer's reservation still goes.
    QFile::remove(tmp("Entwurfdb.dbf"));
    ASSERT_TRUE(QDir().mkpath(tmp("Entwurfdb.dbf")));
    dialogs().expectMsgBox("Entwurfdb.dbf konnte nicht gelesen werden");
    EntwurfLoeschen("AB0152/2026");
    // Two empty lines: one from deleting AB0151 above, one from this call. The offers table is
    // handled even though the index failed.
    EXPECT_EQ(readBytes(tmp("Angebotedb.dbf")), bytes({angebote[1], angebote[2], "", ""}));
}

// Closing an editor whose document is on file as a draft, unchanged since it was saved or taken
// up, loses nothing and asks nothing; a change, or the draft deleted on taking it up, asks.
TEST_F(EntwurfTest, EinUnveraenderterEntwurfSchliesstOhneFrage) {
    const QString frage = "Wollen Sie ohne Speichern beenden?";
    writeLines(tmp("Rechnungendb.dbf"), {"'17','0150/2026','01.06.2026'"});
    auto& f = oeffnen();
    kopf(f);
    f.setZeileninhalt(0, zeile({}, "NET50302", "1", "Router", "99,00"));
    f.Berechnen();
    dialogs().expectMsgBox(kGespeichert.arg("EF0151/2026"));
    speichern(f);
    f.close(); // just saved as a draft
    EXPECT_FALSE(forms::isLoaded<ABRGForm>());

    // The order matters: the last case deletes the draft file that the two before it open.
    const struct {
        const char* fall;
        MsgResult loeschen; // the answer to "Soll der vorhandene Entwurf gelöscht werden?"
        bool aendern;
        bool fragt;
    } faelle[] = {
        {"taken up unchanged", MsgResult::No, false, false},
        {"taken up and changed", MsgResult::No, true, true},
        {"taken up, its file deleted", MsgResult::Yes, false, true},
    };
    for (const auto& c : faelle) {
        SCOPED_TRACE(c.fall);
        dialogs().expectMsgBox(kLoeschen, c.loeschen);
        // The same f is used after its form was closed and unloaded, so the test relies on the
        // object outliving the unloading and on EntwurfOeffnen() loading and showing it again.
        ASSERT_TRUE(f.EntwurfOeffnen("EF0151/2026"));
        ASSERT_TRUE(f.isVisible());
        if (c.aendern)
            f.Text2->setText("Lieferung frei Haus");
        if (c.fragt) {
            // No must keep the editor open with its content; the Yes queued after it answers the
            // close() below, which all cases share. Hence the question is counted twice where it
            // is asked.
            dialogs().expectMsgBox(frage, MsgResult::No);
            f.close();
            ASSERT_TRUE(f.isVisible()) << "kept";
            dialogs().expectMsgBox(frage, MsgResult::Yes);
        }
        f.close();
        EXPECT_FALSE(forms::isLoaded<ABRGForm>());
        EXPECT_EQ(dialogs().boxTexts().count(frage), c.fragt ? 2 : 0);
        EXPECT_EQ(dialogs().pending(), 0);
        // Empties the recorded boxes, so that the count of the next case starts at zero.
        dialogs().clear();
    }
}
