#pragma once
// Resetting the document editor: a new document, or only its positions emptied.
#include <QString>
#include <optional>

class ABRGForm;

// What the settings give a new document of the kind `art` (invoice, offer, credit note) in
// "Zahlungsweise", "Text1" and "Text2"; none for another kind.
struct Belegtexte {
    QString zahlungsweise, text1, text2;
};
std::optional<Belegtexte> BelegtexteDerArt(int art);

// Header and address block with their hints, number and date of a new document, the kind
// "Lieferschein / Rechnung" with its texts, the VAT captions, empty totals and flags; then the
// settings are read again. Rows, net/gross choice and row count stay.
void BelegformNeu();

// The header shows what BelegformNeu writes into it (its hints, the empty boxes, the new
// document's date, and the payment terms and texts the settings give its kind): nothing typed,
// nothing handed over.
bool KopfWieNeu(const ABRGForm& f);

// After an address came into the header (a hand-over, a document taken up): a box holding a hint
// of any window shows the editor's own hint there, as a new document does, and a customer-number
// text that names no number ("KDNr") leaves the number box empty. A hint never goes on as a value.
void FremdeHinweiseErsetzen(ABRGForm& f);

// Empties every position row (texts and second-rate flags) and the four totals.
void PositionenLeeren();
