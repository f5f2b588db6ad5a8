/*
 * Checks the boxes in the order given and returns at the first one refused, so one call yields at
 * most one notice.
 */
#include "common/zahlfelder.h"

#include "common/amount.h"

namespace common {

Zahlbefund zahlenPruefen(std::initializer_list<Zahlfeld> felder) {
    for (const Zahlfeld& f : felder) {
        const bool leer = f.text.trimmed().isEmpty();
        if (leer && f.leerErlaubt)
            continue;
        if (!leer && isNumeric(f.text))
            continue;
        Zahlbefund b;
        // ok() looks at this name alone, so each field handed in needs a non-empty one.
        b.feld = f.feld;
        b.meldung = leer ? QStringLiteral("Im Feld „%1“ steht keine Zahl.\n").arg(f.beschriftung)
                         : QStringLiteral("Im Feld „%1“ steht „%2“: das ist keine Zahl.\n")
                               .arg(f.beschriftung, f.text);
        b.meldung += QStringLiteral("Bitte eine Zahl mit Komma als Dezimalzeichen eingeben (z. B. 1,5).");
        return b;
    }
    return {};
}

} // namespace common
