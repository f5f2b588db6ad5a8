#include "common/lebenszeichen.h"

#include "common/schreibsperre.h"
#include "platform/datentraeger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <limits>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

namespace {

// The lock files this process holds, by their resolved path.
QMutex g_eigeneMutex;
QSet<QString>& eigene() {
    static QSet<QString> liste;
    return liste;
}

QString eigenerSchluessel(const QString& pfad) {
    const QFileInfo fi(pfad);
    const QString ordner = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return (ordner.isEmpty() ? fi.absolutePath() : ordner) + QLatin1Char('/') + fi.fileName();
}

bool vonDiesemProzess(const QString& pfad) {
    QMutexLocker l(&g_eigeneMutex);
    return eigene().contains(eigenerSchluessel(pfad));
}

void eigeneSetzen(const QString& pfad, bool gehalten) {
    const QString s = eigenerSchluessel(pfad);
    QMutexLocker l(&g_eigeneMutex);
    if (gehalten)
        eigene().insert(s);
    else
        eigene().remove(s);
}

// A file system that keeps no OS locks says so with one of these: nobody holds one there.
bool ohneBetriebssperren(int fehler) {
    return fehler == ENOLCK || fehler == ENOSYS || fehler == EOPNOTSUPP || fehler == EINVAL;
}

// Whether another program holds the OS lock QLockFile takes on its file (flock, and fcntl for
// network file systems): the kernel or the file server lets go of it when that program ends, not
// while it is stopped. Only asked, never kept.
bool betriebssperreGehalten(int fd) {
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0)
        ::flock(fd, LOCK_UN);
    else if (errno == EWOULDBLOCK)
        return true;
    struct flock f {};
    f.l_type = F_WRLCK;
    f.l_whence = SEEK_SET;
    return ::fcntl(fd, F_GETLK, &f) == 0 && f.l_type != F_UNLCK;
}

} // namespace

bool sperrdateiVerwaist(const QString& pfad) {
    if (vonDiesemProzess(pfad))
        return false;
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    QByteArray inhalt(4096, '\0');
    const ssize_t n = ::read(fd, inhalt.data(), size_t(inhalt.size()));
    inhalt.truncate(std::max<ssize_t>(n, 0));
    const QList<QByteArray> zeilen = inhalt.split('\n');
    const auto zeile = [&](int i) { return zeilen.size() > i ? zeilen[i].trimmed() : QByteArray(); };
    const qint64 pid = zeile(0).toLongLong();
    const QByteArray rechner = zeile(2), maschine = zeile(3), start = zeile(4);
    bool hier = rechner.isEmpty() || QString::fromUtf8(rechner) == QSysInfo::machineHostName();
    if (const QByteArray unsere = QSysInfo::machineUniqueId(); !maschine.isEmpty() && !unsere.isEmpty())
        hier = maschine == unsere;
    bool weg = false;
    if (hier && !start.isEmpty() && start != QSysInfo::bootUniqueId()) {
        weg = true;
    } else if (hier && pid > 0) {
        // A stopped process is there too; a number taken by another program since is not its.
        QString laeuft = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        laeuft.remove(QStringLiteral(" (deleted)"));
        weg = (::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH) ||
              (!laeuft.isEmpty() &&
               QFileInfo(laeuft).fileName() != QFileInfo(QString::fromUtf8(zeile(1))).fileName());
    } else {
        weg = Schreibsperre::ungeschriebenSeitVeraltet(pfad);
    }
    // The OS lock is asked last, of a file that is no new holder's (old, or its process gone): a
    // holder takes it just after it made the file, and a look at that instant could keep it from it.
    const bool verwaist = weg && !betriebssperreGehalten(fd);
    ::close(fd);
    return verwaist;
}

void Frischhalter::starten(const QString& pfad) {
    beenden();
    ende_ = false;
    const QByteArray datei = QFile::encodeName(pfad);
    const auto takt = std::chrono::milliseconds(std::max(Schreibsperre::veraltetNachMs() / 3, 10));
    thread_ = std::thread([this, datei, takt] {
        std::unique_lock l(mutex_);
        while (!weck_.wait_for(l, takt, [this] { return ende_; }))
            ::utimensat(AT_FDCWD, datei.constData(), nullptr, 0);
    });
}

void Frischhalter::beenden() {
    {
        const std::lock_guard l(mutex_);
        ende_ = true;
    }
    weck_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

namespace {

// Removes a lock file left behind as QLockFile's own take-over does, so that older versions and
// this one never remove the same file twice: under the removal's lock file, judged again there,
// and only while the file's OS lock can be had (nobody holds it, nor removes it right now).
// Nothing: another removes it right now; else whether it is gone.
enum class Entfernung { Andere, Entfernt, Nicht };
Entfernung verwaisteEntfernen(const QString& pfad) {
    QLockFile entfernen(pfad + QStringLiteral(".rmlock"));
    if (!entfernen.tryLock(0))
        return Entfernung::Andere;
    if (!sperrdateiVerwaist(pfad))
        return Entfernung::Andere; // gone meanwhile, or another program's lock by now
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Entfernung::Entfernt : Entfernung::Nicht;
    bool frei = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || ohneBetriebssperren(errno);
    if (frei) {
        struct flock f {};
        f.l_type = F_WRLCK;
        f.l_whence = SEEK_SET;
        f.l_pid = ::getpid();
        frei = ::fcntl(fd, F_SETLK, &f) == 0 || ohneBetriebssperren(errno);
    }
    const bool entfernt = frei && platform::entfernen(pfad);
    ::close(fd);
    return entfernt ? Entfernung::Entfernt : Entfernung::Nicht;
}

} // namespace

Sperrdatei::Sperrdatei(QString pfad) : pfad_(std::move(pfad)), datei_(std::make_unique<QLockFile>(pfad_)) {
    // "Left behind" is judged by sperrdateiVerwaist alone: QLockFile is given a stale time it
    // never reaches, so that it takes over nothing by a rule of its own beyond a dead process of
    // this computer, which sperrdateiVerwaist judges the same way.
    datei_->setStaleLockTime(std::numeric_limits<int>::max());
}

Sperrdatei::~Sperrdatei() {
    freigeben();
}

Sperrdatei::Blick Sperrdatei::blicken() {
    if (gehalten_)
        return Blick::Genommen;
    // A file this process holds through another object is never opened here (see above).
    if (vonDiesemProzess(pfad_))
        return Blick::Belegt;
    const auto genommen = [this] {
        gehalten_ = true;
        fehlversuche_ = 0;
        eigeneSetzen(pfad_, true);
        return Blick::Genommen;
    };
    if (datei_->tryLock(0))
        return genommen();
    if (datei_->error() != QLockFile::LockFailedError)
        return Blick::Fehler;
    if (!sperrdateiVerwaist(pfad_)) {
        fehlversuche_ = 0;
        return Blick::Belegt;
    }
    switch (verwaisteEntfernen(pfad_)) {
    case Entfernung::Andere:
        fehlversuche_ = 0;
        return Blick::Belegt;
    case Entfernung::Entfernt:
        fehlversuche_ = 0;
        if (datei_->tryLock(0))
            return genommen();
        return datei_->error() == QLockFile::LockFailedError ? Blick::Belegt : Blick::Fehler;
    case Entfernung::Nicht:
        break;
    }
    if (!sperrdateiVerwaist(pfad_)) {
        fehlversuche_ = 0;
        return Blick::Belegt;
    }
    if (fehlversuche_++ == 0)
        seitFehlversuch_.start();
    return seitFehlversuch_.elapsed() >= 1000 ? Blick::Verwaist : Blick::Belegt;
}

bool Sperrdatei::ohneRechte() const {
    return datei_->error() == QLockFile::PermissionError;
}

QString Sperrdatei::rechner() const {
    qint64 pid = 0;
    QString rechner, programm;
    datei_->getLockInfo(&pid, &rechner, &programm);
    return rechner.isEmpty() ? QStringLiteral("(unbekannt)") : rechner;
}

void Sperrdatei::freigeben() {
    if (!gehalten_)
        return;
    datei_->unlock(); // removes the file
    eigeneSetzen(pfad_, false);
    gehalten_ = false;
}

Lebenszeichen::Lebenszeichen(const QString& datenordner, const QString& name) : name_(name) {
    nehmen(datenordner);
}

bool Lebenszeichen::nehmen(const QString& datenordner) {
    const QString pfad = QDir(datenordner).filePath(name_);
    datei_ = std::make_unique<Sperrdatei>(pfad);
    if (datei_->blicken() != Sperrdatei::Blick::Genommen) {
        datei_.reset();
        return false;
    }
    frisch_.starten(pfad);
    return true;
}

Lebenszeichen::~Lebenszeichen() {
    freigeben();
}

bool Lebenszeichen::gehalten() const {
    return datei_ != nullptr;
}

void Lebenszeichen::freigeben() {
    frisch_.beenden();
    datei_.reset(); // unlocks and removes the file
}

std::unique_ptr<Lebenszeichen> Lebenszeichen::uebernehmenWennVerwaist(const QString& datenordner,
                                                                      const QString& name) {
    // Taken when it is missing or left behind, by the lock's own rule.
    std::unique_ptr<Lebenszeichen> l(new Lebenszeichen);
    l->name_ = name;
    if (!l->nehmen(datenordner))
        return nullptr;
    return l;
}

} // namespace common
