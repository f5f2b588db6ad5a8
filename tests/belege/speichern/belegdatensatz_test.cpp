// The record of a stored document, the row count and the next number of a kind.
#include "belege/speichern/belegdatensatz.h"
#include "platform/textfile.h"
#include "support/beispieldaten.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace belege;

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the global namespace,
// where QString is declared. Inside the unnamed namespace below it would not be found, and a
// failed comparison would not show the text in this form.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The sample invoice as the record of a kind.
Belegdatensatz satz(Belegtyp typ) {
    // The content comes from the sample invoice whatever typ is, so records of two kinds differ by
    // kind alone and can share the expected text below.
    return beispiel::belegdatensatz(beispiel::rechnung(), typ);
}

// Eleven fields that come before the kind. Fields are parted by ',' with its quotes, so the record
// opens with a quote.
const char* kKopf = "'2','0150/2026','15.06.2026','00100','Huber AG','Anna Huber','Hauptstr. 1','94032',"
                    "'Passau','MM','Bestellung 12',";
// The fields after the kind: two flags, two rows of seven fields, then the totals and texts. The
// amounts fit together: 20,00 at 19% gives 3,80, 10,00 at 7% gives 0,70, and with the net 30,00
// that makes 34,50. The 0 or 1 closing a row is its mwst2 flag.
const char* kZeilen =
    "'Falsch','Wahr','#01001','ABC00001','2','Kabel','10,00','20,00','0','','','1',"
    "'Fachbuch Elektroinstallation','10,00','10,00','1','','30,00','3,80','0,70','34,50','Zahlbar sofort',"
    "'Vielen Dank für Ihren Auftrag','',";

} // namespace

// Pins the stored format byte for byte, then reads the same line back. A change in field order or
// count fails here before it can make stored tables unreadable.
TEST(Belegdatensatz, OneGoldenLinePerKind) {
    const struct {
        Belegtyp typ;
        QString belegart;
        // What follows the shared fields. An invoice puts its delivery note number before the
        // salutation; the last field has no closing quote in any kind.
        QString ende;
    } faelle[] = {
        {Belegtyp::Lieferschein, "Lieferschein", "'Firma"},
        {Belegtyp::Rechnung, "Rechnung", "'0042/2026','Firma"},
        {Belegtyp::Angebot, "Angebot", "'Firma"},
        {Belegtyp::Gutschrift, "Gutschrift", "'Firma"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.belegart.toStdString());
        const Satzzeile z = belegdatensatzSchreiben(satz(f.typ), f.typ);
        ASSERT_TRUE(z.ok()) << z.fehler.toStdString();
        EXPECT_EQ(z.zeile,
                  QString::fromUtf8(kKopf) + "'" + f.belegart + "'," + QString::fromUtf8(kZeilen) + f.ende);
        // 23+7N fields, one more for an invoice.
        EXPECT_EQ(z.zeile.count("','") + 1, 23 + 7 * 2 + (f.typ == Belegtyp::Rechnung ? 1 : 0));

        // The reader is given the kind as well, because the line's field count depends on it.
        const auto gelesen = belegdatensatzLesen(z.zeile, f.typ);
        ASSERT_TRUE(gelesen.has_value());
        EXPECT_EQ(gelesen->Belegart, f.belegart);
        EXPECT_EQ(gelesen->Zeilen.size(), 2u);
        EXPECT_EQ(gelesen->Zeilen[1].B, "Fachbuch Elektroinstallation");
        EXPECT_TRUE(gelesen->Zeilen[1].mwst2);
        EXPECT_FALSE(gelesen->Zeilen[0].mwst2);
        EXPECT_TRUE(gelesen->Netto);
        EXPECT_FALSE(gelesen->Brutto);
        EXPECT_EQ(gelesen->Betrag, "34,50");
        EXPECT_EQ(gelesen->Anrede, "Firma");
        // Kinds without the extra field must leave the number empty and not pick up a neighbouring
        // field.
        EXPECT_EQ(gelesen->LieferscheinNr, f.typ == Belegtyp::Rechnung ? "0042/2026" : "");
    }
}

TEST(Belegdatensatz, EverySampleDocumentComesBackFromItsTable) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    // The table name is appended directly to the path, so the slash has to be part of it.
    const QString pfad = ordner.path() + "/";
    const struct {
        Belegtyp typ;
        Beleg beleg;
    } faelle[] = {
        {Belegtyp::Rechnung, beispiel::rechnung()},
        {Belegtyp::Angebot, beispiel::angebot()},
        {Belegtyp::Lieferschein, beispiel::lieferschein()},
        {Belegtyp::Gutschrift, beispiel::gutschrift()},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(typdaten(f.typ).name.toStdString());
        const Belegdatensatz satz = beispiel::belegdatensatz(f.beleg, f.typ);
        beispiel::tabelleSchreiben(pfad, f.typ, {satz});
        const auto text = platform::readTextFile(pfad + typdaten(f.typ).tabelle);
        ASSERT_TRUE(text.ok());
        const QStringList zeilen = platform::splitCrLf(text.text);
        ASSERT_EQ(zeilen.size(), 2); // the record and the piece after its CR LF
        const auto gelesen = belegdatensatzLesen(zeilen[0], f.typ);
        ASSERT_TRUE(gelesen);
        // Kind entry, its text and the VAT captions are the editor's, not stored.
        Belegdatensatz soll = satz;
        // These four are set back to what a fresh record holds, so that the comparison below can
        // cover the whole record at once.
        soll.art = Beleg{}.art;
        soll.artText.clear();
        soll.Label28.clear();
        soll.Label29.clear();
        EXPECT_TRUE(*gelesen == soll);
        EXPECT_EQ(gelesen->Belegart, typdaten(f.typ).name);
    }
}

// Three kinds of break go in: CR LF, a lone LF and the Unicode paragraph separator. Each becomes
// one mark, a CR LF pair too, and each mark comes back as CR LF, so the original kind of break is
// not kept.
TEST(Belegdatensatz, LineBreaksAreStoredAsMarksAndComeBack) {
    Belegdatensatz s = satz(Belegtyp::Angebot);
    s.Text1 = "Danke\r\nfür Ihren\nAuftrag";
    s.Zahlungsweise = QString("14 Tage") + QChar(QChar::ParagraphSeparator) + "netto";
    s.KDName = "Huber\nAG"; // a single-line field keeps its line
    const Satzzeile z = belegdatensatzSchreiben(s, Belegtyp::Angebot);
    ASSERT_TRUE(z.ok());
    // A table is split into records at its line breaks, so a raw break inside a field would tear
    // the record in two.
    EXPECT_FALSE(z.zeile.contains('\n'));
    EXPECT_TRUE(z.zeile.contains("'Danke*__*für Ihren*__*Auftrag'"));
    EXPECT_TRUE(z.zeile.contains("'14 Tage*__*netto'"));
    EXPECT_TRUE(z.zeile.contains("'Huber AG'"));
    const auto gelesen = belegdatensatzLesen(z.zeile, Belegtyp::Angebot);
    ASSERT_TRUE(gelesen);
    EXPECT_EQ(gelesen->Text1, "Danke\r\nfür Ihren\r\nAuftrag");
    EXPECT_EQ(gelesen->Zahlungsweise, "14 Tage\r\nnetto");
}

TEST(Belegdatensatz, AFieldHoldingTheSeparatorIsRefusedByName) {
    Belegdatensatz s = satz(Belegtyp::Rechnung);
    // Once stored, this text would read as two fields and shift all that follow. The writer
    // refuses it, hands back no line, and names the field with its row counted from 1, so index 1
    // is Position 2.
    s.Zeilen[1].B = "Buch','Heft";
    const Satzzeile z = belegdatensatzSchreiben(s, Belegtyp::Rechnung);
    EXPECT_FALSE(z.ok());
    EXPECT_TRUE(z.zeile.isEmpty());
    EXPECT_TRUE(z.fehler.contains("Beschreibung (Position 2)")) << z.fehler.toStdString();
}

TEST(Belegdatensatz, OtherLinesAreNoRecords) {
    for (const char* zeile :
         {"'short','0100/2008','02.01.2008 ','','Datenbank Nummernupdate - Belegwerk-System",
          "'short','0151/2008','Temp','01.03.2008','Kunde",
          "'large','0077/2006','01.01.2006','1','2','3','4','5','6','7','8','9','10','11'", "",
          "'2','0150/2026','zu wenige Felder"}) {
        EXPECT_FALSE(belegdatensatzLesen(QString::fromUtf8(zeile), Belegtyp::Angebot)) << zeile;
    }
    // An invoice has one field more: an invoice line is no offer record and the other way round.
    const QString rechnung = beispiel::zeile(satz(Belegtyp::Rechnung), Belegtyp::Rechnung);
    // With N rows an offer has 23+7N fields and an invoice 24+7N. These counts never meet for any
    // N, so the two cannot be confused: the 38 fields here would leave 15 for an offer's rows, no
    // multiple of 7.
    EXPECT_FALSE(belegdatensatzLesen(rechnung, Belegtyp::Angebot));
    EXPECT_TRUE(belegdatensatzLesen(rechnung, Belegtyp::Rechnung));

    EXPECT_TRUE(
        istNummernsatz("'short','0100/2008','02.01.2008 ','','Datenbank Nummernupdate - Belegwerk-System"));
    // The word Datenbank in the last field, here in a customer's place, does not make a
    // reservation a number record.
    EXPECT_FALSE(istNummernsatz("'short','0151/2008','Temp','01.03.2008','Datenbank"));
    EXPECT_TRUE(istReservierung("'short','0151/2008','Entwurf','01.03.2008','Kunde"));
    EXPECT_FALSE(istReservierung("'short','0151/2008','temp','01.03.2008','Kunde")); // case counts
    EXPECT_EQ(nummernreservierung("0151/2008", "Temp", "01.03.2008", "Bäckerei Sonne").zeile,
              "'short','0151/2008','Temp','01.03.2008','Bäckerei Sonne");
    // A customer name holding the separator is refused here just as in a full record.
    EXPECT_FALSE(nummernreservierung("0151/2008", "Temp", "01.03.2008", "A','B").ok());
}

TEST(Belegdatensatz, ZeilenzahlCountsToTheLastUsedRow) {
    std::vector<Zeileninhalt> zeilen(34);
    EXPECT_EQ(Zeilenzahl(zeilen), 34); // nothing used: every row
    zeilen[4].mwst2 = true;            // the flag alone does not count
    EXPECT_EQ(Zeilenzahl(zeilen), 34);
    zeilen[0].S = "1";
    zeilen[1].B = "x";
    EXPECT_EQ(Zeilenzahl(zeilen), 2);
    // Index 4 is the fifth row, so the result is 5: the empty rows at index 2 and 3 count because
    // a used one follows them.
    zeilen[4].G = "1,00";
    EXPECT_EQ(Zeilenzahl(zeilen), 5);

    // A page takes 17 rows and a started page counts in full: 34 rows fill two pages, the 35th
    // opens a third.
    const struct { int n, seiten; } seiten[] = {{1, 1}, {17, 1}, {18, 2}, {34, 2}, {35, 3}, {51, 3}, {52, 4}};
    for (const auto& s : seiten)
        EXPECT_EQ(Seitenzahl(s.n), s.seiten) << s.n;
}

// The counter is the first four digits of the second field plus one, while the year comes from the
// date passed in. So 0077/2006 on 02.02.2026 gives 0078/2026: a new year does not restart the
// count.
TEST(Belegdatensatz, NextNumberFromTheFirstLine) {
    const struct {
        const char* ersteZeile;
        const char* datum;
        // After 9999 the four digits are used up and the result is Erschoepft, with no wrap to
        // 0000. A malformed number gives Ungueltig and an empty or absent one KeineNummer; in
        // these cases nummer stays empty.
        Nummernlage lage;
        const char* nummer;
    } faelle[] = {
        {"'short','0100/2008','02.01.2008 ','','Datenbank Nummernupdate - Belegwerk-System", "15.03.2008",
         Nummernlage::Ok, "0101/2008"},
        {"'short','0151/2008','Temp','01.03.2008','Kunde", "15.03.2008", Nummernlage::Ok, "0152/2008"},
        {"'3','0150/2007','10.01.2008','1','Bäckerei, Sonne','x", "10.01.2008", Nummernlage::Ok, "0151/2008"},
        {"'large','0077/2006','01.01.2006','1','x", "02.02.2026", Nummernlage::Ok, "0078/2026"},
        {"'short','0099/2026','Entwurf','01.03.2026','K", "01.03.2026", Nummernlage::Ok, "0100/2026"},
        {"'short','9998/2026','Temp','01.03.2026','K", "01.03.2026", Nummernlage::Ok, "9999/2026"},
        {"'short','9999/2026','Temp','01.03.2026','K", "01.03.2026", Nummernlage::Erschoepft, ""},
        {"'short','12/2026','Temp','01.03.2026','K", "01.03.2026", Nummernlage::Ungueltig, ""},
        {"'short','abcd/2026','Temp','01.03.2026','K", "01.03.2026", Nummernlage::Ungueltig, ""},
        {"'5','','15.06.2026'", "15.06.2026", Nummernlage::KeineNummer, ""},
        {"", "15.06.2026", Nummernlage::KeineNummer, ""},
    };
    for (const auto& f : faelle) {
        // The rule is the same for all four kinds, so each line is tried with each of them.
        for (Belegtyp typ :
             {Belegtyp::Lieferschein, Belegtyp::Rechnung, Belegtyp::Angebot, Belegtyp::Gutschrift}) {
            SCOPED_TRACE(std::string(f.ersteZeile) + " / " + typdaten(typ).name.toStdString());
            const NaechsteNummer n = naechsteNummer(typ, QString::fromUtf8(f.ersteZeile), f.datum);
            EXPECT_EQ(n.lage, f.lage);
            EXPECT_EQ(n.nummer, QString::fromUtf8(f.nummer));
        }
    }
    // With no counter the digits become 0000, and the year is still taken from the date.
    EXPECT_EQ(belegnummer("", "15.06.2026"), "0000/2026");
}

TEST(Belegdatensatz, ADocumentNumberForAFileName) {
    // Only the shape counts: four digits, a slash, four digits. The year's range is not checked,
    // so 9999/9999 passes.
    for (const char* gut : {"0150/2007", "0000/2026", "9999/9999"})
        EXPECT_TRUE(istBelegnummer(gut)) << gut;
    // The question marks are escaped because two of them before a slash form a trigraph. The
    // full-width digits and trailing line breaks guard against a loose pattern: a Unicode-aware
    // digit class would take the former, and an end anchor that allows a final newline the latter.
    // The form with a hyphen, as used in file names, is no number either.
    for (const char* schlecht : {"\?\?\?\?/2026", "----/2026", "/2026", "0150-2007", "150/2007", "0150/2007 ",
                                 "../../x", "01a0/2007", "０１５０/2007", "0150/2007\n", "0150/2007\r\n"})
        EXPECT_FALSE(istBelegnummer(QString::fromUtf8(schlecht))) << schlecht;
}
