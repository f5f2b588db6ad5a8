#pragma once
// After printing: the document is entered in the open-documents table offeneBelegedb.dbf (an
// offer only after a question), an open invoice takes over a changed amount when the user
// agrees, and the documents it was made from leave the open documents for the done-documents
// list erledigteBelegedb.dbf.
#include "belege/buchen/buchungsbeleg.h"
#include "belege/erledigtebelege.h"
#include "belege/offenebelege.h"
#include "common/records.h"
#include "common/rueckfragen.h"

#include <QString>
#include <optional>

namespace belege {

// The open-documents line of the document as the editor shows it (fields 1 to 18; for an
// invoice field 19, the balance, holds the amount once more). A credit note's amount gets one
// minus sign in front.
OBDatensatz obEintrag(const Buchungsbeleg& beleg, const QString& kennung, const QString& nummer);

// The amount of a credit note as stored: negative, with exactly one sign; zero stays unsigned.
QString gutschriftBetrag(const QString& betrag);

// The open-documents steps for the kind now shown, then the documents named in OBkill (which
// is emptied), planned in memory with the questions they ask through `fragen` (under the lock a
// question not yet answered leaves the plan unfinished, `fragen.frageOffen()`): the tables to
// write, each only when it changed, for the caller to write in one run with the posting's other
// tables. Files in
// `dbPath`; a missing file counts as empty and is created by that write. When one of the two
// files exists but cannot be read, nothing is planned, no question asked and `unlesbar` says
// which (the posting then writes nothing and stays due); OBkill then keeps its keys.
struct OffeneBelegePlan {
    std::optional<common::Table> ob;
    std::optional<ErledigteBelege> erledigt;
    QString unlesbar;
};
OffeneBelegePlan OffeneBelegePlanen(const QString& dbPath, Buchungsbeleg& beleg, common::Rueckfragen& fragen);

} // namespace belege
