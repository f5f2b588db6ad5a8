// Rows in sight of the group member search on a laptop screen: opened from the control centre's
// group window, its result list and the chosen members each show twelve rows whole before and
// after a click shows a customer's card, the click moves neither the list nor the row, and the
// card's room left empty in the search state stays small.
#include "app/app_fixture.h"
#include "common/tabellen.h"
#include "common/ui/laengstewerte.h"
#include "gruppen/ui/gruppenaktion.h"
#include "gruppen/ui/gruppensuche.h"
#include "support/beispieldaten.h"
#include "support/listenpruefung.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testsupport::ganzSichtbareZeilen;

class ZeilenInSichtGruppen : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        QList<kunden::Kunde> kunden;
        for (int i = 0; i < 30; ++i) {
            kunden::Kunde k = beispiel::huberAG();
            k.KDNr = QStringLiteral("%1").arg(100 + i, 5, 10, QLatin1Char('0'));
            k.KDName = common::laengste::Firmenname.first();
            kunden << k;
        }
        beispiel::tabelleSchreiben(dataDir(), kunden);
        zentraleGeladen();
    }

    // Twelve rows whole before and after a click on a row in the list's lower part; the window,
    // the list and the row stay where they were.
    static void klickPruefen(Gruppensuche& suche, QTreeWidget* liste) {
        SCOPED_TRACE(liste->objectName().toStdString());
        QTest::qWait(20); // the columns' widths, then the scroll bars, follow in passes of the event loop
        const int vorher = ganzSichtbareZeilen(liste);
        EXPECT_GE(vorher, 12);
        const int zeile = std::max(0, vorher - 2);
        EXPECT_EQ(testsupport::klickOhneVerschiebung(liste, zeile), "");
        EXPECT_TRUE(suche.kartenModus());
        EXPECT_TRUE(suche.Straße->isVisible());
        EXPECT_GE(ganzSichtbareZeilen(liste), 12);
        EXPECT_EQ(liste->currentItem(), liste->topLevelItem(zeile));
    }
};

} // namespace

TEST_F(ZeilenInSichtGruppen, TwelveRowsInEitherListBeforeAndAfterAClick) {
    auto& start = forms::get<StartForm>();
    QApplication::setActiveWindow(&start);
    start.Command24->click(); // "Gruppenaktionen"
    auto& aktion = forms::get<Gruppenaktion>();
    ASSERT_TRUE(aktion.isVisible());
    aktion.Command1->click(); // a new group
    aktion.Check2->click();
    aktion.Command4->click();
    auto& suche = forms::get<Gruppensuche>();
    ASSERT_TRUE(suche.isVisible());
    EXPECT_TRUE(suche.screen()->availableGeometry().contains(suche.geometry()));

    // In the search state the card's kept room under the search box is all a person sees of it.
    const int leer = suche.Label9->mapTo(&suche, QPoint(0, 0)).y() -
                     suche.KDName->mapTo(&suche, QPoint(0, suche.KDName->height())).y();
    EXPECT_LT(leer, 240);

    suche.Command1->click();
    ASSERT_EQ(suche.Suchergebnis->topLevelItemCount(), 30);
    klickPruefen(suche, suche.Suchergebnis);

    // Every customer found ticked and moved into the chosen members, whose list has the same room.
    suche.Command16->click();
    suche.Command12->click(); // "<--"
    ASSERT_EQ(suche.Auswahl->topLevelItemCount(), 30);
    klickPruefen(suche, suche.Auswahl);
}
