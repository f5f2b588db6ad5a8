#include "lieferanten/ui/lieferantenuebergabe.h"

#include "artikel/ui/artikelanlegen.h"
#include "common/fensterschritte.h"
#include "common/ui/suchdienst.h"
#include "kunden/ui/apauswahl.h"
#include "lieferanten/ui/lfanlegen.h"
#include "lieferanten/ui/lfsuchen.h"

namespace lieferanten {

namespace {
bool slotWartet() {
    const auto& a = forms::get<Artikelanlegen>();
    return a.LFübernahme1 || a.LFübernahme2 || a.LFübernahme3;
}
} // namespace

void ArtikelslotsFreigeben() {
    auto& a = forms::get<Artikelanlegen>();
    a.LFübernahme1 = a.LFübernahme2 = a.LFübernahme3 = false;
}

bool LieferantUebernehmen(const Lieferant& l, Quelle quelle, const common::Dienst& fuer) {
    // The supplier goes to the window the search or the editor was opened for, never to another
    // one that happens to wait as well, nor to another article or order shown there since.
    // Opened for none, it goes to the slots that wait (each for the article it was asked for)
    // and to the order window holding a new order.
    if (fuer && !fuer.dientNoch()) {
        fuer.verfallenMelden(QStringLiteral("Der Lieferant"));
        return false;
    }
    bool artikel = slotWartet();
    if (fuer)
        artikel = artikel && fuer == &forms::get<Artikelanlegen>();
    const bool auftrag = common::nimmt(fuer, common::Auftragsfenster(), common::AuftragWartet(),
                                       !common::AuftragGespeichert());
    if (!artikel && !auftrag)
        return false;
    if (artikel && forms::isLoaded<Artikelanlegen>())
        forms::get<Artikelanlegen>().LieferantUebernehmen(l.slottext());
    ArtikelslotsFreigeben();
    if (auftrag) {
        if (!l.hatAnsprechpartner())
            common::AdresseAnAuftrag(l.adressblock()); // no contact person
        else
            forms::get<APAuswahl>().LieferantFuellen(l.alsKunde());
    }
    if (quelle == Quelle::Editor)
        forms::unload<LFanlegen>();
    forms::get<LFsuchen>().LieferantGewaehlt = false;
    forms::unload<LFsuchen>();
    return true;
}

} // namespace lieferanten
