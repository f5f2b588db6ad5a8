// Tables written together: a failure or a cut between any two file steps leaves, once the next
// start has looked at the journal, all tables old or all new.
#include "common/tabellenlauf.h"

#include "support/fixture.h"

#include <QDir>
#include <QFileInfo>

using common::Tabellenlauf;
using common::Table;

namespace {

std::string s(const QString& text) {
    return text.toStdString();
}

const QStringList kNamen{"Lieferscheinedb.dbf", "Rechnungendb.dbf", "offeneBelegedb.dbf"};

class TabellenlaufTest : public testsupport::BelegwerkTest {
protected:
    void TearDown() override {
        Tabellenlauf::stoerungBeiSchritt(0, Tabellenlauf::Stoerung::Keine);
        BelegwerkTest::TearDown();
    }

    QByteArray alt(int i) const { return QString("'alt','%1'\r\n").arg(i).toLatin1(); }
    QByteArray neu(int i) const { return QString("'neu','%1'\r\n'alt','%1'\r\n").arg(i).toLatin1(); }

    // The first two tables exist, the third is new with this run.
    void vorbereiten() {
        QDir(dataDir()).removeRecursively();
        QDir().mkpath(dataDir());
        for (int i = 0; i < 2; ++i)
            writeText(dataDir() + kNamen[i], QString::fromLatin1(alt(i)));
    }
    bool laufen() {
        Tabellenlauf lauf(dataDir());
        for (int i = 0; i < kNamen.size(); ++i) {
            Table t = Table::read(dataDir(), kNamen[i]);
            t.insertTop(QString("'neu','%1'").arg(i));
            if (i == 2)
                t.setText(QString::fromLatin1(neu(2)));
            lauf.aufnehmen(t);
        }
        const bool ok = lauf.schreiben();
        fehler = lauf.errorMessage();
        return ok;
    }
    // "alt", "neu" or a description of the mix found.
    QString stand() {
        QStringList je;
        for (int i = 0; i < kNamen.size(); ++i) {
            const QString p = dataDir() + kNamen[i];
            if (i == 2 && !QFileInfo::exists(p))
                je << "alt";
            else
                je << (readBytes(p) == alt(i) ? "alt" : readBytes(p) == neu(i) ? "neu" : "?");
        }
        je.removeDuplicates();
        return je.join("+");
    }
    QStringList reste() { return QDir(dataDir()).entryList({"*.neu-im-lauf", "*.jnl"}, QDir::Files); }

    QString fehler;
};

} // namespace

TEST_F(TabellenlaufTest, AllTablesNewAndNothingLeftBehind) {
    vorbereiten();
    ASSERT_TRUE(laufen()) << fehler.toStdString();
    EXPECT_EQ(stand(), "neu");
    EXPECT_TRUE(reste().isEmpty());
    EXPECT_TRUE(common::tabellenlaufAbschliessen(dataDir()));
    EXPECT_EQ(stand(), "neu");
}

TEST_F(TabellenlaufTest, AFailingWriteBeforeTheJournalLeavesEveryTableOld) {
    // Steps 1 to 3 write the new texts, step 4 the journal.
    for (int schritt = 1; schritt <= 4; ++schritt) {
        SCOPED_TRACE(schritt);
        vorbereiten();
        Tabellenlauf::stoerungBeiSchritt(schritt, Tabellenlauf::Stoerung::Fehler);
        EXPECT_FALSE(laufen());
        EXPECT_TRUE(fehler.contains("konnte nicht geschrieben werden. Es wurde nichts gespeichert."))
            << s(fehler);
        EXPECT_EQ(stand(), "alt");
        EXPECT_TRUE(reste().isEmpty()) << s(reste().join(" "));
    }
}

TEST_F(TabellenlaufTest, ACutAtAnyStepIsCompletedOrUndoneAtTheNextStart) {
    // 3 new texts, the journal, 3 replacements, the journal's removal.
    for (const auto art : {Tabellenlauf::Stoerung::Abbruch, Tabellenlauf::Stoerung::Fehler}) {
        for (int schritt = 1; schritt <= 8; ++schritt) {
            SCOPED_TRACE(QString("Schritt %1, %2").arg(schritt).arg(int(art)).toStdString());
            vorbereiten();
            Tabellenlauf::stoerungBeiSchritt(schritt, art);
            const bool ok = laufen();
            Tabellenlauf::stoerungBeiSchritt(0, Tabellenlauf::Stoerung::Keine);
            // A failing removal of the journal after every table is new still counts as written.
            EXPECT_EQ(ok, art == Tabellenlauf::Stoerung::Fehler && schritt == 8);

            ASSERT_TRUE(common::tabellenlaufAbschliessen(dataDir()));
            EXPECT_EQ(stand(), schritt <= 4 ? "alt" : "neu");
            EXPECT_TRUE(reste().isEmpty()) << s(reste().join(" "));
            // The next run works as ever.
            ASSERT_TRUE(laufen()) << s(fehler);
        }
    }
}

TEST_F(TabellenlaufTest, AnUnreadableTableStopsTheRunBeforeAnythingIsWritten) {
    vorbereiten();
    QDir().mkpath(dataDir() + kNamen[2]);
    EXPECT_FALSE(laufen());
    EXPECT_TRUE(fehler.contains("konnte nicht gelesen werden"));
    EXPECT_TRUE(reste().isEmpty());
    EXPECT_EQ(readBytes(dataDir() + kNamen[0]), alt(0));
}
