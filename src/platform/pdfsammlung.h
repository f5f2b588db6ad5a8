#pragma once
// Several print jobs into the one PDF file a person chose once (the letters of a mail merge): each
// job writes a part of its own in a private working folder, and `zusammenfuegen` joins the parts
// written so far, in order, into the chosen file with pdfunite (poppler-utils), replacing it whole.
#include "platform/dialogs.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace platform {

class PdfSammlung {
public:
    // `kopien`: how often each part stands in the file, one after the other (at least once).
    PdfSammlung(QString ziel, int kopien);

    // Why more than one part cannot be joined here (pdfunite missing); empty when they can.
    static QString hindernis();

    // The choice of the next job: one copy into a new part file. False (with `fehler`) when no
    // working folder can be made.
    bool naechsterTeil(PrintChoice& wahl);
    // The parts handed out whose file was written, in order.
    QStringList geschriebeneTeile() const;
    // Writes the parts written so far into the chosen file: one part of one copy as it is, more
    // joined by pdfunite. True when the file holds them, also when there is nothing to write
    // (the file is then left as it was); false with `fehler` otherwise, the file as it was.
    bool zusammenfuegen();

    const QString& ziel() const { return ziel_; }
    QString fehler() const { return fehler_; }

private:
    bool scheitern(const QString& text);

    QString ziel_;
    int kopien_;
    std::unique_ptr<QTemporaryDir> ordner_;
    QStringList teile_; // every part file handed out
    QString fehler_;
};

} // namespace platform
