#pragma once
// The appointment windows' side of the order window Auftragserfassung: its slot flags, the slot
// boxes an appointment save fills or replaces, and opening a stored order.
#include <QString>

namespace termine::auftragsfenster {

// One of the order window's slot flags (Termin1set .. Termin3set) is set.
bool slotmodus();
// Clears all three slot flags.
void slotflagsLoeschen();
// The waiting order window of the order `auftragNr`: the first slot whose flag is set and whose
// box is empty or holds `alterSlot` takes `neuerSlot`, its flag is cleared and the order is
// saved; a "temporäre Bearbeitung" marker is emptied. False when no slot qualifies.
bool wartendenSlotFuellen(const QString& auftragNr, const QString& alterSlot, const QString& neuerSlot);
// An open order window showing `auftragNr`: each slot box holding `alt` shows `neu` (empty: the
// slot is freed). The window is not saved.
void offeneSlotsErsetzen(const QString& auftragNr, const QString& alt, const QString& neu);
// Opens the stored order `auftragNr` in the order window.
void auftragOeffnen(const QString& auftragNr);

} // namespace termine::auftragsfenster
