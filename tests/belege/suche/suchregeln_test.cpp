// The rules of the document search: matching lines, result rows, previews of both record
// layouts and of drafts, the record the editor takes up, the list by period and the reprint.
#include "belege/editor/entwurf.h"
#include "belege/suche/belegliste.h"
#include "belege/suche/belegsuche.h"
#include "belege/suche/nachdruck.h"
#include "belege/suche/vorschau.h"
#include "belege/suche/wiederoeffnen.h"
#include "common/belegwerk_ctrl.h"
#include "support/beispieldaten.h"
#include "support/fixture.h"
#include "support/recording_word.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace belege::suche;
using belege::Belegtyp;
namespace bsp = beispiel;

namespace {

// Line break in the expected preview texts; the old draft text and the raw table further down are
// built with it too.
const QString kNl = "\r\n";

// A current-layout record with `n` rows whose field k holds the values given.
QString satz(int n, const QMap<int, QString>& werte, int extra = 0) {
    // Works on a copy because field 1 must hold the row count, whatever the caller passed for it.
    QMap<int, QString> w = werte;
    // QMap::insert replaces an existing entry, so field 1 cannot be emptied through `werte`; a
    // test that needs it empty has to change the finished record.
    w.insert(1, QString::number(n));
    QString z;
    // Fields 15 to 14 + 7n are the rows, seven fields each, and the closing fields move with n:
    // net amount at 16 + 7n, total at 19 + 7n. With n = 3 these are fields 37 and 40 of 44. Fields
    // without a value come out empty, so the positions hold, and no quote closes the record.
    for (int k = 1; k <= 23 + 7 * n + extra; ++k)
        z += (k == 1 ? "'" : "','") + w.value(k);
    return z;
}

// An old-layout record ("short" or "large").
QString altsatz(const QString& art, const QMap<int, QString>& werte) {
    // Every row takes four fields from field 15 on, so the net amount stands at 15 + 4r and the
    // total two fields later: 63 and 65 with 12 rows, 83 and 85 with 17. The last field, 69 or 89,
    // holds the delivery-note number.
    const int r = art == "short" ? 12 : 17;
    QString z = "'" + art;
    // Starts at 2 because the layout word is already field 1; a value given for key 1 has no
    // effect.
    for (int k = 2; k <= 21 + 4 * r; ++k)
        z += "','" + werte.value(k);
    return z;
}

// Begins with 'short' like an old-layout document, so field 1 alone cannot tell the two apart.
// Several tests give a real document the same number 0150/2026 to prove that this entry is passed
// over.
const QString kNummernsatz =
    "'short','0150/2026','01.01.2026','','Datenbank Nummernupdate - Belegwerk-System";

} // namespace

// Both search terms must match, and an empty term matches every record. The number is found
// anywhere within the field: "15" hits 0150/2007, 0015/2008 and 1500/2009 alike. Hits keep the
// order of the lines, and the empty line gives none.
TEST(BelegsucheTest, ZeilenPassenNachNummerUndText) {
    const QStringList zeilen{
        satz(1, {{2, "0150/2007"}, {5, "Huber AG"}, {7, "Weg 1"}}),
        satz(1, {{2, "0015/2008"}, {5, "maier kg"}}),
        satz(1, {{2, "1500/2009"}, {5, "Ziegler"}}),
        kNummernsatz,
        "'short','0151/2026','Temp','15.06.2026','Reserviert",
        "",
    };
    struct Fall {
        QString nummer, text;
        QStringList erwartet;
    };
    // The last case searches for the field separator itself. It is part of no field value, so
    // finding all five records shows that the text is looked up in the whole line, not field by
    // field.
    const std::vector<Fall> faelle{
        {"", "", {"0150/2007", "0015/2008", "1500/2009", "0150/2026", "0151/2026"}},
        {"15", "", {"0150/2007", "0015/2008", "1500/2009", "0150/2026", "0151/2026"}},
        {"2007", "", {"0150/2007"}},
        {"", "MAIER", {"0015/2008"}},
        {"", "Huber", {"0150/2007"}},
        {"15", "ziegler", {"1500/2009"}},
        {"0150", "maier", {}},
        {"", "','", {"0150/2007", "0015/2008", "1500/2009", "0150/2026", "0151/2026"}},
    };
    for (const Fall& f : faelle) {
        QStringList nummern;
        for (const auto& t : belegeSuchen(zeilen, f.nummer, f.text))
            nummern << t.nummer;
        // The two search terms are printed on failure, as the loop would otherwise not tell which
        // case broke.
        EXPECT_EQ(nummern, f.erwartet) << f.nummer.toStdString() << " / " << f.text.toStdString();
    }
}

TEST(BelegsucheTest, BetragUndArtJeAufbau) {
    // One line per layout and kind, each with its total where that layout keeps it: field 40 for
    // three current rows (19 + 7 * 3), 65 for "short", 85 for "large", and 19 for a current record
    // without rows. Field 37 carries the net amount, which must not be taken for the total.
    const QStringList zeilen{satz(3, {{2, "0001/2026"}, {3, "01.02.2026"}, {40, "119,00"}, {37, "100,00"}}),
                             altsatz("short", {{2, "0002/2026"}, {65, "65,00"}}),
                             altsatz("large", {{2, "0003/2026"}, {85, "85,00"}}),
                             kNummernsatz,
                             "'short','0004/2026','Entwurf','15.06.2026','Entwurfkunde",
                             satz(0, {{2, "0005/2026"}, {5, "Belegwerk GmbH"}, {19, "1,00"}})};
    const auto t = belegeSuchen(zeilen, "", "");
    // Stops the test here if a line was dropped, because the checks below index into the result.
    ASSERT_EQ(t.size(), 6u);
    // Seven columns in a fixed order, the total last; fields the record leaves empty stay as empty
    // columns, so the total does not move.
    EXPECT_EQ(t[0].spalten(), QStringList({"0001/2026", "01.02.2026", "", "", "", "", "119,00"}));
    EXPECT_EQ(t[1].betrag, "65,00");
    EXPECT_EQ(t[2].betrag, "85,00");
    EXPECT_EQ(t[3].kdName, belege::kNummernsatzText);
    EXPECT_EQ(t[3].betrag, "");
    EXPECT_EQ(t[3].art, Satzart::Nummernsatz);
    // A reserved number has its marker in field 3, where a document has its date, and the date
    // column shows it unchanged.
    EXPECT_EQ(t[4].datum, "Entwurf");
    EXPECT_EQ(t[4].art, Satzart::ReservierungEntwurf);
    // A customer named after the program is a document like any other.
    EXPECT_EQ(t[5].art, Satzart::Beleg);
    EXPECT_EQ(t[5].betrag, "1,00");
    EXPECT_TRUE(ablehnungstext(t[5].art).isEmpty());
    EXPECT_EQ(ablehnungstext(Satzart::Nummernsatz),
              "Dies ist ein Programminterner Eintrag und kann nicht aufgerufen werden!");
}

// Each result row becomes one line with "||" between the columns, and the last column is added up:
// 100,00 + 19,50 = 119,50. An empty amount, as a reservation has, adds nothing.
TEST(BelegsucheTest, ErgebnisdruckSummiertBetraege) {
    const auto d =
        ergebnisdruck({{"0150/2026", "01.06.2026", "Huber AG", "Weg 1", "12345", "Berlin", "100,00"},
                       {"0151/2026", "Temp", "Reserviert", "", "", "", ""},
                       {"0152/2026", "02.06.2026", "Maier", "", "", "", "19,50"}});
    ASSERT_TRUE(d);
    EXPECT_EQ(d->zeilen.value(0), "0150/2026||01.06.2026||Huber AG||Weg 1||12345||Berlin||100,00");
    EXPECT_EQ(d->zeilen.size(), 3);
    EXPECT_EQ(d->summe, "119,50");
    // An empty result list is still a valid print with a zero sum; only an amount that is no
    // number, as in the next check, leaves the caller without a print.
    EXPECT_EQ(ergebnisdruck({})->summe, "0,00");
    EXPECT_FALSE(ergebnisdruck({{"1", "", "", "", "", "", "abc"}}));
}

TEST(VorschauTest, RechnungImAktuellenAufbau) {
    // Two rows: fields 15 to 21 and 22 to 28, the seventh of each being a mark (21 is "0", 28 is
    // "1"). The amounts follow in 30 to 33, the closing texts in 34 to 36 and the delivery-note
    // number in 37. The extra field makes the record one longer than the layout needs.
    const QString z = satz(2, {{2, "0150/2026"}, {3, "15.06.2026"}, {4, "10001"},   {5, "Huber AG"},
                               {7, "Weg 1"},     {8, "12345"},      {9, "Berlin"},  {10, "MM"},
                               {11, "Best. 12"}, {12, "Rechnung"},  {15, "#01001"}, {16, "KAB00001"},
                               {17, "2"},        {18, "Kabel"},     {19, "10,00"},  {20, "20,00"},
                               {21, "0"},        {27, "10,00"},     {28, "1"},      {30, "30,00"},
                               {31, "3,80"},     {32, "0,70"},      {33, "34,50"},  {34, "Zahlbar sofort"},
                               {35, "Danke"},    {37, "0042/2026"}},
                           1);
    // The internal entry with the same number comes first in the list, so the preview has to skip
    // it to reach the invoice.
    const Vorschau v = vorschauFuellen({kNummernsatz, z, ""}, "0150/2026", true);
    EXPECT_EQ(v.kopf, kNl + "Rechnung - Nr: 0150/2026     Datum: 15.06.2026" + kNl + kNl +
                          "KundenNr.: 10001" + kNl + "Huber AG" + kNl + "Weg 1" + kNl + kNl + "12345 Berlin" +
                          kNl + kNl + "Unser Zeichen: MM     Ihr Zeichen: Best. 12" + kNl + kNl +
                          "LieferscheinNr.: 0042/2026" + kNl + kNl);
    ASSERT_EQ(v.zeilen.size(), 2u);
    // The first cell is a running number the preview adds itself; the other six are fields 15 to
    // 20 of the record.
    EXPECT_EQ(v.zeilen[0], QStringList({"1", "#01001", "KAB00001", "2", "Kabel", "10,00", "20,00"}));
    // The mark "1" in field 28 puts the star before this row's amount; the first row, marked "0",
    // shows its amount plain.
    EXPECT_EQ(v.zeilen[1].value(6), "*10,00");
    EXPECT_EQ(v.betraege, "30,00" + kNl + "3,80" + kNl + "0,70" + kNl + "34,50" + kNl);
    // Three text lines, each ended by a line break; the last is blank because field 36 is empty.
    EXPECT_EQ(v.zusatz, "Zahlbar sofort" + kNl + "Danke" + kNl + kNl);
    // The same record as an offer shows no delivery-note line.
    EXPECT_FALSE(vorschauFuellen({z}, "0150/2026", false).kopf.contains("LieferscheinNr"));
}

TEST(VorschauTest, AlterAufbauUndMehrereTreffer) {
    // The "large" layout: the first row takes fields 15 to 18, and after 17 rows of four the
    // amounts start at 83. The delivery-note number is the last field, 89.
    const QString alt = altsatz("large", {{2, "0007/2007"},
                                          {6, "Anna"},
                                          {12, "Angebot"},
                                          {15, "1"},
                                          {16, "Alt"},
                                          {83, "10,00"},
                                          {84, "1,90"},
                                          {85, "11,90"},
                                          {89, "0001/2007"}});
    // The same number twice: the rows of both records are strung together, 17 + 17 = 34, while the
    // amounts appear once.
    const Vorschau v = vorschauFuellen({alt, alt}, "0007/2007", false);
    ASSERT_EQ(v.zeilen.size(), 34u);
    // Index 17 is the first row of the second record, and its number 18 shows that counting runs
    // on across records. The old layout has no fields for the second and third column, so they
    // stay blank.
    EXPECT_EQ(v.zeilen[17], QStringList({"18", "", "", "1", "Alt", "", ""}));
    // The blank third line stands for the second tax amount, which the old layout does not have;
    // it keeps the total on the fourth line as in the current layout.
    EXPECT_EQ(v.betraege, "10,00" + kNl + "1,90" + kNl + kNl + "11,90" + kNl);
    EXPECT_TRUE(v.kopf.startsWith(kNl + "Angebot - Nr: 0007/2007"));
    EXPECT_TRUE(v.kopf.contains("Anna" + kNl));
    // An old record shows its delivery-note line even with the last argument false, unlike the
    // current layout in the test above.
    EXPECT_TRUE(v.kopf.endsWith("LieferscheinNr.: 0001/2007" + kNl + kNl));
    EXPECT_FALSE(vorschauFuellen({kNummernsatz}, "0150/2026", false).gefunden);
}

TEST(VorschauTest, EditorUndEntwurf) {
    belege::Beleg b = bsp::rechnung();
    // Brings the document to as many rows as there are position numbers in the list below.
    b.Zeilen.resize(3);
    QStringList pos{"1", "2", "3"};
    const Vorschau e = editorVorschau(b, pos);
    // The editor's preview has its own labels, "Belegnummer" and "Kundennummer", so its heading
    // cannot be compared with that of a stored record.
    EXPECT_TRUE(e.kopf.startsWith(kNl + "Belegnummer: " + b.ABRGNR + "      Datum: " + b.Datum + kNl + kNl +
                                  "Kundennummer: " + b.KDNr));
    EXPECT_TRUE(e.kopf.contains("UnsereZeichen: MM      IhreZeichen: Bestellung 12"));
    EXPECT_EQ(e.zeilen.size(), 3u);
    EXPECT_EQ(e.zeilen[1].value(6), "*" + b.Zeilen[1].G);

    belege::Entwurf d = bsp::entwurf(bsp::angebot());
    d.art = belege::kAngebot;
    // The draft is written out as text and read back by the preview, so this checks that both
    // agree on the order of the lines.
    const Vorschau v = entwurfVorschau(belege::entwurfText(d));
    EXPECT_TRUE(v.kopf.startsWith(kNl + "Angebot - Nr: " + d.ABRGNR));
    EXPECT_EQ(v.zeilen.size(), d.Zeilen.size());
    EXPECT_EQ(v.zeilen[0].value(1), d.Zeilen[0].LGNr);

    // An old draft holds one value per line: 13 heading lines, then 17 rows of four lines, then
    // seven closing lines, 88 in all. The values are found by counting, so a missing or extra line
    // would shift everything after it.
    QStringList alt{"large",      "Firma", "", "Weg 1", "12345", "Ort", "0001/2007",
                    "01.01.2007", "MM",    "", "0",     "",      ""};
    for (int j = 0; j < 17; ++j)
        alt << "1"
            << "Teil"
            << "2,00"
            << "2,00";
    // Net, tax and total, matching the rows: 17 * 2,00 = 34,00, and 34,00 + 6,46 = 40,46. After an
    // empty line come the three closing texts.
    alt << "34,00"
        << "6,46"
        << "40,46"
        << ""
        << "bar"
        << "T1"
        << "T2";
    const Vorschau a = entwurfVorschau(alt.join(kNl) + kNl);
    // The heading of this old draft names both kinds, and the empty line between firm and street
    // leaves no gap in the address.
    EXPECT_TRUE(a.kopf.startsWith(kNl + "Rechnung / Lieferschein - Nr: 0001/2007     Datum: 01.01.2007" +
                                  kNl + kNl + "Firma" + kNl + "Weg 1"));
    EXPECT_EQ(a.zeilen.size(), 17u);
    EXPECT_EQ(a.zeilen[16], QStringList({"17", "", "", "1", "Teil", "2,00", "2,00"}));
    EXPECT_EQ(a.betraege, "34,00" + kNl + "6,46" + kNl + kNl + "40,46" + kNl);
    EXPECT_EQ(a.zusatz, "bar" + kNl + "T1" + kNl + "T2" + kNl);
}

// The editor works in blocks of 17 rows: at least one block, and a new one only when the last is
// full, so 17 rows stay at 17 and 18 need 34.
TEST(WiederoeffnenTest, ZeilenDesEditors) {
    for (auto [n, z] :
         std::vector<std::pair<int, int>>{{0, 17}, {12, 17}, {17, 17}, {18, 34}, {34, 34}, {35, 51}})
        EXPECT_EQ(editorZeilen(n), z) << n;
}

TEST(WiederoeffnenTest, LieferscheinRechnungUndAltbeleg) {
    // A delivery note uses field 23 + 7n, here 30, for the form of address; an invoice has the
    // delivery-note number there and the form of address one field later.
    const QString ls = satz(1, {{2, "0150/2007"},
                                {5, "Huber"},
                                {12, "Lieferschein"},
                                {13, "Falsch"},
                                {14, "Wahr"},
                                {17, "2"},
                                {30, "Frau"}});
    const auto l = belegZumBearbeiten({ls}, "0150/2007", Belegtyp::Lieferschein);
    ASSERT_TRUE(l);
    // A delivery note gives up its own number when taken up: only the year remains behind the
    // dashes, and the full number moves to the delivery-note field.
    EXPECT_EQ(l->beleg.ABRGNR, "----/2007");
    EXPECT_EQ(l->beleg.LieferscheinNr, "0150/2007");
    EXPECT_EQ(l->beleg.Anrede, "Frau");
    // Comes from "Wahr" in field 14; field 13 holds the opposite value, so reading the
    // neighbouring field would be noticed.
    EXPECT_TRUE(l->beleg.Netto);
    EXPECT_EQ(l->belegart, "Lieferschein");

    // With 18 rows the closing fields lie at 142 (16 + 126), 145 (19 + 126) and 149 (23 + 126).
    // The form of address needs field 150, which exists only through the extra field.
    const QString rg =
        satz(18, {{2, "0001/2026"}, {142, "G"}, {145, "B"}, {149, "0040/2026 0041/2026"}, {150, "Herr"}}, 1);
    const auto r = belegZumBearbeiten({rg}, "0001/2026", Belegtyp::Rechnung);
    ASSERT_TRUE(r);
    // 18 rows do not fit into one block of 17, so the editor is given two.
    EXPECT_EQ(r->editorZeilen, 34);
    EXPECT_EQ(r->beleg.Gesamt, "G");
    EXPECT_EQ(r->beleg.Betrag, "B");
    // Several delivery-note numbers share one field, separated by a blank, and are taken over
    // unsplit.
    EXPECT_EQ(r->beleg.LieferscheinNr, "0040/2026 0041/2026");
    EXPECT_EQ(r->beleg.Anrede, "Herr");

    const QString alt = altsatz("short", {{2, "0002/2007"},
                                          {15, "3"},
                                          {18, "9,00"},
                                          {63, "9,00"},
                                          {64, "1,71"},
                                          {65, "10,71"},
                                          {69, "0009/2007"}});
    const auto a = belegZumBearbeiten({alt}, "0002/2007", Belegtyp::Gutschrift);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->alt);
    EXPECT_EQ(a->beleg.Zeilen.size(), 12u);
    // An old row has its quantity first and its amount last, so the first row reads fields 15 and
    // 18.
    EXPECT_EQ(a->beleg.Zeilen[0].S, "3");
    EXPECT_EQ(a->beleg.Zeilen[0].G, "9,00");
    // The old layout has no second tax amount; the editor gets a zero amount rather than an empty
    // text.
    EXPECT_EQ(a->beleg.MWST2, "0,00");
    EXPECT_EQ(a->beleg.Betrag, "10,71");
    EXPECT_EQ(a->beleg.LieferscheinNr, "0009/2007");
    EXPECT_FALSE(a->anredeSetzen);
}

// Tables keep the newest record first, so of two documents with one number the first in the list
// counts. The internal entry ahead of them is skipped, and if nothing else carries the number
// there is no result.
TEST(WiederoeffnenTest, NeuesterTrefferUndKeinNummernsatz) {
    const QStringList zeilen{kNummernsatz, satz(0, {{2, "0150/2026"}, {5, "Neu"}}),
                             satz(0, {{2, "0150/2026"}, {5, "Alt"}})};
    const auto g = belegZumBearbeiten(zeilen, "0150/2026", Belegtyp::Angebot);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->beleg.KDName, "Neu");
    EXPECT_FALSE(belegZumBearbeiten({kNummernsatz}, "0150/2026", Belegtyp::Angebot));
}

TEST(BelegListeTest, ZeitraumBisMonatsende) {
    struct Fall {
        Zeitraumwahl w;
        QString von, bis;
    };
    // With the flag set, month names and years count and the period runs to the last day of the
    // end month, leap years included: 29.02.2024 but 28.02.2025. Without it the two dates at the
    // end count, and "1.2.2008" needs no leading zeros.
    const std::vector<Fall> faelle{
        {{true, "Januar", "2026", "Dezember", "2026", "", ""}, "01.01.2026", "31.12.2026"},
        {{true, "Februar", "2024", "Februar", "2024", "", ""}, "01.02.2024", "29.02.2024"},
        {{true, "Februar", "2025", "Februar", "2025", "", ""}, "01.02.2025", "28.02.2025"},
        {{true, "März", "2025", "April", "2025", "", ""}, "01.03.2025", "30.04.2025"},
        {{false, "Januar", "", "Januar", "", "15.01.2008", "1.2.2008"}, "15.01.2008", "01.02.2008"},
    };
    for (const Fall& f : faelle) {
        const auto z = zeitraum(f.w);
        ASSERT_TRUE(z);
        EXPECT_EQ(z->first, QDate::fromString(f.von, "dd.MM.yyyy"));
        EXPECT_EQ(z->second, QDate::fromString(f.bis, "dd.MM.yyyy"));
    }
    // An unknown month name gives no period at all, and neither does a date the calendar does not
    // have, such as 31.02.2025 below.
    EXPECT_FALSE(zeitraum({true, "Smarch", "2025", "April", "2025", "", ""}));
    EXPECT_FALSE(zeitraum({false, "", "", "", "", "31.02.2025", "01.03.2025"}));
}

// Both limits belong to the period: 31.03.2026 is listed, while 31.12.2025 is not. The reservation
// drops out, having no date in field 3, but the internal entry is listed under its own date.
TEST(BelegListeTest, AbschnittMitGrenzenUndSummen) {
    const QStringList zeilen{
        satz(3, {{2, "0003/2026"}, {3, "31.03.2026"}, {5, "Ende"}, {37, "0,10"}, {40, "0,12"}}),
        satz(3, {{2, "0002/2026"}, {3, "1.2.2026"}, {5, "Mitte"}, {37, "0,20"}, {40, "0,24"}}),
        satz(3, {{2, "0001/2026"}, {3, "01.01.2026"}, {5, "Anfang"}, {37, "abc"}, {40, "1,00"}}),
        satz(3, {{2, "0009/2025"}, {3, "31.12.2025"}, {5, "Vorher"}, {37, "5,00"}}),
        altsatz("short", {{2, "0004/2026"}, {3, "02.01.2026"}, {5, "Alt"}, {63, "1,00"}, {65, "1,19"}}),
        kNummernsatz,
        "'short','0151/2026','Temp','15.06.2026','Reserviert",
    };
    const QDate von(2026, 1, 1), bis(2026, 3, 31);
    const Listenabschnitt a = listenabschnitt(Belegtyp::Rechnung, zeilen, von, bis, false, "");
    EXPECT_EQ(a.ueberschrift, "Rechnungen: ");
    ASSERT_EQ(a.zeilen.size(), 5);
    EXPECT_EQ(a.zeilen[0], "0003/2026||31.03.2026||Ende ||||||||0,10||0,12");
    // Dates are written out in full form whatever the record holds: "1.2.2026" becomes 01.02.2026.
    EXPECT_TRUE(a.zeilen[1].startsWith("0002/2026||01.02.2026||"));
    EXPECT_TRUE(a.zeilen[3].endsWith("||1,00||1,19"));
    EXPECT_EQ(a.zeilen[4], "0150/2026||01.01.2026||" + belege::kNummernsatzText + " ||||||||||");
    // 0,10 + 0,20 + 1,00 from the old record. The net amount "abc" adds nothing here, whereas in
    // the printed search result such a value prevents the print. The gross sum is 0,12 + 0,24 +
    // 1,00 + 1,19 = 2,55.
    EXPECT_EQ(a.netto, "1,30");
    EXPECT_EQ(a.brutto, "2,55");
    EXPECT_EQ(a.summenzeile(), "Gesamt:||1,30||2,55");

    const Listenabschnitt f = listenabschnitt(Belegtyp::Angebot, zeilen, von, bis, true, "MITTE");
    EXPECT_EQ(f.zeilen.size(), 1);
    const Listenabschnitt leer = listenabschnitt(Belegtyp::Gutschrift, QByteArray(), von, bis, false, "");
    EXPECT_TRUE(leer.zeilen.isEmpty());
    EXPECT_EQ(leer.summenzeile(), "Gesamt:||0,00||0,00");
    EXPECT_EQ(listentitel(von, bis), "Belegliste - Suchergebnis für Zeitraum 01.01.2026 - 31.03.2026");
}

// The list by period and a customer's list take their lines and write their rows through the
// same section builder; what tells them apart must stay apart.
TEST(BelegListeTest, ZeilenwahlNachZeitraumOderKunde) {
    // Customer 001000 begins with 00100, so a comparison by prefix would wrongly list it. The
    // third record has field 1 emptied afterwards, because satz() always writes the row count
    // there.
    const QStringList zeilen{
        satz(
            3,
            {{2, "0003/2026"}, {3, "01.02.2026"}, {4, "00100"}, {5, "Huber AG"}, {37, "1,00"}, {40, "1,19"}}),
        satz(3,
             {{2, "0004/2026"}, {3, "02.02.2026"}, {4, "001000"}, {5, "Maier"}, {37, "2,00"}, {40, "2,38"}}),
        bsp::mitFeld(satz(3, {{2, "0002/2026"}, {3, "01.03.2026"}, {4, "00100"}, {5, "Leer"}}), 1, ""),
    };
    // This overload takes the table as raw bytes, with every record, including the last, ended by
    // a line break.
    const QByteArray tabelle = (zeilen.join(kNl) + kNl).toLatin1();
    const QDate von(2026, 1, 1), bis(2026, 12, 31);
    struct Fall {
        Zeilenwahl wahl;
        bool blank;
        QStringList erwartet;
    };
    const Fall faelle[] = {
        // By period: every customer, no line without a kind in field 1, a blank after the name.
        {{von, bis, "", std::nullopt, true},
         true,
         {"0003/2026||01.02.2026||Huber AG ||||||||1,00||1,19",
          "0004/2026||02.02.2026||Maier ||||||||2,00||2,38"}},
        // Of a customer: field 4 exactly, field 1 may be empty, no blank after the name.
        {{von, bis, "", QString("00100"), false},
         false,
         {"0003/2026||01.02.2026||Huber AG||||||||1,00||1,19", "0002/2026||01.03.2026||Leer||||||||||"}},
        {{von, bis, "huber", QString("00100"), false},
         false,
         {"0003/2026||01.02.2026||Huber AG||||||||1,00||1,19"}},
    };
    for (const Fall& f : faelle) {
        const Listenabschnitt a = listenabschnitt(Belegtyp::Rechnung, tabelle, f.wahl, f.blank);
        EXPECT_EQ(a.zeilen, f.erwartet);
    }
}

class NachdruckTest : public testsupport::BelegwerkTest {};

// Compares names without regard to case and takes only .doc files of this number lying directly in
// the folder. Pages are ordered by their number: plain text order would put Seite10 before Seite2.
TEST_F(NachdruckTest, DateienNachSeitenSortiert) {
    const QString ordner = dataDir() + "Belege/";
    // The subfolder's name begins with the number sought, so neither the folder nor the matching
    // file inside it may turn up.
    QDir().mkpath(ordner + "RG0150-2026_Sub");
    for (const char* n :
         {"RG0150-2026_Firma_Seite10.doc", "rg0150-2026_Firma_Seite2.DOC", "RG0150-2026_Firma_Seite1.doc",
          "RG0150-2026_Firma.docx", "RG0151-2026_Firma.doc", "RG0150-2026_Sub/RG0150-2026_X.doc"})
        writeText(ordner + n, "x");
    QStringList namen;
    for (const QString& p : belegdateien(ordner, "RG0150-2026"))
        namen << QFileInfo(p).fileName();
    EXPECT_EQ(namen, QStringList({"RG0150-2026_Firma_Seite1.doc", "rg0150-2026_Firma_Seite2.DOC",
                                  "RG0150-2026_Firma_Seite10.doc"}));
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(belegdateien(ordner + "fehlt/", "RG0150-2026").isEmpty());
}

TEST_F(NachdruckTest, Druckfolge) {
    const QStringList drei{"1", "2", "3"};
    // Writes each step as file "x" number of prints, so "1x2" is file 1 printed twice in a row.
    auto folge = [](const std::vector<Druckschritt>& s) {
        QStringList out;
        for (const auto& d : s)
            out << d.datei + "x" + QString::number(d.drucke);
        return out;
    };
    // Sorted copies repeat the whole set with one print per file; unsorted ones go through the
    // files once and print each of them twice.
    EXPECT_EQ(folge(druckfolge(drei, 2, true)), QStringList({"1x1", "2x1", "3x1", "1x1", "2x1", "3x1"}));
    EXPECT_EQ(folge(druckfolge(drei, 2, false)), QStringList({"1x2", "2x2", "3x2"}));
    // With a single file sorting makes no difference, so one step with all three prints is enough.
    EXPECT_EQ(folge(druckfolge({"1"}, 3, true)), QStringList({"1x3"}));
}

TEST_F(NachdruckTest, EineDateiWirdSoGedrucktWieGefunden) {
    writeDefaultConfig();
    // Must come after the settings are written and before RGPath is used, since the invoice folder
    // comes from them.
    Belegwerk_Ctrl::ConfigLesen();
    // The customer name in the file differs from the one the preview holds: the file found counts.
    writeText(Belegwerk_Ctrl::RGPath + "RG0150-2026_Huber AG.doc", "x");
    auto& word = testsupport::recordingWord();
    // The recorder is shared, so the test counts from what it already holds instead of expecting
    // it to be empty.
    const int vorher = int(word.documents().size());
    QStringList status;
    platform::PrintChoice wahl;
    wahl.accepted = true;
    wahl.copies = 2;
    const auto lage = belegNachdrucken(
        "RG0150-2026", false, [&] { return wahl; }, [&](const QString& s) { status << s; });
    EXPECT_EQ(lage, Nachdrucklage::Gedruckt);
    ASSERT_EQ(int(word.documents().size()), vorher + 1);
    EXPECT_TRUE(word.documents().back().path.endsWith("RG0150-2026_Huber AG.doc"));
    // Two copies are recorded as two prints of one opened document.
    EXPECT_EQ(word.documents().back().prints.size(), 2u);
    EXPECT_EQ(status.last(), "Druckvorgang abgeschlossen.");

    // The printer choice is still an accepted one here, so the result comes from the missing file
    // alone.
    EXPECT_EQ(belegNachdrucken(
                  "RG0999-2026", false, [&] { return wahl; }, [](const QString&) {}),
              Nachdrucklage::KeineDatei);
    // The file exists and only the printer dialog is declined, which must be told apart from a
    // missing file.
    wahl.accepted = false;
    EXPECT_EQ(belegNachdrucken(
                  "RG0150-2026", false, [&] { return wahl; }, [](const QString&) {}),
              Nachdrucklage::Abgebrochen);
}

TEST(BelegsucheTest, TextOhneRuecksichtAufGrossUndKleinAuchBeiUmlauten) {
    // Covers letters beyond ASCII: Ü, the Š outside Latin-1, and ß, which has to match itself
    // while the letters around it change case.
    const QStringList zeilen{satz(0, {{2, "0001/2026"}, {5, "MÜLLER ŠTEFAN"}}),
                             satz(0, {{2, "0002/2026"}, {5, "Maß"}})};
    EXPECT_EQ(belegeSuchen(zeilen, "", "müller štefan").size(), 1u);
    EXPECT_EQ(belegeSuchen(zeilen, "", "MAß").size(), 1u);
    // A text the tables cannot hold is in no line.
    EXPECT_TRUE(belegeSuchen(zeilen, "", "€€Ω").empty());
}
