#pragma once
// The data folder's write lock held by another computer: a lock file as QLockFile writes it, with
// another computer's name, so that it counts as held until its stale time. Writes then wait only a
// short time in tests; both are undone when the object goes.
#include "common/schreibsperre.h"
#include "support/mehrplatz.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace testsupport {

class FremdeSperre {
public:
    explicit FremdeSperre(const QString& datenordner, const QString& rechner = QStringLiteral("KASSE-2"))
        : pfad_(QDir(datenordner).filePath(common::kSchreibsperreDatei)) {
        common::Schreibsperre::setzeWartezeitMs(150);
        fremdeSperreSchreiben(datenordner, rechner, 0);
    }
    ~FremdeSperre() {
        QFile::remove(pfad_);
        common::Schreibsperre::setzeWartezeitMs(0);
    }
    FremdeSperre(const FremdeSperre&) = delete;
    FremdeSperre& operator=(const FremdeSperre&) = delete;

private:
    QString pfad_;
};

// What another workstation writes, past this program's write steps (which refuse under a lock
// another took over).
inline bool fremdSchreiben(const QString& pfad, const QByteArray& bytes) {
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Another workstation takes the lock over right before this one puts its next file in place (a
// holder stopped there for longer than the stale time, on a share that shows it no OS lock): at
// this program's first look at the lock file before a rename or removal, it removes this one's
// lock file, writes its own and does `arbeit` (what it stores meanwhile, written past the
// program, fremdSchreiben). Once; its lock file goes with the object.
class UebernahmeVorDemEinsetzen {
public:
    UebernahmeVorDemEinsetzen(const QString& datenordner, std::function<void()> arbeit)
        : pfad_(QDir(datenordner).filePath(common::kSchreibsperreDatei)) {
        common::Schreibsperre::setzePruefbeobachter(
            [this, datenordner, arbeit = std::move(arbeit)](bool ganz) {
                if (ganz || geschehen_)
                    return;
                geschehen_ = true;
                QFile::remove(pfad_);
                fremdeSperreSchreiben(datenordner, QStringLiteral("KASSE-2"), 0);
                if (arbeit)
                    arbeit();
            });
    }
    ~UebernahmeVorDemEinsetzen() {
        common::Schreibsperre::setzePruefbeobachter({});
        if (geschehen_)
            QFile::remove(pfad_);
    }
    UebernahmeVorDemEinsetzen(const UebernahmeVorDemEinsetzen&) = delete;
    UebernahmeVorDemEinsetzen& operator=(const UebernahmeVorDemEinsetzen&) = delete;

    bool geschehen() const { return geschehen_; }

private:
    QString pfad_;
    bool geschehen_ = false;
};

} // namespace testsupport
