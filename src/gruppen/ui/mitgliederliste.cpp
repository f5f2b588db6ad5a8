/*
 * Creates the four-column member list, turns a Mitglied into a row and reads rows back. The three
 * functions share the column order number, name, postcode, place: rows are written and read by
 * position, so a change of order has to be made in all of them.
 */
#include "gruppen/ui/mitgliederliste.h"

#include "common/ui/stammfenster.h"
#include "common/ui/widgets.h"

#include <QHeaderView>
#include <QScrollBar>

namespace gruppen {

QTreeWidget* mitgliederListe(QWidget* parent, const QString& name, common::Zeilen zeilen) {
    QTreeWidget* t = common::ergebnisListe(parent, name,
                                           {QStringLiteral("KDNr"), QStringLiteral("Kundenname"),
                                            QStringLiteral("PLZ"), QStringLiteral("Wohnort")},
                                           zeilen);
    // The number column also holds the tick box.
    common::spaltenBreiten(t,
                           {QStringLiteral("00000") + QStringLiteral("MMM"),
                            QStringLiteral("Bäckerei Müller Feinkost GmbH & Co. KG"), QStringLiteral("00000"),
                            QStringLiteral("Frankfurt am Main")},
                           {1, 3});
    // The least width that shows the four columns beside a vertical scroll bar. With columns
    // adding up to 530, a scroll bar of 17 and a frame of 1 it is 530 + 17 + 2 + 4 = 553.
    int breite = 0;
    for (int c = 0; c < 4; ++c)
        breite += t->columnWidth(c);
    t->setMinimumWidth(breite + t->verticalScrollBar()->sizeHint().width() + 2 * t->frameWidth() + 4);
    return t;
}

// The row belongs to no list yet; the caller has to add it to one, which then owns it. Setting a
// check state is what makes the box appear, so rows without `haken` show none.
QTreeWidgetItem* mitgliederZeile(const Mitglied& m, bool haken) {
    auto* item = new QTreeWidgetItem(QStringList{m.KDNr, m.KDName, m.PLZ, m.Wohnort});
    if (haken) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    return item;
}

// Ticks are not read: ticked and unticked rows come back alike. A null list gives an empty result.
std::vector<Mitglied> listenZeilen(const QTreeWidget* liste) {
    std::vector<Mitglied> out;
    if (!liste)
        return out;
    out.reserve(size_t(liste->topLevelItemCount()));
    for (int i = 0; i < liste->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = liste->topLevelItem(i);
        out.push_back({it->text(0), it->text(1), it->text(2), it->text(3)});
    }
    return out;
}

} // namespace gruppen
