#include "app/verbindungen.h"

#include "app/startform.h"
#include "common/fensterschritte.h"
#include "customers/kdsuchen.h"
#include "platform/forms.h"

namespace app {

void FensterVerbinden() {
    auto& s = common::fensterschritte();
    s.konfigbefundZeigen = &StartForm::KonfigbefundZeigen;
    // Unloading the control centre unloads every window and ends the program.
    s.programmBeenden = [] { forms::unload<StartForm>(); };
    s.kundensucheZeigen = [] { forms::get<KDsuchen>().Show(); };
    s.kundensucheSichtbar = [] { return forms::isVisible<KDsuchen>(); };
}

} // namespace app
