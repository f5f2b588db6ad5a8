// Printing through the Word templates: page sequence, fields, carried totals, copies.
#include "belege/speichern/belegdruck.h"
#include "belege/suche/nachdruck.h"
#include "platform/datentraeger.h"
#include "saving_fixture.h"

#include <QDir>
#include <QFile>

using namespace belege;
using testsupport::DateienWord;
using testsupport::SavingTest;
using testsupport::WordDocument;

// Drives AbschnittDrucken with an editor state and a print choice, then reads back what reached
// Word: templates opened, fields filled, names saved, prints made and the closing status line.
// Most cases talk to a recording Word that is replaced between runs, so document indexes start at
// 0 again. The later cases install a DateienWord, which leaves real files in the document folder,
// because they test which earlier files of a number are removed. Settings are static members of
// Belegwerk_Ctrl and are set before the print that depends on them.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
// Both printers stay outside the unnamed namespace, since GoogleTest finds PrintTo by
// argument-dependent lookup and the Qt string types live in the global namespace.
static void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[' << l.join(" | ").toStdString() << ']';
}

namespace {

// The choice goes to a named printer; the PDF case has to clear that name and set pdfFile itself.
platform::PrintChoice wahl(int kopien) {
    platform::PrintChoice c;
    c.accepted = true;
    c.copies = kopien;
    c.printer = "Büro";
    return c;
}

// Collects the saved names of all recorded documents in the order they were opened. Folders are
// cut off, so a test that cares about the folder compares savedAs directly.
QStringList gespeichert() {
    QStringList out;
    for (const auto& d : testsupport::recordingWord().documents())
        for (const QString& p : d.savedAs)
            out << QFileInfo(p).fileName();
    return out;
}

} // namespace

class PrintTest : public SavingTest {
protected:
    // A numbered invoice as the store leaves it, with `n` rows of 10,00 (row 2 at the second rate).
    static Editorstand rechnung(int n, int zeilen) {
        // n is the number of filled rows, zeilen the number of rows the editor holds. A page takes
        // 17 rows, and the page count follows the filled ones: 17 filled rows in a 34-row editor
        // still print as one page.
        Editorstand z = stand(4, n, zeilen);
        z.ABRGNR = "0150/2026";
        // With a single row, row 2 has to stay untouched, because a ticked row prints "*" even
        // when it holds nothing else.
        if (n >= 2)
            z.Zeilen[1].mwst2 = true;
        return z;
    }
};

TEST_F(PrintTest, AOnePageInvoice) {
    Editorstand z = rechnung(3, 17);
    z.Zeilen[16].mwst2 = true; // a ticked row without anything else prints "*"
    ASSERT_TRUE(AbschnittDrucken(z, Belegtyp::Rechnung, wahl(3)));

    // Three copies come from one opened document that is printed three times, not from three
    // documents.
    ASSERT_EQ(word().documents().size(), 1u);
    const WordDocument& d = word().documents()[0];
    EXPECT_EQ(d.path, programDir() + "Rechnungsvorlage.dot");
    // The slash of the number turns into a hyphen in the file name, which is prefix, number,
    // underscore and customer.
    EXPECT_EQ(d.savedAs, QStringList{rechnungen() + "RG0150-2026_Bäckerei Sonne.doc"});
    EXPECT_EQ(d.prints.size(), 3u); // the copies one after the other
    EXPECT_EQ(d.prints[0].printer, "Büro");
    EXPECT_EQ(d.field("Rechnungsnummer"), "0150/2026");
    // Belegart and Belegnummer are filled for the uniform template; the template for one kind gets
    // its own number field instead.
    EXPECT_FALSE(d.hasField("Belegart"));
    EXPECT_FALSE(d.hasField("Belegnummer"));
    // The field carries this fixed sentence here; the uniform invoice with delivery note 0042/2026
    // shows that number in the same field.
    EXPECT_EQ(d.field("LieferscheinNr"),
              "Liefer-/Leistungszeitpunkt entspricht dem Rechnungsdatum (wenn nicht gesondert angegeben)");
    EXPECT_EQ(d.field("KDName"), "Bäckerei Sonne");
    EXPECT_EQ(d.field("Ansprechpartner"), "Frau Sonne");
    EXPECT_EQ(d.field("Seitenangabe"), "Seite 1 von 1");
    EXPECT_EQ(d.field("Übertrag"), "");
    EXPECT_EQ(d.field("Übertragtext"), "");
    EXPECT_EQ(d.field("Gesamt"), "30,00");
    EXPECT_EQ(d.field("Mehrwertsteuer"), "19");
    EXPECT_EQ(d.field("Mehrwertsteuer2"), "7");
    // The amount is taken from the editor state and not worked out from the rows: the offer with
    // 35 rows below prints the same 35,70.
    EXPECT_EQ(d.field("Betrag"), "35,70");
    EXPECT_EQ(d.field("Zahlungsweise"), "Zahlbar sofort");
    EXPECT_EQ(d.field("G1"), "10,00");
    // The star in front of the amount marks a row at the second tax rate.
    EXPECT_EQ(d.field("G2"), "*10,00");
    EXPECT_EQ(d.field("B3"), "Artikel 3");
    // Rows without content are written as empty text, so no placeholder of the template remains on
    // the page.
    EXPECT_EQ(d.field("L4"), "");
    EXPECT_EQ(d.field("G17"), "*");
    EXPECT_TRUE(d.hasField("E17"));
    // Rows 1 to 17 have fields; an 18th would have no place in the template.
    EXPECT_FALSE(d.hasField("L18"));
    // The firm: body, headers and footers.
    EXPECT_EQ(d.field("Absenderadresse"), "Muster GmbH · Hauptstr. 1 · 12345 Musterstadt");
    EXPECT_EQ(d.headerField("FA1"), "Muster GmbH");
    EXPECT_EQ(d.footerField("FB1"), "Musterbank");
    EXPECT_EQ(d.footerField("FA6"), "");
    EXPECT_EQ(d.field("Steuernummer"), "Steuernummer: 123/456/78901");
    EXPECT_EQ(d.footerField("USTIDNR"), "UStIdNr: DE123456789");
    // The page is saved before it is printed, and the three copies share one "drucken..." line.
    EXPECT_EQ(z.status, QStringList({"Daten übernehmen", "Rechnung Seite 1 speichern...",
                                     "Rechnung Seite 1 drucken...", "Rechnung drucken - fertig!"}));
    // The fields in their order: header, the firm, rows, totals and texts.
    const auto& body = d.body;
    // The loop below indexes the first ten fields without a check, so the test must end here if
    // there are fewer.
    ASSERT_GE(body.size(), 10);
    QStringList anfang;
    for (int i = 0; i < 10; ++i)
        anfang << body[i].first;
    EXPECT_EQ(anfang, QStringList({"KDNr", "Anrede", "KDName", "Ansprechpartner", "Straße", "PLZ", "Wohnort",
                                   "Rechnungsnummer", "LieferscheinNr", "UnsereZeichen"}));
    EXPECT_EQ(body.back().first, "Text2");
    // The copies are printed while the document is open, and Word is quit after it has been
    // closed.
    EXPECT_EQ(word().ops().mid(word().ops().size() - 5),
              QStringList({"PrintDocument", "PrintDocument", "PrintDocument", "CloseDocument", "QuitWord"}));
}

TEST_F(PrintTest, ThreePagesCarryTheirTotals) {
    Editorstand z = rechnung(35, 51);
    // Index 20 is row 21, the fourth row of page 2, so its missing 10,00 shows in that page's
    // total.
    z.Zeilen[20].G = "kein Betrag"; // adds nothing
    z.Zeilen[33].G = "0,125";       // the sum is rounded half to even after each row
    // A text that no sum could yield shows where the last page's total comes from.
    z.Gesamt = "Gesamt aus dem Editor";
    ASSERT_TRUE(AbschnittDrucken(z, Belegtyp::Rechnung, wahl(1)));

    // long1 is the first page, long3 the last and long2 a page in between; a two-page invoice goes
    // from long1 straight to long3.
    EXPECT_EQ(vorlagen(), QStringList({"Rechnungsvorlage_long1.dot", "Rechnungsvorlage_long2.dot",
                                       "Rechnungsvorlage_long3.dot"}));
    EXPECT_EQ(gespeichert(),
              QStringList({"RG0150-2026_Bäckerei Sonne_Seite1.doc", "RG0150-2026_Bäckerei Sonne_Seite2.doc",
                           "RG0150-2026_Bäckerei Sonne_Seite3.doc"}));
    const auto& d = word().documents();
    EXPECT_EQ(d[0].field("Seitenangabe"), "Seite 1 von 3");
    EXPECT_EQ(d[0].field("Übertrag"), "");
    // Pages before the last print the running sum of their rows: 17 times 10,00 makes 170,00.
    EXPECT_EQ(d[0].field("Gesamt"), "170,00");
    EXPECT_EQ(d[1].field("Übertrag"), "170,00");
    EXPECT_EQ(d[1].field("Übertragtext"), "Übertrag:");
    EXPECT_EQ(d[1].field("L1"), "#0018"); // page 2 begins with row 18
    // The row keeps the amount as typed; the rounding touches the running sum alone.
    EXPECT_EQ(d[1].field("G17"), "0,125");
    // Page 2 holds rows 18 to 34. Fifteen of them add 10,00, row 21 adds nothing and row 34 adds
    // 0,125, so 170,00 becomes 320,125. Half to even gives 320,12, where rounding half up would
    // give 320,13.
    EXPECT_EQ(d[1].field("Gesamt"), "320,12");
    EXPECT_EQ(d[2].field("Übertrag"), "320,12");
    EXPECT_EQ(d[2].field("L1"), "#0035");
    EXPECT_EQ(d[2].field("L2"), "");
    // The last page copies Gesamt from the editor instead of printing the running sum.
    EXPECT_EQ(d[2].field("Gesamt"), "Gesamt aus dem Editor");
    EXPECT_EQ(d[2].field("Seitenangabe"), "Seite 3 von 3");
    EXPECT_EQ(z.status.last(), "Rechnung drucken - fertig!");
    EXPECT_TRUE(z.status.contains("Rechnung Seite 3 drucken..."));
}

// With Sortieren the whole page sequence is run once per copy, so two copies of two pages open
// four documents with one print each. Without it every page is opened once and printed twice
// before the next one.
TEST_F(PrintTest, CopiesOfSeveralPagesAsSetsOrPageByPage) {
    const struct {
        bool sortieren;
        int zeilen;
        QStringList vorlagen;
        int drucke; // per document
    } faelle[] = {
        {true,
         18,
         {"Rechnungsvorlage_long1.dot", "Rechnungsvorlage_long3.dot", "Rechnungsvorlage_long1.dot",
          "Rechnungsvorlage_long3.dot"},
         1},
        {false, 18, {"Rechnungsvorlage_long1.dot", "Rechnungsvorlage_long3.dot"}, 2},
        {true, 17, {"Rechnungsvorlage.dot"}, 2}, // one page: copies in a row whatever the setting
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.zeilen);
        // A fresh recorder per case keeps the template list and the index 3 below free of the
        // documents of the case before.
        word() = testsupport::RecordingWord();
        Belegwerk_Ctrl::Sortieren = f.sortieren;
        Editorstand z = rechnung(f.zeilen, 34);
        ASSERT_TRUE(AbschnittDrucken(z, Belegtyp::Rechnung, wahl(2)));
        EXPECT_EQ(vorlagen(), f.vorlagen);
        for (const auto& d : word().documents())
            EXPECT_EQ(int(d.prints.size()), f.drucke);
        // Every pass starts its carried total afresh.
        if (f.vorlagen.size() == 4u) {
            // Document 3 is page 2 of the second set. Its carried total is again the 17 rows of
            // page 1; a sum kept from the first set would make it larger.
            EXPECT_EQ(word().documents()[3].field("Übertrag"), "170,00");
        }
    }
}

// A delivery note takes its number from LieferscheinNr. With ohnePreise its unit prices, row
// amounts, carried total and sums are blank, while quantities and the tax rate stay.
TEST_F(PrintTest, ADeliveryNoteWithoutPrices) {
    Editorstand z = rechnung(20, 34);
    z.LieferscheinNr = "0042/2026";
    // The invoice number is still open here, and the checks below make sure that no invoice number
    // field is filled on a delivery note.
    z.ABRGNR = "----/2026";
    z.ohnePreise = true;
    ASSERT_TRUE(AbschnittDrucken(z, Belegtyp::Lieferschein, wahl(1)));
    ASSERT_EQ(word().documents().size(), 2u);
    for (const auto& d : word().documents()) {
        EXPECT_EQ(d.field("Lieferscheinnummer"), "0042/2026");
        EXPECT_FALSE(d.hasField("LieferscheinNr"));
        EXPECT_FALSE(d.hasField("Rechnungsnummer"));
        for (const char* leer :
             {"E1", "G1", "G2", "Übertrag", "Übertragtext", "Gesamt", "MWST", "MWST2", "Betrag"})
            EXPECT_EQ(d.field(leer), "") << leer;
        EXPECT_EQ(d.field("S1"), "1");
        // The rate is not treated as a price: it is printed although the tax amounts MWST and
        // MWST2 are blank.
        EXPECT_EQ(d.field("Mehrwertsteuer"), "19");
        EXPECT_EQ(d.field("Zahlungsweise"), "Lieferung frei Haus"); // from the settings, not the editor
        EXPECT_EQ(d.field("Text1"), "");
    }
    EXPECT_EQ(gespeichert(), QStringList({"LS0042-2026_Bäckerei Sonne_Seite1.doc",
                                          "LS0042-2026_Bäckerei Sonne_Seite2.doc"}));
    EXPECT_EQ(z.status.last(), "Lieferschein drucken - fertig!");

    // With prices the same delivery note shows its amounts.
    word() = testsupport::RecordingWord();
    // Only the switch changes and the state is otherwise reused, so the amounts seen afterwards
    // were held back by ohnePreise and not lost from the state.
    z.ohnePreise = false;
    ASSERT_TRUE(AbschnittDrucken(z, Belegtyp::Lieferschein, wahl(1)));
    EXPECT_EQ(word().documents()[0].field("G2"), "*10,00");
    // The carried total comes back with the prices: 17 rows of 10,00 on page 1.
    EXPECT_EQ(word().documents()[1].field("Übertrag"), "170,00");
}

// GesamtbetragDrucken off blanks the sums and the carried total on all three pages of an offer.
// Row amounts, tax rates and the payment text are still printed.
TEST_F(PrintTest, AnOfferWithoutItsTotals) {
    Editorstand z = rechnung(35, 51);
    z.art = 1;
    z.artText = "Angebot";
    z.ABRGNR = "0012/2026";
    z.GesamtbetragDrucken = false;
    ASSERT_TRUE(AbschnittDrucken(z, Belegtyp::Angebot, wahl(1)));
    ASSERT_EQ(word().documents().size(), 3u);
    for (const auto& d : word().documents()) {
        for (const char* leer : {"Übertrag", "Übertragtext", "Gesamt", "MWST", "MWST2", "Betrag"})
            EXPECT_EQ(d.field(leer), "") << leer;
        EXPECT_EQ(d.field("Angebotsnummer"), "0012/2026");
        EXPECT_EQ(d.field("Mehrwertsteuer2"), "7");
        EXPECT_EQ(d.field("Zahlungsweise"), "Zahlbar sofort");
    }
    // The single amounts stay visible, which sets this switch apart from ohnePreise on a delivery
    // note.
    EXPECT_EQ(word().documents()[0].field("G2"), "*10,00");
    // Offers are saved in a folder of their own with the prefix AB.
    EXPECT_EQ(word().documents()[0].savedAs,
              QStringList{angebote() + "AB0012-2026_Bäckerei Sonne_Seite1.doc"});
    EXPECT_EQ(z.status.last(), "Angebot drucken - fertig!");

    word() = testsupport::RecordingWord();
    // The same offer with the switch on gets both back: the carried total on page 2 and the final
    // amount on page 3.
    z.GesamtbetragDrucken = true;
    ASSERT_TRUE(AbschnittDrucken(z, Belegtyp::Angebot, wahl(1)));
    EXPECT_EQ(word().documents()[1].field("Übertrag"), "170,00");
    EXPECT_EQ(word().documents()[2].field("Betrag"), "35,70");
}

// With Einheitsbelege all four kinds use one template, so the page itself must name its kind and
// number. The delivery note shows LieferscheinNr as its number and the other three ABRGNR, and the
// reference to a delivery note appears on the invoice alone.
TEST_F(PrintTest, UniformTemplatesNameTheKind) {
    Belegwerk_Ctrl::Einheitsbelege = true;
    const struct {
        Belegtyp typ;
        const char* belegart;
        const char* nummer;
        const char* lieferscheinNr;
        const char* datei;
    } faelle[] = {
        {Belegtyp::Lieferschein, "Lieferschein", "0042/2026", "", "LS0042-2026_Bäckerei Sonne.doc"},
        {Belegtyp::Rechnung, "Rechnung", "0150/2026", "Lieferschein-Nr.: 0042/2026",
         "RG0150-2026_Bäckerei Sonne.doc"},
        {Belegtyp::Angebot, "Angebot", "0150/2026", "", "AB0150-2026_Bäckerei Sonne.doc"},
        {Belegtyp::Gutschrift, "Gutschrift", "0150/2026", "", "GS0150-2026_Bäckerei Sonne.doc"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.belegart);
        word() = testsupport::RecordingWord();
        Editorstand z = rechnung(3, 17);
        z.LieferscheinNr = "0042/2026";
        // Needed for the offer case, whose amount would otherwise be blank and fail the shared
        // check for 35,70.
        z.GesamtbetragDrucken = true;
        ASSERT_TRUE(AbschnittDrucken(z, f.typ, wahl(1)));
        const WordDocument& d = word().documents().at(0);
        EXPECT_EQ(QFileInfo(d.path).fileName(), "Belegvorlage.dot");
        // The kind is the first field filled, ahead of the customer fields that open a page from
        // the kind's own template.
        EXPECT_EQ(d.body.front().first, "Belegart");
        EXPECT_EQ(d.field("Belegart"), f.belegart);
        EXPECT_EQ(d.field("Belegnummer"), f.nummer);
        EXPECT_EQ(d.field("LieferscheinNr"), f.lieferscheinNr);
        EXPECT_FALSE(d.hasField("Rechnungsnummer"));
        EXPECT_EQ(QFileInfo(d.savedAs.value(0)).fileName(), f.datei);
        EXPECT_EQ(d.field("Betrag"), "35,70"); // a credit note's amounts as the editor holds them
    }
}

// Covers the substitutes for missing values: the customer name in place of a contact, and blanks
// in place of the firm's tax numbers.
TEST_F(PrintTest, AddressAndFirmFieldsWithEmptyValues) {
    Belegwerk_Ctrl::Steuernummer.clear();
    Belegwerk_Ctrl::UmsatzsteuerIdentNr.clear();
    Editorstand z = rechnung(1, 17);
    z.Ansprechpartner.clear();
    z.art = 2;
    z.artText = "Gutschrift";
    ASSERT_TRUE(AbschnittDrucken(z, Belegtyp::Gutschrift, wahl(1)));
    const WordDocument& d = word().documents().at(0);
    // Without a contact the customer name moves into the contact field and its own field stays
    // empty, so the name is not printed twice in the address.
    EXPECT_EQ(d.field("KDName"), "");
    EXPECT_EQ(d.field("Ansprechpartner"), "Bäckerei Sonne");
    EXPECT_EQ(d.field("Gutschriftnummer"), "0150/2026");
    EXPECT_FALSE(d.hasField("LieferscheinNr"));
    EXPECT_EQ(d.field("Steuernummer"), "");
    // An empty tax number becomes a single space in header and footer but an empty text in the
    // body. The VAT number is a space in the body as well.
    EXPECT_EQ(d.headerField("Steuernummer"), " ");
    EXPECT_EQ(d.footerField("Steuernummer"), " ");
    EXPECT_EQ(d.field("USTIDNR"), " ");
    EXPECT_EQ(d.headerField("USTIDNR"), " ");
    // The sender line belongs to the body. The header is known to have fields here, as the checks
    // above read two of them, so the loop does compare something.
    for (const auto& h : d.header)
        EXPECT_NE(h.first, "Absenderadresse");
    // Credit notes share the folder of the invoices and are told apart by the prefix GS.
    EXPECT_EQ(d.savedAs, QStringList{rechnungen() + "GS0150-2026_Bäckerei Sonne.doc"});
}

// Delivery note and credit note name themselves in the status and end the message with
// "Druckvorgang abgebrochen!"; invoice and offer share a general status and another last line.
TEST_F(PrintTest, ASaveFailureNamesTheKind) {
    const struct {
        Belegtyp typ;
        const char* letzteZeile;
        const char* status;
    } faelle[] = {
        {Belegtyp::Lieferschein, "Druckvorgang abgebrochen!",
         "Probleme beim Speichern des Lieferscheins! - Druckvorgang abgebrochen!"},
        {Belegtyp::Rechnung, "Druckvorgang wurde abgebrochen!",
         "Druckvorgang abgebrochen - Probleme beim Speichern!"},
        {Belegtyp::Angebot, "Druckvorgang wurde abgebrochen!",
         "Druckvorgang abgebrochen - Probleme beim Speichern!"},
        {Belegtyp::Gutschrift, "Druckvorgang abgebrochen!",
         "Probleme beim Speichern der Gutschrift! - Druckvorgang abgebrochen!"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.status);
        word() = testsupport::RecordingWord();
        // The failure is set on the new recorder, so it has to follow the replacement above.
        word().setSaveResult(false);
        // Boxes of the case before are dropped, so box 0 below is the one this case raised.
        dialogs().clear();
        Editorstand z = rechnung(3, 17);
        z.LieferscheinNr = "0042/2026";
        dialogs().expectMsgBox(
            "Fehler beim Versuch zu speichern!\nBitte überprüfen Sie die Pfade für Angebote / "
            "Rechnungen unter Einstellungen!\nEventuell können auch Sonderzeichen beim "
            "Kundenname diesen Fehler verursachen!\nWeitere Fehlerquelle könnte eine zu alte / "
            "neue Microsoft-Word Version sein.\n" +
            QString(f.letzteZeile));
        EXPECT_FALSE(AbschnittDrucken(z, f.typ, wahl(2)));
        // Other tests here expect a message by its beginning alone, so a match does not pin the
        // end; this check makes the kind's own line the last one.
        EXPECT_TRUE(dialogs().boxes().at(0).text.endsWith(f.letzteZeile));
        EXPECT_EQ(z.status.last(), f.status);
        // Saving comes before printing, so a page that could not be saved is not printed, whatever
        // number of copies was asked for.
        EXPECT_EQ(word().count("PrintDocument"), 0);
    }
}

// An undisturbed run would make four prints, two pages times two copies. The first failure must
// end both the copy loop and the page loop.
TEST_F(PrintTest, APrintFailureStopsTheRunWithItsReason) {
    Belegwerk_Ctrl::Sortieren = false;
    Editorstand z = rechnung(18, 34); // two pages, two copies each
    word().setPrintResult(false);
    dialogs().expectMsgBox(
        "Der Beleg konnte nicht gedruckt werden!\nDrucken fehlgeschlagen: lp: Drucker nicht "
        "erreichbar\nDruckvorgang abgebrochen!");
    EXPECT_FALSE(AbschnittDrucken(z, Belegtyp::Rechnung, wahl(2)));
    EXPECT_EQ(z.status.last(), "Probleme beim Drucken aufgetreten! - Druckvorgang abgebrochen!");
    // The run must not report completion on any status line, not just on the last one.
    for (const QString& s : z.status)
        EXPECT_FALSE(s.contains("fertig")) << s.toStdString();
    // No second copy, no second page; the control is closed and quit.
    EXPECT_EQ(word().count("PrintDocument"), 1);
    EXPECT_EQ(word().count("OpenDocument"), 1);
    // Word is closed down on the failure path too; otherwise the document would stay open after
    // the message.
    EXPECT_EQ(word().ops().mid(word().ops().size() - 2), (QStringList{"CloseDocument", "QuitWord"}));
}

// The customer name and the number both become part of the file name. Path separators or ".." in
// the name, and a number with a path in it, are answered with the save error.
TEST_F(PrintTest, APageIsNeverSavedOutsideItsFolder) {
    for (const char* name : {"../../etc/x", "a\\b", ".."}) {
        SCOPED_TRACE(name);
        word() = testsupport::RecordingWord();
        dialogs().clear();
        Editorstand z = rechnung(3, 17);
        z.KDName = name;
        dialogs().expectMsgBox("Fehler beim Versuch zu speichern!");
        EXPECT_FALSE(AbschnittDrucken(z, Belegtyp::Rechnung, wahl(1)));
        // The refusal comes before Word is asked to save, so the recorder sees no save call at
        // all.
        EXPECT_EQ(word().count("SaveDocumentAs"), 0);
        EXPECT_EQ(word().count("PrintDocument"), 0);
    }
    word() = testsupport::RecordingWord();
    Editorstand z = rechnung(3, 17);
    // The usual slash of a number is turned into a hyphen, but a number that starts with "../" is
    // refused like such a name.
    z.ABRGNR = "../1/2026";
    dialogs().expectMsgBox("Fehler beim Versuch zu speichern!");
    EXPECT_FALSE(AbschnittDrucken(z, Belegtyp::Rechnung, wahl(1)));
    EXPECT_EQ(word().count("SaveDocumentAs"), 0);
}

TEST_F(PrintTest, EveryPagePrintedIntoAPdfFileGetsItsOwnFile) {
    // The first print keeps the chosen name. Later ones put an underscore and the running number
    // in front of the extension, or at the end if there is none.
    EXPECT_EQ(pdfDateiNummer("/tmp/Beleg.pdf", 1), "/tmp/Beleg.pdf");
    EXPECT_EQ(pdfDateiNummer("/tmp/Beleg.pdf", 3), "/tmp/Beleg_3.pdf");
    EXPECT_EQ(pdfDateiNummer("/tmp/Beleg", 2), "/tmp/Beleg_2");

    // Without sorting the four files are page 1 twice and then page 2 twice, so Rechnung_3.pdf is
    // the first copy of page 2.
    Belegwerk_Ctrl::Sortieren = false;
    Editorstand z = rechnung(18, 34); // two pages
    platform::PrintChoice c = wahl(2);
    c.printer.clear();
    c.pdfFile = dataDir() + "Rechnung.pdf";
    // The counter belongs to the caller and counts prints, not pages: it ends at 4, the number in
    // the last file name.
    int zaehler = 0;
    ASSERT_TRUE(AbschnittDrucken(z, Belegtyp::Rechnung, c, &zaehler));
    QStringList ziele;
    for (const auto& d : word().documents())
        for (const auto& p : d.prints)
            ziele << QFileInfo(p.pdfFile).fileName();
    EXPECT_EQ(ziele, (QStringList{"Rechnung.pdf", "Rechnung_2.pdf", "Rechnung_3.pdf", "Rechnung_4.pdf"}));
    EXPECT_EQ(zaehler, 4);
}

// An invoice printed under the number of one that a backup played back voided (printed for
// another customer, its files left): the files the program wrote for that number go before the
// new pages are saved, whatever customer they name. The voided one's delivery note, other numbers
// and kinds, and the files a person put beside them stay, whatever their names. The preview's
// reprint then prints the new invoice with the person's files beside it.
TEST_F(PrintTest, ANumbersEarlierFilesGoBeforeItsNewPagesAreSaved) {
    // Ownership passes to the platform layer, so w is taken first; it stays usable as long as this
    // Word remains installed.
    auto eigenes = std::make_unique<DateienWord>();
    DateienWord& w = *eigenes;
    platform::setWord(std::move(eigenes));
    // Eighteen rows give two pages, so this customer leaves two files, _Seite1 and _Seite2.
    Editorstand alpha = rechnung(18, 34);
    alpha.ABRGNR = "0501/2026";
    alpha.KDName = "Alpha";
    ASSERT_TRUE(AbschnittDrucken(alpha, Belegtyp::Rechnung, wahl(1)));
    // Each name misses the program's own pattern for this invoice in one point: another kind,
    // another year, another extension, or words before or after the name.
    const QStringList bleiben{"LS0401-2026_Alpha.doc",
                              "GS0501-2026_Alpha.doc",
                              "RG0501-2025_Alpha.doc",
                              "RG0501-2026_Alpha.docx",
                              "Kopie RG0501-2026_Alpha.doc",
                              "RG0501-2026_Alpha (Kopie).doc",
                              "RG0501-2026_Alpha_Seite1 - Kopie.doc"};
    for (const QString& name : bleiben)
        writeText(rechnungen() + name, "alt");

    // Same number, other customer, one page: the new file name matches neither of the old ones, so
    // nothing is simply overwritten.
    Editorstand z = rechnung(3, 17);
    z.ABRGNR = "0501/2026";
    z.KDName = "Beta";
    ASSERT_TRUE(AbschnittDrucken(z, Belegtyp::Rechnung, wahl(1)));
    for (const QString& name : QStringList{"RG0501-2026_Alpha_Seite1.doc", "RG0501-2026_Alpha_Seite2.doc"})
        EXPECT_FALSE(QFile::exists(rechnungen() + name)) << name.toStdString();
    // "neu" is what DateienWord leaves in a file it saves, while the files laid out by hand hold
    // "alt".
    EXPECT_EQ(readText(rechnungen() + "RG0501-2026_Beta.doc"), "neu");
    for (const QString& name : bleiben)
        EXPECT_EQ(readText(rechnungen() + name), "alt") << name.toStdString();
    // Belegdateien lists the program's own files for the number and leaves out the copies with
    // added words, although they begin with the same number.
    EXPECT_EQ(Belegdateien(Belegtyp::Rechnung, "0501/2026"),
              QStringList{QFileInfo(rechnungen() + "RG0501-2026_Beta.doc").absoluteFilePath()});

    writeLines(tabelle(Belegtyp::Rechnung),
               {belegdatensatzSchreiben(z.satz(Belegtyp::Rechnung, z.ABRGNR), Belegtyp::Rechnung).zeile});
    // Marks where the reprint begins, as the same recorder already holds the documents of both
    // prints.
    const size_t vorher = w.documents().size();
    EXPECT_EQ(suche::belegNachdrucken(
                  "RG0501-2026", false, [] { return wahl(1); }, [](const QString&) {}),
              suche::Nachdrucklage::Gedruckt);
    QStringList gedruckt;
    for (size_t i = vorher; i < w.documents().size(); ++i)
        gedruckt << QFileInfo(w.documents()[i].path).fileName();
    // The reprint opens the saved files, not templates. It takes the .doc files whose names begin
    // with the number, the person's copies among them; the .docx and the one beginning with
    // "Kopie" are left out.
    EXPECT_EQ(gedruckt, QStringList({"RG0501-2026_Alpha (Kopie).doc", "RG0501-2026_Alpha_Seite1 - Kopie.doc",
                                     "RG0501-2026_Beta.doc"}));
}

// Every kind's print removes the files the program wrote for its number in its own folder first.
TEST_F(PrintTest, EveryKindRemovesItsNumbersEarlierFiles) {
    const struct {
        Belegtyp typ;
        QString alt, neu;
    } faelle[] = {
        {Belegtyp::Lieferschein, "LS0401-2026_Alpha.doc", "LS0401-2026_Beta.doc"},
        {Belegtyp::Rechnung, "RG0501-2026_Alpha.doc", "RG0501-2026_Beta.doc"},
        {Belegtyp::Angebot, "AB0501-2026_Alpha.doc", "AB0501-2026_Beta.doc"},
        {Belegtyp::Gutschrift, "GS0501-2026_Alpha.doc", "GS0501-2026_Beta.doc"},
    };
    platform::setWord(std::make_unique<DateienWord>());
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.alt.toStdString());
        const QString ordner = Belegordner(f.typ);
        Editorstand z = rechnung(3, 17);
        z.ABRGNR = "0501/2026";
        // Both numbers are set for every kind; Drucknummer picks 0401/2026 for the delivery note
        // and 0501/2026 for the others, as the expected names show.
        z.LieferscheinNr = "0401/2026";
        z.KDName = "Alpha";
        ASSERT_TRUE(AbschnittDrucken(z, f.typ, wahl(1)));
        // Without this check the later one could pass merely because the first print had left no
        // file.
        ASSERT_TRUE(QFile::exists(ordner + f.alt));
        z.KDName = "Beta";
        ASSERT_TRUE(AbschnittDrucken(z, f.typ, wahl(1)));
        EXPECT_FALSE(QFile::exists(ordner + f.alt));
        // Invoices and credit notes lie in the same folder, so the list must hold the new file of
        // this kind and nothing else.
        EXPECT_EQ(Belegdateien(f.typ, Drucknummer(f.typ, z)),
                  QStringList{QFileInfo(ordner + f.neu).absoluteFilePath()});
    }
}

// Files of a number printed before the program kept a register are its own only under the exact
// names the stored document's customer gives: those go, a voided customer's file and a person's
// copy stay (nothing tells them from a person's).
TEST_F(PrintTest, FilesWithoutARegisterGoOnlyUnderTheStoredCustomersNames) {
    // These are the names a one-page and a two-page print for Beta would get. They are written by
    // the test, so no earlier print has registered them.
    const QStringList eigene{"RG0501-2026_Beta.doc", "RG0501-2026_Beta_Seite1.doc",
                             "RG0501-2026_Beta_Seite2.doc"};
    const QStringList bleiben{"RG0501-2026_Alpha.doc", "RG0501-2026_Beta (Kopie).doc",
                              "RG0501-2026_Beta_Seite3 - Kopie.doc"};
    for (const QString& name : eigene + bleiben)
        writeText(rechnungen() + name, "alt");
    platform::setWord(std::make_unique<DateienWord>());
    Editorstand z = rechnung(3, 17);
    z.ABRGNR = "0501/2026";
    z.KDName = "Beta";
    ASSERT_TRUE(AbschnittDrucken(z, Belegtyp::Rechnung, wahl(1)));
    EXPECT_EQ(readText(rechnungen() + "RG0501-2026_Beta.doc"), "neu");
    // The new invoice has one page and saves nothing under the _Seite names, so these files can
    // only have gone by removal, not by being overwritten.
    EXPECT_FALSE(QFile::exists(rechnungen() + "RG0501-2026_Beta_Seite1.doc"));
    EXPECT_FALSE(QFile::exists(rechnungen() + "RG0501-2026_Beta_Seite2.doc"));
    for (const QString& name : bleiben)
        EXPECT_EQ(readText(rechnungen() + name), "alt") << name.toStdString();
}

// A file the program wrote for the number that cannot be removed stops the print before any page
// is saved (the preview would print it with the new one), with a message naming it.
TEST_F(PrintTest, AnEarlierFileThatCannotBeRemovedStopsThePrint) {
    // Refuses to remove the one file of the earlier customer and passes other paths on to the real
    // implementation.
    struct Haelt : platform::Datentraeger {
        bool entfernen(const QString& pfad) override {
            return !pfad.endsWith("_Alpha.doc") && platform::Datentraeger::entfernen(pfad);
        }
    };
    platform::setWord(std::make_unique<DateienWord>());
    Editorstand z = rechnung(3, 17);
    z.ABRGNR = "0501/2026";
    z.KDName = "Alpha";
    // The first print runs with the normal disk layer, so the Alpha file is one the program itself
    // wrote for this number.
    ASSERT_TRUE(AbschnittDrucken(z, Belegtyp::Rechnung, wahl(1)));
    // A second DateienWord starts its counts at zero; the save made for Alpha would otherwise
    // spoil the check for no saves.
    auto eigenes = std::make_unique<DateienWord>();
    DateienWord& w = *eigenes;
    platform::setWord(std::move(eigenes));
    platform::setDatentraeger(std::make_unique<Haelt>());
    z.KDName = "Beta";
    z.status.clear();
    dialogs().expectMsgBox("Die Belegdatei " +
                           QDir::toNativeSeparators(rechnungen() + "RG0501-2026_Alpha.doc") +
                           " konnte nicht entfernt werden.");
    // The result is kept until the disk layer has been put back, so that no failing assertion can
    // leave the test with Haelt still installed.
    const bool gedruckt = AbschnittDrucken(z, Belegtyp::Rechnung, wahl(1));
    platform::setDatentraeger(nullptr);
    EXPECT_FALSE(gedruckt);
    EXPECT_EQ(dialogs().pending(), 0);
    // Calling back() on an empty list is undefined, so the test stops here if no message was
    // shown.
    ASSERT_FALSE(dialogs().boxes().empty());
    EXPECT_TRUE(dialogs().boxes().back().text.endsWith("Druckvorgang abgebrochen!"));
    EXPECT_EQ(w.count("SaveDocumentAs"), 0);
    // For the status line, a file that cannot be removed counts as a failed save.
    EXPECT_EQ(z.status.last(), Speicherfehlerstatus(Belegtyp::Rechnung));
}
