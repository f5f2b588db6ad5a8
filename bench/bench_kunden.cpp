// Timed operations of this subsystem; see benchbasis.h.
#include "benchbasis.h"

#include "common/tabellen.h"
#include "kunden/ui/kdsuchen.h"

namespace benchbasis {

namespace {

// The customer search window's search for a town: the rows of every customer whose line holds
// the text, listed.
void KundenSuche(benchmark::State& st) {
    einstellungen();
    auto& f = forms::get<KDsuchen>();
    f.Show();
    int treffer = 0;
    messen(
        st, {tabellen::Kunden}, [&] { f.KDName->setText(QStringLiteral("köln")); },
        [&] {
            f.SucheKunde();
            treffer = f.Suchergebnis->topLevelItemCount();
        });
    st.counters["treffer"] = treffer;
    if (treffer == 0)
        fehlschlag(st, "Die Kundensuche hat nichts gefunden");
    frisch();
}

} // namespace

void registrierenKunden(const Registrieren& reg) {
    reg("KundenSuche", KundenSuche);
}

} // namespace benchbasis
