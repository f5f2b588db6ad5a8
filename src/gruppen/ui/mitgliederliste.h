#pragma once
// The member lists of the group windows: four columns (number, name, postcode, place), wide
// enough to show the longest values whole.
#include "common/ui/zeilenliste.h"
#include "gruppen/gruppe.h"

#include <QTreeWidget>
#include <vector>

namespace gruppen {

// With rows wished the list asks for room for them (common::Zeilenliste).
QTreeWidget* mitgliederListe(QWidget* parent, const QString& name, common::Zeilen zeilen = {});
// A row; with a tick box in front when `haken`.
QTreeWidgetItem* mitgliederZeile(const Mitglied& m, bool haken);
std::vector<Mitglied> listenZeilen(const QTreeWidget* liste);

} // namespace gruppen
