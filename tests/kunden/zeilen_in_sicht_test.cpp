// Rows in sight of the customer search on a laptop screen: opened as the control centre opens it
// (alone, beside the order window, beside the document editor), its result list shows twelve rows
// whole before and after a click shows a customer with open documents, and the click moves
// neither the list nor the row; beside the open documents the number and the name stay whole.
#include "app/app_fixture.h"
#include "auftraege/ui/auftragserfassung.h"
#include "belege/editor/ui/abrgform.h"
#include "common/tabellen.h"
#include "common/ui/laengstewerte.h"
#include "kunden/ui/kdanlegen.h"
#include "kunden/ui/kdsuchen.h"
#include "support/beispieldaten.h"
#include "support/listenpruefung.h"

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using testsupport::ganzSichtbareZeilen;

class ZeilenInSichtKunden : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Thirty customers with the longest firm name, each with an open invoice.
        QList<kunden::Kunde> kunden;
        QList<belege::OBDatensatz> offene;
        for (int i = 0; i < 30; ++i) {
            kunden::Kunde k = beispiel::huberAG();
            k.KDNr = QStringLiteral("%1").arg(100 + i, 5, 10, QLatin1Char('0'));
            k.KDName = common::laengste::Firmenname.first();
            kunden << k;
            offene << beispiel::offenerBeleg(
                "RG", QStringLiteral("%1/2026").arg(i + 1, 4, 10, QLatin1Char('0')), "01.03.2026", k);
        }
        beispiel::tabelleSchreiben(dataDir(), kunden);
        beispiel::tabelleSchreiben(dataDir(), offene);
        zentraleGeladen();
    }
    static StartForm& start() { return forms::get<StartForm>(); }
};

// The values of a column that its cell does not show whole.
int abgeschnitten(const QTreeWidget* liste, int spalte) {
    int n = 0;
    for (int i = 0; i < liste->topLevelItemCount(); ++i)
        if (testsupport::zellbedarf(liste, i, spalte) > liste->header()->sectionSize(spalte))
            ++n;
    return n;
}

} // namespace

TEST_F(ZeilenInSichtKunden, TwelveRowsBeforeAndAfterAClickWhereverTheSearchOpens) {
    struct Oeffnung {
        const char* was;
        std::function<void()> klicken;
    };
    const Oeffnung oeffnungen[] = {
        {"Kunden bearbeiten", [] { start().Command5->click(); }},
        {"Auftrag neu Kunde", [] { start().Command6->click(); }},
        {"Neuer Beleg", [] { start().Command8->click(); }},
    };
    for (const Oeffnung& o : oeffnungen) {
        SCOPED_TRACE(o.was);
        QApplication::setActiveWindow(&start());
        o.klicken();
        auto& suche = forms::get<KDsuchen>();
        ASSERT_TRUE(suche.isVisible());
        EXPECT_TRUE(suche.screen()->availableGeometry().contains(suche.geometry()));
        suche.Command1->click();
        ASSERT_EQ(suche.Suchergebnis->topLevelItemCount(), 30);
        QTest::qWait(20); // the columns' widths, then the scroll bars, follow in passes of the event loop
        QTreeWidget* liste = suche.Suchergebnis;
        const int vorher = ganzSichtbareZeilen(liste);
        EXPECT_GE(vorher, 12);

        const int zeile = std::max(0, vorher - 2);
        EXPECT_EQ(testsupport::klickOhneVerschiebung(liste, zeile), "");
        ASSERT_TRUE(suche.KundeGewaehlt);
        EXPECT_TRUE(suche.Suchergebnis2->isVisible());
        EXPECT_GE(ganzSichtbareZeilen(liste), 12);
        EXPECT_EQ(liste->currentItem(), liste->topLevelItem(zeile));
        // Beside the open documents the number and the whole name.
        EXPECT_EQ(abgeschnitten(liste, 0), 0);
        EXPECT_EQ(abgeschnitten(liste, 1), 0);
        EXPECT_GE(ganzSichtbareZeilen(suche.Suchergebnis2), 1);

        suche.Command2->click(); // "Abbrechen"
        forms::unload<Auftragserfassung>();
        forms::unload<ABRGForm>();
        forms::unload<KDanlegen>();
    }
}
