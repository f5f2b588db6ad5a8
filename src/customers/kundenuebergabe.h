#pragma once
// Hands a customer from the customer windows to every window that waits for one: the order
// window and the document editor.
#include "customers/kundendb.h"

namespace customers {

class KundenMaske;

enum class Quelle { Suche, Editor };

// The order window waits while its AuftragserfassungNeu is set.
bool AuftragWartet();
// The document editor waits while its ABRGFormneu is set.
bool BelegWartet();

// Writes the address, the contact person and the telephone data into the order window, shows it
// and puts the focus on its order kind.
void AnAuftragUebergeben(const Kunde& k, const QString& ansprechpartner);
// Writes the address and the contact person into the document editor, shows it and puts the
// focus on "Unsere Zeichen" (or the stock number of the first row).
void AnBelegUebergeben(const Kunde& k, const QString& ansprechpartner, bool fokusErsteZeile);

// The hand-over from the search window or the editor: customers with contact persons go through
// the picker. Returns whether a window waited. The search window is closed in any case, the
// editor (and the search window) only when a window waited.
bool KundeUebernehmen(KundenMaske& quelle, Quelle art);

} // namespace customers
