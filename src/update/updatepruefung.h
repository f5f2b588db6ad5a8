#pragma once
// The update check, manual and automatic, as plain steps: they fetch and compare; the control
// centre shows what they found (a notice, or the update window).
#include "update/versionsdatei.h"

#include <QDate>

namespace update {

enum class Pruefergebnis {
    NichtFaellig, // automatic check only: the last one is less than seven days old
    Fehler,       // the version file could not be fetched
    KeineVersion, // fetched, but without a "Version" that reads as a version
    Aktuell,      // the server's version is the one running
    Neuer,        // the server offers a newer version
    Aelter,       // the server's version is older than the one running
};

struct Pruefung {
    Pruefergebnis ergebnis = Pruefergebnis::Fehler;
    Versionsinfo info;   // what the version file says (empty unless fetched)
    QString installiert; // the running version, "2.6.2"
};

// Compares a fetched version file with the running version.
Pruefung versionPruefen(const QString& versionsdatei);

// The manual check: fetches the version file and compares. Writes nothing.
Pruefung manuellePruefung();

// The automatic check at start (the caller asks only while the switch is on): when it is due,
// fetches the version file; after a successful fetch UpdateCheck.txt gets today's LastCheck,
// whatever the file says. A failed fetch writes nothing, so the next start tries again.
Pruefung automatischePruefung(const QDate& heute);

// The notices of the manual check.
QString pruefungsfehlerText();
QString aktuellText();

} // namespace update
