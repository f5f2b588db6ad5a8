/*
 * Exercises the helpers that split stored record lines into fields, search lines by field, pick
 * words, format amounts, hours and months, read key/value files and add up file sizes. Some tests
 * hold tables of inputs with fixed results; the others compute the expected value a simpler way,
 * by QString::split or Qt's case conversion. feldAnsicht is checked against such a split and in
 * turn serves as the reference for feldAnsichten and zeilenMitFeld, so a fault in it can show up
 * in several tests at once. Null and empty results count as different answers, null meaning that
 * there is no such value. The tests on files and folders build what they read through fixtures
 * derived from BelegwerkTest.
 */
#include "common/toolbase.h"

#include "common/records.h"
#include "platform/textfile.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// nullptr stands for the empty value (a null QString).
void expectText(const QString& actual, const char* expected, const std::string& what) {
    // QString's == treats null and empty as equal, so nullness is asked for separately; comparing
    // the texts alone would let a missing field pass as an empty one.
    if (!expected) {
        EXPECT_TRUE(actual.isNull()) << what << ": expected the empty value, got \"" << actual.toStdString()
                                     << "\"";
        return;
    }
    EXPECT_FALSE(actual.isNull()) << what << ": expected an existing text";
    EXPECT_EQ(actual.toStdString(), expected) << what;
}

} // namespace

// Fields count from 1 and are the pieces between "','" separators, less one leading quote. The
// first sample line splits into "'00100", "Muster GmbH" and an empty rest, so field 3 exists and
// is empty while field 4 is null, as are 0 and -1.
TEST(ToolBase, GetField) {
    struct Case {
        const char* line;
        int n;
        const char* expected;
    };
    // In the second sample, cutting at "','" leaves "'x", "'zitiert" and "''". Dropping one quote
    // from each gives x, zitiert and a single quote.
    const Case cases[] = {
        {"'00100','Muster GmbH','", 1, "00100"},
        {"'00100','Muster GmbH','", 2, "Muster GmbH"},
        {"'00100','Muster GmbH','", 3, ""},
        {"'00100','Muster GmbH','", 4, nullptr},
        {"'00100','Muster GmbH','", 0, nullptr},
        {"'00100','Muster GmbH','", -1, nullptr},
        {"", 1, nullptr},
        // A field whose own text begins with a quote loses it; only one quote goes.
        {"'x',''zitiert','''", 2, "zitiert"},
        {"'x',''zitiert','''", 3, "'"},
        // Only the exact separator splits; a closing quote is not part of the format.
        {"'a, b','c'd','e'", 1, "a, b"},
        {"'a, b','c'd','e'", 2, "c'd"},
        {"'a, b','c'd','e'", 3, "e'"},
        {"ohne Anführung", 1, "ohne Anführung"},
    };
    for (const auto& c : cases)
        expectText(GetField(QString::fromUtf8(c.line), c.n), c.expected,
                   std::string(c.line) + " #" + std::to_string(c.n));
}

// feldAnsichten fills several fields in one call and must give for each what feldAnsicht gives
// alone, first on text, then on Windows-1252 bytes. The numbers within each pick never decrease
// here, though they may repeat.
TEST(ToolBase, FieldsReadInOneWalkAgreeWithSingleFields) {
    // Null or not and the text itself, for every pick of fields, including ones beyond the end,
    // repeated and below 1.
    QStringList lines = {"'00100','Muster GmbH','", "",          "'x',''zitiert','''",     "'a, b','c'd','e'",
                         "ohne Anführung",          "','','','", "'1','2','3','4','5','6'"};
    // Records long enough to be read in blocks: fields of every length up to a block and beyond,
    // empty ones, separators sharing quotes, and runs of separators only.
    QStringList felder;
    // Every ninth field is empty; the others carry 0 to 22 trailing umlauts, since i * 5 % 23
    // stays below 23. The umlauts also make most of these fields non-ASCII, which the asciiFelder
    // check below needs, while i = 23 and i = 46 add none.
    for (int i = 1; i <= 62; ++i)
        felder << (i % 9 == 0 ? QString() : QStringLiteral("f%1").arg(i) + QString(i * 5 % 23, QChar(u'ä')));
    // Separators that share a quote must be cut from the left. In "'a',','b'" the first "','" uses
    // up the quote before the second comma, so what remains is ",'b'" and the second comma
    // separates nothing.
    lines << "'" + felder.join("','") + "'" << QStringLiteral("','").repeated(70)
          << QStringLiteral("'a',','b'").repeated(25) << "'" + felder.join("','',','");
    // Line ends are covered from both sides: the joined line has 62 fields, so 62 is its last and
    // 63 lies beyond it, while on the short lines most of the higher numbers have no field.
    const std::vector<std::vector<int>> picks = {
        {1},     {2, 4, 5},   {0, 1, 3},       {3, 3, 7}, {1, 2, 3, 4, 5, 6, 7},
        {9},     {9, 10, 11}, {3, 59, 60, 61}, {35},      {20, 21, 40, 62, 63},
        {33, 34}};
    for (const QString& line : lines)
        for (const auto& pick : picks) {
            // The outputs start with a marker text, so an entry that the call leaves untouched is
            // noticed. A field beyond the end has to be actively set to null.
            std::vector<QStringView> out(pick.size(), QStringView(u"vorher"));
            common::feldAnsichten(line, pick, out);
            for (std::size_t i = 0; i < pick.size(); ++i) {
                const QStringView single = common::feldAnsicht(line, pick[i]);
                // Checked apart from the text, because toString() of a null view and of an empty
                // one compare equal.
                EXPECT_EQ(out[i].isNull(), single.isNull()) << line.toStdString() << " #" << pick[i];
                EXPECT_EQ(out[i].toString(), single.toString()) << line.toStdString() << " #" << pick[i];
            }
            // The same fields read from the stored bytes.
            const QByteArray bytes = platform::encode1252(line);
            std::vector<QByteArrayView> roh(pick.size(), QByteArrayView("vorher"));
            common::feldAnsichten(QByteArrayView(bytes), pick, roh);
            for (std::size_t i = 0; i < pick.size(); ++i) {
                EXPECT_EQ(roh[i].isNull(), out[i].isNull()) << line.toStdString() << " #" << pick[i];
                EXPECT_EQ(platform::decode1252(roh[i].toByteArray()), out[i].toString())
                    << line.toStdString() << " #" << pick[i];
            }
            // As ASCII views: only when every picked field is plain ASCII, then the same text.
            std::vector<QLatin1String> ascii(pick.size());
            // asciiFelder answers for the pick as a whole: one field with an umlaut makes it
            // false, while umlauts in fields that were not picked do not matter.
            const bool nurAscii = common::asciiFelder(QByteArrayView(bytes), pick, ascii);
            // Null and empty views have no characters to fail the test, so a pick of nothing but
            // missing fields is expected to count as ASCII.
            bool erwartet = true;
            for (const QStringView v : out)
                erwartet =
                    erwartet && std::all_of(v.begin(), v.end(), [](QChar c) { return c.unicode() < 0x80; });
            EXPECT_EQ(nurAscii, erwartet) << line.toStdString();
            // The views are compared only after a true result; after false their content is not
            // relied on.
            for (std::size_t i = 0; nurAscii && i < pick.size(); ++i) {
                EXPECT_EQ(QString(ascii[i]), out[i].toString()) << line.toStdString() << " #" << pick[i];
                EXPECT_EQ(ascii[i].isNull(), out[i].isNull()) << line.toStdString() << " #" << pick[i];
            }
        }
}

TEST(ToolBase, FieldsOfQuoteAndCommaRunsAgreeWithSplittingTheLine) {
    // Lines of quotes, commas and letters, where separators overlap and touch the ends: every
    // field reads as the piece of a split at "','" with one leading quote removed. Some lines
    // are long enough to be searched block by block, with separators across block borders and
    // whole blocks of separators passed over.
    const QString zeichen = "',a";
    // The lines follow from the seed alone, so a failure can be repeated. Lengths are 0 to 12,
    // with 30 to 100 more for every third seed. Seed 2 gives length 2: k = 0 yields index 2, an a,
    // and k = 1 yields (1 + 7 + 2) % 3 = 1, a comma, hence "a,".
    for (int seed = 0; seed < 3000; ++seed) {
        QString line;
        for (int k = 0, len = seed % 13 + (seed % 3 == 0 ? 30 + seed % 71 : 0); k < len; ++k)
            line += zeichen[(seed / (k + 1) + k * 7 + seed % (k + 2)) % 3];
        const QStringList teile = line.split("','");
        // Runs one past the last piece, so the null answer beyond the end is checked for each line
        // too.
        for (int n = 1; n <= int(teile.size()) + 1; ++n) {
            const QStringView v = common::feldAnsicht(line, n);
            // Splitting an empty text still yields one empty piece, but an empty line counts as
            // having no fields at all, so field 1 must be null there.
            if (line.isEmpty() || n > teile.size()) {
                EXPECT_TRUE(v.isNull()) << line.toStdString() << " #" << n;
                continue;
            }
            QString erwartet = teile[n - 1];
            if (erwartet.startsWith('\''))
                erwartet.remove(0, 1);
            EXPECT_EQ(v.toString(), erwartet) << line.toStdString() << " #" << n;
            // Lossless, as these lines hold only quotes, commas and the letter a.
            const QByteArray bytes = line.toLatin1();
            const int feld[] = {n};
            QByteArrayView roh[1];
            common::feldAnsichten(QByteArrayView(bytes), feld, roh);
            EXPECT_EQ(QString::fromLatin1(roh[0].toByteArray()), erwartet) << line.toStdString() << " #" << n;
        }
    }
}

// The second argument is passed already folded; only the first is folded by the comparison.
// Folding can change the length: "Straße" upper-cased is "STRASSE" and must match it, while its
// lower case keeps the ß and must not match "strasse".
TEST(ToolBase, CaseFoldedComparisonsAgreeWithQt) {
    // Every text against the lower- and upper-cased form of every other, ASCII and beyond.
    const QStringList texts = {"",   "abc", "ABC", "aBc1-_", "abcd",  "Straße", "STRASSE", "strasse",
                               "Öl", "öl",  "ÖL",  "Œuvre",  "œuvre", "Ÿ",      "ÿ",       "@[`{",
                               "Š2", "š2",  "µ",   "Μ",      "ﬁ",     "FI",     "İ",       "i̇"};
    for (const QString& text : texts)
        for (const QString& other : texts) {
            const QString klein = other.toLower(), gross = other.toUpper();
            EXPECT_EQ(common::gleichKlein(text, klein), text.toLower() == klein)
                << text.toStdString() << " / " << klein.toStdString();
            EXPECT_EQ(common::gleichGross(text, gross), text.toUpper() == gross)
                << text.toStdString() << " / " << gross.toStdString();
            // A stored field: the same answer from its Windows-1252 bytes.
            const QByteArray bytes = platform::encode1252(text);
            // Only texts that survive the round trip through the code page can be stored fields.
            // The fi ligature, for one, has no place in Windows-1252 and is left out here.
            if (platform::decode1252(bytes) == text) {
                EXPECT_EQ(common::gleichKlein(QByteArrayView(bytes), klein), text.toLower() == klein)
                    << text.toStdString() << " / " << klein.toStdString() << " (bytes)";
            }
        }
}

TEST(ToolBase, LinesWithAFieldAgreeWithSplittingEveryLine) {
    // Fields 2 and 3 are searched; the text also stands in field 1, inside longer fields and
    // across a line end, which must not count. Lone CR and LF end lines as splitCrLf reads them.
    const auto zeile = [](const QStringList& felder) {
        common::RecordBuilder b;
        for (const QString& f : felder)
            b.add(f, QStringLiteral("Feld"));
        return b.line();
    };
    // For "4711" three lines count: the first by field 3, the one with "Öl 7" by field 3, and the
    // one holding it in both fields, which must come once. "04711" and "47110" only contain it,
    // and the closing "47" and "11" would form it only across a line end.
    const QString text = zeile({"4711", "x", "4711"}) + "\r\n" + zeile({"1", "04711", "47110"}) + "\r\n" +
                         zeile({"2", "AB-12", ""}) + "\n" + zeile({"3", "", "ab-12"}) + "\r" +
                         zeile({"4", "Öl 7", "4711"}) + "\r\n\r\n" + zeile({"5", "47", "11"}) + "\r\n" +
                         zeile({"6", "4711", "4711"}) + "\r\n47" + "\r\n" + "11";
    const QByteArray bytes = platform::encode1252(text);
    const int felder[] = {2, 3};
    // The search texts are in lower case because gleichKlein expects its second argument folded;
    // "öl 7" must still find the stored "Öl 7".
    for (const QString gesucht : {"4711", "ab-12", "öl 7", "47", "11", "0", "\"", ""}) {
        QStringList erwartet;
        for (const QStringView z : platform::splitCrLfViews(QStringView(text)))
            if (common::gleichKlein(common::feldAnsicht(z, 2), gesucht) ||
                common::gleichKlein(common::feldAnsicht(z, 3), gesucht))
                erwartet << z.toString();
        QStringList gefunden;
        for (const QByteArrayView z : common::zeilenMitFeld(bytes, felder, gesucht))
            gefunden << platform::decode1252(z.toByteArray());
        EXPECT_EQ(gefunden, erwartet) << gesucht.toStdString();
        // Agreement alone would also hold if both sides found nothing, so two searches have fixed
        // counts: three lines for the four-character "4711", two for "ab-12".
        if (gesucht == QLatin1String("4711") || gesucht == QLatin1String("ab-12")) {
            EXPECT_EQ(gefunden.size(), gesucht.size() == 4 ? 3 : 2) << gesucht.toStdString();
        }
    }
}

// Words are separated by single blanks, so two blanks in a row enclose an empty word. GetWordsFrom
// puts a blank before each word from n on: "a  b" from 2 is the empty word and b, giving "  b".
// Number 0 has no word but yields the whole text with a blank in front; an empty text gives null
// for both.
TEST(ToolBase, GetWordAndGetWordsFrom) {
    struct Case {
        const char* text;
        int n;
        const char* word;
        const char* wordsFrom;
    };
    const Case cases[] = {
        {"a  b", 1, "a", " a  b"},     {"a  b", 2, "", "  b"},      {"a  b", 3, "b", " b"},
        {"a  b", 4, nullptr, nullptr}, {"a b c", 2, "b", " b c"},   {"a b c", 3, "c", " c"},
        {"a", 2, nullptr, nullptr},    {"a", 1, "a", " a"},         {"a b ", 3, "", " "},
        {" a", 1, "", "  a"},          {"a b", 0, nullptr, " a b"}, {"", 1, nullptr, nullptr},
        {"", 0, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const std::string what = std::string("\"") + c.text + "\" #" + std::to_string(c.n);
        expectText(GetWord(c.text, c.n), c.word, "GetWord " + what);
        expectText(GetWordsFrom(c.text, c.n), c.wordsFrom, "GetWordsFrom " + what);
    }
}

// The comma is the decimal sign, and missing decimals are filled up to two. More than two give
// null, as does an empty text. A point is no decimal sign, so "12.5" becomes "12.5,00", and a text
// with two commas comes back unchanged.
TEST(ToolBase, FormatBetrag) {
    const std::pair<const char*, const char*> cases[] = {
        {"12", "12,00"}, {"12,5", "12,50"},   {"12,50", "12,50"},  {"12,", "12,00"},  {"0,05", "0,05"},
        {"", nullptr},   {"12,345", nullptr}, {"12.5", "12.5,00"}, {"-3,5", "-3,50"}, {"1,2,34", "1,2,34"},
    };
    for (const auto& [in, out] : cases)
        expectText(FormatBetrag(in), out, in);
}

// Leaving an amount box never empties it: too many decimals are rounded half to even.
TEST(ToolBase, FormatBetragEingabe) {
    // In a tie the even last digit wins: "0,835" goes up to 0,84 and "0,845" down to 0,84. For
    // "-2,675" the nearest double lies just short of the tie, so rounding that directly would give
    // -2,67. Rounding also drops the thousands point, as in "1.234,567", while text that is no
    // number stays as typed.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"12", "12,00"},
        {"12,5", "12,50"},
        {"0,835", "0,84"},
        {"0,845", "0,84"},
        {"1,005", "1,00"},
        {"-2,675", "-2,68"},
        {"12,3449", "12,34"},
        {"0,999", "1,00"},
        {"1.234,567", "1234,57"},
        {"12.5", "12.5,00"},
        {"x,abc", "x,abc"},
        {"1,2,345", "1,2,345"},
        {" 0,835 ", "0,84"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(FormatBetragEingabe(in), QString::fromUtf8(out)) << in;
}

// The number comes as two digits, "01" to "12". The name must match exactly: another case or a
// trailing blank gives null.
TEST(ToolBase, MonatNummer) {
    const char* months[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                            "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(MonatNummer(QString::fromUtf8(months[i])),
                  QStringLiteral("%1").arg(i + 1, 2, 10, QChar('0')))
            << months[i];
    for (const char* other : {"märz", "MAI", "Januar ", "", "13"})
        expectText(MonatNummer(QString::fromUtf8(other)), nullptr, other);
}

// Decimal hours become hours and minutes: 0,05 is 3 minutes, so "0:03". 2,999 is 179.94 minutes
// and must carry into the hour as "3:00", never "2:60". 0,125 is 7.5 minutes and comes out as 7.
TEST(ToolBase, FormatMinuten) {
    const std::pair<const char*, const char*> cases[] = {
        {"3,5", "3:30"},  {"12", "12:00"},   {"0,05", "0:03"},  {"2,999", "3:00"}, {"0,5", "0:30"},
        {"1,99", "1:59"}, {"0,125", "0:07"}, {"0,135", "0:08"}, {"", nullptr},
    };
    for (const auto& [in, out] : cases)
        expectText(FormatMinuten(in), out, in);
}

// An equals sign reads like a blank: the key is the first word and the value begins after one
// separator. "Datum = 01.01.2008" thus keeps two blanks in fullValue and has an empty firstWord.
// trimmedValue drops leading blanks only, as the path with a blank at its end shows. "Pfad=" has
// an empty value, "Schalter" none, hence null.
TEST(ToolBase, KeyValueLines) {
    struct Case {
        const char* line;
        const char* key;
        const char* full;
        const char* trimmed;
        const char* first;
    };
    const Case cases[] = {
        {"RGText1=Betrag=fällig", "RGText1", "Betrag fällig", "Betrag fällig", "Betrag"},
        {"Pfad=", "Pfad", "", "", ""},
        {"Datum = 01.01.2008", "Datum", "  01.01.2008", "01.01.2008", ""},
        {"FirmenAdresse1=Muster GmbH", "FirmenAdresse1", "Muster GmbH", "Muster GmbH", "Muster"},
        {"RGPath=/daten/Rechnungen/ ", "RGPath", "/daten/Rechnungen/ ", "/daten/Rechnungen/ ",
         "/daten/Rechnungen/"},
        {"Schalter", "Schalter", nullptr, nullptr, nullptr},
        {"Key value", "Key", "value", "value", "value"},
    };
    for (const auto& c : cases) {
        const common::KeyValue kv = common::parseKeyValueLine(QString::fromUtf8(c.line));
        expectText(kv.key, c.key, std::string(c.line) + " key");
        expectText(kv.fullValue(), c.full, std::string(c.line) + " full");
        expectText(kv.trimmedValue(), c.trimmed, std::string(c.line) + " trimmed");
        expectText(kv.firstWord(), c.first, std::string(c.line) + " first");
    }
}

class KeyValueFileTest : public testsupport::BelegwerkTest {};

// The blank line is dropped, and the last line counts although no line end follows it. A repeated
// key keeps both entries in file order, which is what lets findLastKey pick the later value; it
// also tells upper from lower case.
TEST_F(KeyValueFileTest, ReadsNonEmptyLinesInOrder) {
    const QString path = programDir() + "config.txt";
    writeText(path, QString::fromUtf8("A=1\r\n\r\nRGText1=Betrag fällig\r\nA=3\r\nendet ohne CR LF"));
    // Starts with a value other than the expected one, so the check proves that the call set it.
    platform::ReadStatus status = platform::ReadStatus::Missing;
    const auto lines = common::readKeyValueFile(path, &status);
    EXPECT_EQ(status, platform::ReadStatus::Ok);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].key, "A");
    EXPECT_EQ(lines[1].fullValue(), QString::fromUtf8("Betrag fällig"));
    EXPECT_EQ(lines[2].fullValue(), "3");
    EXPECT_EQ(lines[3].key, "endet");

    const common::KeyValue* last = common::findLastKey(lines, "A");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->fullValue(), "3");
    EXPECT_EQ(common::findLastKey(lines, "a"), nullptr);
}

TEST_F(KeyValueFileTest, MissingAndUnreadableFilesGiveNoLines) {
    platform::ReadStatus status = platform::ReadStatus::Ok;
    EXPECT_TRUE(common::readKeyValueFile(programDir() + "fehlt.txt", &status).empty());
    EXPECT_EQ(status, platform::ReadStatus::Missing);

    // A folder in the file's place exists but cannot be read as a file, which must be reported
    // differently from a missing one.
    ASSERT_TRUE(QDir().mkpath(programDir() + "ordner.txt"));
    EXPECT_TRUE(common::readKeyValueFile(programDir() + "ordner.txt", &status).empty());
    EXPECT_EQ(status, platform::ReadStatus::Unreadable);
}

class OrdnerGroesseTest : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        // Overriding SetUp replaces the inherited one, so the base fixture's preparation has to be
        // called explicitly.
        BelegwerkTest::SetUp();
        folder = dataDir() + "transfer/";
        // The folder's own name fits "*.dbf", so the patterns below also show that neither it nor
        // the 1000 bytes inside it are added.
        QDir().mkpath(folder + "sub.dbf");
        // The sizes differ so that a sum tells which files went into it: 157 is 100 + 50 + 7.
        write(folder + "a.dbf", 100);
        write(folder + "b.TMP", 50);
        write(folder + "cdbf", 7);
        write(folder + "sub.dbf/x.dbf", 1000); // subfolders are not entered
    }
    // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, not
    // SetUp. The file is closed when f goes out of scope, so its full size is on disk before the
    // folder is measured.
    static void write(const QString& path, int size) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'x'));
    }
    QString folder;
};

// The list is split at commas and each entry adds its own matches, so "*.dbf,a.dbf" is 100 + 7 +
// 100 = 207. Case is ignored for patterns and for plain names alike: "*.tmp" finds b.TMP.
TEST_F(OrdnerGroesseTest, SumsMatchingFiles) {
    const std::pair<const char*, qint64> cases[] = {
        {"*.dbf,*.tmp", 157}, // cdbf matches *.dbf: only the last three characters count
        {"*.dbf,a.dbf", 207}, // a.dbf counted twice
        {"A.DBF", 100},        {"b.tmp", 50},
        {"*.dbf, *.tmp", 107}, // " *.tmp" is a file name with a blank, not a pattern
        {"*.txt", 0},          {"", 0},
    };
    for (const auto& [list, size] : cases)
        EXPECT_EQ(OrdnerGroesse(folder, list), size) << list;
    // A folder that does not exist counts as 0 bytes, the same answer as for a list without
    // matches.
    EXPECT_EQ(OrdnerGroesse(dataDir() + "gibtsnicht/", "*.dbf"), 0);
}
