#include "belege/editor/belegdatum.h"

#include "common/gdate.h"

namespace belege {

std::optional<QString> belegdatumFehler(const QString& datum) {
    if (!common::isGermanDate(datum))
        return QStringLiteral("ungültiges Belegdatum erkannt!\nBitte Belegdatum korrigieren!");
    if (datum.size() != 10)
        return QStringLiteral("Datum weist falsches Format auf!\n wie folgt ändern:\nBsp. 29.06.2007");
    return std::nullopt;
}

} // namespace belege
