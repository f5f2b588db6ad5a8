#pragma once
// Records the durable steps of every rewrite in their order and does them on the disk as the
// program's own does. Paths are recorded relative to a root folder ("." for the root itself).
// Installed by the tests that look at the order, for their own duration.
#include "platform/datentraeger.h"

#include <QMutex>
#include <QStringList>

namespace testsupport {

class RecordingDatentraeger : public platform::Datentraeger {
public:
    explicit RecordingDatentraeger(QString wurzel);

    // "festgeschrieben T": T's new bytes forced to disk and renamed over T (QSaveFile, Neufassung).
    bool festschreiben(QSaveFile& datei) override;
    bool festschreiben(platform::Neufassung& datei) override;
    // "Datei P": P's bytes forced to disk.
    bool dateiSichern(const QString& pfad) override;
    // "umbenannt V -> N".
    bool umbenennen(const QString& von, const QString& nach) override;
    // "entfernt P".
    bool entfernen(const QString& pfad) override;
    // "Ordner O": the folder forced to disk.
    bool ordnerSichern(const QString& ordner) override;

    // Read after the steps are done (a backup may run on a worker thread).
    const QStringList& schritte() const { return schritte_; }
    void leeren() { schritte_.clear(); }
    // Puts a step of the test's own into the record, in its place among the others ("Sperre
    // geprüft": a look at the lock file, common::Schreibsperre::setzePruefbeobachter).
    void vermerken(const QString& schritt) { aufzeichnen(schritt); }
    // The n-th folder from now (1 = the next) cannot be forced: recorded, then refused.
    void ordnerFehlerBei(int n) { ordnerFehler_ = ordnerZahl_ + n; }

private:
    QString relativ(const QString& pfad) const;
    // Records one step; true when it is the folder step that fails.
    bool aufzeichnen(const QString& schritt, bool ordner = false);

    QMutex mutex_;
    QString wurzel_;
    QStringList schritte_;
    int ordnerZahl_ = 0;
    int ordnerFehler_ = 0;
};

// Installs a recording one for the object's lifetime, then the program's own again.
class DatentraegerAufzeichnung {
public:
    explicit DatentraegerAufzeichnung(const QString& wurzel);
    ~DatentraegerAufzeichnung();
    DatentraegerAufzeichnung(const DatentraegerAufzeichnung&) = delete;
    DatentraegerAufzeichnung& operator=(const DatentraegerAufzeichnung&) = delete;

    RecordingDatentraeger* operator->() const { return d_; }
    const QStringList& schritte() const { return d_->schritte(); }

private:
    RecordingDatentraeger* d_;
};

} // namespace testsupport
