// The editor with its calculators on a real X server under a window manager: the calculators are
// kept above all other windows, and every question the editor asks meanwhile opens above them and
// is answered with a click; after printing, the rows in view stay as they were. The calculators
// leave the box they fill and the buttons of their window in sight, and the windows opened while
// they are shown keep their buttons and the box that takes typing clear of them.
#include "belege/belegarten.h"
#include "common/tabellen.h"
#include "desktop_fixture.h"
#include "fensterpruefung.h"
#include "platform/programfolder.h"
#include "platform/textfile.h"
#include "support/beispieldaten.h"

#include <QMessageBox>
#include <QScrollBar>
#include <QToolButton>

using namespace apptest;

namespace {

// Runs `antworten` once `finden` finds a shown dialog, inside the wait of the window that asks for
// it, as a person answers it.
class Beantworten {
public:
    Beantworten(std::function<QWidget*()> finden, std::function<void(QWidget&)> antworten) {
        QObject::connect(&uhr_, &QTimer::timeout,
                         [this, finden = std::move(finden), antworten = std::move(antworten)] {
                             QWidget* d = erledigt_ ? nullptr : finden();
                             if (!d || !d->isVisible())
                                 return;
                             erledigt_ = true;
                             antworten(*d);
                         });
        uhr_.start(50);
    }
    bool erledigt() const { return erledigt_; }

private:
    QTimer uhr_;
    bool erledigt_ = false;
};

QAbstractButton* knopf(QMessageBox& box, const QString& text) {
    for (QAbstractButton* b : box.buttons())
        if (b->text() == text)
            return b;
    return nullptr;
}

// The data folder of a printing editor: the document templates and the number tables.
void druckfertig(const QString& daten) {
    ASSERT_TRUE(platform::populateProgramFolder(daten));
    for (const QString& tabelle : {tabellen::Lieferscheine, tabellen::Rechnungen})
        ASSERT_TRUE(platform::writeTextFile(daten + tabelle, nummernsatz("0100/2026", "02.01.2026")));
}

// The editor shown for a document of one position of the kind `art`, framed and active.
ABRGForm& editorMitEinerPosition(int art) {
    auto& editor = forms::get<ABRGForm>();
    editor.Show();
    editor.ComboABRG->setCurrentIndex(art);
    editor.KDNr->setText(QStringLiteral("10001"));
    editor.KDName->setText(QStringLiteral("Bäckerei Sonne"));
    belege::Zeileninhalt z;
    z.S = QStringLiteral("2");
    z.E = QStringLiteral("10,00");
    z.B = QStringLiteral("Schrauben");
    editor.setZeileninhalt(0, z);
    gesetzterRahmen(editor);
    EXPECT_TRUE(aktiviert(editor));
    return editor;
}

// Both calculators opened for the editor's first row with clicks, shown and framed.
void rechnerOeffnen(ABRGForm& editor) {
    xKlick(editor.E[0]);
    xKlick(editor.Image2);
    ASSERT_TRUE(forms::get<BruttoNetto>().isVisible() && forms::get<Margenrechner>().isVisible());
    gesetzterRahmen(forms::get<BruttoNetto>());
    gesetzterRahmen(forms::get<Margenrechner>());
}

// Printing answered: the print dialog as accepted.
void druckenErwarten() {
    platform::PrintChoice drucker;
    drucker.accepted = true;
    testsupport::scriptedDialogs().expectPrintDialog(drucker);
}

// Whether row 0 of the editor stands wholly inside the rows' frame.
bool ersteZeileZuSehen(const ABRGForm& editor) {
    const QRect zeile(editor.S[0]->mapTo(editor.Frame1, QPoint(0, 0)), editor.S[0]->size());
    return editor.Frame1->rect().contains(zeile);
}

// Every shown button of `fenster` and the boxes `boxen` that lie under one of `rechner` as the window
// manager shows them, by name and place.
QStringList unterDenRechnern(QWidget& fenster, const std::vector<const QWidget*>& boxen,
                             const std::vector<const QWidget*>& rechner) {
    std::vector<QRect> rahmen;
    for (const QWidget* r : rechner)
        if (r->isVisible())
            rahmen.push_back(gesetzterRahmen(*r).value_or(QRect()));
    gesetzterRahmen(fenster);
    const QPoint innen = fenster.mapToGlobal(QPoint(0, 0));
    QStringList out;
    for (const auto& [w, teil] : gezeigteBedienelemente(fenster)) {
        const bool knopf = qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w);
        if (!knopf && std::find(boxen.begin(), boxen.end(), w) == boxen.end())
            continue;
        const QRect global = teil.translated(innen);
        for (size_t i = 0; i < rahmen.size(); ++i)
            if (rahmen[i].intersects(global))
                out << QStringLiteral("%1 bei %2 unter \"%3\" bei %4")
                           .arg(name(w), text(global), rechner[i]->windowTitle(), text(rahmen[i]));
    }
    return out;
}

} // namespace

// "Margen - Rechner" of the stock item editor and of the article editor, pressed with a click: the
// calculator covers none of the editor's buttons, neither its sales price nor its purchase prices.
TEST_F(FensterplatzDesktop, TheMarginCalculatorLeavesTheButtonsAndPricesOfTheMasterEditorsInSight) {
    auto& start = zentrale();
    struct Fall {
        const char* was;
        std::function<forms::FormBase&()> laden;
        std::function<QPushButton*()> rechnerKnopf;
        std::function<std::vector<const QWidget*>()> preise;
    };
    const std::vector<Fall> faelle{
        {"LGArtikelbearbeiten", geladen<LGArtikelbearbeiten>,
         [] { return forms::get<LGArtikelbearbeiten>().Command9.data(); },
         [] {
             auto& f = forms::get<LGArtikelbearbeiten>();
             return std::vector<const QWidget*>{f.VK, f.aktEK, f.EK1, f.EK2, f.EK3};
         }},
        {"Artikelanlegen", geladen<Artikelanlegen>,
         [] { return forms::get<Artikelanlegen>().Command9.data(); },
         [] {
             auto& f = forms::get<Artikelanlegen>();
             return std::vector<const QWidget*>{f.VK, f.EK1, f.EK2, f.EK3};
         }},
    };
    auto& mr = forms::get<Margenrechner>();
    QStringList fehler;
    for (const auto& fall : faelle) {
        forms::FormBase& editor = fall.laden();
        ASSERT_TRUE(aktiviert(start)) << fall.was;
        editor.Show();
        ASSERT_TRUE(gesetzterRahmen(editor)) << fall.was;
        xKlick(fall.rechnerKnopf());
        ASSERT_TRUE(QTest::qWaitFor([&] { return mr.isVisible(); }, kFrist)) << fall.was;
        const auto rahmen = gesetzterRahmen(mr);
        if (!rahmen || !frei().contains(*rahmen))
            fehler << QStringLiteral("%1: Margenrechner bei %2").arg(fall.was, rahmen ? text(*rahmen) : "-");
        for (const QString& f : unterDenRechnern(editor, fall.preise(), {&mr}))
            fehler << QStringLiteral("%1: %2").arg(fall.was, f);
        EXPECT_GT(stapelplatz(mr), stapelplatz(editor)) << fall.was;
        mr.Unload();
        verborgen(mr);
        entladen(editor);
        verborgen(editor);
    }
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(QLatin1Char('\n')).toStdString();
}

// A customer chosen in the customer search that "Neuer Beleg" opens beside the editor, both
// calculators shown for a row: the windows the editor opens then (the row's article search, the
// preview) open with every button and the box that takes typing clear of them; the calculators
// stay above them and leave the row's price box in sight. "Neuer Kunde" begins another document:
// the calculators close with the one they served, and the customer search opens whole.
TEST_F(FensterplatzDesktop, WindowsOpenedWhileTheCalculatorsAreShownKeepTheirControlsClearOfThem) {
    auto& start = zentrale();
    beispiel::tabelleSchreiben(dataDir(), tabellen::Kunden, {beispiel::zeile(beispiel::huberAG())});
    auto& editor = forms::get<ABRGForm>();
    auto& suche = forms::get<KDsuchen>();
    // A customer sought, clicked in the list and taken over, as a person does.
    const auto kundeWaehlen = [&suche] {
        xKlick(suche.KDName);
        suche.KDName->selectAll();
        xTippen(beispiel::huberAG().KDName.left(5));
        xKlick(suche.Command1); // "Suchen"
        ASSERT_EQ(suche.Suchergebnis->topLevelItemCount(), 1);
        QTreeWidgetItem* zeile = suche.Suchergebnis->topLevelItem(0);
        xKlick(suche.Suchergebnis->viewport(), suche.Suchergebnis->visualItemRect(zeile).center());
        ASSERT_TRUE(suche.KundeGewaehlt);
    };
    ASSERT_TRUE(gesetzterRahmen(start));
    ASSERT_TRUE(aktiviert(start));
    start.Command8->click(); // "Neuer Beleg"
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.isVisible() && suche.isVisible(); }, kFrist));
    gesetzterRahmen(suche);
    kundeWaehlen();
    xKlick(suche.Command3); // "Kunde übernehmen"
    ASSERT_TRUE(QTest::qWaitFor([&] { return !suche.isVisible(); }, kFrist));
    ASSERT_FALSE(editor.KDName->text().isEmpty());

    ASSERT_TRUE(aktiviert(editor));
    // A row further down: the calculators stand above it, where the windows opened next open.
    constexpr int zeile = 5;
    xKlick(editor.E[zeile]);
    xTippen(QStringLiteral("10,00"));
    xKlick(editor.Image2);
    auto& bn = forms::get<BruttoNetto>();
    auto& mr = forms::get<Margenrechner>();
    ASSERT_TRUE(bn.isVisible() && mr.isVisible());
    const std::vector<const QWidget*> rechner{&bn, &mr};
    QStringList fehler;
    const auto pruefen = [&](const QString& was, forms::FormBase& fenster,
                             const std::vector<const QWidget*>& boxen) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return fenster.isVisible(); }, kFrist)) << was.toStdString();
        const auto rahmen = gesetzterRahmen(fenster);
        if (!rahmen || !frei().contains(*rahmen))
            fehler << QStringLiteral("%1 bei %2").arg(was, rahmen ? text(*rahmen) : "-");
        for (const QString& f : unterDenRechnern(fenster, boxen, rechner))
            fehler << QStringLiteral("%1: %2").arg(was, f);
        for (const QWidget* r : rechner) {
            if (!r->isVisible() || !frei().contains(gesetzterRahmen(*r).value_or(QRect())))
                fehler << QStringLiteral("%1: \"%2\" nicht ganz zu sehen").arg(was, r->windowTitle());
            if (stapelplatz(*r) <= stapelplatz(fenster))
                fehler << QStringLiteral("%1 liegt über \"%2\"").arg(was, r->windowTitle());
        }
        // Wherever the calculators stand now, the row's price box stays in sight.
        const QRect preis(editor.E[zeile]->mapToGlobal(QPoint(0, 0)), editor.E[zeile]->size());
        for (const QWidget* r : rechner)
            if (gesetzterRahmen(*r).value_or(QRect()).intersects(preis))
                fehler << QStringLiteral("%1: \"%2\" über dem Preis der Zeile").arg(was, r->windowTitle());
    };

    ASSERT_TRUE(aktiviert(editor));
    xKlick(editor.ArtNrSuche[zeile]);
    auto& artikelsuche = forms::get<Artikelsuchen>();
    pruefen(QStringLiteral("Artikelsuche der Zeile"), artikelsuche,
            {artikelsuche.Kat, artikelsuche.ArtikelNr, artikelsuche.Bezeichnung});
    artikelsuche.Unload();
    verborgen(artikelsuche);

    ASSERT_TRUE(aktiviert(editor));
    xKlick(editor.Command6); // "Vorschau"
    auto& vorschau = forms::get<ABRGvorschau>();
    pruefen(QStringLiteral("Vorschau"), vorschau, {});
    vorschau.Unload();
    verborgen(vorschau);

    ASSERT_TRUE(aktiviert(editor));
    dialogs().expectMsgBox("an einen anderen Kunden erstellen?", platform::MsgResult::Yes);
    xKlick(editor.Command7); // "Neuer Kunde"
    ASSERT_TRUE(QTest::qWaitFor([&] { return suche.isVisible(); }, kFrist));
    for (const QWidget* r : rechner)
        if (r->isVisible())
            fehler
                << QStringLiteral("Neuer Kunde: \"%1\" des vorigen Belegs noch offen").arg(r->windowTitle());
    if (const auto rahmen = gesetzterRahmen(suche); !rahmen || !frei().contains(*rahmen))
        fehler << QStringLiteral("Kundensuche bei %1").arg(rahmen ? text(*rahmen) : "-");
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(QLatin1Char('\n')).toStdString();
}

// The question of "Neuer Kunde" and the choice of "Speichern + Drucken" open above both calculators
// and are answered with a click on them; the calculators' "Beenden" then closes them.
TEST_F(FensterplatzDesktop, QuestionsOfTheEditorOpenAboveTheCalculatorsAndAreAnswered) {
    zentrale();
    druckfertig(dataDir());
    auto& editor = editorMitEinerPosition(belege::kLieferscheinRechnung);
    rechnerOeffnen(editor);
    if (HasFatalFailure())
        return;
    auto& bn = forms::get<BruttoNetto>();
    auto& mr = forms::get<Margenrechner>();

    QStringList fehler;
    const auto obenPruefen = [&](const QString& was, const QWidget& dialog) {
        gesetzterRahmen(dialog);
        for (const QWidget* rechner : {static_cast<const QWidget*>(&bn), static_cast<const QWidget*>(&mr)})
            if (stapelplatz(dialog) <= stapelplatz(*rechner))
                fehler << QStringLiteral("%1 liegt unter \"%2\" (Stapel %3 unter %4)")
                              .arg(was, rechner->windowTitle())
                              .arg(stapelplatz(dialog))
                              .arg(stapelplatz(*rechner));
    };

    // "Neuer Kunde": the program's real question, answered "Nein" with a click.
    dialogs().echteMeldungen(true);
    {
        const Beantworten frage([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
                                [&](QWidget& d) {
                                    auto& box = static_cast<QMessageBox&>(d);
                                    obenPruefen(QStringLiteral("Die Frage von \"Neuer Kunde\""), box);
                                    QAbstractButton* nein = knopf(box, QStringLiteral("Nein"));
                                    ASSERT_TRUE(nein);
                                    xKlick(nein);
                                    if (box.isVisible()) {
                                        fehler
                                            << QStringLiteral("Die Frage nimmt keinen Klick auf \"Nein\" an");
                                        nein->click();
                                    }
                                });
        xKlick(editor.Command7);
        EXPECT_TRUE(frage.erledigt()) << "keine Frage bei \"Neuer Kunde\"";
    }
    dialogs().echteMeldungen(false);
    EXPECT_EQ(editor.KDName->text(), QStringLiteral("Bäckerei Sonne")) << "\"Nein\" behält den Beleg";

    // "Speichern + Drucken" of a delivery note and invoice: the choice, answered "OK" with a click.
    druckenErwarten();
    {
        auto& wahl = forms::get<LFRGForm>();
        const Beantworten auswahl(
            [] { return forms::isVisible<LFRGForm>() ? &forms::get<LFRGForm>() : nullptr; },
            [&](QWidget&) {
                obenPruefen(QStringLiteral("Die Druckauswahl"), wahl);
                xKlick(wahl.OKButton);
                if (wahl.LFRGNr.isEmpty()) {
                    fehler << QStringLiteral("Die Druckauswahl nimmt keinen Klick an");
                    wahl.OKButton->click();
                }
            });
        xKlick(editor.Command1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !editor.KDName->isEnabled(); }, kFrist)) << "nicht gedruckt";
        EXPECT_TRUE(auswahl.erledigt()) << "keine Druckauswahl";
    }
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(QLatin1Char('\n')).toStdString();

    // The calculators still answer: "Beenden" closes both.
    ASSERT_TRUE(mr.isVisible());
    xKlick(mr.Command3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bn.isVisible() && !mr.isVisible(); }, kFrist));
}

// "Speichern + Drucken" of an offer with both calculators shown: its two questions, the one before
// printing and "Angebot in offene Belege aufnehmen?" after it, open above both calculators and
// are answered with a click on them.
TEST_F(FensterplatzDesktop, TheQuestionsOfAnOffersPrintOpenAboveTheCalculators) {
    zentrale();
    druckfertig(dataDir());
    ASSERT_TRUE(
        platform::writeTextFile(dataDir() + tabellen::Angebote, nummernsatz("0100/2026", "02.01.2026")));
    auto& editor = editorMitEinerPosition(belege::kAngebot);
    rechnerOeffnen(editor);
    if (HasFatalFailure())
        return;
    const std::vector<const QWidget*> rechner{&forms::get<BruttoNetto>(), &forms::get<Margenrechner>()};
    QStringList fehler;
    const auto frage = [](const QString& titel) -> std::function<QWidget*()> {
        return [titel]() -> QWidget* {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w);
                    box && box->isVisible() && box->windowTitle() == titel)
                    return box;
            return nullptr;
        };
    };
    const auto beantworten = [&](const QString& titel, const QString& antwort) {
        return [&, titel, antwort](QWidget& d) {
            auto& box = static_cast<QMessageBox&>(d);
            gesetzterRahmen(box);
            for (const QWidget* r : rechner)
                if (stapelplatz(box) <= stapelplatz(*r))
                    fehler << QStringLiteral("\"%1\" liegt unter \"%2\" (Stapel %3 unter %4)")
                                  .arg(titel, r->windowTitle())
                                  .arg(stapelplatz(box))
                                  .arg(stapelplatz(*r));
            QAbstractButton* k = knopf(box, antwort);
            ASSERT_TRUE(k);
            xKlick(k);
            if (box.isVisible()) {
                fehler << QStringLiteral("\"%1\" nimmt keinen Klick auf \"%2\" an").arg(titel, antwort);
                k->click();
            }
        };
    };

    // The price worked out in the calculator and handed over with a click: the calculator was
    // the window clicked last.
    auto& bn = forms::get<BruttoNetto>();
    xKlick(bn.Netto);
    xTippen(QStringLiteral("20"));
    xKlick(bn.Command1); // "Umrechnen"
    xKlick(bn.Command5); // "Werte übernehmen"
    dialogs().echteMeldungen(true);
    druckenErwarten();
    {
        const QString gesamt = QStringLiteral("Gesamtbetrag im Angebot ausdrucken?");
        const QString aufnehmen = QStringLiteral("Angebot in offene Belege aufnehmen?");
        const Beantworten erste(frage(gesamt), beantworten(gesamt, QStringLiteral("Ja")));
        const Beantworten zweite(frage(aufnehmen), beantworten(aufnehmen, QStringLiteral("Nein")));
        xKlick(editor.Command1); // "Speichern + Drucken"
        EXPECT_TRUE(QTest::qWaitFor([&] { return zweite.erledigt() && !editor.KDName->isEnabled(); }, kFrist))
            << "nicht gefragt oder nicht gedruckt";
        EXPECT_TRUE(erste.erledigt());
    }
    dialogs().echteMeldungen(false);
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(QLatin1Char('\n')).toStdString();
}

// Both calculators shown for the editor's first row: the stock centre the row opens and the
// settings opened from the control centre open with every button clear of them.
TEST_F(FensterplatzDesktop, TheStockCentreAndTheSettingsOpenedBesideTheCalculatorsKeepTheirButtonsInSight) {
    auto& start = zentrale();
    auto& editor = editorMitEinerPosition(belege::kLieferscheinRechnung);
    rechnerOeffnen(editor);
    if (HasFatalFailure())
        return;
    const std::vector<const QWidget*> rechner{&forms::get<BruttoNetto>(), &forms::get<Margenrechner>()};
    QStringList fehler;
    const auto pruefen = [&](const QString& was, forms::FormBase& fenster) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return fenster.isVisible(); }, kFrist)) << was.toStdString();
        for (const QString& f : unterDenRechnern(fenster, {}, rechner))
            fehler << QStringLiteral("%1: %2").arg(was, f);
    };
    ASSERT_TRUE(aktiviert(editor));
    xKlick(editor.LGNrSuche[0]);
    auto& lager = forms::get<LGArtikelSuche>();
    pruefen(QStringLiteral("Lagerzentrale"), lager);
    lager.Unload();
    verborgen(lager);

    ASSERT_TRUE(aktiviert(start));
    start.EinstellungenButton->trigger();
    auto& e = forms::get<Einstellungen>();
    pruefen(QStringLiteral("Einstellungen"), e);
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(QLatin1Char('\n')).toStdString();
}

// The settings shown from the control centre, then both calculators opened for the editor's first
// row: they keep the settings' buttons in sight.
TEST_F(FensterplatzDesktop, CalculatorsOpenedWhileTheSettingsAreShownKeepTheirButtonsInSight) {
    auto& start = zentrale();
    auto& editor = editorMitEinerPosition(belege::kLieferscheinRechnung);
    ASSERT_TRUE(aktiviert(start));
    start.EinstellungenButton->trigger();
    auto& e = forms::get<Einstellungen>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.isVisible(); }, kFrist));
    gesetzterRahmen(e);
    ASSERT_TRUE(aktiviert(editor));
    editor.E[0]->setFocus();
    QTest::mouseClick(editor.Image2, Qt::LeftButton);
    auto& bn = forms::get<BruttoNetto>();
    auto& mr = forms::get<Margenrechner>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bn.isVisible() && mr.isVisible(); }, kFrist));
    gesetzterRahmen(bn);
    gesetzterRahmen(mr);
    const QStringList fehler = unterDenRechnern(e, {}, {&bn, &mr});
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(QLatin1Char('\n')).toStdString();
}

// After "Speichern + Drucken" of a one-position invoice typed last into "Ihr Zeichen", the rows in
// view stay the first ones: the locked editor does not scroll its only position out of sight.
TEST_F(FensterplatzDesktop, TheFirstRowStaysInViewAfterPrintingFromAHeaderBox) {
    zentrale();
    druckfertig(dataDir());
    auto& editor = editorMitEinerPosition(belege::kLieferscheinRechnung);
    ASSERT_TRUE(ersteZeileZuSehen(editor));
    xKlick(editor.IhreZeichen);
    xTippen(QStringLiteral("Anfrage 12"));
    ASSERT_EQ(QApplication::focusWidget(), editor.IhreZeichen.data());
    druckenErwarten();
    // "nur Rechnung drucken" chosen with a click.
    auto& wahl = forms::get<LFRGForm>();
    const Beantworten auswahl([] { return forms::isVisible<LFRGForm>() ? &forms::get<LFRGForm>() : nullptr; },
                              [&](QWidget&) {
                                  gesetzterRahmen(wahl);
                                  wahl.Combo->setCurrentIndex(1);
                                  xKlick(wahl.OKButton);
                              });
    // Pressed without taking the focus from "Ihr Zeichen", where the document is locked.
    editor.Command1->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor.KDName->isEnabled(); }, kFrist)) << "nicht gedruckt";
    EXPECT_TRUE(auswahl.erledigt());
    // A scroll the locked editor would make comes with the focus it gives up.
    ruhig();
    EXPECT_EQ(editor.VScroll1->value(), editor.VScroll1->minimum());
    EXPECT_TRUE(ersteZeileZuSehen(editor));
}

// The rate notice of "Umrechnen" while config.txt holds no rate (edited by hand and read again):
// the settings it opens stand clear of both calculators, the rate's box and the buttons in sight.
TEST_F(FensterplatzDesktop, TheSettingsTheCalculatorsRateNoticeOpensStandClearOfThem) {
    zentrale();
    auto& editor = editorMitEinerPosition(belege::kLieferscheinRechnung);
    rechnerOeffnen(editor);
    if (HasFatalFailure())
        return;
    auto& bn = forms::get<BruttoNetto>();
    auto& mr = forms::get<Margenrechner>();
    const QString config = programDir() + QStringLiteral("config.txt");
    writeText(config, readText(config).replace("MWSTSatz=19\r\n", "MWSTSatz=19.5\r\n"));
    Belegwerk_Ctrl::ConfigLesen();

    ASSERT_TRUE(aktiviert(bn));
    xKlick(bn.Netto);
    xTippen(QStringLiteral("10"));
    dialogs().expectMsgBox(QStringLiteral("„Mehrwertsteuersatz“: „19.5“"));
    xKlick(bn.Command1); // "Umrechnen"
    auto& e = forms::get<Einstellungen>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.isVisible(); }, kFrist));
    const auto rahmen = gesetzterRahmen(e);
    EXPECT_TRUE(rahmen && frei().contains(*rahmen)) << (rahmen ? text(*rahmen) : QString()).toStdString();
    const QStringList fehler = unterDenRechnern(e, {e.MWSTSatz}, {&bn, &mr});
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(bn.Brutto->text(), QString());
}
