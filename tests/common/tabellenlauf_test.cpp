// Tables written together: a failure or a cut between any two file steps leaves, once the next
// start has looked at the journal, all tables old or all new.
#include "common/tabellenlauf.h"

#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "platform/datentraeger.h"
#include "platform/textfile.h"
#include "platform/widgets/warteanzeige.h"
#include "support/fixture.h"
#include "support/fremdesperre.h"
#include "support/mehrplatz.h"
#include "support/recording_datentraeger.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

using common::Tabellenlauf;
using common::Table;

namespace {

std::string s(const QString& text) {
    return text.toStdString();
}

// A trace with each run's mark in its new texts' names as "*" (drawn anew for every run).
QStringList ohneMarke(QStringList schritte) {
    static const QRegularExpression marke(QStringLiteral("\\.[A-Za-z0-9]{8}\\.neu-im-lauf"));
    for (QString& schritt : schritte)
        schritt.replace(marke, QStringLiteral(".*.neu-im-lauf"));
    return schritte;
}

const QStringList kNamen{"Lieferscheinedb.dbf", "Rechnungendb.dbf", "offeneBelegedb.dbf"};

class TabellenlaufTest : public testsupport::BelegwerkTest {
protected:
    void TearDown() override {
        Tabellenlauf::stoerungBeiSchritt(0, Tabellenlauf::Stoerung::Keine);
        Tabellenlauf::beiSchritt({});
        common::Schreibsperre::setzePruefbeobachter({});
        common::Schreibsperre::setzeWartezeitMs(0);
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
        festgelegt = lauf.festgelegt();
        verloren = lauf.sperreVerloren();
        ungewiss = lauf.ungewiss();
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
    bool festgelegt = false, verloren = false, ungewiss = false;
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

// The run's writer refuses a letter the code page cannot hold as a single table's save does,
// before any table of the run is written (never stored as "?").
TEST_F(TabellenlaufTest, ALetterOutsideTheCodePageStopsTheRunBeforeAnythingIsWritten) {
    vorbereiten();
    Tabellenlauf lauf(dataDir());
    Table a = Table::read(dataDir(), kNamen[0]);
    a.insertTop("'neu','0'");
    Table b = Table::read(dataDir(), kNamen[1]);
    b.insertTop("'Kowalczyk','Łódź'");
    lauf.aufnehmen(a);
    lauf.aufnehmen(b);
    EXPECT_FALSE(lauf.schreiben());
    EXPECT_FALSE(b.save());
    EXPECT_EQ(lauf.errorMessage(), b.errorMessage());
    EXPECT_TRUE(lauf.errorMessage().contains("das Zeichen „Ł“")) << s(lauf.errorMessage());
    EXPECT_EQ(stand(), "alt");
    EXPECT_TRUE(reste().isEmpty()) << s(reste().join(" "));
}

// A reader that finds a run left behind half done (one table replaced, the next not) has it
// finished before it reads, whichever reading door it takes; a folder without a journal is read
// as it is.
TEST_F(TabellenlaufTest, AReaderFinishesARunLeftBehindBeforeItReads) {
    const std::vector<std::pair<const char*, std::function<QString(const QString&)>>> tueren{
        {"Table::read", [](const QString& ordner) { return Table::read(ordner, kNamen[1]).text(); }},
        {"readTextFile",
         [](const QString& ordner) { return platform::readTextFile(ordner + kNamen[1]).text; }},
        {"readFirstLine",
         [](const QString& ordner) { return platform::readFirstLine(ordner + kNamen[1]).text + "\r\n"; }},
    };
    for (const auto& [tuer, lesen] : tueren) {
        SCOPED_TRACE(tuer);
        vorbereiten();
        // Cut after the first table was replaced.
        Tabellenlauf::stoerungBeiSchritt(6, Tabellenlauf::Stoerung::Abbruch);
        ASSERT_FALSE(laufen());
        Tabellenlauf::stoerungBeiSchritt(0, Tabellenlauf::Stoerung::Keine);
        ASSERT_EQ(stand(), "neu+alt");

        const QString gelesen = lesen(dataDir());
        EXPECT_TRUE(QString::fromLatin1(neu(1)).startsWith(gelesen)) << s(gelesen);
        EXPECT_EQ(stand(), "neu");
        EXPECT_TRUE(reste().isEmpty()) << s(reste().join(" "));
        EXPECT_FALSE(QFileInfo::exists(dataDir() + common::kSchreibsperreDatei));
    }
}

// A reader that finds a run's journal while another computer holds the lock (its run still being
// written) waits for it as every write waits: shown, with "Abbrechen", once for all the reads of
// one pass. Cancelled, the pass reads every table as it is and the run stays its holder's; the
// next pass waits again.
TEST_F(TabellenlaufTest, AReaderWaitsShownOnceAPassForAnotherComputersRunAndMayCancelIt) {
    vorbereiten();
    writeText(dataDir() + common::kTabellenlaufJournal, "Rechnungendb.dbf\r\n");
    const testsupport::FremdeSperre fremde(dataDir());
    platform::setzeWarteanzeigeNachMs(100);
    int gezeigt = 0;
    bool offen = false;
    QString text;
    QTimer person;
    QObject::connect(&person, &QTimer::timeout, [&] {
        QWidget* f = platform::warteanzeigeFenster();
        if (!f || !f->isVisible()) {
            offen = false;
            return;
        }
        if (offen)
            return;
        offen = true;
        ++gezeigt;
        if (auto* zeile = f->findChild<QLabel*>())
            text = zeile->text();
        if (auto* knopf = f->findChild<QPushButton*>("Abbrechen"))
            knopf->click();
    });
    person.start(20);
    const auto durchgang = [&] {
        QStringList gelesen;
        for (const QString& name : kNamen)
            gelesen << Table::read(dataDir(), name).text();
        return gelesen;
    };
    const QStringList gelesen = durchgang();
    EXPECT_EQ(gezeigt, 1);
    // It only reads: it tells no save.
    EXPECT_EQ(text, "Warte auf den Computer 'KASSE-2' …\nDie Daten werden gelesen, sobald er den Datenordner "
                    "freigibt.");
    EXPECT_EQ(gelesen, QStringList({QString::fromLatin1(alt(0)), QString::fromLatin1(alt(1)), QString()}));
    EXPECT_TRUE(QFileInfo::exists(dataDir() + common::kTabellenlaufJournal));

    // The pass is over once the event loop runs again.
    QCoreApplication::processEvents();
    durchgang();
    person.stop();
    platform::setzeWarteanzeigeNachMs(0);
    EXPECT_EQ(gezeigt, 2);
}

// Stops every rewrite before its new bytes replace the file, as a program killed there would: the
// new file stays beside it under the name the writer gave it.
class AbbruchVorDemUmbenennen : public platform::Datentraeger {
public:
    bool festschreiben(platform::Neufassung& datei) override {
        ::link(QFile::encodeName(datei.neu()).constData(),
               QFile::encodeName(datei.neu() + ".halt").constData());
        liegen << datei.neu();
        return false;
    }
    QStringList liegen;
};

// The rewrites of every table of the catalogue, and of a run's new text of one, stopped at their
// last step: whoever takes the lock next (a save, the start) removes what they left once nobody
// has written it for as long as a lock file counts as left behind. Nothing else goes: not a
// person's own copies beside the tables (named as QSaveFile names its copies, too), not a copy
// still being filled (a write outside the lock fills its copy there).
TEST_F(TabellenlaufTest, TheNextLockRemovesOnlyWhatTheProgramsOwnRewritesLeftBehind) {
    const QStringList tabellen{
        tabellen::Kunden,          tabellen::Lieferanten,       tabellen::Artikel,    tabellen::LagerArtikel,
        tabellen::Auftraege,       tabellen::Termine,           tabellen::Entwuerfe,  tabellen::OffeneBelege,
        tabellen::ErledigteBelege, tabellen::FaelligeBuchungen, tabellen::Rechnungen, tabellen::Angebote,
        tabellen::Lieferscheine,   tabellen::Gutschriften};
    const QStringList eigene{"Kundendb.dbf.backup",     "Kundendb.dbf.sicher",   "Rechnungendb.dbf.2026ab",
                             "Angebotedb.dbf.SzCGON",   "KUNDENDB.DBF.ab12Cd",   "Angebotedb.dbf.bak",
                             "Notiz.txt.belegwerk-neu", "Kopie von Kundendb.dbf"};
    const auto gealtert = [&](const QString& pfad) {
        QFile f(pfad);
        return f.open(QIODevice::ReadWrite) &&
               f.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
    };
    for (const bool beimStart : {false, true}) {
        SCOPED_TRACE(beimStart ? "Start" : "Speichern");
        QStringList reste;
        {
            auto abbruch = std::make_unique<AbbruchVorDemUmbenennen>();
            AbbruchVorDemUmbenennen* a = abbruch.get();
            platform::setDatentraeger(std::move(abbruch));
            for (const QString& t : tabellen) {
                EXPECT_FALSE(platform::writeTextFile(dataDir() + t, "neu\r\n"));
                EXPECT_FALSE(platform::writeTextFile(dataDir() + t + common::kTabellenlaufNeu, "neu\r\n"));
            }
            reste = a->liegen;
            platform::setDatentraeger(nullptr);
        }
        ASSERT_EQ(reste.size(), 2 * tabellen.size());
        for (const QString& rest : reste) {
            ASSERT_TRUE(QFile::rename(rest + ".halt", rest)) << s(rest);
            EXPECT_TRUE(QFileInfo(rest).fileName().contains(platform::kNeufassungZeichen)) << s(rest);
            ASSERT_TRUE(gealtert(rest));
        }
        for (const QString& name : eigene) {
            writeText(dataDir() + name, "meins");
            ASSERT_TRUE(gealtert(dataDir() + name));
        }
        // One being filled right now.
        const QString imEmpfang = dataDir() + tabellen::Kunden + platform::kNeufassungZeichen + "Em9fan";
        writeText(imEmpfang, "x");

        if (beimStart)
            ASSERT_TRUE(common::tabellenlaufAbschliessen(dataDir()));
        else
            ASSERT_TRUE(common::gesperrt(dataDir(), [] {}));
        for (const QString& rest : reste)
            EXPECT_FALSE(QFileInfo::exists(rest)) << s(rest);
        for (const QString& name : eigene)
            EXPECT_EQ(readBytes(dataDir() + name), "meins") << s(name);
        EXPECT_TRUE(QFileInfo::exists(imEmpfang));
        QFile::remove(imEmpfang);
    }
}

TEST_F(TabellenlaufTest, EachStepIsOnDiskWithItsFoldersBeforeTheNextBegins) {
    // The first table lies in another folder, reached through a link: each folder is forced once
    // per step, after the step's last file.
    vorbereiten();
    const QString anderswo = QDir::cleanPath(dataDir() + "../Anderswo") + "/";
    QDir().mkpath(anderswo);
    ASSERT_TRUE(QFile::rename(dataDir() + kNamen[0], anderswo + kNamen[0]));
    ASSERT_TRUE(QFile::link(anderswo + kNamen[0], dataDir() + kNamen[0]));
    testsupport::DatentraegerAufzeichnung d(dataDir() + "..");
    ASSERT_TRUE(laufen()) << s(fehler);
    EXPECT_EQ(stand(), "neu");
    const QStringList erwartet{
        // The new texts, then their folders, before the journal names them.
        "festgeschrieben Anderswo/Lieferscheinedb.dbf.*.neu-im-lauf",
        "festgeschrieben Daten/Rechnungendb.dbf.*.neu-im-lauf",
        "festgeschrieben Daten/offeneBelegedb.dbf.*.neu-im-lauf",
        "Ordner Anderswo",
        "Ordner Daten",
        // The journal with its folder, before the first table is replaced.
        "festgeschrieben Daten/Tabellenlauf.jnl",
        "Ordner Daten",
        // The replacements, then their folders, before the journal goes.
        "umbenannt Anderswo/Lieferscheinedb.dbf.*.neu-im-lauf -> Anderswo/Lieferscheinedb.dbf",
        "umbenannt Daten/Rechnungendb.dbf.*.neu-im-lauf -> Daten/Rechnungendb.dbf",
        "umbenannt Daten/offeneBelegedb.dbf.*.neu-im-lauf -> Daten/offeneBelegedb.dbf",
        "Ordner Anderswo",
        "Ordner Daten",
        "entfernt Daten/Tabellenlauf.jnl",
        "Ordner Daten",
    };
    EXPECT_EQ(ohneMarke(d.schritte()), erwartet);
}

// Every write under the lock asks one check whether the lock is still this program's; it looks at
// the whole lock file once per step (a round trip on a share), not once per file: a plain save
// once for its write, a run once before each of its steps (the new texts, the journal, the
// replacements, the journal's removal), and letting the lock go once more. Right before each
// rename or removal it looks at the file's identity alone ("angesehen"), so that nothing is put in
// place after a take-over during the step's writing.
TEST_F(TabellenlaufTest, TheLockFileIsLookedAtOncePerStepOfAWrite) {
    vorbereiten();
    testsupport::DatentraegerAufzeichnung d(dataDir() + "..");
    common::Schreibsperre::setzePruefbeobachter(
        [&d](bool ganz) { d->vermerken(ganz ? "Sperre geprüft" : "Sperrdatei angesehen"); });

    ASSERT_TRUE(common::gesperrt(dataDir(), [this] { EXPECT_TRUE(laufen()) << s(fehler); }));
    EXPECT_EQ(stand(), "neu");
    const QStringList lauf{
        "Sperre geprüft",
        "Sperrdatei angesehen",
        "festgeschrieben Daten/Lieferscheinedb.dbf.*.neu-im-lauf",
        "Sperrdatei angesehen",
        "festgeschrieben Daten/Rechnungendb.dbf.*.neu-im-lauf",
        "Sperrdatei angesehen",
        "festgeschrieben Daten/offeneBelegedb.dbf.*.neu-im-lauf",
        "Ordner Daten",
        "Sperre geprüft",
        "Sperrdatei angesehen",
        "festgeschrieben Daten/Tabellenlauf.jnl",
        "Ordner Daten",
        "Sperre geprüft",
        "Sperrdatei angesehen",
        "umbenannt Daten/Lieferscheinedb.dbf.*.neu-im-lauf -> Daten/Lieferscheinedb.dbf",
        "Sperrdatei angesehen",
        "umbenannt Daten/Rechnungendb.dbf.*.neu-im-lauf -> Daten/Rechnungendb.dbf",
        "Sperrdatei angesehen",
        "umbenannt Daten/offeneBelegedb.dbf.*.neu-im-lauf -> Daten/offeneBelegedb.dbf",
        "Ordner Daten",
        "Sperre geprüft",
        "Sperrdatei angesehen",
        "entfernt Daten/Tabellenlauf.jnl",
        "Ordner Daten",
        "Sperre geprüft", // letting go
    };
    EXPECT_EQ(ohneMarke(d.schritte()), lauf);

    // A plain save of two tables in one step, and a removal: one look for the step's writes.
    d->leeren();
    ASSERT_TRUE(common::gesperrt(dataDir(), [this] {
        for (const QString& name : {kNamen[0], kNamen[1]}) {
            Table t = Table::read(dataDir(), name);
            t.appendBottom("'noch','1'");
            EXPECT_TRUE(t.save()) << s(t.errorMessage());
        }
        EXPECT_TRUE(platform::entfernen(dataDir() + kNamen[2]));
    }));
    const QStringList einzeln{
        "Sperre geprüft", "Sperrdatei angesehen", "festgeschrieben Daten/Lieferscheinedb.dbf",
        "Ordner Daten",   "Sperrdatei angesehen", "festgeschrieben Daten/Rechnungendb.dbf",
        "Ordner Daten",   "Sperrdatei angesehen", "entfernt Daten/offeneBelegedb.dbf",
        "Sperre geprüft", // letting go
    };
    EXPECT_EQ(d.schritte(), einzeln);
}

// Another workstation takes the lock over while this one is stopped inside a run (where the share
// shows it no OS lock), completes what the journal names as it takes it, and holds the lock. Going
// on, this one writes nothing more and knows what became of the run: past its journal it is done
// (here completed by the other one), before it nothing was stored and the new texts are left to
// the next lock, which drops them.
TEST_F(TabellenlaufTest, ARunWhoseLockIsTakenOverKnowsWhetherItWasCompletedElsewhere) {
    struct Fall {
        int schritt; // the file step at which the other one takes over
        const char* stand;
        bool festgelegt;
    };
    // 3 new texts, the journal, 3 replacements, the journal's removal.
    for (const Fall f : {Fall{2, "alt", false}, Fall{6, "neu", true}, Fall{8, "neu", true}}) {
        SCOPED_TRACE(f.schritt);
        vorbereiten();
        const QString sperre = dataDir() + common::kSchreibsperreDatei;
        QByteArray fremd;
        Tabellenlauf::beiSchritt([&](int schritt) {
            if (schritt != f.schritt)
                return;
            // What the other workstation does as it takes the lock: completes a run with a journal,
            // drops the new texts of one without.
            ASSERT_TRUE(common::tabellenlaufNachholen(dataDir()));
            ASSERT_TRUE(QFile::remove(sperre));
            ASSERT_TRUE(testsupport::fremdeSperreSchreiben(dataDir(), "kasse-2", 0));
            fremd = readBytes(sperre);
        });
        EXPECT_FALSE(laufen());
        Tabellenlauf::beiSchritt({});
        EXPECT_TRUE(verloren);
        EXPECT_EQ(festgelegt, f.festgelegt);
        EXPECT_TRUE(fehler.contains("gehört nicht mehr diesem Programm")) << s(fehler);
        EXPECT_EQ(stand(), f.stand);
        // The other one's lock file stays; nothing of its folder was touched after the take-over.
        EXPECT_EQ(readBytes(sperre), fremd);
        EXPECT_FALSE(QFileInfo::exists(dataDir() + common::kTabellenlaufJournal));
        ASSERT_TRUE(QFile::remove(sperre));
        ASSERT_TRUE(common::tabellenlaufAbschliessen(dataDir()));
        EXPECT_EQ(stand(), f.stand);
        EXPECT_TRUE(reste().isEmpty()) << s(reste().join(" "));
    }
}

// As above, and the new holder then writes its own tables before this one goes on, at every file
// step of the run: whatever step it was stopped in, this one puts nothing in place (no new text,
// no journal, no replacement, no removal lands on the new holder's work), and it knows whether
// its run counted (past its journal, which the new holder completed).
TEST_F(TabellenlaufTest, AHolderTakenOverInsideItsRunPutsNothingOverTheNewHoldersWork) {
    // 3 new texts, the journal, 3 replacements, the journal's removal.
    for (int schritt = 1; schritt <= 8; ++schritt) {
        SCOPED_TRACE(schritt);
        vorbereiten();
        const QString sperre = dataDir() + common::kSchreibsperreDatei;
        Tabellenlauf::beiSchritt([&](int n) {
            if (n != schritt)
                return;
            ASSERT_TRUE(common::tabellenlaufNachholen(dataDir()));
            ASSERT_TRUE(QFile::remove(sperre));
            ASSERT_TRUE(testsupport::fremdeSperreSchreiben(dataDir(), "kasse-2", 0));
            for (const QString& name : kNamen)
                ASSERT_TRUE(testsupport::fremdSchreiben(dataDir() + name, "'C'\r\n"));
        });
        EXPECT_FALSE(laufen());
        Tabellenlauf::beiSchritt({});
        EXPECT_TRUE(verloren);
        EXPECT_EQ(festgelegt, schritt >= 5);
        EXPECT_TRUE(fehler.contains("Es wurde nichts mehr gespeichert.")) << s(fehler);
        for (const QString& name : kNamen)
            EXPECT_EQ(readBytes(dataDir() + name), "'C'\r\n") << s(name);
        EXPECT_TRUE(reste().isEmpty()) << s(reste().join(" "));
        EXPECT_TRUE(QDir(dataDir()).entryList({"*" + platform::kNeufassungZeichen + "*"}).isEmpty());
        ASSERT_TRUE(QFile::remove(sperre));
    }
}

// Another workstation takes the lock over while this one is stopped at the rename that puts its
// journal in place: between its last look and that rename (the other drops the run's new texts as
// it takes the lock, then writes its own tables), or right after it (the other completes the run).
// Going on, this one cannot tell which: it says that it is not known, never that the run is done,
// and writes nothing more. A journal put in place after the other took the lock replaces none of
// the other's tables: the next lock drops it.
TEST_F(TabellenlaufTest, ARunTakenOverAtItsJournalsRenameSaysItCannotKnowWhetherItStands) {
    for (const bool vorDemEinsetzen : {true, false}) {
        SCOPED_TRACE(vorDemEinsetzen ? "vor dem Einsetzen" : "nach dem Einsetzen");
        vorbereiten();
        // What stands in the end: the other's tables, or this run's, which the other completed.
        const auto erwartet = [&] {
            if (!vorDemEinsetzen) {
                EXPECT_EQ(stand(), "neu");
                return;
            }
            for (const QString& name : kNamen)
                EXPECT_EQ(readBytes(dataDir() + name), "'C'\r\n") << s(name);
        };
        {
            testsupport::UebernahmeAmJournal andere(dataDir(), vorDemEinsetzen, [&] {
                if (!vorDemEinsetzen)
                    return;
                for (const QString& name : kNamen) {
                    ASSERT_TRUE(testsupport::fremdSchreiben(dataDir() + name, "'C'\r\n"));
                }
            });
            EXPECT_FALSE(laufen());
            ASSERT_TRUE(andere.geschehen());
            EXPECT_TRUE(verloren);
            EXPECT_TRUE(festgelegt);
            EXPECT_TRUE(ungewiss);
            EXPECT_TRUE(fehler.contains("gehört nicht mehr diesem Programm")) << s(fehler);
            EXPECT_TRUE(fehler.contains("Ob sie gilt oder ob der andere Arbeitsplatz sie verworfen hat, "
                                        "lässt sich nicht feststellen."))
                << s(fehler);
            EXPECT_TRUE(fehler.contains("Es wurde nichts mehr gespeichert.")) << s(fehler);
            EXPECT_FALSE(fehler.contains("abgeschlossen")) << s(fehler);
            erwartet();
            EXPECT_EQ(QFileInfo::exists(dataDir() + common::kTabellenlaufJournal), vorDemEinsetzen);
        }
        // The other one has let go; the next lock drops a journal whose new texts are gone.
        ASSERT_TRUE(common::tabellenlaufAbschliessen(dataDir()));
        erwartet();
        EXPECT_TRUE(reste().isEmpty()) << s(reste().join(" "));
    }
}

// Calls `dann` once, as the first folder is forced to disk (between two writes of one step).
class UebernahmeNachDemOrdner : public platform::Datentraeger {
public:
    explicit UebernahmeNachDemOrdner(std::function<void()> dann) : dann_(std::move(dann)) {}
    bool ordnerSichern(const QString& ordner) override {
        if (dann_)
            std::exchange(dann_, {})();
        return Datentraeger::ordnerSichern(ordner);
    }

private:
    std::function<void()> dann_;
};

// A plain save of two tables in one step, the holder taken over after the first: the second is
// looked at again right before its new bytes replace the table, and the new holder's table stays;
// the save says why it was not written.
TEST_F(TabellenlaufTest, APlainSaveTakenOverWithinItsStepLeavesTheNewHoldersTable) {
    vorbereiten();
    const QString sperre = dataDir() + common::kSchreibsperreDatei;
    platform::setDatentraeger(std::make_unique<UebernahmeNachDemOrdner>([&] {
        ASSERT_TRUE(QFile::remove(sperre));
        ASSERT_TRUE(testsupport::fremdeSperreSchreiben(dataDir(), "kasse-2", 0));
        ASSERT_TRUE(testsupport::fremdSchreiben(dataDir() + kNamen[1], "'C'\r\n"));
    }));
    QString meldung;
    ASSERT_TRUE(common::gesperrt(dataDir(), [&] {
        for (const QString& name : {kNamen[0], kNamen[1]}) {
            Table t = Table::read(dataDir(), name);
            t.appendBottom("'B','1'");
            if (!t.save())
                meldung = t.errorMessage();
        }
    }));
    platform::setDatentraeger(nullptr);
    EXPECT_EQ(readBytes(dataDir() + kNamen[0]), alt(0) + "'B','1'\r\n");
    EXPECT_EQ(readBytes(dataDir() + kNamen[1]), "'C'\r\n");
    EXPECT_TRUE(meldung.contains("gehört nicht mehr diesem Programm")) << s(meldung);
    EXPECT_TRUE(QDir(dataDir()).entryList({"*" + platform::kNeufassungZeichen + "*"}).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(sperre));
    QFile::remove(sperre);
}

// Two runs' new texts never share a name: a holder that goes on writing its new texts while
// another's run waits for completion (cut after its journal) lays its own beside them, and the
// journal puts in place only the texts of its run; the others go with the next lock.
TEST_F(TabellenlaufTest, TwoRunsNewTextsNeverShareANameAndAJournalPutsInPlaceOnlyItsOwn) {
    vorbereiten();
    ASSERT_TRUE(common::gesperrt(dataDir(), [&] {
        Tabellenlauf::stoerungBeiSchritt(5, Tabellenlauf::Stoerung::Abbruch);
        EXPECT_FALSE(laufen());
        // The other run is cut before its journal: its new texts stay.
        Tabellenlauf::stoerungBeiSchritt(4, Tabellenlauf::Stoerung::Abbruch);
        Tabellenlauf anderer(dataDir());
        for (const QString& name : kNamen) {
            Table t = Table::read(dataDir(), name);
            t.setText("'B'\r\n");
            anderer.aufnehmen(t);
        }
        EXPECT_FALSE(anderer.schreiben());
        Tabellenlauf::stoerungBeiSchritt(0, Tabellenlauf::Stoerung::Keine);
        EXPECT_EQ(reste().filter("neu-im-lauf").size(), 2 * kNamen.size()) << s(reste().join(" "));
    }));
    ASSERT_TRUE(common::tabellenlaufAbschliessen(dataDir()));
    EXPECT_EQ(stand(), "neu");
    EXPECT_TRUE(reste().isEmpty()) << s(reste().join(" "));
}

// Taking the lock removes every new text of a run that no journal names, however young (a holder
// taken over while it wrote leaves its new texts younger than the new lock file), and the copies
// they were written through; a journal in place is completed first. Never a person's file beside
// the tables, nor a plain rewrite's copy that may still be filling.
TEST_F(TabellenlaufTest, TakingTheLockRemovesEveryNewTextNoJournalNamesHoweverYoung) {
    const QString kopie = platform::kNeufassungZeichen + "Xy12Ab";
    const QStringList weg{"Rechnungendb.dbf.Ab12Cd34.neu-im-lauf", "Rechnungendb.dbf.neu-im-lauf",
                          "Lieferscheinedb.dbf.Ab12Cd34.neu-im-lauf" + kopie,
                          "Lieferscheinedb.dbf.neu-im-lauf" + kopie};
    const QStringList bleiben{"Kundendb.dbf.backup", "Rechnungendb.dbf.neu", "Rechnungendb.dbf.Ab12Cd34",
                              "Kundendb.dbf" + kopie};
    for (const bool mitJournal : {false, true}) {
        SCOPED_TRACE(mitJournal ? "mit Journal" : "ohne Journal");
        vorbereiten();
        for (const QString& name : weg + bleiben)
            writeText(dataDir() + name, "jung");
        if (mitJournal) {
            writeText(dataDir() + kNamen[0] + ".Zz99Yy88.neu-im-lauf", QString::fromLatin1(neu(0)));
            writeText(dataDir() + common::kTabellenlaufJournal,
                      ".Zz99Yy88.neu-im-lauf\r\n" + kNamen[0] + "\r\n");
        }
        ASSERT_TRUE(common::gesperrt(dataDir(), [] {}));
        for (const QString& name : weg)
            EXPECT_FALSE(QFileInfo::exists(dataDir() + name)) << s(name);
        for (const QString& name : bleiben)
            EXPECT_EQ(readBytes(dataDir() + name), "jung") << s(name);
        EXPECT_EQ(readBytes(dataDir() + kNamen[0]), mitJournal ? neu(0) : alt(0));
        EXPECT_TRUE(reste().isEmpty()) << s(reste().join(" "));
    }
}

TEST_F(TabellenlaufTest, TheStartForcesTheReplacedTablesToDiskBeforeTheJournalGoes) {
    // Cut before the second replacement (step 6): the start replaces the other two.
    vorbereiten();
    Tabellenlauf::stoerungBeiSchritt(6, Tabellenlauf::Stoerung::Abbruch);
    EXPECT_FALSE(laufen());
    Tabellenlauf::stoerungBeiSchritt(0, Tabellenlauf::Stoerung::Keine);
    testsupport::DatentraegerAufzeichnung d(dataDir());
    ASSERT_TRUE(common::tabellenlaufAbschliessen(dataDir()));
    EXPECT_EQ(stand(), "neu");
    EXPECT_EQ(ohneMarke(d.schritte()), QStringList({
                                           "umbenannt Rechnungendb.dbf.*.neu-im-lauf -> Rechnungendb.dbf",
                                           "umbenannt offeneBelegedb.dbf.*.neu-im-lauf -> offeneBelegedb.dbf",
                                           "Ordner .",
                                           "entfernt Tabellenlauf.jnl",
                                           "Ordner .",
                                       }));
}

TEST_F(TabellenlaufTest, AFolderThatCannotBeForcedToDiskFailsItsStep) {
    struct Fall {
        int ordner; // the folder step that fails: new texts, journal, replacements, removal
        bool ok;
        const char* meldung;
        const char* stand; // after the run
    };
    const Fall faelle[] = {
        {1, false, "Es wurde nichts gespeichert.", "alt"},
        {2, false, "Es wurde nichts gespeichert.", "alt"},
        // The tables are new, but not known to be on disk: the journal stays for the start.
        {3, false, "beim nächsten Speichern oder Programmstart abgeschlossen", "neu"},
        // The tables are on disk; only the journal's removal may come back, naming no new text.
        {4, true, "", "neu"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.ordner);
        vorbereiten();
        {
            testsupport::DatentraegerAufzeichnung d(dataDir());
            d->ordnerFehlerBei(f.ordner);
            EXPECT_EQ(laufen(), f.ok);
        }
        EXPECT_TRUE(fehler.contains(f.meldung)) << s(fehler);
        EXPECT_EQ(stand(), f.stand);
        EXPECT_TRUE(reste().filter("neu-im-lauf").isEmpty()) << s(reste().join(" "));
        ASSERT_TRUE(common::tabellenlaufAbschliessen(dataDir()));
        EXPECT_EQ(stand(), f.stand);
        EXPECT_TRUE(reste().isEmpty()) << s(reste().join(" "));
    }
}

// A child: another installation in the middle of a run in BW_ORDNER. Under the lock its new
// texts lie beside the tables (BW_BEREIT says so); once BW_WEITER is there they replace them.
TEST_F(TabellenlaufTest, DISABLED_LaufEinerAnderenInstallation) {
    const QString ordner = testsupport::mehrplatzWert("BW_ORDNER");
    const common::Schreibsperre sperre(ordner);
    ASSERT_TRUE(sperre.gehalten());
    for (int i = 0; i < kNamen.size(); ++i)
        writeText(ordner + kNamen[i] + common::kTabellenlaufNeu, QString::fromLatin1(neu(i)));
    writeText(testsupport::mehrplatzWert("BW_BEREIT"), "1");
    ASSERT_TRUE(testsupport::warteAufDatei(testsupport::mehrplatzWert("BW_WEITER")));
    for (const QString& name : kNamen) {
        QFile::remove(ordner + name);
        ASSERT_TRUE(QFile::rename(ordner + name + common::kTabellenlaufNeu, ordner + name)) << s(name);
    }
}

TEST_F(TabellenlaufTest, TheStartLeavesARunOfAnotherInstallationThatIsStillWritingAlone) {
    vorbereiten();
    const QString bereit = dataDir() + "bereit", weiter = dataDir() + "weiter";
    auto kind = testsupport::mehrplatzImHintergrund(
        "TabellenlaufTest.DISABLED_LaufEinerAnderenInstallation",
        {{"BW_ORDNER", dataDir()}, {"BW_BEREIT", bereit}, {"BW_WEITER", weiter}});
    ASSERT_TRUE(testsupport::warteAufDatei(bereit));

    // The other run goes on longer than the start waits: its new texts stay where they are.
    common::Schreibsperre::setzeWartezeitMs(300);
    EXPECT_TRUE(common::tabellenlaufAbschliessen(dataDir()));
    EXPECT_EQ(reste().size(), kNamen.size());
    EXPECT_EQ(stand(), "alt");

    // It ends within the wait: the start waits its turn and finds the run completed.
    common::Schreibsperre::setzeWartezeitMs(20000);
    writeText(weiter, "1");
    EXPECT_TRUE(common::tabellenlaufAbschliessen(dataDir()));
    EXPECT_EQ(kind.warten(), 0) << kind.prozess->readAll().toStdString();
    EXPECT_EQ(stand(), "neu");
    EXPECT_TRUE(reste().isEmpty()) << s(reste().join(" "));
}

TEST_F(TabellenlaufTest, TheNextLockCompletesARunLeftBehindBeforeItsStepReadsOrRefusesWhereItCannot) {
    // Cut after the journal, before the first replacement (step 5).
    vorbereiten();
    Tabellenlauf::stoerungBeiSchritt(5, Tabellenlauf::Stoerung::Abbruch);
    ASSERT_FALSE(laufen());
    Tabellenlauf::stoerungBeiSchritt(0, Tabellenlauf::Stoerung::Keine);
    ASSERT_EQ(stand(), "alt");

    // A table that cannot be replaced: no writer gets the lock, and the notice says why.
    const QString rechnungen = dataDir() + kNamen[1];
    ASSERT_TRUE(QFile::remove(rechnungen));
    ASSERT_TRUE(QDir().mkpath(rechnungen + "/belegt"));
    bool gelaufen = false;
    const auto r = common::gesperrt(dataDir(), [&] { gelaufen = true; });
    EXPECT_FALSE(r);
    const QString grund = r.fehler;
    EXPECT_FALSE(gelaufen);
    EXPECT_TRUE(grund.contains("Eine unterbrochene Speicherung im Datenordner")) << s(grund);
    EXPECT_TRUE(grund.contains("die Datei Rechnungendb.dbf kann nicht ersetzt werden")) << s(grund);
    EXPECT_TRUE(grund.contains("Es wurde nichts gespeichert")) << s(grund);
    EXPECT_TRUE(reste().contains(common::kTabellenlaufJournal));
    EXPECT_FALSE(QFileInfo::exists(dataDir() + common::kSchreibsperreDatei));
    // The start says the same.
    QString beimStart;
    EXPECT_FALSE(common::tabellenlaufAbschliessen(dataDir(), &beimStart));
    EXPECT_EQ(beimStart, grund);

    // Once it can, the next step under the lock finds every table new.
    ASSERT_TRUE(QDir(rechnungen).removeRecursively());
    QStringList gelesen;
    EXPECT_TRUE(common::gesperrt(dataDir(), [&] {
        for (const QString& name : kNamen)
            gelesen << QString::fromLatin1(readBytes(dataDir() + name));
    }));
    EXPECT_EQ(gelesen, QStringList({QString::fromLatin1(neu(0)), QString::fromLatin1(neu(1)),
                                    QString::fromLatin1(neu(2))}));
    EXPECT_TRUE(reste().isEmpty()) << s(reste().join(" "));
}

TEST_F(TabellenlaufTest, ARunLeftBehindIsCompletedWhereTheShareLiesUnderAnotherPath) {
    // The first table lies beside the data folder, reached through a relative link; the run is cut
    // after its journal. Another workstation mounts the share under another path.
    vorbereiten();
    const QString anderswo = QDir::cleanPath(dataDir() + "../Anderswo") + "/";
    QDir().mkpath(anderswo);
    ASSERT_TRUE(QFile::rename(dataDir() + kNamen[0], anderswo + kNamen[0]));
    ASSERT_TRUE(QFile::link("../Anderswo/" + kNamen[0], dataDir() + kNamen[0]));
    Tabellenlauf::stoerungBeiSchritt(5, Tabellenlauf::Stoerung::Abbruch);
    ASSERT_FALSE(laufen());
    Tabellenlauf::stoerungBeiSchritt(0, Tabellenlauf::Stoerung::Keine);

    const QString daten = QDir::cleanPath(dataDir());
    const QString woanders = QDir::cleanPath(dataDir() + "../Freigabe") + "/";
    ASSERT_TRUE(QDir().rename(daten, woanders));
    EXPECT_TRUE(common::tabellenlaufAbschliessen(woanders));
    EXPECT_FALSE(QFileInfo::exists(woanders + common::kTabellenlaufJournal));
    EXPECT_TRUE(QFileInfo(woanders + kNamen[0]).isSymLink());
    ASSERT_TRUE(QDir().rename(woanders, daten));
    EXPECT_EQ(stand(), "neu");
    EXPECT_TRUE(reste().isEmpty()) << s(reste().join(" "));
    EXPECT_TRUE(QDir(anderswo).entryList({"*.neu-im-lauf"}, QDir::Files).isEmpty());
}

// Journals of older versions: no line naming the run's ending, each new text named
// "<table>.neu-im-lauf"; the tables by whole paths, or relative with the removals after an empty
// line.
TEST_F(TabellenlaufTest, AJournalOfAnOlderVersionWithWholePathsIsStillCompleted) {
    for (const bool relativ : {false, true}) {
        SCOPED_TRACE(relativ ? "relativ" : "ganze Pfade");
        vorbereiten();
        QStringList journal;
        for (int i = 0; i < kNamen.size(); ++i) {
            writeText(dataDir() + kNamen[i] + common::kTabellenlaufNeu, QString::fromLatin1(neu(i)));
            journal << (relativ ? kNamen[i] : QFileInfo(dataDir()).canonicalFilePath() + "/" + kNamen[i]);
        }
        if (relativ) {
            writeText(dataDir() + "Weg.dbf", "weg");
            journal << QString() << "Weg.dbf";
        }
        writeLines(dataDir() + common::kTabellenlaufJournal, journal);
        EXPECT_TRUE(common::tabellenlaufAbschliessen(dataDir()));
        EXPECT_EQ(stand(), "neu");
        EXPECT_FALSE(QFileInfo::exists(dataDir() + "Weg.dbf"));
        EXPECT_TRUE(reste().isEmpty()) << s(reste().join(" "));
    }
}
