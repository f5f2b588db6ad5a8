/*
 * Turns rows of the day list back into appointments, using the row texts alone.
 * schluesselAusAuswahl() reads the key of the selected run, and listenklick() finds the rows that
 * belong to a clicked one; both depend on the text forms that tagesansicht() writes.
 */
#include "termine/auswahl.h"

namespace termine {

Auswahlschluessel schluesselAusAuswahl(const std::vector<Listenzeile>& zeilen) {
    Auswahlschluessel k;
    bool imLauf = false;
    for (size_t i = 0; i < zeilen.size(); ++i) {
        const Listenzeile& z = zeilen[i];
        if (z.gewaehlt && !imLauf) {
            k.beginn = z.beginn.left(5);
            k.betreff = z.beschreibung;
            k.auftragNr = z.auftragNr;
            imLauf = true;
        }
        if (!z.gewaehlt && imLauf) {
            // The row before exists, because a run can only be open after an earlier selected row.
            // "- 09:00" gives "09:00".
            k.ende = zeilen[i - 1].ende.right(5);
            imLauf = false;
        }
    }
    // A run that reaches the last row ends with the list.
    if (imLauf)
        k.ende = zeilen.back().ende.right(5);
    return k;
}

namespace {
bool leerOderBlank(const QString& s) {
    return s.isEmpty() || s == QLatin1String(" ");
}
} // namespace

Klick listenklick(const std::vector<Listenzeile>& zeilen, int geklickt, bool slotmodus,
                  const QString& auftragsnummer) {
    Klick k;
    if (geklickt < 0 || geklickt >= int(zeilen.size()) || zeilen[size_t(geklickt)].beschreibung.isEmpty())
        return k;
    int f = geklickt;
    // Only an appointment's first row has a begin and only its last a real end. For 08:00 to
    // 09:00, a click on row 34 goes up to 32 and then down to 35.
    while (leerOderBlank(zeilen[size_t(f)].beginn) && f > 0)
        --f;
    const Listenzeile& erste = zeilen[size_t(f)];
    k.beginn = erste.beginn.left(5);
    if (erste.auftragNr.isEmpty()) {
        k.auftragBearbeiten = false;
    } else if (!slotmodus) {
        k.auftragBearbeiten = true;
    } else {
        k.auftragBearbeiten = false;
        k.terminBearbeiten = erste.auftragNr == auftragsnummer;
    }
    int l = f;
    while (leerOderBlank(zeilen[size_t(l)].ende) && l < int(zeilen.size()) - 1)
        ++l;
    k.erste = f;
    k.letzte = l;
    return k;
}

} // namespace termine
