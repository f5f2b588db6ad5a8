#pragma once
// The minimum-stock window's two printouts: the list it shows (below-minimum list or search
// result) with the sales value of the listed stock, and the data sheet of the shown position
// through Artikeldaten.rtf.
#include "articles/lagerartikel.h"
#include "common/listendruck.h"
#include "mindestbestand/unterschreitung.h"

#include <QString>
#include <utility>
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

// What the data sheet shows: the detail boxes as a stock record (ArtNr is category and number
// joined) and the position's own status text ("Status des Artikels: ..."), not whatever the
// window's status bar shows at the moment.
struct Lagerblatt {
    articles::LagerArtikel position;
    QString status;
};

// Placeholders and values in the order they are replaced: before the notes ("<<Artikeltyp>>" to
// "<<EAN>>") and after them ("<<Mengeneinheit>>" to "<<Status>>"). Without `mitEK` the nine
// supplier places print "*****".
std::vector<std::pair<QString, QString>> blattVorNotizen(const Lagerblatt& b);
std::vector<std::pair<QString, QString>> blattNachNotizen(const Lagerblatt& b, bool mitEK);

struct Blattergebnis {
    QString status;
    int zeile = -1; // where "<<Notizen>>" stood in the loaded sheet's text
};
// Asks whether suppliers and purchase prices are printed, fills the sheet in `text` and prints
// it through the printer dialog. A template that cannot be loaded prints nothing, and a message
// says so.
Blattergebnis LagerdatenDrucken(platform::RichText& text, const Lagerblatt& b);

} // namespace mindestbestand
