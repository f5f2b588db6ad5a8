#include "common/lebenszeichen.h"

#include "common/schreibsperre.h"

#include <QDir>
#include <QFile>
#include <QLockFile>

#include <algorithm>
#include <chrono>

#include <fcntl.h>
#include <sys/stat.h>

namespace common {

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

Lebenszeichen::Lebenszeichen(const QString& datenordner, const QString& name) : name_(name) {
    const QString pfad = QDir(datenordner).filePath(name);
    datei_ = std::make_unique<QLockFile>(pfad);
    datei_->setStaleLockTime(Schreibsperre::veraltetNachMs());
    if (!datei_->tryLock(0)) {
        datei_.reset();
        return;
    }
    frisch_.starten(pfad);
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
    // QLockFile takes a file over exactly when it is left behind; a missing one is made anew.
    std::unique_ptr<Lebenszeichen> l(new Lebenszeichen);
    l->name_ = name;
    l->datei_ = std::make_unique<QLockFile>(QDir(datenordner).filePath(name));
    l->datei_->setStaleLockTime(Schreibsperre::veraltetNachMs());
    if (!l->datei_->tryLock(0))
        return nullptr;
    return l;
}

} // namespace common
