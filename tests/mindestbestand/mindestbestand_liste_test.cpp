// The minimum-stock window on a laptop screen: opened from the control centre it keeps room for
// the hidden details, so that a clicked position shows them without moving the list or the row.
#include "app/app_fixture.h"
#include "app/fensterpruefung.h"
#include "common/tabellen.h"
#include "mindestbestand/ui/mindestbestandsuche.h"
#include "support/beispieldaten.h"
#include "support/listenpruefung.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <gtest/gtest.h>

using testsupport::ganzSichtbareZeilen;
using testsupport::klickeZeile;

namespace {

class Bestandsliste : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        zentraleGeladen();
    }
    // Positions #01001 ... each with 1 piece of a minimum of 5.
    void unterschreitungenSchreiben(int anzahl) {
        QStringList zeilen;
        for (int i = 0; i < anzahl; ++i)
            zeilen << beispiel::lagerzeile(QStringLiteral("#%1").arg(1001 + i, 5, 10, QLatin1Char('0')),
                                           QStringLiteral("ABC%1").arg(i + 1, 5, 10, QLatin1Char('0')), "1",
                                           "5");
        beispiel::tabelleSchreiben(dataDir(), tabellen::LagerArtikel, zeilen);
    }
    static int oben(const QWidget* w) { return w->mapTo(w->window(), QPoint(0, 0)).y(); }
    static int unten(const QWidget* w) { return w->mapTo(w->window(), QPoint(0, w->height())).y(); }
    // Forty positions under their minimum, the window opened by the control centre's button and
    // standing wholly on the screen.
    MindestbestandSuche& geoeffnet() {
        unterschreitungenSchreiben(40);
        forms::get<StartForm>().Command22->click();
        auto& f = forms::get<MindestbestandSuche>();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.Suchergebnis2->topLevelItemCount(), 40);
        EXPECT_TRUE(f.screen()->availableGeometry().contains(f.frameGeometry()))
            << apptest::groesseText(f.frameGeometry().size()).toStdString();
        return f;
    }
};

} // namespace

TEST_F(Bestandsliste, AClickedPositionShowsItsDetailsWithoutMovingTheListOrTheRow) {
    auto& f = geoeffnet();
    ASSERT_FALSE(HasFailure());
    QTreeWidget* liste = f.Suchergebnis2;
    ASSERT_TRUE(f.Shape1->isHidden());

    EXPECT_GE(ganzSichtbareZeilen(liste), 8);
    // Under the list only the status bar.
    const int abstand = f.style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing);
    EXPECT_LE(oben(liste) - unten(f.Command2), 2 * abstand);
    EXPECT_LE(oben(f.StatusBar1) - unten(liste), 2 * abstand);

    // A clicked position shows its details in the room kept for them; the window, the search row,
    // the buttons, the list and the clicked row stay where they were.
    const QSize groesse = f.size();
    const QPoint suchbox = f.LagerNr->mapTo(&f, QPoint(0, 0));
    const QPoint knopf = f.Command1->mapTo(&f, QPoint(0, 0));
    const QRect listenplatz(liste->mapTo(&f, QPoint(0, 0)), liste->size());
    const QRect zeilenplatz = liste->visualItemRect(liste->topLevelItem(3));
    klickeZeile(liste, 3);
    QApplication::processEvents();
    ASSERT_TRUE(f.Auswahl2);
    EXPECT_EQ(f.LagerNr->text(), "#01004");
    for (const QWidget* w : std::initializer_list<const QWidget*>{f.Lagerbestand, f.Shape1, f.Shape2,
                                                                  f.Shape3, f.VK, f.Notizen, f.label(32)})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_EQ(f.size(), groesse);
    EXPECT_EQ(f.LagerNr->mapTo(&f, QPoint(0, 0)), suchbox);
    EXPECT_EQ(f.Command1->mapTo(&f, QPoint(0, 0)), knopf);
    EXPECT_EQ(QRect(liste->mapTo(&f, QPoint(0, 0)), liste->size()), listenplatz);
    EXPECT_EQ(liste->visualItemRect(liste->topLevelItem(3)).top(), zeilenplatz.top());
    EXPECT_EQ(liste->itemAt(zeilenplatz.center()), liste->topLevelItem(3));
    EXPECT_TRUE(apptest::ueberlappungen(f).isEmpty()) << apptest::ueberlappungen(f).join('\n').toStdString();
    EXPECT_TRUE(f.screen()->availableGeometry().contains(f.frameGeometry()));
    // The top row of boxes at the style's distance from one another.
    const int luecke = f.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    const QWidget* reihe[] = {f.LagerNr, f.Kat, f.ArtikelNr, f.Bezeichnung};
    for (size_t i = 1; i < std::size(reihe); ++i)
        EXPECT_GE(reihe[i]->mapTo(&f, QPoint(0, 0)).x() -
                      (reihe[i - 1]->mapTo(&f, QPoint(0, 0)).x() + reihe[i - 1]->width()),
                  luecke)
            << reihe[i]->objectName().toStdString();

    // "EK anzeigen" fills the room its boxes kept: nothing moves.
    const QRect vkPlatz = f.VK->geometry();
    f.Command9->click();
    ASSERT_TRUE(f.aktEK->isVisible());
    ASSERT_TRUE(f.EK1->isVisible());
    EXPECT_EQ(QRect(liste->mapTo(&f, QPoint(0, 0)), liste->size()), listenplatz);
    EXPECT_EQ(f.VK->geometry(), vkPlatz);
    EXPECT_EQ(f.LagerNr->mapTo(&f, QPoint(0, 0)), suchbox);
    EXPECT_EQ(f.size(), groesse);
}

// Fifteen rows whole on a laptop screen, before and after a click shows the details.
TEST_F(Bestandsliste, FifteenRowsInSightBeforeAndAfterAClickedPosition) {
    auto& f = geoeffnet();
    ASSERT_FALSE(HasFailure());
    QTreeWidget* liste = f.Suchergebnis2;
    EXPECT_GE(ganzSichtbareZeilen(liste), 15);

    EXPECT_EQ(testsupport::klickOhneVerschiebung(liste, 10), "");
    ASSERT_EQ(f.LagerNr->text(), "#01011");
    ASSERT_TRUE(f.Shape3->isVisible());
    EXPECT_GE(ganzSichtbareZeilen(liste), 15);
    EXPECT_TRUE(apptest::ueberlappungen(f).isEmpty()) << apptest::ueberlappungen(f).join('\n').toStdString();
}
