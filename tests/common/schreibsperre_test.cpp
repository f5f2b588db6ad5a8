// The data folder's write lock: nesting within a thread, another thread's step waited for, no
// event loop inside a step, a holder in another process (alive, stopped, killed, or on another
// computer, waited for without limit where asked), the one rule of "left behind" that the lock and
// a sign of life share, and a folder where no lock file can be made.
#include "common/schreibsperre.h"

#include "common/lebenszeichen.h"
#include "common/records.h"
#include "common/tabellenlauf.h"
#include "platform/datentraeger.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"
#include "platform/waituntil.h"
#include "platform/widgets/warteanzeige.h"
#include "support/fixture.h"
#include "support/mehrplatz.h"
#include "support/warteanzeige_blick.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QThread>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using common::Schreibsperre;
using testsupport::mehrplatzWert;
using testsupport::warteAufDatei;

namespace {

class SchreibsperreTest : public testsupport::BelegwerkTest {
protected:
    void TearDown() override {
        Schreibsperre::setzeWartezeitMs(0);
        Schreibsperre::setzeVeraltetNachMs(0);
        common::Sperrdatei::betriebssperrenUnsichtbar(false);
        BelegwerkTest::TearDown();
    }
    QString sperrdatei() const { return dataDir() + common::kSchreibsperreDatei; }

    // Runs a step under the lock; whether it ran, and the notice.
    std::pair<bool, QString> schreiben() {
        bool gelaufen = false;
        const auto r = common::gesperrt(dataDir(), [&] { gelaufen = true; });
        return {gelaufen, r.fehler};
    }
};

TEST_F(SchreibsperreTest, NestsWithinOneThreadAndAnotherThreadWaitsForTheStepThenWrites) {
    Schreibsperre::setzeWartezeitMs(200);
    std::atomic<bool> andererGelaufen{false};
    QString andererFehler;
    QThread* t = nullptr;
    {
        const Schreibsperre aussen(dataDir());
        ASSERT_TRUE(aussen.gehalten());
        {
            const Schreibsperre innen(dataDir());
            EXPECT_TRUE(innen.gehalten());
            EXPECT_TRUE(Schreibsperre::haeltDieseThread(dataDir()));
        }
        // The inner write's end leaves the outer one's lock in place.
        EXPECT_TRUE(Schreibsperre::haeltDieseThread(dataDir()));
        EXPECT_TRUE(QFileInfo::exists(sperrdatei()));

        // Another thread of this process waits for the step however long it takes (far longer
        // than the wait for another computer), never refused with "in einigen Sekunden".
        t = QThread::create([&] {
            const Schreibsperre s(dataDir());
            andererGelaufen = s.gehalten();
            andererFehler = s.fehler();
        });
        t->start();
        EXPECT_FALSE(t->wait(800));
        EXPECT_FALSE(andererGelaufen);
    }
    EXPECT_TRUE(t->wait(5000));
    delete t;
    EXPECT_TRUE(andererGelaufen) << andererFehler.toStdString();
    EXPECT_FALSE(Schreibsperre::haeltDieseThread(dataDir()));
    EXPECT_FALSE(QFileInfo::exists(sperrdatei()));
    EXPECT_TRUE(schreiben().first);
}

// A save on the window thread while a worker of this program (a backup) holds the lock: it waits,
// the person sees for what, and it is written once the worker is done.
TEST_F(SchreibsperreTest, AWriteOnTheWindowThreadWaitsShownForAStepOfAnotherThread) {
    platform::setzeWarteanzeigeNachMs(100);
    std::atomic<bool> gehalten{false}, freigegeben{false};
    QThread* t = QThread::create([&] {
        const Schreibsperre s(dataDir(), common::Sperrwarten::Begrenzt, "die Datensicherung");
        gehalten = true;
        QThread::msleep(1200);
        freigegeben = true;
    });
    t->start();
    while (!gehalten)
        QThread::msleep(5);

    testsupport::WarteanzeigeBlick blick;
    const QString& gezeigt = blick.gezeigt();
    bool ueberUnsGelaufen = false;
    const auto [gelaufen, fehler] = [&] {
        bool lief = false;
        const auto r = common::gesperrt(dataDir(), [&] {
            lief = true;
            ueberUnsGelaufen = !freigegeben;
        });
        return std::pair{lief, r.fehler};
    }();
    blick.stop();
    t->wait();
    delete t;
    platform::setzeWarteanzeigeNachMs(0);
    EXPECT_TRUE(gelaufen) << fehler.toStdString();
    EXPECT_FALSE(ueberUnsGelaufen);
    EXPECT_TRUE(gezeigt.startsWith("Warte auf die Datensicherung dieses Programms")) << gezeigt.toStdString();
    EXPECT_EQ(platform::warteanzeigeFenster(), nullptr);
}

// A box or a wait inside a locked step is a fault that is reported (the tests fail on it); a
// write started from the event loop it runs is refused with its reason, never written inside the
// step, and a write inside the step without a loop still nests.
TEST_F(SchreibsperreTest, AnEventLoopInsideALockedStepIsReportedAndAWriteFromItRefused) {
    QStringList verstoesse;
    const auto vorher = platform::setzeSchleifenverstoss([&](const QString& wo) { verstoesse << wo; });
    std::optional<std::pair<bool, QString>> ausDerSchleife;
    {
        const Schreibsperre sperre(dataDir());
        ASSERT_TRUE(sperre.gehalten());
        EXPECT_TRUE(schreiben().first);
        QTimer::singleShot(0, [&] { ausDerSchleife = schreiben(); });
        platform::waitUntil([&] { return ausDerSchleife.has_value(); });
        dialogs().expectMsgBox("Hallo");
        platform::MsgBox("Hallo");
    }
    platform::setzeSchleifenverstoss(vorher);
    ASSERT_TRUE(ausDerSchleife.has_value());
    EXPECT_FALSE(ausDerSchleife->first);
    EXPECT_TRUE(ausDerSchleife->second.contains("von einem anderen Vorgang dieses Programms beschrieben"))
        << ausDerSchleife->second.toStdString();
    ASSERT_EQ(verstoesse.size(), 2) << verstoesse.join(" | ").toStdString();
    EXPECT_TRUE(verstoesse[0].contains("Warten"));
    EXPECT_TRUE(verstoesse[1].contains("Hallo"));

    // Without the lock neither is a fault.
    verstoesse.clear();
    platform::setzeSchleifenverstoss([&](const QString& wo) { verstoesse << wo; });
    dialogs().expectMsgBox("Hallo");
    platform::MsgBox("Hallo");
    platform::setzeSchleifenverstoss(vorher);
    EXPECT_TRUE(verstoesse.isEmpty());
    EXPECT_TRUE(schreiben().first);
}

// The posting's mode: another computer's fresh lock is waited for as long as it stays, shown
// with that computer's name, and the step then runs.
TEST_F(SchreibsperreTest, WithoutLimitAnotherComputersLockIsWaitedForShownUntilItGoes) {
    platform::setzeWarteanzeigeNachMs(100);
    ASSERT_TRUE(testsupport::fremdeSperreSchreiben(dataDir(), "KASSE-2", 0));
    Schreibsperre::setzeWartezeitMs(150);
    std::thread weg([this] {
        QThread::msleep(1200);
        QFile::remove(sperrdatei());
    });
    testsupport::WarteanzeigeBlick blick;
    const QString& gezeigt = blick.gezeigt();
    QElapsedTimer uhr;
    uhr.start();
    const auto r = common::gesperrt(
        dataDir(), [] { return 42; }, common::Sperrwarten::OhneGrenze);
    const qint64 gewartet = uhr.elapsed();
    blick.stop();
    weg.join();
    platform::setzeWarteanzeigeNachMs(0);
    ASSERT_TRUE(r) << r.fehler.toStdString();
    EXPECT_EQ(*r.wert, 42);
    EXPECT_GE(gewartet, 1000);
    EXPECT_EQ(gezeigt, "Warte auf den Computer 'KASSE-2' …\nDie Daten werden gespeichert, sobald er den "
                       "Datenordner freigibt.");

    // The usual mode gives up after the wait time, with nothing run.
    ASSERT_TRUE(testsupport::fremdeSperreSchreiben(dataDir(), "KASSE-2", 0));
    bool gelaufen = false;
    const auto nein = common::gesperrt(dataDir(), [&] { gelaufen = true; });
    EXPECT_FALSE(nein);
    EXPECT_FALSE(gelaufen);
    EXPECT_TRUE(nein.fehler.contains("Computer 'KASSE-2'")) << nein.fehler.toStdString();
}

// Every shown wait for the lock can be ended by the person, with the button or the close box: the
// step does not run, and the refusal says that the wait was cancelled and nothing was saved.
TEST_F(SchreibsperreTest, AShownWaitEndsWhenThePersonCancelsItAndNothingRuns) {
    struct Fall {
        const char* name;
        bool andererThread; // else another computer's lock, waited for without limit
        bool schliessen;    // the close box instead of the button
        const char* meldung;
    };
    const Fall faelle[] = {
        {"Computer, Abbrechen", false, false, "Das Warten auf den Computer 'KASSE-2' wurde abgebrochen."},
        {"Computer, Schließen", false, true, "Das Warten auf den Computer 'KASSE-2' wurde abgebrochen."},
        {"Datensicherung, Abbrechen", true, false,
         "Das Warten auf die Datensicherung dieses Programms wurde abgebrochen."},
    };
    platform::setzeWarteanzeigeNachMs(100);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        std::atomic<bool> gehalten{false}, loslassen{false};
        QThread* t = nullptr;
        if (f.andererThread) {
            t = QThread::create([&] {
                const Schreibsperre s(dataDir(), common::Sperrwarten::Begrenzt, "die Datensicherung");
                gehalten = true;
                for (int i = 0; i < 500 && !loslassen; ++i)
                    QThread::msleep(20);
            });
            t->start();
            while (!gehalten)
                QThread::msleep(5);
        } else {
            ASSERT_TRUE(testsupport::fremdeSperreSchreiben(dataDir(), "KASSE-2", 0));
        }
        using Abbruch = testsupport::WarteanzeigeBlick::Abbruch;
        testsupport::WarteanzeigeBlick person(f.schliessen ? Abbruch::Schliessen : Abbruch::Knopf);
        bool gelaufen = false;
        const auto r = common::gesperrt(
            dataDir(), [&] { gelaufen = true; }, common::Sperrwarten::OhneGrenze);
        person.stop();
        loslassen = true;
        if (t) {
            t->wait();
            delete t;
        }
        QFile::remove(sperrdatei());
        EXPECT_TRUE(person.gedrueckt());
        EXPECT_FALSE(r);
        EXPECT_FALSE(gelaufen);
        EXPECT_EQ(r.grund, Schreibsperre::Grund::Abgebrochen);
        EXPECT_TRUE(r.fehler.startsWith(f.meldung)) << r.fehler.toStdString();
        EXPECT_TRUE(r.fehler.contains("Es wurde nichts gespeichert.")) << r.fehler.toStdString();
        EXPECT_EQ(platform::warteanzeigeFenster(), nullptr);
        // The lock is free again for the next write.
        EXPECT_TRUE(schreiben().first);
    }
    platform::setzeWarteanzeigeNachMs(0);
}

// Another workstation takes over the same lock file left behind at the instant this one tries to:
// its removal fails here (the other holds the file while it removes it, then writes its own
// lock). That is no file that cannot be removed: the wait goes on until the other lets go.
TEST_F(SchreibsperreTest, ATakeOverAnotherWorkstationWinsKeepsTheWaitGoing) {
    Schreibsperre::setzeWartezeitMs(150);
    ASSERT_TRUE(testsupport::fremdeSperreSchreiben(dataDir(), "buero-pc-2", 120));
    const int fd = ::open(QFile::encodeName(sperrdatei()).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    std::thread andere([this, fd] {
        QThread::msleep(400);
        QFile::remove(sperrdatei());
        testsupport::fremdeSperreSchreiben(dataDir(), "KASSE-3", 0);
        ::close(fd);
        QThread::msleep(600);
        QFile::remove(sperrdatei());
    });
    bool gelaufen = false;
    const auto r = common::gesperrt(
        dataDir(), [&] { gelaufen = true; }, common::Sperrwarten::OhneGrenze);
    andere.join();
    EXPECT_TRUE(gelaufen) << r.fehler.toStdString();
    EXPECT_TRUE(r.fehler.isEmpty()) << r.fehler.toStdString();
}

// While another workstation removes the same lock file left behind (it holds the removal's own
// lock file, as QLockFile's take-over does), this one does not remove it too: by then the file in
// that place may be the other's new lock. It takes the lock once the other is done.
TEST_F(SchreibsperreTest, ALockFileLeftBehindThatAnotherWorkstationRemovesIsLeftToIt) {
    Schreibsperre::setzeWartezeitMs(300);
    ASSERT_TRUE(testsupport::fremdeSperreSchreiben(dataDir(), "buero-pc-2", 120));
    const QByteArray vorher = [&] {
        QFile f(sperrdatei());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    {
        QLockFile entfernen(sperrdatei() + ".rmlock");
        ASSERT_TRUE(entfernen.tryLock(0));
        bool gelaufen = false;
        const auto r = common::gesperrt(dataDir(), [&] { gelaufen = true; });
        EXPECT_FALSE(gelaufen);
        EXPECT_EQ(r.grund, Schreibsperre::Grund::Belegt);
        EXPECT_FALSE(r.fehler.contains("kann nicht entfernt werden")) << r.fehler.toStdString();
        QFile f(sperrdatei());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), vorher);
    }
    const auto [gelaufen, fehler] = schreiben();
    EXPECT_TRUE(gelaufen) << fehler.toStdString();
}

// Rewrites the lock file at `pfad` so that it names the computer `rechner` (another machine, booted
// elsewhere), as a lock file written through a share by another computer reads. Written through
// the handle that holds it: closing any other handle of the file would let go of this process's
// fcntl lock on it.
bool alsAndererRechner(const QString& pfad, const QString& rechner) {
    const QByteArray ziel = QFile::encodeName(QFileInfo(pfad).canonicalFilePath());
    DIR* d = ::opendir("/proc/self/fd");
    if (!d)
        return false;
    bool geschrieben = false;
    while (const dirent* e = ::readdir(d)) {
        char link[4096];
        const QByteArray eintrag = QByteArray("/proc/self/fd/") + e->d_name;
        const ssize_t n = ::readlink(eintrag.constData(), link, sizeof link);
        if (n <= 0 || QByteArray(link, int(n)) != ziel)
            continue;
        const int fd = QByteArray(e->d_name).toInt();
        const QByteArray inhalt = QByteArray::number(qint64(::getpid())) + "\nbelegwerk_tests\n" +
                                  rechner.toUtf8() + "\n0123456789abcdef\nfedcba98-7654-3210\n";
        geschrieben = ::ftruncate(fd, 0) == 0 &&
                      ::pwrite(fd, inhalt.constData(), size_t(inhalt.size()), 0) == inhalt.size();
    }
    ::closedir(d);
    return geschrieben;
}

// Writes a marker file past the program's write steps, which refuse under a lock taken over.
void markieren(const QString& pfad, const QByteArray& inhalt = "1") {
    QFile f(pfad);
    if (f.open(QIODevice::WriteOnly))
        f.write(inhalt);
}

// A child: holds the lock of BW_ORDNER and the sign of life BW_LEBEN there (when given), both
// naming the computer BW_RECHNER (when given), says so with BW_BEREIT, and lets go once BW_WEITER
// is there (never, when the parent kills it), writing BW_FERTIG just before. With BW_TABELLE it
// first writes that file of the folder, in a run and as a single file, and puts down in
// BW_ERGEBNIS whether each was written ("ja"/"nein") and the run's notice. BW_UNSICHTBAR: it sees
// no OS lock of other programs, as on a share that does not pass them on.
TEST_F(SchreibsperreTest, DISABLED_HaeltDieSperre) {
    const QString ordner = mehrplatzWert("BW_ORDNER");
    if (const int veraltet = mehrplatzWert("BW_VERALTET").toInt(); veraltet > 0)
        Schreibsperre::setzeVeraltetNachMs(veraltet);
    if (mehrplatzWert("BW_UNSICHTBAR") == "1")
        common::Sperrdatei::betriebssperrenUnsichtbar(true);
    const Schreibsperre s(ordner);
    ASSERT_TRUE(s.gehalten()) << s.fehler().toStdString();
    std::optional<common::Lebenszeichen> leben;
    if (const QString name = mehrplatzWert("BW_LEBEN"); !name.isEmpty()) {
        leben.emplace(ordner, name);
        ASSERT_TRUE(leben->gehalten());
    }
    if (const QString rechner = mehrplatzWert("BW_RECHNER"); !rechner.isEmpty()) {
        ASSERT_TRUE(alsAndererRechner(QDir(ordner).filePath(common::kSchreibsperreDatei), rechner));
        if (leben) {
            ASSERT_TRUE(alsAndererRechner(QDir(ordner).filePath(leben->name()), rechner));
        }
    }
    writeText(mehrplatzWert("BW_BEREIT"), "1");
    ASSERT_TRUE(warteAufDatei(mehrplatzWert("BW_WEITER"), 60000));
    if (const QString tabelle = mehrplatzWert("BW_TABELLE"); !tabelle.isEmpty()) {
        common::Tabellenlauf lauf(ordner);
        lauf.aufnehmen(tabelle, "im Lauf\r\n");
        const bool imLauf = lauf.schreiben();
        const bool einzeln = platform::writeTextFile(tabelle, "einzeln\r\n");
        markieren(mehrplatzWert("BW_ERGEBNIS"), QByteArray(imLauf ? "ja" : "nein") + "\n" +
                                                    (einzeln ? "ja" : "nein") + "\n" +
                                                    lauf.errorMessage().toUtf8());
    }
    if (const QString fertig = mehrplatzWert("BW_FERTIG"); !fertig.isEmpty())
        markieren(fertig);
}

TEST_F(SchreibsperreTest, ALockHeldByAnotherProcessIsWaitedForThenRefusedWithTheComputer) {
    const QString bereit = dataDir() + "bereit", weiter = dataDir() + "weiter";
    auto kind = testsupport::mehrplatzImHintergrund(
        "SchreibsperreTest.DISABLED_HaeltDieSperre",
        {{"BW_ORDNER", dataDir()}, {"BW_BEREIT", bereit}, {"BW_WEITER", weiter}});
    ASSERT_TRUE(warteAufDatei(bereit));

    Schreibsperre::setzeWartezeitMs(300);
    const auto [gelaufen, fehler] = schreiben();
    EXPECT_FALSE(gelaufen);
    EXPECT_TRUE(fehler.contains("wird gerade vom Computer '" + QSysInfo::machineHostName() + "' beschrieben"))
        << fehler.toStdString();
    EXPECT_TRUE(fehler.contains("Es wurde nichts gespeichert")) << fehler.toStdString();

    // Once the other process has let go, the wait ends with the lock.
    Schreibsperre::setzeWartezeitMs(20000);
    writeText(weiter, "1");
    EXPECT_TRUE(schreiben().first);
    EXPECT_EQ(kind.warten(), 0);
}

// A run that holds the lock longer than the stale time (a backup, a question left open) still
// holds it while its process lives: the lock file does not grow old under it, so that another
// computer, which can judge the lock only by the file's age, does not take it over.
TEST_F(SchreibsperreTest, ALockHeldLongerThanTheStaleTimeStaysHeldWhileItsHolderLives) {
    const QString bereit = dataDir() + "bereit", weiter = dataDir() + "weiter";
    auto kind = testsupport::mehrplatzImHintergrund(
        "SchreibsperreTest.DISABLED_HaeltDieSperre",
        {{"BW_ORDNER", dataDir()}, {"BW_BEREIT", bereit}, {"BW_WEITER", weiter}, {"BW_VERALTET", "900"}});
    ASSERT_TRUE(warteAufDatei(bereit));
    Schreibsperre::setzeVeraltetNachMs(900);
    QThread::msleep(2500);
    const qint64 alter = QFileInfo(sperrdatei()).lastModified().msecsTo(QDateTime::currentDateTime());
    EXPECT_LT(alter, 900);

    Schreibsperre::setzeWartezeitMs(300);
    EXPECT_FALSE(schreiben().first);
    EXPECT_TRUE(QFileInfo::exists(sperrdatei()));

    writeText(weiter, "1");
    EXPECT_EQ(kind.warten(), 0);
    Schreibsperre::setzeWartezeitMs(5000);
    EXPECT_TRUE(schreiben().first);
}

// A holder that is stopped while it holds the lock (a laptop suspended, a paused virtual machine)
// keeps its process and its OS lock; only its lock file stops growing fresh. Stopped for far
// longer than the stale time, on this computer or another, it still holds the lock and its sign
// of life: a write that waits a bounded time names the computer that writes, never a lock file
// to delete; the posting's wait goes on, shown, and gets the lock once the holder went on and let
// go, never in the middle of its step.
TEST_F(SchreibsperreTest, ALockHolderStoppedForLongerThanTheStaleTimeThenContinuedKeepsItsLock) {
    struct Fall {
        const char* name;
        QString rechner; // empty: this computer
    };
    const QString leben = "Buchung-kind.sperre";
    platform::setzeWarteanzeigeNachMs(100);
    for (const Fall& f : {Fall{"dieser Computer", {}}, Fall{"anderer Computer", "vm"}}) {
        SCOPED_TRACE(f.name);
        const QString bereit = dataDir() + "bereit", weiter = dataDir() + "weiter",
                      fertig = dataDir() + "fertig";
        for (const QString& m : {bereit, weiter, fertig})
            QFile::remove(m);
        Schreibsperre::setzeVeraltetNachMs(0);
        auto kind = testsupport::mehrplatzImHintergrund("SchreibsperreTest.DISABLED_HaeltDieSperre",
                                                        {{"BW_ORDNER", dataDir()},
                                                         {"BW_BEREIT", bereit},
                                                         {"BW_WEITER", weiter},
                                                         {"BW_FERTIG", fertig},
                                                         {"BW_LEBEN", leben},
                                                         {"BW_RECHNER", f.rechner},
                                                         {"BW_VERALTET", "300"}});
        ASSERT_TRUE(warteAufDatei(bereit));
        const auto pid = static_cast<pid_t>(kind.prozess->processId());
        ASSERT_EQ(::kill(pid, SIGSTOP), 0);
        // Four times the stale time: age alone would call both files left behind.
        Schreibsperre::setzeVeraltetNachMs(300);
        QThread::msleep(1200);
        ASSERT_TRUE(Schreibsperre::ungeschriebenSeitVeraltet(sperrdatei()));
        ASSERT_TRUE(Schreibsperre::ungeschriebenSeitVeraltet(dataDir() + leben));
        EXPECT_FALSE(common::sperrdateiVerwaist(sperrdatei()));
        EXPECT_EQ(common::Lebenszeichen::uebernehmenWennVerwaist(dataDir(), leben), nullptr);

        const QString rechner = f.rechner.isEmpty() ? QSysInfo::machineHostName() : f.rechner;
        Schreibsperre::setzeWartezeitMs(300);
        const auto [gelaufen, fehler] = schreiben();
        EXPECT_FALSE(gelaufen);
        EXPECT_TRUE(
            fehler.startsWith("Der Datenordner wird gerade vom Computer '" + rechner + "' beschrieben."))
            << fehler.toStdString();
        EXPECT_FALSE(fehler.contains("löschen")) << fehler.toStdString();
        EXPECT_TRUE(QFileInfo::exists(sperrdatei()));

        // The holder goes on a while later and finishes its step.
        QTimer::singleShot(1000, [&] {
            ::kill(pid, SIGCONT);
            writeText(weiter, "1");
        });
        testsupport::WarteanzeigeBlick blick;
        const QString& gezeigt = blick.gezeigt();
        bool nachDemHalter = false;
        const auto r = common::gesperrt(
            dataDir(), [&] { nachDemHalter = QFileInfo::exists(fertig); }, common::Sperrwarten::OhneGrenze);
        blick.stop();
        ::kill(pid, SIGCONT);
        ASSERT_TRUE(r) << r.fehler.toStdString();
        EXPECT_TRUE(nachDemHalter);
        EXPECT_TRUE(gezeigt.startsWith("Warte auf den Computer '" + rechner + "' …"))
            << gezeigt.toStdString();
        EXPECT_EQ(kind.warten(), 0);
    }
    platform::setzeWarteanzeigeNachMs(0);
}

// On a share that passes on no OS lock to other computers (the switch: nobody's is seen), a holder
// stopped for longer than the stale time is taken over by a second workstation. Going on, it
// writes nothing (neither a run nor a single file), tells why, and as it lets go leaves the
// second one's lock file in place, so that a third one does not enter while the second holds.
TEST_F(SchreibsperreTest, AStoppedHolderTakenOverWhereNoOSLockIsSeenWritesNothingAndLeavesTheNewLock) {
    const QString tabelle = dataDir() + "Kundendb.dbf";
    writeText(tabelle, "alt\r\n");
    const QString bereitA = dataDir() + "bereitA", weiterA = dataDir() + "weiterA",
                  ergebnis = dataDir() + "ergebnisA", bereitB = dataDir() + "bereitB",
                  weiterB = dataDir() + "weiterB";
    auto a = testsupport::mehrplatzImHintergrund("SchreibsperreTest.DISABLED_HaeltDieSperre",
                                                 {{"BW_ORDNER", dataDir()},
                                                  {"BW_BEREIT", bereitA},
                                                  {"BW_WEITER", weiterA},
                                                  {"BW_RECHNER", "laptop-1"},
                                                  {"BW_VERALTET", "600"},
                                                  {"BW_TABELLE", tabelle},
                                                  {"BW_ERGEBNIS", ergebnis}});
    ASSERT_TRUE(warteAufDatei(bereitA));
    const auto pid = static_cast<pid_t>(a.prozess->processId());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    QThread::msleep(1800);

    auto b = testsupport::mehrplatzImHintergrund("SchreibsperreTest.DISABLED_HaeltDieSperre",
                                                 {{"BW_ORDNER", dataDir()},
                                                  {"BW_BEREIT", bereitB},
                                                  {"BW_WEITER", weiterB},
                                                  {"BW_RECHNER", "kasse-3"},
                                                  {"BW_VERALTET", "600"},
                                                  {"BW_UNSICHTBAR", "1"}});
    const bool bHaelt = warteAufDatei(bereitB);
    ::kill(pid, SIGCONT);
    ASSERT_TRUE(bHaelt);
    writeText(weiterA, "1");
    EXPECT_EQ(a.warten(), 0);

    EXPECT_EQ(readBytes(tabelle), "alt\r\n");
    const QByteArray bericht = readBytes(ergebnis);
    EXPECT_TRUE(bericht.startsWith("nein\nnein\n")) << bericht.toStdString();
    EXPECT_TRUE(bericht.contains("gehört nicht mehr diesem Programm")) << bericht.toStdString();
    EXPECT_TRUE(bericht.contains("Es wurde nichts mehr gespeichert.")) << bericht.toStdString();
    ASSERT_TRUE(QFileInfo::exists(sperrdatei()));
    EXPECT_EQ(readBytes(sperrdatei()).split('\n').value(2), "kasse-3");

    // A third workstation that sees no OS lock either: the second one's fresh file keeps it out.
    common::Sperrdatei::betriebssperrenUnsichtbar(true);
    Schreibsperre::setzeVeraltetNachMs(600);
    Schreibsperre::setzeWartezeitMs(1500);
    const auto [gelaufen, fehler] = schreiben();
    EXPECT_FALSE(gelaufen);
    EXPECT_TRUE(fehler.contains("vom Computer 'kasse-3' beschrieben")) << fehler.toStdString();

    writeText(weiterB, "1");
    EXPECT_EQ(b.warten(), 0);
    EXPECT_TRUE(schreiben().first);
}

// Within one process: a holder whose lock file was removed, or replaced by another workstation's,
// refuses every kind of write under it with the notice, and as it lets go removes nothing.
TEST_F(SchreibsperreTest, AWriteUnderALockFileNoLongerItsOwnIsRefusedAndTheFileLeft) {
    struct Fall {
        const char* name;
        bool ersetzt; // else removed
    };
    for (const Fall f : {Fall{"ersetzt", true}, Fall{"entfernt", false}}) {
        SCOPED_TRACE(f.name);
        writeText(dataDir() + "Kundendb.dbf", "alt\r\n");
        QByteArray fremd;
        {
            const Schreibsperre s(dataDir());
            ASSERT_TRUE(s.gehalten());
            EXPECT_TRUE(Schreibsperre::verloren().isEmpty());
            ASSERT_TRUE(QFile::remove(sperrdatei()));
            if (f.ersetzt) {
                ASSERT_TRUE(testsupport::fremdeSperreSchreiben(dataDir(), "kasse-3", 0));
                fremd = readBytes(sperrdatei());
            }
            // The verdict holds for a step: the next one looks at the file again.
            EXPECT_TRUE(Schreibsperre::verloren().isEmpty());
            Schreibsperre::neuerSchritt();
            const QString verloren = Schreibsperre::verloren();
            EXPECT_TRUE(verloren.contains("gehört nicht mehr diesem Programm")) << verloren.toStdString();

            common::Table t = common::Table::read(dataDir(), "Kundendb.dbf");
            t.appendBottom("neu");
            EXPECT_FALSE(t.save());
            EXPECT_EQ(t.errorMessage(), verloren);
            common::Tabellenlauf lauf(dataDir());
            lauf.aufnehmen(dataDir() + "Kundendb.dbf", "im Lauf\r\n");
            EXPECT_FALSE(lauf.schreiben());
            EXPECT_EQ(lauf.errorMessage(), verloren);
            EXPECT_FALSE(platform::writeTextFile(dataDir() + "Notiz.txt", "x"));
            EXPECT_FALSE(platform::umbenennen(dataDir() + "Kundendb.dbf", dataDir() + "weg.dbf"));
            EXPECT_FALSE(platform::entfernen(dataDir() + "Kundendb.dbf"));
        }
        EXPECT_EQ(readBytes(dataDir() + "Kundendb.dbf"), "alt\r\n");
        EXPECT_FALSE(QFileInfo::exists(dataDir() + "Notiz.txt"));
        EXPECT_FALSE(QFileInfo::exists(dataDir() + common::kTabellenlaufJournal));
        EXPECT_EQ(readBytes(sperrdatei()), fremd);
        EXPECT_EQ(QFileInfo::exists(sperrdatei()), f.ersetzt);
        QFile::remove(sperrdatei());
        // The next lock is this program's own again and writes.
        EXPECT_TRUE(schreiben().first);
        EXPECT_TRUE(Schreibsperre::verloren().isEmpty());
    }
}

// What another process sees of the lock file at `pfad`: bit 1 its flock held, bit 2 a POSIX
// record lock held (what a share that passes on only those shows).
int betriebssperrenVonAussen(const QString& pfad) {
    const QByteArray name = QFile::encodeName(pfad);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only calls that are safe after a fork of a process with threads.
        const int fd = ::open(name.constData(), O_RDWR);
        if (fd < 0)
            ::_exit(100);
        int r = 0;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            r |= 1;
        struct flock f {};
        f.l_type = F_WRLCK;
        f.l_whence = SEEK_SET;
        if (::fcntl(fd, F_GETLK, &f) == 0 && f.l_type != F_UNLCK)
            r |= 2;
        ::_exit(r);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The write lock's file and a sign of life, while held, read as QLockFile writes its file (older
// versions read them so) and carry both OS locks a share may pass on to other computers: flock
// and a POSIX record lock. Let go, they are gone.
TEST_F(SchreibsperreTest, AHeldLockFileReadsAsQLockFilesAndCarriesFlockAndAPosixRecordLock) {
    QByteArray wieQt;
    {
        QLockFile qt(dataDir() + "qt.sperre");
        ASSERT_TRUE(qt.tryLock(0));
        wieQt = readBytes(dataDir() + "qt.sperre");
    }
    ASSERT_FALSE(wieQt.isEmpty());
    const QString leben = dataDir() + "Buchung-test.sperre";
    {
        const Schreibsperre s(dataDir());
        ASSERT_TRUE(s.gehalten());
        const common::Lebenszeichen l(dataDir(), "Buchung-test.sperre");
        ASSERT_TRUE(l.gehalten());
        for (const QString& p : {sperrdatei(), leben}) {
            SCOPED_TRACE(p.toStdString());
            EXPECT_EQ(readBytes(p), wieQt);
            EXPECT_EQ(betriebssperrenVonAussen(p), 3);
        }
        // Looking at them did not let go of this process's own locks.
        EXPECT_EQ(betriebssperrenVonAussen(sperrdatei()), 3);
        EXPECT_TRUE(Schreibsperre::verloren().isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(sperrdatei()));
    EXPECT_FALSE(QFileInfo::exists(leben));
}

// A process of its own that holds the fcntl lock of the files (as a program on another computer
// holds it through a share that carries only those) until the object goes.
class FcntlHalter {
public:
    explicit FcntlHalter(const QStringList& pfade) {
        std::vector<QByteArray> namen;
        for (const QString& p : pfade)
            namen.push_back(QFile::encodeName(p));
        int rohr[2];
        if (::pipe(rohr) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only calls that are safe after a fork of a process with threads.
            for (const QByteArray& n : namen) {
                const int fd = ::open(n.constData(), O_RDWR);
                struct flock f {};
                f.l_type = F_WRLCK;
                f.l_whence = SEEK_SET;
                ::fcntl(fd, F_SETLK, &f);
            }
            const char c = 1;
            [[maybe_unused]] const auto w = ::write(rohr[1], &c, 1);
            for (;;)
                ::pause();
        }
        char c = 0;
        if (pid_ > 0) [[maybe_unused]]
            const auto r = ::read(rohr[0], &c, 1);
        ::close(rohr[0]);
        ::close(rohr[1]);
    }
    ~FcntlHalter() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    FcntlHalter(const FcntlHalter&) = delete;
    FcntlHalter& operator=(const FcntlHalter&) = delete;

private:
    pid_t pid_ = -1;
};

// The one rule of "left behind", for the write lock and a sign of life alike: another computer's
// file only when nobody holds its OS lock (flock, or fcntl through a share) and it is older than
// the stale time; this computer's by its process, however old the file.
TEST_F(SchreibsperreTest, TheLockAndASignOfLifeJudgeLeftBehindByOneRule) {
    struct Fall {
        const char* name;
        QByteArray rechner; // empty: this computer, with its machine and boot id
        qint64 pid;
        QByteArray start; // this computer's boot id when empty
        qint64 alterSek;
        enum Halt { Keiner, Flock, Fcntl } halt;
        bool verwaist;
    };
    QProcess beendet;
    beendet.start("true");
    ASSERT_TRUE(beendet.waitForFinished());
    const qint64 tot = beendet.processId() > 0 ? beendet.processId() : 4194303;
    const qint64 wir = ::getpid();
    const Fall faelle[] = {
        {"anderer Computer, alt, frei", "buero-pc-2", 4242, "x", 120, Fall::Keiner, true},
        {"anderer Computer, alt, flock gehalten", "buero-pc-2", 4242, "x", 120, Fall::Flock, false},
        {"anderer Computer, alt, fcntl gehalten", "buero-pc-2", 4242, "x", 120, Fall::Fcntl, false},
        {"anderer Computer, frisch, frei", "buero-pc-2", 4242, "x", 0, Fall::Keiner, false},
        {"dieser Computer, Prozess lebt, alt", "", wir, "", 600, Fall::Keiner, false},
        {"dieser Computer, Prozess weg, frisch", "", tot, "", 0, Fall::Keiner, true},
        {"dieser Computer, neu gestartet, frisch", "", wir, "anderer-start", 0, Fall::Keiner, true},
    };
    const QString leben = dataDir() + "Buchung-test.sperre";
    const QByteArray programm = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
    Schreibsperre::setzeWartezeitMs(300);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const bool hier = f.rechner.isEmpty();
        const QByteArray inhalt = QByteArray::number(f.pid) + "\n" + programm + "\n" +
                                  (hier ? QSysInfo::machineHostName().toUtf8() : f.rechner) + "\n" +
                                  (hier ? QSysInfo::machineUniqueId() : QByteArray("0123456789abcdef")) +
                                  "\n" + (f.start.isEmpty() ? QSysInfo::bootUniqueId() : f.start) + "\n";
        for (const QString& p : {sperrdatei(), leben}) {
            QFile datei(p);
            ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
            datei.write(inhalt);
            datei.close();
            ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
            ASSERT_TRUE(datei.setFileTime(QDateTime::currentDateTime().addSecs(-f.alterSek),
                                          QFileDevice::FileModificationTime));
        }
        std::vector<int> handles;
        std::optional<FcntlHalter> fcntlHalter;
        if (f.halt == Fall::Flock)
            for (const QString& p : {sperrdatei(), leben}) {
                handles.push_back(::open(QFile::encodeName(p).constData(), O_RDONLY));
                ASSERT_EQ(::flock(handles.back(), LOCK_EX | LOCK_NB), 0);
            }
        if (f.halt == Fall::Fcntl)
            fcntlHalter.emplace(QStringList{sperrdatei(), leben});

        EXPECT_EQ(common::sperrdateiVerwaist(sperrdatei()), f.verwaist);
        EXPECT_EQ(common::Lebenszeichen::uebernehmenWennVerwaist(dataDir(), "Buchung-test.sperre") != nullptr,
                  f.verwaist);
        const auto [gelaufen, fehler] = schreiben();
        EXPECT_EQ(gelaufen, f.verwaist) << fehler.toStdString();
        if (!f.verwaist) {
            EXPECT_TRUE(fehler.startsWith("Der Datenordner wird gerade vom Computer"))
                << fehler.toStdString();
        }

        fcntlHalter.reset();
        for (const int fd : handles)
            ::close(fd);
        QFile::remove(sperrdatei());
        QFile::remove(leben);
    }
}

TEST_F(SchreibsperreTest, TheLockOfAKilledProcessIsTakenOverAtOnce) {
    const QString bereit = dataDir() + "bereit";
    auto kind = testsupport::mehrplatzImHintergrund(
        "SchreibsperreTest.DISABLED_HaeltDieSperre",
        {{"BW_ORDNER", dataDir()}, {"BW_BEREIT", bereit}, {"BW_WEITER", dataDir() + "nie"}});
    ASSERT_TRUE(warteAufDatei(bereit));
    kind.prozess->kill();
    kind.warten();
    ASSERT_TRUE(QFileInfo::exists(sperrdatei())); // left behind

    // Far shorter than the stale time: a dead process of this computer does not hold the lock.
    Schreibsperre::setzeWartezeitMs(1000);
    EXPECT_TRUE(schreiben().first);
}

TEST_F(SchreibsperreTest, AnotherComputersLockCountsAsLeftBehindOnlyAfterTheDefaultMinute) {
    struct Fall {
        qint64 alterSek;
        bool uebernommen;
    };
    // 0 brings the default back; QLockFile gets it (its own default is half a minute, and a 0
    // there would mean never).
    Schreibsperre::setzeVeraltetNachMs(900);
    Schreibsperre::setzeVeraltetNachMs(0);
    EXPECT_EQ(Schreibsperre::veraltetNachMs(), 60000);
    Schreibsperre::setzeWartezeitMs(300);
    for (const Fall f : {Fall{5, false}, Fall{40, false}, Fall{90, true}, Fall{120, true}}) {
        SCOPED_TRACE(f.alterSek);
        ASSERT_TRUE(testsupport::fremdeSperreSchreiben(dataDir(), "buero-pc-2", f.alterSek));
        const auto [gelaufen, fehler] = schreiben();
        EXPECT_EQ(gelaufen, f.uebernommen);
        if (!f.uebernommen)
            EXPECT_TRUE(fehler.contains("Computer 'buero-pc-2'")) << fehler.toStdString();
        else
            EXPECT_FALSE(QFileInfo::exists(sperrdatei()));
    }
}

// Refuses to remove the lock file, as a folder without the right to delete in it would.
class SperrdateiBleibt : public platform::Datentraeger {
public:
    bool entfernen(const QString& pfad) override {
        return !pfad.endsWith(common::kSchreibsperreDatei) && Datentraeger::entfernen(pfad);
    }
};

TEST_F(SchreibsperreTest, ALockFileLeftBehindThatCannotBeRemovedIsNamedWithWhatToDo) {
    // Another computer's lock, older than the stale time and its OS lock free: left behind. It
    // cannot be removed; the wait without limit ends on it too.
    ASSERT_TRUE(testsupport::fremdeSperreSchreiben(dataDir(), "buero-pc-2", 120));
    platform::setDatentraeger(std::make_unique<SperrdateiBleibt>());
    Schreibsperre::setzeWartezeitMs(300);
    bool gelaufen = false;
    const auto ohneGrenze = common::gesperrt(
        dataDir(), [&] { gelaufen = true; }, common::Sperrwarten::OhneGrenze);
    EXPECT_FALSE(gelaufen);
    EXPECT_TRUE(ohneGrenze.fehler.contains("stammt von einem Programm, das nicht mehr läuft"))
        << ohneGrenze.fehler.toStdString();
    const auto [gelaufenBegrenzt, fehler] = schreiben();
    platform::setDatentraeger(nullptr);
    EXPECT_FALSE(gelaufenBegrenzt);
    EXPECT_TRUE(
        fehler.contains("Die Sperrdatei Belegwerk.sperre im Datenordner stammt von einem Programm, das "
                        "nicht mehr läuft (Computer 'buero-pc-2'), und kann nicht entfernt werden."))
        << fehler.toStdString();
    const QString datei =
        QDir(QFileInfo(dataDir()).canonicalFilePath()).filePath(common::kSchreibsperreDatei);
    EXPECT_TRUE(fehler.contains("Bitte löschen Sie die Datei " + QDir::toNativeSeparators(datei)))
        << fehler.toStdString();
    EXPECT_FALSE(fehler.contains("in einigen Sekunden")) << fehler.toStdString();

    // Removed as the notice says, the next save goes through.
    ASSERT_TRUE(QFile::remove(sperrdatei()));
    EXPECT_TRUE(schreiben().first);
}

TEST_F(SchreibsperreTest, AFolderWhereTheLockFileCannotBeMadeIsRefused) {
    const QString datei = dataDir() + "keinOrdner";
    writeText(datei, "x");
    for (const QString& ordner : {datei, dataDir() + "fehlt/auch"}) {
        SCOPED_TRACE(ordner.toStdString());
        bool gelaufen = false;
        const auto r = common::gesperrt(ordner, [&] { gelaufen = true; });
        EXPECT_FALSE(r);
        const QString fehler = r.fehler;
        EXPECT_FALSE(gelaufen);
        EXPECT_TRUE(fehler.contains("Sperrdatei Belegwerk.sperre nicht angelegt")) << fehler.toStdString();
    }
}

} // namespace
