/*
 * Hands out one part path per print job, then writes the finished parts to the chosen target.
 * naechsterTeil creates the temporary folder on first use and appends each path to teile_;
 * zusammenfuegen repeats every part that exists on disk kopien_ times and replaces the target.
 * Nothing clears teile_, so a later joining covers the earlier parts again.
 */
#include "platform/pdfsammlung.h"

#include "platform/shell.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

constexpr int kVereinenTimeoutMs = 120000;

QString pdfunite() {
    return shell().findProgram(QStringLiteral("pdfunite"));
}

} // namespace

// The lower bound of 1 guarantees that each written part yields an input, which eingaben.front()
// relies on.
PdfSammlung::PdfSammlung(QString ziel, int kopien) : ziel_(std::move(ziel)), kopien_(std::max(1, kopien)) {}

QString PdfSammlung::hindernis() {
    if (pdfunite().isEmpty())
        return QStringLiteral("Das Programm pdfunite (poppler-utils) ist nicht installiert: mehrere "
                              "Dokumente können nicht in eine PDF-Datei gedruckt werden.");
    return QString();
}

bool PdfSammlung::scheitern(const QString& text) {
    fehler_ = text;
    return false;
}

bool PdfSammlung::naechsterTeil(PrintChoice& wahl) {
    fehler_.clear();
    if (!ordner_) {
        ordner_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/belegwerk-pdf-XXXXXX"));
        if (!ordner_->isValid()) {
            // Dropping the invalid folder lets the next call try again.
            ordner_.reset();
            return scheitern(QStringLiteral("Arbeitsordner kann nicht angelegt werden."));
        }
    }
    // Each part in a folder of its own under the chosen file's name, which the office program's
    // "Drucke ..." shows.
    const QString unterordner = QStringLiteral("%1").arg(teile_.size() + 1, 4, 10, QLatin1Char('0'));
    // The first part goes into folder 0001, the twelfth into 0012, so equal file names do not
    // collide.
    if (!QDir(ordner_->path()).mkpath(unterordner))
        return scheitern(QStringLiteral("Arbeitsordner kann nicht angelegt werden."));
    const QString teil = ordner_->filePath(unterordner + QLatin1Char('/') + QFileInfo(ziel_).fileName());
    // A file at this path must mean that the job wrote it, since geschriebeneTeile tests only for
    // existence.
    QFile::remove(teil);
    teile_ << teil;
    wahl.pdfFile = teil;
    wahl.printer.clear();
    // Copies are made when joining; leaving the count here would multiply them.
    wahl.copies = 1;
    return true;
}

QStringList PdfSammlung::geschriebeneTeile() const {
    QStringList out;
    for (const QString& t : teile_)
        if (QFileInfo(t).isFile())
            out << t;
    return out;
}

bool PdfSammlung::zusammenfuegen() {
    fehler_.clear();
    const QStringList teile = geschriebeneTeile();
    if (teile.isEmpty())
        return true;
    QStringList eingaben;
    // Parts A and B with two copies give A A B B.
    for (const QString& t : teile)
        for (int k = 0; k < kopien_; ++k)
            eingaben << t;
    // A single input needs no pdfunite and is copied directly.
    QString quelle = eingaben.front();
    if (eingaben.size() > 1) {
        const QString programm = pdfunite();
        if (programm.isEmpty())
            return scheitern(hindernis());
        quelle = ordner_->filePath(QStringLiteral("Gesamt.pdf"));
        QFile::remove(quelle);
        const ProgramResult r = shell().run(programm, eingaben + QStringList{quelle}, kVereinenTimeoutMs);
        if (!r.started || !r.finished || r.exitCode != 0 || !QFileInfo(quelle).isFile())
            return scheitern(QStringLiteral("Die PDF-Dateien konnten nicht zusammengefügt werden: %1")
                                 .arg(QString::fromLocal8Bit(r.output).trimmed()));
    }
    // Replaced atomically: the chosen file is the old one or the whole new one.
    QByteArray bytes;
    const bool geschrieben = readBinaryFile(quelle, bytes) && writeBinaryFile(ziel_, bytes);
    // Only the joined file is removed; a single input is the part itself, which a later call still
    // needs.
    if (eingaben.size() > 1)
        QFile::remove(quelle);
    if (!geschrieben)
        return scheitern(QStringLiteral("PDF-Datei kann nicht geschrieben werden: %1").arg(ziel_));
    return true;
}

} // namespace platform
