// Timed operations of this subsystem; see benchbasis.h.
#include "benchbasis.h"

#include "common/belegwerk_ctrl.h"
#include "common/tabellen.h"
#include "mindestbestand/ui/mindestbestandsuche.h"
#include "mindestbestand/unterschreitung.h"

namespace benchbasis {

namespace {

// The below-minimum list as a rule: the stock table read once, the rows made.
void Unterschreitungsliste(benchmark::State& st) {
    einstellungen();
    size_t n = 0;
    messen(st, {tabellen::LagerArtikel}, {},
           [&] { n = mindestbestand::unterMindestbestandListe(Belegwerk_Ctrl::DBPath).size(); });
    st.counters["zeilen"] = double(n);
}

// The same in the window: "aktualisieren" reads the table and fills the position list.
void Bestandsanzeige(benchmark::State& st) {
    einstellungen();
    auto& f = forms::get<MindestbestandSuche>();
    f.Show();
    messen(st, {tabellen::LagerArtikel}, {}, [&] { f.Command2_Click(); });
    st.counters["zeilen"] = f.Suchergebnis2 ? f.Suchergebnis2->topLevelItemCount() : 0;
    if (!f.Suchergebnis2 || f.Suchergebnis2->topLevelItemCount() == 0)
        fehlschlag(st, "Die Bestandsanzeige zeigt keine Zeile");
    forms::unload<MindestbestandSuche>();
}

} // namespace

void registrierenMindestbestand(const Registrieren& reg) {
    reg("Unterschreitungsliste", Unterschreitungsliste);
    reg("Bestandsanzeige", Bestandsanzeige);
}

} // namespace benchbasis
