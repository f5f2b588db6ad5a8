// Header checks of the document editor and the switch between net and gross entry.
#include "belege/editor/belegdatum.h"
#include "belege/editor/belegrechnung.h"
#include "belege/editor/ui/abrgform.h"
#include "belege/speichern/speicherlauf.h"
#include "common/belegwerk_ctrl.h"
#include "common/fensterschritte.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <QTimer>

namespace B = Belegwerk_Ctrl;
using platform::MsgButtons;
using platform::MsgResult;

// A notice raised by leaving a header field comes after the focus change is complete, and one
// check at a time.
void ABRGForm::kopfPruefungNachFokus(void (ABRGForm::*pruefung)()) {
    if (fokusZurueck_) // the focus goes back to a refused field; the field it leaves is not checked
        return;
    const int gemeldet = datumGemeldet_;
    QTimer::singleShot(0, this, [this, pruefung, gemeldet] {
        // A command refused the date meanwhile (its button took the focus from the box): told once.
        if (kopfPruefung_ || !isFormLoaded() || gemeldet != datumGemeldet_)
            return;
        kopfPruefung_ = true;
        (this->*pruefung)();
        kopfPruefung_ = false;
    });
}

void ABRGForm::fokusZurueck(QWidget* feld) {
    if (!feld)
        return;
    fokusZurueck_ = true;
    feld->setFocus(Qt::OtherFocusReason);
    fokusZurueck_ = false;
}

void ABRGForm::ABRGNR_LostFocus() {
    if (!ABRGNR || ABRGNR->text().size() == 9)
        return;
    platform::MsgBox(QStringLiteral("Rechnungsnummer weist falsches Format auf! Bitte korrigieren!\n\n"
                                    "Format-Beispiel :   0150/2007"));
    fokusZurueck(ABRGNR);
}

bool ABRGForm::datumPruefen() {
    const auto fehler = belege::belegdatumFehler(Datum->text());
    if (!fehler)
        return true;
    ++datumGemeldet_;
    // While the box's own notice is up (a click that came through it), that notice tells it.
    if (!kopfPruefung_)
        platform::MsgBox(*fehler);
    fokusZurueck(Datum);
    return false;
}

void ABRGForm::Datum_LostFocus() {
    if (!Datum)
        return;
    const QString text = Datum->text();
    if (const auto fehler = belege::belegdatumFehler(text)) {
        platform::MsgBox(*fehler);
        fokusZurueck(Datum);
        return;
    }
    const int jahr = platform::clock().today().year();
    bool istZahl = false;
    const int belegjahr = text.right(4).toInt(&istZahl);

    if (B::AltesJahr.trimmed().toInt() != 0) {
        // The tables still count last year: every document is dated in it.
        const QString vorjahr = QString::number(jahr - 1);
        if (istZahl && belegjahr == jahr - 1)
            return;
        platform::MsgBox(QStringLiteral("Die Belegedatenbanken sind noch nicht auf das neue Jahr umgestellt "
                                        "worden!\nBelegdatum wird auf dem 31.12.") +
                         vorjahr +
                         QStringLiteral(" gestellt.\nUm die Datenbanken umzustellen, starten Sie die "
                                        "Belegwerk neu!"));
        Datum->setText(QStringLiteral("31.12.") + vorjahr);
        fokusZurueck(Datum);
        return;
    }

    if (istZahl && belegjahr == jahr) {
        ABRGNR->setText(ABRGNR->text().left(5) + text.right(4));
        return;
    }
    const auto antwort = platform::MsgBox(
        QStringLiteral("Jahreszahl im Belegdatum stimmt nicht mit dem aktuellen Datum überein!\n"
                       "Wenn Sie einen neuen Beleg erstellen, drücken Sie auf 'OK' und das Belegdatum wird "
                       "angepasst!\n"
                       "Möchten Sie eine Kopie eines älteren Beleges ausdrucken drücken Sie auf 'Abbrechen'"),
        MsgButtons::OKCancel, QStringLiteral("Belegdatum dem aktuellen Datum anpassen?"));
    if (antwort == MsgResult::OK && Datum) {
        // Leaving the field again runs these checks anew, so the number's year follows.
        Datum->setText(text.left(6) + QString::number(jahr));
        fokusZurueck(Datum);
    }
}

// ---- Net and gross entry ----

void ABRGForm::NettoButton_Click() {
    netzBruttoWechsel(false);
}

void ABRGForm::BruttoButton_Click() {
    netzBruttoWechsel(true);
}

void ABRGForm::netzBruttoWechsel(bool zuBrutto) {
    if (BruttoNettoCancel)
        return;
    bool preise = false;
    for (int i = 0; i < rowCount() && !preise; ++i)
        preise = !E[i]->text().isEmpty() || !G[i]->text().isEmpty();
    // Prices are converted with a rate only: without one the option goes back, the prices stay.
    if (preise && !common::SteuersaetzeGueltig(this)) {
        BruttoNettoCancel = true;
        (zuBrutto ? NettoButton : BruttoButton)->setChecked(true);
        BruttoNettoCancel = false;
        setStatus(belege::kKeinSteuersatz);
        return;
    }
    if (preise) {
        const QString frage = QStringLiteral("Sollen die vorhandenen Einzel- und Gesamtpreise in ") +
                              (zuBrutto ? QStringLiteral("Bruttopreise") : QStringLiteral("Nettopreise")) +
                              QStringLiteral(" umgerechnet werden?");
        const auto antwort =
            platform::MsgBox(frage, MsgButtons::YesNoCancel, QStringLiteral("Preise umrechnen?"));
        if (antwort == MsgResult::Cancel) {
            // The previous option comes back; its own handler stops at the flag.
            BruttoNettoCancel = true;
            (zuBrutto ? NettoButton : BruttoButton)->setChecked(true);
            BruttoNettoCancel = false;
            return;
        }
        if (antwort == MsgResult::Yes)
            umrechnen(zuBrutto);
    }
    // Recalculated twice: the second pass takes the line totals from the rounded unit prices.
    Berechnen();
    Berechnen();
}

void ABRGForm::umrechnen(bool zuBrutto) {
    for (int i = 0; i < rowCount(); ++i) {
        const QString& satz = MWST2_Check[i]->isChecked() ? B::MWSTSatz2 : B::MWSTSatz;
        if (!E[i]->text().isEmpty())
            E[i]->setText(belege::PreisUmrechnen(E[i]->text(), satz, zuBrutto));
        if (!G[i]->text().isEmpty())
            G[i]->setText(belege::PreisUmrechnen(G[i]->text(), satz, zuBrutto));
    }
}
