#pragma once
// What a person sees of a result list: the rows shown wholly, what a cell needs to show its value
// whole, and a click on a row as the mouse makes it.
#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <string>
#include <tuple>

namespace testsupport {

// Whether the row stands wholly in the viewport from top to bottom (a row wider than a list that
// scrolls sideways counts).
inline bool zeileGanzSichtbar(const QTreeWidget* liste, const QTreeWidgetItem* zeile) {
    const QRect r = liste->visualItemRect(zeile);
    return r.isValid() && r.top() >= 0 && r.bottom() <= liste->viewport()->rect().bottom();
}

// The rows of the list shown wholly in its viewport.
inline int ganzSichtbareZeilen(const QTreeWidget* liste) {
    int n = 0;
    for (int i = 0; i < liste->topLevelItemCount(); ++i)
        if (zeileGanzSichtbar(liste, liste->topLevelItem(i)))
            ++n;
    return n;
}

// The width the item delegate asks for the cell's value (its own font, margins, a tick box).
inline int zellbedarf(const QTreeWidget* liste, int zeile, int spalte) {
    QStyleOptionViewItem opt;
    opt.initFrom(liste->viewport());
    opt.font = liste->font();
    opt.fontMetrics = liste->fontMetrics();
    const QModelIndex i = liste->model()->index(zeile, spalte);
    return liste->itemDelegateForIndex(i)->sizeHint(opt, i).width();
}

// What a column needs to show its heading and every value whole.
inline int spaltenbedarf(const QTreeWidget* liste, int spalte) {
    int b = liste->header()->sectionSizeHint(spalte);
    for (int i = 0; i < liste->topLevelItemCount(); ++i)
        b = std::max(b, zellbedarf(liste, i, spalte));
    return b;
}

// The middle of the part of the row in sight (a row wider than a list that scrolls sideways
// reaches beyond it).
inline QPoint zeilenmitte(const QTreeWidget* liste, const QTreeWidgetItem* zeile) {
    return liste->visualItemRect(zeile).intersected(liste->viewport()->rect()).center();
}

// A left click into the middle of the row.
inline void klickeZeile(QTreeWidget* liste, int zeile) {
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, zeilenmitte(liste, liste->topLevelItem(zeile)));
}

// A left click into the middle of the row, the events handled after it (the details it shows,
// the columns' and scroll bars' passes); what moved under the pointer, empty when nothing did: the
// window's size, the list's place in its window, the row's place in the list.
inline std::string klickOhneVerschiebung(QTreeWidget* liste, int zeile) {
    QWidget* fenster = liste->window();
    const auto stand = [&] {
        return std::tuple{fenster->size(), QRect(liste->mapTo(fenster, QPoint(0, 0)), liste->size()),
                          liste->visualItemRect(liste->topLevelItem(zeile))};
    };
    const auto [groesse, platz, reihe] = stand();
    const QPoint punkt = zeilenmitte(liste, liste->topLevelItem(zeile));
    klickeZeile(liste, zeile);
    QTest::qWait(20);
    const auto [groesse2, platz2, reihe2] = stand();
    QStringList bewegt;
    const auto text = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    if (groesse2 != groesse)
        bewegt << QStringLiteral("Fenster %1×%2 -> %3×%4")
                      .arg(groesse.width())
                      .arg(groesse.height())
                      .arg(groesse2.width())
                      .arg(groesse2.height());
    if (platz2 != platz)
        bewegt << QStringLiteral("Liste %1 -> %2").arg(text(platz), text(platz2));
    // A row may grow wider as the columns share the room out again; it may not move up or down.
    if (reihe2.top() != reihe.top() || reihe2.bottom() != reihe.bottom())
        bewegt << QStringLiteral("Zeile %1 -> %2").arg(text(reihe), text(reihe2));
    if (liste->itemAt(punkt) != liste->topLevelItem(zeile))
        bewegt << QStringLiteral("unter dem Zeiger eine andere Zeile");
    return bewegt.join(QStringLiteral("; ")).toStdString();
}

} // namespace testsupport
