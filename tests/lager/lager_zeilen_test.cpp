// The stock centre on a laptop screen, opened from the control centre in its goods-receipt and
// its edit mode: each list shows enough rows, and a click on a row shows the details in the room
// kept for them without moving the window, a list or the clicked row.
#include "app/app_fixture.h"
#include "app/fensterpruefung.h"
#include "common/ui/widgets.h"
#include "lager/ui/lgartikelbearbeiten.h"
#include "lager/ui/lgartikelsuche.h"
#include "support/beispieldaten.h"
#include "support/listenpruefung.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using testsupport::ganzSichtbareZeilen;

namespace {

// Rows wholly in sight that each list of the centre must show.
constexpr int kZeilenJeListe = 7;

class ZeilenInSichtLager : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Forty storable articles ABC00001 ... and one position of each.
        QList<artikel::Artikel> artikel;
        QList<artikel::LagerArtikel> lager;
        for (int i = 0; i < 40; ++i) {
            artikel::Artikel a = beispiel::kabel();
            a.ArtNr = QStringLiteral("ABC%1").arg(i + 1, 5, 10, QLatin1Char('0'));
            a.Bezeichnung = QStringLiteral("Kabel %1").arg(i + 1);
            artikel << a;
            artikel::LagerArtikel p = beispiel::kabelLager();
            p.LagerNr = QStringLiteral("#%1").arg(1001 + i, 5, 10, QLatin1Char('0'));
            p.ArtNr = a.ArtNr;
            lager << p;
        }
        beispiel::tabelleSchreiben(dataDir(), artikel);
        beispiel::tabelleSchreiben(dataDir(), lager);
        zentraleGeladen();
    }
    void TearDown() override {
        forms::unload<LGArtikelbearbeiten>();
        forms::unload<LGArtikelSuche>();
        AppTest::TearDown();
    }

    // The centre opened by the control centre's button, every article and position of "ABC"
    // found as a person searches them.
    static LGArtikelSuche& gesucht(QPushButton* knopf) {
        knopf->click();
        auto& f = forms::get<LGArtikelSuche>();
        EXPECT_TRUE(f.isVisible());
        QTest::keyClicks(f.Kat, "ABC");
        f.Command5->click();
        common::spaltenAusgleichen();
        return f;
    }

    static QRect platz(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

    // The window in sight with the shown lists' rows; then a click on row 5 of `liste` shows its
    // record in the room kept for it: the window, the lists and the clicked row stay where they
    // were, and the lists still show their rows.
    static void klickPruefen(LGArtikelSuche& f, const std::vector<QTreeWidget*>& listen, QTreeWidget* liste) {
        const QRect frei = f.screen()->availableGeometry();
        EXPECT_TRUE(frei.contains(f.frameGeometry())) << apptest::groesseText(f.size()).toStdString();
        std::vector<QRect> plaetze;
        for (const QTreeWidget* l : listen) {
            EXPECT_GE(ganzSichtbareZeilen(l), kZeilenJeListe) << l->objectName().toStdString();
            plaetze.push_back(platz(l));
        }
        const QRect suchbox = platz(f.Bezeichnung);
        EXPECT_EQ(testsupport::klickOhneVerschiebung(liste, 5), "");
        ASSERT_TRUE(f.B1->isVisible());
        EXPECT_EQ(f.Command5->text(), "Neue Suche");
        // "Suchtext" became "Bezeichnung" beside the box, which stays where it was.
        EXPECT_EQ(platz(f.Bezeichnung), suchbox);
        for (size_t i = 0; i < listen.size(); ++i) {
            EXPECT_GE(ganzSichtbareZeilen(listen[i]), kZeilenJeListe)
                << listen[i]->objectName().toStdString();
            EXPECT_EQ(platz(listen[i]), plaetze[i]) << listen[i]->objectName().toStdString();
        }
        EXPECT_TRUE(apptest::ueberlappungen(f).isEmpty())
            << apptest::ueberlappungen(f).join('\n').toStdString();
    }
};

} // namespace

TEST_F(ZeilenInSichtLager, GoodsReceiptShowsBothListsWithTheirRowsBeforeAndAfterAClick) {
    auto& f = gesucht(forms::get<StartForm>().Command17);
    ASSERT_EQ(f.windowTitle(), "Wareneingang - Artikelsuche");
    ASSERT_EQ(f.Suchergebnis->topLevelItemCount(), 40);
    ASSERT_EQ(f.Suchergebnis2->topLevelItemCount(), 40);
    ASSERT_FALSE(f.B1->isVisible());
    // An article, then a position: the article's details give way to the position's.
    klickPruefen(f, {f.Suchergebnis, f.Suchergebnis2}, f.Suchergebnis);
    EXPECT_TRUE(f.Auswahl);
    EXPECT_EQ(f.Kat->text() + f.ArtikelNr->text(), f.Suchergebnis->topLevelItem(5)->text(0));
    klickPruefen(f, {f.Suchergebnis, f.Suchergebnis2}, f.Suchergebnis2);
    EXPECT_TRUE(f.Auswahl2);
    EXPECT_EQ(f.LagerNr->text(), f.Suchergebnis2->topLevelItem(5)->text(0));
    EXPECT_TRUE(f.Lagerbestand->isVisible());
}

TEST_F(ZeilenInSichtLager, EditModeShowsThePositionsWithTheirRowsBeforeAndAfterAClick) {
    auto& f = gesucht(forms::get<StartForm>().Command18);
    ASSERT_TRUE(f.bearbeiten);
    ASSERT_FALSE(f.Suchergebnis->isVisible());
    ASSERT_EQ(f.Suchergebnis2->topLevelItemCount(), 40);
    klickPruefen(f, {f.Suchergebnis2}, f.Suchergebnis2);
    EXPECT_EQ(f.LagerNr->text(), f.Suchergebnis2->topLevelItem(5)->text(0));
}
