#pragma once
// The printed article lists of the article search: the current result list, and the whole
// article master sorted by article number or in table order.
#include "artikel/artikelstamm.h"
#include "common/listendruck.h"

#include <vector>

namespace artikel {

// The result list as the window shows it (in its order), with the sum of its net prices.
common::Liste suchergebnisListe(const std::vector<Trefferzeile>& zeilen, const QString& datum,
                                const QString& zeit);

struct Stammdruckoptionen {
    bool sortiert = true;  // by article number; otherwise in table order
    bool komplett = false; // the four description lines instead of the designation
    bool mitEK = true;     // purchase prices printed; otherwise "*****"
};
// Every article of the table, each once: sorted is a stable sort of the records by their whole
// article number (character codes), so articles of the same number stay in table order.
common::Liste artikelstammListe(const common::Table& artikel, const Stammdruckoptionen& o,
                                const QString& datum, const QString& zeit);

} // namespace artikel
