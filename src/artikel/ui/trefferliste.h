#pragma once
// The list of found master articles that the article search and the stock centre show, named
// "Suchergebnis": "KAT | ArtikelNr", "Bezeichnung", "Hersteller", "VK (Netto)".
#include "artikel/artikelstamm.h"
#include "common/ui/zeilenliste.h"

#include <QTreeWidget>
#include <vector>

namespace artikel {

// With rows wished the list asks for room for them (common::Zeilenliste), so that the window opens
// with them in sight where the screen has room.
QTreeWidget* trefferlisteBauen(QWidget* fenster, common::Zeilen zeilen = {});
// A row of the list.
QTreeWidgetItem* trefferItem(const QTreeWidget* liste, const Trefferzeile& z);
// The list emptied and filled with `zeilen`, in their order.
void trefferlisteFuellen(QTreeWidget* liste, const std::vector<Trefferzeile>& zeilen);
// The rows as the list shows them, top to bottom.
std::vector<Trefferzeile> trefferzeilen(const QTreeWidget* liste);

} // namespace artikel
