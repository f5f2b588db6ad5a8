#pragma once
// A click into a text box as the mouse makes it.
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace testsupport {

// A left click into the middle of the box's text, where a person aims to go into the text (on an
// empty box, at its left edge).
inline void klickeInText(QLineEdit* box) {
    const int mitte = box->fontMetrics().horizontalAdvance(box->text()) / 2;
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(mitte + 4, box->height() / 2));
}

// A person's click into a box showing its hint, then typing: the click must select the whole
// hint, so that the typing replaces it.
inline void tippeUeberHinweis(QLineEdit* box, const QString& text) {
    SCOPED_TRACE(box->objectName().toStdString());
    const QString hinweis = box->text();
    klickeInText(box);
    EXPECT_EQ(box->selectedText().toStdString(), hinweis.toStdString()) << "the click selects the hint whole";
    QTest::keyClicks(box, text);
    EXPECT_EQ(box->text().toStdString(), text.toStdString());
}

// Keys as typed, letters beyond ASCII too (QTest::keyClicks knows ASCII only); a character of
// two UTF-16 units comes as one key.
inline void tippen(QWidget* w, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
        i += n - 1;
    }
}

} // namespace testsupport
