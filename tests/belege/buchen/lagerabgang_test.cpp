// Stock issue after printing: the rows of a document and the stock rows of gathered offers.
#include "belege/buchen/lagerabgang.h"
#include "posting_fixture.h"

#include <QDir>
#include <QFileInfo>

using belege::angebotsartikelAbgang;
using belege::zeilenAbgang;
using belege::Zeileninhalt;
using testsupport::PostingTest;

namespace {

std::vector<Zeileninhalt> zeilen(const std::vector<std::pair<QString, QString>>& lgNrUndMenge) {
    std::vector<Zeileninhalt> out(17);
    for (size_t i = 0; i < lgNrUndMenge.size(); ++i) {
        out[i].LGNr = lgNrUndMenge[i].first;
        out[i].S = lgNrUndMenge[i].second;
        out[i].B = "Text";
    }
    return out;
}

const QString kHeute = "15.06.2026";

} // namespace

TEST_F(PostingTest, RowIssueLowersQuantitiesAndRemovesSingleItems) {
    const struct {
        const char* name;
        QString bestand, einzel, menge;
        QString erwartet; // empty: the line leaves the table
    } faelle[] = {
        {"Menge", "10", "0", "2", lager("#01005", "8", "0", ausgang("2"))},
        {"Bruchteil", "10", "0", "2,5", lager("#01005", "7,5", "0", ausgang("2,5"))},
        {"unter null", "1", "0", "3", lager("#01005", "-2", "0", ausgang("3"))},
        {"Tausenderpunkt", "1.200", "0", "200", lager("#01005", "1000", "0", ausgang("200"))},
        // Fields 1 to 35 are kept as stored: the "Falsch" of the article propagation stays.
        {"Falsch", "4", "Falsch", "1", lager("#01005", "3", "Falsch", ausgang("1"))},
        {"Einzel 1", "1", "1", "3", QString()},
        {"Einzel Wahr", "1", "Wahr", "1", QString()},
        {"Einzel ohne Zahl", "x", "wahr", "", QString()},
    };
    for (const auto& c : faelle) {
        SCOPED_TRACE(c.name);
        const QString vorher =
            crlf({lager("#01004", "1"), lager("#01005", c.bestand, c.einzel), lager("#01006", "1")});
        const auto r = zeilenAbgang(vorher, zeilen({{"#01005", c.menge}}), kHeute);
        ASSERT_TRUE(r.ok()) << r.fehler.toStdString();
        QStringList nachher{lager("#01004", "1")};
        if (!c.erwartet.isEmpty())
            nachher << c.erwartet;
        nachher << lager("#01006", "1");
        // One rewrite for the row: one more empty line at the end.
        EXPECT_EQ(r.text.toStdString(), (crlf(nachher) + "\r\n").toStdString());
    }
}

TEST_F(PostingTest, IssuedLinesKeepTheirStoredFields) {
    // A description beginning with a quote, a note with a stored line break, and more fields than
    // the record has: fields 1 to 35 stay as stored, field 36 is the new status, nothing follows.
    QStringList f{"#01005", "SCH00001", "'Zoll'-Schraube", "10"};
    for (int i = 5; i <= 34; ++i)
        f << (i == 30 ? "Zeile 1*__*Zeile 2" : QString("f%1").arg(i));
    f << "nein"
      << "Wareneingang am 02.06.2026"
      << "Feld 37";
    const auto r = zeilenAbgang(crlf({record(f)}), zeilen({{"#01005", "3"}}), kHeute);
    ASSERT_TRUE(r.ok()) << r.fehler.toStdString();
    QStringList erwartet = f.mid(0, 35);
    erwartet[3] = "7";
    erwartet << ausgang("3");
    EXPECT_EQ(r.text.toStdString(), (crlf({record(erwartet)}) + "\r\n").toStdString());

    // A short line is filled up to field 35.
    const auto kurz = angebotsartikelAbgang(crlf({"'#01001','x','y','4"}), " '#01001','1", kHeute);
    ASSERT_TRUE(kurz.ok());
    QStringList k{"#01001", "x", "y", "3"};
    while (k.size() < 35)
        k << QString();
    k << ausgang("1");
    EXPECT_EQ(kurz.text.toStdString(), crlf({record(k)}).toStdString());
}

TEST_F(PostingTest, RowIssueMatchesTheWholeStockNumberInAnyCase) {
    const QString vorher =
        crlf({lager("#01000", "5"), lager("#01009", "5"), lager("#0100", "5"), lager("#A0001", "5")});
    // "#0100" is a stock number of its own: #01000 to #01009 stay untouched.
    const auto r = zeilenAbgang(vorher, zeilen({{"#0100", "1"}, {"#a0001", "2"}}), kHeute);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.text.toStdString(),
              (crlf({lager("#01000", "5"), lager("#01009", "5"), lager("#0100", "4", "0", ausgang("1")),
                     lager("#A0001", "3", "0", ausgang("2"))}) +
               "\r\n\r\n")
                  .toStdString());
}

TEST_F(PostingTest, IssueOnTheStoredTableWritesWhatTheIssueOnItsTextGives) {
    // The stored table is looked at line by line on its bytes; lines whose stock number cannot
    // match are passed over undecoded. Any case, stock numbers beyond ASCII, empty numbers and
    // empty lines must still come out exactly as the issue on the decoded text.
    const QString tabelle =
        crlf({lager("#A0001", "5"), lager("#a0001", "4"), lager("#Ä0001", "3"), lager("#ä0001", "6"),
              lager("", "2"), "", lager("#A00011", "9"), lager("#B0001", "1", "1")}) +
        "\r\n";
    const struct {
        const char* name;
        std::vector<std::pair<QString, QString>> zeilen;
        QString gesammelt; // gathered items instead of rows
    } faelle[] = {
        {"Zeile, andere Schreibung", {{"#a0001", "1"}}, {}},
        {"Zeile, Umlaut", {{"#Ä0001", "1"}}, {}},
        {"Zeile, Umlaut klein", {{"#ä0001", "2"}}, {}},
        {"Zeilen gemischt", {{"#A0001", "1"}, {"#b0001", "1"}, {"#X9", "1"}}, {}},
        {"gesammelt, genau", {}, " '#a0001','1 '#Ä0001','1"},
        {"gesammelt, nichts", {}, " '#Z0001','1"},
    };
    for (const auto& c : faelle) {
        SCOPED_TRACE(c.name);
        writeText(lagerPfad(), tabelle);
        const bool gesammelt = !c.gesammelt.isEmpty();
        const auto imText = gesammelt ? angebotsartikelAbgang(tabelle, c.gesammelt, kHeute)
                                      : zeilenAbgang(tabelle, zeilen(c.zeilen), kHeute);
        ASSERT_TRUE(imText.ok()) << imText.fehler.toStdString();
        const auto inDatei = gesammelt ? belege::AngebotsartikelAbbuchen(dataDir(), c.gesammelt, kHeute)
                                       : belege::ZeilenAbbuchen(dataDir(), zeilen(c.zeilen), kHeute);
        ASSERT_TRUE(inDatei.ok) << inDatei.fehler.toStdString();
        EXPECT_EQ(bytes(lagerPfad()), bytesOf(imText.text));
    }
}

TEST_F(PostingTest, RowsWithTheSameStockNumberIssueBothQuantities) {
    const QString vorher = crlf({lager("#01005", "10")});
    const auto r = zeilenAbgang(vorher, zeilen({{"#01005", "2"}, {"", ""}, {"#01005", "3"}}), kHeute);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.text.toStdString(),
              (crlf({lager("#01005", "5", "0", ausgang("3"))}) + "\r\n\r\n").toStdString());
}

TEST_F(PostingTest, RowIssueOnTheFileIsWholeOrNothing) {
    const QString vorher = crlf({lager("#01001", "10"), lager("#01005", "zehn")});
    writeText(lagerPfad(), vorher);
    // The first row would issue, the second meets a stock value that is no number.
    auto r = belege::ZeilenAbbuchen(dataDir(), zeilen({{"#01001", "1"}, {"#01005", "1"}}), kHeute);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.fehler.toStdString(), "Der Lagerbestand „zehn“ der Lagernummer #01005 ist keine Zahl.");
    EXPECT_EQ(bytes(lagerPfad()), bytesOf(vorher));

    writeText(lagerPfad(), crlf({lager("#01001", "10")}));
    for (const QString& menge : {QString(), QString("zwei")}) {
        r = belege::ZeilenAbbuchen(dataDir(), zeilen({{"#01001", menge}}), kHeute);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.fehler, "Die Menge „" + menge + "“ in Zeile 1 (Lagernummer #01001) ist keine Zahl.");
    }
    EXPECT_EQ(bytes(lagerPfad()), bytesOf(crlf({lager("#01001", "10")})));

    // A row whose stock number matches nothing needs no quantity.
    r = belege::ZeilenAbbuchen(dataDir(), zeilen({{"#09999", "viel"}}), kHeute);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(bytes(lagerPfad()), bytesOf(crlf({lager("#01001", "10")}) + "\r\n"));
}

TEST_F(PostingTest, RowIssueWithoutStockRowsOrTableWritesNothing) {
    // No row with a stock number: the table is not even read.
    QDir().mkpath(lagerPfad());
    EXPECT_TRUE(belege::ZeilenAbbuchen(dataDir(), zeilen({{"", "2"}}), kHeute).ok);
    QDir().rmdir(lagerPfad());

    // No table: nothing to issue, and none is created.
    EXPECT_TRUE(belege::ZeilenAbbuchen(dataDir(), zeilen({{"#01005", "2"}}), kHeute).ok);
    EXPECT_FALSE(QFileInfo::exists(lagerPfad()));
}

TEST_F(PostingTest, UnreadableStockTableIsReportedAndLeftAlone) {
    QDir().mkpath(lagerPfad());
    for (const auto& r : {belege::ZeilenAbbuchen(dataDir(), zeilen({{"#01005", "2"}}), kHeute),
                          belege::AngebotsartikelAbbuchen(dataDir(), " '#01005','2", kHeute)}) {
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.fehler.contains("LagerArtikeldb.dbf konnte nicht gelesen werden"))
            << r.fehler.toStdString();
    }
    EXPECT_TRUE(QFileInfo(lagerPfad()).isDir());
}

TEST_F(PostingTest, GatheredItemsMatchExactlyAndDropEmptyLines) {
    const QString vorher = "\r\n" +
                           crlf({lager("#010011", "5"), lager("#01001 ", "5"), lager("#01001", "5"), "",
                                 lager("#01017", "1", "1"), lager("#01020", "7")}) +
                           "\r\n";
    const auto r = angebotsartikelAbgang(vorher, " '#01001','1 '#01017','1 '#01001','2", kHeute);
    ASSERT_TRUE(r.ok()) << r.fehler.toStdString();
    EXPECT_EQ(r.text.toStdString(), crlf({lager("#010011", "5"), lager("#01001 ", "5"),
                                          lager("#01001", "2", "0", ausgang("2")), lager("#01020", "7")})
                                        .toStdString());

    // Case counts here.
    EXPECT_EQ(angebotsartikelAbgang(crlf({lager("#A0001", "5")}), " '#a0001','1", kHeute).text,
              crlf({lager("#A0001", "5")}));
    // A quantity that is no number stops the pass.
    const auto f = angebotsartikelAbgang(crlf({lager("#01001", "5")}), " '#01001','", kHeute);
    EXPECT_EQ(f.fehler.toStdString(), "Die Menge „“ des Angebotsartikels #01001 ist keine Zahl.");
}

TEST_F(PostingTest, GatheredItemsAreReadFromTheirText) {
    using P = std::pair<QString, QString>;
    EXPECT_EQ(belege::angebotsartikel("  '#01001','2 '#01017','1,5"),
              (std::vector<P>{{"#01001", "2"}, {"#01017", "1,5"}}));
    EXPECT_EQ(belege::angebotsartikel("'#01001','2  '#01017','1"),
              (std::vector<P>{{"#01001", "2"}, {"", ""}, {"#01017", "1"}}));
}

TEST_F(PostingTest, IssueThatLeavesNoLineWritesTheEmptyLinesOfItsPasses) {
    // The only line leaves: each pass leaves its CR LF after no line at all.
    const QString einzel = lager("#01005", "1", "1");
    EXPECT_EQ(zeilenAbgang(einzel, zeilen({{"#01005", "1"}}), kHeute).text, "");
    EXPECT_EQ(zeilenAbgang(einzel, zeilen({{"#01005", "1"}, {"#01005", "1"}}), kHeute).text, "\r\n");
    EXPECT_EQ(angebotsartikelAbgang("\r\n", " '#01005','1", kHeute).text, "");
    EXPECT_EQ(angebotsartikelAbgang(einzel, " '#01005','1", kHeute).text, "");

    // The same on the file, kept as its bytes.
    writeText(lagerPfad(), einzel);
    ASSERT_TRUE(belege::ZeilenAbbuchen(dataDir(), zeilen({{"#01005", "1"}, {"#01006", "1"}}), kHeute).ok);
    EXPECT_EQ(bytes(lagerPfad()), "\r\n");
}
