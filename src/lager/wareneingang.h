#pragma once
// What a goods receipt puts into the stock item editor: the stock record built from the master
// article or from the existing position, with the values of the receipt dialog. Nothing here
// writes a table; the editor's save does.
#include "artikel/artikel.h"
#include "artikel/lagerartikel.h"
#include "lager/lesetabelle.h"

#include <QString>
#include <optional>

namespace lager {

// What the single-item dialog gives.
struct Einzeldaten {
    QString ean, serNr, imeiNr;
    QString ek; // the chosen or typed purchase price, as it stands
};

// The minimum and target quantity a new single item takes over: those of the last line whose
// article number (field 2) is `artNr`; empty without such a line.
struct Mengen {
    QString mindest, soll;
};
Mengen mengenDesArtikels(const Lesetabelle& lager, const QString& artNr);

// A single item of the article: no stock number yet, quantity 1, codes and price from the
// dialog, descriptions, units, suppliers, prices, notes and the VAT flag from the article.
artikel::LagerArtikel einzelstueck(const artikel::Artikel& a, const Einzeldaten& d, const Mengen& m);

// The first position of a quantity article: no stock number yet, the received quantity as typed.
artikel::LagerArtikel ersteMenge(const artikel::Artikel& a, const QString& stueck, const QString& ek);

// Stored quantity plus received quantity, both German numbers (5 and 3 give 8, 2,5 and 1 give
// 3,5); none when either is no number.
std::optional<QString> bestandPlus(const QString& bestand, const QString& stueck);

// A quantity received into the existing position: its own fields, the raised quantity (left as
// stored when it cannot be added) and the new purchase price.
artikel::LagerArtikel mengeInPosition(const artikel::LagerArtikel& p, const QString& stueck,
                                      const QString& ek);

} // namespace lager
