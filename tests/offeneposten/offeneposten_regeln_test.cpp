// The rules of the open documents without windows: the list, sums and action buttons, taking
// documents out, the payments and their 62-field line, dunning, conversions and the printout.
#include "belege/speichern/belegdatensatz.h"
#include "common/belegwerk_ctrl.h"
#include "common/tabellen.h"
#include "common/toolbase.h"
#include "offeneposten/mahnung.h"
#include "offeneposten/obdruck.h"
#include "offeneposten/obliste.h"
#include "offeneposten/umwandlung.h"
#include "offeneposten/zahlung.h"
#include "support/beispieldaten.h"
#include "support/fixture.h"
#include "support/recording_printing.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <functional>

namespace bsp = beispiel;
using belege::Belegtyp;
using belege::OBDatensatz;
using namespace offeneposten;

namespace {

// Checks the open-documents rules by feeding them table lines built from sample documents and
// comparing the exact text, state or file content that comes back. The tests that need tables on
// disk run under one fixture: they write files into its data folder, call the rule and read the
// files again. Where a second workstation matters, the documents are listed first, the tables are
// changed behind that listing, and then the rule is called. Ages are counted from one fixed day,
// so a case such as "29 days old" gives the same result whenever the tests run.
const QDate kHeute(2026, 6, 15);

// Turns an age in days into the written form the tables hold: tage(1) is "14.06.2026" and tage(30)
// is "16.05.2026". A larger number means an older date.
QString tage(int vorHeute) {
    return kHeute.addDays(-vorHeute).toString("dd.MM.yyyy");
}

// Gives the table tests a data folder and the path of the open-documents table in it. File names
// are appended to dataDir() without a separator throughout, so the folder string has to bring its
// own.
class OffenePostenRegeln : public testsupport::BelegwerkTest {
protected:
    QString ob() { return dataDir() + tabellen::OffeneBelege; }
};

} // namespace

// ---- The list ----

TEST(OBListe, FiltertNachArtNummerUndText) {
    // One document gets a town of its own so that a text search can single it out; the other three
    // keep the sample customer's town.
    OBDatensatz hamburg = bsp::offenerBeleg("LS", "1150/2008", tage(1));
    hamburg.Wohnort = "Hamburg";
    const QStringList zeilen =
        bsp::tabellenzeilen({bsp::zeile(bsp::offenerBeleg("RG", "0150/2007", tage(1))), bsp::zeile(hamburg),
                             bsp::zeile(bsp::offenerBeleg("AB", "0200/2026", tage(1))),
                             bsp::zeile(bsp::offenerBeleg("GS", "0007/2026", tage(1)))});
    // Joins the keys in the order found, so the comparisons below check the order of the hits as
    // well as which documents they are.
    const auto kennungen = [&](const QString& art, const QString& nr, const QString& text) {
        QStringList k;
        for (const auto& t : obSuchen(zeilen, art, nr, text, kHeute))
            k << t.kennung;
        return k.join(' ');
    };
    // With no filter the lines come back in table order, not sorted by kind, number or date.
    EXPECT_EQ(kennungen(kAlleArten, "", ""), "RG0150/2007 LS1150/2008 AB0200/2026 GS0007/2026");
    EXPECT_EQ(kennungen("RG", "", ""), "RG0150/2007");
    // The number is searched as a part of field 2: "150" lies in 0150/2007 and in 1150/2008, but
    // not in 0200/2026 or 0007/2026.
    EXPECT_EQ(kennungen(kAlleArten, "150", ""), "RG0150/2007 LS1150/2008");
    // The kind code is no part of field 2; a number search ignores the text.
    EXPECT_EQ(kennungen(kAlleArten, "RG0150", "hamburg"), "");
    // The text search ignores case: the town is stored as "Hamburg".
    EXPECT_EQ(kennungen(kAlleArten, "", "HAMBURG"), "LS1150/2008");
    // Kind and number work together. "0" occurs in all four numbers, and the kind alone narrows
    // the result to the one AB line.
    EXPECT_EQ(kennungen("AB", "0", ""), "AB0200/2026");
}

// The age that decides the colour is counted from the last dunning date in an unbroken run from
// the first, or from the document date if there is none. From 30 days on the row is overdue. So a
// document 5 days old whose second dunning is 40 days old is overdue, while one 90 days old dunned
// 3 days ago counts as dunned. A second date without a first is ignored, and the document date
// decides again.
TEST(OBListe, SpaltenUndFarbeNachDemLetztenMahndatum) {
    struct Fall {
        const char* name;
        // This and the three dunning values are ages in days before the fixed day; an empty
        // optional means that the dunning date is not set.
        int datum;
        std::optional<int> md1, md2, md3;
        QString mahndatum;
        Zeilenfarbe farbe;
    };
    const std::vector<Fall> faelle{
        {"30 Tage alt", 30, {}, {}, {}, "", Zeilenfarbe::Ueberfaellig},
        {"29 Tage alt", 29, {}, {}, {}, "", Zeilenfarbe::Standard},
        {"frisch gemahnt", 60, 10, {}, {}, tage(10), Zeilenfarbe::Gemahnt},
        {"zweite Mahnung alt", 5, 50, 40, {}, tage(40), Zeilenfarbe::Ueberfaellig},
        {"dritte Mahnung frisch", 90, 80, 70, 3, tage(3), Zeilenfarbe::Gemahnt},
        {"Luecke vor Mahnung 2", 60, {}, 5, {}, "", Zeilenfarbe::Ueberfaellig},
    };
    for (const Fall& f : faelle) {
        // The sample invoice brings a first dunning date of its own, so all three dates are
        // overwritten, with empty text where the case has none. Otherwise the sample's date would
        // decide the colour.
        OBDatensatz r = bsp::teilbezahlteRechnung();
        r.Datum = tage(f.datum);
        r.MD1 = f.md1 ? tage(*f.md1) : QString();
        r.MD2 = f.md2 ? tage(*f.md2) : QString();
        r.MD3 = f.md3 ? tage(*f.md3) : QString();
        const auto t = obSuchen({bsp::zeile(r)}, kAlleArten, "", "", kHeute);
        ASSERT_EQ(t.size(), 1u) << f.name;
        EXPECT_EQ(t[0].farbe, f.farbe) << f.name;
        // The eighth column exists only if a dunning date counts; without one the row ends after
        // seven.
        EXPECT_EQ(t[0].spalten.size(), f.mahndatum.isEmpty() ? 7 : 8) << f.name;
        // value(7) gives empty text when the row has no eighth column, so one comparison serves
        // both row lengths.
        EXPECT_EQ(t[0].spalten.value(7), f.mahndatum) << f.name;
    }
    // An unreadable date is shown as overdue, as the control centre counts it.
    OBDatensatz kaputt = bsp::offenerBeleg("AB", "0001/2026", "31.02.2026");
    EXPECT_EQ(obSuchen({bsp::zeile(kaputt)}, kAlleArten, "", "", kHeute)[0].farbe, Zeilenfarbe::Ueberfaellig);
    // A credit note: negative amount, no paid sum and balance.
    const auto gs =
        obSuchen({bsp::zeile(bsp::offenerBeleg("GS", "0007/2026", tage(1)))}, "GS", "", "", kHeute);
    // Seven columns, the last two empty: they are present as places for the paid sum and the
    // balance, and the dunning column is missing.
    EXPECT_EQ(gs[0].spalten, QStringList({tage(1), "Huber AG", bsp::huberAG().PLZ, bsp::huberAG().Wohnort,
                                          "-119,00", "", ""}));
}

// A row is given as key, customer, amount, paid and balance. Sums are written with two decimals
// even if the input has none ("119" gives "119,00"), and empty cells count as zero. Text that is
// no number adds nothing: 100,00 - 30,00 with "Hinweis" left out makes 70,00.
TEST(OBListe, SummenDerAngekreuztenZeilen) {
    const Auswahlsummen rg = summenBilden({{"RG0012/2026", "X", "100,00", "40,00", "60,00"}});
    EXPECT_EQ(rg.betrag + ' ' + rg.bezahlt + ' ' + rg.rest, "100,00 40,00 60,00");
    const Auswahlsummen ab = summenBilden({{"AB0001/2026", "X", "119", "", ""}});
    EXPECT_EQ(ab.betrag + ' ' + ab.bezahlt + ' ' + ab.rest, "119,00 0,00 0,00");
    const Auswahlsummen mix = summenBilden({{"AB0001/2026", "X", "100,00", "", ""},
                                            {"GS0002/2026", "X", "-30,00", "", ""},
                                            {"LS0003/2026", "X", "Hinweis", "", ""}});
    EXPECT_EQ(mix.betrag, "70,00");
}

// The first row sets the caption and height of button 2, and the number of rows, their kinds and
// their customers decide what is shown. A single AB, LS or RG shows button 2; a single GS shows
// button 5 with its own caption. Several rows of one customer show button 5 for the collective
// invoice, unless an invoice is among them as in the fifth case. The height 650 goes with the
// payment caption, 375 with the others.
TEST(OBListe, KnopfregelnFuerDieAuswahl) {
    struct Fall {
        std::vector<std::pair<const char*, const char*>> zeilen; // text, customer
        // Expected visibility of the two buttons. It is held apart from the captions because a
        // caption can be set while its button is hidden.
        bool zeige2, zeige5;
        QString text2, text5;
        int hoehe2;
    };
    const std::vector<Fall> faelle{
        {{{"AB0001/2026", "X"}}, true, false, "AB => RG", "", 375},
        {{{"LS0001/2026", "X"}}, true, false, "LS => RG", "", 375},
        {{{"RG0001/2026", "X"}}, true, false, kZahlungseingangText, "", 650},
        {{{"GS0001/2026", "X"}}, false, true, "", "GS => RG", 375},
        {{{"RG0001/2026", "X"}, {"AB0002/2026", "X"}}, false, false, kZahlungseingangText, "", 650},
        {{{"AB0001/2026", "X"}, {"GS0002/2026", "X"}, {"LS0003/2026", "X"}},
         false,
         true,
         "AB => RG",
         kSammelrechnungText,
         375},
        // Every row is compared with the first: X, Y, Y is a customer change.
        {{{"AB0001/2026", "X"}, {"AB0002/2026", "Y"}, {"AB0003/2026", "Y"}},
         false,
         false,
         "AB => RG",
         kSammelrechnungText,
         375},
        {{{"AB0001/2026", ""}, {"AB0002/2026", "X"}}, false, false, "AB => RG", kSammelrechnungText, 375},
    };
    for (const Fall& f : faelle) {
        std::vector<Auswahlzeile> z;
        // The cases have no names, so the joined keys tell in a failure message which selection it
        // was.
        QString name;
        for (const auto& [text, kunde] : f.zeilen) {
            // The amount is the same filler in each row; these cases vary the key and the
            // customer.
            z.push_back({text, kunde, "1", "", ""});
            name += QString(text) + ' ';
        }
        // The earlier state is passed in empty, so an expected caption of "" means that the call
        // left that button's caption alone.
        const Knopfstand k = knopfregeln(z, {});
        EXPECT_EQ(k.zeige2, f.zeige2) << name.toStdString();
        EXPECT_EQ(k.zeige5, f.zeige5) << name.toStdString();
        EXPECT_EQ(k.text2, f.text2) << name.toStdString();
        EXPECT_EQ(k.text5, f.text5) << name.toStdString();
        EXPECT_EQ(k.hoehe2, f.hoehe2) << name.toStdString();
    }
    // Nothing ticked hides both; a hidden button keeps its caption.
    Knopfstand vorher;
    // A visible button with a caption serves as the earlier state; the call has to take back the
    // visibility and carry the caption over.
    vorher.zeige2 = true;
    vorher.text2 = "LS => RG";
    const Knopfstand leer = knopfregeln({}, vorher);
    EXPECT_FALSE(leer.zeige2 || leer.zeige5);
    EXPECT_EQ(leer.text2, "LS => RG");
}

// ---- Marking done and deleting ----

TEST_F(OffenePostenRegeln, ErledigtEntferntAlleZeilenDesSchluesselsUndFuehrtDieListe) {
    // The invoice and the delivery note share the number 0150/2007, so a match on the number alone
    // would take out the wrong line too.
    const QString rg = bsp::zeile(bsp::offenerBeleg("RG", "0150/2007", tage(1)));
    const QString ab = bsp::zeile(bsp::offenerBeleg("AB", "0012/2007", tage(1)));
    const QString ls = bsp::zeile(bsp::offenerBeleg("LS", "0150/2007", tage(1)));
    const QString gs = bsp::zeile(bsp::offenerBeleg("GS", "0001/2007", tage(1)));
    // The invoice line stands in the table twice; both copies have to go for the document to be
    // gone from the list.
    writeText(ob(), rg + "\r\n" + ab + "\r\n" + ls + "\r\n" + rg + "\r\n" + gs + "\r\n");
    // The done list is one run of quoted keys, each followed by a comma, with no line breaks. New
    // keys are appended straight after the last comma.
    writeText(dataDir() + "erledigteBelegedb.dbf", "'LS0003/2007',");

    // The 5 is the number of rows in the list, not the number of documents to remove. The last
    // argument chooses between marking done and plain deleting.
    const Entfernergebnis e = belegeEntfernen(dataDir(), {"RG0150/2007", "AB0012/2007"}, 5, true);
    EXPECT_TRUE(e.geschrieben);
    EXPECT_TRUE(e.fehler.isEmpty());
    // The other lines in their order, then one empty line per list row and one for the write.
    EXPECT_EQ(readText(ob()), ls + "\r\n" + gs + "\r\n" + QString("\r\n").repeated(6));
    // The earlier entry stays in front and the new keys follow in the order they were passed, not
    // in table order.
    EXPECT_EQ(readText(dataDir() + "erledigteBelegedb.dbf"), "'LS0003/2007','RG0150/2007','AB0012/2007',");

    // Deleting leaves the done list alone; a document listed already is not listed again when done.
    belegeEntfernen(dataDir(), {"LS0150/2007"}, 2, false);
    EXPECT_EQ(readText(dataDir() + "erledigteBelegedb.dbf"), "'LS0003/2007','RG0150/2007','AB0012/2007',");
    EXPECT_FALSE(readText(ob()).contains("'LS','0150/2007'"));
    // LS0003/2007 has no line in the table and is on the done list from the start. It neither
    // stops the call nor gets a second entry; GS0001/2007 is removed and added.
    EXPECT_TRUE(belegeEntfernen(dataDir(), {"LS0003/2007", "GS0001/2007"}, 2, true).geschrieben);
    EXPECT_EQ(readText(dataDir() + "erledigteBelegedb.dbf"),
              "'LS0003/2007','RG0150/2007','AB0012/2007','GS0001/2007',");
}

// Both tables have to be readable before either is changed. Were the open documents rewritten
// first, a failure on the done list would leave a document that is gone from one table and missing
// from the other.
TEST_F(OffenePostenRegeln, UnlesbareTabelleHaeltAllesAn) {
    const QString zeile = bsp::zeile(bsp::offenerBeleg("RG", "0150/2007", tage(1)));
    writeText(ob(), zeile + "\r\n");
    // A folder with the table's name stands where the file should be. It exists but cannot be read
    // as a file, which is a different case from a missing table.
    QDir().mkpath(dataDir() + "erledigteBelegedb.dbf");
    const Entfernergebnis e = belegeEntfernen(dataDir(), {"RG0150/2007"}, 1, true);
    EXPECT_FALSE(e.geschrieben);
    EXPECT_TRUE(e.fehler.contains("erledigteBelegedb.dbf")) << e.fehler.toStdString();
    EXPECT_EQ(readText(ob()), zeile + "\r\n");

    // A missing open-documents table is not created by taking documents out of it.
    QDir(dataDir()).rmdir("erledigteBelegedb.dbf");
    QFile::remove(ob());
    belegeEntfernen(dataDir(), {"RG0150/2007"}, 1, false);
    EXPECT_FALSE(QFileInfo::exists(ob()));
}

// Looked at again under the lock: a ticked document another workstation invoiced, marked done,
// deleted or changed since the list showed it stays as it is now and is named with what happened;
// the others are taken out as before. An invoice that named the delivery note before it was ticked
// never counts as its taker.
TEST_F(OffenePostenRegeln, NurWasNochWieGelistetOffenIstWirdEntfernt) {
    const OBDatensatz ab = bsp::offenerBeleg("AB", "0012/2026", tage(1));
    const OBDatensatz ls = bsp::offenerBeleg("LS", "0150/2026", tage(1));
    const OBDatensatz rg = bsp::offenerBeleg("RG", "0150/2026", tage(1));
    const OBDatensatz gs = bsp::offenerBeleg("GS", "0001/2026", tage(1));
    // Builds an invoice that names delivery note 0150/2026. Used with two numbers, it gives one
    // invoice known at the time of listing and one that came later.
    const auto rechnungMitLieferschein = [](const QString& nr) {
        belege::Beleg b = bsp::rechnung();
        b.ABRGNR = nr;
        b.LieferscheinNr = "0150/2026";
        return bsp::belegdatensatz(b, Belegtyp::Rechnung);
    };
    // The same invoice after a payment on the other workstation. The paid sum is field 20 of the
    // line, so the field count is raised along with it.
    OBDatensatz bezahlt = rg;
    bezahlt.Summe = "10,00";
    bezahlt.Feldanzahl = 20;
    // Each case changes the tables between listing and removing, and names the one ticked document
    // that may no longer be touched and the reason to be shown.
    const struct Fall {
        const char* name;
        std::function<void()> inzwischen; // what the other workstation wrote
        QString genommen;                 // the key it took ("" none)
        QString grund;
    } faelle[] = {
        {"nichts", [] {}, "", ""},
        {"abgerechnet",
         [&] {
             // Invoice 0400/2026 was there at listing time, 0501/2026 is new, and the notice has
             // to name the new one. The delivery note's line still stands in the open table here,
             // so its presence there does not prove it is free.
             bsp::tabelleSchreiben(
                 dataDir(), Belegtyp::Rechnung,
                 {rechnungMitLieferschein("0400/2026"), rechnungMitLieferschein("0501/2026")});
         },
         "LS0150/2026", "Lieferschein 0150/2026 wurde inzwischen in Rechnung 0501/2026 übernommen."},
        {"erledigt",
         [&] {
             // The line is gone from the open table and the key is on the done list. Both facts
             // hold at once, and the notice gives the done entry as the reason, not the deletion.
             bsp::tabelleSchreiben(dataDir(), {ab, rg, gs});
             writeText(dataDir() + tabellen::ErledigteBelege, "'LS0150/2026',");
         },
         "LS0150/2026", "Lieferschein 0150/2026 ist inzwischen als erledigt eingetragen."},
        {"gelöscht",
         [&] {
             // The same missing line without a done entry, which makes it a deletion.
             bsp::tabelleSchreiben(dataDir(), {ab, rg, gs});
         },
         "LS0150/2026", "Lieferschein 0150/2026 wurde inzwischen aus den offenen Belegen gelöscht."},
        {"geändert",
         [&] {
             // The line is still there under the same key but with other content, so comparing
             // keys alone would not notice the payment.
             bsp::tabelleSchreiben(dataDir(), {ab, ls, bezahlt, gs});
         },
         "RG0150/2026", "Rechnung 0150/2026 wurde inzwischen in den offenen Belegen geändert."},
    };
    // The credit note is left unticked and has to survive in each case.
    const QStringList angekreuzt{"AB0012/2026", "LS0150/2026", "RG0150/2026"};
    for (const Fall& fall : faelle)
        for (const bool erledigt : {false, true}) {
            SCOPED_TRACE(std::string(fall.name) + (erledigt ? " erledigt" : " gelöscht"));
            // The tables are written anew on every pass, because the removal before it has changed
            // them.
            bsp::tabelleSchreiben(dataDir(), {ab, ls, rg, gs});
            // This invoice names the delivery note before anything is listed. In the case where
            // nothing happens in between, the delivery note must still be taken out in spite of
            // it.
            bsp::tabelleSchreiben(dataDir(), Belegtyp::Rechnung, {rechnungMitLieferschein("0400/2026")});
            writeText(dataDir() + tabellen::ErledigteBelege, "");
            // Records the ticked documents as they stand now. This has to come before the other
            // workstation's change, since the removal compares the tables with this record.
            const auto gelistet = gelisteteBelege(
                dataDir(), common::Table::read(dataDir(), tabellen::OffeneBelege).lines(), angekreuzt);
            fall.inzwischen();
            // Read after the change and before the removal, this is what the other workstation
            // left and what a skipped document must still look like.
            const QString danach = readText(ob());

            const Entfernergebnis e = gelisteteEntfernen(dataDir(), gelistet, 4, erledigt);
            ASSERT_TRUE(e.fehler.isEmpty()) << e.fehler.toStdString();
            QStringList entfernt = angekreuzt;
            // In the case without a change the key is empty text, which matches none of the ticked
            // keys, so all three are expected to go.
            entfernt.removeAll(fall.genommen);
            EXPECT_EQ(e.entfernt, entfernt);
            EXPECT_EQ(e.vergeben, fall.grund.isEmpty() ? QStringList() : QStringList{fall.grund});
            // The taken document's lines as the other workstation left them, the others gone.
            QStringList bleiben{bsp::zeile(gs)};
            // Kind and number are both compared, since LS0150/2026 and RG0150/2026 share their
            // number. Where the other workstation removed the line itself, nothing is found and
            // just the credit note remains.
            for (const QString& z : danach.split("\r\n"))
                if (!z.isEmpty() && !fall.genommen.isEmpty() && z.startsWith("'" + fall.genommen.left(2)) &&
                    z.contains(fall.genommen.mid(2)))
                    bleiben << z;
            QStringList jetzt = readText(ob()).split("\r\n");
            // Empty lines are dropped and both sides sorted, so this checks which lines are left
            // and not their order or the padding after them.
            jetzt.removeAll("");
            std::sort(bleiben.begin(), bleiben.end());
            std::sort(jetzt.begin(), jetzt.end());
            EXPECT_EQ(jetzt, bleiben);
            // The name is turned into a std::string because comparing two char pointers would
            // compare addresses, not text. In the "erledigt" case the list starts with the other
            // workstation's entry; the keys really taken out follow it, and the skipped one is not
            // added again.
            QString liste = fall.name == std::string("erledigt") ? "'LS0150/2026'," : "";
            if (erledigt)
                for (const QString& k : entfernt)
                    liste += "'" + k + "',";
            EXPECT_EQ(readText(dataDir() + tabellen::ErledigteBelege), liste);

            // The notice is built from the result alone, so it can be checked without a window.
            const QString meldung = entfernenMeldung(e, erledigt);
            if (fall.grund.isEmpty()) {
                EXPECT_EQ(meldung, erledigt ? "Beleg(e) als erledigt markiert und ordnungsgemäß\n"
                                              "aus der Offenen Belege-Liste gelöscht!"
                                            : "Beleg(e) ordnungsgemäß gelöscht!");
            } else {
                // With a skipped document the notice first names what was taken out, then what was
                // not and why, and ends by saying that the list has been brought up to date.
                EXPECT_EQ(meldung,
                          (erledigt ? "Als erledigt markiert und aus der Offenen Belege-Liste gelöscht: "
                                    : "Aus der Offenen Belege-Liste gelöscht: ") +
                              entfernt.join(", ") +
                              (erledigt ? "\n\nNicht als erledigt markiert:\n" : "\n\nNicht gelöscht:\n") +
                              fall.grund + "\n\nDie Liste zeigt die offenen Belege, wie sie jetzt sind.");
                // The word of full success must not appear once a document was left behind.
                EXPECT_FALSE(meldung.contains("ordnungsgemäß"));
            }
        }
}

// Nothing of the ticked documents still open as listed: nothing is written, and the notice says
// that nothing was taken out.
TEST_F(OffenePostenRegeln, OhneNochOffenenBelegWirdNichtsGeschrieben) {
    const OBDatensatz ab = bsp::offenerBeleg("AB", "0012/2026", tage(1));
    const OBDatensatz ls = bsp::offenerBeleg("LS", "0150/2026", tage(1));
    bsp::tabelleSchreiben(dataDir(), {ab, ls});
    // The listing holds the delivery note alone; the offer is there to show that an unticked line
    // is left as it is.
    const auto gelistet = gelisteteBelege(
        dataDir(), common::Table::read(dataDir(), tabellen::OffeneBelege).lines(), {"LS0150/2026"});
    bsp::tabelleSchreiben(dataDir(), {ab});
    // Raw bytes are compared because a removal that does write also adds empty lines. Even one of
    // those would show here.
    const QByteArray vorher = readBytes(ob());
    // Both modes can run on the same tables, since neither may change them.
    for (const bool erledigt : {false, true}) {
        const Entfernergebnis e = gelisteteEntfernen(dataDir(), gelistet, 2, erledigt);
        EXPECT_FALSE(e.geschrieben);
        EXPECT_TRUE(e.fehler.isEmpty());
        EXPECT_EQ(readBytes(ob()), vorher);
        // Marking done must not create an empty done list when there is no key to enter.
        EXPECT_FALSE(QFileInfo::exists(dataDir() + tabellen::ErledigteBelege));
        EXPECT_EQ(
            entfernenMeldung(e, erledigt),
            (erledigt
                 ? QString("Es wurde kein Beleg als erledigt markiert.\n\nNicht als erledigt markiert:\n")
                 : QString("Es wurde kein Beleg gelöscht.\n\nNicht gelöscht:\n")) +
                "Lieferschein 0150/2026 wurde inzwischen aus den offenen Belegen gelöscht.\n\n"
                "Die Liste zeigt die offenen Belege, wie sie jetzt sind.");
    }
}

// ---- Payments ----

TEST(Zahlung, BerechnenSummeUndRestbetrag) {
    // The first three members go into the calculation, the rest are expected after it. The
    // calculation also rewrites the amounts it can read with two decimals and leaves others as
    // typed.
    struct Fall {
        QString betrag, gebuehr;
        QStringList g;
        QString summe, rest, gebuehrDanach;
        QStringList gDanach;
    };
    // The balance is amount plus fee minus payments: 200,00 + 5,00 - 150,50 = 54,50, and an
    // overpayment of 50 gives -50,00. A payment that is no number is left out of the sum, but an
    // unreadable fee or a missing amount leaves the balance empty. Half a cent goes to the even
    // digit: 0,125 becomes 0,12 and 0,375 becomes 0,38.
    const std::vector<Fall> faelle{
        {"200,00", "", {"100", "50,5", "abc", ""}, "150,50", "49,50", "", {"100,00", "50,50", "abc", ""}},
        {"200,00",
         "5",
         {"100", "50,5", "abc", ""},
         "150,50",
         "54,50",
         "5,00",
         {"100,00", "50,50", "abc", ""}},
        {"200,00", "5", {}, "0,00", "205,00", "5,00", {}},
        {"200,00", "", {"250"}, "250,00", "-50,00", "", {"250,00"}},
        {"200,00", "", {"0,125", "0,375"}, "0,50", "199,50", "", {"0,12", "0,38"}},
        // A balance that cannot be computed stays empty: it never offers to settle.
        {"", "", {"10"}, "10,00", "", "", {"10,00"}},
        {"200,00", "abc", {}, "0,00", "", "abc", {}},
    };
    for (const Fall& f : faelle) {
        OBDatensatz m;
        m.Betrag = f.betrag;
        m.Mahngebühr = f.gebuehr;
        // Fills just the payments the case gives; the remaining ones stay empty and must not add
        // to the sum.
        for (int i = 0; i < f.g.size(); ++i)
            m.G[size_t(i)] = f.g[i];
        berechnen(m);
        const std::string name = (f.betrag + "/" + f.gebuehr + "/" + f.g.join(';')).toStdString();
        EXPECT_EQ(m.Summe, f.summe) << name;
        EXPECT_EQ(m.Restbetrag, f.rest) << name;
        EXPECT_EQ(m.Mahngebühr, f.gebuehrDanach) << name;
        for (int i = 0; i < f.gDanach.size(); ++i)
            EXPECT_EQ(m.G[size_t(i)], f.gDanach[i]) << name << i;
    }
}

// The saved line mixes two sources: what the payment window shows comes from the window's record,
// the rest from the stored one. The sample is changed on both sides to make visible which side
// wins.
TEST(Zahlung, ZahlungszeileHatGenau62Felder) {
    // As the posting stored it: 19 fields, our reference and the totals among them.
    OBDatensatz gespeichert = bsp::offenerBeleg("RG", "0012/2026", "01.03.2026");
    gespeichert.UnsereZeichen = "MM";
    OBDatensatz m = bsp::teilbezahlteRechnung();
    m.UnsereZeichen = "XX"; // boxes the window does not have are kept as stored
    m.Gesamt = "1,00";
    // Payments count from 0, and payment i begins at field 22 + 3 * i with date, remark and
    // amount. This one has its remark in field 26 and its amount in field 27, while field 25, the
    // date, stays empty.
    m.B[1] = "Bar";
    m.G[1] = "10,00";
    // The last of the twelve payments, beginning at field 22 + 33 = 55. Filling it shows that the
    // empty ones in between keep their places.
    m.D[11] = "01.06.2026";
    m.MD2 = "05.05.2026";
    // The window's "XX" and "1,00" do not appear: "MM" and the stored totals stand instead. The
    // balance comes before the paid sum, in fields 19 and 20. The nine repeated groups are the
    // empty payments at index 2 to 10, and the fee closes the line as field 62 without an ending
    // quote.
    const QString erwartet =
        "'RG','0012/2026','01.03.2026','" + bsp::huberAG().KDNr + "','Huber AG','','" +
        bsp::huberAG().Straße + "','" + bsp::huberAG().PLZ + "','" + bsp::huberAG().Wohnort +
        "','MM','','Rechnung','Falsch','Wahr','100,00','19,00','0,00','119,00','100,50','18,50',"
        "'Zahlung in zwei Raten*__*Rest bis 30.06.2026',"
        "'01.04.2026','Überweisung','18,50','','Bar','10,00'," +
        QString("'','','',").repeated(9) + "'01.06.2026','','','','01.04.2026','05.05.2026','','5,00";
    EXPECT_EQ(zahlungszeile(gespeichert, m), erwartet);
    EXPECT_EQ(common::fieldCount(zahlungszeile(gespeichert, m)), 62);
    QString fehler;
    // This text contains the separator between two fields. Written into the line it would split
    // the remark in two and shift the fields behind it, so no line is built and the message names
    // the box, counting payments from 1.
    m.B[0] = "a','b";
    EXPECT_TRUE(zahlungszeile(gespeichert, m, &fehler).isEmpty());
    EXPECT_TRUE(fehler.contains("„Bemerkung der Zahlung 1“")) << fehler.toStdString();
}

TEST_F(OffenePostenRegeln, ZahlungenSpeichernErsetztJedeZeileDerRechnung) {
    const QString rg = bsp::zeile(bsp::offenerBeleg("RG", "0012/2026", "01.03.2026"));
    const QString ls = bsp::zeile(bsp::offenerBeleg("LS", "0012/2026", "01.03.2026"));
    // Two copies of the invoice, a delivery note with the same number and an empty line between
    // them: the copies are to be replaced in place and the others kept.
    writeText(ob(), rg + "\r\n" + ls + "\r\n\r\n" + rg + "\r\n");
    const OBDatensatz m = bsp::teilbezahlteRechnung();
    EXPECT_EQ(zahlungenSpeichern(dataDir(), m).art, Speicherergebnis::Art::Gespeichert);
    // The expected line is made by the same function as the saved one. Its content is checked in
    // the 62-field test, so here the question is where it is written.
    const QString neu = zahlungszeile(bsp::offenerBeleg("RG", "0012/2026", "01.03.2026"), m);
    // The order and the inner empty line stay as they were, and the write adds one empty line at
    // the end.
    EXPECT_EQ(readText(ob()), neu + "\r\n" + ls + "\r\n\r\n" + neu + "\r\n\r\n");

    // Another invoice: nothing is written.
    OBDatensatz fremd = m;
    fremd.Belegnummer = "0099/2026";
    // A number without a line in the table is reported as not found instead of being appended as a
    // new document. The file does not even gain an empty line.
    EXPECT_EQ(zahlungenSpeichern(dataDir(), fremd).art, Speicherergebnis::Art::NichtGefunden);
    EXPECT_EQ(readText(ob()), neu + "\r\n" + ls + "\r\n\r\n" + neu + "\r\n\r\n");
    // A missing table is not created.
    QFile::remove(ob());
    EXPECT_EQ(zahlungenSpeichern(dataDir(), m).art, Speicherergebnis::Art::KeineTabelle);
    EXPECT_FALSE(QFileInfo::exists(ob()));
}

// Only an amount given is no amount: the invoice amount, a payment or the fee like "abc",
// "12,3,4", "1.5" or "-" stops the save before the table is read, naming its box.
TEST_F(OffenePostenRegeln, EinBetragDerKeinerIstSpeichertNichts) {
    const QString rg = bsp::zeile(bsp::offenerBeleg("RG", "0012/2026", "01.03.2026"));
    writeText(ob(), rg + "\r\n");
    // The fee and the invoice amount are reported through the same number as the payment rows, so
    // their values must not be those of a row.
    constexpr int gebuehr = KeinBetrag::kGebuehr, betrag = KeinBetrag::kRechnungsbetrag;
    struct Fall {
        int zeile; // payment row, gebuehr or betrag
        QString text;
        std::optional<int> keiner; // the box refused
    };
    // Refused are two commas, a lone minus, letters and a point followed by one or two digits. A
    // point before three digits passes as a thousands mark, as in "1.234,50". Blank text passes as
    // no amount given, and a negative fee is an amount.
    const Fall faelle[] = {
        {2, "12,3,4", 2},
        {0, "-", 0},
        {gebuehr, "12,3,4", gebuehr},
        {gebuehr, "-", gebuehr},
        {11, "abc", 11},
        {0, "1.5", 0},
        {gebuehr, "12.34", gebuehr},
        {betrag, "abc", betrag},
        {betrag, "1.19", betrag},
        {2, "12,34", {}},
        {2, "  ", {}},
        {gebuehr, "", {}},
        {gebuehr, "-5,5", {}},
        {0, "1.234,50", {}},
        {betrag, "1.190,00", {}},
    };
    for (const Fall& f : faelle) {
        // The sample's other amounts are valid, so a refusal can come just from the box that is
        // overwritten next.
        OBDatensatz m = bsp::teilbezahlteRechnung();
        (f.zeile == gebuehr ? m.Mahngebühr : f.zeile == betrag ? m.Betrag : m.G[size_t(f.zeile)]) = f.text;
        const std::string name = std::to_string(f.zeile) + " " + f.text.toStdString();
        const auto k = keinBetrag(m);
        ASSERT_EQ(k.has_value(), f.keiner.has_value()) << name;
        // Accepted amounts are not saved here. The table is written once before the loop, and a
        // real save would break the comparison in the cases after it.
        if (!k)
            continue;
        EXPECT_EQ(k->zeile, *f.keiner) << name;
        EXPECT_TRUE(k->meldung.contains("„" + f.text + "“")) << name;
        // The save has to make the same check by itself and hand on the same message, so that a
        // caller who skips the check cannot store the amount.
        const Speicherergebnis e = zahlungenSpeichern(dataDir(), m);
        EXPECT_EQ(e.art, Speicherergebnis::Art::KeinBetrag) << name;
        EXPECT_EQ(e.fehler, k->meldung) << name;
        EXPECT_EQ(readText(ob()), rg + "\r\n") << name;
    }
}

// A payment date given that is no calendar day stops the save before the table is read, naming
// its row; an empty date and any real day in either written form are stored as typed.
TEST_F(OffenePostenRegeln, EinDatumDasKeinesIstSpeichertNichts) {
    const OBDatensatz rechnung = bsp::offenerBeleg("RG", "0012/2026", "01.03.2026");
    const QString rg = bsp::zeile(rechnung);
    // 2028 is a leap year and 2027 is not, so 29 February passes in one and fails in the other.
    // "1.4.2026" is the short written form.
    const std::pair<QString, bool> faelle[] = {
        {"x", false}, {"31.02.2026", false}, {"29.02.2027", false}, {"01.13.2026", false},
        {"", true},   {"29.02.2028", true},  {"1.4.2026", true},
    };
    for (const auto& [datum, gilt] : faelle) {
        SCOPED_TRACE(datum.toStdString());
        // The table is set back on each pass, since the accepted dates really are saved.
        writeText(ob(), rg + "\r\n");
        OBDatensatz m = rechnung;
        m.D[1] = datum;
        m.G[1] = "10";
        const auto k = keinDatum(m);
        ASSERT_EQ(!k.has_value(), gilt);
        const Speicherergebnis e = zahlungenSpeichern(dataDir(), m);
        if (gilt) {
            EXPECT_EQ(e.art, Speicherergebnis::Art::Gespeichert);
            // Field 25 is the date of the second payment, 22 + 3 * 1. It has to hold the typed
            // text, so "1.4.2026" is not filled up to "01.04.2026".
            EXPECT_EQ(GetField(readText(ob()).split("\r\n").front(), 25), datum);
            continue;
        }
        // The row counts from 0 for the program, while the message counts from 1 for the user.
        EXPECT_EQ(k->zeile, 1);
        EXPECT_EQ(k->meldung, "Das Datum der Zahlung 2 („" + datum +
                                  "“) ist kein gültiges Datum.\nBitte das Datum korrigieren. Es "
                                  "wurde nichts gespeichert.");
        EXPECT_EQ(e.art, Speicherergebnis::Art::KeinDatum);
        EXPECT_EQ(e.fehler, k->meldung);
        EXPECT_EQ(readText(ob()), rg + "\r\n");
    }
}

// Takes a settled invoice out by its number alone; the kind is understood to be RG, so the
// delivery note with the same number stays. Both copies of the line go, and one empty line is
// added by the write.
TEST_F(OffenePostenRegeln, RechnungAustragenErledigtOderGeloescht) {
    const QString rg = bsp::zeile(bsp::offenerBeleg("RG", "0012/2026", "01.03.2026"));
    const QString ls = bsp::zeile(bsp::offenerBeleg("LS", "0012/2026", "01.03.2026"));
    writeText(ob(), rg + "\r\n" + ls + "\r\n" + rg + "\r\n");
    EXPECT_TRUE(rechnungAustragen(dataDir(), "0012/2026", true).fehler.isEmpty());
    EXPECT_EQ(readText(ob()), ls + "\r\n\r\n");
    EXPECT_EQ(readText(dataDir() + "erledigteBelegedb.dbf"), "'RG0012/2026',");
    writeText(ob(), rg + "\r\n");
    // Deleting a second time shows the difference between the modes: the line goes, but the done
    // list keeps its single entry from the first call.
    EXPECT_TRUE(rechnungAustragen(dataDir(), "0012/2026", false).fehler.isEmpty());
    EXPECT_EQ(readText(ob()), "\r\n");
    EXPECT_EQ(readText(dataDir() + "erledigteBelegedb.dbf"), "'RG0012/2026',");
}

TEST(Zahlung, NurDerLoeschknopfDesLetztenMahndatums) {
    // Writes the three button states as digits, so "010" means that just the second one is
    // offered.
    const auto k = [](const char* a, const char* b, const char* c) {
        const Mahnknoepfe m = checkMahndate(a, b, c);
        return QString("%1%2%3").arg(m.c6).arg(m.c7).arg(m.c8);
    };
    EXPECT_EQ(k("", "", ""), "000");
    EXPECT_EQ(k("x", "", ""), "100");
    EXPECT_EQ(k("x", "x", ""), "010");
    EXPECT_EQ(k("x", "x", "x"), "001");
    // A gap does not matter here: the last date entered decides, and it has to stay deletable for
    // the gap to be cleared. The dunning level treats the same gap as an error.
    EXPECT_EQ(k("", "", "x"), "001");
}

// ---- Dunning ----

TEST(Mahnung, StufeAusDenMahndaten) {
    // The result is the level to be sent next: 1 with no date, 3 after two. 0 means that all three
    // are used up, and -1 that a later date stands without an earlier one.
    EXPECT_EQ(mahnstufe("", "", ""), 1);
    EXPECT_EQ(mahnstufe("x", "", ""), 2);
    EXPECT_EQ(mahnstufe("x", "x", ""), 3);
    EXPECT_EQ(mahnstufe("x", "x", "x"), 0);
    EXPECT_EQ(mahnstufe("", "x", ""), -1);
    EXPECT_EQ(mahnstufe("x", "", "x"), -1);
    EXPECT_EQ(mahnvorlage(2), "Mahnung2vorlage.dot");
    // The claim is the amount plus the fee, written with two decimals; an empty fee counts as
    // zero. An unreadable amount gives empty text, not a claim of 0,00.
    EXPECT_EQ(gesamtforderung("100,00", "5"), "105,00");
    EXPECT_EQ(gesamtforderung("119,5", ""), "119,50");
    EXPECT_EQ(gesamtforderung("abc", ""), "");
}

TEST_F(OffenePostenRegeln, MahnfelderInIhrerReihenfolge) {
    // The settings are static and shared by the tests in this process, so they are reset before
    // use and again at the end.
    Belegwerk_Ctrl::resetAll();
    Belegwerk_Ctrl::FirmenAbsender = "Muster GmbH, Weg 1, 12345 Ort";
    Belegwerk_Ctrl::Steuernummer = "";
    OBDatensatz m = bsp::teilbezahlteRechnung();
    // Three words show how the last name is found: the first word is dropped and the rest kept,
    // which gives "Peter Huber".
    m.KDName = "Hans Peter Huber";
    // An empty fee is printed as "0,00" and adds nothing to the claim, which stays at the invoice
    // amount of 119,00.
    m.Mahngebühr.clear();
    m.MD2 = "15.06.2026";
    const auto felder = mahnfelder(m, "Herr", kHeute);
    QStringList namen;
    QMap<QString, QString> text;
    for (const auto& f : felder) {
        namen << f.feld;
        // A field name can come more than once, and entries can belong to other places than the
        // text. The first text entry is kept for the checks, while the list of names above holds
        // every entry.
        if (f.ort == kunden::Briefeintrag::Ort::Text && !text.contains(f.feld))
            text[f.feld] = f.wert;
    }
    // The positions fit together: D1 stands at index 48, twelve payments of three fields reach to
    // 83, and the five closing fields take 84 to 88, which makes 89.
    EXPECT_EQ(felder.size(), 89u);
    EXPECT_EQ(namen.mid(0, 8).join(' '),
              "KDNr KDName Ansprechpartner Straße PLZ Wohnort Datum Absenderadresse");
    EXPECT_EQ(namen.mid(41, 8).join(' '),
              "Rechnungsbetrag RechnungsNr Rechnungsdatum Restbetrag Gesamtforderung Nachname Anrede D1");
    EXPECT_EQ(namen.mid(84).join(' '), "Summebezahlt Mahndatum1 Mahndatum2 Mahndatum3 Mahngebühr");
    // Without a contact person the name goes into "Ansprechpartner".
    EXPECT_EQ(text["KDName"], "");
    EXPECT_EQ(text["Ansprechpartner"], "Hans Peter Huber");
    EXPECT_EQ(text["Nachname"], "Peter Huber");
    EXPECT_EQ(text["Gesamtforderung"], "119,00");
    EXPECT_EQ(text["Mahngebühr"], "0,00");
    EXPECT_EQ(text["Mahndatum2"], "15.06.2026");
    EXPECT_EQ(text["Steuernummer"], "");
    EXPECT_EQ(text["G1"], "18,50");
    EXPECT_EQ(text["Datum"], "15.06.2026");
    Belegwerk_Ctrl::resetAll();
}

// The salutation comes from the customer's last line; the hint its box showed is no salutation.
TEST_F(OffenePostenRegeln, AnredeVonDerLetztenKundenzeileOhneHinweis) {
    kunden::Kunde a = bsp::huberAG();
    a.Anrede = "Firma";
    kunden::Kunde b = a;
    b.Anrede = "Herr";
    kunden::Kunde hinweis = bsp::maierKG();
    hinweis.Anrede = "Anrede";
    // The two lines of one customer number are kept apart by another customer, so the last one
    // must be found by its number and not by its neighbour.
    bsp::tabelleSchreiben(dataDir(), QList<kunden::Kunde>{a, hinweis, b});
    EXPECT_EQ(kunden::briefAnrede(dataDir(), a.KDNr), "Herr");
    EXPECT_EQ(kunden::briefAnrede(dataDir(), hinweis.KDNr), "");
    // An unknown customer number gives an empty salutation, not an error.
    EXPECT_EQ(kunden::briefAnrede(dataDir(), "99999"), "");
}

// ---- Conversions ----

namespace {

// The defaults a new invoice starts from. The tax rates are fractions written with a comma, as
// text, and the payment terms and both texts differ from those of the source documents so that a
// replacement is visible.
Rechnungsvorgaben vorgaben() {
    Rechnungsvorgaben v;
    v.heute = kHeute;
    v.mwstSatz = "0,19";
    v.mwstSatz2 = "0,07";
    v.zahlungsweise = "14 Tage netto";
    v.text1 = "Danke";
    v.text2 = "Gruß";
    return v;
}

// The document with n rows that all hold text.
belege::Beleg gefuellt(belege::Beleg b, int n) {
    // The sample's own rows are removed first, so the document has exactly n rows and the page
    // counts below can be worked out.
    b.Zeilen.clear();
    for (int i = 0; i < n; ++i)
        b.Zeilen.push_back({"", "", "1", QString("Zeile %1").arg(i + 1), "1,00", "1,00", false});
    return b;
}

// Works on its own copy of the document, so one sample can be stored under several numbers and
// dates.
belege::Belegdatensatz satz(belege::Beleg b, Belegtyp typ, const QString& nr, const QString& datum) {
    b.ABRGNR = nr;
    b.Datum = datum;
    return bsp::belegdatensatz(b, typ);
}

} // namespace

// A page holds 17 rows and the count is rounded up to full pages: 18 rows need 34. An empty
// document still gets one page.
TEST(Umwandlung, ZeilenProSeite) {
    for (const auto& [n, z] :
         std::vector<std::pair<int, int>>{{0, 17}, {17, 17}, {18, 34}, {34, 34}, {35, 51}})
        EXPECT_EQ(zeilenFuerSeiten(n), z) << n;
}

TEST_F(OffenePostenRegeln, AngebotUndLieferscheinWerdenRechnung) {
    belege::Beleg alt = bsp::angebot();
    // The offer gets its own payment terms and text so that the check below can show them replaced
    // by the invoice defaults.
    alt.Zahlungsweise = "Vorkasse";
    alt.Text1 = "eigener Text";
    alt.Gesamt = "999,00"; // stored totals are taken as they stand
    bsp::tabelleSchreiben(dataDir(), Belegtyp::Angebot,
                          {satz(alt, Belegtyp::Angebot, "0150/2007", "01.02.2007")});
    // An old record with the same number is passed over.
    writeText(dataDir() + "Angebotedb.dbf",
              readText(dataDir() + "Angebotedb.dbf") + "'short','0150/2007','01.01.2007','x'\r\n");
    const Umwandlung ab = belegUmwandeln(dataDir(), "AB0150/2007", vorgaben());
    ASSERT_TRUE(ab.gefunden);
    EXPECT_FALSE(ab.sammelrechnung || ab.ausLieferschein);
    // The key of the offer is noted, with a space in front, as the document the new invoice takes
    // over. The delivery note further down leaves this empty and is recorded through its number in
    // the invoice instead.
    EXPECT_EQ(ab.OBkill, " AB0150/2007");
    EXPECT_EQ(ab.beleg.Datum, "15.06.2026");
    // The number is still open, and the year comes from the day of conversion, not from the offer
    // of 2007. The question marks are escaped because two of them before a slash form a trigraph
    // that older C++ standards read as a backslash.
    EXPECT_EQ(ab.beleg.ABRGNR, "\?\?\?\?/2026");
    EXPECT_EQ(ab.beleg.KDName, alt.KDName);
    EXPECT_EQ(ab.beleg.IhreZeichen, "Anfrage 12");
    EXPECT_EQ(ab.beleg.Zeilen, alt.Zeilen);
    EXPECT_EQ(ab.beleg.Gesamt, "999,00");
    EXPECT_EQ(ab.beleg.Zahlungsweise + '|' + ab.beleg.Text1 + '|' + ab.beleg.Text2,
              "14 Tage netto|Danke|Gruß");
    EXPECT_TRUE(ab.beleg.LieferscheinNr.isEmpty());

    bsp::tabelleSchreiben(
        dataDir(), Belegtyp::Lieferschein,
        {satz(gefuellt(bsp::lieferschein(), 18), Belegtyp::Lieferschein, "0151/2007", "02.02.2007")});
    const Umwandlung ls = belegUmwandeln(dataDir(), "LS0151/2007", vorgaben());
    ASSERT_TRUE(ls.gefunden);
    EXPECT_TRUE(ls.ausLieferschein);
    EXPECT_TRUE(ls.OBkill.isEmpty());
    EXPECT_EQ(ls.beleg.LieferscheinNr, "0151/2007");
    // 18 filled rows are one more than a page holds, so two pages of 17 are set up.
    EXPECT_EQ(ls.zeilenProSeite, 34);

    // A number that is not in the table is reported through the flag, which has to be looked at
    // before the document is used.
    EXPECT_FALSE(belegUmwandeln(dataDir(), "AB0999/2007", vorgaben()).gefunden);
}

TEST_F(OffenePostenRegeln, SammelrechnungMitTextzeilenPreisenUndLagerzeilen) {
    belege::Beleg a1 = bsp::angebot();
    // One row with an article number, one without and one of plain text, with net prices.
    a1.Zeilen = {{"#01005", "K1", "2", "Kabel", "10,00", "20,00", false},
                 {"", "B1", "1", "Buch", "5,00", "5,00", false},
                 {"", "", "", "Hinweis", "", "", false}};
    belege::Beleg a2 = bsp::angebot();
    a2.IhreZeichen = "Anfrage 13";
    // The second offer has gross prices. They must be converted, because the collective invoice
    // puts them beside the net prices of the first.
    a2.Brutto = true;
    a2.Netto = false;
    // The last value of a row chooses the second tax rate: true on the "Buch" row means 0,07. The
    // empty row in the middle counts as a row and is kept.
    a2.Zeilen = {{"#01006", "S1", "1", "Switch", "119,00", "119,00", false},
                 {"", "", "1", "Buch", "107,00", "107,00", true},
                 {"", "", "1", "Dienst", "Pauschal", "", false},
                 {"", "", "", "", "", "", false},
                 {"", "", "", "Ende", "", "", false}};
    bsp::tabelleSchreiben(dataDir(), Belegtyp::Angebot,
                          {satz(a1, Belegtyp::Angebot, "0150/2007", "12.03.2007"),
                           satz(a2, Belegtyp::Angebot, "0151/2007", "13.03.2007")});
    belege::Beleg g = bsp::gutschrift();
    g.KDName = bsp::angebot().KDName;
    bsp::tabelleSchreiben(dataDir(), Belegtyp::Gutschrift,
                          {satz(g, Belegtyp::Gutschrift, "0007/2007", "14.03.2007")});

    // The last key has no document behind it. It adds no rows and does not stop the others.
    const Umwandlung u =
        sammelrechnung(dataDir(), {"AB0150/2007", "AB0151/2007", "GS0007/2007", "LS0999/2007"}, vorgaben());
    EXPECT_TRUE(u.sammelrechnung);
    // The keys are noted as passed, including the one for which no document was found.
    EXPECT_EQ(u.OBkill, " AB0150/2007 AB0151/2007 GS0007/2007 LS0999/2007");
    // The offer rows with an article number give that number and their quantity. Rows with an
    // empty first field, such as "Buch", give nothing.
    EXPECT_EQ(u.OBAngebotsartikel, " '#01005','2 '#01006','1");
    // 3 + 5 + 1 rows, each source with its text row and an empty row: 15 rows.
    EXPECT_EQ(u.zeilenProSeite, 17);
    const auto& z = u.beleg.Zeilen;
    // The rows lie like this: title at 0, rows 1 to 3, empty 4; title at 5, rows 6 to 10, empty
    // 11; title at 12, row 13, empty 14.
    ASSERT_EQ(z.size(), 15u);
    EXPECT_EQ(z[0].B, "Angebot Nr. 0150/2007 vom 12.03.2007");
    EXPECT_EQ(z[1].E + ' ' + z[1].G, "10,00 20,00");
    EXPECT_TRUE(!z[4].belegt());
    EXPECT_EQ(z[5].B, "Angebot Nr. 0151/2007 vom 13.03.2007");
    // Gross prices made net at each row's rate; a price that is no number stays.
    EXPECT_EQ(z[6].E + ' ' + z[6].G, "100,00 100,00");
    EXPECT_EQ(z[7].E, "100,00");
    EXPECT_EQ(z[8].E, "Pauschal");
    EXPECT_EQ(z[12].B, "Gutschrift Nr. 0007/2007 vom 14.03.2007");
    // A credit note's prices negated as numbers.
    EXPECT_EQ(z[13].E + ' ' + z[13].G, "-10,00 -20,00");
    // The header of the last source; invoice texts; no number yet.
    EXPECT_EQ(u.beleg.KDName, g.KDName);
    EXPECT_EQ(u.beleg.IhreZeichen, g.IhreZeichen);
    EXPECT_EQ(u.beleg.ABRGNR, "\?\?\?\?/2026");
    EXPECT_EQ(u.beleg.Zahlungsweise, "14 Tage netto");
    EXPECT_TRUE(u.beleg.LieferscheinNr.isEmpty());
}

// 16 rows would fit on one page, but each source also brings its title and an empty row: 2 * (8 +
// 2) = 20, more than 17.
TEST_F(OffenePostenRegeln, SammelrechnungAusZweiMalAchtZeilenBrauchtZweiSeiten) {
    bsp::tabelleSchreiben(dataDir(), Belegtyp::Angebot,
                          {satz(gefuellt(bsp::angebot(), 8), Belegtyp::Angebot, "0001/2026", "01.06.2026"),
                           satz(gefuellt(bsp::angebot(), 8), Belegtyp::Angebot, "0002/2026", "01.06.2026")});
    EXPECT_EQ(sammelrechnung(dataDir(), {"AB0001/2026", "AB0002/2026"}, vorgaben()).zeilenProSeite, 34);
}

// ---- Printout ----

TEST(OBDruck, AbschnitteZeilenUndSummen) {
    // An invoice without payments is printed with an empty paid column and its full amount as the
    // balance.
    OBDatensatz neu = bsp::offenerBeleg("RG", "0001/2026", "01.06.2026");
    OBDatensatz gemahnt = bsp::teilbezahlteRechnung();
    gemahnt.MD2 = "02.05.2026";
    // A second dunning date without a first is not printed, the same rule by which the list leaves
    // its dunning column out.
    OBDatensatz luecke = bsp::teilbezahlteRechnung();
    luecke.Belegnummer = "0013/2026";
    luecke.MD1.clear();
    luecke.MD2 = "02.05.2026";
    OBDatensatz hinweis = bsp::offenerBeleg("AB", "0002/2026", "01.06.2026");
    // An amount that is text is printed as it stands and left out of the total, so the section
    // comes to the 119,00 of the other document.
    hinweis.Betrag = "auf Anfrage";
    const QStringList zeilen =
        bsp::tabellenzeilen({bsp::zeile(neu), bsp::zeile(gemahnt), bsp::zeile(luecke), bsp::zeile(hinweis),
                             bsp::zeile(bsp::offenerBeleg("AB", "0003/2026", "01.06.2026")),
                             bsp::zeile(bsp::offenerBeleg("GS", "0004/2026", "01.06.2026"))});
    const auto t = druckabschnitte(zeilen);
    // There are four sections whatever the table holds. The second has no documents here and still
    // comes with its total of 0,00.
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].titel, "OFFENE-Rechnungen");
    const QString ort = "||" + bsp::huberAG().PLZ + "||" + bsp::huberAG().Wohnort + "||";
    EXPECT_EQ(t[0].zeilen,
              QStringList({"0001/2026|01.06.2026||Huber AG " + ort + "119,00||119,00||",
                           "0012/2026|01.03.2026||Huber AG " + ort + "119,00|18,50|100,50||02.05.2026",
                           "0013/2026|01.03.2026||Huber AG " + ort + "119,00|18,50|100,50||"}));
    // 3 * 119,00 = 357,00 and 2 * 18,50 = 37,00; the balances are 119,00 + 2 * 100,50 = 320,00.
    // The other sections have no totals for paid and balance.
    EXPECT_EQ(t[0].gesamt, "Gesamt:|357,00|37,00|320,00");
    EXPECT_TRUE(t[1].zeilen.isEmpty());
    EXPECT_EQ(t[1].gesamt, "Gesamt:|0,00||");
    EXPECT_EQ(t[2].zeilen.value(0), "0002/2026|01.06.2026||Huber AG " + ort + "auf Anfrage||||");
    EXPECT_EQ(t[2].gesamt, "Gesamt:|119,00||");
    EXPECT_EQ(t[3].gesamt, "Gesamt:|-119,00||");
}

// On paper, measured with the printer's font: amounts and totals of ten million and more stand
// whole in their columns (a total of 62 095 582,04 once printed as "62095582,0"), none reaching
// into the column after it.
TEST_F(OffenePostenRegeln, GrosseBetraegeUndSummenStehenGanzInIhrerSpalte) {
    // The recorder has to measure text with real font widths here, since the check is whether the
    // printed text fits its column.
    testsupport::recordingPrinting().setRealFontMetrics(true);
    // The two invoices are chosen for their totals: 2 * 31047791,02 = 62095582,04, and 6686318,55
    // + 6686318,56 = 13372637,11.
    OBDatensatz a = bsp::teilbezahlteRechnung();
    a.Belegnummer = "0001/2026";
    a.Betrag = "31047791,02";
    a.Summe = "6686318,55";
    a.Restbetrag = "24361472,47";
    OBDatensatz b = bsp::teilbezahlteRechnung();
    b.Belegnummer = "0002/2026";
    b.Betrag = "31047791,02";
    b.Summe = "6686318,56";
    b.Restbetrag = "24361472,46";
    OBDatensatz g = bsp::offenerBeleg("GS", "0003/2026", "01.06.2026");
    g.Betrag = "-4219980,97";
    platform::PrintChoice wahl;
    wahl.accepted = true;
    const auto e =
        offeneBelegeDrucken(bsp::tabellenzeilen({bsp::zeile(a), bsp::zeile(b), bsp::zeile(g)}), wahl);
    ASSERT_EQ(e.art, common::Listenergebnis::Art::Gedruckt);

    // Each amount wider than a column of 15 mm and the column it stands in: Betrag of the rows,
    // Betrag and bezahlt of the total rows.
    const common::Spaltenformat zeile(kObDruckFormat), gesamt(kObGesamtFormat);
    // Gives the left edge of column k and that of the column after it, for a line starting at x. A
    // text has to lie between the two.
    const auto spalte = [](const common::Spaltenformat& f, int x, int k) {
        return std::pair{f.spaltenAnfangMm(x, k), f.spaltenAnfangMm(x, k + 1)};
    };
    // The credit note's amount is listed twice because it is the only one in its section: the same
    // text has to be found once in its row and once in the total.
    const std::pair<QString, std::pair<int, int>> faelle[] = {
        {"31047791,02", spalte(zeile, 10, 9)},   {"-4219980,97", spalte(zeile, 10, 9)},
        {"62095582,04", spalte(gesamt, 105, 1)}, {"13372637,11", spalte(gesamt, 105, 2)},
        {"-4219980,97", spalte(gesamt, 105, 1)},
    };
    const auto& items = testsupport::recordingPrinting().lastJob().items;
    for (const auto& [betrag, grenzen] : faelle) {
        const auto& [links, rechts] = grenzen;
        // Text and position are both matched. A shortened amount would not equal the text, and the
        // same amount in another column would lie outside the limits.
        const auto it = std::find_if(items.begin(), items.end(), [&](const testsupport::PrintedItem& i) {
            return i.text.trimmed() == betrag && i.x >= links - 1e-6 && i.x < rechts;
        });
        ASSERT_NE(it, items.end())
            << betrag.toStdString() << " nicht ganz in " << links << "–" << rechts << " mm:\n"
            << testsupport::recordingPrinting().lastJob().texts().join('\n').toStdString();
        // The small allowance takes up rounding in the floating-point positions; a text ending
        // exactly at the edge still passes.
        EXPECT_LE(it->x + it->width, rechts + 1e-6) << betrag.toStdString();
    }
}
