// The save-and-print run: which stores and print sections run for each start, and the ways
// it ends before anything is stored.
#include "belege/speichern/belegdruck.h"
#include "belege/speichern/speicherlauf.h"
#include "common/records.h"
#include "common/tabellen.h"
#include "common/tabellenlauf.h"
#include "common/toolbase.h"
#include "saving_fixture.h"

#include <QDir>
#include <QFile>
#include <map>

using namespace belege;
using platform::MsgResult;
using testsupport::SavingTest;

// GoogleTest finds this overload by argument-dependent lookup, so a failed comparison shows the
// string as quoted UTF-8 text and not in its generic rendering of the object.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
// Joins the entries with a visible separator. An empty list and a list holding one empty string
// both print as [], so a mismatch between those two shows the same text on either side.
static void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[' << l.join(" | ").toStdString() << ']';
}

namespace {

// The order here is the order in which geaendert() reports. Expected lists must follow it, with
// the delivery note before the invoice.
const Belegtyp kAlle[] = {Belegtyp::Lieferschein, Belegtyp::Rechnung, Belegtyp::Angebot,
                          Belegtyp::Gutschrift};

// Store and print reports of a run, in order.
QStringList meldungen(const Editorstand& e) {
    // Picks the reports by their endings. Entries such as "Vorlage öffnen" and the abort texts
    // drop out, while the order of stores and prints is kept, so one comparison covers both what
    // ran and in which sequence.
    QStringList out;
    for (const QString& s : e.status)
        if (s.endsWith("gespeichert!") || s.endsWith("fertig!"))
            out << s;
    return out;
}

} // namespace

// Takes a snapshot of the four document tables and later compares the files with it. A test that
// removes or alters a table after tabellenAnlegen() has to adjust vorher_ itself, or the table
// counts as written by the run.
class RunTest : public SavingTest {
protected:
    // Every table begins with a number line of 0100/2026; a stored delivery note 0042/2026 and a
    // stored invoice 0150/2026 lie below.
    void tabellenAnlegen() {
        // Numbering continues from the first line, so 0100/2026 makes the next document 0101/2026
        // in each table. The stored invoice 0150/2026 is higher but lies below the first line and
        // doesn't move the counter.
        fuellen(Belegtyp::Lieferschein, {nummernsatz("0100/2026"), "'1','0042/2026','alt"});
        fuellen(Belegtyp::Rechnung, {nummernsatz("0100/2026"), "'1','0150/2026','alt"});
        fuellen(Belegtyp::Angebot, {nummernsatz("0100/2026")});
        fuellen(Belegtyp::Gutschrift, {nummernsatz("0100/2026")});
        // A case's posting, never booked here, is no concern of the next.
        QFile::remove(Belegwerk_Ctrl::DBPath + tabellen::FaelligeBuchungen);
        // The snapshot must follow the four fuellen() calls. Taken earlier, it would hold the
        // previous case's tables and each refill could look like a store.
        for (Belegtyp t : kAlle)
            vorher_[t] = readText(tabelle(t));
    }
    // Compares whole file texts, so any difference counts, even a lone line end. The result names
    // the kinds of the changed tables in the order of kAlle.
    QList<Belegtyp> geaendert() {
        QList<Belegtyp> out;
        for (Belegtyp t : kAlle)
            if (readText(tabelle(t)) != vorher_[t])
                out << t;
        return out;
    }
    std::map<Belegtyp, QString> vorher_;
};

// Drives the complete run from each start kind with fitting and stale choices, and checks tables,
// reports, templates and the final editor state together. A new document (0) follows the choice:
// "1" stores both kinds, "2" the invoice alone, "3" the delivery note alone. The other starts keep
// their kind whatever the choice says.
TEST_F(RunTest, StagesForEachStartAndChoice) {
    using T = Belegtyp;
    const struct {
        int art;
        const char* wahl; // as the command hands it over; stale values included
        QList<T> geschrieben;
        QStringList meldungen;
        QStringList vorlagen;
        // The kind moves during the run. With start 0 and choice "1" the delivery note store sets
        // 3 and the invoice store then sets 4, so 4 is left; with choice "3" it stays at 3.
        int artDanach;
        const char* nummerDanach;
        const char* lieferscheinDanach;
    } faelle[] = {
        {0,
         "1",
         {T::Lieferschein, T::Rechnung},
         {"Lieferschein 0101/2026 in der Datenbank gespeichert!",
          "Rechnung 0101/2026 in der Datenbank gespeichert!", "Lieferschein drucken - fertig!",
          "Rechnung drucken - fertig!"},
         {"Lieferscheinvorlage.dot", "Rechnungsvorlage.dot"},
         4,
         "0101/2026",
         "0101/2026"},
        {0,
         "2",
         {T::Rechnung},
         {"Rechnung 0101/2026 in der Datenbank gespeichert!", "Rechnung drucken - fertig!"},
         {"Rechnungsvorlage.dot"},
         4,
         "0101/2026",
         ""},
        {0,
         "3",
         {T::Lieferschein},
         {"Lieferschein 0101/2026 in der Datenbank gespeichert!", "Lieferschein drucken - fertig!"},
         {"Lieferscheinvorlage.dot"},
         3,
         "----/2026",
         "0101/2026"},
        {3,
         "3",
         {T::Lieferschein},
         {"Änderungen des Lieferscheins 0042/2026 gespeichert!", "Lieferschein drucken - fertig!"},
         {"Lieferscheinvorlage.dot"},
         3,
         "----/2026",
         "0042/2026"},
        {3,
         "",
         {T::Lieferschein},
         {"Änderungen des Lieferscheins 0042/2026 gespeichert!", "Lieferschein drucken - fertig!"},
         {"Lieferscheinvorlage.dot"},
         3,
         "----/2026",
         "0042/2026"},
        {4,
         "",
         {T::Rechnung},
         {"Änderungen der Rechnung 0150/2026 gespeichert!", "Rechnung drucken - fertig!"},
         {"Rechnungsvorlage.dot"},
         4,
         "0150/2026",
         ""},
        {4,
         "1",
         {T::Rechnung}, // a stale choice: a stored invoice stays an invoice
         {"Änderungen der Rechnung 0150/2026 gespeichert!", "Rechnung drucken - fertig!"},
         {"Rechnungsvorlage.dot"},
         4,
         "0150/2026",
         ""},
        {4,
         "3",
         {T::Rechnung},
         {"Änderungen der Rechnung 0150/2026 gespeichert!", "Rechnung drucken - fertig!"},
         {"Rechnungsvorlage.dot"},
         4,
         "0150/2026",
         ""},
        {1, "", {T::Angebot}, {"Angebot drucken - fertig!"}, {"Angebotsvorlage.dot"}, 1, "0101/2026", ""},
        {1, "1", {T::Angebot}, {"Angebot drucken - fertig!"}, {"Angebotsvorlage.dot"}, 1, "0101/2026", ""},
        {2,
         "",
         {T::Gutschrift},
         {"Gutschrift 0101/2026 in der Datenbank gespeichert!", "Gutschrift drucken - fertig!"},
         {"Gutschriftvorlage.dot"},
         2,
         "0101/2026",
         ""},
        {2,
         "3",
         {T::Gutschrift},
         {"Gutschrift 0101/2026 in der Datenbank gespeichert!", "Gutschrift drucken - fertig!"},
         {"Gutschriftvorlage.dot"},
         2,
         "0101/2026",
         ""},
    };
    // All cases share one fixture, so whatever a run leaves behind must be reset at the top of the
    // loop: the recorded Word operations, the dialogs and the tables.
    for (const auto& f : faelle) {
        SCOPED_TRACE(QString("Art %1, Wahl \"%2\"").arg(f.art).arg(f.wahl).toStdString());
        // The counts checked below cover everything the recorder has seen. Without a fresh one,
        // the second case would also count the prints of the first.
        word() = testsupport::RecordingWord();
        dialogs().clear();
        tabellenAnlegen();
        Editorstand e = stand(f.art);
        e.LFRGNr = f.wahl;
        // A stored document arrives with its number already set. The delivery note is identified
        // by LieferscheinNr, and its invoice number reads "----/2026"; the invoice is identified
        // by ABRGNR.
        if (f.art == 3)
            e.LieferscheinNr = "0042/2026";
        if (f.art == 3 || f.art == 4) {
            e.ABRGNR = f.art == 3 ? "----/2026" : "0150/2026";
            e.nummerGesperrt = true;
        }
        // The question about the total belongs to offers alone. The answer Yes is what makes
        // GesamtbetragDrucken true in the check at the end of the case.
        if (f.art == 1)
            dialogs().expectMsgBox("Soll der Gesamtbetrag des Angebotes ausgedruckt werden?", MsgResult::Yes);
        // Two copies, so that a page printed once for each copy can be told from a page printed
        // once: the first case opens two templates and must reach four PrintDocument calls.
        drucker(2);

        EXPECT_EQ(BelegSpeichernDrucken(e), Laufende::Nachbuchen);
        EXPECT_EQ(geaendert(), f.geschrieben);
        EXPECT_EQ(meldungen(e), f.meldungen);
        EXPECT_EQ(vorlagen(), f.vorlagen);
        // One page each, printed twice, then closed and Word ended; Word is ended first of all.
        EXPECT_EQ(word().count("PrintDocument"), 2 * f.vorlagen.size());
        // Each page is saved once, however many copies are printed.
        EXPECT_EQ(word().count("SaveDocumentAs"), f.vorlagen.size());
        ASSERT_FALSE(word().ops().isEmpty());
        EXPECT_EQ(word().ops().front(), "QuitWord");
        EXPECT_EQ(word().ops().back(), "QuitWord");
        // Reported once for the run and not once for each document: the first case opens two
        // templates and still has a single entry.
        EXPECT_EQ(e.status.count("Vorlage öffnen"), 1);
        EXPECT_EQ(e.art, f.artDanach);
        EXPECT_EQ(e.ABRGNR, f.nummerDanach);
        EXPECT_EQ(e.LieferscheinNr, f.lieferscheinDanach);
        // Holds the kind the run started with, while art may have moved on. In the first case this
        // stays 0 although art ends at 4.
        EXPECT_EQ(e.BelegartBeimSpeichern, f.art);
        EXPECT_EQ(e.GesamtbetragDrucken, f.art == 1);
        // Nothing may be left over: an expected question that the run never asked would otherwise
        // pass unnoticed.
        EXPECT_EQ(dialogs().pending(), 0);
    }
}

// Follows the delivery note's number from the first store into the second. The note gets 0101/2026
// and writes it to LieferscheinNr, from where it reaches the invoice record and the field on the
// printed invoice. Storing the invoice first would leave that field without a number.
TEST_F(RunTest, DeliveryNoteAndInvoiceTogether) {
    tabellenAnlegen();
    Editorstand e = stand(0);
    e.LFRGNr = "1";
    drucker();
    ASSERT_EQ(BelegSpeichernDrucken(e), Laufende::Nachbuchen);
    // The invoice record names the delivery note stored in the same run.
    const auto rechnung = belegdatensatzLesen(zeilen(Belegtyp::Rechnung).front(), Belegtyp::Rechnung);
    // Reading a record yields an optional. The assertion has to stop the test here, because the
    // next lines dereference it.
    ASSERT_TRUE(rechnung);
    EXPECT_EQ(rechnung->ABRGNR, "0101/2026");
    EXPECT_EQ(rechnung->LieferscheinNr, "0101/2026");
    // Everything behind the new record must be as it was, the number line included. The empty last
    // entry is the piece after the final CR LF.
    EXPECT_EQ(zeilen(Belegtyp::Rechnung).mid(1),
              QStringList({nummernsatz("0100/2026"), "'1','0150/2026','alt", ""}));
    EXPECT_TRUE(e.artenVoll);
    EXPECT_EQ(e.artText, "Rechnung");
    ASSERT_EQ(word().documents().size(), 2u);
    // The file name is made of a prefix for the kind, the number with its slash turned into a
    // dash, and the customer's name: 0101/2026 becomes LS0101-2026_Bäckerei Sonne.doc. The slash
    // would otherwise be read as a folder separator.
    EXPECT_EQ(word().documents()[0].savedAs, QStringList{rechnungen() + "LS0101-2026_Bäckerei Sonne.doc"});
    EXPECT_EQ(word().documents()[1].savedAs, QStringList{rechnungen() + "RG0101-2026_Bäckerei Sonne.doc"});
    EXPECT_EQ(word().documents()[1].field("LieferscheinNr"), "Lieferschein-Nr.: 0101/2026");
}

// Breaks the run off at each of its nine steps in turn and then plays the next program start. The
// journal at step 5 is the border: a fault up to and including it leaves both tables old, a later
// one is completed from the journal, so a delivery note without its invoice never results.
TEST_F(RunTest, DeliveryNoteAndInvoiceTablesAreWrittenAllOrNothing) {
    // Steps of the run: new delivery notes, new invoices, the posting's due line, the note of the
    // print, journal, four replacements.
    for (int schritt = 1; schritt <= 9; ++schritt) {
        SCOPED_TRACE(schritt);
        tabellenAnlegen();
        word() = testsupport::RecordingWord();
        Editorstand e = stand(0);
        e.LFRGNr = "1";
        drucker();
        // The fault is set through a static function and outlives this run. It must be cleared
        // before the recovery below, which works through the same table run and could be hit by
        // it.
        common::Tabellenlauf::stoerungBeiSchritt(schritt, common::Tabellenlauf::Stoerung::Abbruch);
        dialogs().expectMsgBox("Druckvorgang abgebrochen!");
        EXPECT_EQ(BelegSpeichernDrucken(e), Laufende::Abgebrochen);
        common::Tabellenlauf::stoerungBeiSchritt(0, common::Tabellenlauf::Stoerung::Keine);
        EXPECT_EQ(word().count("OpenDocument"), 0); // nothing printed

        // The next start: both tables old, or both new. A run past its journal is stored, never
        // printed: the person who saw the program stop is told so and how to print it, and its
        // files are written from the stored documents.
        const bool gespeichert = schritt > 5;
        // For example, with schritt 5 the journal itself fails and nothing is announced; with
        // schritt 6 the journal is complete, the first replacement fails, and the start has to
        // finish the work and tell the user to print.
        if (gespeichert)
            dialogs().expectMsgBox(
                "Vorgemerkte Buchung des Belegs RG0101/2026 (Bäckerei Sonne): Sie wurde nachgeholt.\n"
                "Gedruckt wurde nichts: Das Programm wurde beendet oder angehalten, bevor die erste Seite "
                "gedruckt war. Die "
                "Belegdateien wurden aus dem gespeicherten Beleg geschrieben.\nDrucken Sie den Lieferschein "
                "LS0101/2026 und die Rechnung RG0101/2026 bitte nach (in der Vorschau der Belegsuche mit "
                "„Beleg drucken“).");
        // The interrupted table replacement is finished first, so that the catching up on the next
        // line reads whole tables and finds the posting that was noted as due.
        ASSERT_TRUE(common::tabellenlaufAbschliessen(Belegwerk_Ctrl::DBPath));
        common::beimStartNachholen(Belegwerk_Ctrl::DBPath);
        EXPECT_EQ(dialogs().pending(), 0);
        if (!gespeichert)
            EXPECT_TRUE(geaendert().isEmpty());
        else
            EXPECT_EQ(geaendert(), (QList<Belegtyp>{Belegtyp::Lieferschein, Belegtyp::Rechnung}));
        // No document was opened before the break, so every document recorded by now comes from
        // the catching up at the start.
        QStringList dateien;
        for (const auto& d : word().documents())
            dateien << d.savedAs;
        EXPECT_EQ(dateien, gespeichert ? QStringList({rechnungen() + "LS0101-2026_Bäckerei Sonne.doc",
                                                      rechnungen() + "RG0101-2026_Bäckerei Sonne.doc"})
                                       : QStringList());
        EXPECT_EQ(word().count("PrintDocument"), 0);
        // A stored invoice is posted too, whoever completes its run; nothing stays due.
        const common::Table ob = common::Table::read(Belegwerk_Ctrl::DBPath, tabellen::OffeneBelege);
        // One invoice line exactly: the posting must neither be lost with the broken run nor be
        // made twice by completing it.
        EXPECT_EQ(ob.linesWithField(1, "RG").size(), gespeichert ? 1 : 0);
        EXPECT_TRUE(
            common::Table::read(Belegwerk_Ctrl::DBPath, tabellen::FaelligeBuchungen).records().isEmpty());
        EXPECT_TRUE(QDir(Belegwerk_Ctrl::DBPath).entryList({"Buchung-*"}, QDir::Files).isEmpty());
        // tabellenAnlegen() does not reset these two tables. A posting left here would be counted
        // again in the next pass, giving two lines where one is expected.
        QFile::remove(Belegwerk_Ctrl::DBPath + tabellen::OffeneBelege);
        QFile::remove(Belegwerk_Ctrl::DBPath + tabellen::ErledigteBelege);
    }
}

// The printer is chosen before anything is stored, so cancelling leaves the tables as they were
// and uses up no number.
TEST_F(RunTest, CancellingThePrinterDialogStoresNothing) {
    tabellenAnlegen();
    Editorstand e = stand(0);
    e.LFRGNr = "1";
    // A default PrintChoice lacks the accepted flag that drucker() sets, and the run takes it as a
    // cancelled dialog.
    dialogs().expectPrintDialog(platform::PrintChoice{});
    EXPECT_EQ(BelegSpeichernDrucken(e), Laufende::Abgebrochen);
    EXPECT_TRUE(geaendert().isEmpty());
    // The choice "1" does not survive the cancelled run; it is overwritten, and the flag checked
    // next asks for the print choice to be closed.
    EXPECT_EQ(e.LFRGNr, "9");
    EXPECT_TRUE(e.druckwahlSchliessen);
    // Said in the status line, which may still read a former print's "fertig!".
    EXPECT_EQ(e.status, QStringList{"Abbruch durch den Benutzer"});
    // Word is ended at the start of the run, before the printer is chosen. That is the only
    // operation a cancelled run performs on it.
    EXPECT_EQ(word().ops(), QStringList{"QuitWord"});
}

// Every page's file name, folder and template is checked ahead of the first store. Each case
// spoils one of them, and the run must stop with tables, numbers and kind untouched, because a
// stored document whose pages cannot be made would already have used its number.
TEST_F(RunTest, PagesThatCannotBeMadeStopTheRunBeforeAnythingIsStored) {
    const QString rgFehler = Speicherfehlertext(Belegtyp::Rechnung);
    const struct {
        const char* fall;
        std::function<void(Editorstand&)> vorbereiten;
        QString meldung;
        QString status;
    } faelle[] = {
        {"Name mit Schrägstrich", [](Editorstand& e) { e.KDName = "Müller/Sohn"; }, rgFehler,
         "Druckvorgang abgebrochen - Probleme beim Speichern!"},
        {"Name mit Rückstrich", [](Editorstand& e) { e.KDName = "Müller\\Sohn"; }, rgFehler,
         "Druckvorgang abgebrochen - Probleme beim Speichern!"},
        {"Name ..", [](Editorstand& e) { e.KDName = ".."; }, rgFehler,
         "Druckvorgang abgebrochen - Probleme beim Speichern!"},
        {"getippte Nummer ohne Ziffern",
         [](Editorstand& e) {
             // With nummerGesperrt false the number counts as typed by the user, so the run works
             // with this text and does not replace it by a counted number.
             e.ABRGNR = "../x/2026";
             e.nummerGesperrt = false;
         },
         rgFehler, "Druckvorgang abgebrochen - Probleme beim Speichern!"},
        {"Rechnungsordner fehlt", [](Editorstand&) { Belegwerk_Ctrl::RGPath += "fehlt/"; }, rgFehler,
         "Druckvorgang abgebrochen - Probleme beim Speichern!"},
        {"Rechnungsordner leer", [](Editorstand&) { Belegwerk_Ctrl::RGPath.clear(); }, rgFehler,
         "Druckvorgang abgebrochen - Probleme beim Speichern!"},
        {"Vorlage fehlt", [this](Editorstand&) { QFile::remove(programDir() + "Rechnungsvorlage.dot"); },
         "Die Vorlage Rechnungsvorlage.dot wurde nicht gefunden!",
         "Druckvorgang abgebrochen - Probleme beim Speichern!"},
        {"letzte Seite fehlt",
         [this](Editorstand& e) {
             // This replaces the whole editor state, so the choice set in the loop is lost and has
             // to be given again. Only the template of the last page is missing here, which shows
             // that the check goes through all pages and not just the first.
             e = stand(0, 18, 34);
             e.LFRGNr = "1";
             QFile::remove(programDir() + "Rechnungsvorlage_long3.dot");
         },
         "Die Vorlage Rechnungsvorlage_long3.dot wurde nicht gefunden!",
         "Druckvorgang abgebrochen - Probleme beim Speichern!"},
        {"Lieferschein: Name ist Punkt",
         [](Editorstand& e) {
             e.KDName = ".";
             e.LFRGNr = "3";
         },
         Speicherfehlertext(Belegtyp::Lieferschein),
         "Probleme beim Speichern des Lieferscheins! - Druckvorgang abgebrochen!"},
    };
    // Each with the choice "2", the last two with "1" and "3": in the one the delivery note would
    // pass its checks, in the other it is the one that fails.
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        // Two cases delete a template and two change RGPath. Both are restored for each pass,
        // otherwise a later case would fail for the reason of an earlier one and not for its own.
        ASSERT_TRUE(platform::populateProgramFolder(programDir()));
        Belegwerk_Ctrl::RGPath = QDir::cleanPath(dataDir() + "../Rechnungen") + "/";
        word() = testsupport::RecordingWord();
        dialogs().clear();
        tabellenAnlegen();
        Editorstand e = stand(0);
        e.LFRGNr = "2";
        // Runs after the defaults, so that a case can override the choice "2" or the invoice
        // folder.
        f.vorbereiten(e);
        // Copied after the preparation: the number has to stay as the case set it, which in one
        // case is the typed text and not the placeholder.
        const Editorstand vorher = e;
        drucker();
        dialogs().expectMsgBox(f.meldung);

        EXPECT_EQ(BelegSpeichernDrucken(e), Laufende::Abgebrochen);
        EXPECT_TRUE(geaendert().isEmpty());
        EXPECT_EQ(word().count("OpenDocument"), 0);
        // The full list is compared. A single entry proves that no store was reported before the
        // abort.
        EXPECT_EQ(e.status, QStringList{f.status});
        EXPECT_EQ(e.ABRGNR, vorher.ABRGNR);
        EXPECT_EQ(e.LieferscheinNr, vorher.LieferscheinNr);
        EXPECT_EQ(e.art, 0);
        // Looks in the folder under its fixed path and not through RGPath, which two of the cases
        // have changed or emptied.
        EXPECT_TRUE(QDir(dataDir() + "../Rechnungen").entryList(QDir::Files).isEmpty());
    }
}

// The delivery note comes first in the run, yet an invoice table that cannot be read must still
// prevent its store. Both stores are therefore planned before either table is written.
TEST_F(RunTest, AnUnreadableInvoiceTableStopsBeforeTheDeliveryNoteIsStored) {
    tabellenAnlegen();
    QFile::remove(tabelle(Belegtyp::Rechnung));
    // A folder under the table's name exists but cannot be read as a file. Merely removing the
    // table would lead to the question for a first number instead.
    ASSERT_TRUE(QDir().mkpath(tabelle(Belegtyp::Rechnung)));
    Editorstand e = stand(0);
    e.LFRGNr = "1";
    drucker();
    dialogs().expectMsgBox("Die Datei Rechnungendb.dbf konnte nicht gelesen werden.");
    EXPECT_EQ(BelegSpeichernDrucken(e), Laufende::Abgebrochen);
    EXPECT_EQ(readText(tabelle(Belegtyp::Lieferschein)), vorher_[Belegtyp::Lieferschein]);
    // The number planned for the delivery note must not stay in the editor state, or the next run
    // would look for a stored note that does not exist.
    EXPECT_TRUE(e.LieferscheinNr.isEmpty());
    EXPECT_EQ(word().count("OpenDocument"), 0);
}

// Plays two runs on one editor state: the first ends with the request for a first invoice number,
// the second continues with what the user typed. The delivery note must not be stored by the
// first, or the second would store it again under another number.
TEST_F(RunTest, AnInvoiceWithoutFirstNumberAsksBeforeTheDeliveryNoteIsStored) {
    tabellenAnlegen();
    QFile::remove(tabelle(Belegtyp::Rechnung));
    // The table was removed after the snapshot was taken. Emptying its entry keeps geaendert()
    // from reporting the removal as a change.
    vorher_[Belegtyp::Rechnung].clear();
    Editorstand e = stand(0);
    e.LFRGNr = "1";
    drucker();
    dialogs().expectMsgBox("Es wurde keine Rechnungendatenbank gefunden!");
    EXPECT_EQ(BelegSpeichernDrucken(e), Laufende::Abgebrochen);
    EXPECT_TRUE(geaendert().isEmpty());
    // Only the year is left, with the field unlocked and focused, so the user has just the counter
    // to type.
    EXPECT_EQ(e.ABRGNR, "/2026");
    EXPECT_FALSE(e.nummerGesperrt);
    EXPECT_TRUE(e.nummerFokus);
    EXPECT_EQ(e.art, 0); // still a new document: the next run asks again for both
    EXPECT_TRUE(e.LieferscheinNr.isEmpty());

    // The user types the first number; the next run stores both.
    e.ABRGNR = "0001/2026";
    // nummerGesperrt is still false from the stopped run, so 0001/2026 is taken as a typed number
    // and not counted on.
    e.nummerFokus = false;
    drucker();
    ASSERT_EQ(BelegSpeichernDrucken(e), Laufende::Nachbuchen);
    EXPECT_EQ(e.LieferscheinNr, "0101/2026");
    // One record and the empty piece after its CR LF; a typed first number adds no separate number
    // line.
    EXPECT_EQ(zeilen(Belegtyp::Rechnung).size(), 2);
    EXPECT_EQ(GetField(zeilen(Belegtyp::Rechnung).front(), 2), "0001/2026");
    EXPECT_TRUE(e.nummerGesperrt);
}

// Storing comes before printing, so a page that fails later cannot undo the record. The document
// keeps 0101/2026 and kind 4, which lets the user print it again without taking a new number.
TEST_F(RunTest, APageThatCannotBeSavedEndsTheRunButTheRecordStays) {
    tabellenAnlegen();
    Editorstand e = stand(0, 35, 51); // three pages
    e.LFRGNr = "2";
    // The first page is saved and the second is not, which puts the failure in the middle of the
    // three pages.
    word().setSaveResults({true, false});
    drucker(2);
    dialogs().expectMsgBox(Speicherfehlertext(Belegtyp::Rechnung));
    EXPECT_EQ(BelegSpeichernDrucken(e), Laufende::Abgebrochen);

    EXPECT_EQ(geaendert(), QList<Belegtyp>{Belegtyp::Rechnung});
    EXPECT_EQ(e.ABRGNR, "0101/2026");
    EXPECT_EQ(e.art, 4);
    EXPECT_EQ(e.status.last(), "Druckvorgang abgebrochen - Probleme beim Speichern!");
    ASSERT_EQ(word().documents().size(), 2u); // page 3 is never made
    EXPECT_EQ(word().documents()[0].prints.size(), 2u);
    // A page is saved before it is printed, so the second page has no prints although two copies
    // were chosen, while the first has both.
    EXPECT_TRUE(word().documents()[1].prints.empty());
    // The failed page's document is still closed and Word is ended; without these steps the
    // aborted run would leave both open.
    const QStringList ende = word().ops().mid(word().ops().size() - 3);
    EXPECT_EQ(ende, QStringList({"SaveDocumentAs", "CloseDocument", "QuitWord"}));
    ASSERT_FALSE(dialogs().boxes().empty());
    EXPECT_EQ(dialogs().boxes().back().buttons, platform::MsgButtons::OK);
    EXPECT_TRUE(dialogs().boxes().back().title.isEmpty());
}

// Both records are in the tables before the first page is made. When the delivery note's page
// cannot be saved, the invoice is therefore stored but its template is not even opened.
TEST_F(RunTest, AFailedDeliveryNotePageSkipsTheInvoiceSection) {
    tabellenAnlegen();
    Editorstand e = stand(0);
    e.LFRGNr = "1";
    word().setSaveResult(false);
    drucker();
    dialogs().expectMsgBox("Druckvorgang abgebrochen!");
    EXPECT_EQ(BelegSpeichernDrucken(e), Laufende::Abgebrochen);
    EXPECT_EQ(geaendert(), QList<Belegtyp>({Belegtyp::Lieferschein, Belegtyp::Rechnung}));
    EXPECT_EQ(vorlagen(), QStringList{"Lieferscheinvorlage.dot"});
    EXPECT_EQ(word().count("PrintDocument"), 0);
    EXPECT_EQ(e.status.last(), "Probleme beim Speichern des Lieferscheins! - Druckvorgang abgebrochen!");
}
