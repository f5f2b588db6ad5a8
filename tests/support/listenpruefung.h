#pragma once
// What a person sees of a result list: the rows shown wholly, and a click on a row as the mouse
// makes it.
#include <QTest>
#include <QTreeWidget>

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

// A left click into the middle of the row.
inline void klickeZeile(QTreeWidget* liste, int zeile) {
    const QRect r = liste->visualItemRect(liste->topLevelItem(zeile));
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace testsupport
