// The four stores: numbering, prepending and replacing, reservations and the copy question.
#include "belege/speichern/belegspeichern.h"
#include "common/toolbase.h"
#include "saving_fixture.h"

#include <QDir>

using namespace belege;
using platform::MsgButtons;
using platform::MsgResult;
using testsupport::SavingTest;

// Lets GoogleTest show a QString as readable quoted text when a comparison of numbers or table
// texts fails.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Outside a locked pass the stores ask and tell at once.
common::Rueckfragen& sofort() {
    // One object serves all tests of the program. Being a function-local static, it outlives each
    // test, so the returned reference stays valid.
    static common::Rueckfragen fragen;
    return fragen;
}

// The same text as the fixture's nummernsatz("0100/2026"). Fields are separated by ',' and field 2
// is the number, so the next new document gets 0101/2026.
const char* kNummernsatz0100 =
    "'short','0100/2026','02.01.2026 ','','Datenbank Nummernupdate - Belegwerk-System";

// The planned text of the only table a store wrote.
QString geplant(const Speicherplan& p) {
    // EXPECT is used because ASSERT cannot leave a function that returns a value. The next line
    // therefore has to guard front() against an empty plan itself.
    EXPECT_EQ(p.schreibungen.size(), 1u);
    return p.schreibungen.empty() ? QString() : p.schreibungen.front().tabelle.text();
}

// Builds the expected record with the production writer, so the tests check the place, the number
// and the surrounding lines of a record, not its format. Call it after the store, because it reads
// the editor state that the store may have changed.
QString satz(const Editorstand& e, Belegtyp typ, const QString& nummer) {
    return belegdatensatzSchreiben(e.satz(typ, nummer), typ).zeile;
}

// The save of the document kind, as the editor calls it.
Stufe speichernAls(Belegtyp typ, Editorstand& z, Speicherplan& p) {
    // Lets one loop run a case through all four stores. The caller has to pass an editor state
    // whose art fits the kind.
    switch (typ) {
    case Belegtyp::Lieferschein:
        return LieferscheinSpeichern(z, p, sofort());
    case Belegtyp::Rechnung:
        return RechnungSpeichern(z, p, sofort());
    case Belegtyp::Angebot:
        return AngebotSpeichern(z, p, sofort());
    case Belegtyp::Gutschrift:
        return GutschriftSpeichern(z, p, sofort());
    }
    return Stufe::Weiter;
}

} // namespace

// Calls the stores directly, without run, printer or Word. A store changes the editor state and
// puts the new table text into the plan; the file on disk keeps what fuellen() wrote until the
// planned table is saved.
class StoreTest : public SavingTest {};

// The table is filled once for both choices, and each pass still gets 0101/2026: the first pass
// only planned its record and left the file at 0100/2026.
TEST_F(StoreTest, NewDeliveryNoteCountsOnFromTheNumberLineAndGoesOnTop) {
    fuellen(Belegtyp::Lieferschein, {kNummernsatz0100, "'alt'"});
    for (const char* wahl : {"1", "3"}) {
        SCOPED_TRACE(wahl);
        Editorstand z = stand(0);
        z.LFRGNr = wahl;
        Speicherplan p;
        ASSERT_EQ(LieferscheinSpeichern(z, p, sofort()), Stufe::Weiter);
        // The new record goes above the number line, which keeps its 0100/2026. From then on the
        // record is the first line, and so the one that numbering continues from.
        EXPECT_EQ(geplant(p),
                  satz(z, Belegtyp::Lieferschein, "0101/2026") + "\r\n" + kNummernsatz0100 + "\r\n'alt'\r\n");
        EXPECT_EQ(p.schreibungen[0].status, "Lieferschein 0101/2026 in der Datenbank gespeichert!");
        EXPECT_EQ(z.LieferscheinNr, "0101/2026");
        // Choice "3" means that no invoice follows, and the invoice number becomes "----/2026".
        // With choice "1" the placeholder must stay, because the invoice store of the same run
        // still has to replace it.
        EXPECT_EQ(z.ABRGNR, wahl == QString("3") ? "----/2026" : "\?\?\?\?/2026");
        EXPECT_EQ(z.art, 3);
        EXPECT_EQ(z.artText, "Lieferschein");
        EXPECT_TRUE(z.artenVoll);
    }
    // The record itself holds the delivery note's own number in field 2.
    Editorstand z = stand(0);
    z.LFRGNr = "3";
    Speicherplan p;
    LieferscheinSpeichern(z, p, sofort());
    // Field 2 is checked by itself because satz() is given the expected number and would not show
    // where in the line it ends up.
    EXPECT_EQ(GetField(p.schreibungen[0].tabelle.lines()[0], 2), "0101/2026");
    EXPECT_EQ(GetField(p.schreibungen[0].tabelle.lines()[0], 12), "Lieferschein");
}

// Three forms of a table without a usable first line: no file, an empty file, and an empty first
// line above another record. In the last one the record below does not help, since only the first
// line is asked for the number.
TEST_F(StoreTest, TablesWithoutAFirstNumber) {
    // Delivery notes and credit notes start at 0000; invoices and offers ask for a first number.
    const struct {
        const char* name;
        std::optional<QStringList> inhalt; // nothing: the file is missing
    } tabellen[] = {
        {"fehlt", std::nullopt}, {"leer", QStringList{}}, {"leere erste Zeile", QStringList{"", "'x','y'"}}};
    for (const auto& t : tabellen) {
        SCOPED_TRACE(t.name);
        for (Belegtyp typ :
             {Belegtyp::Lieferschein, Belegtyp::Rechnung, Belegtyp::Angebot, Belegtyp::Gutschrift}) {
            // All four tables are brought into the same form, and a removed file stays away when
            // inhalt holds nothing. This also clears what the previous form left behind.
            QFile::remove(tabelle(typ));
            if (t.inhalt)
                writeText(tabelle(typ), t.inhalt->isEmpty() ? QString() : t.inhalt->join("\r\n") + "\r\n");
        }
        {
            Editorstand z = stand(0);
            z.LFRGNr = "3";
            Speicherplan p;
            ASSERT_EQ(LieferscheinSpeichern(z, p, sofort()), Stufe::Weiter);
            // The series starts at 0000 and not at 0001, and no question is asked.
            EXPECT_EQ(z.LieferscheinNr, "0000/2026");
            // Only the start is compared, because what follows the new record differs between the
            // three forms of the table.
            EXPECT_TRUE(geplant(p).startsWith(satz(z, Belegtyp::Lieferschein, "0000/2026") + "\r\n"));
        }
        {
            Editorstand z = stand(2);
            Speicherplan p;
            ASSERT_EQ(GutschriftSpeichern(z, p, sofort()), Stufe::Weiter);
            EXPECT_EQ(z.ABRGNR, "0000/2026");
            EXPECT_EQ(p.schreibungen[0].status, "Gutschrift 0000/2026 in der Datenbank gespeichert!");
        }
        {
            Editorstand z = stand(0);
            z.LFRGNr = "2";
            Speicherplan p;
            dialogs().expectMsgBox(
                "Es wurde keine Rechnungendatenbank gefunden!\nBitte geben sie eine aktuelle "
                "Rechnungsnummer für diese Rechnung an!\nBsp. 0150/2007");
            // NummerEingeben is a result of its own, apart from Ende: nothing is planned, and the
            // state is prepared for typing with the counter removed, the year kept, the field
            // unlocked and the focus set.
            EXPECT_EQ(RechnungSpeichern(z, p, sofort()), Stufe::NummerEingeben);
            EXPECT_TRUE(p.schreibungen.empty());
            EXPECT_EQ(z.ABRGNR, "/2026");
            EXPECT_FALSE(z.nummerGesperrt);
            EXPECT_TRUE(z.nummerFokus);
        }
        {
            Editorstand z = stand(1);
            Speicherplan p;
            dialogs().expectMsgBox(
                "Es wurde keine Angebotedatenbank gefunden!\nBitte geben sie eine aktuelle "
                "Rechnungsnummer für diesen Angebotssentwurf an!\nBsp. 0150/2007");
            EXPECT_EQ(AngebotSpeichern(z, p, sofort()), Stufe::NummerEingeben);
            EXPECT_TRUE(p.schreibungen.empty());
            EXPECT_EQ(z.ABRGNR, "/2026");
            // Remembers that the number to be typed is the first of its table. The next store of
            // an offer starts from this flag, as the test of the typed first offer number shows.
            EXPECT_TRUE(z.NewDatenbank);
        }
    }
}

// A table that exists but cannot be read must not be treated like a missing one. Starting a new
// series in that situation would plan a table without the records it holds.
TEST_F(StoreTest, AnUnreadableTableStopsWithAMessage) {
    for (Belegtyp typ :
         {Belegtyp::Lieferschein, Belegtyp::Rechnung, Belegtyp::Angebot, Belegtyp::Gutschrift}) {
        SCOPED_TRACE(typdaten(typ).tabelle.toStdString());
        ASSERT_TRUE(QDir().mkpath(tabelle(typ))); // a folder of that name cannot be read as a table
        // Offers have kind 1 and credit notes kind 2. Delivery notes and invoices both start from
        // kind 0, where the choice "1" set below allows either store.
        Editorstand z = stand(typ == Belegtyp::Angebot ? 1 : typ == Belegtyp::Gutschrift ? 2 : 0);
        z.LFRGNr = "1";
        const Editorstand vorher = z;
        Speicherplan p;
        dialogs().expectMsgBox("konnte nicht gelesen werden");
        EXPECT_EQ(speichernAls(typ, z, p), Stufe::Ende);
        EXPECT_TRUE(p.schreibungen.empty());
        // No number may be taken on a failed read; the state has to be as before so that the user
        // can simply try again.
        EXPECT_EQ(z.ABRGNR, vorher.ABRGNR);
        EXPECT_EQ(z.LieferscheinNr, vorher.LieferscheinNr);
    }
}

// The counter has four digits. After 9999 it neither wraps to 0000 nor grows to 10000: the store
// ends with a message, plans nothing and leaves the placeholder in the editor.
TEST_F(StoreTest, TheLastCounterIsRefused) {
    const QString voll = "'short','9999/2026','02.01.2026 ','','Datenbank Nummernupdate - Belegwerk-System";
    for (Belegtyp typ :
         {Belegtyp::Lieferschein, Belegtyp::Rechnung, Belegtyp::Angebot, Belegtyp::Gutschrift}) {
        SCOPED_TRACE(typdaten(typ).tabelle.toStdString());
        fuellen(typ, {voll});
        Editorstand z = stand(typ == Belegtyp::Angebot ? 1 : typ == Belegtyp::Gutschrift ? 2 : 0);
        z.LFRGNr = "1";
        Speicherplan p;
        dialogs().expectMsgBox("ist die Belegnummer 9999 erreicht!");
        EXPECT_EQ(speichernAls(typ, z, p), Stufe::Ende);
        EXPECT_TRUE(p.schreibungen.empty());
        EXPECT_EQ(z.ABRGNR, "\?\?\?\?/2026");
    }
    // A counter that is no number: refused for delivery notes (credit notes alike).
    fuellen(Belegtyp::Lieferschein, {"'short','ab12/2026','x"});
    // Delivery notes would start at 0000 on an empty table, but "ab12" is not treated as empty.
    // The store refuses it, since a restart could give out numbers that are already in use.
    Editorstand z = stand(0);
    z.LFRGNr = "3";
    Speicherplan p;
    dialogs().expectMsgBox("enthält keine gültige Belegnummer (\"ab12\")");
    EXPECT_EQ(LieferscheinSpeichern(z, p, sofort()), Stufe::Ende);
}

// Replacing looks for the number among the records and keeps the position of the line it finds. A
// number line is passed over even when its number matches, because overwriting it would put a
// second copy of the document in its place.
TEST_F(StoreTest, AStoredDocumentIsReplacedWhereItStandsButNeverANumberLine) {
    const QString andere = "'1','0149/2026','x";
    // The number line carries the same number as the stored invoice.
    const QString nummernsatz =
        "'short','0150/2026','02.01.2026 ','','Datenbank Nummernupdate - Belegwerk-System";
    // 0150/2026 stands here twice, once in the record and once in the number line; only the middle
    // line may change.
    fuellen(Belegtyp::Rechnung, {andere, "'1','0150/2026','alt", nummernsatz});
    Editorstand z = stand(4);
    z.ABRGNR = "0150/2026";
    z.nummerGesperrt = true;
    z.LFRGNr = "2";
    Speicherplan p;
    ASSERT_EQ(RechnungSpeichern(z, p, sofort()), Stufe::Weiter);
    const QString neu = satz(z, Belegtyp::Rechnung, "0150/2026");
    // Each replace writes every piece with a line end: one more empty line at the end.
    EXPECT_EQ(geplant(p), andere + "\r\n" + neu + "\r\n" + nummernsatz + "\r\n\r\n");
    EXPECT_EQ(p.schreibungen[0].status, "Änderungen der Rechnung 0150/2026 gespeichert!");
    EXPECT_EQ(z.art, 4);

    // The same for delivery notes (key: the label) and credit notes.
    fuellen(Belegtyp::Lieferschein, {andere, "'1','0042/2026','alt"});
    Editorstand l = stand(3);
    // The key of a delivery note is LieferscheinNr. ABRGNR still holds the placeholder from
    // stand() and plays no part in the search.
    l.LieferscheinNr = "0042/2026";
    l.LFRGNr = "";
    Speicherplan pl;
    ASSERT_EQ(LieferscheinSpeichern(l, pl, sofort()), Stufe::Weiter);
    EXPECT_EQ(geplant(pl), andere + "\r\n" + satz(l, Belegtyp::Lieferschein, "0042/2026") + "\r\n\r\n");
    EXPECT_EQ(pl.schreibungen[0].status, "Änderungen des Lieferscheins 0042/2026 gespeichert!");
    EXPECT_EQ(l.LFRGNr, "3"); // the invoice stages of this run are skipped

    fuellen(Belegtyp::Gutschrift, {"'1','0007/2026','alt"});
    Editorstand g = stand(2);
    // Credit notes have kind 2 whether new or stored, so the number decides: the placeholder leads
    // to a new record on top, while 0007/2026 leads to a replacement.
    g.ABRGNR = "0007/2026";
    Speicherplan pg;
    ASSERT_EQ(GutschriftSpeichern(g, pg, sofort()), Stufe::Weiter);
    EXPECT_EQ(geplant(pg), satz(g, Belegtyp::Gutschrift, "0007/2026") + "\r\n\r\n");
    EXPECT_EQ(pg.schreibungen[0].status, "Änderungen der Gutschrift 0007/2026 gespeichert!");
}

// A stored document that cannot be found is not added as a new one. It would otherwise appear on
// top under an old number, and the next new document would count on from there.
TEST_F(StoreTest, AReplaceThatFindsNoRecordStoresNothingAndSaysSo) {
    // Only the number line carries the number; a credit note holding an invoice's number.
    fuellen(Belegtyp::Rechnung,
            {"'short','0150/2026','02.01.2026 ','','Datenbank Nummernupdate - Belegwerk-System"});
    fuellen(Belegtyp::Gutschrift, {"'1','0007/2026','x"});
    fuellen(Belegtyp::Lieferschein, {"'1','0041/2026','x"});

    Editorstand r = stand(4);
    r.ABRGNR = "0150/2026";
    Editorstand g = stand(2);
    g.ABRGNR = "0150/2026";
    Editorstand l = stand(3);
    l.LieferscheinNr = "0042/2026";
    // The three states differ only in the store they need, so the loop compares the pointer to
    // pick both the call and the expected message.
    for (auto* fall : {&r, &g, &l}) {
        Speicherplan p;
        // The delivery note's message is checked with its file name; for the other two the part
        // with the number is enough, as both look for 0150/2026.
        dialogs().expectMsgBox(
            fall == &l ? "Der Beleg 0042/2026 wurde in der Datei Lieferscheinedb.dbf nicht gefunden!"
                       : "Der Beleg 0150/2026 wurde in der Datei");
        const Stufe s = fall == &r   ? RechnungSpeichern(*fall, p, sofort())
                        : fall == &g ? GutschriftSpeichern(*fall, p, sofort())
                                     : LieferscheinSpeichern(*fall, p, sofort());
        EXPECT_EQ(s, Stufe::Ende);
        EXPECT_TRUE(p.schreibungen.empty());
    }
}

// The unlocked number 0001/2026 is taken as typed. Counting on from the first line would have
// given 0010, because that line holds 0009/2025.
TEST_F(StoreTest, AnInvoiceWithATypedFirstNumberGoesOnTopAndIsLocked) {
    fuellen(Belegtyp::Rechnung, {"'1','0009/2025','alt"});
    Editorstand z = stand(0);
    z.ABRGNR = "0001/2026";
    z.nummerGesperrt = false;
    z.LFRGNr = "2";
    z.LieferscheinNr = "0101/2026 0102/2026";
    Speicherplan p;
    ASSERT_EQ(RechnungSpeichern(z, p, sofort()), Stufe::Weiter);
    const QString neu = satz(z, Belegtyp::Rechnung, "0001/2026");
    EXPECT_EQ(geplant(p), neu + "\r\n'1','0009/2025','alt\r\n");
    // The position depends on the number of filled rows, with seven fields for each: three rows
    // put the delivery notes at field 23 + 21 = 44 and the next field at 45. The fourteen empty
    // rows of the editor state take no fields.
    EXPECT_EQ(GetField(neu, 23 + 7 * 3), "0101/2026 0102/2026"); // the delivery notes it covers
    EXPECT_EQ(GetField(neu, 24 + 7 * 3), "Firma");
    EXPECT_EQ(p.schreibungen[0].status, "Rechnung 0001/2026 in der Datenbank gespeichert!");
    // Locking the number after the store makes it a counted one from now on, so that it cannot be
    // edited once the record exists.
    EXPECT_TRUE(z.nummerGesperrt);
    EXPECT_EQ(z.art, 4);
    EXPECT_EQ(z.artText, "Rechnung");
}

// ---- Offers ----

TEST_F(StoreTest, AReservedOfferReplacesItsReservationWithoutAQuestion) {
    // A reservation starts with 'short' like a number line but has 'Temp' in field 3. Unlike a
    // number line, it is meant to be replaced by the offer it was made for.
    const QString reservierung = "'short','0151/2026','Temp','01.06.2026','Bäckerei Sonne";
    fuellen(Belegtyp::Angebot, {reservierung, "'1','0150/2026','x"});
    Editorstand z = stand(1);
    z.ABRGNR = "0151/2026";
    Speicherplan p;
    ASSERT_EQ(AngebotSpeichern(z, p, sofort()), Stufe::Weiter);
    // The offer takes the place of the reservation, and the extra empty line at the end shows that
    // this was a replacement and not an insertion on top.
    EXPECT_EQ(geplant(p), satz(z, Belegtyp::Angebot, "0151/2026") + "\r\n'1','0150/2026','x\r\n\r\n");
    // From here on the editor holds this offer, so saving it again replaces the record without the
    // copy question.
    EXPECT_TRUE(z.ABuebernahme);
    EXPECT_EQ(GetField(p.schreibungen[0].tabelle.lines()[0], 12), "Angebot");
    // Offers plan their write without a status text, which is why the reports of a complete run
    // show only the print for them.
    EXPECT_TRUE(p.schreibungen[0].status.isEmpty());

    // The next new offer counts on from it.
    p.schreibungen[0].tabelle.save();
    // The saved table now begins with the offer's record and has no number line. Counting takes
    // field 2 of the first line whatever kind of line it is: 0151 gives 0152.
    Editorstand n = stand(1);
    Speicherplan pn;
    ASSERT_EQ(AngebotSpeichern(n, pn, sofort()), Stufe::Weiter);
    EXPECT_EQ(n.ABRGNR, "0152/2026");
}

// The table does not exist here. The store first puts a reservation for the typed number on top
// and then replaces it with the offer, both in one plan, so the result holds the offer alone.
TEST_F(StoreTest, ATypedFirstOfferNumberIsReservedAndReplacedAtOnce) {
    Editorstand z = stand(1);
    z.ABRGNR = "0001/2026";
    z.nummerGesperrt = false;
    z.NewDatenbank = true;
    Speicherplan p;
    ASSERT_EQ(AngebotSpeichern(z, p, sofort()), Stufe::Weiter);
    // No trace of the reservation is left except the additional line end, which comes from the
    // replacement.
    EXPECT_EQ(geplant(p), satz(z, Belegtyp::Angebot, "0001/2026") + "\r\n\r\n");
    // The flag must be cleared, or the next offer would again be taken for the first one of a new
    // table.
    EXPECT_FALSE(z.NewDatenbank);
    EXPECT_TRUE(z.nummerGesperrt);
    EXPECT_TRUE(z.ABuebernahme);
}

// The offer is in the table, but ABuebernahme is false, so the store cannot tell whether the user
// wants to change it or print it. The answer decides between no write with the old number, a new
// record, and the end of the run.
TEST_F(StoreTest, AStoredOfferTheEditorDoesNotHoldAsksForACopy) {
    const QString alt = "'1','0150/2026','alt";
    // The reservation on top holds 0160, so the answer No leads to 0161/2026. Counting on from the
    // offer itself would give 0151/2026.
    const QStringList tabelleAlt{"'short','0160/2026','Temp','01.06.2026','K", alt};
    const struct {
        MsgResult antwort;
        Stufe stufe;
        const char* nummer;
        bool geschrieben;
    } faelle[] = {
        {MsgResult::Yes, Stufe::Weiter, "0150/2026", false}, // printed only, as a copy
        {MsgResult::No, Stufe::Weiter, "0161/2026", true},   // a new offer on top
        {MsgResult::Cancel, Stufe::Ende, "0150/2026", false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.nummer);
        fuellen(Belegtyp::Angebot, tabelleAlt);
        Editorstand z = stand(1);
        z.ABRGNR = "0150/2026";
        Speicherplan p;
        dialogs().expectMsgBox(
            "Das Angebot existiert bereits in der Datenbank!\nWollten Sie nur eine Kopie / "
            "Änderungen drucken ?\nBei 'Nein' wird eine neue Angebotsnummer vergeben!",
            f.antwort);
        EXPECT_EQ(AngebotSpeichern(z, p, sofort()), f.stufe);
        ASSERT_FALSE(dialogs().boxes().empty());
        EXPECT_EQ(dialogs().boxes().back().title, "Kopie drucken?");
        EXPECT_EQ(dialogs().boxes().back().buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(z.ABRGNR, f.nummer);
        ASSERT_EQ(p.schreibungen.size(), f.geschrieben ? 1u : 0u);
        // On No the stored offer stays as it is and the reservation below the new record stays
        // too; the editor's changes go only into 0161/2026.
        if (f.geschrieben) {
            EXPECT_EQ(p.schreibungen[0].tabelle.text(),
                      satz(z, Belegtyp::Angebot, "0161/2026") + "\r\n" + tabelleAlt.join("\r\n") + "\r\n");
        }
    }
}

// ABuebernahme says that the editor's content comes from this offer, so replacing it is what the
// user means. Each record with the number is replaced, here the first and the third line, and the
// one between them is left alone.
TEST_F(StoreTest, AnOfferHeldByTheEditorIsReplacedEverywhereWithoutAQuestion) {
    fuellen(Belegtyp::Angebot, {"'1','0150/2026','a", "'1','0149/2026','b", "'1','0150/2026','c"});
    Editorstand z = stand(1);
    z.ABRGNR = "0150/2026";
    z.ABuebernahme = true; // loaded from the document search
    Speicherplan p;
    ASSERT_EQ(AngebotSpeichern(z, p, sofort()), Stufe::Weiter);
    const QString neu = satz(z, Belegtyp::Angebot, "0150/2026");
    EXPECT_EQ(geplant(p), neu + "\r\n'1','0149/2026','b\r\n" + neu + "\r\n\r\n");

    // After "Beleg nachbearbeiten" without the hold the copy question comes; with both nothing is asked.
    z.ABbearbeiten = true;
    // ABbearbeiten without ABuebernahme is not enough to skip the question: the hold alone is what
    // shows that the editor contains the stored offer.
    z.ABuebernahme = false;
    fuellen(Belegtyp::Angebot, {"'1','0150/2026','a"});
    Speicherplan p2;
    dialogs().expectMsgBox("Das Angebot existiert bereits", MsgResult::Yes);
    EXPECT_EQ(AngebotSpeichern(z, p2, sofort()), Stufe::Weiter);
}

// Only field 2 counts as an offer's number. A plain text search would find 0151/2026 in the second
// line and ask the copy question about an offer that does not exist.
TEST_F(StoreTest, AnOfferNumberFoundOnlyInsideOtherFieldsIsANewOffer) {
    // The text occurs in the table, but not as a number: the offer is numbered anew.
    fuellen(Belegtyp::Angebot, {"'1','0200/2026','x", "'1','0150/2026','Bezug 0151/2026"});
    Editorstand z = stand(1);
    z.ABRGNR = "0151/2026";
    Speicherplan p;
    ASSERT_EQ(AngebotSpeichern(z, p, sofort()), Stufe::Weiter);
    // The number in the editor is dropped and the offer counts on from the first line: 0200 gives
    // 0201.
    EXPECT_EQ(z.ABRGNR, "0201/2026");
    EXPECT_EQ(geplant(p), satz(z, Belegtyp::Angebot, "0201/2026") +
                              "\r\n'1','0200/2026','x\r\n'1','0150/2026','Bezug 0151/2026\r\n");
}

TEST_F(StoreTest, ANewCreditNoteCountsOnFromTheNumberLine) {
    fuellen(Belegtyp::Gutschrift, {kNummernsatz0100});
    Editorstand z = stand(2);
    Speicherplan p;
    ASSERT_EQ(GutschriftSpeichern(z, p, sofort()), Stufe::Weiter);
    EXPECT_EQ(z.ABRGNR, "0101/2026");
    EXPECT_EQ(geplant(p), satz(z, Belegtyp::Gutschrift, "0101/2026") + "\r\n" + kNummernsatz0100 + "\r\n");
    EXPECT_EQ(p.schreibungen[0].status, "Gutschrift 0101/2026 in der Datenbank gespeichert!");
    EXPECT_EQ(GetField(p.schreibungen[0].tabelle.lines()[0], 12), "Gutschrift");
}

// Fields are stored side by side with ',' between them. The same characters inside Text2 would
// split it in two and move every later field by one place when the record is read back.
TEST_F(StoreTest, AFieldHoldingTheSeparatorStoresNothing) {
    Editorstand z = stand(2);
    z.Text2 = "a','b";
    Speicherplan p;
    dialogs().expectMsgBox("Das Feld „Text2“ darf die Zeichenfolge ',' nicht enthalten.");
    EXPECT_EQ(GutschriftSpeichern(z, p, sofort()), Stufe::Ende);
    EXPECT_TRUE(p.schreibungen.empty());
    // The placeholder is still there, although a credit note without a table would have received
    // 0000/2026: a failed store gives no number away.
    EXPECT_EQ(z.ABRGNR, "\?\?\?\?/2026");
}

// ---- Numbers already held ----

// A new number is never one a record or a reservation of the table holds, whichever way it came
// (the first line, a typed first number, a new number for a copy of an offer); the number line
// itself does not hold its number. The notice names the highest number of that year.
TEST_F(StoreTest, ANewNumberTheTableAlreadyHoldsIsRefusedANewYearsAndAStoredOnesOwnAreTaken) {
    // The number named as the highest is 4102 although the refused one is 0101, so the user learns
    // from where the series can be continued.
    const QString vergeben = "Die Belegnummer 0101/2026 ist in der Datei %1 bereits vergeben!\n"
                             "Die höchste vergebene Nummer des Jahres 2026 ist 4102/2026.";
    // The tables place 4102/2026 sometimes above and sometimes below 0101/2026, so the highest
    // number has to be searched for and cannot be taken from the first or last record.
    const struct {
        const char* fall;
        Belegtyp typ;
        std::function<void(Editorstand&)> vorbereiten;
        QStringList tabelle;
        bool kopieFrage; // the offer's copy question comes and is answered "Nein"
    } faelle[] = {
        {"Lieferschein",
         Belegtyp::Lieferschein,
         [](Editorstand& z) { z.LFRGNr = "3"; },
         {kNummernsatz0100, "'1','4102/2026','x", "'1','0101/2026','y"},
         false},
        {"Rechnung",
         Belegtyp::Rechnung,
         [](Editorstand& z) { z.LFRGNr = "2"; },
         {kNummernsatz0100, "'1','0101/2026','y", "'1','4102/2026','x"},
         false},
        {"Rechnung, erste Nummer getippt",
         Belegtyp::Rechnung,
         [](Editorstand& z) {
             // The empty first line in this case's table is what makes the invoice depend on a
             // typed number. The check applies all the same, since a typed number may be one that
             // is already held further down.
             z.LFRGNr = "2";
             z.ABRGNR = "0101/2026";
             z.nummerGesperrt = false;
         },
         {"", "'1','4102/2026','x", "'1','0101/2026','y"},
         false},
        {"Angebot",
         Belegtyp::Angebot,
         [](Editorstand&) {},
         {kNummernsatz0100, "'1','4102/2026','x", "'short','0101/2026','Entwurf','01.06.2026','K"},
         false},
        {"Angebot, erste Nummer getippt",
         Belegtyp::Angebot,
         [](Editorstand& z) {
             z.ABRGNR = "0101/2026";
             z.nummerGesperrt = false;
             z.NewDatenbank = true;
         },
         {"", "'1','0101/2026','y", "'1','4102/2026','x"},
         false},
        {"Angebot, Kopie als neues Angebot",
         Belegtyp::Angebot,
         [](Editorstand& z) { z.ABRGNR = "4102/2026"; },
         {kNummernsatz0100, "'1','4102/2026','x", "'1','0101/2026','y"},
         true},
        {"Gutschrift",
         Belegtyp::Gutschrift,
         [](Editorstand&) {},
         {kNummernsatz0100, "'1','4102/2026','x", "'1','0101/2026','y"},
         false},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        fuellen(f.typ, f.tabelle);
        const QByteArray vorher = readBytes(tabelle(f.typ));
        // Prepares a new document for each kind. For the copy case the preparation then sets
        // 4102/2026, which is found in the table; the answer No counts on from 0100 to 0101, and
        // that number is held as well.
        Editorstand z = stand(f.typ == Belegtyp::Angebot ? 1 : f.typ == Belegtyp::Gutschrift ? 2 : 0);
        f.vorbereiten(z);
        // Taken after the preparation, so that a typed number or the number of the copied offer
        // has to be back in the editor after the refusal.
        const Editorstand davor = z;
        if (f.kopieFrage)
            dialogs().expectMsgBox("Das Angebot existiert bereits in der Datenbank!", MsgResult::No);
        dialogs().expectMsgBox(vergeben.arg(typdaten(f.typ).tabelle));
        Speicherplan p;
        EXPECT_EQ(speichernAls(f.typ, z, p), Stufe::Ende);
        EXPECT_TRUE(p.schreibungen.empty());
        EXPECT_EQ(z.ABRGNR, davor.ABRGNR);
        EXPECT_EQ(z.LieferscheinNr, davor.LieferscheinNr);
        // Compares bytes, so that a rewrite with the same records but other line ends would be
        // noticed too.
        EXPECT_EQ(readBytes(tabelle(f.typ)), vorher);
        EXPECT_EQ(dialogs().pending(), 0);
    }

    // A number line of the new year starts the year's series, whatever the old year held; a
    // stored document saved again keeps its number.
    const QString neuesJahr =
        "'short','0000/2027','02.01.2027 ','','Datenbank Nummernupdate - Belegwerk-System";
    // The whole number with its year is compared. 0000/2027 leads to 0001/2027, which is free
    // although 0001/2026 stands in the next line, and the high 4102 of the old year does not
    // matter.
    fuellen(Belegtyp::Rechnung, {neuesJahr, "'1','0001/2026','x", "'1','4102/2026','y"});
    Editorstand z = stand(0);
    z.LFRGNr = "2";
    z.Datum = "04.01.2027";
    Speicherplan p;
    ASSERT_EQ(RechnungSpeichern(z, p, sofort()), Stufe::Weiter);
    EXPECT_EQ(z.ABRGNR, "0001/2027");

    // The number line would give 0101/2026 to a new invoice, and that would be refused. Kind 4
    // with its number locked is a stored invoice, so the held number is its own and the record is
    // replaced.
    fuellen(Belegtyp::Rechnung, {kNummernsatz0100, "'1','0101/2026','alt", "'1','4102/2026','y"});
    Editorstand s = stand(4);
    s.ABRGNR = "0101/2026";
    s.nummerGesperrt = true;
    Speicherplan ps;
    ASSERT_EQ(RechnungSpeichern(s, ps, sofort()), Stufe::Weiter);
    EXPECT_EQ(s.ABRGNR, "0101/2026");
    // Exactly one line has the number afterwards, and it is the new record: the old one is gone
    // and no second copy was added.
    EXPECT_EQ(ps.schreibungen[0].tabelle.linesWithField(2, "0101/2026"),
              QStringList{satz(s, Belegtyp::Rechnung, "0101/2026")});
}
