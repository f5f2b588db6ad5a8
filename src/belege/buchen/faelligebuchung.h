#pragma once
// A posting recorded as due. The save-and-print run writes its line into the table
// faelligeBuchungendb.dbf in the same run that stores the document, and the posting removes it
// in the same run that books it: whatever happens in between (the pages printed, a question
// left open, the program killed), the stored document's posting is never lost. The line holds
// all that the posting needs, so that another installation posts it exactly as the one that
// printed it would, and names that program's sign of life (common::Lebenszeichen): while it
// lives the posting is its own; once it is gone, whoever takes the data folder's lock next posts
// it (BelegNachbuchen's faelligeBuchungenNachholen), the restart of the same installation too.
#include "belege/buchen/buchungsbeleg.h"
#include "common/lebenszeichen.h"
#include "common/records.h"

#include <QString>
#include <memory>
#include <optional>

namespace belege {

// The due line of this program's posting: its key, and its sign of life, made once the line is
// written (the lock still held, so no other installation sees the line before it) and held until
// the posting. A line whose sign of life is missing counts as left behind.
struct Vormerkung {
    QString kennung;
    std::unique_ptr<common::Lebenszeichen> leben;

    // From here on the posting is left to whoever takes the lock next.
    void freigeben() {
        if (leben)
            leben->freigeben();
    }
};

// A new key, its sign of life not made yet.
std::shared_ptr<Vormerkung> vormerkungAnlegen();
// Makes the sign of life in `dbPath`; false when the file cannot be made there.
bool lebenszeichenSetzen(const QString& dbPath, Vormerkung& v);
// The sign of life's file name of a key.
QString lebenszeichenName(const QString& kennung);

// One due posting as its line holds it: the key, the day it was recorded (the stock issue's
// date) and the document with what only the posting reads.
struct FaelligeBuchung {
    QString kennung;
    QString datum;
    Buchungsbeleg beleg;
};

// The line: key, date, kind, kind at the start, numbers, address and totals as the open
// documents take them, OBkill, then the stock rows (their count, then row number, stock number
// and quantity of each) and OBAngebotsartikel (its count of pieces between the separators, then
// the pieces). Empty, with the refused field in `fehler`, when a value cannot be stored.
QString faelligeZeile(const FaelligeBuchung& f, QString* fehler);
// Nothing for a line that is not one of this layout.
std::optional<FaelligeBuchung> faelligeBuchungLesen(const QString& zeile);

// Adds the line of `f` to the table read under the lock; false with the notice in `fehler`.
bool vormerken(common::Table& tabelle, const FaelligeBuchung& f, QString* fehler);
// Removes the line of `kennung`; false when the table holds none.
bool austragen(common::Table& tabelle, const QString& kennung);

// The run that stored the document ended before its posting (the print cancelled): the due line
// goes, without a posting, in a locked step, and its sign of life with it. False with the lock's
// notice when it could not (the sign of life then still held).
bool vormerkungVerwerfen(const QString& dbPath, Vormerkung& v, QString* fehler = nullptr);

// The lock's refusal says that nothing was stored; once the run stored the document that is not
// so: the refusal without that sentence, for the notices after it.
QString ohneNichtsGespeichert(QString sperrfehler);

// Where the due line of a stopped print cannot be dropped (the lock refused, its wait cancelled),
// the stop leaves this mark beside it, without the lock, before its sign of life is let go:
// whoever books the line then drops it and books nothing. False when it cannot be made.
QString druckStoppName(const QString& kennung);
bool druckStoppMarkieren(const QString& dbPath, const QString& kennung);
// Whether the print of the due posting `kennung` stopped (its mark is there).
bool druckGestoppt(const QString& dbPath, const QString& kennung);

} // namespace belege
