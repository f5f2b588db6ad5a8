// A search run again, while the last result list is scrolled to its end, shows the new result from
// its first row, in every window whose list a search fills.
#include "alle_fenster.h"
#include "app_fixture.h"
#include "artikel/ui/artikelsuchen.h"
#include "auftraege/ui/auftragssuche.h"
#include "belege/suche/ui/abrgsuche.h"
#include "datengenerator.h"
#include "gruppen/ui/gruppensuche.h"
#include "kunden/ui/kdsuchen.h"
#include "lager/ui/lgartikelsuche.h"
#include "lieferanten/ui/lfsuchen.h"
#include "offeneposten/ui/obsuche.h"
#include "support/listenpruefung.h"

#include <QScrollBar>
#include <QtTest/QTest>
#include <functional>

namespace {

class NeueSuche : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        bench::Umfang u;
        u.kunden = 300;
        u.artikel = 200;
        u.lagerzeilen = 300;
        u.belege = 600;
        u.offeneBelege = 200;
        u.auftraege = 200;
        u.lieferanten = 200;
        u.termine = 0;
        const auto e = bench::datenordnerErzeugen(dataDir(), u, 1, QDate(2026, 6, 15));
        ASSERT_TRUE(e.ok()) << e.fehler.toStdString();
        StartForm::runStartupOnLoad = false;
        useDataFolder();
    }
};

// A window with a result list: how it opens, its list and a search for a text.
struct Suche {
    const char* name;
    std::function<QTreeWidget*()> oeffnen;
    std::function<void(const QString&)> suchen;
};

// The window T shown, its list `liste`, the text typed into `box` and `knopf` pressed.
template <class T>
Suche suche(const char* name, QPointer<QTreeWidget> T::*liste, QPointer<QLineEdit> T::*box,
            QPointer<QPushButton> T::*knopf) {
    return {name,
            [liste] {
                auto& w = forms::get<T>();
                w.Show();
                return (w.*liste).data();
            },
            [box, knopf](const QString& t) {
                auto& w = forms::get<T>();
                (w.*box)->setText(t);
                (w.*knopf)->click();
            }};
}

TEST_F(NeueSuche, ASecondSearchShowsItsFirstRow) {
    const std::vector<Suche> suchen{
        suche<KDsuchen>("Kunden suchen", &KDsuchen::Suchergebnis, &KDsuchen::KDName, &KDsuchen::Command1),
        suche<Gruppensuche>("Gruppenmitglieder suchen", &Gruppensuche::Suchergebnis, &Gruppensuche::KDName,
                            &Gruppensuche::Command1),
        suche<LFsuchen>("Lieferanten suchen", &LFsuchen::Suchergebnis, &LFsuchen::LFName,
                        &LFsuchen::Command1),
        suche<Artikelsuchen>("Artikel suchen", &Artikelsuchen::Suchergebnis, &Artikelsuchen::Bezeichnung,
                             &Artikelsuchen::Command5),
        suche<LGArtikelSuche>("Lagerartikel suchen", &LGArtikelSuche::Suchergebnis2,
                              &LGArtikelSuche::Bezeichnung, &LGArtikelSuche::Command5),
        suche<ABRGsuche>("Belege suchen", &ABRGsuche::Suchergebnis, &ABRGsuche::Suchtext,
                         &ABRGsuche::Command1),
        suche<OBsuche>("Offene Belege suchen", &OBsuche::Suchergebnis, &OBsuche::Suchtext,
                       &OBsuche::Command1),
        suche<Auftragssuche>("Auftragssuche", &Auftragssuche::Suchergebnis, &Auftragssuche::Suchtext,
                             &Auftragssuche::Command1),
    };
    for (const Suche& s : suchen) {
        SCOPED_TRACE(s.name);
        QTreeWidget* liste = s.oeffnen();
        ASSERT_TRUE(liste);
        s.suchen(QStringLiteral("e"));
        QTest::qWait(20);
        const int alle = liste->topLevelItemCount();
        ASSERT_GT(alle, 2 * testsupport::ganzSichtbareZeilen(liste)) << "zu wenige Zeilen für die Probe";
        // A person scrolls to the last rows, then searches again: the same text and a narrower one.
        for (const QString& text : {QStringLiteral("e"), QStringLiteral("a")}) {
            liste->verticalScrollBar()->setValue(liste->verticalScrollBar()->maximum());
            QTest::qWait(20);
            ASSERT_FALSE(testsupport::zeileGanzSichtbar(liste, liste->topLevelItem(0)));
            s.suchen(text);
            QTest::qWait(20);
            ASSERT_GT(liste->topLevelItemCount(), testsupport::ganzSichtbareZeilen(liste));
            EXPECT_TRUE(testsupport::zeileGanzSichtbar(liste, liste->topLevelItem(0)))
                << "\"" << text.toStdString() << "\": Bildlauf bei " << liste->verticalScrollBar()->value();
        }
        liste->window()->close();
    }
}

} // namespace
