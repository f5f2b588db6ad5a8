/*
 * Builds record lines, saves them in table files under a test folder and checks the text, bytes
 * and error messages that come back. A record is one line: an opening quote, then the fields
 * joined by ',' with no closing quote added. RecordBuilder makes such a line or refuses it,
 * GetField, Felder and feldAnsicht take it apart, and Table reads a file, changes lines in memory
 * and writes them on save(). Many tests do the same work in two ways, such as kept bytes against
 * split lines, and demand equal results. Field numbers count from 1, line indexes from 0.
 */
#include "common/records.h"
#include "platform/textfile.h"

#include "common/toolbase.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using common::RecordBuilder;
using common::Table;

// With no closing quote added, the empty third field shows only as a separator at the end of the
// line. It still counts: both the builder and the readers report three fields, the last one empty.
TEST(RecordBuilder, JoinsFieldsIntoARecordLine) {
    RecordBuilder b;
    b.add("00100", "KDNr").add("Muster GmbH", "Name").add("", "Notiz");
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(b.line(), "'00100','Muster GmbH','");
    EXPECT_EQ(b.fieldCount(), 3);
    EXPECT_EQ(common::fieldCount(b.line()), 3);
    EXPECT_EQ(common::recordFields(b.line()), QStringList({"00100", "Muster GmbH", ""}));
    EXPECT_EQ(GetField(b.line(), 2), "Muster GmbH");

    // Quotes and commas alone are no separator and stay as they are.
    RecordBuilder c;
    // The line becomes 'O'Neil, Max','a,'b and contains one run of quote, comma, quote. In the
    // first value the quote and the comma stand apart; in the second no quote comes before the
    // comma.
    c.add("O'Neil, Max", "Name").add("a,'b", "Zusatz");
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(GetField(c.line(), 1), "O'Neil, Max");
    EXPECT_EQ(GetField(c.line(), 2), "a,'b");
}

TEST(RecordBuilder, RefusesTheSeparatorNamingTheFirstField) {
    RecordBuilder b;
    // Two of the three values hold the separator. The first refusal stays in place when further
    // fields are added, so the message speaks of "Name" and not of "Notizen".
    b.add("00100", "KDNr").add("Muster','GmbH", "Name").addMultiline("x','y", "Notizen");
    EXPECT_FALSE(b.ok());
    EXPECT_EQ(b.error(), QString::fromUtf8("Das Feld „Name“ darf die Zeichenfolge ',' nicht enthalten. "
                                           "Es wurde nichts gespeichert."));
    // A refused record gives an empty line, so no half-built text can reach a table.
    EXPECT_TRUE(b.line().isEmpty());

    RecordBuilder m;
    // Here the separator comes right after a line break, in the last field. Turning the break into
    // its stored form must not hide the separator from the check.
    m.add("1", "Nr").addMultiline("Zeile 1\r\n','", "Notizen");
    EXPECT_FALSE(m.ok());
    EXPECT_TRUE(m.error().contains(QString::fromUtf8("„Notizen“")));
}

// Readers scan from the left and take the first ',' they meet, so a value can do harm without
// holding a whole separator. With "a'," and "b" the line is 'a',','b: the scan matches right after
// the a and yields "a" and ",'b" instead of the two values given. Whether a value is refused
// therefore depends on its position and on what is joined to it.
TEST(RecordBuilder, RefusesEveryValueThatWouldShiftTheFields) {
    struct Case {
        QStringList values;
        const char* refused; // name of the refused field; nullptr: the line splits back unchanged
    };
    // Fields are named "F1", "F2", ... after their position.
    const Case cases[] = {
        {{"a',", "b"}, "F1"},          // reads back as "a" and ",'b"
        {{"x", "a',", "b"}, "F2"},     // in a later field
        {{"x", "a',", ""}, "F2"},      // also before an empty last field
        {{",", "b"}, "F1"},            // the line's opening quote and "," make "',"
        {{",'b", "c"}, "F1"},          // "'" + ",'" is a separator
        {{"x", "a','b"}, "F2"},        // the separator itself
        {{"a',", "b','c"}, "F1"},      // the first refused field is named
        {{"x", "a',"}, nullptr},       // the last field has no separator after it
        {{"a'", "b"}, nullptr},        // a quote alone before the separator
        {{"a", ",'b"}, nullptr},       // after a separator the scan starts anew
        {{"a", "',b"}, nullptr},       // a value beginning with "'," after a separator
        {{"a,", "'b'"}, nullptr},      // a comma before the separator
        {{",x", "y"}, nullptr},        // the opening quote and "," without a quote after them
        {{"a''", "''", "b"}, nullptr}, // runs of quotes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values.join(" | ").toStdString());
        RecordBuilder b;
        // The position goes into the field name, so the name in the error message shows which of
        // the values was refused.
        for (int i = 0; i < c.values.size(); ++i)
            b.add(c.values[i], QString("F%1").arg(i + 1));
        if (c.refused) {
            EXPECT_FALSE(b.ok());
            EXPECT_EQ(b.error(), QString::fromUtf8("Das Feld „%1“ darf die Zeichenfolge ',' nicht enthalten. "
                                                   "Es wurde nichts gespeichert.")
                                     .arg(c.refused));
            EXPECT_TRUE(b.line().isEmpty());
        } else {
            ASSERT_TRUE(b.ok()) << b.error().toStdString();
            // Split at every "','": the same values (the first with the line's opening quote).
            QStringList expected = c.values;
            // A plain split leaves the record's opening quote on the first piece, so the expected
            // list needs it as well.
            expected[0].prepend('\'');
            EXPECT_EQ(b.line().split("','"), expected);
        }
    }
    // The same for a multi-line value.
    RecordBuilder m;
    // The third field is needed here: a value ending in ', is accepted as the last field, and is a
    // danger only once a separator follows it.
    m.add("1", "Nr").addMultiline("Zeile\r\nEnde',", "Notizen").add("x", "Name");
    EXPECT_TRUE(m.error().contains(QString::fromUtf8("„Notizen“")));
}

// The tables are Windows-1252: a letter outside it would be stored as "?". The record is refused,
// naming the field and the letter, and the plain letter is offered where there is one.
TEST(RecordBuilder, RefusesALetterTheTablesCannotHold) {
    // Where a value has several letters outside the code page, the first one is expected: Łódź
    // also holds ź, and the fourth value also holds Č. The last value ends in a real question
    // mark, which must pass, so a "?" by itself is no sign of a lost letter.
    const struct {
        QString wert;
        const char* zeichen; // nullptr: stored as it is
        const char* ersatz;  // the plain letter offered, nullptr for none
    } faelle[] = {
        {QString::fromUtf8("Şahin GmbH"), "Ş", "S"},
        {QString::fromUtf8("Doğan"), "ğ", "g"},
        {QString::fromUtf8("Łódź"), "Ł", nullptr},
        {QString::fromUtf8("Dvořák, Čapek"), "ř", "r"},
        {QString::fromUtf8("Rohr ⌀ 20 mm"), "⌀", nullptr},
        {QString::fromUtf8("Gruß 😀"), "😀", nullptr}, // one character of two UTF-16 units
        {QString::fromUtf8("Müller & Søn – 5 € „ok“ ?"), nullptr, nullptr},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.wert.toStdString());
        // Both ways of adding a field must refuse the same letters with the same wording, so the
        // value goes once through add and once through addMultiline.
        for (const bool mehrzeilig : {false, true}) {
            RecordBuilder b;
            b.add("00100", "KDNr");
            if (mehrzeilig)
                b.addMultiline(f.wert, "Freitext");
            else
                b.add(f.wert, "Name");
            b.add(QString::fromUtf8("Ğ"), "Später"); // only the first refused field is named
            if (!f.zeichen) {
                // Only the last field is refused; the value itself goes through unchanged.
                EXPECT_TRUE(b.error().contains(QString::fromUtf8("„Später“"))) << b.error().toStdString();
                RecordBuilder ok;
                ok.add(f.wert, "Name");
                ASSERT_TRUE(ok.ok());
                // Encoding and decoding again must give back the same line. A letter replaced on
                // the way to bytes would show up as a difference here.
                EXPECT_EQ(platform::decode1252(platform::encode1252(ok.line())), ok.line());
                continue;
            }
            const QString feld = mehrzeilig ? "Freitext" : "Name";
            EXPECT_FALSE(b.ok());
            EXPECT_TRUE(b.line().isEmpty());
            // Beginning and end of the message are checked apart, because the part between them
            // changes with whether a plain letter can be offered.
            EXPECT_TRUE(b.error().startsWith(QString::fromUtf8("Das Feld „%1“ enthält das Zeichen „%2“")
                                                 .arg(feld, QString::fromUtf8(f.zeichen))))
                << b.error().toStdString();
            EXPECT_TRUE(b.error().endsWith("Es wurde nichts gespeichert.")) << b.error().toStdString();
            EXPECT_EQ(
                b.error().contains(QString::fromUtf8("etwa durch „%1“").arg(QString::fromUtf8(f.ersatz))),
                f.ersatz != nullptr)
                << b.error().toStdString();
        }
    }
}

// A line break inside a value would cut the record in two when the table is read again.
// addMultiline therefore stores the marker *__* for a break and add stores a space. CR LF counts
// as one break, and breaks in a row or at the end are not merged or trimmed: "a\r\n\r\nb\n"
// becomes "a*__**__*b*__*" or "a  b ".
TEST(RecordBuilder, LineBreaksNeverBreakTheRecord) {
    struct Case {
        QString value;
        const char* multiline; // as stored by addMultiline
        const char* single;    // as stored by add
    };
    const Case cases[] = {
        {"a\r\nb", "a*__*b", "a b"},
        {"a\nb", "a*__*b", "a b"},
        {"a\rb", "a*__*b", "a b"},
        {QString("a") + QChar(0x2029) + "b", "a*__*b", "a b"},
        {"a\r\n\r\nb\n", "a*__**__*b*__*", "a  b "},
        {"ohne Umbruch", "ohne Umbruch", "ohne Umbruch"},
    };
    for (const auto& c : cases) {
        RecordBuilder b;
        // The same value is added both ways in one record, so fields 2 and 3 can be compared with
        // the two expected forms. The value in field 2 is followed by another field, which would
        // move if a break or marker upset the separators.
        b.add("1", "Nr").addMultiline(c.value, "Notizen").add(c.value, "Name");
        ASSERT_TRUE(b.ok());
        EXPECT_EQ(GetField(b.line(), 2).toStdString(), c.multiline);
        EXPECT_EQ(GetField(b.line(), 3).toStdString(), c.single);
        EXPECT_FALSE(b.line().contains('\r') || b.line().contains('\n') || b.line().contains(QChar(0x2029)));
    }
    // The way back knows one kind of break: a marker turns into CR LF, whether LF, CR or CR LF was
    // typed at first.
    EXPECT_EQ(common::multilineFromStored("a*__*b*__**__*c"), "a\r\nb\r\n\r\nc");
}

class TableTest : public testsupport::BelegwerkTest {
protected:
    // Writes the bytes as given: without QIODevice::Text no line end is translated, and WriteOnly
    // empties a file that already exists. A failing ASSERT_TRUE leaves only this helper, and the
    // calling test runs on.
    void writeBytes(const QString& name, const QByteArray& bytes) {
        QFile f(dataDir() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

// Each case goes through a full read, change and save, and the whole file is then compared.
// Expected contents are written out by hand, so a change that tidies up line ends or empty lines
// elsewhere in the table fails here.
TEST_F(TableTest, ChangesKeepEveryOtherByte) {
    struct Case {
        const char* name;
        std::optional<QByteArray> before; // nullopt: no file
        std::function<void(Table&)> change;
        QByteArray after;
    };
    const auto top = [](Table& t) { t.insertTop("'N','neu'"); };
    const auto bottom = [](Table& t) { t.appendBottom("'N','neu'"); };
    const QByteArray three = "'1','A'\r\n'2','B'\r\n'3','C'\r\n";
    // Rules behind the expected bytes: a file holding nothing but empty lines is replaced by the
    // new record, while empty lines beside a record stay. insertTop leaves a missing final CR LF
    // missing. appendBottom has to add it first, or 'N','neu' would run on in the line of '1','A',
    // and it ends its own record with CR LF.
    const Case cases[] = {
        {"top, missing file", std::nullopt, top, "'N','neu'\r\n"},
        {"top, empty file", QByteArray(""), top, "'N','neu'\r\n"},
        {"top, only empty lines", QByteArray("\r\n\r\n"), top, "'N','neu'\r\n"},
        {"top, records", QByteArray("'1','A'\r\n"), top, "'N','neu'\r\n'1','A'\r\n"},
        {"top, no final CR LF", QByteArray("'1','A'"), top, "'N','neu'\r\n'1','A'"},
        {"top, empty lines kept", QByteArray("\r\n'1','A'\r\n\r\n"), top, "'N','neu'\r\n\r\n'1','A'\r\n\r\n"},
        {"bottom, missing file", std::nullopt, bottom, "'N','neu'\r\n"},
        {"bottom, records", QByteArray("'1','A'\r\n"), bottom, "'1','A'\r\n'N','neu'\r\n"},
        {"bottom, no final CR LF", QByteArray("'1','A'"), bottom, "'1','A'\r\n'N','neu'\r\n"},
        {"bottom, trailing empty line", QByteArray("'1','A'\r\n\r\n"), bottom,
         "'1','A'\r\n\r\n'N','neu'\r\n"},
        {"replace middle", three,
         [](Table& t) { ASSERT_TRUE(t.replaceAt(t.findByField(1, "2"), "'2','X'")); },
         "'1','A'\r\n'2','X'\r\n'3','C'\r\n"},
        {"remove middle", three, [](Table& t) { ASSERT_TRUE(t.removeAt(t.findByField(1, "2"))); },
         "'1','A'\r\n'3','C'\r\n"},
        {"remove first", three, [](Table& t) { ASSERT_TRUE(t.removeAt(0)); }, "'2','B'\r\n'3','C'\r\n"},
        {"remove last record", three, [](Table& t) { ASSERT_TRUE(t.removeAt(t.findByField(1, "3"))); },
         "'1','A'\r\n'2','B'\r\n"},
        {"remove the only record", QByteArray("'1','A'\r\n"), [](Table& t) { ASSERT_TRUE(t.removeAt(0)); },
         ""},
        // Windows-1252 bytes (ü, €) come back unchanged.
        {"code page kept", QByteArray("'1','M\xFCller \x80'\r\n"), bottom,
         "'1','M\xFCller \x80'\r\n'N','neu'\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one file name. Without the removal, a case for a missing file would find
        // what the case before it had saved.
        QFile::remove(dataDir() + "Testdb.dbf");
        if (c.before)
            writeBytes("Testdb.dbf", *c.before);
        Table t = Table::read(dataDir(), "Testdb.dbf");
        // An empty file has the status Ok and only an absent one is Missing. Both can be changed
        // and saved, and saving a missing table creates its file.
        EXPECT_EQ(t.status(), c.before ? Table::Status::Ok : Table::Status::Missing);
        c.change(t);
        ASSERT_TRUE(t.save()) << t.errorMessage().toStdString();
        EXPECT_EQ(readBytes(dataDir() + "Testdb.dbf"), c.after);
    }
}

// A table read from a file keeps its bytes until its lines are needed; the same table read and
// then taken apart into lines at once must give the same answers and write the same bytes.
TEST_F(TableTest, KeptBytesAndSplitLinesWriteTheSame) {
    const QByteArray tables[] = {
        "",
        "\r\n",
        "\r\n\r\n'1','A'\r\n",
        "'1','A'",
        "'1','A'\r\n'2','B'\r\n",
        "'1','A'\r\n\r\n",
        "'1','A\nB'\r\n'2','C'\r\n", // lone LF inside a record
        "'1','A\rB'\r\n'2','C'\r",   // lone CR inside and at the end
        "\r",
        "'1','\x81\x8D\x8F\x90\x9D'\r\n'2','\xFC\x80'\r\n", // bytes outside the code page
        "'1','\xFC\x80'\r\n'2','B'\r\n",
        // Longer lines, read in blocks: the same cases far from the start of a block.
        "'1','Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\xE4\xF6\xFC'\r\n'2','Bbbbbbbbbbbbbbbbbbbbbbbbbbbbb'\r\n",
        "'1','Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa'\r\n'2','Bbbbbbbbbbbbbbbbbbbbbbbbbbbb\x81'\r\n",
        "'1','Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\nB'\r\n'2','Cccccccccccccccccccccccc'\r\n",
        "'1','Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\x80'\r\n",
        "'1','Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa'\r",
    };
    struct Op {
        const char* name;
        std::function<void(Table&)> change;
    };
    // The operations run on all the tables above, including those without a record, so the results
    // of replaceAt and removeAt are not asserted. What counts is that both forms of the table end
    // up alike.
    const Op ops[] = {
        {"nothing", [](Table&) {}},
        {"top", [](Table& t) { t.insertTop("'N','neu \u20AC'"); }},
        {"top twice", [](Table& t) { t.insertTop("'N','1'"), t.insertTop("'M','2'"); }},
        {"top, then replace", [](Table& t) { t.insertTop("'N','1'"), t.replaceAt(1, "'X','Y'"); }},
        {"top, then remove", [](Table& t) { t.insertTop("'N','1'"), t.removeAt(0); }},
        {"top, then bottom", [](Table& t) { t.insertTop("'N','1'"), t.appendBottom("'Z','9'"); }},
        {"bottom", [](Table& t) { t.appendBottom("'Z','9'"); }},
        {"replace first", [](Table& t) { t.replaceAt(0, "'X','Y'"); }},
        {"remove first", [](Table& t) { t.removeAt(0); }},
        {"line break", [](Table& t) { t.appendLineBreak(); }},
        {"rewrite: B lines replaced, records 1 removed",
         [](Table& t) {
             // The callback sees one line at a time and answers with what is to become of it. For
             // '1','A' and '2','B' the first line goes, the second becomes 'X','Ü', and the empty
             // piece after the last CR LF is kept, which keeps the file's final line end.
             t.umschreiben([](QStringView l) {
                 if (l.startsWith(u"'1'"))
                     return common::Umschrift::entfernen();
                 if (l.contains(u'B'))
                     return common::Umschrift::ersetzen("'X','Ü'");
                 return common::Umschrift::behalten();
             });
         }},
        {"rewrite: every line removed",
         [](Table& t) { t.umschreiben([](QStringView) { return common::Umschrift::entfernen(); }); }},
        {"rewrite: empty lines removed, then line break",
         [](Table& t) {
             t.umschreiben([](QStringView l) {
                 return l.isEmpty() ? common::Umschrift::entfernen() : common::Umschrift::behalten();
             });
             t.appendLineBreak();
         }},
        {"rewrite: a character outside the code page",
         [](Table& t) {
             // Ω has no place in Windows-1252. The replacement happens only in tables with a line
             // beginning '2', so the others must still save.
             t.umschreiben([](QStringView l) {
                 return l.startsWith(u"'2'") ? common::Umschrift::ersetzen("'2','Ω'")
                                             : common::Umschrift::behalten();
             });
         }},
        {"top, then rewrite",
         [](Table& t) {
             t.insertTop("'N','1'");
             t.umschreiben([](QStringView l) {
                 return l.startsWith(u"'N'") ? common::Umschrift::ersetzen("'N','2'")
                                             : common::Umschrift::behalten();
             });
         }},
    };
    for (const QByteArray& bytes : tables) {
        for (const Op& op : ops) {
            SCOPED_TRACE(bytes.toStdString() + " / " + op.name);
            writeBytes("Roh.dbf", bytes);
            writeBytes("Zeilen.dbf", bytes);
            Table roh = Table::read(dataDir(), "Roh.dbf");
            Table zeilen = Table::read(dataDir(), "Zeilen.dbf");
            // Setting the table's own text leaves its content as it is but brings this copy into
            // split form. It has to happen before the comparisons, so that from here on the two
            // tables differ in form alone.
            zeilen.setText(zeilen.text());
            EXPECT_EQ(roh.firstRecord(), zeilen.firstRecord());
            // QString's == treats a null and an empty string as equal. The null check is made
            // separately because null is how firstRecord() says that there is no record.
            EXPECT_EQ(roh.firstRecord().isNull(), zeilen.firstRecord().isNull());
            EXPECT_EQ(roh.firstLine(), zeilen.firstLine());
            op.change(roh);
            op.change(zeilen);
            EXPECT_EQ(roh.firstRecord(), zeilen.firstRecord());
            EXPECT_EQ(roh.firstLine(), zeilen.firstLine());
            // A line the code page cannot hold is refused either way, the file left as it was.
            const bool geschrieben = roh.save();
            EXPECT_EQ(zeilen.save(), geschrieben);
            // A save may fail only for the Ω rewrite, and only if the table has a '2' line:
            // '1','A' alone is written, '1','A' with '2','B' is refused. Lines are asked for only
            // after save(), so that roh is not made to split its bytes before it writes them.
            EXPECT_EQ(geschrieben, QString(op.name) != "rewrite: a character outside the code page" ||
                                       roh.lines().filter(u"'2'").isEmpty());
            // This holds after a refused save too: both files then still have the bytes they
            // started with.
            EXPECT_EQ(readBytes(dataDir() + "Roh.dbf"), readBytes(dataDir() + "Zeilen.dbf"));
            EXPECT_EQ(roh.lines(), zeilen.lines());
        }
    }
}

// A line put in with a CR LF of its own becomes two lines once a line break follows, however it
// came in; the empty lines after a rewrite follow it.
TEST_F(TableTest, LineBreakSplitsALineThatHoldsItsOwnCrLf) {
    // A line given to the table may hold a CR LF itself and so be two lines of the text. The text
    // stays the measure: once empty lines are added, lines() must equal the text split at CR LF,
    // whichever way the line came in.
    const QString zwei = "'X','a\r\nb'";
    const std::pair<const char*, std::function<void(Table&)>> wege[] = {
        {"top", [&](Table& t) { t.insertTop(zwei); }},
        {"bottom", [&](Table& t) { t.appendBottom(zwei); }},
        {"replace", [&](Table& t) { t.replaceAt(1, zwei); }},
        {"rewrite",
         [&](Table& t) {
             t.umschreiben([&](QStringView l) {
                 return l.startsWith(u"'2'") ? common::Umschrift::ersetzen(zwei)
                                             : common::Umschrift::behalten();
             });
         }},
    };
    for (const auto& [name, weg] : wege)
        for (const bool geteilt : {false, true}) {
            SCOPED_TRACE(std::string(name) + (geteilt ? " (lines)" : " (bytes)"));
            writeBytes("Testdb.dbf", "'1','A'\r\n'2','B'\r\n");
            Table t = Table::read(dataDir(), "Testdb.dbf");
            // Brings the table into split form before the change, so that each way in is tried on
            // both forms.
            if (geteilt)
                t.setText(t.text());
            weg(t);
            t.leereZeilenAnfuegen(2, 3);
            EXPECT_EQ(t.lines(), platform::splitCrLf(t.text()));
            const QString text = t.text();
            EXPECT_TRUE(text.endsWith("\r\n\r\n\r\n")) << text.toStdString();
            // The inserted text holds one CR LF of its own, so taking it out must lower the count
            // by exactly one. A lost line would give no difference and a doubled one a difference
            // of two. The removal works on a copy because QString::remove changes the string in
            // place.
            EXPECT_EQ(text.count("\r\n"), QString(text).remove(zwei).count("\r\n") + 1);
        }
}

TEST_F(TableTest, RewriteKeepsReplacesAndRemovesLinesInPlace) {
    writeBytes("Testdb.dbf", "'1','A'\r\n'2','B'\r\n'3','C'\r\n");
    Table t = Table::read(dataDir(), "Testdb.dbf");
    QStringList gesehen;
    // Recording the lines as they arrive proves that the callback runs in file order and is given
    // the lines as read, not the results of earlier answers.
    t.umschreiben([&](QStringView l) {
        gesehen << l.toString();
        if (l.startsWith(u"'1'"))
            return common::Umschrift::entfernen();
        if (l.startsWith(u"'3'"))
            return common::Umschrift::ersetzen("'3','Größe'");
        return common::Umschrift::behalten();
    });
    // The fourth entry is the empty piece after the last CR LF. A callback must expect it:
    // answering with a replacement would add a line, and removing it would take away the final
    // line end.
    EXPECT_EQ(gesehen, QStringList({"'1','A'", "'2','B'", "'3','C'", ""}));
    ASSERT_TRUE(t.save());
    // The literal is split after \xDF because a hex escape runs on as long as hex digits follow,
    // and the e of "Größe" is one.
    EXPECT_EQ(readBytes(dataDir() + "Testdb.dbf"), QByteArray("'2','B'\r\n'3','Gr\xF6\xDF"
                                                              "e'\r\n"));
}

TEST_F(TableTest, LinesKeepEmptyPiecesAndRecordsSkipThem) {
    writeBytes("Testdb.dbf", "\r\n'1','A'\r\n\r\n'2','B'\r\n");
    const Table t = Table::read(dataDir(), "Testdb.dbf");
    // Four CR LF give five pieces, with empty ones at the start, in the middle and at the end.
    // Joining them with CR LF gives the text back, which would be impossible if empty pieces were
    // dropped as they are in records().
    EXPECT_EQ(t.lines(), QStringList({"", "'1','A'", "", "'2','B'", ""}));
    EXPECT_EQ(t.records(), QStringList({"'1','A'", "'2','B'"}));
    EXPECT_EQ(t.firstRecord(), "'1','A'");
    EXPECT_EQ(t.lastRecord(), "'2','B'");
    EXPECT_EQ(t.text(), "\r\n'1','A'\r\n\r\n'2','B'\r\n");

    const Table missing = Table::read(dataDir(), "Fehltdb.dbf");
    EXPECT_EQ(missing.status(), Table::Status::Missing);
    EXPECT_TRUE(missing.records().isEmpty());
    EXPECT_TRUE(missing.firstRecord().isNull());
    EXPECT_TRUE(missing.lastRecord().isNull());
    // A missing table is no error: it reads as a table without records and has no message.
    EXPECT_TRUE(missing.errorMessage().isEmpty());
}

TEST_F(TableTest, LastRecordOfAFreshTableIsItsLastLineWithText) {
    // A lone LF or CR also ends a line when a file is read. In the last case the text therefore
    // falls into '1','A' and '2','B' followed by empty pieces, and '2','B' is the last with text.
    const std::pair<QByteArray, QString> faelle[] = {
        {"'1','A'\r\n'2','Gr\xF6\xDF"
         "e'\r\n\r\n",
         "'2','Größe'"},
        {"'1','A'\r\n'2','B'", "'2','B'"},
        {"'1','A'\r\n", "'1','A'"},
        {"\r\n\r\n", QString()},
        {"", QString()},
        {"'1','A'\n'2','B'\r\r\n", "'2','B'"}, // lone line ends: not kept as bytes
    };
    for (const auto& [bytes, erwartet] : faelle) {
        writeBytes("Testdb.dbf", bytes);
        const Table t = Table::read(dataDir(), "Testdb.dbf");
        EXPECT_EQ(t.lastRecord(), erwartet) << bytes.toStdString();
        EXPECT_EQ(t.lastRecord().isNull(), erwartet.isNull()) << bytes.toStdString();
        // The same as the last of its records.
        const QStringList records = Table::read(dataDir(), "Testdb.dbf").records();
        EXPECT_EQ(records.isEmpty() ? QString() : records.last(), erwartet) << bytes.toStdString();
    }
}

TEST_F(TableTest, FindsByTheWholeKeyField) {
    // These records have no closing quote, so the third field is just the digit. One number stands
    // in field 1 of two records and in field 2 of another, which shows whether a search keeps to
    // its field.
    writeBytes("Kundendb.dbf", "'00100','Muster GmbH','1\r\n"
                               "'001000','Anders','2\r\n"
                               "'','ohne Nummer','3\r\n"
                               "'x','00100','4\r\n"
                               "'00100','Zweiter','5\r\n");
    const Table t = Table::read(dataDir(), "Kundendb.dbf");
    struct Case {
        int field;
        const char* key;
        Qt::CaseSensitivity cs;
        int index;
    };
    const Case cases[] = {
        {1, "00100", Qt::CaseSensitive, 0},
        {1, "001000", Qt::CaseSensitive, 1},
        {1, "0010", Qt::CaseSensitive, -1},                // part of a key
        {1, "00100','Muster GmbH", Qt::CaseSensitive, -1}, // part of the line
        {1, "", Qt::CaseSensitive, -1},                    // never matches an empty field
        {2, "00100", Qt::CaseSensitive, 3},
        {2, "muster gmbh", Qt::CaseSensitive, -1},
        {2, "muster gmbh", Qt::CaseInsensitive, 0},
        {3, "4", Qt::CaseSensitive, 3},
        {4, "x", Qt::CaseSensitive, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.findByField(c.field, c.key, c.cs), c.index) << c.field << " " << c.key;
    // findByField stops at the first match, index 0. This search goes on to the end and also
    // returns index 4, but not index 3, where the number stands in field 2.
    EXPECT_EQ(t.findAllByField(1, "00100"), QList<int>({0, 4}));
    EXPECT_TRUE(t.findAllByField(1, "").isEmpty());
}

// The lines of a key are those the split lines give, in file order, whether the table is kept as
// its bytes (CR LF), split (LF), or has a line put in front; a key never matches a part of a
// field, nor the same text in another field.
TEST_F(TableTest, LinesWithAFieldAreFoundWhateverTheTableIsKeptAs) {
    const QStringList zeilen{"'1','0101/2026','x",  "'short','0101/2026','Temp", "'1','x','0101/2026",
                             "'1','0101/20260','y", "'2','Müller','z",           "",
                             "'3','0101/2026"};
    const struct {
        int feld;
        const char* schluessel;
        int anzahl;
    } faelle[] = {
        {2, "0101/2026", 3}, {2, "Müller", 1}, {2, "0101", 0}, {3, "0101/2026", 1}, {1, "short", 1}};
    for (const char* ende : {"\r\n", "\n"}) {
        SCOPED_TRACE(ende[0] == '\r' ? "CR LF" : "LF");
        writeBytes("Rechnungendb.dbf", platform::encode1252(zeilen.join(ende) + ende));
        const Table t = Table::read(dataDir(), "Rechnungendb.dbf");
        // The expected lines come from a second reading, so that t itself is asked through
        // linesWithField alone and not split by the comparison.
        const Table geteilt = Table::read(dataDir(), "Rechnungendb.dbf");
        for (const auto& f : faelle) {
            SCOPED_TRACE(f.schluessel);
            QStringList erwartet;
            for (int i : geteilt.findAllByField(f.feld, QString::fromUtf8(f.schluessel)))
                erwartet << geteilt.lines()[i];
            EXPECT_EQ(erwartet.size(), f.anzahl);
            EXPECT_EQ(t.linesWithField(f.feld, QString::fromUtf8(f.schluessel)), erwartet);
        }
        Table vorn = Table::read(dataDir(), "Rechnungendb.dbf");
        vorn.insertTop("'9','0101/2026','neu");
        // The inserted line comes first because results follow the order of the table as it is
        // now, not as it was read.
        EXPECT_EQ(vorn.linesWithField(2, "0101/2026"),
                  QStringList({"'9','0101/2026','neu", zeilen[0], zeilen[1], zeilen[6]}));
    }
}

TEST_F(TableTest, NothingFoundChangesNothing) {
    const QByteArray before = "'1','A'\r\n";
    writeBytes("Testdb.dbf", before);
    Table t = Table::read(dataDir(), "Testdb.dbf");
    // The -1 of a failed search may be handed straight on: replaceAt and removeAt return false for
    // it and leave the text alone.
    const int index = t.findByField(1, "9");
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(t.replaceAt(index, "'9','X'"));
    EXPECT_FALSE(t.removeAt(index));
    // The text has two lines, the record and the empty piece after it, so index 2 is the first one
    // past the end.
    EXPECT_FALSE(t.removeAt(t.lines().size()));
    EXPECT_EQ(t.text(), QString::fromLatin1(before));
}

TEST_F(TableTest, FileNameIsMatchedWithoutCase) {
    writeBytes("kundendb.DBF", "'1','A'\r\n");
    Table t = Table::read(dataDir(), "Kundendb.dbf");
    ASSERT_EQ(t.status(), Table::Status::Ok);
    t.appendBottom("'2','B'");
    ASSERT_TRUE(t.save());
    // The save must go to the file that was found, under its own spelling. On a file system that
    // tells case apart, writing to the requested name would leave two tables side by side.
    EXPECT_EQ(QDir(dataDir()).entryList(QDir::Files), QStringList({"kundendb.DBF"}));
    EXPECT_EQ(readBytes(dataDir() + "kundendb.DBF"), "'1','A'\r\n'2','B'\r\n");
}

TEST_F(TableTest, AnUnreadableTableIsNeverRewritten) {
    // Tests run as root, so a folder of the table's name stands for a file that cannot be read.
    ASSERT_TRUE(QDir().mkpath(dataDir() + "Kundendb.dbf"));
    Table t = Table::read(dataDir(), "Kundendb.dbf");
    EXPECT_EQ(t.status(), Table::Status::Unreadable);
    const QString message =
        QString::fromUtf8("Die Datei Kundendb.dbf konnte nicht gelesen werden. Es wurde nichts geändert.");
    EXPECT_EQ(t.errorMessage(), message);
    // The change is accepted in memory, but save() refuses. Writing now would put one new record
    // in the place of contents that nobody could read.
    t.insertTop("'1','A'");
    EXPECT_FALSE(t.save());
    EXPECT_EQ(t.errorMessage(), message);
    EXPECT_TRUE(QFileInfo(dataDir() + "Kundendb.dbf").isDir());
}

// A line put in by any road (not only through the record writer) with a letter the code page
// cannot hold is not written as "?": the table stays as it was. Lines read keep their bytes.
TEST_F(TableTest, ALetterTheCodePageCannotHoldIsNeverWrittenAsQuestionMark) {
    writeBytes("Artikeldb.dbf", "'1','Caf\xe9 \x80 \x81'\r\n");
    const QByteArray vorher = readBytes(dataDir() + "Artikeldb.dbf");
    const std::pair<const char*, std::function<void(Table&)>> wege[] = {
        {"oben", [](Table& t) { t.insertTop(QString::fromUtf8("'2','Şahin'")); }},
        {"unten", [](Table& t) { t.appendBottom(QString::fromUtf8("'2','Şahin'")); }},
        {"ersetzt", [](Table& t) { t.replaceAt(0, QString::fromUtf8("'1','Şahin'")); }},
        {"umgeschrieben",
         [](Table& t) {
             t.umschreiben(
                 [](QStringView) { return common::Umschrift::ersetzen(QString::fromUtf8("'1','Şahin'")); });
         }},
    };
    for (const auto& [weg, aendern] : wege) {
        SCOPED_TRACE(weg);
        Table t = Table::read(dataDir(), "Artikeldb.dbf");
        aendern(t);
        EXPECT_FALSE(t.save());
        EXPECT_TRUE(t.errorMessage().contains(QString::fromUtf8("Artikeldb.dbf enthält das Zeichen „Ş“")))
            << t.errorMessage().toStdString();
        EXPECT_EQ(readBytes(dataDir() + "Artikeldb.dbf"), vorher);
    }
    // A stored line moved as it was read, and a new one the code page holds, are written.
    Table t = Table::read(dataDir(), "Artikeldb.dbf");
    // This line holds whatever character the byte 0x81 was decoded to, although Windows-1252
    // assigns none. Put back as a new line it must turn into the same byte, so the check for
    // foreign letters has to let it through.
    const QString gelesen = t.lines().front();
    t.insertTop(gelesen);
    t.appendBottom(QString::fromUtf8("'3','Müller – 5 €'"));
    ASSERT_TRUE(t.save()) << t.errorMessage().toStdString();
    EXPECT_EQ(
        readBytes(dataDir() + "Artikeldb.dbf"),
        QByteArray("'1','Caf\xe9 \x80 \x81'\r\n'1','Caf\xe9 \x80 \x81'\r\n'3','M\xfcller \x96 5 \x80'\r\n"));
}

TEST_F(TableTest, AFailedWriteIsReported) {
    // A folder that does not exist reads like a missing file. The failure shows only on save(),
    // with the message for writing and not the one for reading.
    Table t = Table::read(dataDir() + "fehlt/", "Artikeldb.dbf");
    EXPECT_EQ(t.status(), Table::Status::Missing);
    t.insertTop("'1','A'");
    EXPECT_FALSE(t.save());
    EXPECT_EQ(t.errorMessage(), "Die Datei Artikeldb.dbf konnte nicht geschrieben werden.");
}

// Follows a value the whole way: builder, table, file, second reading, field reader and back to
// line breaks. The lone LF returns as CR LF, so the result equals the input in its lines, not in
// its characters.
TEST_F(TableTest, MultilineValueRoundTrip) {
    const QString notes = QString::fromUtf8("Erste Zeile\nzweite Zeile\r\n\r\nÄnderung");
    RecordBuilder b;
    b.add("00100", "KDNr").addMultiline(notes, "Notizen").add("Ende", "Kennung");
    ASSERT_TRUE(b.ok());
    Table t = Table::read(dataDir(), "Kundendb.dbf");
    t.appendBottom(b.line());
    ASSERT_TRUE(t.save());

    const Table back = Table::read(dataDir(), "Kundendb.dbf");
    // One record proves that none of the value's breaks reached the file as a line end.
    ASSERT_EQ(back.records().size(), 1);
    const int i = back.findByField(1, "00100");
    ASSERT_EQ(i, 0);
    EXPECT_EQ(common::multilineFromStored(GetField(back.lines()[i], 2)),
              QString::fromUtf8("Erste Zeile\r\nzweite Zeile\r\n\r\nÄnderung"));
    EXPECT_EQ(GetField(back.lines()[i], 3), "Ende");
}

namespace {

// The field reading as it was first written: the whole line split, one piece taken. The faster
// readers are compared with it.
QString feldDurchSplit(const QString& line, int n) {
    // Null means that there is no such field: the line is empty, the number is below 1 or, further
    // down, beyond the last piece.
    if (line.isEmpty() || n < 1)
        return QString();
    const QStringList pieces = line.split(QStringLiteral("','"));
    if (n > pieces.size())
        return QString();
    QString piece = pieces[n - 1];
    // One leading quote is taken off any piece, not just the first. For the first it is the
    // record's opening quote; a later value beginning with a quote loses it too, so the piece ''3
    // reads as '3.
    if (piece.startsWith(QLatin1Char('\'')))
        piece = piece.mid(1);
    // A field that exists but is empty must come back empty and not null, or callers could not
    // tell it from a missing one.
    return piece.isNull() ? QString(QLatin1String("")) : piece;
}

} // namespace

TEST(Felder, EveryFieldReadsAsTheSplitOfTheWholeLine) {
    // A field of three million characters with two more after it: the readers must find what lies
    // behind a very long value as surely as in a short line.
    const QString gross =
        QStringLiteral("'1','") + QString(3 * 1024 * 1024, QLatin1Char('x')) + QStringLiteral("','''3','");
    // In the line ',',',' the separators overlap. The scan takes the first three characters, goes
    // on behind them and finds the next match at the fifth, which gives an empty field, a comma
    // and an empty field.
    const QStringList lines = {
        QString(),
        QStringLiteral(""),
        QStringLiteral("'"),
        QStringLiteral("''"),
        QStringLiteral("','"),
        QStringLiteral("','','"),
        QStringLiteral("',',','"), // separators sharing a quote
        QStringLiteral("'00100','Muster GmbH','"),
        QStringLiteral("'x',''zitiert','''"),
        QStringLiteral("'a, b','c'd','e'"),
        QStringLiteral("ohne Anführung"),
        QStringLiteral("'a','','','b',''"),
        QStringLiteral("'a',' b ','\r','\n"),
        QStringLiteral("'''''"),
        gross,
    };
    for (const QString& line : lines) {
        const common::Felder f(line);
        const int anzahl = int(common::recordFields(line).size());
        EXPECT_EQ(f.size(), anzahl);
        // The range starts below the first field and ends past the last, so the null result is
        // tested at both ends.
        for (int n = -1; n <= anzahl + 2; ++n) {
            const QString erwartet = feldDurchSplit(line, n);
            // Cut to 40 characters so that a failure in the very long line does not flood the
            // output.
            const std::string was = line.left(40).toStdString() + " #" + std::to_string(n);
            for (const QString& gelesen : {GetField(line, n), f(n)}) {
                EXPECT_EQ(gelesen, erwartet) << was;
                EXPECT_EQ(gelesen.isNull(), erwartet.isNull()) << was;
            }
            // A QStringView owns no characters, so it is valid only as long as the line it was
            // taken from.
            const QStringView ansicht = common::feldAnsicht(line, n);
            EXPECT_EQ(ansicht, erwartet) << was;
            EXPECT_EQ(ansicht.isNull(), erwartet.isNull()) << was;
        }
    }
}

TEST(Table, FindByFieldComparesTheWholeFieldInEveryCase) {
    Table t;
    t.setText(QStringLiteral("'0010','a'\r\n\r\n'001','b'\r\n'X1','c'\r\n'x1','d'\r\n'','e\r\n"));
    EXPECT_EQ(t.findByField(1, "001"), 2);
    EXPECT_EQ(t.findByField(1, "x1"), 4);
    EXPECT_EQ(t.findByField(1, "x1", Qt::CaseInsensitive), 3);
    EXPECT_EQ(t.findAllByField(1, "x1", Qt::CaseInsensitive), QList<int>({3, 4}));
    // This last field has no closing quote and is exactly e. In 'x1','d' the closing quote belongs
    // to the field, which reads as d'.
    EXPECT_EQ(t.findByField(2, "e"), 5);
    EXPECT_EQ(t.findByField(3, "a"), -1);
    EXPECT_EQ(t.findByField(1, ""), -1);
}

TEST(Table, AppendLineBreakGivesTheLinesOfTheTextWithOneMoreCrLf) {
    const QString texte[] = {"", "\r\n", "'a'\r\n'b'", "'a'\r\n'b'\r\n", "'a\r\r\n\n'b\r", "\n\r"};
    for (const QString& text : texte)
        for (const bool eigenerUmbruch : {false, true}) {
            Table kurz;
            kurz.setText(text);
            if (eigenerUmbruch) // a replaced line that holds a CR LF itself
                kurz.replaceAt(0, "'x\r\ny");
            // The copy is taken before the line break is added, so both tables start from the same
            // state. One is then extended, the other set anew from the longer text, and that full
            // split is the measure.
            Table lang = kurz;
            kurz.appendLineBreak();
            lang.setText(lang.text() + "\r\n");
            EXPECT_EQ(kurz.lines(), lang.lines()) << text.toStdString() << eigenerUmbruch;
            EXPECT_EQ(kurz.text(), lang.text());
        }
}

TEST(Table, SetLinesGivesTheLinesOfTheJoinedText) {
    // An empty list and a list with one empty line both join to an empty text. An empty last entry
    // is what gives the text its final CR LF, and the line with a CR LF inside has to come back as
    // two.
    const QStringList cases[] = {
        {},
        {QString()},
        {"'1','A'", "'2','B'", QString()},
        {"'1','A'", "'2','B'"},
        {"'1','A\r\nB'", QString()}, // a CR LF inside a line: split like the joined text
        {QString(), QString(), "'3','C'"},
    };
    for (const QStringList& lines : cases) {
        SCOPED_TRACE(lines.join("|").toStdString());
        Table direkt, verbunden;
        direkt.setLines(lines);
        verbunden.setText(lines.join("\r\n"));
        EXPECT_EQ(direkt.lines(), verbunden.lines());
        EXPECT_EQ(direkt.text(), verbunden.text());
    }
}
