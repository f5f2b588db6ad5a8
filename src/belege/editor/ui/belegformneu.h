#pragma once
// Resetting the document editor: a new document, or only its positions emptied.

class ABRGForm;

// Header and address block with their hints, number and date of a new document, the kind
// "Lieferschein / Rechnung" with its texts, the VAT captions, empty totals and flags; then the
// settings are read again. Rows, net/gross choice and row count stay.
void BelegformNeu();

// The header shows what BelegformNeu writes into it (its hints, the empty boxes): nothing typed,
// nothing handed over.
bool KopfWieNeu(const ABRGForm& f);

// Empties every position row (texts and second-rate flags) and the four totals.
void PositionenLeeren();
