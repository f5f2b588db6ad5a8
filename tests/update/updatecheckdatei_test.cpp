// UpdateCheck.txt: the one rewrite with its writers, and when the automatic check is due.
#include "support/fixture.h"
#include "update/updatecheckdatei.h"

#include <QFile>

namespace {

// Tests the update module's three writers and its due check against a real UpdateCheck.txt in the
// fixture's program folder. The table tests delete the file before each case, write the case's
// lines if it has any, then run the function and compare the outcome. The reference day is passed
// in, so no result depends on the clock.
class UpdateCheckDatei : public testsupport::BelegwerkTest {
protected:
    // No separator is added here, so programDir() has to end with one.
    QString pfad() const { return programDir() + "UpdateCheck.txt"; }
    // The file's lines; "<keine>" when there is no file.
    QStringList zeilen() {
        // The marker tells a missing file from an empty one, which would split into a single empty
        // piece.
        if (!QFile::exists(pfad()))
            return {"<keine>"};
        return readText(pfad()).split("\r\n");
    }
};

TEST_F(UpdateCheckDatei, WritersRewriteTheFileByOneRule) {
    struct Fall {
        const char* name;
        QStringList vorher; // empty: no file
        // Held as a function because it may run only after the case's file is in place.
        std::function<bool()> schreiber;
        QStringList nachher; // the file's text split at CR LF (a last empty piece: it ends with CR LF)
    };
    const QDate heute(2026, 6, 15);
    // In the Server case the second = right after the key vanishes, the one between a and b
    // becomes a blank, and the two blanks before c stay two. Check=True is written only over an
    // existing Check line; without one, switching on leaves the entry out.
    const std::vector<Fall> faelle{
        {"off adds the line",
         {"LastCheck=01.12.2008"},
         [] { return update::checkSchreiben(false); },
         {"LastCheck=01.12.2008", "Check=False", ""}},
        {"on replaces it",
         {"LastCheck=01.12.2008", "Check=False"},
         [] { return update::checkSchreiben(true); },
         {"LastCheck=01.12.2008", "Check=True", ""}},
        {"on adds nothing",
         {"LastCheck=01.12.2008"},
         [] { return update::checkSchreiben(true); },
         {"LastCheck=01.12.2008", ""}},
        {"no file, off", {}, [] { return update::checkSchreiben(false); }, {"Check=False", ""}},
        {"another case is another key",
         {"check=False"},
         [] { return update::checkSchreiben(false); },
         {"check=False", "Check=False", ""}},
        {"LastCheck replaced, empty line dropped",
         {"Check=True", "", "LastCheck=01.02.2008"},
         [&] { return update::lastCheckSchreiben(heute); },
         {"Check=True", "LastCheck=15.06.2026", ""}},
        {"LastCheck added",
         {"Check=True"},
         [&] { return update::lastCheckSchreiben(heute); },
         {"Check=True", "LastCheck=15.06.2026", ""}},
        {"other lines come back as key=value, an inner = as a blank",
         {"Check=True", "Server==a=b  c", "LastCheck=01.06.2026"},
         [] { return update::lastCheckEntfernen(); },
         {"Check=True", "Server=a b  c", ""}},
        {"dropping without the line changes nothing else",
         {"Check=False"},
         [] { return update::lastCheckEntfernen(); },
         {"Check=False", ""}},
    };
    for (const auto& f : faelle) {
        QFile::remove(pfad());
        if (!f.vorher.isEmpty())
            writeLines(pfad(), f.vorher);
        // Success is expected even when there was no file or no line to drop.
        EXPECT_TRUE(f.schreiber()) << f.name;
        // The whole text is compared, so a lost, doubled or moved line of another key fails too.
        EXPECT_EQ(zeilen(), f.nachher) << f.name;
    }
}

TEST_F(UpdateCheckDatei, AnEntryThatCannotBeReadIsLeftAlone) {
    // A folder of that name reads as unreadable, for every user.
    ASSERT_TRUE(QDir().mkpath(pfad() + "/inhalt"));
    // Both writers have to report the failure instead of putting a new file in the entry's place.
    EXPECT_FALSE(update::checkSchreiben(false));
    EXPECT_FALSE(update::lastCheckSchreiben(QDate(2026, 6, 15)));
    EXPECT_TRUE(QDir(pfad() + "/inhalt").exists());
    // An unreadable entry gives no date, so the check is due, just as without a file.
    EXPECT_TRUE(update::automatischePruefungFaellig(QDate(2026, 6, 15)));
}

TEST_F(UpdateCheckDatei, DueAfterSevenDaysWithoutADateOrWithAFutureOne) {
    const QDate heute(2026, 6, 15);
    struct Fall {
        QStringList datei; // empty: no file
        bool faellig;
    };
    // The limit is inclusive: from 08.06. to 15.06. is seven days and due, from 09.06. six and
    // not. In the case with two dates the first alone would be due; the second, one day old,
    // decides.
    const std::vector<Fall> faelle{
        {{}, true},
        {{"Check=True"}, true},
        {{"LastCheck=09.06.2026"}, false}, // six days
        {{"LastCheck=08.06.2026"}, true},  // seven days
        {{"LastCheck=15.06.2026"}, false},
        {{"LastCheck=16.06.2026"}, true}, // in the future
        {{"LastCheck=gestern"}, true},
        {{"LastCheck="}, true},
        {{"LastCheck=01.01.2020", "LastCheck=14.06.2026"}, false}, // the last line counts
        {{"lastcheck=14.06.2026"}, true},                          // not the key
    };
    for (const auto& f : faelle) {
        QFile::remove(pfad());
        if (!f.datei.isEmpty())
            writeLines(pfad(), f.datei);
        EXPECT_EQ(update::automatischePruefungFaellig(heute), f.faellig) << f.datei.join('|').toStdString();
    }
}

} // namespace
