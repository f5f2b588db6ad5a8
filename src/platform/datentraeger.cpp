#include "platform/datentraeger.h"

#include "platform/service.h"
#include "platform/waituntil.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Opens `pfad` read-only with `flags` and forces it to disk.
bool sichern(const QString& pfad, int flags, bool ohneOrdnerSyncErlaubt) {
    // Read-only is enough: fsync forces the file's data whichever descriptor wrote it, and a
    // folder cannot be opened for writing.
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0)
        return false;
    // errno is looked at before close, which may overwrite it.
    bool ok = ::fsync(fd) == 0;
    // A file system that cannot force a folder says so with EINVAL: nothing more can be done.
    if (!ok && ohneOrdnerSyncErlaubt && errno == EINVAL)
        ok = true;
    ::close(fd);
    return ok;
}

ServiceHolder<Datentraeger>& holder() {
    // Made with its default in place: the first use may come from a worker thread.
    static ServiceHolder<Datentraeger> h = [] {
        ServiceHolder<Datentraeger> neu([] { return std::make_unique<Datentraeger>(); });
        neu.get();
        return neu;
    }();
    return h;
}

} // namespace

bool Datentraeger::festschreiben(QSaveFile& datei) {
    return datei.commit();
}

bool Datentraeger::festschreiben(Neufassung& datei) {
    return datei.abschliessen();
}

bool Datentraeger::dateiSichern(const QString& pfad) {
    return sichern(pfad, 0, false);
}

bool Datentraeger::umbenennen(const QString& von, const QString& nach) {
    return std::rename(QFile::encodeName(von).constData(), QFile::encodeName(nach).constData()) == 0;
}

bool Datentraeger::entfernen(const QString& pfad) {
    return QFile::remove(pfad);
}

bool Datentraeger::ordnerSichern(const QString& ordner) {
    return sichern(ordner, O_DIRECTORY, true);
}

Datentraeger& datentraeger() {
    return holder().get();
}

void setDatentraeger(std::unique_ptr<Datentraeger> d) {
    if (!d)
        d = std::make_unique<Datentraeger>();
    holder().set(std::move(d));
}

namespace {

// The file a rewrite of `pfad` replaces: through every link to the file it names, as QSaveFile
// goes (a link that is its own end: the path itself).
QFileInfo zielDerDatei(const QString& pfad) {
    QFileInfo fi(pfad);
    // The counter drops before each look, so chains of up to 126 links are resolved; a longer one
    // is taken for a circle and the path itself is used.
    int tiefe = 128;
    while (--tiefe && fi.isSymLink())
        fi.setFile(fi.symLinkTarget());
    if (tiefe == 0)
        fi.setFile(pfad);
    return fi;
}

} // namespace

QString ordnerDerDatei(const QString& pfad) {
    return zielDerDatei(pfad).absolutePath();
}

QString neufassungsname(const QString& ziel) {
    static const char zeichen[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString endung;
    for (int i = 0; i < 6; ++i)
        endung += QLatin1Char(zeichen[QRandomGenerator::global()->bounded(int(sizeof zeichen) - 1)]);
    return ziel + kNeufassungZeichen + endung;
}

Neufassung::Neufassung(QString pfad) : pfad_(std::move(pfad)) {}

Neufassung::~Neufassung() {
    verwerfen();
}

bool Neufassung::oeffnen() {
    // Opening again first drops a new file left from an earlier call.
    verwerfen();
    fehler_ = false;
    const QFileInfo ziel = zielDerDatei(pfad_);
    if (ziel.isDir() || (ziel.exists() && !ziel.isWritable()))
        return false;
    ziel_ = ziel.absoluteFilePath();
    // A replaced file's rights, set once the new one is made (until then only ours); a new file
    // gets what the user's mask leaves.
    struct stat alt {};
    const bool ersetzt = ::stat(QFile::encodeName(ziel_).constData(), &alt) == 0;
    // O_EXCL makes the file only where none has the name. A name already taken is drawn anew, up
    // to 100 times; any other error would only repeat and ends the loop.
    for (int versuch = 0; versuch < 100 && fd_ < 0; ++versuch) {
        neu_ = neufassungsname(ziel_);
        fd_ = ::open(QFile::encodeName(neu_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                     ersetzt ? 0600 : 0666);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        neu_.clear();
        return false;
    }
    // fchmod is not narrowed by the user's mask, as the mode given to open is. The & drops the
    // file type bits: 0100664 becomes 0664.
    if (ersetzt && ::fchmod(fd_, alt.st_mode & 07777) != 0) {
        verwerfen();
        return false;
    }
    return true;
}

bool Neufassung::schreiben(QByteArrayView bytes) {
    if (fd_ < 0 || fehler_)
        return false;
    const char* p = bytes.data();
    qsizetype rest = bytes.size();
    while (rest > 0) {
        // write may take fewer bytes than asked, so the loop goes on behind those taken. A failure
        // stays in `fehler_`, and sichern then refuses to let a half-written file be put in place.
        const ssize_t n = ::write(fd_, p, size_t(rest));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            fehler_ = true;
            return false;
        }
        p += n;
        rest -= n;
    }
    return true;
}

void Neufassung::verwerfen() {
    // `neu_` keeps its name after the rename, so this test is what stops the destructor from
    // unlinking by it once the file is no longer ours.
    if (fd_ < 0 && !gesichert_)
        return;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    gesichert_ = false;
    ::unlink(QFile::encodeName(neu_).constData());
}

bool Neufassung::sichern() {
    if (gesichert_)
        return true;
    if (fd_ < 0 || fehler_) {
        verwerfen();
        return false;
    }
    const bool gesichert = ::fsync(fd_) == 0;
    const bool geschlossen = ::close(fd_) == 0;
    fd_ = -1;
    // Set before the results are checked: with the descriptor gone, verwerfen would otherwise
    // return early and leave the new file behind.
    gesichert_ = true;
    if (!gesichert || !geschlossen) {
        verwerfen();
        return false;
    }
    return true;
}

bool Neufassung::abschliessen() {
    if (!sichern())
        return false;
    // From here the destructor has nothing to remove; a failed rename is cleaned up right below.
    gesichert_ = false;
    if (std::rename(QFile::encodeName(neu_).constData(), QFile::encodeName(ziel_).constData()) != 0) {
        ::unlink(QFile::encodeName(neu_).constData());
        return false;
    }
    return true;
}

namespace {

std::function<QString()>& schreibwache() {
    static std::function<QString()> wache;
    return wache;
}

} // namespace

void setzeSchreibwache(std::function<QString()> wache) {
    schreibwache() = std::move(wache);
}

QString schreibenVerwehrt() {
    // An empty text means writing is allowed, also on a thread without the lock or where no check
    // was set.
    if (!sperreGehalten() || !schreibwache())
        return {};
    return schreibwache()();
}

bool festschreiben(QSaveFile& datei, bool mitOrdner) {
    if (!schreibenVerwehrt().isEmpty())
        return false;
    const QString ordner = ordnerDerDatei(datei.fileName());
    // commit finishes the file and renames it in one call, so the lock can only be looked at
    // before it.
    if (!datentraeger().festschreiben(datei))
        return false;
    // False can also mean that the file was replaced and only forcing the folder failed.
    return !mitOrdner || datentraeger().ordnerSichern(ordner);
}

bool festschreiben(Neufassung& datei, bool mitOrdner) {
    // The bytes on disk first, then the look at the lock right before the rename.
    if (datei.ziel().isEmpty() || !datei.sichern())
        return false;
    if (!schreibenVerwehrt().isEmpty()) {
        datei.verwerfen();
        return false;
    }
    // abschliessen finds the bytes already secured by sichern above and goes straight to the
    // rename.
    if (!datentraeger().festschreiben(datei))
        return false;
    return !mitOrdner || datentraeger().ordnerSichern(QFileInfo(datei.ziel()).absolutePath());
}

} // namespace platform
