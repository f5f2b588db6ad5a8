#pragma once
// The member lists of the group windows: four columns (number, name, postcode, place), wide
// enough to show the longest values whole.
#include "gruppen/gruppe.h"

#include <QTreeWidget>
#include <vector>

namespace gruppen {

QTreeWidget* mitgliederListe(QWidget* parent, const QString& name, int zeilen = 0);
// A row; with a tick box in front when `haken`.
QTreeWidgetItem* mitgliederZeile(const Mitglied& m, bool haken);
std::vector<Mitglied> listenZeilen(const QTreeWidget* liste);

} // namespace gruppen
