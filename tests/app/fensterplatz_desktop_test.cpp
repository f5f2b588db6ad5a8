// The windows on a real X server under a window manager, read back as the window manager framed
// and placed them: the frame, title bar included, inside the screen's free area at every opening,
// over the window it is opened from, in the middle of the screen with none, side by side where
// one action opens two. ctest runs these on Xvfb with openbox at 1366×768 and 1280×720
// (tests/app/mit_fensterverwalter.sh); on the offscreen test screen they skip.
#include "belege/suche/ui/belegdruckdialog.h"
#include "desktop_fixture.h"
#include "fensterpruefung.h"
#include "fensterskript.h"
#include "support/beispieldaten.h"

#include <QMap>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

using platform::MsgResult;

using namespace apptest;

TEST_F(FensterplatzDesktop, EveryWindowOpensWhollyOverTheControlCentreFirstAfterHidingAndAfterUnloading) {
    auto& start = zentrale();
    QStringList zeilen, fehler;
    pruefeMittig("StartForm", gesetzterRahmen(start), frei().center(), fehler);
    // Moved into the corner, as a person may: the windows follow it, not the screen's middle.
    start.move(frei().topLeft());
    const auto startRahmen = gesetzterRahmen(start);
    ASSERT_TRUE(startRahmen);
    zeilen << QStringLiteral("StartForm: %1").arg(text(*startRahmen));

    for (const auto& f : apptest::alleFenster()) {
        forms::FormBase& w = f.laden();
        if (&w == &start)
            continue;
        // The appointment dialog places itself beside the calendar: only whole on the screen.
        const bool eigenerPlatz = QByteArray(f.name) == "NeuerTermin";
        QStringList spalten{QString::fromUtf8(f.name)};
        for (const char* oeffnung : {"erste", "nach Verbergen", "nach Entladen"}) {
            const QString was =
                QStringLiteral("%1 (%2)").arg(QString::fromUtf8(f.name), QString::fromUtf8(oeffnung));
            if (QByteArray(oeffnung) == "nach Entladen") {
                entladen(w);
                f.laden();
            }
            EXPECT_TRUE(aktiviert(start)) << was.toStdString();
            w.Show();
            const auto rahmen = gesetzterRahmen(w);
            spalten << (rahmen ? text(*rahmen) : QStringLiteral("-"));
            if (eigenerPlatz) {
                if (!rahmen || !frei().contains(*rahmen))
                    fehler << QStringLiteral("%1 bei %2").arg(was, spalten.last());
            } else {
                pruefeMittig(qPrintable(was), rahmen, startRahmen->center(), fehler);
            }
            if (QByteArray(oeffnung) == "erste") {
                w.Hide();
                verborgen(w);
            }
        }
        zeilen << spalten.join(QStringLiteral(" | "));
        entladen(w);
        verborgen(w);
    }
    if (qEnvironmentVariableIsSet("BELEGWERK_FENSTERGROESSEN"))
        std::printf("%s\n", qPrintable(zeilen.join(QLatin1Char('\n'))));
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(QLatin1Char('\n')).toStdString();
}

// Each window as the control centre opens it: at the size its layout asks for, bounded to the
// free area with its frame (its smallest size permitting); no control over another; every
// button with room for its caption.
TEST_F(FensterplatzDesktop, EveryWindowOpensAtItsLayoutsSizeWithNoControlOverAnother) {
    auto& start = zentrale();
    ASSERT_TRUE(gesetzterRahmen(start));
    QStringList zeilen, fehler;
    jedesFensterOeffnen(start, [&](forms::FormBase& w, const QString& n) {
        const auto rahmen = gesetzterRahmen(w);
        if (!rahmen) {
            fehler << n + ": kein Rahmen";
            return;
        }
        const QRect innen = w.geometry();
        const QMargins rand(innen.left() - rahmen->left(), innen.top() - rahmen->top(),
                            rahmen->right() - innen.right(), rahmen->bottom() - innen.bottom());
        fehler << apptest::fensterFehler(w, n, frei(), rand, zeilen);
        if (!frei().contains(*rahmen))
            fehler << QStringLiteral("%1 steht bei %2").arg(n, text(*rahmen));
    });
    if (qEnvironmentVariableIsSet("BELEGWERK_FENSTERGROESSEN"))
        std::printf("%s\n", qPrintable(zeilen.join(QLatin1Char('\n'))));
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(QLatin1Char('\n')).toStdString();
}

// Each window dragged as small as the window manager lets it: every control apart from the
// others and every button with room for its caption.
TEST_F(FensterplatzDesktop, EveryWindowAtItsSmallestSizeHasNoControlOverAnother) {
    auto& start = zentrale();
    ASSERT_TRUE(gesetzterRahmen(start));
    QStringList fehler;
    jedesFensterOeffnen(start, [&](forms::FormBase& w, const QString& n) {
        gesetzterRahmen(w);
        w.resize(w.minimumSize());
        if (!QTest::qWaitFor([&w] { return w.size() == w.minimumSize(); }, kFrist))
            fehler << QStringLiteral("%1 steht mit %2 statt %3")
                          .arg(n, apptest::groesseText(w.size()), apptest::groesseText(w.minimumSize()));
        gesetzterRahmen(w);
        if (QLayout* l = w.layout())
            l->activate();
        fehler << apptest::bedienFehler(w, n);
    });
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(QLatin1Char('\n')).toStdString();
}

TEST_F(FensterplatzDesktop, FirstStartOpensEachWindowInTheMiddleAndTheSettingsLaterOverTheControlCentre) {
    StartForm::runStartupOnLoad = true;
    // Each window's frame noted once it stands on the screen, then the first start's answer.
    apptest::WindowScript skript;
    QMap<QString, std::optional<QRect>> rahmen;
    const auto notiert = [&rahmen](QWidget& w) { rahmen[w.objectName()] = gesetzterRahmen(w); };
    skript.when<Dialog_Lizenz>([&](Dialog_Lizenz& d) {
        notiert(d);
        apptest::lizenzAnnehmen(d);
    });
    skript.when<Einstellungen>([&](Einstellungen& e) {
        notiert(e);
        apptest::ordnerSpeichern(e, dataDir());
    });
    skript.when<ABRGNewDialog>([&](ABRGNewDialog& d) {
        notiert(d);
        d.OKButton->click();
    });
    dialogs().expectMsgBox("keine Datenbanken gefunden!", MsgResult::Yes);
    dialogs().expectMsgBox("wurde generiert!");

    auto& start = forms::get<StartForm>();
    start.Show(); // as main() does
    ASSERT_TRUE(skript.done());
    ASSERT_TRUE(start.isVisible());
    QStringList fehler;
    for (const char* name : {"Dialog_Lizenz", "Einstellungen", "ABRGNewDialog"})
        pruefeMittig(name, rahmen.value(QString::fromUtf8(name)), frei().center(), fehler);
    const auto startRahmen = gesetzterRahmen(start);
    pruefeMittig("StartForm", startRahmen, frei().center(), fehler);
    ASSERT_TRUE(startRahmen);

    // The settings a second time, from the control centre's menu.
    ASSERT_TRUE(aktiviert(start));
    start.EinstellungenButton->trigger();
    auto& einstellungen = forms::get<Einstellungen>();
    ASSERT_TRUE(einstellungen.isVisible());
    pruefeMittig("Einstellungen (Menü)", gesetzterRahmen(einstellungen), startRahmen->center(), fehler);
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(QLatin1Char('\n')).toStdString();
}

TEST_F(FensterplatzDesktop, TheHistoryOpensOverTheCustomerSearchItsChoiceOfDocumentsCameFrom) {
    auto& start = zentrale();
    // A customer with an open invoice, whose details take the customer search's whole width.
    beispiel::tabelleSchreiben(dataDir(), tabellen::Kunden, {beispiel::zeile(beispiel::huberAG())});
    beispiel::tabelleSchreiben(
        dataDir(), QList<belege::OBDatensatz>{beispiel::offenerBeleg("RG", "0012/2026", "01.03.2026")});
    ASSERT_TRUE(aktiviert(start));
    start.Command5->click(); // "Kunden suchen"
    auto& suche = forms::get<KDsuchen>();
    ASSERT_TRUE(suche.isVisible());
    const auto sucheRahmen = gesetzterRahmen(suche);
    ASSERT_TRUE(sucheRahmen);
    suche.KDName->clear();
    suche.Command1->click();
    ASSERT_EQ(suche.Suchergebnis->topLevelItemCount(), 1);
    QTreeWidgetItem* zeile = suche.Suchergebnis->topLevelItem(0);
    xKlick(suche.Suchergebnis->viewport(), suche.Suchergebnis->visualItemRect(zeile).center());
    ASSERT_TRUE(suche.KundeGewaehlt);

    // The choice of documents, answered once it is the active window, as a person answers it.
    // Its title holds the customer's name: the dialog opens wide enough for it.
    int breite = 0;
    const BelegauswahlBeantworten antwort([&breite](BelegdruckDialog& d) {
        breite = d.width();
        EXPECT_TRUE(d.windowTitle().endsWith(beispiel::huberAG().KDName));
    });
    suche.Kundenhistorie->trigger();
    ASSERT_TRUE(antwort.beantwortet());
    EXPECT_GE(breite, forms::titelbreite(&forms::get<BelegdruckDialog>()));
    auto& historie = forms::get<Kundenhistorie_Form>();
    ASSERT_TRUE(historie.isVisible());
    QStringList fehler;
    pruefeMittig("Kundenhistorie_Form", gesetzterRahmen(historie), sucheRahmen->center(), fehler);
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(QLatin1Char('\n')).toStdString();
}

TEST_F(FensterplatzDesktop, WindowsOneActionOpensStandSideBySide) {
    auto& start = zentrale();
    // A customer with an open invoice, whose details take the customer search's whole width.
    beispiel::tabelleSchreiben(dataDir(), tabellen::Kunden, {beispiel::zeile(beispiel::huberAG())});
    beispiel::tabelleSchreiben(
        dataDir(), QList<belege::OBDatensatz>{beispiel::offenerBeleg("RG", "0012/2026", "01.03.2026")});
    struct Fall {
        const char* was;
        std::function<void()> ausloesen;
        std::vector<forms::FormBase*> fenster;
    };
    const std::vector<Fall> faelle{
        {"Rechner des Belegeditors",
         [] {
             auto& editor = forms::get<ABRGForm>();
             editor.Show();
             gesetzterRahmen(editor);
             xKlick(editor.Image2);
         },
         {&forms::get<BruttoNetto>(), &forms::get<Margenrechner>()}},
        {"Neuer Beleg",
         [&start] { start.Command8->click(); },
         {&forms::get<ABRGForm>(), &forms::get<KDsuchen>()}},
        {"Auftrag für einen Kunden",
         [&start] { start.Command6->click(); },
         {&forms::get<Auftragserfassung>(), &forms::get<KDsuchen>()}},
        {"Auftrag für einen Lieferanten",
         [&start] { start.Command23->click(); },
         {&forms::get<Auftragserfassung>(), &forms::get<LFsuchen>()}},
    };
    QStringList fehler;
    for (const auto& fall : faelle) {
        ASSERT_TRUE(aktiviert(start));
        fall.ausloesen();
        std::vector<QRect> rahmen;
        for (forms::FormBase* w : fall.fenster) {
            const auto r = gesetzterRahmen(*w);
            if (!r || !frei().contains(*r))
                fehler << QStringLiteral("%1: %2 bei %3")
                              .arg(QString::fromUtf8(fall.was), w->objectName(), r ? text(*r) : "-");
            rahmen.push_back(r.value_or(QRect()));
        }
        // Side by side where the screen is wide enough; else overlapping, the later window on top
        // and the earlier one with its title bar and a strip of itself in sight beside it.
        const bool passt = rahmen[0].width() + rahmen[1].width() <= frei().width();
        const int streifen =
            std::max(rahmen[1].left() - rahmen[0].left(), rahmen[0].right() - rahmen[1].right());
        if (passt ? rahmen[0].intersects(rahmen[1]) : streifen < kStreifen)
            fehler << QStringLiteral("%1: %2 und %3")
                          .arg(QString::fromUtf8(fall.was), text(rahmen[0]), text(rahmen[1]));
        // The customer search that opened narrow grows for a customer's details and stays whole
        // on the screen.
        if (auto* suche = dynamic_cast<KDsuchen*>(fall.fenster[1])) {
            suche->KDName->clear();
            suche->Command1->click();
            if (suche->Suchergebnis->topLevelItemCount() > 0) {
                QTreeWidgetItem* zeile = suche->Suchergebnis->topLevelItem(0);
                xKlick(suche->Suchergebnis->viewport(), suche->Suchergebnis->visualItemRect(zeile).center());
                EXPECT_TRUE(suche->Suchergebnis2->isVisible());
                const auto r = gesetzterRahmen(*suche);
                if (!r || !frei().contains(*r))
                    fehler << QStringLiteral("%1: Kundensuche mit Kunde bei %2")
                                  .arg(QString::fromUtf8(fall.was), r ? text(*r) : "-");
                // "Suchen" became "Neue Suche": every caption keeps its room, no control over another.
                for (const QString& f : apptest::engeKnoepfe(*suche) + apptest::ueberlappungen(*suche))
                    fehler << QStringLiteral("%1: Kundensuche mit Kunde: %2")
                                  .arg(QString::fromUtf8(fall.was), f);
            } else {
                fehler << QStringLiteral("%1: kein Kunde gefunden").arg(QString::fromUtf8(fall.was));
            }
        }
        for (auto it = fall.fenster.rbegin(); it != fall.fenster.rend(); ++it) {
            (*it)->Unload();
            verborgen(**it);
        }
        forms::unload<ABRGForm>();
    }
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(QLatin1Char('\n')).toStdString();
}

// A search a window asks for comes to the front, also where it was open already to look up and
// the window asking opens only then: the customer and supplier searches opened from the control
// centre, then the order search's "Auftrag Kunde" and "Auftrag Lieferant".
TEST_F(FensterplatzDesktop, ASearchAskedForByAWindowComesToTheFront) {
    QStringList fehler;
    for (const bool kunde : {true, false}) {
        const QString was = kunde ? QStringLiteral("Auftrag Kunde") : QStringLiteral("Auftrag Lieferant");
        auto& start = neueZentrale();
        (kunde ? start.Command5 : start.Command14)->click(); // the search to look up
        forms::FormBase& suche = kunde ? static_cast<forms::FormBase&>(forms::get<KDsuchen>())
                                       : static_cast<forms::FormBase&>(forms::get<LFsuchen>());
        ASSERT_TRUE(gesetzterRahmen(suche));
        start.Command7->click(); // "Aufträge suchen"
        auto& auftraege = forms::get<Auftragssuche>();
        ASSERT_TRUE(aktiviert(auftraege));
        xKlick(auftraege.menuBar,
               auftraege.menuBar->actionGeometry(auftraege.AuftragNeu->menuAction()).center());
        ASSERT_TRUE(auftraege.AuftragNeu->isVisible());
        xKlick(
            auftraege.AuftragNeu,
            auftraege.AuftragNeu->actionGeometry(kunde ? auftraege.AKunde : auftraege.ALieferant).center());
        auto& auftrag = forms::get<Auftragserfassung>();
        ASSERT_TRUE(gesetzterRahmen(auftrag));
        ASSERT_TRUE(ruhig());
        if (stapelplatz(suche) <= stapelplatz(auftrag))
            fehler << QStringLiteral("%1: die Suche (%2) liegt unter dem Auftragsfenster (%3)")
                          .arg(was)
                          .arg(stapelplatz(suche))
                          .arg(stapelplatz(auftrag));
        if (QApplication::activeWindow() != &suche)
            fehler << QStringLiteral("%1: die Suche ist nicht das aktive Fenster").arg(was);
    }
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(QLatin1Char('\n')).toStdString();
}

// The open-documents list that the payment window shows afresh when it closes stays where it
// stood: after "als erledigt markieren!" and after a payment is saved and the window left.
TEST_F(FensterplatzDesktop, TheOpenDocumentsListStaysWhereItStoodWhenThePaymentWindowRefreshesIt) {
    auto& start = zentrale();
    struct Fall {
        const char* was;
        std::function<void(Zahlungseingang&)> abschliessen;
    };
    const std::vector<Fall> faelle{
        {"als erledigt markieren!",
         [this](Zahlungseingang& z) {
             dialogs().expectMsgBox("als erledigt markieren?", MsgResult::Yes);
             dialogs().expectMsgBox("Beleg wurde als erledigt markiert und");
             z.Command2->click();
         }},
        {"Zahlung gespeichert",
         [](Zahlungseingang& z) {
             QTest::keyClicks(z.D[0], "01.04.2026");
             QTest::keyClicks(z.G[0], "100");
             z.Command1->click();
             EXPECT_FALSE(z.bearbeitet);
             z.Command4->click();
         }},
    };
    QStringList fehler;
    for (const auto& fall : faelle) {
        beispiel::tabelleSchreiben(
            dataDir(), QList<belege::OBDatensatz>{beispiel::offenerBeleg("RG", "0012/2026", "01.03.2026")});
        ASSERT_TRUE(aktiviert(start));
        start.Command21->click();
        auto& liste = forms::get<OBsuche>();
        ASSERT_TRUE(liste.isVisible());
        ASSERT_EQ(liste.Suchergebnis->topLevelItemCount(), 1);
        // Both windows moved aside, as a person may, before the payment window does its work; the
        // list still wholly on the screen.
        const auto geoeffnet = gesetzterRahmen(liste);
        ASSERT_TRUE(geoeffnet);
        liste.move(frei().topLeft() + QPoint(std::clamp(frei().width() - geoeffnet->width(), 0, 40), 20));
        ASSERT_TRUE(gesetzterRahmen(liste));
        QTreeWidgetItem* zeile = liste.Suchergebnis->topLevelItem(0);
        liste.Suchergebnis->setCurrentItem(zeile);
        zeile->setCheckState(0, Qt::Checked);
        liste.Suchergebnis_Click();
        liste.Command2->click();
        auto& zahlung = forms::get<Zahlungseingang>();
        ASSERT_TRUE(zahlung.isVisible());
        zahlung.move(frei().right() - zahlung.frameGeometry().width(), frei().top());
        gesetzterRahmen(zahlung);
        const auto vorher = gesetzterRahmen(liste);
        ASSERT_TRUE(vorher);
        fall.abschliessen(zahlung);
        EXPECT_FALSE(zahlung.isVisible()) << fall.was;
        ASSERT_TRUE(liste.isVisible()) << fall.was;
        const auto nachher = gesetzterRahmen(liste);
        if (!nachher || nachher->topLeft() != vorher->topLeft())
            fehler << QStringLiteral("%1: vorher %2, nachher %3")
                          .arg(QString::fromUtf8(fall.was), text(*vorher), nachher ? text(*nachher) : "-");
        forms::unload<Zahlungseingang>();
        liste.Unload();
        verborgen(liste);
    }
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(QLatin1Char('\n')).toStdString();
}

// On a screen smaller than a window (1024×600), the window still opens with its title bar in
// sight, so that a person can move it: the frame's top edge inside the free area, its left edge too.
TEST_F(FensterplatzDesktop, EveryWindowOpensWithItsTitleBarInSight) {
    auto& start = zentrale();
    QStringList fehler;
    jedesFensterOeffnen(start, [&](forms::FormBase& w, const QString& n) {
        const auto rahmen = gesetzterRahmen(w);
        if (!rahmen || rahmen->top() < frei().top() || rahmen->left() < frei().left() ||
            rahmen->top() + 20 > frei().bottom())
            fehler << QStringLiteral("%1 bei %2").arg(n, rahmen ? text(*rahmen) : "-");
        if (qEnvironmentVariableIsSet("BELEGWERK_FENSTERGROESSEN") && rahmen)
            std::printf("%s: %s, kleinste %s\n", qPrintable(n), qPrintable(text(*rahmen)),
                        qPrintable(apptest::groesseText(w.minimumSize())));
    });
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(QLatin1Char('\n')).toStdString();
}
