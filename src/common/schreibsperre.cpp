#include "common/schreibsperre.h"

#include "common/tabellenlauf.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSysInfo>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>

namespace common {

namespace {

constexpr int kWartezeitStandard = 5000;
constexpr int kVeraltetStandard = 60000;
std::atomic<int> g_wartezeit{kWartezeitStandard};
std::atomic<int> g_veraltet{kVeraltetStandard};

QString schluessel(const QString& ordner) {
    const QFileInfo fi(ordner);
    const QString pfad = fi.exists() ? fi.canonicalFilePath() : fi.absoluteFilePath();
    return QDir::cleanPath(pfad);
}

// Whether the lock file at `pfad` was left by a program that no longer runs, judged as QLockFile
// judges it: its process gone (or the computer started anew since) where the file names this
// computer, else the file older than the stale time.
bool sperreVerwaist(const QString& pfad) {
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> zeilen = f.read(4096).split('\n');
    f.close();
    const auto zeile = [&](int i) { return zeilen.size() > i ? zeilen[i].trimmed() : QByteArray(); };
    const qint64 pid = zeile(0).toLongLong();
    const QByteArray rechner = zeile(2), maschine = zeile(3), start = zeile(4);
    bool hier = rechner.isEmpty() || QString::fromUtf8(rechner) == QSysInfo::machineHostName();
    if (const QByteArray unsere = QSysInfo::machineUniqueId(); !maschine.isEmpty() && !unsere.isEmpty())
        hier = maschine == unsere;
    if (hier) {
        if (!start.isEmpty() && start != QSysInfo::bootUniqueId())
            return true;
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH)
            return true;
        // The number taken by another program since.
        QString laeuft = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        laeuft.remove(QStringLiteral(" (deleted)"));
        if (!laeuft.isEmpty() &&
            QFileInfo(laeuft).fileName() != QFileInfo(QString::fromUtf8(zeile(1))).fileName())
            return true;
    }
    const qint64 alter = QFileInfo(pfad).lastModified().msecsTo(QDateTime::currentDateTime());
    return std::abs(alter) > Schreibsperre::veraltetNachMs();
}

} // namespace

// One per data folder in this process: the threads of the process take turns through `zug`, the
// thread holding it keeps the lock file and counts its nested writes.
struct Schreibsperre::Halter {
    QMutex zug;
    std::atomic<QThread*> besitzer{nullptr}; // written only by the thread holding `zug`
    int tiefe = 0;
    std::unique_ptr<QLockFile> datei;

    // QLockFile counts a lock as left behind once its file is older than the stale time, also
    // while its holder lives: a run that holds it longer (a backup, a question the person leaves
    // open) keeps the file's time fresh, so that no other installation takes the lock meanwhile.
    std::thread waechter;
    std::mutex waechterMutex;
    std::condition_variable waechterWeck;
    bool waechterEnde = false;

    void waechterStarten(const QString& pfad) {
        waechterEnde = false;
        const QByteArray datei = QFile::encodeName(pfad);
        const auto takt = std::chrono::milliseconds(std::max(veraltetNachMs() / 3, 10));
        waechter = std::thread([this, datei, takt] {
            std::unique_lock l(waechterMutex);
            while (!waechterWeck.wait_for(l, takt, [this] { return waechterEnde; }))
                ::utimensat(AT_FDCWD, datei.constData(), nullptr, 0);
        });
    }
    void waechterBeenden() {
        {
            const std::lock_guard l(waechterMutex);
            waechterEnde = true;
        }
        waechterWeck.notify_all();
        if (waechter.joinable())
            waechter.join();
    }
};

namespace {

QMutex g_halterMutex;
QHash<QString, std::shared_ptr<Schreibsperre::Halter>>& halterListe() {
    static QHash<QString, std::shared_ptr<Schreibsperre::Halter>> liste;
    return liste;
}

} // namespace

int Schreibsperre::wartezeitMs() {
    return g_wartezeit;
}
void Schreibsperre::setzeWartezeitMs(int ms) {
    g_wartezeit = ms > 0 ? ms : kWartezeitStandard;
}
int Schreibsperre::veraltetNachMs() {
    return g_veraltet;
}
void Schreibsperre::setzeVeraltetNachMs(int ms) {
    g_veraltet = ms > 0 ? ms : kVeraltetStandard;
}

bool Schreibsperre::haeltDieseThread(const QString& datenordner) {
    QMutexLocker l(&g_halterMutex);
    const auto it = halterListe().constFind(schluessel(datenordner));
    return it != halterListe().constEnd() && (*it)->besitzer == QThread::currentThread();
}

Schreibsperre::Schreibsperre(const QString& datenordner) {
    const QString key = schluessel(datenordner);
    {
        QMutexLocker l(&g_halterMutex);
        auto& h = halterListe()[key];
        if (!h)
            h = std::make_shared<Halter>();
        halter_ = h;
    }
    if (halter_->besitzer == QThread::currentThread()) {
        ++halter_->tiefe;
        gehalten_ = true;
        return;
    }

    const QDeadlineTimer frist(wartezeitMs());
    if (!halter_->zug.tryLock(wartezeitMs())) {
        grund_ = Grund::Belegt;
        fehler_ = QStringLiteral("Der Datenordner wird gerade von dieser Installation beschrieben.\n"
                                 "Es wurde nichts gespeichert. Bitte versuchen Sie es in einigen "
                                 "Sekunden noch einmal.");
        return;
    }
    auto datei = std::make_unique<QLockFile>(QDir(key).filePath(kSchreibsperreDatei));
    datei->setStaleLockTime(veraltetNachMs());
    if (!datei->tryLock(static_cast<int>(std::max<qint64>(frist.remainingTime(), 0)))) {
        const QString pfad = QDir(key).filePath(kSchreibsperreDatei);
        if (datei->error() == QLockFile::LockFailedError) {
            grund_ = Grund::Belegt;
            qint64 pid = 0;
            QString rechner, programm;
            datei->getLockInfo(&pid, &rechner, &programm);
            if (rechner.isEmpty())
                rechner = QStringLiteral("(unbekannt)");
            // Waiting helps only where a program still runs; a file its dead holder left and that
            // cannot be removed stays until somebody removes it.
            if (sperreVerwaist(pfad))
                fehler_ =
                    QStringLiteral("Die Sperrdatei %1 im Datenordner stammt von einem Programm, das nicht "
                                   "mehr läuft (Computer '%2'), und kann nicht entfernt werden.\nEs wurde "
                                   "nichts gespeichert. Bitte löschen Sie die Datei %3, oder prüfen Sie, ob "
                                   "der Ordner %4 beschrieben werden darf.")
                        .arg(kSchreibsperreDatei, rechner, QDir::toNativeSeparators(pfad),
                             QDir::toNativeSeparators(key));
            else
                fehler_ = QStringLiteral("Der Datenordner wird gerade vom Computer '%1' beschrieben.\n"
                                         "Es wurde nichts gespeichert. Bitte versuchen Sie es in "
                                         "einigen Sekunden noch einmal.")
                              .arg(rechner);
        } else {
            grund_ = datei->error() == QLockFile::PermissionError ? Grund::NurLesbar : Grund::NichtAnlegbar;
            fehler_ = QStringLiteral("Im Datenordner %1 kann die Sperrdatei %2 nicht angelegt "
                                     "werden.\nEs wurde nichts gespeichert. Bitte prüfen Sie, ob "
                                     "der Ordner besteht und beschrieben werden darf.")
                          .arg(QDir::toNativeSeparators(key), kSchreibsperreDatei);
        }
        halter_->zug.unlock();
        return;
    }
    // A run a dead installation left behind is completed before anything is read under the lock;
    // one that cannot be completed keeps every writer out.
    if (QString offen; !tabellenlaufNachholen(key, &offen)) {
        datei.reset();
        halter_->zug.unlock();
        grund_ = Grund::LaufOffen;
        fehler_ = offen;
        return;
    }
    halter_->datei = std::move(datei);
    halter_->waechterStarten(QDir(key).filePath(kSchreibsperreDatei));
    halter_->besitzer = QThread::currentThread();
    halter_->tiefe = 1;
    gehalten_ = true;
}

Schreibsperre::~Schreibsperre() {
    if (!gehalten_)
        return;
    if (--halter_->tiefe > 0)
        return;
    halter_->waechterBeenden();
    halter_->datei.reset(); // unlocks and removes the lock file
    halter_->besitzer = nullptr;
    halter_->zug.unlock();
}

bool unterSchreibsperre(const QString& datenordner, const std::function<bool()>& schritt, QString* fehler) {
    const Schreibsperre sperre(datenordner);
    if (!sperre.gehalten()) {
        if (fehler)
            *fehler = sperre.fehler();
        return false;
    }
    return schritt();
}

QString anderswoGeaendert(const QString& satz) {
    return QStringLiteral("%1 wurde inzwischen an einem anderen Arbeitsplatz geändert oder "
                          "gelöscht.\nEs wurde nichts gespeichert. Ihre Eingaben bleiben im "
                          "Fenster stehen; öffnen Sie den Datensatz erneut, um den gespeicherten "
                          "Stand zu sehen, und tragen Sie Ihre Änderungen dort noch einmal ein.")
        .arg(satz);
}

} // namespace common
