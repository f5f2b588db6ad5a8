// Hand-overs into the document editor: the editor fills its own controls from the values other
// windows give it.
#include "customers/kundendb.h"
#include "documents/editor/ui/abrgform.h"

void ABRGForm::KundeUebernehmen(const customers::Kunde& k, const QString& ansprechpartner,
                                bool fokusErsteZeile) {
    ensureLoaded();
    // The address boxes have no change handling: writing them starts nothing.
    KDNr->setText(k.KDNr);
    KDName->setText(k.KDName);
    Anrede->setText(k.Anrede);
    Ansprechpartner->setText(ansprechpartner);
    Straße->setText(k.Straße);
    PLZ->setText(k.PLZ);
    Wohnort->setText(k.Wohnort);
    Show();
    QWidget* fokus = UnsereZeichen;
    if (fokusErsteZeile && !LGNr.empty())
        fokus = LGNr.front();
    if (fokus)
        fokus->setFocus();
}
