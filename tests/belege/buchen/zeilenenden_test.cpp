// Tables whose lines end in a lone LF or CR, or in a mix of line ends: every keyed delete and
// replace keeps the other records and writes the table as it does for the same table in CR LF.
#include "belege/buchen/lagerabgang.h"
#include "belege/editor/entwurf.h"
#include "belege/speichern/belegspeichern.h"
#include "common/records.h"
#include "kunden/kundendb.h"
#include "platform/textfile.h"
#include "posting_fixture.h"
#include "support/beispieldaten.h"

#include <functional>

using testsupport::PostingTest;

namespace {

enum class Ende { LF, CR, Gemischt };

// The CR LF text with its line ends changed. The mix cycles LF, CR, CR LF, so no lone CR is
// followed by a lone LF (that pair would be one CR LF).
QString umgestellt(const QString& crlf, Ende e) {
    static const char* const gemischt[] = {"\n", "\r", "\r\n"};
    const QStringList teile = crlf.split("\r\n");
    QString out;
    for (int i = 0; i < teile.size(); ++i) {
        out += teile[i];
        if (i + 1 < teile.size())
            out += e == Ende::LF ? "\n" : e == Ende::CR ? "\r" : gemischt[i % 3];
    }
    return out;
}

class ZeilenendenTest : public PostingTest {
protected:
    struct Fall {
        const char* name;
        QString datei;
        QString vorher; // in CR LF
        std::function<void()> aendern;
        QStringList bleiben; // records that must still be there afterwards
    };

    // Runs the change on the CR LF table, then on each other line end: the bytes written must be
    // the same every time.
    void pruefen(const Fall& f) {
        SCOPED_TRACE(f.name);
        writeText(path(f.datei), f.vorher);
        f.aendern();
        const QByteArray erwartet = readBytes(path(f.datei));
        ASSERT_NE(erwartet, platform::encode1252(f.vorher)) << "the change did nothing";
        for (const QString& r : f.bleiben)
            ASSERT_TRUE(erwartet.contains(platform::encode1252(r + "\r\n"))) << r.toStdString();
        for (Ende e : {Ende::LF, Ende::CR, Ende::Gemischt}) {
            SCOPED_TRACE(int(e));
            writeText(path(f.datei), umgestellt(f.vorher, e));
            f.aendern();
            EXPECT_EQ(readBytes(path(f.datei)).toStdString(), erwartet.toStdString());
        }
    }
};

} // namespace

TEST(Zeilenenden, ALoneLfOrCrEndsALine) {
    EXPECT_EQ(umgestellt("a\r\n\r\nb\r\nc\r\n", Ende::Gemischt), "a\n\rb\r\nc\n");
    const QStringList erwartet{"a", "", "b", "c", ""};
    for (Ende e : {Ende::LF, Ende::CR, Ende::Gemischt})
        EXPECT_EQ(platform::splitCrLf(umgestellt("a\r\n\r\nb\r\nc\r\n", e)), erwartet) << int(e);
    // CR CR LF is two line ends, LF CR too.
    EXPECT_EQ(platform::splitCrLf("a\r\r\nb\n\rc"), (QStringList{"a", "", "b", "", "c"}));
}

TEST_F(ZeilenendenTest, TableHelperReplacesAndRemovesByKey) {
    const QString drei = "'1','A'\r\n'2','B'\r\n\r\n'3','C'\r\n";
    pruefen({"replace",
             "Testdb.dbf",
             drei,
             [this] {
                 common::Table t = common::Table::read(dataDir(), "Testdb.dbf");
                 ASSERT_TRUE(t.replaceAt(t.findByField(1, "2"), "'2','X'"));
                 ASSERT_TRUE(t.save());
             },
             {"'1','A'", "'2','X'", "'3','C'"}});
    for (const char* key : {"1", "2", "3"})
        pruefen({"remove",
                 "Testdb.dbf",
                 drei,
                 [this, key] {
                     common::Table t = common::Table::read(dataDir(), "Testdb.dbf");
                     ASSERT_TRUE(t.removeAt(t.findByField(1, key)));
                     ASSERT_TRUE(t.save());
                 },
                 {}});
}

TEST_F(ZeilenendenTest, CustomersDeleteAndReplace) {
    const auto z = [](const char* nr, const char* name) {
        return beispiel::zeile(beispiel::kunde(nr, name));
    };
    const QString kunden = z("00100", "A") + "\r\n" + z("00101", "B") + "\r\n" + z("00102", "C") + "\r\n";
    pruefen({"delete the first",
             tabellen::Kunden,
             kunden,
             [this] { ASSERT_EQ(kunden::kundendb().loeschen(dataDir(), "00100").entfernt, 1); },
             {z("00101", "B"), z("00102", "C")}});
    pruefen({"replace the middle",
             tabellen::Kunden,
             kunden,
             [this] {
                 ASSERT_TRUE(
                     kunden::kundendb().ersetzen(dataDir(), beispiel::kunde("00101", "B neu")).geschrieben);
             },
             {z("00100", "A"), z("00101", "B neu"), z("00102", "C")}});
}

TEST_F(ZeilenendenTest, DraftIndexAndOfferReservationsDelete) {
    const QString index = "EF0149/2026=vom 1 A\r\nEF0150/2026=vom 2 C\r\nAB0151/2026=vom 3 E\r\n";
    pruefen({"draft index",
             tabellen::Entwuerfe,
             index,
             [] { EntwurfLoeschen("EF0149/2026"); },
             {"EF0150/2026=vom 2 C", "AB0151/2026=vom 3 E"}});
    const QString angebote = "'short','0151/2026','Entwurf','01.06.2026','A\r\n"
                             "'17','0150/2026','01.06.2026'\r\n'short','0152/2026','Temp','x','C\r\n";
    pruefen({"offer reservation",
             tabellen::Angebote,
             angebote,
             [] { EntwurfLoeschen("AB0151/2026"); },
             {"'17','0150/2026','01.06.2026'", "'short','0152/2026','Temp','x','C"}});
}

TEST_F(ZeilenendenTest, DocumentTableReplacesAStoredDocument) {
    const QString rechnungen = "'short','0002/2026','15.06.2026','','Nummernupdate\r\n"
                               "'17','0001/2026','01.06.2026','A\r\n'17','0002/2026','02.06.2026','B\r\n";
    pruefen({"stored invoice",
             tabellen::Rechnungen,
             rechnungen,
             [this] {
                 common::Table t = common::Table::read(dataDir(), tabellen::Rechnungen);
                 ASSERT_EQ(belege::belegErsetzen(t, "0001/2026", "'17','0001/2026','15.06.2026','A2"), 1);
                 ASSERT_TRUE(t.save());
             },
             {"'17','0001/2026','15.06.2026','A2", "'17','0002/2026','02.06.2026','B"}});
}

TEST_F(ZeilenendenTest, StockIssueAndOpenDocuments) {
    std::vector<belege::Zeileninhalt> zeilen(17);
    zeilen[0].LGNr = "#01005";
    zeilen[0].S = "2";
    pruefen({"stock issue",
             tabellen::LagerArtikel,
             crlf({lager("#01004", "1"), lager("#01005", "10"), lager("#01006", "1", "1")}),
             [this, &zeilen] { ASSERT_TRUE(belege::ZeilenAbbuchen(dataDir(), zeilen, "15.06.2026").ok); },
             {lager("#01004", "1"), lager("#01005", "8", "0", ausgang("2")), lager("#01006", "1", "1")}});

    // The invoice replaces its delivery note's line and drops the converted offer.
    pruefen({"open documents",
             tabellen::OffeneBelege,
             crlf({ob("AB", "0003/2026", "80,00"), ob("RG", "0001/2026", "5,00", {"5,00"}),
                   ob("LS", "0004/2026", "20,00")}),
             [this] {
                 writeText(erledigtPfad(), "");
                 belege::Buchungsbeleg b = beleg(belege::kRechnung, belege::kLieferscheinRechnung);
                 b.OBkill = "AB0003/2026 LS0004/2026";
                 ASSERT_TRUE(nachbuchen(b));
             },
             {ob("RG", "0001/2026", "5,00", {"5,00"})}});
}
