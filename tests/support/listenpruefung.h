#pragma once
// What a person sees of a result list: the rows shown wholly, and a click on a row as the mouse
// makes it.
#include <QTest>
#include <QTreeWidget>

namespace testsupport {

// The rows of the list shown wholly in its viewport.
inline int ganzSichtbareZeilen(const QTreeWidget* liste) {
    int n = 0;
    for (int i = 0; i < liste->topLevelItemCount(); ++i) {
        const QRect r = liste->visualItemRect(liste->topLevelItem(i));
        if (r.isValid() && liste->viewport()->rect().contains(r))
            ++n;
    }
    return n;
}

// A left click into the middle of the row.
inline void klickeZeile(QTreeWidget* liste, int zeile) {
    const QRect r = liste->visualItemRect(liste->topLevelItem(zeile));
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace testsupport
