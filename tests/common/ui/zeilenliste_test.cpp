// A list that asks for rows: its window opens with the wished rows whole in sight and, made as low
// as it goes, still shows its smallest rows whole, also in a font set after the list was made.
#include "common/ui/zeilenliste.h"
#include "support/listenpruefung.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(Zeilenliste, OpensWithTheWishedRowsAndKeepsTheSmallestInAWindowMadeLow) {
    struct Fall {
        const char* was;
        common::Zeilen zeilen;
        int punkte; // the list's font size set after it was made; 0 keeps the window's
    };
    const Fall faelle[] = {
        {"the window's font", {.wunsch = 12, .kleinste = 4}, 0},
        {"a larger font set afterwards", {.wunsch = 16, .kleinste = 6}, 14},
        {"a bold small font set afterwards", {.wunsch = 20, .kleinste = 8}, 7},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        QWidget fenster;
        auto* layout = new QVBoxLayout(&fenster);
        layout->addWidget(new QLabel(QStringLiteral("Suchergebnis:"), &fenster));
        QTreeWidget* liste = common::listeMitZeilen(&fenster, QStringLiteral("Liste"), f.zeilen);
        ASSERT_TRUE(qobject_cast<common::Zeilenliste*>(liste));
        if (f.punkte) {
            QFont schrift = liste->font();
            schrift.setPointSize(f.punkte);
            schrift.setBold(f.punkte < 9);
            liste->setFont(schrift);
        }
        liste->setHeaderLabels({QStringLiteral("Nr"), QStringLiteral("Name")});
        for (int i = 0; i < 40; ++i)
            new QTreeWidgetItem(liste, {QString::number(i), QStringLiteral("Müller")});
        layout->addWidget(liste, 1);
        layout->addWidget(new QLabel(QStringLiteral("Status"), &fenster));

        fenster.resize(fenster.sizeHint());
        fenster.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
        EXPECT_EQ(testsupport::ganzSichtbareZeilen(liste), f.zeilen.wunsch);

        // As low as the window goes, at its width, so that no sideways scroll bar takes a row.
        fenster.resize(fenster.width(), 1);
        QTest::qWait(0);
        EXPECT_EQ(fenster.height(), fenster.minimumHeight());
        EXPECT_EQ(testsupport::ganzSichtbareZeilen(liste), f.zeilen.kleinste);
    }
}

TEST(Zeilenliste, WithoutRowsWishedAPlainList) {
    QWidget fenster;
    QTreeWidget* liste = common::listeMitZeilen(&fenster, QStringLiteral("Liste"), {});
    EXPECT_FALSE(qobject_cast<common::Zeilenliste*>(liste));
    EXPECT_EQ(liste->objectName(), "Liste");
}
