#pragma once
// The data sheet of a stock item: Artikeldaten.rtf filled with the fields a window shows (the
// stock centre's detail view or the stock item editor) and printed.
#include "artikel/lagerartikel.h"

#include <QString>
#include <utility>
#include <vector>

namespace platform {
class RichText;
}

namespace lager {

struct Lagerblatt {
    artikel::LagerArtikel satz; // the shown fields; ArtNr unused
    QString kat, artikelNr;     // category and number as shown
    QString status;             // the window's status text, printed at "<<Status>>"
};

// Placeholders and values in the order they are replaced, before and after the notes.
std::vector<std::pair<QString, QString>> lagerwerteVorNotizen(const Lagerblatt& b);
std::vector<std::pair<QString, QString>> lagerwerteNachNotizen(const Lagerblatt& b, bool mitEK);

// Asks whether suppliers and purchase prices are printed, fills the sheet and prints it; returns
// the status text. A template that cannot be loaded, or a print job that fails, prints nothing
// more, and a message says so.
QString LagerdatenDrucken(platform::RichText& text, const Lagerblatt& b);

} // namespace lager
