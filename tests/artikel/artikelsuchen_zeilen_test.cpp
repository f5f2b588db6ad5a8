// The article search on a laptop screen: opened from the control centre its result list shows a
// dozen articles whole, and a click on one shows the article without moving the list or the row.
#include "app/app_fixture.h"
#include "artikel/artikel.h"
#include "artikel/ui/artikelsuchen.h"
#include "common/tabellen.h"
#include "support/beispieldaten.h"
#include "support/listenpruefung.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::ganzSichtbareZeilen;

namespace {

class ZeilenInSichtArtikel : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        zentraleGeladen();
    }
};

} // namespace

TEST_F(ZeilenInSichtArtikel, FromTheControlCentreBeforeAndAfterAClick) {
    QList<artikel::Artikel> alle;
    for (int i = 0; i < 40; ++i) {
        artikel::Artikel a = beispiel::kabel();
        a.ArtNr = QStringLiteral("ABC%1").arg(10001 + i);
        a.Bezeichnung = QStringLiteral("Latexfarbe Innenweiß seidenmatt, %1 l Gebinde").arg(i + 1);
        a.Notizen = QStringLiteral("Lieferung prüfen\r\nnur gegen Vorkasse");
        alle << a;
    }
    beispiel::tabelleSchreiben(dataDir(), alle);

    forms::get<StartForm>().Command16->click(); // "Artikel bearbeiten"
    auto& f = forms::get<Artikelsuchen>();
    ASSERT_TRUE(f.isVisible());
    QTest::keyClicks(f.Kat, QStringLiteral("ABC"));
    f.Command5->click();
    QTreeWidget* liste = f.Suchergebnis;
    ASSERT_EQ(liste->topLevelItemCount(), 40);
    QApplication::processEvents();
    EXPECT_TRUE(f.screen()->availableGeometry().contains(f.frameGeometry()));
    const int vorher = ganzSichtbareZeilen(liste);
    EXPECT_GE(vorher, 12);

    const int zeile = std::max(0, vorher - 1);
    EXPECT_EQ(testsupport::klickOhneVerschiebung(liste, zeile), "");
    ASSERT_TRUE(f.Auswahl);
    EXPECT_EQ(f.ArtikelNr->text(), QString::number(10001 + zeile));
    for (const QWidget* w :
         std::initializer_list<const QWidget*>{f.B1, f.Notizen, f.VK, f.Lieferant1, f.Shape3})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_GE(ganzSichtbareZeilen(liste), 12);
}
