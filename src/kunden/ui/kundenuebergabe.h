#pragma once
// Hands a customer from the customer windows to the windows that wait for one: the order window
// and the document editor. Each receiving window fills its own controls
// (ABRGForm::KundeUebernehmen).
#include "common/ui/dienst.h"
#include "kunden/kundendb.h"

namespace kunden {

class KundenMaske;

enum class Quelle { Suche, Editor };

// The order window waits while its AuftragserfassungNeu is set.
bool AuftragWartet();
// The document editor waits while its ABRGFormneu is set.
bool BelegWartet();

// The customer's address block into the waiting order window (common::AdresseAnAuftrag), with
// the contact person chosen (empty: none).
void AnAuftragUebergeben(const Kunde& k, const QString& ansprechpartner);

// The hand-over from the search window or the editor: customers with contact persons go through
// the picker. `fuer` is the window the search or editor was opened for: it alone is served (when
// it waits), and only while it shows the task it showed then (else a notice says so); none
// named, every waiting window holding a new document or order is (common::nimmt), never a stored
// one; a waiting editor whose document is at work or closed for changes takes none and says why
// (ABRGForm::uebergabeFrei). Returns whether a window was served. The search window is closed in any case,
// the editor (and the search window) only when a window was served.
bool KundeUebernehmen(KundenMaske& quelle, Quelle art, const common::Dienst& fuer);

} // namespace kunden
