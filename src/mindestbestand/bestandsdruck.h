#pragma once
// The minimum-stock window's two printouts: the list it shows (below-minimum list or search
// result) with the sales value of the listed stock, and the data sheet of the shown position
// through Artikeldaten.rtf.
#include "common/listendruck.h"
#include "lager/lagerdatenblatt.h"
#include "mindestbestand/unterschreitung.h"

#include <QString>
#include <vector>

namespace platform {
class RichText;
}

namespace mindestbestand {

inline const QString kListentitel = QStringLiteral("POSITIONEN die die Mindestmenge unterschritten haben");

// The list as it is printed, rows in the order given. The total is the sum of VK times stock over
// the rows whose two texts are both numbers, exact, rounded to two places (halves to even).
common::Liste unterschreitungsDruck(const std::vector<Bestandszeile>& zeilen, const QString& datum,
                                    const QString& zeit);
// That total as printed ("37,50"; "0,00" when no row counts).
QString verkaufswert(const std::vector<Bestandszeile>& zeilen);

struct Blattergebnis {
    QString status;
    int zeile = -1; // where "<<Notizen>>" stood in the loaded sheet's text
};
// The stock data sheet (the values of lager/lagerdatenblatt.h): asks whether suppliers and
// purchase prices are printed, fills the sheet in `text` and prints it through the printer
// dialog. `b.status` is the shown position's own status ("Status des Artikels: ..."), not whatever
// the window's status bar shows. A template that cannot be loaded, or a print job that fails,
// prints nothing more, and a message says so.
Blattergebnis LagerdatenDrucken(platform::RichText& text, const lager::Lagerblatt& b);

} // namespace mindestbestand
