/*
 * Converts between article hits and the rows of a four-column tree list, in both directions.
 * trefferItem fixes the column order (number, description, manufacturer, price),
 * trefferlisteFuellen uses it for each hit, and trefferzeilen reads the texts back by the same
 * positions. A change to the columns must therefore be made in all of these and in the headings.
 */
#include "artikel/ui/trefferliste.h"

#include "common/ui/suchfenster.h"
#include "common/ui/widgets.h"

namespace artikel {

QTreeWidget* trefferlisteBauen(QWidget* fenster, common::Zeilen zeilen) {
    QTreeWidget* liste = common::listeMitZeilen(fenster, QStringLiteral("Suchergebnis"), zeilen);
    common::listeEinrichten(liste,
                            {QStringLiteral("KAT | ArtikelNr"), QStringLiteral("Bezeichnung"),
                             QStringLiteral("Hersteller"), QStringLiteral("VK (Netto)")},
                            {QStringLiteral("KAT | ArtikelNr"),
                             QStringLiteral("Bezeichnung eines Artikels mit langem Namen"),
                             QStringLiteral("Hersteller Großhandel GmbH"), QStringLiteral("99.999,00")},
                            {3}, {1, 2});
    return liste;
}

QTreeWidgetItem* trefferItem(const QTreeWidget* liste, const Trefferzeile& z) {
    return common::listenzeile(liste, {z.artNr, z.bezeichnung, z.hersteller, z.vk});
}

void trefferlisteFuellen(QTreeWidget* liste, const std::vector<Trefferzeile>& zeilen) {
    // clear() deletes the old items, so item pointers kept from an earlier filling are invalid
    // afterwards.
    liste->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(zeilen.size()));
    for (const Trefferzeile& z : zeilen)
        items.append(trefferItem(liste, z));
    liste->addTopLevelItems(items);
}

std::vector<Trefferzeile> trefferzeilen(const QTreeWidget* liste) {
    std::vector<Trefferzeile> zeilen;
    // Each row must deliver at least four texts, as they are taken by index.
    for (const QStringList& t : common::listenTexte(liste))
        zeilen.push_back({t[0], t[1], t[2], t[3]});
    return zeilen;
}

} // namespace artikel
