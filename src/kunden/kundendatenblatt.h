#pragma once
// The customer data sheet: Adressdaten.rtf filled with one customer and printed.
#include "kunden/kundendb.h"

#include <QString>
#include <utility>
#include <vector>

namespace platform {
class RichText;
}

namespace kunden {

inline const QString kAdressdatenVorlage = QStringLiteral("Adressdaten.rtf");

// Placeholders and values in the order they are replaced, "<<Kundeninformationen>>" to
// "<<Erfassdatum>>" (the notes and the supplier placeholders come after).
std::vector<std::pair<QString, QString>> datenblattWerte(const Kunde& k);
// The placeholders that only the supplier sheet of the shared template fills.
const QStringList& lieferantenPlatzhalter();

// Fills the document from the template and prints it; returns the status text. A template that
// cannot be loaded, or a print job that fails, prints nothing more, and a message says so.
QString KundendatenDrucken(platform::RichText& text, const Kunde& k);

} // namespace kunden
