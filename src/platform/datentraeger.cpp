#include "platform/datentraeger.h"

#include "platform/service.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// Opens `pfad` read-only with `flags` and forces it to disk.
bool sichern(const QString& pfad, int flags, bool ohneOrdnerSyncErlaubt) {
    const int fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0)
        return false;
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

QString ordnerDerDatei(const QString& pfad) {
    QFileInfo fi(pfad);
    int tiefe = 128;
    while (--tiefe && fi.isSymLink())
        fi.setFile(fi.symLinkTarget());
    if (tiefe == 0)
        fi.setFile(pfad);
    return fi.absolutePath();
}

bool festschreiben(QSaveFile& datei, bool mitOrdner) {
    const QString ordner = ordnerDerDatei(datei.fileName());
    if (!datentraeger().festschreiben(datei))
        return false;
    return !mitOrdner || datentraeger().ordnerSichern(ordner);
}

} // namespace platform
