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
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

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

std::atomic<bool> g_unsichtbar{false};
// The kernel has no open file description locks: the record lock is a plain fcntl lock, which any
// handle of the file this process closes would let go, so no held file is opened again.
std::atomic<bool> g_klassisch{false};

struct flock ganzeDatei(short art) {
    struct flock f {};
    f.l_type = art;
    f.l_whence = SEEK_SET;
    return f;
}

// A POSIX record lock over the whole file on `fd` (`befehl`: F_OFD_SETLK or F_OFD_GETLK); a plain
// fcntl lock where the kernel knows no open file description locks. -1 with errno as fcntl.
int satzsperre(int fd, int befehl, struct flock& f) {
    if (!g_klassisch) {
        const int r = ::fcntl(fd, befehl, &f);
        if (r == 0 || errno != EINVAL)
            return r;
        g_klassisch = true;
    }
    return ::fcntl(fd, befehl == F_OFD_GETLK ? F_GETLK : F_SETLK, &f);
}

// Takes both OS locks on the file just made on `fd`. A look of another program at that instant
// (a shared flock, only asked) may hold one back for a moment; a file system that keeps none
// leaves the file to be judged by its age alone.
void betriebssperrenNehmen(int fd) {
    for (int versuch = 0; versuch < 20; ++versuch) {
        const bool flockDa = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || ohneBetriebssperren(errno);
        struct flock f = ganzeDatei(F_WRLCK);
        const bool satzDa = flockDa && (satzsperre(fd, F_OFD_SETLK, f) == 0 || ohneBetriebssperren(errno));
        if (satzDa)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Whether another program holds an OS lock of the file (flock, or a POSIX record lock, which a
// share may pass on alone): the kernel or the file server lets go of it when that program ends,
// not while it is stopped. Only asked, never kept.
bool betriebssperreGehalten(int fd) {
    if (g_unsichtbar)
        return false;
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0)
        ::flock(fd, LOCK_UN);
    else if (errno == EWOULDBLOCK)
        return true;
    struct flock f = ganzeDatei(F_WRLCK);
    return satzsperre(fd, F_OFD_GETLK, f) == 0 && f.l_type != F_UNLCK;
}

// The first bytes of a lock file (its content is far shorter).
QByteArray kopfLesen(int fd) {
    QByteArray inhalt(4096, '\0');
    const ssize_t n = ::pread(fd, inhalt.data(), size_t(inhalt.size()), 0);
    inhalt.truncate(std::max<ssize_t>(n, 0));
    return inhalt;
}

std::optional<QByteArray> kopfLesen(const QString& pfad) {
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QByteArray inhalt = kopfLesen(fd);
    ::close(fd);
    return inhalt;
}

// The lock file's content as QLockFile writes it: process, program (as /proc names its file),
// computer, machine id, boot id, each on a line.
QByteArray sperrinhalt() {
    const qint64 pid = ::getpid();
    QString programm = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    programm.remove(QStringLiteral(" (deleted)"));
    return QByteArray::number(pid) + '\n' + QFileInfo(programm).fileName().toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
           QSysInfo::bootUniqueId() + '\n';
}

} // namespace

bool sperrdateiVerwaist(const QString& pfad) {
    if (vonDiesemProzess(pfad))
        return false;
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const QByteArray inhalt = kopfLesen(fd);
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

void Frischhalter::starten(int handle) {
    beenden();
    ende_ = false;
    const auto takt = std::chrono::milliseconds(std::max(Schreibsperre::veraltetNachMs() / 3, 10));
    thread_ = std::thread([this, handle, takt] {
        std::unique_lock l(mutex_);
        while (!weck_.wait_for(l, takt, [this] { return ende_; }))
            ::futimens(handle, nullptr);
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
    bool frei = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || ohneBetriebssperren(errno) || g_unsichtbar;
    if (frei) {
        struct flock f = ganzeDatei(F_WRLCK);
        frei = satzsperre(fd, F_OFD_SETLK, f) == 0 || ohneBetriebssperren(errno) || g_unsichtbar;
    }
    const bool entfernt = frei && platform::entfernen(pfad);
    ::close(fd);
    return entfernt ? Entfernung::Entfernt : Entfernung::Nicht;
}

} // namespace

Sperrdatei::Sperrdatei(QString pfad) : pfad_(std::move(pfad)) {}

Sperrdatei::~Sperrdatei() {
    freigeben();
}

void Sperrdatei::betriebssperrenUnsichtbar(bool unsichtbar) {
    g_unsichtbar = unsichtbar;
}

// Makes the file as QLockFile makes it (only where none is), its OS locks taken before its
// content is written.
Sperrdatei::Fehlerart Sperrdatei::anlegen() {
    const QByteArray name = QFile::encodeName(pfad_);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        switch (errno) {
        case EEXIST:
            return Fehlerart::Belegt;
        case EACCES:
        case EROFS:
            return Fehlerart::Rechte;
        default:
            return Fehlerart::Anderer;
        }
    }
    betriebssperrenNehmen(fd);
    const QByteArray inhalt = sperrinhalt();
    qsizetype geschrieben = 0;
    while (geschrieben < inhalt.size()) {
        const ssize_t n = ::write(fd, inhalt.constData() + geschrieben, size_t(inhalt.size() - geschrieben));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // The disk is full: the file made just now goes again.
            ::unlink(name.constData());
            ::close(fd);
            return Fehlerart::Anderer;
        }
        geschrieben += n;
    }
    ::fdatasync(fd);
    fd_ = fd;
    return Fehlerart::Keiner;
}

Sperrdatei::Blick Sperrdatei::blicken() {
    if (gehalten_)
        return Blick::Genommen;
    // A file this process holds through another object is never opened here (see above).
    if (vonDiesemProzess(pfad_))
        return Blick::Belegt;
    const auto nehmen = [this] {
        fehler_ = anlegen();
        if (fehler_ != Fehlerart::Keiner)
            return false;
        gehalten_ = true;
        fehlversuche_ = 0;
        eigeneSetzen(pfad_, true);
        return true;
    };
    if (nehmen())
        return Blick::Genommen;
    if (fehler_ != Fehlerart::Belegt)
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
        if (nehmen())
            return Blick::Genommen;
        return fehler_ == Fehlerart::Belegt ? Blick::Belegt : Blick::Fehler;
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
    return fehler_ == Fehlerart::Rechte;
}

QString Sperrdatei::rechner() const {
    // With plain fcntl locks a file this process holds is not opened: it names this computer.
    if (g_klassisch && vonDiesemProzess(pfad_))
        return QSysInfo::machineHostName();
    const auto inhalt = kopfLesen(pfad_);
    const QList<QByteArray> zeilen = inhalt ? inhalt->split('\n') : QList<QByteArray>();
    const QString rechner = zeilen.size() > 2 ? QString::fromUtf8(zeilen[2].trimmed()) : QString();
    return rechner.isEmpty() ? QStringLiteral("(unbekannt)") : rechner;
}

bool Sperrdatei::nochEigen() const {
    if (!gehalten_)
        return false;
    struct stat eigen {
    }, dort{};
    if (::fstat(fd_, &eigen) != 0 || eigen.st_nlink == 0 ||
        ::stat(QFile::encodeName(pfad_).constData(), &dort) != 0 || dort.st_dev != eigen.st_dev ||
        dort.st_ino != eigen.st_ino)
        return false;
    // A file server may give a new file the number of one removed: the content tells them apart
    // (another process, another computer). Not opened where that would let go of a plain fcntl
    // lock of this process.
    if (g_klassisch)
        return true;
    const auto dortInhalt = kopfLesen(pfad_);
    return dortInhalt && *dortInhalt == kopfLesen(fd_);
}

namespace {

bool gleicheZeit(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool gleicherStand(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           gleicheZeit(a.st_mtim, b.st_mtim) && gleicheZeit(a.st_ctim, b.st_ctim);
}

} // namespace

bool Sperrdatei::dieselbeDatei() const {
    if (!gehalten_)
        return false;
    const QByteArray name = QFile::encodeName(pfad_);
    // The file's time is kept fresh through the handle from another thread (Frischhalter): the
    // path is compared with the handle as it stood both before and after, and looked at again
    // where the time moved in between.
    for (int versuch = 0; versuch < 5; ++versuch) {
        struct stat vorher {
        }, dort{}, nachher{};
        if (::fstat(fd_, &vorher) != 0 || vorher.st_nlink == 0 || ::stat(name.constData(), &dort) != 0 ||
            ::fstat(fd_, &nachher) != 0)
            return false;
        if (dort.st_dev != vorher.st_dev || dort.st_ino != vorher.st_ino)
            return false;
        if (gleicherStand(vorher, nachher))
            return gleicherStand(dort, vorher);
    }
    return false;
}

void Sperrdatei::freigeben() {
    if (gehalten_)
        freigeben(nochEigen());
}

void Sperrdatei::freigeben(bool eigen) {
    if (!gehalten_)
        return;
    // Removed while it is still this holder's; a file another program made in its place after it
    // took this one over stays. Closing the handle lets go of the OS locks, after the removal.
    if (eigen)
        QFile::remove(pfad_);
    ::close(fd_);
    fd_ = -1;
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
    frisch_.starten(datei_->handle());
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
