#include "customers/ui/kundenuebergabe.h"

#include "customers/ui/apauswahl.h"
#include "customers/ui/kdanlegen.h"
#include "customers/ui/kdsuchen.h"
#include "customers/ui/kundenmaske.h"
#include "documents/editor/ui/abrgform.h"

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
    // Nothing to hand to until the order window exists (see AuftragWartet).
    (void)k;
    (void)ansprechpartner;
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
            forms::get<ABRGForm>().KundeUebernehmen(k, QString(), art == Quelle::Editor);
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
