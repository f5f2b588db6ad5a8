#include "termine/ui/auftragsfenster.h"

// The order window Auftragserfassung is not part of the program yet: until it is, no order
// waits for an appointment and nothing is opened.
namespace termine::auftragsfenster {

bool slotmodus() {
    return false;
}

void slotflagsLoeschen() {}

bool wartendenSlotFuellen(const QString& auftragNr, const QString& alterSlot, const QString& neuerSlot) {
    (void)auftragNr;
    (void)alterSlot;
    (void)neuerSlot;
    return false;
}

void offeneSlotsErsetzen(const QString& auftragNr, const QString& alt, const QString& neu) {
    (void)auftragNr;
    (void)alt;
    (void)neu;
}

void auftragOeffnen(const QString& auftragNr) {
    (void)auftragNr;
}

} // namespace termine::auftragsfenster
