// A click on a row of a list, on a real X server under a window manager: the row stays under the
// pointer (neither the list nor its window moves or changes size once the window manager has
// answered), and a double-click at the same point then does the list's action: the hand-over of a
// customer or supplier, the preview of a document or order, the calendar's appointment dialog.
// Each list is filled with rows and its window opened as a person opens it; the row aimed at lies
// in the lower half of the rows in sight.
#include "auftraege/auftrag.h"
#include "auftraege/auftragsdruck.h"
#include "belege/suche/ui/belegdruckdialog.h"
#include "common/tabellen.h"
#include "desktop_fixture.h"
#include "lieferanten/lieferant.h"
#include "support/beispieldaten.h"
#include "support/listenpruefung.h"

#include <QTimer>
#include <cstdio>
#include <functional>

using namespace apptest;

namespace {

// The texts of a row, kept before an action that may clear the list.
QStringList zellen(const QTreeWidgetItem* z) {
    QStringList out;
    for (int c = 0; c < z->columnCount(); ++c)
        out << z->text(c);
    return out;
}

// The row a person aims at: two thirds down the rows wholly in sight.
QTreeWidgetItem* zeileImUnterenTeil(QTreeWidget* liste) {
    QList<QTreeWidgetItem*> sichtbar;
    for (int i = 0; i < liste->topLevelItemCount(); ++i) {
        QTreeWidgetItem* z = liste->topLevelItem(i);
        if (testsupport::zeileGanzSichtbar(liste, z))
            sichtbar << z;
    }
    return sichtbar.isEmpty() ? nullptr : sichtbar[sichtbar.size() * 2 / 3];
}

QRect globaleGeometrie(const QWidget* w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

QString verschiebung(const QRect& vorher, const QRect& nachher) {
    return QStringLiteral("%1 -> %2 (x %3, y %4, Breite %5, Höhe %6 px)")
        .arg(text(vorher), text(nachher))
        .arg(nachher.x() - vorher.x())
        .arg(nachher.y() - vorher.y())
        .arg(nachher.width() - vorher.width())
        .arg(nachher.height() - vorher.height());
}

// A person's double-click at the global point, through the X server, once the last click is long
// enough ago not to count as its first half.
void doppelklickDort(const QPoint& global) {
    (void)QTest::qWaitFor(
        [] {
            return !letzterKlick().isValid() ||
                   letzterKlick().elapsed() > QApplication::doubleClickInterval() + 50;
        },
        kFrist);
    xKlick(global, 2);
}

// Whether one of the row's cells holds the text.
bool zeileEnthaelt(const QStringList& zeile, const QString& t) {
    return !t.isEmpty() &&
           std::any_of(zeile.begin(), zeile.end(), [&t](const QString& z) { return z.contains(t); });
}

// The document preview shows the row's document: its number stands in the row.
QString belegvorschau(const QStringList& zeile) {
    if (!forms::isVisible<ABRGvorschau>())
        return QStringLiteral("keine Belegvorschau");
    const QString beleg = forms::get<ABRGvorschau>().VorschauBeleg;
    if (!zeileEnthaelt(zeile, beleg.mid(2)))
        return QStringLiteral("Vorschau zeigt %1").arg(beleg);
    return {};
}

// The address boxes of a window filled with the row's name.
QString adresseUebernommen(QLineEdit* name, const QStringList& zeile) {
    if (!name || name->text().isEmpty())
        return QStringLiteral("Adresse nicht übernommen");
    if (!zeileEnthaelt(zeile, name->text()))
        return QStringLiteral("im Fenster steht \"%1\"").arg(name->text());
    return {};
}

// Twenty customers, each with an open invoice, Huber AG first with ten more; the invoices in
// the invoice table; twenty suppliers, orders, articles and stock positions under their minimum.
void beispieleSchreiben(const QString& ordner) {
    QList<kunden::Kunde> kunden{beispiel::huberAG()};
    for (int i = 1; i < 20; ++i)
        kunden << beispiel::kunde(QStringLiteral("%1").arg(100 + i, 5, 10, QLatin1Char('0')),
                                  QStringLiteral("Kunde %1 GmbH").arg(i, 2, 10, QLatin1Char('0')));
    QList<belege::OBDatensatz> offene;
    QList<belege::Belegdatensatz> rechnungen;
    int nummer = 150;
    const auto rechnung = [&](const kunden::Kunde& k) {
        const QString nr = QStringLiteral("%1/2026").arg(nummer++, 4, 10, QLatin1Char('0'));
        offene << beispiel::offenerBeleg("RG", nr, "01.06.2026", k);
        belege::Beleg b = beispiel::rechnung();
        b.ABRGNR = nr;
        b.Datum = "01.06.2026";
        b.KDNr = k.KDNr;
        b.KDName = k.KDName;
        rechnungen << beispiel::belegdatensatz(b, belege::Belegtyp::Rechnung);
    };
    for (const auto& k : kunden)
        rechnung(k);
    for (int i = 0; i < 10; ++i)
        rechnung(kunden.first());
    beispiel::tabelleSchreiben(ordner, kunden);
    beispiel::tabelleSchreiben(ordner, offene);
    beispiel::tabelleSchreiben(ordner, belege::Belegtyp::Rechnung, rechnungen);

    QStringList lieferanten, auftraege;
    QList<artikel::Artikel> artikel;
    QList<artikel::LagerArtikel> lager;
    for (int i = 0; i < 20; ++i) {
        lieferanten::Lieferant l;
        l.LFNr = QString::number(90000 + i);
        l.LFName = QStringLiteral("Lieferant %1 KG").arg(i, 2, 10, QLatin1Char('0'));
        l.Straße = QStringLiteral("Hafenstraße %1").arg(i + 1);
        l.PLZ = QStringLiteral("20095");
        l.Wohnort = QStringLiteral("Hamburg");
        lieferanten << l.toRecord().line();
        auftraege::Auftrag a;
        a.Auftragsnummer = QStringLiteral("%1").arg(1000 + i, 7, 10, QLatin1Char('0'));
        a.KDNr = QStringLiteral("KDNr");
        a.KDName = QStringLiteral("Auftraggeber %1").arg(i, 2, 10, QLatin1Char('0'));
        auftraege << auftraege::auftragsSatz(a).zeile;
        artikel::Artikel art = beispiel::kabel();
        art.ArtNr = QStringLiteral("ABC%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        art.Bezeichnung = QStringLiteral("Kabel %1").arg(i + 1);
        artikel << art;
        artikel::LagerArtikel p = beispiel::kabelLager();
        p.LagerNr = QStringLiteral("#%1").arg(1001 + i, 5, 10, QLatin1Char('0'));
        p.ArtNr = art.ArtNr;
        p.Lagerbestand = QStringLiteral("1");
        lager << p;
    }
    beispiel::tabelleSchreiben(ordner, tabellen::Lieferanten, lieferanten);
    beispiel::tabelleSchreiben(ordner, tabellen::Auftraege, auftraege);
    beispiel::tabelleSchreiben(ordner, auftraege::kAuftragsdokument,
                               {QStringLiteral("{\\rtf1\\ansi <<KDName>>|<<Ansprechpartner>>\\par}")});
    beispiel::tabelleSchreiben(ordner, artikel);
    beispiel::tabelleSchreiben(ordner, lager);
}

// The customer search with every customer listed.
KDsuchen& kundenGesucht() {
    auto& suche = forms::get<KDsuchen>();
    suche.KDName->clear();
    suche.Command1->click();
    return suche;
}

// The customer search opened from the control centre, its first customer shown by a click.
KDsuchen& ersterKundeGezeigt(StartForm& start) {
    start.Command5->click();
    auto& suche = kundenGesucht();
    EXPECT_GT(suche.Suchergebnis->topLevelItemCount(), 0);
    aktiviert(suche);
    if (suche.Suchergebnis->topLevelItemCount() > 0)
        xKlick(suche.Suchergebnis->viewport(),
               testsupport::zeilenmitte(suche.Suchergebnis, suche.Suchergebnis->topLevelItem(0)));
    gesetzterRahmen(suche);
    return suche;
}

// The clicks of one test and what they found: the failures and the moves measured.
struct Klickpruefung {
    // Clicks the row as a person does and checks that it stayed under the pointer, its list and
    // window where they stood. The global point of the row's centre.
    QPoint klickPruefen(const QString& was, QTreeWidget* liste, QTreeWidgetItem* zeile) {
        QWidget* fenster = liste->window();
        aktiviert(*fenster);
        const auto rahmenVorher = gesetzterRahmen(*fenster);
        const QRect listeVorher = globaleGeometrie(liste);
        const QPoint lokal = testsupport::zeilenmitte(liste, zeile);
        const QPoint global = liste->viewport()->mapToGlobal(lokal);
        if (QApplication::widgetAt(global) != liste->viewport())
            fehler << QStringLiteral("%1: die Zeile ist vor dem Klick verdeckt").arg(was);
        xKlick(global);
        const auto rahmenNachher = gesetzterRahmen(*fenster);
        const QRect listeNachher = globaleGeometrie(liste);

        QWidget* dort = QApplication::widgetAt(global);
        const QString name = QStringLiteral("%1 %2").arg(fenster->objectName(), liste->objectName());
        if (dort != liste->viewport())
            fehler << QStringLiteral("%1 (%2): unter dem Zeiger liegt nach dem Klick %3")
                          .arg(was, name, pfad(dort));
        else if (liste->itemAt(liste->viewport()->mapFromGlobal(global)) != zeile)
            fehler << QStringLiteral("%1 (%2): unter dem Zeiger liegt nach dem Klick eine andere Zeile")
                          .arg(was, name);
        if (listeNachher != listeVorher)
            fehler << QStringLiteral("%1 (%2): Liste %3")
                          .arg(was, name, verschiebung(listeVorher, listeNachher));
        if (!rahmenVorher || !rahmenNachher)
            fehler << QStringLiteral("%1 (%2): kein Rahmen").arg(was, name);
        else if (*rahmenNachher != *rahmenVorher)
            fehler << QStringLiteral("%1 (%2): Fenster %3")
                          .arg(was, name, verschiebung(*rahmenVorher, *rahmenNachher));
        protokoll << QStringLiteral("%1 (%2): Liste %3; Fenster %4")
                         .arg(was, name, verschiebung(listeVorher, listeNachher),
                              rahmenVorher && rahmenNachher ? verschiebung(*rahmenVorher, *rahmenNachher)
                                                            : QStringLiteral("-"));
        return global;
    }

    // The row aimed at in the list, clicked; then, with an action, double-clicked at the same
    // point and the action checked (empty: done).
    void pruefen(const QString& was, QTreeWidget* liste,
                 const std::function<QString(const QStringList&)>& wirkung = {}) {
        if (!liste || !liste->isVisible()) {
            fehler << QStringLiteral("%1: Liste nicht sichtbar").arg(was);
            return;
        }
        QTreeWidgetItem* zeile = zeileImUnterenTeil(liste);
        if (!zeile) {
            fehler << QStringLiteral("%1: keine Zeile in Sicht (%2 Zeilen)")
                          .arg(was)
                          .arg(liste->topLevelItemCount());
            return;
        }
        const QStringList texte = zellen(zeile);
        const QPoint global = klickPruefen(was, liste, zeile);
        if (!wirkung)
            return;
        doppelklickDort(global);
        if (const QString f = wirkung(texte); !f.isEmpty())
            fehler << QStringLiteral("%1: Doppelklick auf \"%2\": %3")
                          .arg(was, texte.join(QLatin1Char(' ')).simplified(), f);
    }

    void bericht() {
        if (qEnvironmentVariableIsSet("BELEGWERK_FENSTERGROESSEN"))
            std::printf("%s\n", qPrintable(protokoll.join(QLatin1Char('\n'))));
        EXPECT_TRUE(fehler.isEmpty()) << fehler.join(QLatin1Char('\n')).toStdString();
    }

    // The widget by the names of its window and of its nearest named parent.
    static QString pfad(const QWidget* w) {
        if (!w)
            return QStringLiteral("nichts");
        const QWidget* benannt = w;
        while (benannt->parentWidget() &&
               (benannt->objectName().isEmpty() || benannt->objectName().startsWith(QLatin1String("qt_"))))
            benannt = benannt->parentWidget();
        return QStringLiteral("%1.%2 (%3)")
            .arg(w->window()->objectName(), benannt->objectName(),
                 QString::fromUtf8(w->metaObject()->className()));
    }

    QStringList fehler, protokoll;
};

} // namespace

// The double-click actions: hand-over of a customer and a supplier, the previews of documents and
// orders, the calendar's appointment dialog.
TEST_F(FensterplatzDesktop, AClickLeavesTheRowUnderThePointerAndADoubleClickThereDoesTheListsAction) {
    beispieleSchreiben(dataDir());
    Klickpruefung k;

    // The customer history: the invoice's preview.
    {
        auto& suche = ersterKundeGezeigt(neueZentrale());
        ASSERT_TRUE(suche.KundeGewaehlt);
        // The choice of documents answered as a person answers it, once it is the active window.
        const BelegauswahlBeantworten antwort;
        suche.Kundenhistorie->trigger();
        ASSERT_TRUE(antwort.beantwortet());
        ASSERT_TRUE(forms::isVisible<Kundenhistorie_Form>());
        auto& historie = forms::get<Kundenhistorie_Form>();
        gesetzterRahmen(historie);
        k.pruefen(QStringLiteral("Kundenhistorie"), historie.RGSuchergebnis, belegvorschau);
    }

    // "Auftrag neu Kunde" and "Neuer Beleg": the customer, who has an open invoice, handed over.
    for (const bool auftrag : {true, false}) {
        auto& start = neueZentrale();
        (auftrag ? start.Command6 : start.Command8)->click();
        const QString was = auftrag ? QStringLiteral("Auftrag neu Kunde") : QStringLiteral("Neuer Beleg");
        auto& suche = kundenGesucht();
        gesetzterRahmen(suche);
        k.pruefen(was, suche.Suchergebnis, [auftrag](const QStringList& zeile) {
            return auftrag ? adresseUebernommen(forms::get<Auftragserfassung>().KDName, zeile)
                           : adresseUebernommen(forms::get<ABRGForm>().KDName, zeile);
        });
    }

    // "Auftrag neu Lieferant": the supplier handed over.
    {
        auto& start = neueZentrale();
        start.Command23->click();
        auto& suche = forms::get<LFsuchen>();
        suche.Command1->click();
        k.pruefen(QStringLiteral("Auftrag neu Lieferant"), suche.Suchergebnis, [](const QStringList& zeile) {
            return adresseUebernommen(forms::get<Auftragserfassung>().KDName, zeile);
        });
    }

    // "Kunden bearbeiten" and "Lieferanten suchen" left open, then asked for by the order window
    // ("Kunden suchen", "Lieferant suchen"): the customer or supplier handed over into the order.
    for (const bool kunde : {true, false}) {
        auto& start = neueZentrale();
        (kunde ? start.Command5 : start.Command14)->click();
        auto& auftrag = forms::get<Auftragserfassung>();
        auftrag.Show();
        (kunde ? auftrag.kundensuche : auftrag.Lieferantensuche)->trigger();
        QTreeWidget* liste = nullptr;
        if (kunde) {
            liste = kundenGesucht().Suchergebnis;
        } else {
            auto& suche = forms::get<LFsuchen>();
            suche.Command1->click();
            liste = suche.Suchergebnis;
        }
        gesetzterRahmen(*liste->window());
        k.pruefen(kunde ? QStringLiteral("Kunden bearbeiten, dann \"Kunden suchen\" im Auftrag")
                        : QStringLiteral("Lieferanten suchen, dann \"Lieferant suchen\" im Auftrag"),
                  liste, [](const QStringList& zeile) {
                      return adresseUebernommen(forms::get<Auftragserfassung>().KDName, zeile);
                  });
    }

    // A customer's open documents: the preview of the one double-clicked.
    {
        auto& suche = ersterKundeGezeigt(neueZentrale());
        ASSERT_TRUE(suche.KundeGewaehlt);
        k.pruefen(QStringLiteral("offene Belege des Kunden"), suche.Suchergebnis2, belegvorschau);
    }

    // "Belege bearbeiten" and "offene Belege": the document's preview.
    {
        auto& start = neueZentrale();
        start.Command9->click();
        auto& suche = forms::get<ABRGsuche>();
        suche.Command1->click();
        k.pruefen(QStringLiteral("Belege bearbeiten"), suche.Suchergebnis, belegvorschau);
    }
    {
        auto& start = neueZentrale();
        start.Command21->click();
        k.pruefen(QStringLiteral("offene Belege"), forms::get<OBsuche>().Suchergebnis, belegvorschau);
    }

    // "Aufträge bearbeiten": the order's preview.
    {
        auto& start = neueZentrale();
        start.Command7->click();
        auto& suche = forms::get<Auftragssuche>();
        suche.Command1->click();
        k.pruefen(QStringLiteral("Aufträge bearbeiten"), suche.Suchergebnis, [](const QStringList& zeile) {
            if (!forms::isVisible<Auftragsvorschau>())
                return QStringLiteral("keine Auftragsvorschau");
            const QString t = forms::get<Auftragsvorschau>().Vorschau->text();
            const bool seiner = std::any_of(zeile.begin(), zeile.end(), [&t](const QString& z) {
                return z.startsWith(QLatin1String("Auftraggeber")) && t.contains(z);
            });
            return seiner ? QString() : QStringLiteral("Vorschau zeigt \"%1\"").arg(t.simplified());
        });
    }

    // The calendar's day: the appointment dialog at the row's time.
    {
        auto& start = neueZentrale();
        start.Command26->click();
        auto& kalender = forms::get<Terminkalender>();
        (void)QTest::qWaitFor([&kalender] { return kalender.ListView->topLevelItemCount() > 0; }, kFrist);
        gesetzterRahmen(kalender);
        k.pruefen(QStringLiteral("Termine anzeigen"), kalender.ListView, [](const QStringList& zeile) {
            if (!forms::isVisible<NeuerTermin>())
                return QStringLiteral("kein Termindialog");
            const QString beginn = forms::get<NeuerTermin>().ComboBeginn->currentText();
            return beginn == zeile.value(1).left(5) ? QString() : QStringLiteral("Beginn %1").arg(beginn);
        });
    }

    k.bericht();
}

// The lists whose click shows a record: the row stays under the pointer.
TEST_F(FensterplatzDesktop, AClickOnARowOfAListThatShowsTheRecordLeavesTheRowUnderThePointer) {
    beispieleSchreiben(dataDir());
    Klickpruefung k;
    {
        auto& start = neueZentrale();
        start.Command14->click(); // "Suche / bearbeiten"
        auto& suche = forms::get<LFsuchen>();
        suche.Command1->click();
        k.pruefen(QStringLiteral("Lieferanten suchen"), suche.Suchergebnis);
    }
    {
        auto& start = neueZentrale();
        start.Command16->click(); // "Artikel bearbeiten"
        auto& suche = forms::get<Artikelsuchen>();
        QTest::keyClicks(suche.Kat, "ABC");
        suche.Command5->click();
        k.pruefen(QStringLiteral("Artikel bearbeiten"), suche.Suchergebnis);
    }
    {
        auto& start = neueZentrale();
        start.Command17->click(); // "Wareneingang": the articles
        auto& lager = forms::get<LGArtikelSuche>();
        QTest::keyClicks(lager.Kat, "ABC");
        lager.Command5->click();
        k.pruefen(QStringLiteral("Wareneingang"), lager.Suchergebnis);
    }
    {
        auto& start = neueZentrale();
        start.Command18->click(); // "Ware bearbeiten": the stock positions
        auto& lager = forms::get<LGArtikelSuche>();
        QTest::keyClicks(lager.Kat, "ABC");
        lager.Command5->click();
        k.pruefen(QStringLiteral("Ware bearbeiten"), lager.Suchergebnis2);
    }
    {
        auto& start = neueZentrale();
        start.Command22->click(); // "Bestände anzeigen"
        k.pruefen(QStringLiteral("Mindestbestand"), forms::get<MindestbestandSuche>().Suchergebnis2);
    }
    {
        auto& start = neueZentrale();
        start.Command24->click(); // "Gruppenaktionen"
        // A new group for e-mails: its member search.
        auto& aktion = forms::get<Gruppenaktion>();
        aktion.Command1->click();
        aktion.Check2->click();
        aktion.Command4->click();
        ASSERT_TRUE(forms::isVisible<Gruppensuche>());
        auto& suche = forms::get<Gruppensuche>();
        suche.Command1->click();
        k.pruefen(QStringLiteral("Gruppenmitglieder suchen"), suche.Suchergebnis);
        // Every customer found ticked and moved into the chosen members.
        suche.Command16->click();
        suche.Command12->click();
        gesetzterRahmen(suche);
        k.pruefen(QStringLiteral("Gruppenmitglieder gewählt"), suche.Auswahl);
    }
    // The support server's list holds only the machines connected over the network: not here.
    k.bericht();
}
