// A dialog that waits for a person's answer, on a real X server under a window manager, stays
// above the window it serves when that window is clicked (its title bar, one of its boxes) and is
// that window's dialog for the window manager (WM_TRANSIENT_FOR), at every opening; the window
// behind is not blocked: the clicked box takes what is typed. Each dialog is opened as a person
// opens it; the clicks and keys go through the X server.
#include "auftraege/auftrag.h"
#include "common/tabellen.h"
#include "desktop_fixture.h"
#include "support/beispieldaten.h"
#include "support/listenpruefung.h"
#include "termine/terminzeiten.h"

#include <QLineEdit>
#include <QTimer>

using namespace apptest;

namespace {

// What a person meets after clicking on the window `fenster` a dialog serves.
struct Dialogpruefung {
    QStringList fehler;

    void obenPruefen(const QString& was, const QWidget& dialog, const QWidget& fenster) {
        ruhig();
        if (!dialog.isVisible() || !rahmenAufDemSchirm(dialog))
            fehler << QStringLiteral("%1: %2 nicht mehr zu sehen").arg(was, dialog.windowTitle());
        else if (stapelplatz(dialog) <= stapelplatz(fenster))
            fehler << QStringLiteral("%1: %2 liegt unter \"%3\" (Stapel %4 unter %5)")
                          .arg(was, dialog.windowTitle(), fenster.windowTitle())
                          .arg(stapelplatz(dialog))
                          .arg(stapelplatz(fenster));
        if (const xcb_window_t besitzer = besitzerImX(dialog);
            dialog.isVisible() && besitzer != static_cast<xcb_window_t>(fenster.winId()))
            fehler << QStringLiteral("%1: %2 ist nicht Dialog von \"%3\" (WM_TRANSIENT_FOR %4, erwartet %5)")
                          .arg(was, dialog.windowTitle(), fenster.windowTitle())
                          .arg(besitzer)
                          .arg(fenster.winId());
    }

    // A box of the window in sight, enabled and editable, where a person would click and type.
    static QLineEdit* freieBox(QWidget& fenster) {
        for (QLineEdit* box : fenster.findChildren<QLineEdit*>())
            if (box->isVisible() && box->isEnabled() && !box->isReadOnly() &&
                box->focusPolicy() & Qt::ClickFocus && box->window() == &fenster &&
                QApplication::widgetAt(box->mapToGlobal(box->rect().center())) == box)
                return box;
        return nullptr;
    }

    // The title bar of `fenster` clicked beside the dialog, then one of its boxes with text typed
    // (where it has one; `boxNoetig`: it must).
    void pruefen(const QString& was, QWidget& dialog, QWidget& fenster, bool boxNoetig = false) {
        if (!dialog.isVisible()) {
            fehler << QStringLiteral("%1: kein Dialog \"%2\"").arg(was, dialog.windowTitle());
            return;
        }
        const auto dialogRahmen = gesetzterRahmen(dialog);
        const auto rahmen = gesetzterRahmen(fenster);
        if (!dialogRahmen || !rahmen) {
            fehler << QStringLiteral("%1: kein Rahmen").arg(was);
            return;
        }
        obenPruefen(was + QStringLiteral(" (geöffnet)"), dialog, fenster);
        const int titelY = (rahmen->top() + fenster.mapToGlobal(QPoint(0, 0)).y()) / 2;
        std::optional<QPoint> titel;
        for (int x = rahmen->left() + 40; x < rahmen->right() - 120 && !titel; x += 20)
            if (!dialogRahmen->contains(x, titelY))
                titel = QPoint(x, titelY);
        if (!titel)
            fehler << QStringLiteral("%1: die Titelleiste ist ganz verdeckt").arg(was);
        else {
            xKlick(*titel);
            obenPruefen(was + QStringLiteral(" (Titelleiste)"), dialog, fenster);
        }
        QLineEdit* box = freieBox(fenster);
        if (!box) {
            if (boxNoetig)
                fehler << QStringLiteral("%1: kein freies Feld in \"%2\"").arg(was, fenster.windowTitle());
            return;
        }
        box->clear();
        xKlick(box);
        xTippen(QStringLiteral("abc"));
        if (!box->text().contains(QLatin1String("abc")))
            fehler << QStringLiteral("%1: %2 nimmt keinen Text an (\"%3\")")
                          .arg(was, box->objectName(), box->text());
        obenPruefen(was + QStringLiteral(" (Feld ") + box->objectName() + QLatin1Char(')'), dialog, fenster);
    }
};

// Runs `pruefen` once the dialog T is shown (inside the wait of the window that asks for it),
// then closes it unanswered.
template <class T> class ImDialog {
public:
    explicit ImDialog(std::function<void(T&)> pruefen) {
        QObject::connect(&uhr_, &QTimer::timeout, [this, pruefen = std::move(pruefen)] {
            if (erledigt_ || !forms::isVisible<T>())
                return;
            erledigt_ = true;
            auto& d = forms::get<T>();
            pruefen(d);
            d.Unload();
        });
        uhr_.start(50);
    }
    bool erledigt() const { return erledigt_; }

private:
    QTimer uhr_;
    bool erledigt_ = false;
};

// The stock centre opened for goods receipt from the control centre `start`, its one article of
// the category `kat` found and clicked as a person does.
void lagerzentrumMitArtikel(StartForm& start, const QString& kat) {
    start.Command17->click();
    auto& zentrum = forms::get<LGArtikelSuche>();
    ASSERT_TRUE(zentrum.isVisible());
    zentrum.Kat->setText(kat);
    zentrum.Command5->click();
    ASSERT_EQ(zentrum.Suchergebnis->topLevelItemCount(), 1);
    gesetzterRahmen(zentrum);
    aktiviert(zentrum);
    xKlick(zentrum.Suchergebnis->viewport(),
           testsupport::zeilenmitte(zentrum.Suchergebnis, zentrum.Suchergebnis->topLevelItem(0)));
    ASSERT_TRUE(zentrum.Auswahl);
}

// The one customer of the search, found with an empty name and double-clicked as a person does;
// its contact picker opens.
void einzigenKundenDoppelklicken() {
    ASSERT_TRUE(forms::isVisible<KDsuchen>());
    auto& suche = forms::get<KDsuchen>();
    suche.KDName->clear();
    suche.Command1->click();
    ASSERT_EQ(suche.Suchergebnis->topLevelItemCount(), 1);
    gesetzterRahmen(suche);
    aktiviert(suche);
    xKlick(suche.Suchergebnis->viewport()->mapToGlobal(
               testsupport::zeilenmitte(suche.Suchergebnis, suche.Suchergebnis->topLevelItem(0))),
           2);
    ASSERT_TRUE(QTest::qWaitFor([] { return forms::isVisible<APAuswahl>(); }, kFrist));
}

} // namespace

TEST_F(FensterplatzDesktop, ADialogStaysAboveTheWindowItServesWhenThatWindowIsClicked) {
    // A customer with a contact person; a quantity and a single-item article for goods receipt.
    beispiel::tabelleSchreiben(dataDir(), tabellen::Kunden, {beispiel::zeile(beispiel::huberAG())});
    beispiel::tabelleSchreiben(dataDir(),
                               QList<artikel::Artikel>{beispiel::kabel(), beispiel::netzwerkSwitch()});
    Dialogpruefung p;

    // The contact picker after a customer's hand-over into the order window and into the editor.
    for (const bool auftrag : {true, false}) {
        auto& start = neueZentrale();
        (auftrag ? start.Command6 : start.Command8)->click();
        const QString was = auftrag ? QStringLiteral("Auftrag neu Kunde") : QStringLiteral("Neuer Beleg");
        einzigenKundenDoppelklicken();
        if (HasFatalFailure())
            return;
        QWidget& fenster = auftrag ? static_cast<QWidget&>(forms::get<Auftragserfassung>())
                                   : static_cast<QWidget&>(forms::get<ABRGForm>());
        p.pruefen(was, forms::get<APAuswahl>(), fenster, true);
    }

    // The goods-receipt dialogs after "übernehmen" in the stock centre.
    const auto wareneingang = [&](const QString& kat, auto dialogtyp) {
        using Dialog = std::remove_pointer_t<decltype(dialogtyp)>;
        auto& start = neueZentrale();
        lagerzentrumMitArtikel(start, kat);
        if (HasFatalFailure())
            return;
        auto& zentrum = forms::get<LGArtikelSuche>();
        const ImDialog<Dialog> imDialog(
            [&](Dialog& d) { p.pruefen(QStringLiteral("Wareneingang ") + kat, d, zentrum); });
        zentrum.Command8->click();
        EXPECT_TRUE(imDialog.erledigt()) << kat.toStdString() << ": kein Dialog";
    };
    wareneingang(QStringLiteral("ABC"), static_cast<WareneingangStück*>(nullptr));
    wareneingang(QStringLiteral("NET"), static_cast<WareneingangSerNr*>(nullptr));

    // The appointment dialog from the calendar's "Neuer Termin".
    {
        auto& start = neueZentrale();
        start.Command26->click();
        auto& kalender = forms::get<Terminkalender>();
        ASSERT_TRUE(kalender.isVisible());
        gesetzterRahmen(kalender);
        aktiviert(kalender);
        kalender.Command1->click();
        ASSERT_TRUE(forms::isVisible<NeuerTermin>());
        p.pruefen(QStringLiteral("Neuer Termin"), forms::get<NeuerTermin>(), kalender);
    }

    EXPECT_TRUE(p.fehler.isEmpty()) << p.fehler.join(QLatin1Char('\n')).toStdString();
}

TEST_F(FensterplatzDesktop, ADialogIsOwnedByTheWindowItServesAtEveryOpening) {
    // Order 0001023 whose first slot holds its stored appointment; a customer with contacts.
    const QString slot = QStringLiteral("15.06.2026, 09:00 - 10:30");
    writeText(data(QStringLiteral("Termindb.dbf")),
              QStringLiteral("'15.06.2026','09:00','10:30','Montage','','0001023','255\r\n"));
    auftraege::Auftrag auftrag;
    auftrag.Auftragsnummer = QStringLiteral("0001023");
    auftrag.KDName = QStringLiteral("Meier GmbH");
    auftrag.Termin1 = slot;
    auftrag.ErfasstVon = auftrag.ZuletztVon = QStringLiteral("Anna");
    writeText(data(QStringLiteral("Auftragsdb.dbf")), auftraege::auftragsSatz(auftrag).zeile + "\r\n");
    beispiel::tabelleSchreiben(dataDir(), tabellen::Kunden, {beispiel::zeile(beispiel::huberAG())});
    Dialogpruefung p;

    // The control centre's "Neuer Termin" opens the calendar and the dialog together; the calendar
    // closed and opened again under the dialog left open.
    {
        auto& start = neueZentrale();
        auto& termin = forms::get<NeuerTermin>();
        auto& kalender = forms::get<Terminkalender>();
        xKlick(start.Command25);
        ASSERT_TRUE(kalender.isVisible() && termin.isVisible());
        p.pruefen(QStringLiteral("Neuer Termin aus der Zentrale"), termin, kalender);
        kalender.CancelButton->click();
        verborgen(kalender);
        ASSERT_TRUE(termin.isVisible());
        start.Command26->click();
        ASSERT_TRUE(kalender.isVisible());
        p.pruefen(QStringLiteral("Kalender wieder geöffnet"), termin, kalender);
    }

    // The order window's "..." beside the filled slot, then a double-click on that appointment in
    // the calendar reuses the dialog.
    {
        neueZentrale();
        auto& termin = forms::get<NeuerTermin>();
        auto& kalender = forms::get<Terminkalender>();
        ASSERT_TRUE(Auftragserfassung::AuftragOeffnen(QStringLiteral("0001023")));
        auto& fenster = forms::get<Auftragserfassung>();
        gesetzterRahmen(fenster);
        aktiviert(fenster);
        xKlick(fenster.Command4);
        ASSERT_TRUE(kalender.isVisible() && termin.isVisible());
        p.pruefen(QStringLiteral("Termin aus dem Auftrag"), termin, kalender);

        aktiviert(fenster);
        const QTreeWidgetItem* zeile =
            kalender.ListView->topLevelItem(termine::beginnListe().indexOf("09:00"));
        kalender.ListView->scrollToItem(zeile);
        aktiviert(kalender);
        // A point of the row that the dialog beside the calendar leaves in sight.
        const QRect reihe = kalender.ListView->visualItemRect(zeile);
        std::optional<QPoint> punkt;
        for (int x = reihe.left() + 10; x < reihe.right() && !punkt; x += 10) {
            const QPoint p = kalender.ListView->viewport()->mapToGlobal(QPoint(x, reihe.center().y()));
            if (QApplication::widgetAt(p) == kalender.ListView->viewport())
                punkt = p;
        }
        ASSERT_TRUE(punkt) << "die Zeile ist ganz verdeckt";
        xKlick(*punkt, 2);
        ASSERT_TRUE(termin.isVisible());
        EXPECT_EQ(termin.Text1->text(), QStringLiteral("Montage"));
        p.pruefen(QStringLiteral("Termin per Doppelklick im Kalender"), termin, kalender);
    }

    // The contact picker goes with the order window it served; "Neuer Beleg" opens it afresh as a
    // dialog of the editor.
    {
        auto& start = neueZentrale();
        start.Command6->click();
        einzigenKundenDoppelklicken();
        if (HasFatalFailure())
            return;
        auto& auftragsfenster = forms::get<Auftragserfassung>();
        // The customer waits in the picker: the new order holds nothing yet, "Beenden" asks nothing.
        auftragsfenster.Command5->click();
        verborgen(auftragsfenster);
        EXPECT_FALSE(forms::isLoaded<APAuswahl>());

        start.Command8->click();
        einzigenKundenDoppelklicken();
        if (HasFatalFailure())
            return;
        auto& picker = forms::get<APAuswahl>();
        ASSERT_TRUE(picker.isVisible());
        auto& editor = forms::get<ABRGForm>();
        p.pruefen(QStringLiteral("Ansprechpartner für \"Neuer Beleg\""), picker, editor);
        aktiviert(picker);
        xKlick(picker.OKButton);
        EXPECT_EQ(editor.KDName->text(), beispiel::huberAG().KDName) << "der Kunde kam nicht im Beleg an";
    }

    EXPECT_TRUE(p.fehler.isEmpty()) << p.fehler.join(QLatin1Char('\n')).toStdString();
}

// The stock centre covers the control centre, so a person minimizes it, and its waiting receipt
// question goes to the taskbar with it. Another question asked meanwhile (the article list's print
// options): after the notice the stock centre and its question are back on the screen, the
// question above the stock centre and active, to be answered.
TEST_F(FensterplatzDesktop, AWaitingQuestionComesBackFromTheTaskbarWithItsWindow) {
    beispiel::tabelleSchreiben(dataDir(), QList<artikel::Artikel>{beispiel::kabel()});
    auto& start = neueZentrale();
    lagerzentrumMitArtikel(start, QStringLiteral("ABC"));
    if (HasFatalFailure())
        return;
    auto& zentrum = forms::get<LGArtikelSuche>();

    QStringList fehler;
    const ImDialog<WareneingangStück> imDialog([&](WareneingangStück& d) {
        gesetzterRahmen(d);
        zentrum.showMinimized();
        if (!QTest::qWaitFor([&] { return !rahmenAufDemSchirm(zentrum) && !rahmenAufDemSchirm(d); }, kFrist))
            fehler << QStringLiteral("Lagerverwaltung und Frage nicht minimiert");
        auto& suche = forms::get<Artikelsuchen>();
        suche.OhneUebernahmeZeigen();
        gesetzterRahmen(suche);
        dialogs().expectMsgBox(QStringLiteral("„") + d.windowTitle() + QStringLiteral("“ im Fenster „") +
                               zentrum.windowTitle() + QStringLiteral("“"));
        suche.kplArtikelstamm->trigger();
        // Waited for; the checks below name what is missing.
        static_cast<void>(QTest::qWaitFor(
            [&] { return rahmenAufDemSchirm(zentrum) && rahmenAufDemSchirm(d) && d.isActiveWindow(); },
            kFrist));
        if (!rahmenAufDemSchirm(zentrum) || zentrum.isMinimized())
            fehler << QStringLiteral("die Lagerverwaltung ist nicht wieder zu sehen");
        if (!rahmenAufDemSchirm(d) || d.isMinimized())
            fehler << QStringLiteral("die wartende Frage ist nicht wieder zu sehen");
        else if (stapelplatz(d) <= stapelplatz(zentrum))
            fehler << QStringLiteral("die Frage liegt unter der Lagerverwaltung");
        if (!d.isActiveWindow())
            fehler << QStringLiteral("die Frage ist nicht aktiv");
        EXPECT_FALSE(forms::isVisible<BestandsdruckDialog>());
    });
    zentrum.Command8->click();
    EXPECT_TRUE(imDialog.erledigt());
    EXPECT_TRUE(fehler.isEmpty()) << fehler.join(QLatin1Char('\n')).toStdString();
}
