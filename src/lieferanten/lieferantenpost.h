#pragma once
// Writing to a supplier: the letter and the data sheet share the customer's templates and rules
// (Briefvorlage.dot, Adressdaten.rtf); the sheet turns the customer words into supplier words
// and adds the supplier's bank, payment-term and ordering-system lines.
#include "lieferanten/lieferant.h"

#include <QString>
#include <utility>
#include <vector>

namespace platform {
class RichText;
}

namespace lieferanten {

// The letter to the supplier, or to one of its contact persons when `ansprechpartner` is not
// empty; left open in Word for the user.
void BriefErstellen(const Lieferant& l, const QString& ansprechpartner);

// Placeholders and values of the sheet before the notes, in the order they are replaced.
std::vector<std::pair<QString, QString>> datenblattWerte(const Lieferant& l);
// The supplier's own lines after the notes, each its label and value. The ordering-system
// password is printed only with `mitPasswort`; else its line keeps the label alone.
std::vector<std::pair<QString, QString>> lieferantenzeilen(const Lieferant& l, bool mitPasswort);

// Fills Adressdaten.rtf with the supplier and prints it; returns the status text. A template
// that cannot be loaded, or a print job that fails, prints nothing more, and a message says so.
QString LieferantendatenDrucken(platform::RichText& text, const Lieferant& l, bool mitPasswort);

} // namespace lieferanten
