#include "app/ui/verbindungen.h"

#include "app/ui/startform.h"
#include "articles/ui/artikelsuchen.h"
#include "common/fensterschritte.h"
#include "customers/ui/kdsuchen.h"
#include "lager/ui/lgartikelsuche.h"
#include "platform/widgets/forms.h"

#include <QCoreApplication>

namespace app {

void FensterVerbinden() {
    auto& s = common::fensterschritte();
    s.konfigbefundZeigen = &StartForm::KonfigbefundZeigen;
    // Unloading the control centre unloads every window and ends the program.
    s.programmBeenden = [] { forms::unload<StartForm>(); };
    s.kundensucheZeigen = [] { forms::get<KDsuchen>().Show(); };
    s.kundensucheSichtbar = [] { return forms::isVisible<KDsuchen>(); };
    s.artikelsucheFuerZeile = [](int zeile) { forms::get<Artikelsuchen>().FuerZeileZeigen(zeile); };
    s.lagerFuerZeile = &LGArtikelSuche::FuerZeileOeffnen;
    s.lagerCodeFuerZeile = &LGArtikelSuche::EANFuerZeileOeffnen;
    s.lagerWareneingang = &LGArtikelSuche::ArtikelWareneingang;
}

void ProgrammendeVerbinden() {
    auto& hub = forms::get<StartForm>();
    QObject::connect(&hub, &forms::FormBase::loadedChanged, &hub, [](bool loaded) {
        // Every event loop ends, the main one and any waiting loop it runs in; a hub unloaded
        // before the main loop runs (the start-up gave up) leaves main() to skip it.
        if (!loaded)
            QCoreApplication::exit(0);
    });
}

} // namespace app
