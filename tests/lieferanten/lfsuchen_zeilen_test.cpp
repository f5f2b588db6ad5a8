// The supplier search on a laptop screen: opened from the control centre, alone or beside the order
// window, its result list shows a dozen suppliers whole, and a click on one shows the details
// without moving the list or the row.
#include "app/app_fixture.h"
#include "auftraege/ui/auftragserfassung.h"
#include "common/tabellen.h"
#include "lieferanten/lieferant.h"
#include "lieferanten/ui/lfsuchen.h"
#include "support/beispieldaten.h"
#include "support/listenpruefung.h"

#include <QApplication>
#include <QScreen>
#include <gtest/gtest.h>

using testsupport::ganzSichtbareZeilen;

namespace {

class ZeilenInSichtLieferanten : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        zentraleGeladen();
        QStringList zeilen;
        for (int i = 0; i < 40; ++i) {
            lieferanten::Lieferant l;
            l.LFNr = QString::number(90000 + i);
            l.LFName = QStringLiteral("Großhandel Schneider Handwerksbedarf %1").arg(i);
            l.Straße = QStringLiteral("Bürgermeister-Müller-Straße 125a");
            l.PLZ = QStringLiteral("61348");
            l.Wohnort = QStringLiteral("Bad Homburg vor der Höhe");
            l.Tel = QStringLiteral("1234567");
            l.email = QStringLiteral("bestellung@schneider-grosshandel-handwerksbedarf.de");
            l.Ansprechpartner1 = QStringLiteral("Dr. Johanna Müller-Lüdenscheidt");
            l.Freitext = QStringLiteral("Liefert dienstags\r\nSkonto 2 %");
            l.Bank = QStringLiteral("Sparkasse Frankfurt am Main");
            l.Anrede = QStringLiteral("Firma");
            l.Erfassdatum = QStringLiteral("01.02.2020");
            zeilen << l.toRecord().line();
        }
        beispiel::tabelleSchreiben(dataDir(), tabellen::Lieferanten, zeilen);
    }
    static StartForm& start() { return forms::get<StartForm>(); }

    // Rows enough in sight before and after a click on the last row wholly shown; the window, the
    // list and the row stay where they were, and the window stays on the screen.
    static void pruefen(LFsuchen& f) {
        ASSERT_TRUE(f.isVisible());
        f.Command1->click();
        QTreeWidget* liste = f.Suchergebnis;
        ASSERT_EQ(liste->topLevelItemCount(), 40);
        QApplication::processEvents();
        EXPECT_TRUE(f.screen()->availableGeometry().contains(f.frameGeometry()));
        const int vorher = ganzSichtbareZeilen(liste);
        EXPECT_GE(vorher, 12);
        const int zeile = std::max(0, vorher - 1);
        EXPECT_EQ(testsupport::klickOhneVerschiebung(liste, zeile), "");
        ASSERT_TRUE(f.LieferantGewaehlt);
        EXPECT_EQ(f.LFNr->text(), QString::number(90000 + zeile));
        EXPECT_TRUE(f.Straße->isVisible());
        EXPECT_TRUE(f.Bank->isVisible());
        EXPECT_GE(ganzSichtbareZeilen(liste), 12);
    }
};

} // namespace

TEST_F(ZeilenInSichtLieferanten, FromTheSupplierCentre) {
    start().Command14->click(); // "Suche / bearbeiten"
    pruefen(forms::get<LFsuchen>());
}

TEST_F(ZeilenInSichtLieferanten, BesideTheOrderWindow) {
    start().Command23->click(); // "Auftrag neu Lieferant"
    auto& auftrag = forms::get<Auftragserfassung>();
    auto& suche = forms::get<LFsuchen>();
    ASSERT_TRUE(auftrag.isVisible());
    pruefen(suche);
    // Each keeps its title bar in sight and a strip of its own.
    EXPECT_FALSE(suche.frameGeometry().contains(auftrag.frameGeometry()));
    EXPECT_FALSE(auftrag.frameGeometry().contains(suche.frameGeometry()));
}
