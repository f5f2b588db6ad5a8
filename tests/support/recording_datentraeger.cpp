/*
 * Notes each disk step as a line of text, then lets the base class do it. The line is written
 * first, so a step that fails on the disk is in the record too. Appending happens under a mutex
 * because steps can come from a worker thread.
 */
#include "support/recording_datentraeger.h"

#include <QDir>
#include <QFileInfo>

namespace testsupport {

RecordingDatentraeger::RecordingDatentraeger(QString wurzel) : wurzel_(std::move(wurzel)) {}

QString RecordingDatentraeger::relativ(const QString& pfad) const {
    // Both sides resolved, so a temporary folder reached through a link still matches.
    const QFileInfo fi(pfad);
    // The folder is resolved, not the file, since a rename's target may not exist yet and would
    // resolve to nothing. A missing folder falls back to the absolute path.
    const QString ordner = QFileInfo(fi.absolutePath()).canonicalFilePath();
    const QString voll = ordner.isEmpty() ? fi.absoluteFilePath() : ordner + QLatin1Char('/') + fi.fileName();
    return QDir(QFileInfo(wurzel_).canonicalFilePath()).relativeFilePath(QDir::cleanPath(voll));
}

bool RecordingDatentraeger::aufzeichnen(const QString& schritt, bool ordner) {
    const QMutexLocker sperre(&mutex_);
    schritte_ << schritt;
    // Only folder steps advance the counter. After 3 of them, ordnerFehlerBei(2) sets the mark to
    // 5: the fourth passes, the fifth fails, the sixth passes again. The initial mark 0 never
    // matches, as the count is at least 1 here.
    return ordner && ++ordnerZahl_ == ordnerFehler_;
}

bool RecordingDatentraeger::festschreiben(QSaveFile& datei) {
    aufzeichnen(QStringLiteral("festgeschrieben ") + relativ(datei.fileName()));
    return Datentraeger::festschreiben(datei);
}

bool RecordingDatentraeger::festschreiben(platform::Neufassung& datei) {
    aufzeichnen(QStringLiteral("festgeschrieben ") + relativ(datei.fileName()));
    return Datentraeger::festschreiben(datei);
}

bool RecordingDatentraeger::dateiSichern(const QString& pfad) {
    aufzeichnen(QStringLiteral("Datei ") + relativ(pfad));
    return Datentraeger::dateiSichern(pfad);
}

bool RecordingDatentraeger::umbenennen(const QString& von, const QString& nach) {
    aufzeichnen(QStringLiteral("umbenannt ") + relativ(von) + QStringLiteral(" -> ") + relativ(nach));
    return Datentraeger::umbenennen(von, nach);
}

bool RecordingDatentraeger::entfernen(const QString& pfad) {
    aufzeichnen(QStringLiteral("entfernt ") + relativ(pfad));
    return Datentraeger::entfernen(pfad);
}

bool RecordingDatentraeger::ordnerSichern(const QString& ordner) {
    const QString o =
        QDir(QFileInfo(wurzel_).canonicalFilePath()).relativeFilePath(QFileInfo(ordner).canonicalFilePath());
    if (aufzeichnen(QStringLiteral("Ordner ") + (o.isEmpty() ? QStringLiteral(".") : o), true))
        return false;
    return Datentraeger::ordnerSichern(ordner);
}

DatentraegerAufzeichnung::DatentraegerAufzeichnung(const QString& wurzel) {
    auto d = std::make_unique<RecordingDatentraeger>(wurzel);
    // Taken before the move, as ownership then passes to the platform.
    d_ = d.get();
    platform::setDatentraeger(std::move(d));
}

DatentraegerAufzeichnung::~DatentraegerAufzeichnung() {
    platform::setDatentraeger(nullptr);
}

} // namespace testsupport
