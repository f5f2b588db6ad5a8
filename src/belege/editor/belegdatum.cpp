#include "belege/editor/belegdatum.h"

#include "common/gdate.h"

namespace belege {

std::optional<QString> belegdatumFehler(const QString& datum) {
    if (!common::isGermanDate(datum))
        return QStringLiteral("ungültiges Belegdatum erkannt!\nBitte Belegdatum korrigieren!");
    // Ten characters with a blank at an end are a shorter date: the blank would be stored with it
    // and the number would take its year from the wrong four characters.
    if (datum.size() != 10 || datum.trimmed() != datum)
        return QStringLiteral("Datum weist falsches Format auf!\n wie folgt ändern:\nBsp. 29.06.2007");
    return std::nullopt;
}

} // namespace belege
