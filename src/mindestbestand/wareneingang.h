#pragma once
// Goods receipt from the minimum-stock window: which receipt a row's article takes and the prices
// the receipt dialog proposes.
#include "artikel/artikel.h"
#include "artikel/lagerartikel.h"

#include <QString>
#include <QStringList>

namespace mindestbestand {

struct Eingangsfall {
    enum class Art {
        Keiner, // the article is gone, is neither kind, or the quantity position is gone
        Einzel, // a new piece of a single-item article
        Menge,  // more of the chosen quantity position
    };
    Art art = Art::Keiner;
    artikel::Artikel artikel;       // the row's article (Einzel)
    artikel::LagerArtikel position; // the chosen position (Menge)
    QStringList ekVorschlaege;      // the purchase prices proposed, empty ones left out
};

// The receipt for a row: the article whose number equals `artNr` decides the kind (its first
// line in the article table); a single-item article proposes its own three purchase prices, a
// quantity article the position `lagerNr` (its first line) with the prices the window shows for
// it (`fensterEK`: its boxes EK1 to EK3).
Eingangsfall eingangsfallFinden(const QString& ordner, const QString& lagerNr, const QString& artNr,
                                const QStringList& fensterEK);

// The position with the received quantity added to its stock and the purchase price of this
// receipt (lager::mengeInPosition), an empty stock counting as 0. The new piece of a single-item
// receipt is lager::einzelstueck.
artikel::LagerArtikel mehrMenge(artikel::LagerArtikel position, const QString& menge, const QString& aktEK);

} // namespace mindestbestand
