#pragma once
// The open documents of one customer, as the customer's detail view lists and sums them.
#include "belege/offenebelege.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace kunden {

struct OffenerKundenbeleg {
    QString beleg;     // kind word, one blank and the document number ("Rechnung 0150/2026")
    QString datum;     // field 3 as stored
    QString betrag;    // field 18 as stored
    QString bezahlt;   // field 20 as stored
    QString rest;      // field 19 as stored
    QString mahndatum; // the latest dunning date, filled in order 59, 60, 61
};

struct Kundenbelege {
    std::vector<OffenerKundenbeleg> zeilen; // in table order (newest first)
    // Sums as amount texts ("0,00" when there is none of a kind): invoices sum their remaining
    // amount, the others their gross amount (credit notes are stored negative).
    QString rechnungen, lieferscheine, angebote, gutschriften;
};

// "Rechnung", "Lieferschein", "Angebot", "Gutschrift" for RG, LS, AB, GS; an unknown code
// stands for itself.
QString belegartWort(const QString& code);

// The lines of offeneBelegedb.dbf whose field 4 equals the customer number exactly.
Kundenbelege offeneBelegeDesKunden(const QStringList& lines, const QString& kdnr);
// The same over lines looked at in place.
Kundenbelege offeneBelegeDesKunden(const QList<QStringView>& lines, const QString& kdnr);

// The latest dunning date: the first alone, the second after the first, the third after both;
// empty in every other case.
QString letztesMahndatum(const belege::OBDatensatz& beleg);

} // namespace kunden
