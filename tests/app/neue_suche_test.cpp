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

template <class T> T& zeigen() {
    auto& w = forms::get<T>();
    w.Show();
    return w;
}

TEST_F(NeueSuche, ASecondSearchShowsItsFirstRow) {
    const std::vector<Suche> suchen{
        {"Kunden suchen", [] { return zeigen<KDsuchen>().Suchergebnis.data(); },
         [](const QString& t) {
             auto& w = forms::get<KDsuchen>();
             w.KDName->setText(t);
             w.Command1->click();
         }},
        {"Gruppenmitglieder suchen", [] { return zeigen<Gruppensuche>().Suchergebnis.data(); },
         [](const QString& t) {
             auto& w = forms::get<Gruppensuche>();
             w.KDName->setText(t);
             w.Command1->click();
         }},
        {"Lieferanten suchen", [] { return zeigen<LFsuchen>().Suchergebnis.data(); },
         [](const QString& t) {
             auto& w = forms::get<LFsuchen>();
             w.LFName->setText(t);
             w.Command1->click();
         }},
        {"Artikel suchen", [] { return zeigen<Artikelsuchen>().Suchergebnis.data(); },
         [](const QString& t) {
             auto& w = forms::get<Artikelsuchen>();
             w.Bezeichnung->setText(t);
             w.Command5->click();
         }},
        {"Lagerartikel suchen", [] { return zeigen<LGArtikelSuche>().Suchergebnis2.data(); },
         [](const QString& t) {
             auto& w = forms::get<LGArtikelSuche>();
             w.Bezeichnung->setText(t);
             w.Command5->click();
         }},
        {"Belege suchen", [] { return zeigen<ABRGsuche>().Suchergebnis.data(); },
         [](const QString& t) {
             auto& w = forms::get<ABRGsuche>();
             w.Suchtext->setText(t);
             w.Command1->click();
         }},
        {"Offene Belege suchen", [] { return zeigen<OBsuche>().Suchergebnis.data(); },
         [](const QString& t) {
             auto& w = forms::get<OBsuche>();
             w.Suchtext->setText(t);
             w.Command1->click();
         }},
        {"Auftragssuche", [] { return zeigen<Auftragssuche>().Suchergebnis.data(); },
         [](const QString& t) {
             auto& w = forms::get<Auftragssuche>();
             w.Suchtext->setText(t);
             w.Command1->click();
         }},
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
