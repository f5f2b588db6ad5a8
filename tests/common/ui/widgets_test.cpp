// A click anywhere in a list runs the list's click handler once.
#include "common/ui/widgets.h"

#include "support/textklick.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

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

namespace {
// Where the box draws its cursor, with its text scrolled as last painted.
QRect cursor(QLineEdit* e) {
    return e->inputMethodQuery(Qt::ImCursorRectangle).toRect();
}
using testsupport::tippen;
} // namespace

// A box narrower than the name typed into it: once the person moves on with Tab the name's start is
// in view again, not the end they typed last, and the whole name is the box's tool tip.
TEST(AnfangZeigen, ABoxTypedIntoShowsItsStartOnceLeftAndTheWholeValueAsToolTip) {
    QWidget fenster;
    auto* name = common::makeControl<QLineEdit>(&fenster, "Ansprechpartner");
    auto* weiter = common::makeControl<QLineEdit>(&fenster, "Durchwahl");
    name->setGeometry(0, 0, 120, 24);
    weiter->setGeometry(0, 30, 120, 24);
    fenster.show();
    QApplication::setActiveWindow(&fenster);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fenster));
    const int anfang = name->contentsRect().left() + name->textMargins().left() + 2;

    const QString lang = QString::fromUtf8("Wolfgang Mümmelmann-Weißenberg");
    QTest::mouseClick(name, Qt::LeftButton);
    ASSERT_TRUE(name->hasFocus());
    tippen(name, lang);
    ASSERT_EQ(name->text(), lang);
    std::ignore = name->grab(); // a box scrolls its text while it paints
    ASSERT_GT(cursor(name).left(), name->width() / 2) << "typing shows the end";
    EXPECT_EQ(name->toolTip(), lang);

    QTest::keyClick(name, Qt::Key_Tab);
    ASSERT_TRUE(weiter->hasFocus());
    std::ignore = name->grab();
    EXPECT_EQ(name->cursorPosition(), 0);
    EXPECT_LE(cursor(name).center().x(), anfang + 1) << "the name's first letter in view";
    EXPECT_EQ(name->toolTip(), lang);
}

// The tool tip follows the value and the box's width: only a value wider than its box has one, a
// hidden password never, and a tool tip the window gave the box stays.
TEST(AnfangZeigen, OnlyAValueWiderThanItsBoxIsItsToolTip) {
    QWidget fenster;
    auto* e = common::makeControl<QLineEdit>(&fenster, "Ansprechpartner");
    const QString lang = QString::fromUtf8("Wolfgang Mümmelmann-Weißenberg");
    e->resize(100, 24);
    fenster.show();
    e->setText(lang);
    EXPECT_EQ(e->toolTip(), lang);
    e->resize(common::noetigeBreite(e, lang), 24);
    EXPECT_EQ(e->toolTip(), QString()) << "wide enough";
    e->resize(100, 24);
    EXPECT_EQ(e->toolTip(), lang);
    e->setText("Wolfgang");
    EXPECT_EQ(e->toolTip(), QString());

    e->setEchoMode(QLineEdit::Password);
    e->setText(lang);
    EXPECT_EQ(e->toolTip(), QString());

    e->setEchoMode(QLineEdit::Normal);
    e->setToolTip("Name des Ansprechpartners");
    e->setText(lang + " jun.");
    EXPECT_EQ(e->toolTip(), "Name des Ansprechpartners");
}

// Captions beside their boxes: a number of pairs a row from a given cell on, each box in the
// column after its caption, the box of a short last row spanning the columns left free; the row
// after the last pair's given back.
TEST(BeschriftetInRaster, PairsARowFromTheGivenCellAShortLastRowsBoxSpanningTheFreeColumns) {
    struct Fall {
        int jeZeile, zeile, spalte;
        int naechsteZeile, letzteSpanne;
    };
    // Seven pairs each time.
    const Fall faelle[] = {
        {1, 0, 0, 7, 1},                  // one a row: no span
        {2, 0, 0, 4, 3},                  // the last alone in its row: over the next pair's two columns too
        {3, 1, 2, 4, 5}, {4, 0, 0, 2, 3}, // three of four in the last row
        {7, 5, 2, 6, 1},                  // one full row
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.jeZeile << " a row");
        QWidget fenster;
        auto* g = new QGridLayout(&fenster);
        std::vector<common::Beschriftet> p;
        for (int i = 0; i < 7; ++i)
            p.push_back({new QLabel(QString::number(i), &fenster), new QLineEdit(&fenster)});
        EXPECT_EQ(common::beschriftetInRaster(g, {p[0], p[1], p[2], p[3], p[4], p[5], p[6]}, f.jeZeile,
                                              f.zeile, f.spalte),
                  f.naechsteZeile);
        for (int i = 0; i < 7; ++i) {
            int r, s, rs, ss, rb, sb, rsb, ssb;
            g->getItemPosition(g->indexOf(p[size_t(i)].beschriftung), &r, &s, &rs, &ss);
            g->getItemPosition(g->indexOf(p[size_t(i)].feld), &rb, &sb, &rsb, &ssb);
            EXPECT_EQ(std::tuple(r, s, ss),
                      std::tuple(f.zeile + i / f.jeZeile, f.spalte + (i % f.jeZeile) * 2, 1))
                << i;
            EXPECT_EQ(std::tuple(rb, sb, ssb), std::tuple(r, s + 1, i == 6 ? f.letzteSpanne : 1)) << i;
        }
    }
}
