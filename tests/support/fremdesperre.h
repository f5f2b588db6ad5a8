#pragma once
// The data folder's write lock held by another computer: a lock file as QLockFile writes it, with
// another computer's name, so that it counts as held until its stale time. Writes then wait only a
// short time in tests; both are undone when the object goes.
#include "common/schreibsperre.h"
#include "support/mehrplatz.h"

#include <QDir>
#include <QFile>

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

} // namespace testsupport
