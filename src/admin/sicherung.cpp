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

// The first half of a copy: `quelle` into a new file beside `ziel` under a name only the program
// gives, never one that is there, forced to disk; its name, or empty with nothing left behind. Only
// a regular file is copied, never onto a folder, and a read-only target is not replaced, as a copy
// onto it would fail. A copy that a stopped run leaves is the program's own, which the next start
// or lock removes.
QString bereitlegen(const QString& quelle, const QString& ziel) {
    const QFileInfo q(quelle);
    if (!q.isFile() || q.isSymLink())
        return QString();
    const QFileInfo z(ziel);
    if (z.isDir())
        return QString();
    if (z.exists() && !z.isSymLink() && !z.isWritable())
        return QString();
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
        return QString();
    if (ec || !platform::dateiSichern(neuPfad)) {
        QFile::remove(neuPfad);
        return QString();
    }
    return neuPfad;
}

// The same for a text written in the settings' encoding.
QString textBereitlegen(const QString& text, const QString& ziel) {
    if (QFileInfo(ziel).isDir())
        return QString();
    for (int versuch = 0; versuch < 100; ++versuch) {
        const QString neuPfad = platform::neufassungsname(ziel);
        QFile f(neuPfad);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(neuPfad) || QFileInfo(neuPfad).isSymLink())
                continue;
            return QString();
        }
        const QByteArray bytes = platform::encode1252(text);
        const bool geschrieben = f.write(bytes) == bytes.size() && f.flush();
        f.close();
        if (geschrieben && platform::dateiSichern(neuPfad))
            return neuPfad;
        QFile::remove(neuPfad);
        return QString();
    }
    return QString();
}

// dateiKopieren without forcing the folder: for several copies into one folder, which the caller
// then forces once.
bool kopieren(const QString& quelle, const QString& ziel) {
    const QString neuPfad = bereitlegen(quelle, ziel);
    if (neuPfad.isEmpty())
        return false;
    if (!platform::umbenennen(neuPfad, ziel)) {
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

namespace {

// The file a copy made ready goes beside: the one a link names, as the tables' run writes through
// it; a new name as it is.
QString zielDatei(const QString& pfad) {
    const QFileInfo fi(pfad);
    return fi.exists() ? fi.canonicalFilePath() : fi.absoluteFilePath();
}

// The restore's files made ready beside their targets before anything is put back; its last step
// puts them in place. What is still there as it goes (a cancel, a failure, the lock refused) is
// removed: only these copies of its own.
class Bereitlage {
public:
    struct Datei {
        QString ziel;   // where it goes (a table: as named in the data folder, at the last step)
        QString quelle; // the backup's file; empty for the settings written anew
        QString text;   // those settings
        QString kopie;  // the copy made ready
        bool tabelle = false;
    };
    Bereitlage() = default;
    Bereitlage(const Bereitlage&) = delete;
    Bereitlage& operator=(const Bereitlage&) = delete;
    ~Bereitlage() {
        for (const Datei& d : dateien_)
            if (!d.kopie.isEmpty())
                QFile::remove(d.kopie);
    }

    // Makes `d` ready; false, nothing left of it, when the copy could not be made. A file of a
    // later stage for the same target takes the place of the earlier one, as its copy would have
    // replaced it; a table keeps the first of the backup's spellings.
    bool legen(Datei d) {
        if (!machen(d))
            return false;
        for (auto it = dateien_.begin(); it != dateien_.end(); ++it) {
            if (zielDatei(it->ziel) != zielDatei(d.ziel))
                continue;
            QFile::remove(it->kopie);
            dateien_.erase(it);
            break;
        }
        dateien_.push_back(std::move(d));
        return true;
    }
    // Under the lock, before the copies are put in place: a copy that is gone (the lock's holder
    // meanwhile took one that waited longer than the stale time for a stopped writer's) is made
    // again; false, with that file's names in `e`, when it cannot be.
    bool vollstaendig(Kopierergebnis& e) {
        for (Datei& d : dateien_) {
            if (QFileInfo::exists(d.kopie))
                continue;
            if (!machen(d)) {
                e.quelle = d.quelle;
                e.ziel = d.ziel;
                return false;
            }
        }
        return true;
    }
    std::vector<Datei>& dateien() { return dateien_; }

private:
    static bool machen(Datei& d) {
        const QString ziel = zielDatei(d.ziel);
        d.kopie = d.quelle.isEmpty() ? textBereitlegen(d.text, ziel) : bereitlegen(d.quelle, ziel);
        return !d.kopie.isEmpty();
    }
    std::vector<Datei> dateien_;
};

// One stage of the restore made ready: each listed file of `quelle` (but those `auslassen` names)
// beside its target, the name `ziel` gives it, with the cancel asked before each and the
// progress reported. False with the end in `e`: cancelled, or a file that could not be copied.
bool stufeBereitlegen(const QString& quelle, const QStringList* endungen,
                      const std::function<bool(const QString&)>& auslassen,
                      const std::function<QString(const QString& name)>& ziel, bool tabellen,
                      const Fortschrittsmeldung& m, Kopierergebnis& e, Bereitlage& b) {
    const auto namen = stufeListen(quelle, endungen, m, e);
    if (!namen)
        return false;
    if (m.umfang)
        m.umfang(int(namen->size()));
    QStringList ziele;
    for (int i = 0; i < namen->size(); ++i) {
        if (!weiter(m)) {
            e.art = Kopierergebnis::Art::Abgebrochen;
            return false;
        }
        const QString von = platform::joinPath(quelle, namen->at(i));
        const QString nach = ziel(namen->at(i));
        // The tables' file names differ only in case at most once in the data folder.
        if ((!auslassen || !auslassen(von)) && !(tabellen && ziele.contains(nach, Qt::CaseInsensitive))) {
            ziele << nach;
            e.quelle = von;
            e.ziel = nach;
            if (!b.legen({nach, von, QString(), QString(), tabellen})) {
                e.art = Kopierergebnis::Art::Fehler;
                return false;
            }
        }
        if (m.datei)
            m.datei(i);
    }
    if (m.datei)
        m.datei(int(namen->size()));
    return true;
}

// The restore's last step, under the data folder's lock: every copy made ready replaces its file,
// and every table of the catalogue that the backup does not hold (it did not exist when the backup
// was made, also one another workstation made while the copies were made ready) goes, all in one
// common::Tabellenlauf whose journal lets whoever takes the lock next finish it. False with the
// failure in `e`; `festgelegt` where the run counts as done nonetheless (its journal is written).
bool einsetzen(const QString& sicherungsordner, const QString& datenordner, Bereitlage& b, Kopierergebnis& e,
               bool& festgelegt) {
    festgelegt = false;
    if (!b.vollstaendig(e)) {
        e.art = Kopierergebnis::Art::Fehler;
        return false;
    }
    common::Tabellenlauf lauf(datenordner);
    QStringList tabellen;
    for (Bereitlage::Datei& d : b.dateien()) {
        if (d.tabelle) {
            // Onto the data folder's file of that name in any case, as the tables are opened, never
            // beside it under a second spelling; never onto a folder or a read-only file.
            d.ziel = platform::findFile(datenordner, QFileInfo(d.ziel).fileName());
            const QFileInfo z(d.ziel);
            if (tabellen.contains(d.ziel, Qt::CaseInsensitive))
                continue;
            if (z.isDir() || (z.exists() && !z.isSymLink() && !z.isWritable())) {
                e.art = Kopierergebnis::Art::Fehler;
                e.quelle = d.quelle;
                e.ziel = d.ziel;
                return false;
            }
            tabellen << d.ziel;
        }
        lauf.einsetzen(d.ziel, d.kopie);
    }
    const QString gesichertOrdner = platform::findFile(sicherungsordner, kDatenbanken);
    const QStringList gesichert =
        QDir(gesichertOrdner)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QFileInfoList vorhanden =
        QDir(datenordner).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& fi : vorhanden) {
        if (fi.isSymLink() || !tabellen::alle().contains(fi.fileName(), Qt::CaseInsensitive) ||
            gesichert.contains(fi.fileName(), Qt::CaseInsensitive))
            continue;
        lauf.entfernen(fi.absoluteFilePath());
    }
    if (!lauf.schreiben()) {
        festgelegt = lauf.festgelegt();
        e.art = Kopierergebnis::Art::Fehler;
        e.quelle = gesichertOrdner;
        e.ziel = datenordner;
        e.meldung = kopierfehlerText(e) + QStringLiteral("\n\n") + lauf.errorMessage();
        return false;
    }
    e.kopiert = int(b.dateien().size());
    return true;
}

} // namespace

Kopierergebnis ruecksicherung(const QString& sicherungsordner, const QString& programmordner,
                              const QString& aktuellerDatenordner,
                              const std::function<QString()>& einstellungenNeuLesen,
                              const Fortschrittsmeldung& m) {
    const Ruecksicherungsplan plan =
        ruecksicherungPruefen(sicherungsordner, programmordner, aktuellerDatenordner);
    if (!plan.ok())
        return verweigert(plan.fehler);
    Kopierergebnis e;
    e.fremdeInstallation = plan.fremdeInstallation;
    // A lock that cannot be had refuses the restore before anything is made ready; while it is
    // waited for, "Abbrechen" is asked about.
    {
        QString fehler;
        bool abgebrochen = false;
        if (!gesperrtKopieren(
                plan.datenordner, m, [](const Fortschrittsmeldung&) {}, fehler, &abgebrochen)) {
            if (!fehler.isEmpty())
                return verweigert(fehler);
            abgebrochen = true;
        }
        if (abgebrochen) {
            e.art = Kopierergebnis::Art::Abgebrochen;
            return e;
        }
    }

    // Everything is made ready first, without the lock, beside its target under a name of the
    // program's own: a cancel until the last step changes nothing.
    Bereitlage bereit;
    const QString datenordner = plan.datenordner;
    stufeMelden(m, 0, kAktionProgramm);
    const QString programm = platform::findFile(sicherungsordner, kProgrammverzeichnis);
    // A config.txt with this installation's folders takes the place of the backed-up one.
    const QString gesicherteConfig = plan.config ? platform::findFile(programm, kConfig) : QString();
    // Where the program folder holds the tables (the first start makes it the data folder), they
    // go back only with the tables below, never file by file.
    const bool tabellenHier =
        derselbeOrdner(datenordner, programmordner) || derselbeOrdner(aktuellerDatenordner, programmordner);
    // A backup of an installation whose program folder was its data folder holds that folder's
    // tables and templates here too: they go only into the data folder, with its stages, never into
    // a program folder of its own.
    const auto auslassen = [&](const QString& von) {
        const QString name = QFileInfo(von).fileName();
        return nichtZurueckspielen(von) || laufdatei(name) ||
               ((tabellenHier || plan.programmordnerWarDatenordner) &&
                hatEndung(name, datenbankEndungen())) ||
               (plan.programmordnerWarDatenordner && hatEndung(name, vorlagenEndungen())) ||
               (!gesicherteConfig.isEmpty() && von == gesicherteConfig);
    };
    const auto inOrdner = [](const QString& ordner) {
        return [ordner](const QString& name) { return platform::joinPath(ordner, name); };
    };
    if (!stufeBereitlegen(programm, nullptr, auslassen, inOrdner(programmordner), false, m, e, bereit))
        return e;
    if (plan.config) {
        e.quelle = gesicherteConfig;
        e.ziel = platform::findFile(programmordner, kConfig);
        if (!bereit.legen({e.ziel, QString(), *plan.config, QString(), false})) {
            e.art = Kopierergebnis::Art::Fehler;
            return e;
        }
    }
    stufeMelden(m, 1, kAktionVorlagen);
    if (!weiter(m)) {
        e.art = Kopierergebnis::Art::Abgebrochen;
        return e;
    }
    if (!stufeBereitlegen(platform::findFile(sicherungsordner, kVorlagen), &vorlagenEndungen(), {},
                          inOrdner(datenordner), false, m, e, bereit))
        return e;
    stufeMelden(m, 2, kAktionDatenbanken);
    if (!stufeBereitlegen(
            platform::findFile(sicherungsordner, kDatenbanken), &datenbankEndungen(), {},
            [&](const QString& name) { return platform::findFile(datenordner, name); }, true, m, e, bereit))
        return e;

    // The last step. "Abbrechen" pressed before it is asked about without the lock; one pressed
    // while the lock was waited for lets it go to be asked about. Once it is held with no press
    // waiting, the restore can no longer be cancelled: the window is told so at its end.
    for (;;) {
        if (!weiter(m)) {
            e.art = Kopierergebnis::Art::Abgebrochen;
            return e;
        }
        const common::Schreibsperre sperre(datenordner, common::Sperrwarten::Begrenzt, kVorgang);
        if (!sperre.gehalten()) {
            if (sperre.grund() == common::Schreibsperre::Grund::Abgebrochen) {
                e.art = Kopierergebnis::Art::Abgebrochen;
                return e;
            }
            Kopierergebnis v = verweigert(sperre.fehler());
            v.fremdeInstallation = plan.fremdeInstallation;
            return v;
        }
        if (m.abbruchGedrueckt && m.abbruchGedrueckt())
            continue;
        bool festgelegt = false;
        if (einsetzen(sicherungsordner, datenordner, bereit, e, festgelegt))
            break;
        // A run whose journal is written is completed by the next lock: the settings it put back
        // are read all the same.
        if (festgelegt && einstellungenNeuLesen)
            einstellungenNeuLesen();
        return e;
    }
    // The settings are read again without the lock (they show windows).
    if (einstellungenNeuLesen)
        einstellungenNeuLesen();
    stufeMelden(m, 3, QString());
    e.art = Kopierergebnis::Art::Erfolg;
    e.quelle.clear();
    e.ziel.clear();
    e.datenordner = datenordner;
    return e;
}

QString ruecksicherungFertigText(const Kopierergebnis& e, bool zuSpaet) {
    QString text = QStringLiteral("Datenrücksicherung erfolgreich!\n\nVorlagen und Datenbanken wurden in den "
                                  "Datenbanken-Pfad ") +
                   e.datenordner + QStringLiteral(" zurückgespielt.");
    if (!e.fremdeInstallation.isEmpty())
        text += QStringLiteral("\nDie Datensicherung stammt aus der Installation ") + e.fremdeInstallation +
                QStringLiteral(": die Einstellungen nennen die Ordner dieser Installation.");
    if (zuSpaet)
        text += QStringLiteral("\n\nDas Rückspielen war bereits abgeschlossen, als „Abbrechen“ gedrückt "
                               "wurde, und kann nicht mehr abgebrochen werden.");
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
