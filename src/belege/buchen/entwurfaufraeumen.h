#pragma once
// After printing: the draft the document was made from is offered for deletion, since the
// document now stands for it.
#include "belege/editor/entwurf.h"
#include "common/rueckfragen.h"

#include <QString>
#include <optional>

namespace belege {

// Asks "Entwurf löschen?" for every index line of the key of the draft the document was made
// from; true when the last answer was Yes (the caller deletes the draft once the lock is
// let go, only while it stands as `gefragt`). Asks nothing for a document made from no draft, nor
// when the index is missing, does not hold the key, or the key is no draft key (EF0150/2007); nor
// when the draft no longer stands as the document was made from it (saved anew under its key
// since: another work, perhaps another customer's). Another draft that happens to carry the
// printed number is never asked about. An index that exists but cannot be read is reported and
// left alone. Under the lock a question not yet answered ends it with false and
// `fragen.frageOffen()`. `gefragt` is the draft as it stood when the question was put; it is kept
// by the caller across the passes, so an answer given to one draft never deletes another saved
// under the key since.
bool EntwurfAufraeumen(const QString& dbPath, const std::optional<Ausgangsentwurf>& entwurf,
                       common::Rueckfragen& fragen, std::optional<GespeicherterEntwurf>& gefragt);

} // namespace belege
