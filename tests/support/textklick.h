#pragma once
// A click into a text box as the mouse makes it.
#include <QLineEdit>
#include <QTest>

namespace testsupport {

// A left click into the middle of the box's text, where a person aims to go into the text (on an
// empty box, at its left edge).
inline void klickeInText(QLineEdit* box) {
    const int mitte = box->fontMetrics().horizontalAdvance(box->text()) / 2;
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(mitte + 4, box->height() / 2));
}

} // namespace testsupport
