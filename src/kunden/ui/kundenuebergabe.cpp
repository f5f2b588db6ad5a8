#include "kunden/ui/kundenuebergabe.h"

#include "belege/editor/ui/abrgform.h"
#include "common/fensterschritte.h"
#include "common/ui/suchdienst.h"
#include "kunden/ui/apauswahl.h"
#include "kunden/ui/kdanlegen.h"
#include "kunden/ui/kdsuchen.h"
#include "kunden/ui/kundenmaske.h"

namespace kunden {

bool AuftragWartet() {
    return common::AuftragWartet();
}

bool BelegWartet() {
    return forms::get<ABRGForm>().ABRGFormneu;
}

void AnAuftragUebergeben(const Kunde& k, const QString& ansprechpartner) {
    common::Adressblock a = k.adressblock();
    a.Ansprechpartner = ansprechpartner;
    common::AdresseAnAuftrag(a);
}

bool KundeUebernehmen(KundenMaske& quelle, Quelle art, const common::Dienst& fuer) {
    // The customer goes to the window the search or the editor was opened for, never to another
    // one that happens to wait as well, nor to another document or order shown there since.
    // Opened for none, it goes to the windows holding a new document or order.
    if (fuer && !fuer.dientNoch()) {
        fuer.verfallenMelden(QStringLiteral("Der Kunde"));
        return false;
    }
    const auto& editor = forms::get<ABRGForm>();
    const bool auftrag =
        common::nimmt(fuer, common::Auftragsfenster(), AuftragWartet(), !common::AuftragGespeichert());
    const bool beleg = common::nimmt(fuer, &editor, BelegWartet(), !editor.gespeicherterBeleg());
    // Where no window takes the customer, an editor that waits but holds a document at work or
    // closed for changes (a printed one, which holds a number) says why it took none.
    if (!auftrag && !beleg) {
        if (common::nimmt(fuer, &editor, BelegWartet(), true))
            editor.uebergabeFrei();
        return false;
    }
    // A document at work or closed for changes takes no customer: the window stays as it is.
    if (beleg && !editor.uebergabeFrei())
        return false;
    const Kunde k = quelle.kunde();
    const bool mitAnsprechpartner = k.hatAnsprechpartner();
    if (auftrag) {
        if (mitAnsprechpartner)
            forms::get<APAuswahl>().Fuellen(k, true);
        else
            AnAuftragUebergeben(k, QString()); // no contact person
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

} // namespace kunden
