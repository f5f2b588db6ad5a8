#pragma once
// Goods receipt from the minimum-stock window: which receipt a row's article takes, the prices
// the receipt dialog proposes, and the stock record the stock item editor is filled with.
#include "articles/artikel.h"
#include "articles/lagerartikel.h"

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
    articles::Artikel artikel;       // the row's article (Einzel)
    articles::LagerArtikel position; // the chosen position (Menge)
    QStringList ekVorschlaege;       // the purchase prices proposed, empty ones left out
};

// The receipt for a row: the article whose number equals `artNr` decides the kind (its first
// line in the article table); a single-item article proposes its own three purchase prices, a
// quantity article the position `lagerNr` (its first line) with the prices the window shows for
// it (`fensterEK`: its boxes EK1 to EK3).
Eingangsfall eingangsfallFinden(const QString& ordner, const QString& lagerNr, const QString& artNr,
                                const QStringList& fensterEK);

// What the single-item dialog returns.
struct Stueckangaben {
    QString SerNr, IMEINr, EAN, aktEK;
};
// The new piece: built from the article (with its second-VAT-rate flag), stock 1, place and bin
// empty, minimum and target quantity of the article's last position in the stock table (empty
// when it has none), serial, IMEI, EAN and price from the dialog. Its stock number stays empty:
// the editor's save gives the next one.
articles::LagerArtikel neuesStueck(const QString& ordner, const articles::Artikel& artikel,
                                   const Stueckangaben& angaben);

// The position with the received quantity added to its stock (an empty stock counts as 0; a
// stock that is no number stays as it is) and the purchase price of this receipt.
articles::LagerArtikel mehrMenge(articles::LagerArtikel position, const QString& menge, const QString& aktEK);

} // namespace mindestbestand
