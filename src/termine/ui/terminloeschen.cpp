/*
 * Removes the appointment's record first, then clears what refers to it: the order's slot, stored
 * and in an open order window, and the day's bold mark in the hub and in a loaded calendar. If the
 * record cannot be removed, nothing else is touched.
 */
#include "termine/ui/terminloeschen.h"

#include "common/belegwerk_ctrl.h"
#include "common/gdate.h"
#include "platform/dialogs.h"
#include "termine/terminbestand.h"
#include "termine/terminschritte.h"
#include "termine/ui/auftragsfenster.h"
#include "termine/ui/terminkalender.h"

namespace termine {

bool TerminLoeschen(const QString& datum, const QString& beginn, const QString& ende, bool ersetzt) {
    if (datum.isEmpty() || beginn.isEmpty() || ende.isEmpty()) {
        platform::MsgBox(QStringLiteral("Ein Fehler ist aufgetreten! Kann Termin nicht löschen!"));
        return false;
    }
    const Terminschluessel k{datum, beginn, ende};
    const Entfernen e = terminEntfernen(Belegwerk_Ctrl::DBPath, k);
    if (!e.ok) {
        platform::MsgBox(e.fehler);
        return false;
    }

    // The dialog that replaces the appointment writes the order's new slot text itself.
    if (!ersetzt && !e.auftragNr.isEmpty()) {
        const QString slot = slottext(k);
        // The removal reports which order held the appointment. A failure here is shown but does
        // not end the work, since the record is already gone.
        const Slotaenderung s = auftragsslotsErsetzen(Belegwerk_Ctrl::DBPath, e.auftragNr, slot, QString());
        if (!s.ok)
            platform::MsgBox(s.fehler);
        auftragsfenster::offeneSlotsErsetzen(e.auftragNr, slot, QString());
    }

    const QDate tag = common::parseGermanDate(datum).value_or(QDate());
    HubTagNichtFett(tag);
    HubTermineNeu();
    if (forms::isLoaded<Terminkalender>()) {
        auto& kal = forms::get<Terminkalender>();
        // The mark goes first: Termin_Check then makes the day bold again if other appointments
        // remain on it.
        kal.setDayBold(tag, false);
        kal.Termin_Check();
    }

    if (!ersetzt)
        platform::MsgBox(QStringLiteral("Termin am ") + datum + QStringLiteral(", ") + beginn +
                         QStringLiteral(" - ") + ende + QStringLiteral(" wurde ordnungsgemäß gelöscht"));
    return true;
}

} // namespace termine
