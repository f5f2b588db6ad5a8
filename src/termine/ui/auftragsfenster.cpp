/*
 * Passes requests of the appointment windows on to the order window Auftragserfassung; apart from
 * auftragOeffnen, which calls a static function, each first asks whether that window is loaded and
 * otherwise does nothing or returns false.
 */
#include "termine/ui/auftragsfenster.h"

#include "auftraege/ui/auftragserfassung.h"
#include "platform/widgets/forms.h"

namespace termine::auftragsfenster {

bool slotmodus() {
    if (!forms::isLoaded<Auftragserfassung>())
        return false;
    const auto& a = forms::get<Auftragserfassung>();
    return a.Termin1set || a.Termin2set || a.Termin3set;
}

void slotflagsLoeschen() {
    if (!forms::isLoaded<Auftragserfassung>())
        return;
    auto& a = forms::get<Auftragserfassung>();
    a.Termin1set = a.Termin2set = a.Termin3set = false;
}

// The loaded test short-circuits the call. False lets the dialog's save go on along its ordinary
// path, while true makes it close the calendar too.
bool wartendenSlotFuellen(const QString& auftragNr, const QString& alterSlot, const QString& neuerSlot) {
    return forms::isLoaded<Auftragserfassung>() &&
           forms::get<Auftragserfassung>().SlotUebernehmen(auftragNr, alterSlot, neuerSlot);
}

void offeneSlotsErsetzen(const QString& auftragNr, const QString& alt, const QString& neu) {
    if (forms::isLoaded<Auftragserfassung>())
        forms::get<Auftragserfassung>().SlotErsetzen(auftragNr, alt, neu);
}

void auftragOeffnen(const QString& auftragNr) {
    Auftragserfassung::AuftragOeffnen(auftragNr);
}

} // namespace termine::auftragsfenster
