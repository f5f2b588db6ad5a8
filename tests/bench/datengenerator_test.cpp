// The benchmark's data generator: the same seed gives the same folder, and what it writes reads
// back through the program's own readers with the counts asked for.
#include "app/startup.h"
#include "app/zaehler.h"
#include "artikel/artikel.h"
#include "artikel/lagerartikel.h"
#include "belege/editor/entwurf.h"
#include "belege/offenebelege.h"
#include "belege/speichern/belegdatensatz.h"
#include "common/tabellen.h"
#include "datengenerator.h"
#include "kunden/kundendb.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A fixed day keeps the checks on new year, date conflict and overdue documents independent of the
// day the tests run. The text "15.06.2026" further down is the same day.
const QDate kHeute(2026, 6, 15);
// The small folder, scaled down once more.
const bench::Umfang kUmfang{200, 50, 300, 1000, 50, 4};

// Callers skip empty entries, such as one left behind a closing CR LF. A failed read is recorded
// with EXPECT, as ASSERT cannot be used in a function that returns a value.
QStringList zeilen(const QString& ordner, const QString& datei) {
    const auto r = platform::readTextFile(ordner + "/" + datei);
    EXPECT_TRUE(r.ok()) << datei.toStdString();
    return platform::splitCrLf(r.text);
}

// File contents by name, directly in the folder; subfolders are not entered. QMap keeps its keys
// sorted, so two folders can be compared key by key.
QMap<QString, QByteArray> dateien(const QString& ordner) {
    QMap<QString, QByteArray> out;
    for (const QString& n : QDir(ordner).entryList(QDir::Files)) {
        QFile f(ordner + "/" + n);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        out[n] = f.readAll();
    }
    return out;
}

TEST(Datengenerator, SameSeedSameBytesOtherSeedOtherData) {
    QTemporaryDir a, b, c;
    ASSERT_TRUE(bench::datenordnerErzeugen(a.path(), kUmfang, 7, kHeute).ok());
    ASSERT_TRUE(bench::datenordnerErzeugen(b.path(), kUmfang, 7, kHeute).ok());
    ASSERT_TRUE(bench::datenordnerErzeugen(c.path(), kUmfang, 8, kHeute).ok());
    auto da = dateien(a.path()), db = dateien(b.path()), dc = dateien(c.path());
    // config.txt names its own folder.
    da.remove("config.txt");
    db.remove("config.txt");
    dc.remove("config.txt");
    // The names are compared first: the loop walks only through `da`, so a file found only in `db`
    // would otherwise go unnoticed.
    EXPECT_EQ(da.keys(), db.keys());
    for (auto it = da.cbegin(); it != da.cend(); ++it)
        EXPECT_EQ(it.value(), db.value(it.key())) << it.key().toStdString();
    // A different seed has to change customers and invoices; nothing is asked of the other tables.
    EXPECT_NE(da.value(tabellen::Kunden), dc.value(tabellen::Kunden));
    EXPECT_NE(da.value(tabellen::Rechnungen), dc.value(tabellen::Rechnungen));
}

TEST(Datengenerator, TablesReadBackWithTheAskedCounts) {
    QTemporaryDir tmp;
    const QString d = tmp.path();
    const auto e = bench::datenordnerErzeugen(d, kUmfang, 1, kHeute);
    ASSERT_TRUE(e.ok()) << e.fehler.toStdString();

    // Every table is Windows-1252 with CR LF only.
    for (const QString& t : {tabellen::Kunden, tabellen::Rechnungen, tabellen::LagerArtikel}) {
        QFile f(d + "/" + t);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Equal counts mean that each LF has a CR before it.
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << t.toStdString();
        // In UTF-8 the German umlauts and ß begin with the byte C3 (ä is C3 A4), while
        // Windows-1252 writes ä as the single byte E4.
        EXPECT_FALSE(bytes.contains("\xC3")) << t.toStdString() << " ist nicht Windows-1252";
    }

    // Customers: consecutive numbers, 31 fields.
    const QStringList kunden = kunden::kundendb().zeilen(d + "/");
    EXPECT_EQ(zaehler::nichtLeere(kunden), kUmfang.kunden);
    // 200 consecutive numbers with 00300 as the next one run from 00100 to 00299, so 00150 must be
    // found.
    EXPECT_EQ(kunden::kundendb().naechsteNummer(kunden).nummer, "00300");
    EXPECT_TRUE(kunden::findeKunde(kunden, "00150").has_value());

    // Articles and stock: every stock line belongs to a stocked article; two thirds single pieces.
    QSet<QString> gelagert;
    // The article loop fills `gelagert`, which the stock loop then checks against, so the articles
    // have to be read first.
    int artikel = 0;
    for (const QString& z : zeilen(d, tabellen::Artikel))
        if (!z.isEmpty()) {
            const auto a = artikel::Artikel::fromLine(z);
            ++artikel;
            EXPECT_EQ(a.EANNr.size(), 13);
            if (a.CheckLagerartikel == "1")
                gelagert << a.ArtNr;
        }
    EXPECT_EQ(artikel, kUmfang.artikel);
    int lager = 0, einzeln = 0;
    for (const QString& z : zeilen(d, tabellen::LagerArtikel))
        if (!z.isEmpty()) {
            const auto l = artikel::LagerArtikel::fromLine(z);
            ++lager;
            einzeln += l.Einzel_Check;
            EXPECT_TRUE(gelagert.contains(l.ArtNr)) << l.LagerNr.toStdString();
        }
    EXPECT_EQ(lager, kUmfang.lagerzeilen);
    // Multiplying first keeps the integer division exact: 300 * 2 / 3 is 200, whereas 2 / 3 alone
    // would be 0.
    EXPECT_EQ(einzeln, kUmfang.lagerzeilen * 2 / 3);
    const int unter = zaehler::zaehleUnterMindestbestand(zeilen(d, tabellen::LagerArtikel));
    // Some stock must lie below its minimum, but fewer than half of the lines: with 300 lines,
    // between 1 and 149.
    EXPECT_GT(unter, 0);
    EXPECT_LT(unter, lager / 2);

    // Documents: each table begins with the number record of this year; every other line is a
    // record of its kind or an older year's number record.
    int belege = 0;
    for (auto typ : {belege::Belegtyp::Lieferschein, belege::Belegtyp::Rechnung, belege::Belegtyp::Angebot,
                     belege::Belegtyp::Gutschrift}) {
        const QString datei = belege::typdaten(typ).tabelle;
        const QStringList z = zeilen(d, datei);
        // front() below needs at least one line, so an empty table ends the test here.
        ASSERT_FALSE(z.isEmpty());
        EXPECT_TRUE(belege::istNummernsatz(z.front())) << datei.toStdString();
        // Checked with the functions of the program's start: on the fixed day the folder must look
        // neither like a new year nor like a date conflict.
        EXPECT_FALSE(startup::istNeuesJahr(startup::ersteNummer(d + "/", datei), kHeute));
        EXPECT_FALSE(startup::istDatumskonflikt(startup::ersteNummer(d + "/", datei), kHeute));
        int saetze = 0;
        for (const QString& l : z) {
            if (l.isEmpty() || belege::istNummernsatz(l))
                continue;
            EXPECT_TRUE(belege::belegdatensatzLesen(l, typ).has_value()) << l.left(60).toStdString();
            ++saetze;
        }
        // The generator's own report per table must match what was read back; the sum over the
        // four tables is compared with the requested total after the loop.
        EXPECT_EQ(saetze, e.saetze.value(datei));
        belege += saetze;
        // The next number follows the number record.
        const auto next = belege::naechsteNummer(typ, z.front(), "15.06.2026");
        EXPECT_EQ(next.lage, belege::Nummernlage::Ok);
    }
    EXPECT_EQ(belege, kUmfang.belege);

    // Open documents: every line reads back, most are overdue.
    const QStringList ob = zeilen(d, tabellen::OffeneBelege);
    int offen = 0;
    for (const QString& l : ob)
        if (!l.isEmpty()) {
            const auto o = belege::OBDatensatz::fromLine(l);
            EXPECT_TRUE(o.bezugsdatum().has_value()) << l.left(60).toStdString();
            // Writing the record again must give the same line, so reading loses or changes
            // nothing.
            EXPECT_EQ(o.toLine(), l);
            ++offen;
        }
    EXPECT_EQ(offen, kUmfang.offeneBelege);
    // The program's counter must take all generated lines as open and find at least one overdue on
    // the fixed day.
    const auto zahl = zaehler::zaehleOffeneBelege(ob, kHeute);
    EXPECT_EQ(zahl.offen, kUmfang.offeneBelege);
    EXPECT_GT(zahl.ueberfaellig, 0);

    // Drafts: index lines with their files.
    const QStringList index = zeilen(d, tabellen::Entwuerfe);
    // The index holds one line per draft; the key taken from a line leads to the draft's file,
    // which must exist.
    EXPECT_EQ(zaehler::zaehleEntwuerfe(index).alle, kUmfang.entwuerfe);
    for (const QString& l : index) {
        if (l.isEmpty())
            continue;
        EXPECT_TRUE(QFile::exists(belege::entwurfDatei(d + "/", belege::eintragSchluessel(l))));
    }

    // config.txt points the data folder here.
    EXPECT_TRUE(platform::readTextFile(d + "/config.txt")
                    .text.contains("DBPath=" + QDir(d).absolutePath() + "/\r\n"));
}

TEST(Datengenerator, SizesByName) {
    const auto gross = bench::umfangFuer("gross");
    const auto klein = bench::umfangFuer("klein");
    // Both sizes must exist before they are dereferenced below; an unknown name gives no value
    // instead of a default size.
    ASSERT_TRUE(gross && klein);
    EXPECT_EQ(gross->kunden, 20000);
    EXPECT_EQ(gross->lagerzeilen, 30000);
    EXPECT_EQ(gross->belege, 100000);
    EXPECT_EQ(klein->belege, gross->belege / 10);
    EXPECT_FALSE(bench::umfangFuer("mittel"));
}

} // namespace
