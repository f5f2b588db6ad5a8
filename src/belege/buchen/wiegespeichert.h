#pragma once
// The first check of every posting's locked step: the document it books is still stored as the
// save-and-print run stored it. A backup put back, or another workstation's change, while the
// pages were printed leaves nothing to book against: no open item, no stock issue, no done mark.
#include "belege/buchen/buchungsbeleg.h"

#include <QString>
#include <optional>

namespace belege {

// Why a posting does not book now. `unlesbar`: the table could not be read (a share's hiccup, a
// scanner holding the file), so nothing can be told yet and the posting stays due; else the
// document is gone from its table or stored otherwise, and nothing is ever to be booked for it.
struct Abweichung {
    QString grund;
    bool unlesbar = false;
};

// None when the document's table (of its kind: invoice, delivery note, offer, credit note) holds
// `beleg.gespeichert` as the newest line of the document's number; else the German reason, naming
// the document and its customer, why it is not booked (for a document gone or stored otherwise
// also that the printed paper's number is void). A document handed over without a stored line is
// not compared.
std::optional<Abweichung> nichtWieGespeichert(const QString& dbPath, const Buchungsbeleg& beleg);

} // namespace belege
