#pragma once
// The save-and-print run behind "Speichern + Drucken": the offer question, the printer dialog,
// the stores of the four kinds, the print sections, and at its end the posting.
#include "belege/speichern/editorstand.h"

#include <QString>

namespace belege {

enum class Laufende {
    Abgebrochen, // ended early: nothing is to be posted
    Nachbuchen,  // every stage ran: the posting follows
    // The lock was taken over by another workstation after the run had recorded its tables (its
    // journal): that one completed the run, or the next one to take the lock completes it, and
    // books the due line. Stored under the numbers in the editor's state, nothing printed, nothing
    // to post here: the editor shows the document as stored, its print a reprint.
    AnderswoAbgeschlossen,
};

// The print choice the run works with, decided by the kind in the editor: the dialog's answer
// for a new document ("1".."3") or a stored delivery note ("3"); "2" for a stored invoice; none
// for offers and credit notes, whatever an earlier use of the dialog left behind.
QString druckwahlFuerArt(int art, const QString& dialogwahl);

// The status line of a document not computed, stored or printed for want of a VAT rate.
inline const QString kKeinSteuersatz =
    QStringLiteral("Nichts berechnet oder gespeichert: kein gültiger Mehrwertsteuersatz eingestellt");

// `BelegSpeichernDrucken`. Stores and prints nothing while Belegwerk_Ctrl::Satzbefund finds a rate
// missing or none (the status says so). Works on `e` and leaves in it what the editor is to show. Every table
// the run writes is read, numbered and checked, together with the pages' folder, file names and
// templates, before the first one is written.
Laufende BelegSpeichernDrucken(Editorstand& e);

} // namespace belege
