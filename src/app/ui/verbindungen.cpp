#include "app/ui/verbindungen.h"

#include "app/ui/startform.h"
#include "common/fensterschritte.h"
#include "customers/ui/kdsuchen.h"
#include "platform/widgets/forms.h"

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
