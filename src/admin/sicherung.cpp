#include "admin/sicherung.h"

#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "common/tabellenlauf.h"
#include "common/toolbase.h"
#include "platform/datentraeger.h"
#include "platform/textfile.h"

#include "platform/waituntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace admin {

namespace {

const QString kAktionProgramm = QStringLiteral("Kopiere Programmverzeichnis... Bitte warten!");
const QString kAktionVorlagen = QStringLiteral("Kopiere Vorlagen...");
const QString kAktionDatenbanken = QStringLiteral("Kopiere Datenbanken...");
const QString kAktionBackupdata = QStringLiteral("Schreibe Backupdaten...");

QString ohneTrenner(QString ordner) {
    while (ordner.size() > 1 && ordner.endsWith(QLatin1Char('/')))
        ordner.chop(1);
    return ordner;
}

QString mitTrenner(const QString& ordner) {
    return ordner.endsWith(QLatin1Char('/')) ? ordner : ordner + QLatin1Char('/');
}

void stufeMelden(const Fortschrittsmeldung& m, int stufe, const QString& aktion) {
    if (m.stufe)
        m.stufe(stufe, aktion);
}

bool weiter(const Fortschrittsmeldung& m) {
    return !m.weiter || m.weiter();
}

// A file of a backup as it is, never through the program's read step: that completes a save's run
// it finds beside the file (a backup of a program folder that was the data folder, made in the
// middle of a save, holds one), which would write into the backup.
platform::TextRead gesichertLesen(const QString& pfad) {
    platform::TextRead r;
    const QFileInfo fi(pfad);
    if (!fi.exists() && !fi.isSymLink())
        return r;
    QByteArray bytes;
    if (fi.isDir() || !platform::readBinaryFile(pfad, bytes)) {
        r.status = platform::ReadStatus::Unreadable;
        return r;
    }
    r.status = platform::ReadStatus::Ok;
    r.text = platform::decode1252(bytes);
    return r;
}

bool arbeitsplatzbescheide(const QString& name) {
    return name.compare(tabellen::Arbeitsplatzbescheide, Qt::CaseInsensitive) == 0;
}

// The regular files directly in `ordner`, by name; with `endungen` only those that end in one.
// Nothing when the folder cannot be listed; `abgebrochen` is set when the user cancelled.
std::optional<QStringList> dateienListen(const QString& ordner, const QStringList* endungen,
                                         const Fortschrittsmeldung& m, bool& abgebrochen) {
    abgebrochen = false;
    QDir d(ordner);
    if (ordner.isEmpty() || !d.exists() || !d.isReadable())
        return std::nullopt;
    const QFileInfoList eintraege =
        d.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Name);
    QStringList namen;
    for (const QFileInfo& fi : eintraege) {
        if (endungen && !hatEndung(fi.fileName(), *endungen))
            continue;
        // The write lock belongs to the folder's writers of the moment, never to a copy; so do
        // the new bytes of a rewrite, which a writer stopped before it was done may have left.
        if (fi.fileName().startsWith(common::kSchreibsperreDatei, Qt::CaseInsensitive) ||
            fi.fileName().contains(platform::kNeufassungZeichen))
            continue;
        // The notices waiting for the workstations are theirs, not a state of the data: no backup
        // holds them and no restore puts back those an older backup holds.
        if (arbeitsplatzbescheide(fi.fileName()))
            continue;
        if (!weiter(m)) {
            abgebrochen = true;
            return std::nullopt;
        }
        if (fi.isFile() && !fi.isSymLink())
            namen << fi.fileName();
    }
    return namen;
}

// dateiKopieren without forcing the folder: for several copies into one folder, which the caller
// then forces once.
bool kopieren(const QString& quelle, const QString& ziel) {
    const QFileInfo q(quelle);
    if (!q.isFile() || q.isSymLink())
        return false;
    const QFileInfo z(ziel);
    if (z.isDir())
        return false;
    // A read-only target is not replaced, as a copy onto it would fail.
    if (z.exists() && !z.isSymLink() && !z.isWritable())
        return false;
    // The copy takes a name only the program gives, and never one that is there: a copy that a
    // stopped run leaves is the program's own, which the next start or lock removes.
    namespace fs = std::filesystem;
    QString neuPfad;
    std::error_code ec;
    for (int versuch = 0; versuch < 100; ++versuch) {
        neuPfad = platform::neufassungsname(ziel);
        ec.clear();
        fs::copy_file(fs::path(quelle.toStdString()), fs::path(neuPfad.toStdString()), fs::copy_options::none,
                      ec);
        if (ec != std::errc::file_exists)
            break;
    }
    if (ec == std::errc::file_exists)
        return false;
    if (ec || !platform::dateiSichern(neuPfad) || !platform::umbenennen(neuPfad, ziel)) {
        QFile::remove(neuPfad);
        return false;
    }
    return true;
}

// A stage's listing of `quelle` (see dateienListen); nothing where it was cancelled or the folder
// cannot be listed, with that end in `e`.
std::optional<QStringList> stufeListen(const QString& quelle, const QStringList* endungen,
                                       const Fortschrittsmeldung& m, Kopierergebnis& e) {
    bool abgebrochen = false;
    auto namen = dateienListen(quelle, endungen, m, abgebrochen);
    if (abgebrochen) {
        e.art = Kopierergebnis::Art::Abgebrochen;
        return std::nullopt;
    }
    if (!namen) {
        e.art = Kopierergebnis::Art::Fehler;
        e.quelle = quelle;
        e.ziel.clear();
    }
    return namen;
}

// One stage: list, then copy each file into `ziel`. `auslassen` names files that are listed but
// not copied. `zielAnlegen` creates the target folder after the listing.
bool stufeKopieren(const QString& quelle, const QString& ziel, const QStringList* endungen,
                   const std::function<bool(const QString&)>& auslassen, bool zielAnlegen,
                   const Fortschrittsmeldung& m, Kopierergebnis& e) {
    const auto namen = stufeListen(quelle, endungen, m, e);
    if (!namen)
        return false;
    if (zielAnlegen && !QDir().mkdir(ziel)) {
        e.art = Kopierergebnis::Art::Fehler;
        e.quelle.clear();
        e.ziel = ziel;
        return false;
    }
    if (m.umfang)
        m.umfang(int(namen->size()));
    for (int i = 0; i < namen->size(); ++i) {
        if (!weiter(m)) {
            e.art = Kopierergebnis::Art::Abgebrochen;
            return false;
        }
        const QString von = platform::joinPath(quelle, namen->at(i));
        if (!auslassen || !auslassen(von)) {
            e.quelle = von;
            e.ziel = platform::joinPath(ziel, namen->at(i));
            if (!kopieren(e.quelle, e.ziel)) {
                e.art = Kopierergebnis::Art::Fehler;
                return false;
            }
            ++e.kopiert;
        }
        if (m.datei)
            m.datei(i);
    }
    // The copies' names go to disk once, after the last.
    if (!platform::ordnerSichern(ziel)) {
        e.art = Kopierergebnis::Art::Fehler;
        e.quelle.clear();
        e.ziel = ziel;
        return false;
    }
    if (m.datei)
        m.datei(int(namen->size()));
    return true;
}

// The databases stage of a restore: every file of the backup's Datenbanken (tables, drafts, group
// files) goes into the data folder, and every table of the catalogue that the backup does not
// hold (it did not exist when the backup was made) goes from it, all in one common::Tabellenlauf:
// after a failure or a cut the data folder's tables are all as they were or all as backed up. The
// files are read first, one report each and the cancel asked before each; a cancel writes none.
// A file the backup lacks that is not a table of the catalogue stays (a group file made since, a
// person's own file), and so does a link, which the program never makes.
bool datenbankenZurueckspielen(const QString& quelle, const QString& datenordner,
                               const Fortschrittsmeldung& m, Kopierergebnis& e) {
    const auto namen = stufeListen(quelle, &datenbankEndungen(), m, e);
    if (!namen)
        return false;
    if (m.umfang)
        m.umfang(int(namen->size()));
    common::Tabellenlauf lauf(datenordner);
    QStringList ziele;
    for (int i = 0; i < namen->size(); ++i) {
        if (!weiter(m)) {
            e.art = Kopierergebnis::Art::Abgebrochen;
            return false;
        }
        e.quelle = platform::joinPath(quelle, namen->at(i));
        // Onto the data folder's file of that name in any case, as the tables are opened, never
        // beside it under a second spelling.
        e.ziel = platform::findFile(datenordner, namen->at(i));
        if (ziele.contains(e.ziel, Qt::CaseInsensitive))
            continue;
        ziele << e.ziel;
        // As a single copy: never onto a folder or a read-only file.
        const QFileInfo z(e.ziel);
        QFile f(e.quelle);
        if (z.isDir() || (z.exists() && !z.isSymLink() && !z.isWritable()) || !f.open(QIODevice::ReadOnly)) {
            e.art = Kopierergebnis::Art::Fehler;
            return false;
        }
        const QByteArray bytes = f.readAll();
        if (f.error() != QFileDevice::NoError) {
            e.art = Kopierergebnis::Art::Fehler;
            return false;
        }
        lauf.aufnehmen(e.ziel, bytes);
        if (m.datei)
            m.datei(i);
    }
    const QStringList gesichert =
        QDir(quelle).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QFileInfoList vorhanden =
        QDir(datenordner).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& fi : vorhanden) {
        if (fi.isSymLink() || !tabellen::alle().contains(fi.fileName(), Qt::CaseInsensitive) ||
            gesichert.contains(fi.fileName(), Qt::CaseInsensitive))
            continue;
        lauf.entfernen(fi.absoluteFilePath());
    }
    if (!weiter(m)) {
        e.art = Kopierergebnis::Art::Abgebrochen;
        return false;
    }
    if (!lauf.schreiben()) {
        e.art = Kopierergebnis::Art::Fehler;
        e.quelle = quelle;
        e.ziel = datenordner;
        e.meldung = kopierfehlerText(e) + QStringLiteral("\n\n") + lauf.errorMessage();
        return false;
    }
    e.kopiert += int(ziele.size());
    if (m.datei)
        m.datei(int(namen->size()));
    return true;
}

Kopierergebnis verweigert(const QString& meldung) {
    Kopierergebnis e;
    e.art = Kopierergebnis::Art::Verweigert;
    e.meldung = meldung;
    return e;
}

const QString kVorgang = QStringLiteral("die Datensicherung");

// Runs `lauf` holding the write lock of `datenordner`, which it reads (or writes) as one state.
// On the program's window thread the copying runs on a thread of its own, the only one holding
// the lock, while this thread passes its reports on to `m`, asks m.weiter between them and keeps
// the windows going without the lock: no question is asked and no event loop runs inside the
// locked step, and a save from a window meanwhile waits for the lock. Elsewhere (already on a
// worker) it runs here. False, with the lock's notice in `fehler` and nothing run, when the lock
// could not be had. `abgebrochen` tells whether m.weiter ended the run, also one that the copy
// finished before it learned of it (the run is then treated as cancelled): it is asked once more
// after the lock is let go, so that a press of "Abbrechen" kept while the lock was held is not
// lost. A cancel the person confirmed while the run still waited for the lock ends it as
// cancelled, not refused: false with `fehler` empty.
// Whether a backup may copy: under the lock, or from a folder this user may read but not write
// (no lock file can be made there; a backup only reads, so it copies without, as before there
// was a lock).
bool sperreZumKopieren(const common::Schreibsperre& sperre) {
    return sperre.gehalten() || sperre.grund() == common::Schreibsperre::Grund::NurLesbar;
}

// The lock's refusal as a backup gives it: what was not made is the backup (it stores nothing in
// the data folder).
QString sicherungVerweigert(QString sperrfehler) {
    sperrfehler.replace(QStringLiteral("Es wurde nichts gespeichert."),
                        QStringLiteral("Es wurde nichts gesichert."));
    return sperrfehler;
}

// `nurLesend`: a backup, which may copy a folder it cannot lock because this user may not write it;
// its wait says that the data are read, its refusal that nothing was backed up.
bool gesperrtKopieren(const QString& datenordner, const Fortschrittsmeldung& m,
                      const std::function<void(const Fortschrittsmeldung&)>& lauf, QString& fehler,
                      bool* abgebrochen = nullptr, bool nurLesend = false) {
    if (abgebrochen)
        *abgebrochen = false;
    const auto zweck = nurLesend ? common::Sperrzweck::Lesen : common::Sperrzweck::Schreiben;
    const auto* app = QCoreApplication::instance();
    const bool nebenher = app && QThread::currentThread() == app->thread() &&
                          !common::Schreibsperre::haeltDieseThread(datenordner) && !platform::programEnding();
    if (!nebenher) {
        {
            const common::Schreibsperre sperre(datenordner, common::Sperrwarten::Begrenzt, kVorgang, zweck);
            if (!(nurLesend ? sperreZumKopieren(sperre) : sperre.gehalten())) {
                fehler = nurLesend ? sicherungVerweigert(sperre.fehler()) : sperre.fehler();
                return false;
            }
            lauf(m);
        }
        if (abgebrochen)
            *abgebrochen = !weiter(m);
        return true;
    }

    struct Austausch {
        std::mutex mutex;
        std::vector<std::function<void()>> meldungen;
        std::atomic<bool> stopp{false};
        std::atomic<bool> fertig{false};
        bool gehalten = false;
        QString fehler;
    };
    const auto a = std::make_shared<Austausch>();
    const auto posten = [a](std::function<void()> meldung) {
        {
            const std::lock_guard l(a->mutex);
            a->meldungen.push_back(std::move(meldung));
        }
        platform::notifyStateChanged();
    };
    Fortschrittsmeldung intern;
    if (m.stufe)
        intern.stufe = [posten, f = m.stufe](int stufe, const QString& aktion) {
            posten([f, stufe, aktion] { f(stufe, aktion); });
        };
    if (m.umfang)
        intern.umfang = [posten, f = m.umfang](int n) { posten([f, n] { f(n); }); };
    if (m.datei)
        intern.datei = [posten, f = m.datei](int position) { posten([f, position] { f(position); }); };
    intern.weiter = [a] { return !a->stopp; };

    std::thread arbeit([&datenordner, &lauf, a, intern, nurLesend, zweck] {
        {
            const common::Schreibsperre sperre(datenordner, common::Sperrwarten::Begrenzt, kVorgang, zweck);
            a->gehalten = nurLesend ? sperreZumKopieren(sperre) : sperre.gehalten();
            if (a->gehalten)
                lauf(intern);
            else
                a->fehler = nurLesend ? sicherungVerweigert(sperre.fehler()) : sperre.fehler();
        }
        a->fertig = true;
        platform::notifyStateChanged();
    });
    const auto abliefern = [a] {
        std::vector<std::function<void()>> meldungen;
        {
            const std::lock_guard l(a->mutex);
            meldungen.swap(a->meldungen);
        }
        for (const auto& meldung : meldungen)
            meldung();
    };
    const auto liegtVor = [a] {
        const std::lock_guard l(a->mutex);
        return !a->meldungen.empty();
    };
    QElapsedTimer seit;
    seit.start();
    while (!a->fertig) {
        if (platform::waitUntil([&] { return a->fertig || liegtVor() || seit.elapsed() >= 100; }) ==
            platform::WaitResult::ProgramEnding) {
            a->stopp = true;
            break;
        }
        seit.restart();
        abliefern();
        // A cancel once confirmed is not asked again while the worker comes to its end.
        if (!a->fertig && !a->stopp && !weiter(m))
            a->stopp = true;
    }
    arbeit.join();
    abliefern();
    if (!a->gehalten) {
        fehler = a->stopp ? QString() : a->fehler;
        return false;
    }
    if (abgebrochen)
        *abgebrochen = a->stopp || !weiter(m);
    return true;
}

const QString kDatenordnerVerweigert =
    QStringLiteral("Die Sicherung kann nicht in den Datenbanken-Pfad selbst geschrieben werden!\n"
                   "Bitte wählen Sie ein anderes Verzeichnis.");

} // namespace

bool hatEndung(const QString& dateiname, const QStringList& endungen) {
    const QString klein = dateiname.toLower();
    for (const QString& e : endungen) {
        if (e.size() == 3 ? klein.right(3) == e : klein.endsWith(QLatin1Char('.') + e))
            return true;
    }
    return false;
}

const QStringList& datenbankEndungen() {
    static const QStringList e{QStringLiteral("dbf"), QStringLiteral("tmp"), QStringLiteral("grp")};
    return e;
}

const QStringList& vorlagenEndungen() {
    static const QStringList e{QStringLiteral("dot"), QStringLiteral("doc"), QStringLiteral("rtf"),
                               QStringLiteral("docx"), QStringLiteral("dotx")};
    return e;
}

const QStringList& wordvorlagenEndungen() {
    static const QStringList e{QStringLiteral("dot"), QStringLiteral("dotx")};
    return e;
}

QString sicherungsordnerName(const QDateTime& zeitpunkt) {
    return zeitpunkt.toString(QStringLiteral("dd.MM.yyyy_HH.mm.ss"));
}

QString kopierfehlerText(const Kopierergebnis& e) {
    return QStringLiteral("Es ist ein Fehler beim Kopieren aufgetreten!\nUrsprungsdatei=") + e.quelle +
           QStringLiteral("\nZieldatei=") + e.ziel;
}

bool dateiKopieren(const QString& quelle, const QString& ziel) {
    return kopieren(quelle, ziel) && platform::ordnerSichern(QFileInfo(ziel).absolutePath());
}

bool gleicherOrdner(const QString& a, const QString& b) {
    const QString ka = QFileInfo(a).canonicalFilePath();
    return !ka.isEmpty() && ka == QFileInfo(b).canonicalFilePath();
}

Kopierergebnis einzelsicherung(const QString& datenordner, const QString& ziel, const QStringList& endungen,
                               const Fortschrittsmeldung& melden) {
    if (gleicherOrdner(ziel, datenordner))
        return verweigert(kDatenordnerVerweigert);
    // Copied while no workstation writes: the tables of the copy belong together.
    Kopierergebnis e;
    QString fehler;
    if (!gesperrtKopieren(
            datenordner, melden,
            [&](const Fortschrittsmeldung& m) {
                stufeKopieren(datenordner, ziel, &endungen, {}, false, m, e);
            },
            fehler, nullptr, true)) {
        if (!fehler.isEmpty())
            return verweigert(fehler);
        e.art = Kopierergebnis::Art::Abgebrochen;
    }
    return e;
}

namespace {

// The stages of a full backup into `ordner`, which the caller made.
void vollsicherungFuellen(const Sicherungsorte& orte, const QString& ziel, const QString& ordner,
                          const Fortschrittsmeldung& m, Kopierergebnis& e) {
    if (!QDir().mkdir(platform::joinPath(ordner, kProgrammverzeichnis))) {
        e.art = Kopierergebnis::Art::Fehler;
        return;
    }
    if (!stufeKopieren(orte.programmordner, platform::joinPath(ordner, kProgrammverzeichnis), nullptr, {},
                       false, m, e))
        return;
    stufeMelden(m, 1, kAktionVorlagen);
    if (!weiter(m)) {
        e.art = Kopierergebnis::Art::Abgebrochen;
        return;
    }
    // The data folder's templates and tables are copied as one state, under its lock.
    bool kopiert = false, abgebrochen = false;
    QString fehler;
    const bool gesperrt = gesperrtKopieren(
        orte.datenordner, m,
        [&](const Fortschrittsmeldung& mm) {
            if (!stufeKopieren(orte.datenordner, platform::joinPath(ordner, kVorlagen), &vorlagenEndungen(),
                               {}, true, mm, e))
                return;
            stufeMelden(mm, 2, kAktionDatenbanken);
            kopiert = stufeKopieren(orte.datenordner, platform::joinPath(ordner, kDatenbanken),
                                    &datenbankEndungen(), {}, true, mm, e);
        },
        fehler, &abgebrochen, true);
    if (!gesperrt && fehler.isEmpty()) {
        e.art = Kopierergebnis::Art::Abgebrochen;
        return;
    }
    if (!gesperrt) {
        // Refused: the caller takes away what was made, and the run counts as refused.
        e.art = Kopierergebnis::Art::Verweigert;
        e.quelle.clear();
        e.ziel.clear();
        e.meldung = fehler;
        return;
    }
    if (!kopiert)
        return;
    if (abgebrochen) {
        e.art = Kopierergebnis::Art::Abgebrochen;
        return;
    }
    stufeMelden(m, 3, kAktionBackupdata);
    // Every copy is on disk (each stage forced its folder); the stage folders' names and the
    // backup's own name go too, before Backupdata.txt marks the backup complete.
    if (!platform::ordnerSichern(ordner) || !platform::ordnerSichern(ziel)) {
        e.art = Kopierergebnis::Art::Fehler;
        e.quelle.clear();
        e.ziel = ordner;
        return;
    }
    Backupdaten d;
    d.backupfolder = ordner;
    d.orgApplication = ohneTrenner(orte.programmordner);
    d.orgDBPath = mitTrenner(orte.datenordner);
    const QString datei = platform::joinPath(ordner, kBackupdata);
    // Written whole or not at all: a failure leaves no Backupdata.txt.
    if (!platform::writeTextFile(datei, backupdatenText(d))) {
        e.art = Kopierergebnis::Art::Fehler;
        e.quelle.clear();
        e.ziel = datei;
        return;
    }
    e.art = Kopierergebnis::Art::Erfolg;
}

} // namespace

Kopierergebnis vollsicherung(const Sicherungsorte& orte, const QString& ziel, const QDateTime& zeitpunkt,
                             const Fortschrittsmeldung& m) {
    if (gleicherOrdner(ziel, orte.datenordner))
        return verweigert(kDatenordnerVerweigert);
    // The data folder's stages hold its write lock (vollsicherungFuellen); when another
    // workstation writes too long, the folder made goes again.
    Kopierergebnis e;
    e.sicherungsordner = mitTrenner(ziel) + sicherungsordnerName(zeitpunkt);
    const QString ordner = e.sicherungsordner;
    stufeMelden(m, 0, kAktionProgramm);
    // A folder of that name (two backups within one second) is not filled again, nor removed.
    if (QFileInfo::exists(ordner) || !QDir().mkdir(ordner)) {
        e.art = Kopierergebnis::Art::Fehler;
        return e;
    }
    vollsicherungFuellen(orte, ziel, ordner, m, e);
    if (e.ok())
        return e;
    // Only what this run made is in the folder: it goes whole.
    const bool entfernt = QDir(ordner).removeRecursively();
    if (e.art == Kopierergebnis::Art::Verweigert) {
        // The data folder's lock was not had: nothing is left of the run.
        if (entfernt)
            return verweigert(e.meldung);
        e.art = Kopierergebnis::Art::Fehler;
    }
    e.teilordner = entfernt ? Kopierergebnis::Teilordner::Entfernt : Kopierergebnis::Teilordner::Geblieben;
    return e;
}

QString nichtBeendetMeldung(const Kopierergebnis& e) {
    const QString rest = unvollstaendigText(e);
    switch (e.art) {
    case Kopierergebnis::Art::Erfolg:
        return QString();
    case Kopierergebnis::Art::Verweigert:
        return e.meldung;
    case Kopierergebnis::Art::Fehler: {
        const QString text = e.meldung.isEmpty() ? kopierfehlerText(e) : e.meldung;
        return rest.isEmpty() ? text : text + QStringLiteral("\n\n") + rest;
    }
    case Kopierergebnis::Art::Abgebrochen:
        return rest.isEmpty() ? QString() : QStringLiteral("Backup abgebrochen!\n") + rest;
    }
    return QString();
}

QString unvollstaendigText(const Kopierergebnis& e) {
    switch (e.teilordner) {
    case Kopierergebnis::Teilordner::Keiner:
        break;
    case Kopierergebnis::Teilordner::Entfernt:
        return QStringLiteral("Die unvollständige Datensicherung wurde entfernt.");
    case Kopierergebnis::Teilordner::Geblieben:
        return QStringLiteral("Die unvollständige Datensicherung '") + e.sicherungsordner +
               QStringLiteral("' konnte nicht entfernt werden.");
    }
    return QString();
}

QString backupdatenText(const Backupdaten& d) {
    return QStringLiteral("BACKUPFOLDER=") + d.backupfolder + QStringLiteral("\r\nORG_APPLICATION=") +
           d.orgApplication + QStringLiteral("\r\nORG_DBPath=") + d.orgDBPath + QStringLiteral("\r\n");
}

std::optional<Backupdaten> backupdatenLesen(const QString& sicherungsordner) {
    const platform::TextRead gelesen = gesichertLesen(platform::findFile(sicherungsordner, kBackupdata));
    if (!gelesen.ok())
        return std::nullopt;
    const auto zeilen = common::parseKeyValueText(gelesen.text);
    Backupdaten d;
    for (const auto& z : zeilen) {
        if (z.key == QLatin1String("BACKUPFOLDER"))
            d.backupfolder = z.trimmedValue();
        else if (z.key == QLatin1String("ORG_APPLICATION"))
            d.orgApplication = z.trimmedValue();
        else if (z.key == QLatin1String("ORG_DBPath"))
            d.orgDBPath = z.trimmedValue();
    }
    if (!d.vollstaendig())
        return std::nullopt;
    return d;
}

namespace {

const QString kConfig = QStringLiteral("config.txt");
const QStringList kOrdnerSchluessel{QStringLiteral("DBPath"), QStringLiteral("RGPath"),
                                    QStringLiteral("ABPath")};

// Whether two folder names name the same folder: the same path once cleaned, or the same
// existing folder.
bool derselbeOrdner(const QString& a, const QString& b) {
    return QDir::cleanPath(a) == QDir::cleanPath(b) || gleicherOrdner(a, b);
}

// Whether the folder `pfad` is `ordner` or lies inside it, by their cleaned paths.
bool liegtIn(const QString& pfad, const QString& ordner) {
    if (pfad.isEmpty() || ordner.isEmpty())
        return false;
    const QString p = QDir::cleanPath(pfad);
    const QString o = QDir::cleanPath(ordner);
    return p == o || p.startsWith(o.endsWith(QLatin1Char('/')) ? o : o + QLatin1Char('/'));
}

// The folder settings of a config.txt as the settings reader takes them (the last line of a
// key; a folder with its separator), by key.
QHash<QString, QString> ordnerEinstellungen(const std::vector<common::KeyValue>& zeilen) {
    QHash<QString, QString> werte;
    for (const QString& schluessel : kOrdnerSchluessel)
        if (const auto* z = common::findLastKey(zeilen, schluessel))
            werte.insert(schluessel,
                         z->fullValue().isEmpty() ? QString() : common::mitTrenner(z->fullValue()));
    return werte;
}

// The same place in this installation: `pfad` inside the other installation's data or program
// folder, moved into this one's.
QString hierher(const QString& pfad, const Backupdaten& herkunft, const QString& programmordner,
                const QString& datenordner) {
    const bool daten = liegtIn(pfad, herkunft.orgDBPath);
    const QString von = QDir::cleanPath(daten ? herkunft.orgDBPath : herkunft.orgApplication);
    const QString rest = QDir::cleanPath(pfad).mid(von.size());
    return common::mitTrenner(QDir::cleanPath((daten ? datenordner : programmordner) + rest));
}

// The backed-up config.txt with this installation's folders in each folder line that names a
// folder of the installation the backup came from (the same place in this installation where
// its own settings have none); nothing when no line does.
std::optional<QString> configUmstellen(const QString& text, const Backupdaten& herkunft,
                                       const QHash<QString, QString>& eigene, const QString& programmordner,
                                       const QString& datenordner) {
    QStringList zeilen = platform::splitCrLf(text);
    bool umgestellt = false;
    for (QString& zeile : zeilen) {
        if (zeile.isEmpty())
            continue;
        const common::KeyValue kv = common::parseKeyValueLine(zeile);
        if (!kOrdnerSchluessel.contains(kv.key) || kv.fullValue().isEmpty())
            continue;
        const QString wert = common::mitTrenner(kv.fullValue());
        if (!liegtIn(wert, herkunft.orgApplication) && !liegtIn(wert, herkunft.orgDBPath))
            continue;
        const QString eigen = eigene.value(kv.key);
        zeile = kv.key + QLatin1Char('=') +
                (eigen.isEmpty() ? hierher(wert, herkunft, programmordner, datenordner) : eigen);
        umgestellt = true;
    }
    if (!umgestellt)
        return std::nullopt;
    return zeilen.join(QStringLiteral("\r\n"));
}

} // namespace

Ruecksicherungsplan ruecksicherungPruefen(const QString& sicherungsordner, const QString& programmordner,
                                          const QString& aktuellerDatenordner) {
    Ruecksicherungsplan p;
    const QString abbruch = QStringLiteral(" Rückspielen der Daten wurde abgebrochen!");
    const auto herkunft = backupdatenLesen(sicherungsordner);
    if (!herkunft) {
        p.fehler = QStringLiteral("Backupdata.txt nicht gefunden oder fehlerhaft.") + abbruch;
        return p;
    }
    for (const QString& unter : {kProgrammverzeichnis, kVorlagen, kDatenbanken}) {
        const QFileInfo fi(platform::findFile(sicherungsordner, unter));
        if (!fi.isDir() || fi.isSymLink()) {
            p.fehler = QStringLiteral("Der Datensicherung fehlt der Ordner '") + unter +
                       QStringLiteral("'.") + abbruch;
            return p;
        }
    }
    p.programmordnerWarDatenordner = derselbeOrdner(herkunft->orgApplication, herkunft->orgDBPath);
    // The data folder in force after the program folder is back: the backed-up config.txt's
    // DBPath, else the current one (a missing key keeps the setting).
    p.datenordner = aktuellerDatenordner;
    const QString programm = platform::findFile(sicherungsordner, kProgrammverzeichnis);
    const QString config = platform::findFile(programm, kConfig);
    if (QFileInfo(config).isFile()) {
        const platform::TextRead gelesen = gesichertLesen(config);
        if (!gelesen.ok()) {
            p.fehler = QStringLiteral("Die gesicherte config.txt kann nicht gelesen werden.") + abbruch;
            return p;
        }
        // A backup of another installation: where its settings name that installation's
        // folders, this installation's own take their place.
        QString text = gelesen.text;
        if (!derselbeOrdner(herkunft->orgApplication, programmordner)) {
            QHash<QString, QString> eigene =
                ordnerEinstellungen(common::readKeyValueFile(platform::findFile(programmordner, kConfig)));
            eigene.insert(QStringLiteral("DBPath"), aktuellerDatenordner);
            p.config = configUmstellen(text, *herkunft, eigene, programmordner, aktuellerDatenordner);
            if (p.config) {
                text = *p.config;
                p.fremdeInstallation = herkunft->orgApplication;
            }
        }
        const std::vector<common::KeyValue> zeilen = common::parseKeyValueText(text);
        if (const auto* db = common::findLastKey(zeilen, QStringLiteral("DBPath")))
            p.datenordner = db->fullValue().isEmpty() ? QString() : common::mitTrenner(db->fullValue());
    }
    const QFileInfo d(p.datenordner);
    if (p.datenordner.isEmpty() || !QDir::isAbsolutePath(p.datenordner) || !d.isDir()) {
        p.fehler = QStringLiteral("Der Datenbanken-Pfad der Datensicherung (") + p.datenordner +
                   QStringLiteral(") ist kein vorhandenes Verzeichnis.") + abbruch;
        return p;
    }
    return p;
}

namespace {

// A save's run of that moment: its journal and new texts, caught by a backup of the program folder
// (which is copied without the lock). Never put back: the next lock would complete that old run
// over the restored tables.
bool laufdatei(const QString& name) {
    return name.compare(common::kTabellenlaufJournal, Qt::CaseInsensitive) == 0 ||
           name.endsWith(common::kTabellenlaufNeu, Qt::CaseInsensitive);
}

} // namespace

bool nichtZurueckspielen(const QString& pfad) {
    const QString name = QFileInfo(pfad).fileName();
    if (name.right(3).toLower() == QLatin1String("exe") ||
        name.startsWith(QLatin1String("BLW_Updater"), Qt::CaseInsensitive) ||
        name.compare(QLatin1String("belegwerk"), Qt::CaseInsensitive) == 0)
        return true;
    // Programs by their first bytes: ELF, a Windows program, a script.
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray kopf = f.read(4);
    return kopf.startsWith("\x7f"
                           "ELF") ||
           kopf.startsWith("MZ") || kopf.startsWith("#!");
}

Kopierergebnis ruecksicherung(const QString& sicherungsordner, const QString& programmordner,
                              const QString& aktuellerDatenordner,
                              const std::function<QString()>& einstellungenNeuLesen,
                              const Fortschrittsmeldung& m) {
    const Ruecksicherungsplan plan =
        ruecksicherungPruefen(sicherungsordner, programmordner, aktuellerDatenordner);
    if (!plan.ok())
        return verweigert(plan.fehler);
    // The program folder is put back under the data folder's lock, so that a refusal comes
    // before anything is changed; the settings are read again without it (they show windows).
    Kopierergebnis e;
    e.fremdeInstallation = plan.fremdeInstallation;
    bool programmZurueck = false;
    QString fehler;
    if (!gesperrtKopieren(
            plan.datenordner, m,
            [&](const Fortschrittsmeldung& mm) {
                stufeMelden(mm, 0, kAktionProgramm);
                const QString programm = platform::findFile(sicherungsordner, kProgrammverzeichnis);
                // A config.txt with this installation's folders is written in place of the
                // backed-up one, never copied first.
                const QString gesicherteConfig =
                    plan.config ? platform::findFile(programm, kConfig) : QString();
                // Where the program folder holds the tables (the first start makes it the data
                // folder), they go back only in the tables' one run below, never file by file.
                const bool tabellenHier = derselbeOrdner(plan.datenordner, programmordner) ||
                                          derselbeOrdner(aktuellerDatenordner, programmordner);
                // A backup of an installation whose program folder was its data folder holds that
                // folder's tables and templates here too: they go only into the data folder, with
                // its stages, never into a program folder of its own.
                const auto auslassen = [&](const QString& von) {
                    const QString name = QFileInfo(von).fileName();
                    return nichtZurueckspielen(von) || laufdatei(name) ||
                           ((tabellenHier || plan.programmordnerWarDatenordner) &&
                            hatEndung(name, datenbankEndungen())) ||
                           (plan.programmordnerWarDatenordner && hatEndung(name, vorlagenEndungen())) ||
                           (!gesicherteConfig.isEmpty() && von == gesicherteConfig);
                };
                if (!stufeKopieren(programm, programmordner, nullptr, auslassen, false, mm, e))
                    return;
                if (plan.config) {
                    e.quelle = gesicherteConfig;
                    e.ziel = platform::findFile(programmordner, kConfig);
                    if (!platform::writeTextFile(e.ziel, *plan.config)) {
                        e.art = Kopierergebnis::Art::Fehler;
                        return;
                    }
                    ++e.kopiert;
                }
                programmZurueck = true;
            },
            fehler)) {
        if (!fehler.isEmpty())
            return verweigert(fehler);
        e.art = Kopierergebnis::Art::Abgebrochen;
        return e;
    }
    if (!programmZurueck)
        return e;
    const QString datenordner = einstellungenNeuLesen ? einstellungenNeuLesen() : plan.datenordner;
    if (datenordner.isEmpty() || !QDir::isAbsolutePath(datenordner) || !QFileInfo(datenordner).isDir()) {
        e.art = Kopierergebnis::Art::Fehler;
        e.quelle.clear();
        e.ziel = datenordner;
        return e;
    }
    stufeMelden(m, 1, kAktionVorlagen);
    if (!weiter(m)) {
        e.art = Kopierergebnis::Art::Abgebrochen;
        return e;
    }
    // No workstation writes the data folder (the one the settings now name) while its templates
    // and tables are put back.
    bool datenZurueck = false;
    if (!gesperrtKopieren(
            datenordner, m,
            [&](const Fortschrittsmeldung& mm) {
                if (!stufeKopieren(platform::findFile(sicherungsordner, kVorlagen), datenordner,
                                   &vorlagenEndungen(), {}, false, mm, e))
                    return;
                stufeMelden(mm, 2, kAktionDatenbanken);
                datenZurueck = datenbankenZurueckspielen(platform::findFile(sicherungsordner, kDatenbanken),
                                                         datenordner, mm, e);
            },
            fehler)) {
        e.art = fehler.isEmpty() ? Kopierergebnis::Art::Abgebrochen : Kopierergebnis::Art::Fehler;
        if (fehler.isEmpty())
            return e;
        e.quelle.clear();
        e.ziel = datenordner;
        e.meldung = fehler;
        return e;
    }
    if (!datenZurueck)
        return e;
    stufeMelden(m, 3, QString());
    e.art = Kopierergebnis::Art::Erfolg;
    e.datenordner = datenordner;
    return e;
}

QString ruecksicherungFertigText(const Kopierergebnis& e) {
    QString text = QStringLiteral("Datenrücksicherung erfolgreich!\n\nVorlagen und Datenbanken wurden in den "
                                  "Datenbanken-Pfad ") +
                   e.datenordner + QStringLiteral(" zurückgespielt.");
    if (!e.fremdeInstallation.isEmpty())
        text += QStringLiteral("\nDie Datensicherung stammt aus der Installation ") + e.fremdeInstallation +
                QStringLiteral(": die Einstellungen nennen die Ordner dieser Installation.");
    return text;
}

QString nichtZurueckgespieltMeldung(const QString& fenster) {
    const QString welches = fenster.trimmed().isEmpty() ? QStringLiteral("Ein Fenster")
                                                        : QStringLiteral("Das Fenster „%1“").arg(fenster);
    return QStringLiteral("Die Datensicherung wurde nicht zurückgespielt: %1 enthält noch nicht gespeicherte "
                          "Eingaben und wurde nicht geschlossen.\n\n"
                          "Die bisherigen Daten sind unverändert. Bitte speichern oder verwerfen Sie die "
                          "Eingaben, schließen Sie das Fenster und spielen Sie die Datensicherung danach "
                          "erneut zurück.")
        .arg(welches);
}

} // namespace admin
