#pragma once
// Hands a supplier from the supplier windows to the windows that wait for one: the waiting
// supplier slots of the article editor (Artikelanlegen::LieferantUebernehmen) and the order
// window, directly (common::AdresseAnAuftrag) or, with contact persons, through the picker.
#include "common/ui/dienst.h"
#include "lieferanten/lieferant.h"

namespace lieferanten {

enum class Quelle { Suche, Editor };

// The article editor's slots stop waiting (the supplier windows closed without a hand-over).
void ArtikelslotsFreigeben();

// Serves the window `fuer` the search or editor was opened for (when it waits, and only while it
// shows the task it showed then; else a notice says so); none named, the waiting article slots
// and the order window where it holds a new order (common::nimmt), never a stored one. Then
// closes the search window (and, from the editor, the editor first). Returns whether a window was
// served; when none was nothing is changed.
bool LieferantUebernehmen(const Lieferant& l, Quelle quelle, const common::Dienst& fuer);

} // namespace lieferanten
