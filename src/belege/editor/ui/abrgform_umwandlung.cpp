// A new invoice made from open documents: the open-documents list hands it over here.
#include "belege/editor/ui/abrgform.h"
#include "common/belegwerk_ctrl.h"
#include "offeneposten/umwandlung.h"

#include <QSignalBlocker>

bool ABRGForm::OffeneBelegeUebernehmen(const offeneposten::Umwandlung& u) {
    if (!uebergabeFrei())
        return false;
    const belege::Beleg& b = u.beleg;
    Show();
    kopfZeigen(b);

    if (u.sammelrechnung || u.ausLieferschein) {
        {
            const QSignalBlocker still(ComboABRG);
            while (ComboABRG->count() < 5)
                ComboABRG->addItem(QString());
            ComboABRG->setItemText(belege::kGutschrift, QStringLiteral("Gutschrift"));
            ComboABRG->setItemText(belege::kLieferschein, QStringLiteral("Lieferschein"));
            ComboABRG->setItemText(belege::kRechnung, QStringLiteral("Rechnung"));
        }
        BelegartWaehlen(belege::kRechnung);
    } else {
        BelegartWaehlen(belege::kLieferscheinRechnung);
    }
    // Switched while the rows are empty, so switching asks nothing.
    if (!u.sammelrechnung) {
        BruttoButton->setChecked(b.Brutto);
        NettoButton->setChecked(b.Netto);
    }
    for (int i = 0; i < int(b.Zeilen.size()) && i < rowCount(); ++i)
        setZeileninhalt(i, b.Zeilen[size_t(i)]);
    if (!u.sammelrechnung) {
        // The stored totals; the save recalculates them.
        Gesamt->setText(b.Gesamt);
        MWST->setText(b.MWST);
        MWST2->setText(b.MWST2);
        Betrag->setText(b.Betrag);
        // Beside them the rates they were worked out with, whatever rates are set now.
        summenSaetzeZeigen({Belegwerk_Ctrl::MWSTSatz, Belegwerk_Ctrl::MWSTSatz2});
    }
    Zahlungsweise->setText(b.Zahlungsweise);
    Text1->setText(b.Text1);
    Text2->setText(b.Text2);
    if (u.ausLieferschein)
        LieferscheinNr->setText(b.LieferscheinNr);
    ABRGNR->setText(b.ABRGNR);
    ABRGNR->setEnabled(false);
    OBAngebotsartikel += u.OBAngebotsartikel;
    ComboABRG->setEnabled(false);
    Command3->setEnabled(false);
    Show();
    Datum->setEnabled(true);
    Datum->setFocus();
    if (u.sammelrechnung)
        Berechnen();
    OBkill = u.OBkill;
    ausgangsbelege = u.ausgangsbelege;
    // Its customer and rows are the open documents': no customer chosen for a new document goes
    // into it.
    belegVorhanden_ = true;
    return true;
}
