// A list's columns share its width by what they hold: each as wide as its heading and widest
// value, the room left over to the text columns holding a value, and a list too narrow for its
// values scrolls sideways instead of cutting one.
#include "common/ui/widgets.h"
#include "support/listenpruefung.h"

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <numeric>

namespace {

using testsupport::spaltenbedarf;
using testsupport::zellbedarf;

// Number, name, town and an order number that is mostly empty; name and town are the text columns.
struct Liste {
    QTreeWidget w;
    explicit Liste(int breite) {
        w.setHeaderLabels({"Nr", "Name", "Ort", "AuftragsNr"});
        w.setRootIsDecorated(false);
        common::spaltenTeilen(&w, {1, 2});
        w.resize(breite, 240);
        w.show();
    }
    void zeile(const QStringList& werte) { w.addTopLevelItem(new QTreeWidgetItem(werte)); }
    // What a person sees once the program waits for them again (the scroll bars follow the widths
    // in a later pass of the event loop).
    void warten() { QTest::qWait(10); }
    int breite(int c) const { return w.columnWidth(c); }
    int summe() const {
        int s = 0;
        for (int c = 0; c < w.columnCount(); ++c)
            s += w.columnWidth(c);
        return s;
    }
    QStringList abgeschnitten() const {
        QStringList out;
        for (int c = 0; c < w.columnCount(); ++c)
            for (int i = 0; i < w.topLevelItemCount(); ++i)
                if (zellbedarf(&w, i, c) > w.columnWidth(c))
                    out << w.topLevelItem(i)->text(c);
        return out;
    }
};

const QString kName = QString::fromUtf8("Großhandel Schneider Handwerksbedarf GmbH");
const QString kOrt = QString::fromUtf8("Bad Homburg vor der Höhe");

TEST(SpaltenTeilen, RoomLeftOverGoesToTheTextColumnsHoldingAValueNeverToAnEmptyLastColumn) {
    Liste l(900);
    l.zeile({"00017", kName, kOrt, ""});
    l.zeile({"00018", "Meier", "Mainz", ""});
    l.warten();
    EXPECT_TRUE(l.abgeschnitten().isEmpty());
    EXPECT_EQ(l.summe(), l.w.viewport()->width());
    EXPECT_EQ(l.breite(0), spaltenbedarf(&l.w, 0));
    EXPECT_EQ(l.breite(3), spaltenbedarf(&l.w, 3)) << "the empty order column keeps only its heading";
    // Name and town get equal parts of what is left.
    const int restName = l.breite(1) - spaltenbedarf(&l.w, 1);
    const int restOrt = l.breite(2) - spaltenbedarf(&l.w, 2);
    EXPECT_GT(restName, 0);
    EXPECT_LE(std::abs(restName - restOrt), 1);

    // A text column without any value leaves the room to the one holding values.
    l.w.clear();
    l.zeile({"00017", kName, "", "0000017"});
    l.warten();
    EXPECT_EQ(l.breite(2), spaltenbedarf(&l.w, 2));
    EXPECT_EQ(l.breite(3), spaltenbedarf(&l.w, 3));
    EXPECT_EQ(l.summe(), l.w.viewport()->width());

    // A window made wider widens the name, not the order column.
    const int nr = l.breite(3);
    const int name = l.breite(1);
    l.w.resize(l.w.width() + 150, l.w.height());
    l.warten();
    EXPECT_EQ(l.breite(3), nr);
    EXPECT_EQ(l.breite(1), name + 150);
}

TEST(SpaltenTeilen, AListTooNarrowKeepsEveryValueWholeAndScrollsSideways) {
    Liste l(260);
    l.zeile({"00017", kName, kOrt, "0000017"});
    l.warten();
    EXPECT_TRUE(l.abgeschnitten().isEmpty());
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(l.breite(c), spaltenbedarf(&l.w, c)) << c;
    const int laenge = l.w.header()->length();
    ASSERT_GT(laenge, l.w.viewport()->width());
    EXPECT_TRUE(QTest::qWaitFor([&] { return l.w.horizontalScrollBar()->isVisible(); }, 1000));
    EXPECT_EQ(l.w.horizontalScrollBar()->maximum(), laenge - l.w.viewport()->width());

    // Made wide enough, every column stands inside the list again.
    l.w.resize(laenge + 100, l.w.height());
    l.warten();
    EXPECT_LE(l.w.header()->length(), l.w.viewport()->width());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !l.w.horizontalScrollBar()->isVisible(); }, 1000));
    EXPECT_TRUE(l.abgeschnitten().isEmpty());
}

TEST(SpaltenTeilen, AVerticalScrollBarTakesItsRoomFromTheSpareWidth) {
    Liste l(200);
    l.zeile({"00017", kName, kOrt, ""});
    l.warten();
    // Just wider than the values need, without a scroll bar.
    l.w.resize(l.w.header()->length() + 2 * l.w.frameWidth() + 10, l.w.height());
    l.warten();
    ASSERT_FALSE(l.w.verticalScrollBar()->isVisible());
    for (int i = 0; i < 40; ++i)
        l.zeile({QString::number(i), "Meier", "Mainz", ""});
    l.warten();
    ASSERT_TRUE(QTest::qWaitFor([&] { return l.w.verticalScrollBar()->isVisible(); }, 1000));
    if (l.w.viewport()->width() >=
        spaltenbedarf(&l.w, 0) + spaltenbedarf(&l.w, 1) + spaltenbedarf(&l.w, 2) + spaltenbedarf(&l.w, 3)) {
        EXPECT_LE(l.w.header()->length(), l.w.viewport()->width());
        EXPECT_FALSE(l.w.horizontalScrollBar()->isVisible());
    }
    EXPECT_TRUE(l.abgeschnitten().isEmpty());
}

// In a list too narrow to give any column room beyond its need, so that each width is its need.
TEST(SpaltenTeilen, RowsFilledOneByOneRemovedOrReplacedKeepTheWidthsOfWhatTheListHolds) {
    Liste l(120);
    // As a search fills its list: a row appended empty, then its cells set one by one.
    for (const QStringList& werte : {QStringList{"00017", "Meier", "Mainz", ""},
                                     {"00018", kName, kOrt, "0000017"},
                                     {"00019", "Huber", "Ulm", ""}}) {
        auto* item = new QTreeWidgetItem(&l.w);
        for (int c = 0; c < 4; ++c)
            item->setText(c, werte[c]);
    }
    l.warten();
    EXPECT_TRUE(l.abgeschnitten().isEmpty());
    EXPECT_EQ(l.breite(1), spaltenbedarf(&l.w, 1));

    // The long row leaves: the columns narrow to what is left.
    delete l.w.takeTopLevelItem(1);
    l.warten();
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(l.breite(c), spaltenbedarf(&l.w, c)) << c;

    // A value that grows in place widens its column.
    l.w.topLevelItem(0)->setText(2, kOrt);
    l.warten();
    EXPECT_TRUE(l.abgeschnitten().isEmpty());

    // Emptied and filled with short values: narrow columns again.
    l.w.clear();
    l.zeile({"1", "A", "B", ""});
    l.warten();
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(l.breite(c), spaltenbedarf(&l.w, c)) << c;
}

TEST(SpaltenTeilen, AColumnAPersonDragsKeepsItsWidth) {
    Liste l(900);
    l.zeile({"00017", "Meier", "Mainz", ""});
    l.warten();
    // Drag the name column's right edge 60 pixels to the left.
    QWidget* kopf = l.w.header()->viewport();
    const int rand = l.w.header()->sectionViewportPosition(1) + l.breite(1) - 1;
    const int y = l.w.header()->height() / 2;
    const int vorher = l.breite(1);
    QTest::mousePress(kopf, Qt::LeftButton, {}, QPoint(rand, y));
    QMouseEvent zug(QEvent::MouseMove, QPointF(rand - 60, y), kopf->mapToGlobal(QPointF(rand - 60, y)),
                    Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(kopf, &zug);
    QTest::mouseRelease(kopf, Qt::LeftButton, {}, QPoint(rand - 60, y));
    const int gezogen = l.breite(1);
    ASSERT_LT(gezogen, vorher);
    // Rows and a wider window leave it where the person put it.
    l.zeile({"00018", kName, kOrt, "0000017"});
    l.w.resize(l.w.width() + 100, l.w.height());
    l.warten();
    EXPECT_EQ(l.breite(1), gezogen);
}

// Values measured in a later pass than the column's widest so far: a value whose sum of advances
// stays under that width while laid out it is wider, and rows appended and then sorted before the
// pass came, which stand elsewhere than they were appended.
TEST(SpaltenTeilen, ValuesThatCameLaterOrWereSortedBeforeTheirPassAreWhole) {
    for (const char* schrift : {"DejaVu Sans", "Liberation Sans", "Carlito"}) {
        SCOPED_TRACE(schrift);
        {
            Liste l(120);
            l.w.setFont(QFont(schrift, 9));
            l.zeile({"1", QString(36, QLatin1Char('i')), "", ""});
            l.warten();
            l.zeile({"2", QStringLiteral("ALALALALALALALAL"), "", ""});
            l.zeile({"3", QStringLiteral("-J-J-J-J-J-J-J-J-J-J"), "", ""});
            l.warten();
            EXPECT_TRUE(l.abgeschnitten().isEmpty()) << l.abgeschnitten().join(", ").toStdString();
        }
        {
            Liste l(120);
            l.w.setFont(QFont(schrift, 9));
            for (int i = 0; i < 5; ++i)
                l.zeile({QStringLiteral("5%1").arg(i), QStringLiteral("Meier"), "Mainz", ""});
            l.warten();
            // Appended at the end, sorted to the top before the list was measured again.
            l.zeile({"59", "Meier", "Mainz", ""});
            l.zeile({"01", kName, kOrt, "0000017"});
            l.w.sortItems(0, Qt::AscendingOrder);
            ASSERT_EQ(l.w.topLevelItem(0)->text(1), kName);
            l.warten();
            EXPECT_TRUE(l.abgeschnitten().isEmpty()) << l.abgeschnitten().join(", ").toStdString();
        }
    }
}

// A long value whose every pair of letters kerns a little wider ("LA" in DejaVu Sans by about a
// third of a pixel), beside a value one pixel narrower than it laid out, which sums of advances put
// at about the same width: whole, in the same pass as that value and in a later one.
TEST(SpaltenTeilen, ALongValueKernedWiderThanItsSumBesideOneAsWideIsWhole) {
    const QString lang = QStringLiteral("LA").repeated(30);
    for (const char* schrift : {"DejaVu Sans", "Liberation Sans", "Carlito"}) {
        SCOPED_TRACE(schrift);
        const QFont f(schrift, 9);
        const QFontMetrics fm(f);
        // Digits and narrow letters laid out a pixel narrower than the long value.
        QString daneben;
        for (int ziffern = 0; ziffern < 80 && daneben.isEmpty(); ++ziffern)
            for (int i = 0; i < 40; ++i) {
                const QString t = QString(ziffern, QLatin1Char('0')) + QString(i, QLatin1Char('i'));
                if (fm.horizontalAdvance(t) == fm.horizontalAdvance(lang) - 1) {
                    daneben = t;
                    break;
                }
            }
        ASSERT_FALSE(daneben.isEmpty());
        for (const bool spaeter : {false, true}) {
            SCOPED_TRACE(spaeter ? "later pass" : "same pass");
            Liste l(120);
            l.w.setFont(f);
            l.zeile({"1", daneben, "", ""});
            if (spaeter)
                l.warten();
            l.zeile({"2", lang, "", ""});
            l.warten();
            EXPECT_TRUE(l.abgeschnitten().isEmpty()) << l.breite(1) << " " << zellbedarf(&l.w, 1, 1);
        }
    }
}

// A thousand rows with the widest value where a sum of the characters' advances falls short of
// the laid-out text (pairs that kerning widens, "-J" in DejaVu Sans), a cell in its own bold font,
// text beyond the Latin letters, and a thousand dates alike: every value whole, and no column wider
// than its widest value by more than a pixel for every 64 and one.
TEST(SpaltenTeilen, ColumnsHoldEveryValueOfAThousandRowsWhole) {
    struct Fall {
        const char* schrift;
        int punkt;
        bool fett;
    };
    for (const Fall& f :
         {Fall{"DejaVu Sans", 9, false}, Fall{"Liberation Sans", 10, false}, Fall{"Carlito", 10, true}}) {
        SCOPED_TRACE(f.schrift);
        Liste l(200);
        QFont schrift(f.schrift, f.punkt);
        schrift.setBold(f.fett);
        l.w.setFont(schrift);
        QList<QTreeWidgetItem*> zeilen;
        for (int i = 0; i < 1000; ++i) {
            const QString datum = QDate(2016, 1, 1).addDays(i * 3).toString("dd.MM.yyyy");
            const QString name = i == 517 ? QStringLiteral("-J-J-J-J-J-J-J-J-J-J-J-J-J-J-J-J")
                                          : QStringLiteral("Kunde %1").arg(i);
            const QString ort =
                i == 700 ? QString::fromUtf8("Θεσσαλονίκη Ελλάδα Αθήνα") : QStringLiteral("Mainz");
            zeilen << new QTreeWidgetItem(QStringList{datum, name, ort, QString::number(i)});
        }
        QFont fett = schrift;
        fett.setBold(true);
        zeilen[250]->setText(3, "WWWWWWW");
        zeilen[250]->setFont(3, fett);
        l.w.addTopLevelItems(zeilen);
        l.warten();
        EXPECT_TRUE(l.abgeschnitten().isEmpty()) << l.abgeschnitten().join(", ").toStdString();
        for (int c = 0; c < 4; ++c) {
            const int bedarf = spaltenbedarf(&l.w, c);
            EXPECT_LE(l.breite(c), bedarf + 1 + bedarf / 64) << c;
        }
    }
}

} // namespace
