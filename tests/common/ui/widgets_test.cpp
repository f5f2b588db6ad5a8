// A click anywhere in a list runs the list's click handler once.
#include "common/ui/widgets.h"

#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

struct Liste {
    QTreeWidget w;
    int klicks = 0;
    explicit Liste(int zeilen) {
        for (int i = 0; i < zeilen; ++i)
            new QTreeWidgetItem(&w, QStringList{QString::number(i)});
        w.resize(200, 300);
        w.show();
        common::beiKlickInListe(&w, [this] { ++klicks; });
    }
    QPoint zeile(int i) { return w.visualItemRect(w.topLevelItem(i)).center(); }
    QPoint daneben() { return QPoint(20, w.viewport()->height() - 10); }
};

} // namespace

TEST(BeiKlickInListe, RunsOncePerClickOnARowBesideTheRowsAndInAnEmptyList) {
    Liste l(3);
    QTest::mouseClick(l.w.viewport(), Qt::LeftButton, {}, l.zeile(1));
    EXPECT_EQ(l.klicks, 1);
    EXPECT_EQ(l.w.currentItem(), l.w.topLevelItem(1));
    QTest::mouseClick(l.w.viewport(), Qt::LeftButton, {}, l.daneben());
    EXPECT_EQ(l.klicks, 2);
    EXPECT_EQ(l.w.currentItem(), l.w.topLevelItem(1)) << "beside the rows the selection stays";
    EXPECT_EQ(l.w.selectedItems(), QList<QTreeWidgetItem*>{l.w.topLevelItem(1)});
    // A second click and a double click beside the rows keep it too.
    QTest::mouseClick(l.w.viewport(), Qt::LeftButton, {}, l.daneben());
    QTest::mouseDClick(l.w.viewport(), Qt::LeftButton, {}, l.daneben());
    EXPECT_EQ(l.w.selectedItems(), QList<QTreeWidgetItem*>{l.w.topLevelItem(1)});
    EXPECT_EQ(l.klicks, 3);

    Liste leer(0);
    QTest::mouseClick(leer.w.viewport(), Qt::LeftButton, {}, leer.daneben());
    EXPECT_EQ(leer.klicks, 1);
}

TEST(BeiKlickInListe, TheHandlerSeesTheRowJustClicked) {
    Liste l(3);
    QString gesehen;
    common::beiKlickInListe(&l.w, [&] { gesehen = l.w.currentItem()->text(0); });
    QTest::mouseClick(l.w.viewport(), Qt::LeftButton, {}, l.zeile(2));
    EXPECT_EQ(gesehen, "2");
}

TEST(BeiKlickInListe, ADoubleClickCountsOnceAndOtherButtonsNot) {
    Liste l(3);
    // The events of a double click as the window system delivers them.
    QWidget* v = l.w.viewport();
    QTest::mousePress(v, Qt::LeftButton, {}, l.zeile(0));
    QTest::mouseRelease(v, Qt::LeftButton, {}, l.zeile(0));
    QTest::mousePress(v, Qt::LeftButton, {}, l.zeile(0));
    QTest::mouseDClick(v, Qt::LeftButton, {}, l.zeile(0));
    QTest::mouseRelease(v, Qt::LeftButton, {}, l.zeile(0));
    EXPECT_EQ(l.klicks, 1);
    QTest::mouseClick(l.w.viewport(), Qt::RightButton, {}, l.zeile(1));
    EXPECT_EQ(l.klicks, 1);
}

TEST(AnfangZeigen, ABoxFilledByTheProgramShowsTheBeginningWhatTheUserTypesKeepsTheCursor) {
    QWidget fenster;
    auto* e = common::makeControl<QLineEdit>(&fenster, "Lieferant1");
    const QString lang = "90002 Meyer Computer-Großhandel Würzburg";
    e->setText(lang);
    EXPECT_EQ(e->cursorPosition(), 0);
    e->end(false);
    QTest::keyClicks(e, " GmbH");
    EXPECT_EQ(e->text(), lang + " GmbH");
    EXPECT_EQ(e->cursorPosition(), e->text().size());
    e->setText(lang);
    EXPECT_EQ(e->cursorPosition(), 0);
}
