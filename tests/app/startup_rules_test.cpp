// The start-up's rules without a window: first numbers, the number record, the year tests and
// writing a number record in front of a table.
#include "app/startup.h"
#include "app_fixture.h"
#include "belege/buchen/faelligebuchung.h"
#include "common/tabellen.h"

#include <QDir>

using apptest::nummernsatz;

namespace {

// The suite for tests that work on files in the fixture's data folder. Tests that need no folder
// use the suite StartupRule instead, because GoogleTest does not allow TEST and TEST_F to share
// one suite name.
class StartupRules : public apptest::AppTest {};

TEST(StartupRule, NumberRecordIsExact) {
    // The record comes back without its closing line break, so the expected text matches only once
    // "\r\n" is added. Code that puts the record in front of a table has to supply that break.
    EXPECT_EQ(startup::Nummernsatz("0100/2007", QDate(2007, 1, 3)) + "\r\n",
              nummernsatz("0100/2007", "03.01.2007"));
    EXPECT_EQ(startup::neueJahresnummer(QDate(2008, 1, 2)), "0100/2008");
}

TEST(StartupRule, FirstNumberIsFieldTwoOfTheFirstLineOnly) {
    // Fields are parted by ',' with its quotes, and only the text before the first line break
    // counts. In the third case line one has a single field, so the result is empty although line
    // two holds 0150/2007. The last case has no line break at all and still yields its second
    // field.
    const struct {
        const char* text;
        const char* number;
    } cases[] = {
        {"'RG','0150/2007','03.01.2007\r\n'RG','0149/2007\r\n", "0150/2007"},
        {"\r\n'RG','0150/2007','03.01.2007\r\n", ""}, // begins with a line break
        {"'nur ein Feld\r\n'RG','0150/2007\r\n", ""},
        {"", ""},
        {"'short','0100/2026','15.06.2026 ','','Datenbank Nummernupdate - Belegwerk-System", "0100/2026"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(startup::ersteNummerAusText(QString::fromUtf8(c.text)), QString::fromUtf8(c.number))
            << c.text;
}

// With a date in 2008, a number from 2007 means a new year, one from 2009 a date conflict, and one
// from 2008 neither.
TEST(StartupRule, YearsAreComparedAsFourCharacterTexts) {
    const QDate jan2008(2008, 1, 2);
    EXPECT_TRUE(startup::istNeuesJahr("0150/2007", jan2008));
    EXPECT_FALSE(startup::istNeuesJahr("0150/2008", jan2008));
    EXPECT_FALSE(startup::istNeuesJahr("0003/2009", jan2008));
    EXPECT_TRUE(startup::istDatumskonflikt("0003/2009", jan2008));
    EXPECT_FALSE(startup::istDatumskonflikt("0150/2008", jan2008));
    EXPECT_FALSE(startup::istDatumskonflikt("0150/2007", jan2008));
}

TEST_F(StartupRules, FirstNumberOfTableFiles) {
    writeLines(data("Rechnungendb.dbf"), {"'RG','0150/2026','01.06.2026"});
    EXPECT_EQ(startup::ersteNummer(dataDir(), "rechnungendb.DBF"), "0150/2026"); // any case
    EXPECT_TRUE(startup::ersteNummer(dataDir(), "Angebotedb.dbf").isEmpty());    // missing
    // A folder under the table's name exists but cannot be opened as a file; the result is empty,
    // just as for a missing table.
    QDir().mkpath(data("Lieferscheinedb.dbf"));                                  // cannot be read
    EXPECT_TRUE(startup::ersteNummer(dataDir(), "Lieferscheinedb.dbf").isEmpty());
}

TEST_F(StartupRules, NumberRecordGoesInFrontOfTheOldText) {
    const QString ns = startup::Nummernsatz("0100/2026", QDate(2026, 6, 15));
    const struct {
        const char* file;
        const char* before; // nullptr: missing
        QString after;
    } cases[] = {
        {"a.dbf", nullptr, nummernsatz("0100/2026", "15.06.2026")},
        {"b.dbf", "'RG','0150/2025\r\n'RG','0149/2025\r\n",
         nummernsatz("0100/2026", "15.06.2026") + "'RG','0150/2025\r\n'RG','0149/2025\r\n"},
        // A table that begins with an empty line is no missing table: its records stay.
        {"c.dbf", "\r\n'RG','0150/2025\r\n",
         nummernsatz("0100/2026", "15.06.2026") + "\r\n'RG','0150/2025\r\n"},
        {"d.dbf", "'RG','0150/2025", nummernsatz("0100/2026", "15.06.2026") + "'RG','0150/2025"},
    };
    for (const auto& c : cases) {
        // For a.dbf nothing is written beforehand, so the call itself has to create the file.
        if (c.before)
            writeText(data(c.file), QString::fromUtf8(c.before));
        EXPECT_TRUE(startup::nummernsatzVoranstellen(dataDir(), c.file, ns).isEmpty());
        // Comparing bytes shows every line break: d.dbf must not gain one at its end, and c.dbf
        // must keep its leading one.
        EXPECT_EQ(readBytes(data(c.file)), c.after.toUtf8()) << c.file;
    }
}

TEST_F(StartupRules, UnreadableTableIsNeverRewritten) {
    QDir().mkpath(data("Gutschriftendb.dbf"));
    // The returned text is the error and must name the table; an empty return means success, as in
    // the test above.
    const QString error = startup::nummernsatzVoranstellen(dataDir(), "Gutschriftendb.dbf", "x");
    EXPECT_TRUE(error.contains("Gutschriftendb.dbf")) << error.toStdString();
    EXPECT_TRUE(QFileInfo(data("Gutschriftendb.dbf")).isDir());
}

TEST(StartupRule, QuestionTexts) {
    const QDate d(2008, 1, 2);
    // The question names 0101/2008, while neueJahresnummer gives 0100/2008 for the same date.
    EXPECT_TRUE(startup::neuesJahrText(d).contains("Sollen die Belegnummern auf 0101/2008 gesetzt werden?"));
    const QString notice = startup::neueNummernText(d);
    EXPECT_TRUE(notice.startsWith("Die Belegenummern wurden wie folgt angelegt:\n"));
    EXPECT_TRUE(notice.contains("Erste Gutschriftnummer im Jahr 2008: 0101/2008\n\n"));
    EXPECT_TRUE(notice.endsWith("klicken Sie auf Administration."));
}

// The postings a start names when it cannot have the lock: every due line as the posting names its
// document, lines that are no due posting passed over; none without a table.
TEST_F(StartupRules, WaitingPostingsAreNamedFromTheDueTable) {
    // This must run before the table is written below, since it checks the case without one.
    EXPECT_TRUE(startup::wartendeBuchungen(dataDir()).isEmpty());
    EXPECT_TRUE(startup::wartendeBuchungenText({}).isEmpty());
    QStringList zeilen;
    const struct {
        belege::Belegauswahl art;
        const char *nr, *ls;
    } faelle[] = {{belege::kRechnung, "0150/2026", ""}, {belege::kLieferschein, "", "0007/2026"}};
    for (const auto& f : faelle) {
        belege::FaelligeBuchung fb;
        // The size at that moment keeps the keys distinct: K0 for the first posting, then K2,
        // because the broken line has been added in between.
        fb.kennung = QStringLiteral("K%1").arg(zeilen.size());
        fb.beleg.art = f.art;
        fb.beleg.ABRGNR = f.nr;
        fb.beleg.LieferscheinNr = f.ls;
        zeilen << belege::faelligeZeile(fb, nullptr);
        // The broken line lands between the two good ones, so the test also shows that reading
        // goes on after it.
        if (zeilen.size() == 1)
            zeilen << "'kaputt";
    }
    writeLines(dataDir() + tabellen::FaelligeBuchungen, zeilen);
    const QStringList namen = startup::wartendeBuchungen(dataDir());
    // The kind of document decides the prefix and which number is used: RG with ABRGNR, LS with
    // LieferscheinNr. The names keep the order of the table.
    EXPECT_EQ(namen, QStringList({"RG0150/2026", "LS0007/2026"}));
    EXPECT_EQ(startup::wartendeBuchungenText(namen),
              "Beim Start war der Datenordner nicht frei.\n2 vorgemerkte Buchungen (Belege RG0150/2026, "
              "LS0007/2026) warten noch; sie werden beim nächsten Speichern an diesem oder einem anderen "
              "Arbeitsplatz oder beim nächsten Programmstart gebucht.");
}

} // namespace
