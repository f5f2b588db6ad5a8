// The customer table: record layout, numbering and the three writes.
#include "common/tabellen.h"
#include "kunden/kundendb.h"

#include "platform/textfile.h"
#include "support/beispieldaten.h"
#include "support/fixture.h"

#include <QDir>
#include <QFileInfo>

using kunden::Kunde;

namespace {

std::string s(const QString& text) {
    return text.toStdString();
}

// A record line of 31 fields: number, name, town and entry date given, the rest empty.
QString zeile(const QString& nr, const QString& name, const QString& ort = "Berlin",
              const QString& datum = "01.02.2020") {
    return beispiel::zeile(beispiel::kunde(nr, name, ort, datum));
}

class KundendbTest : public testsupport::BelegwerkTest {
protected:
    QString tabelle() { return dataDir() + tabellen::Kunden; }
    std::string tabelleText() { return readText(tabelle()).toStdString(); }
};

} // namespace

TEST(Kunde, FieldsFollowTheRecordLayout) {
    const Kunde k = beispiel::neuerKunde();
    const QString line = k.toRecord().line();
    EXPECT_EQ(line,
              "'','Muster GmbH','Hauptstraße 1','12345','Musterstadt','030','123456','','','','',"
              "'info@muster.de','www.muster.de','','','','Erika Muster','12','erika@muster.de','','','',"
              "'','','','','','','Zeile eins*__*Zeile zwei','Firma','");
    const Kunde back = Kunde::fromLine(line);
    for (int n = 1; n <= 31; ++n)
        EXPECT_EQ(back.feld(n), k.feld(n)) << n;
    EXPECT_EQ(back.ansprechpartner(2), "Erika Muster");
    EXPECT_EQ(back.apEmail(2), "erika@muster.de");
    EXPECT_TRUE(back.hatAnsprechpartner());
    EXPECT_EQ(Kunde::feldName(3), "Straße");
    EXPECT_EQ(Kunde::feldName(22), "APemail3");
    EXPECT_EQ(Kunde::feldName(26), "Ansprechpartner5");

    // A short record reads its missing fields as empty.
    const Kunde kurz = Kunde::fromLine("'00100','Kurz");
    EXPECT_EQ(kurz.KDName, "Kurz");
    EXPECT_TRUE(kurz.Anrede.isEmpty());
    EXPECT_FALSE(kurz.hatAnsprechpartner());
}

TEST(Kunde, ASeparatorInAValueIsRefusedNamingTheField) {
    Kunde k = beispiel::neuerKunde();
    k.APemail3 = "a','b";
    const auto record = k.toRecord();
    EXPECT_FALSE(record.ok());
    EXPECT_TRUE(record.error().contains(QString::fromUtf8("„Email Ansprechpartner 3“")))
        << record.error().toStdString();
}

TEST(Kundennummer, IsTheHighestNumberPlusOne) {
    struct Case {
        QStringList lines;
        const char* nummer; // nullptr: refused
    };
    const Case cases[] = {
        {{}, "00100"},
        {{""}, "00100"},
        {{"", "", ""}, "00100"},
        {{zeile("00500", "A"), zeile("00123", "B"), "", ""}, "00501"},
        {{zeile("00100", "A")}, "00101"},
        {{zeile("09999", "A")}, "10000"},
        {{zeile("99998", "A")}, "99999"},
        {{zeile("99999", "A")}, nullptr}, // no sixth digit
        {{zeile("99999", "A"), zeile("00100", "B")}, nullptr},
        {{zeile("00100", "A"), "   "}, nullptr}, // a line of blanks is no record
        {{zeile("00100", "A"), "'12a45','X'"}, nullptr},
        {{zeile("00100", "A"), "'123','X'"}, nullptr},
        {{zeile("00100", "A"), "'001234','X'"}, nullptr},
        {{zeile("00100", "A"), "'00123\n','X'"}, nullptr}, // the number is the whole field
    };
    for (const Case& c : cases) {
        const auto nr = kunden::kundendb().naechsteNummer(c.lines);
        if (c.nummer) {
            EXPECT_TRUE(nr.ok()) << c.lines.join("|").toStdString();
            EXPECT_EQ(nr.nummer, c.nummer) << c.lines.join("|").toStdString();
        } else {
            EXPECT_FALSE(nr.ok()) << c.lines.join("|").toStdString();
            EXPECT_TRUE(nr.nummer.isEmpty());
            EXPECT_FALSE(nr.fehler.isEmpty());
        }
    }
}

// A table kept as its bytes gives its next number without being decoded: the same number, or the
// same refusal naming the same field, as its lines give.
TEST_F(KundendbTest, TheNumberFromATableAsReadIsTheNumberItsLinesGive) {
    const QString gut = zeile("00500", "A") + "\r\n" + zeile("00123", "B");
    const QString texte[] = {
        "",
        "\r\n\r\n",
        gut + "\r\n",
        gut + "\r\n\r\n\r\n",
        gut,                          // no line break after the last line
        gut + "\r\n00700','X'\r\n",   // no opening quote
        gut + "\r\n'00700\r\n",       // a line of the number alone
        gut + "\r\n'00700'\r\n",      // its closing quote belongs to the field
        gut + "\r\n'00700',''\r\n",   // no separator
        gut + "\r\n'00700','\r\n",    // the separator begins only
        gut + "\r\n'007000','X'\r\n", // six digits
        gut + "\r\n'0070','X'\r\n",   // four
        gut + "\r\n'Mü700','X'\r\n",  // a letter of the code page in the last field 1
        gut + "\r\n'00900','X'\r\n'a','b'\r\n",
        "'99999','X'\r\n" + gut + "\r\n",
        gut + "\n'00800','X'\n", // lone line feeds: read as lines
    };
    for (const bool davor : {false, true}) {
        for (const QString& text : texte) {
            SCOPED_TRACE((QString(davor ? "davor " : "") + text).toStdString());
            platform::writeTextFile(dataDir() + tabellen::Kunden, text);
            common::Table t = common::Table::read(dataDir(), tabellen::Kunden);
            common::Table l = common::Table::read(dataDir(), tabellen::Kunden);
            if (davor) {
                t.insertTop(zeile("00999", "C"));
                l.insertTop(zeile("00999", "C"));
            }
            const auto ausTabelle = kunden::kundendb().naechsteNummer(t);
            const auto ausZeilen = kunden::kundendb().naechsteNummer(l.lines());
            EXPECT_EQ(ausTabelle.nummer, ausZeilen.nummer);
            EXPECT_EQ(ausTabelle.fehler, ausZeilen.fehler);
        }
    }
    // Where the last line has none, the notice names the field as it reads.
    platform::writeTextFile(dataDir() + tabellen::Kunden, gut + "\r\n'Mü700','X'\r\n");
    const auto nr = kunden::kundendb().naechsteNummer(common::Table::read(dataDir(), tabellen::Kunden));
    EXPECT_TRUE(nr.fehler.contains("(„Mü700“)")) << nr.fehler.toStdString();
}

TEST_F(KundendbTest, AddingWritesTheRecordAfterTheOldText) {
    Kunde k = beispiel::neuerKunde();
    auto r = kunden::kundendb().anlegen(dataDir(), k, QDate(2026, 6, 15));
    ASSERT_TRUE(r.geschrieben) << r.fehler.toStdString();
    EXPECT_EQ(k.KDNr, "00100");
    EXPECT_EQ(k.Erfassdatum, "15.06.2026");
    const QString first = readText(tabelle());
    EXPECT_EQ(s(first), s(k.toRecord().line() + "\r\n"));
    EXPECT_TRUE(first.startsWith("'00100','Muster GmbH'"));
    EXPECT_TRUE(first.endsWith("','Firma','15.06.2026\r\n"));

    // Old text without a final CR LF, and empty lines: kept as they are.
    writeText(tabelle(), zeile("00500", "A") + "\r\n\r\n" + zeile("00123", "B"));
    Kunde n;
    n.KDName = "Neu";
    r = kunden::kundendb().anlegen(dataDir(), n, QDate(2026, 6, 15));
    ASSERT_TRUE(r.geschrieben);
    EXPECT_EQ(n.KDNr, "00501");
    EXPECT_EQ(tabelleText(), s(zeile("00500", "A") + "\r\n\r\n" + zeile("00123", "B") + "\r\n" +
                               n.toRecord().line() + "\r\n"));
}

TEST_F(KundendbTest, RefusedAddsWriteNothing) {
    const QString alt = zeile("99999", "Voll") + "\r\n";
    writeText(tabelle(), alt);
    Kunde k = beispiel::neuerKunde();
    auto r = kunden::kundendb().anlegen(dataDir(), k, QDate(2026, 6, 15));
    EXPECT_FALSE(r.geschrieben);
    EXPECT_TRUE(r.fehler.contains("99999"));
    EXPECT_TRUE(k.KDNr.isEmpty());
    EXPECT_EQ(tabelleText(), s(alt));

    writeText(tabelle(), zeile("00100", "A") + "\r\n");
    k.Wohnort = "Ort','mit Trenner";
    r = kunden::kundendb().anlegen(dataDir(), k, QDate(2026, 6, 15));
    EXPECT_FALSE(r.geschrieben);
    EXPECT_TRUE(r.fehler.contains(QString::fromUtf8("„Wohnort“")));
    EXPECT_EQ(tabelleText(), s(zeile("00100", "A") + "\r\n"));

    // A table that exists but cannot be read is never rewritten.
    QFile::remove(tabelle());
    ASSERT_TRUE(QDir().mkpath(tabelle()));
    k = beispiel::neuerKunde();
    r = kunden::kundendb().anlegen(dataDir(), k, QDate(2026, 6, 15));
    EXPECT_FALSE(r.geschrieben);
    EXPECT_TRUE(r.fehler.contains("konnte nicht gelesen werden"));
    EXPECT_TRUE(QFileInfo(tabelle()).isDir());
}

TEST_F(KundendbTest, ReplacingKeepsPositionAndEntryDate) {
    writeText(tabelle(), zeile("00100", "A", "Berlin", "01.01.2020") + "\r\n\r\n" +
                             zeile("00101", "B", "Bonn", "02.02.2021") + "\r\n" +
                             zeile("00102", "C", "Celle", "03.03.2022") + "\r\n");
    Kunde k = beispiel::kunde("00101", "B neu", "Bremen", "99.99.9999");
    const auto r = kunden::kundendb().ersetzen(dataDir(), k);
    ASSERT_TRUE(r.geschrieben) << r.fehler.toStdString();
    EXPECT_EQ(tabelleText(), s(zeile("00100", "A", "Berlin", "01.01.2020") + "\r\n\r\n" +
                               zeile("00101", "B neu", "Bremen", "02.02.2021") + "\r\n" +
                               zeile("00102", "C", "Celle", "03.03.2022") + "\r\n\r\n"));

    // Two lines with the number: both replaced, each keeping its own date.
    writeText(tabelle(),
              zeile("00100", "A", "X", "01.01.2020") + "\r\n" + zeile("00100", "A2", "Y", "05.05.2025"));
    ASSERT_TRUE(
        kunden::kundendb().ersetzen(dataDir(), beispiel::kunde("00100", "Z", "Zell", "")).geschrieben);
    EXPECT_EQ(tabelleText(), s(zeile("00100", "Z", "Zell", "01.01.2020") + "\r\n" +
                               zeile("00100", "Z", "Zell", "05.05.2025") + "\r\n"));
}

TEST_F(KundendbTest, ReplacingACustomerThatIsGoneWritesNothing) {
    const QString alt = zeile("00100", "A") + "\r\n" + zeile("00102", "C") + "\r\n";
    writeText(tabelle(), alt);
    // Field 1 compares exactly: "0101" and "00101 " are other numbers.
    for (const char* nr : {"00101", "0100", "00100 "}) {
        Kunde k = beispiel::kunde(nr, "Weg");
        const auto r = kunden::kundendb().ersetzen(dataDir(), k);
        EXPECT_FALSE(r.geschrieben) << nr;
        EXPECT_TRUE(r.fehler.contains(nr)) << r.fehler.toStdString();
    }
    EXPECT_EQ(tabelleText(), s(alt));
}

TEST_F(KundendbTest, DeletingDropsTheCustomerAndEveryEmptyLine) {
    writeText(tabelle(), "\r\n" + zeile("00100", "A") + "\r\n\r\n" + zeile("00101", "B") + "\r\n" +
                             zeile("00102", "C") + "\r\n\r\n");
    auto r = kunden::kundendb().loeschen(dataDir(), "00101");
    ASSERT_TRUE(r.geschrieben);
    EXPECT_EQ(r.entfernt, 1);
    EXPECT_EQ(r.verbleibend, QStringList({zeile("00100", "A"), zeile("00102", "C")}));
    EXPECT_EQ(tabelleText(), s(zeile("00100", "A") + "\r\n" + zeile("00102", "C") + "\r\n"));

    // The number of the last customer is free again after its deletion.
    r = kunden::kundendb().loeschen(dataDir(), "00102");
    EXPECT_EQ(r.entfernt, 1);
    Kunde k;
    k.KDName = "Nachfolger";
    ASSERT_TRUE(kunden::kundendb().anlegen(dataDir(), k, QDate(2026, 6, 15)).geschrieben);
    EXPECT_EQ(k.KDNr, "00101");

    // A number in no line: nothing dropped, the table is written back without empty lines.
    writeText(tabelle(), zeile("00100", "A") + "\r\n\r\n");
    r = kunden::kundendb().loeschen(dataDir(), "00555");
    EXPECT_EQ(r.entfernt, 0);
    EXPECT_EQ(tabelleText(), s(zeile("00100", "A") + "\r\n"));
}

// The search on the decoded lines and the one on the stored bytes find the same lines, in file
// order, by the same lower-case rule; the table ends its lines with CR LF, a lone LF and a lone CR.
TEST(Kundensuche, MatchesTheLowerCasedRawLineInTextAndInStoredBytes) {
    const QStringList lines{zeile("00100", "Müller GmbH", "Hamburg"),
                            "",
                            zeile("00101", "ÄRGER AG", "Bremen"),
                            zeile("00102", "Schmidt", "Homburg"),
                            zeile("00103", "Straße der Einheit", "Görlitz"),
                            zeile("00104", "STRASSE OHNE SZ", "Œland"),
                            zeile("00105", "Šimek Ÿves", "Köln"),
                            zeile("00106", "Preis 5 €", "ÖHRINGEN")};
    QByteArray bytes;
    const char* enden[] = {"\r\n", "\n", "\r"};
    for (qsizetype i = 0; i < lines.size(); ++i)
        bytes += platform::encode1252(lines[i]) + (i + 1 < lines.size() ? enden[i % 3] : "");
    ASSERT_EQ(platform::splitCrLf(platform::decode1252(bytes)), lines);

    const struct {
        const char* text;
        std::vector<int> zeilen;
    } faelle[] = {
        {"", {0, 2, 3, 4, 5, 6, 7}}, // empty lines never match
        {"MÜLLER", {0}},
        {"müller", {0}},
        {"mÜlLeR gMbH", {0}},
        {"ärger", {2}},
        {"burg", {0, 3}},
        {"straße", {4}},
        {"STRAẞE", {4}}, // the capital sharp s lower-cases to ß
        {"strasse", {5}},
        {"ß", {4}},
        {"œland", {5}},
        {"šimek ÿves", {6}},
        {"ŠIMEK", {6}},
        {"köln", {6}},
        {"öhringen", {7}},
        {"€", {7}},
        // The separator and the quotes are part of the line.
        {"','", {0, 2, 3, 4, 5, 6, 7}},
        {"burg','", {0, 3}},
        {"gmbh','','','hamburg", {0}},
        {"'00101", {2}},
        {"'00101','ärger", {2}},
        // Nothing spans a line end, and a text the code page cannot hold is in no line.
        {"01.02.2020\r\n'00101", {}},
        {"\n", {}},
        {"łódź", {}},
        {"gibt es nicht", {}},
    };
    for (const auto& f : faelle) {
        const QString text = QString::fromUtf8(f.text);
        SCOPED_TRACE(f.text);
        QStringList erwartet;
        for (int i : f.zeilen)
            erwartet << lines[i];
        EXPECT_EQ(kunden::sucheKunden(lines, text), erwartet);
        QStringList ausBytes;
        for (const QByteArrayView z : kunden::sucheKunden(QByteArrayView(bytes), text))
            ausBytes << platform::decode1252(z.toByteArray());
        EXPECT_EQ(ausBytes, erwartet);
    }
    // Every byte of the code page lower-cases as QString::toLower lower-cases its character: a
    // table of one line per byte, searched for each character, its upper and its lower case.
    QByteArray jeByte;
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            jeByte += char(b) + QByteArray("\r\n");
    const QStringList jeZeichen = platform::splitCrLf(platform::decode1252(jeByte));
    for (const QString& zeichen : jeZeichen) {
        for (const QString& text : {zeichen, zeichen.toUpper(), zeichen.toLower()}) {
            QStringList ausBytes;
            for (const QByteArrayView z : kunden::sucheKunden(QByteArrayView(jeByte), text))
                ausBytes << platform::decode1252(z.toByteArray());
            const QStringList erwartet = kunden::sucheKunden(jeZeichen, text);
            EXPECT_EQ(ausBytes, erwartet) << s(text);
            EXPECT_FALSE(erwartet.isEmpty() && text == zeichen) << s(text);
        }
    }
}

TEST(Kundensuche, FindsTheLastLineWithTheNumber) {
    const QStringList lines{zeile("00100", "Alt"), zeile("001000", "Lang"), zeile("00100", "Neu"), ""};
    const auto k = kunden::findeKunde(lines, "00100");
    ASSERT_TRUE(k.has_value());
    EXPECT_EQ(k->KDName, "Neu");
    EXPECT_FALSE(kunden::findeKunde(lines, "0100").has_value());
    EXPECT_FALSE(kunden::findeKunde(lines, "").has_value());
}
