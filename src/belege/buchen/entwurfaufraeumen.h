#pragma once
// After printing: a draft kept under the number the document has just been given is offered for
// deletion, since the automatic numbering may have given that number to another matter.
#include "belege/editor/entwurf.h"
#include "common/rueckfragen.h"

#include <QString>
#include <optional>

namespace belege {

// "EF" and the number for the kinds 0, 3 and 4 (delivery notes and invoices), "AB" and the
// number for offers and credit notes.
QString entwurfsschluessel(int art, const QString& nummer);

// Asks "Entwurf löschen?" for every index line that begins with the key; true when the last
// answer was Yes (the caller deletes the draft once the lock is let go, only while it stands as
// `gefragt`). Asks nothing when the index is missing, does not hold the key, or when the key is no
// draft key (EF0150/2007). An index that exists but cannot be read is reported and left alone.
// Under the lock a question not yet answered ends it with false and `fragen.frageOffen()`.
// `gefragt` is the draft as it stood when the question was put; it is kept by the caller across
// the passes, so an answer given to one draft never deletes another saved under the key since.
bool EntwurfAufraeumen(const QString& dbPath, const QString& schluessel, common::Rueckfragen& fragen,
                       std::optional<GespeicherterEntwurf>& gefragt);

} // namespace belege
