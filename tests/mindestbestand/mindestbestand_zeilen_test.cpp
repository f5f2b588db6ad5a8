// The minimum-stock window on a laptop screen: opened from the control centre its list shows
// enough rows, before and after a click on a position shows the details, and the click moves
// neither the window, the list nor the row.
#include "app/app_fixture.h"
#include "app/fensterpruefung.h"
#include "common/tabellen.h"
#include "mindestbestand/ui/mindestbestandsuche.h"
#include "support/beispieldaten.h"
#include "support/listenpruefung.h"

#include <QApplication>
#include <QScreen>
#include <gtest/gtest.h>

using testsupport::ganzSichtbareZeilen;

namespace {

class ZeilenInSichtBestand : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        StartForm::runStartupOnLoad = false;
        useDataFolder();
        // Forty positions #01001 ... each with 1 piece of a minimum of 5.
        QStringList zeilen;
        for (int i = 0; i < 40; ++i)
            zeilen << beispiel::lagerzeile(QStringLiteral("#%1").arg(1001 + i, 5, 10, QLatin1Char('0')),
                                           QStringLiteral("ABC%1").arg(i + 1, 5, 10, QLatin1Char('0')), "1",
                                           "5");
        beispiel::tabelleSchreiben(dataDir(), tabellen::LagerArtikel, zeilen);
        forms::get<StartForm>().ensureLoaded();
    }
};

} // namespace

TEST_F(ZeilenInSichtBestand, FifteenRowsInSightBeforeAndAfterAClickedPosition) {
    forms::get<StartForm>().Command22->click();
    auto& f = forms::get<MindestbestandSuche>();
    ASSERT_TRUE(f.isVisible());
    QTreeWidget* liste = f.Suchergebnis2;
    ASSERT_EQ(liste->topLevelItemCount(), 40);
    EXPECT_TRUE(f.screen()->availableGeometry().contains(f.frameGeometry()))
        << apptest::groesseText(f.size()).toStdString();
    EXPECT_GE(ganzSichtbareZeilen(liste), 15);

    EXPECT_EQ(testsupport::klickOhneVerschiebung(liste, 10), "");
    ASSERT_EQ(f.LagerNr->text(), "#01011");
    ASSERT_TRUE(f.Shape3->isVisible());
    EXPECT_GE(ganzSichtbareZeilen(liste), 15);
    EXPECT_TRUE(apptest::ueberlappungen(f).isEmpty()) << apptest::ueberlappungen(f).join('\n').toStdString();
}
