#include "customers/kundenuebergabe.h"

#include "customers/apauswahl.h"
#include "customers/kdanlegen.h"
#include "customers/kdsuchen.h"
#include "customers/kundenmaske.h"
#include "documents/editor/abrgform.h"

namespace customers {

bool AuftragWartet() {
    // The order window (Auftragserfassung) is not part of the program yet; until it is, no order
    // waits for a customer.
    return false;
}

bool BelegWartet() {
    return forms::get<ABRGForm>().ABRGFormneu;
}

void AnAuftragUebergeben(const Kunde& k, const QString& ansprechpartner) {
    // Nothing to write into until the order window exists (see AuftragWartet).
    (void)k;
    (void)ansprechpartner;
}

void AnBelegUebergeben(const Kunde& k, const QString& ansprechpartner, bool fokusErsteZeile) {
    auto& editor = forms::get<ABRGForm>();
    editor.ensureLoaded();
    // The editor's address boxes have no change handling: writing them starts nothing there.
    editor.KDNr->setText(k.KDNr);
    editor.KDName->setText(k.KDName);
    editor.Anrede->setText(k.Anrede);
    editor.Ansprechpartner->setText(ansprechpartner);
    editor.Straße->setText(k.Straße);
    editor.PLZ->setText(k.PLZ);
    editor.Wohnort->setText(k.Wohnort);
    editor.Show();
    QWidget* fokus = editor.UnsereZeichen;
    if (fokusErsteZeile && !editor.LGNr.empty())
        fokus = editor.LGNr.front();
    if (fokus)
        fokus->setFocus();
}

bool KundeUebernehmen(KundenMaske& quelle, Quelle art) {
    const bool auftrag = AuftragWartet();
    const bool beleg = BelegWartet();
    if (!auftrag && !beleg)
        return false;
    const Kunde k = quelle.kunde();
    const bool mitAnsprechpartner = k.hatAnsprechpartner();
    if (auftrag) {
        if (mitAnsprechpartner)
            forms::get<APAuswahl>().Fuellen(k, true);
        else
            AnAuftragUebergeben(k, QString());
    }
    if (beleg) {
        if (mitAnsprechpartner)
            forms::get<APAuswahl>().Fuellen(k, false);
        else
            AnBelegUebergeben(k, QString(), art == Quelle::Editor);
    }
    if (art == Quelle::Suche) {
        forms::get<KDsuchen>().KundeGewaehlt = false;
        forms::unload<KDsuchen>();
    } else {
        forms::unload<KDanlegen>();
        forms::unload<KDsuchen>();
    }
    return true;
}

} // namespace customers
