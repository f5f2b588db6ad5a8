// Timed operations of this subsystem; see benchbasis.h.
#include "benchbasis.h"

#include "belege/suche/belegsuche.h"
#include "common/belegwerk_ctrl.h"
#include "common/tabellen.h"
#include "common/toolbase.h"
#include "kundenhistorie/kundenhistorie.h"
#include "kundenhistorie/ui/kundenhistorie_form.h"
#include "lieferanten/ui/lfsuchen.h"
#include "platform/clock.h"
#include "platform/textfile.h"

#include <array>
#include <optional>

namespace benchbasis {

namespace {

namespace B = Belegwerk_Ctrl;

// The supplier search with an empty text: every supplier of the table listed.
void Lieferantensuche(benchmark::State& st) {
    einstellungen();
    auto& s = forms::get<LFsuchen>();
    s.Show();
    int zeilen = 0;
    messen(
        st, {tabellen::Lieferanten}, [&] { s.LFName->setText(QString()); },
        [&] {
            s.SucheLieferant();
            zeilen = s.Suchergebnis->topLevelItemCount();
        });
    st.counters["zeilen"] = zeilen;
    if (zeilen == 0)
        fehlschlag(st, "Die Lieferantensuche hat nichts gefunden");
    frisch();
}

// A customer's history over the four document tables and ten years, shown in the window.
void Kundenhistorie(benchmark::State& st) {
    einstellungen();
    // A customer that has invoices: the one of the newest invoice record.
    QString kdnr;
    const QByteArray rechnungen = belege::suche::belegtabelleBytes(B::DBPath, belege::Belegtyp::Rechnung);
    for (const QByteArrayView z : platform::splitCrLfViews(QByteArrayView(rechnungen))) {
        const QStringView nr = common::feldAnsicht(platform::decode1252(z.toByteArray()), 4);
        if (nr.size() == 5) {
            kdnr = nr.toString();
            break;
        }
    }
    const QDate heute = platform::clock().today();
    int zeilen = 0;
    messen(st, kBelegtabellen, {}, [&] {
        std::array<std::optional<kundenhistorie::Historienteil>, 4> teile;
        zeilen = 0;
        for (int i = 0; i < 4; ++i) {
            teile[i] = kundenhistorie::historienteil(
                belege::suche::belegtabelleBytes(B::DBPath, kundenhistorie::kArten[i]), kdnr,
                heute.addYears(-11), heute, QString());
            zeilen += int(teile[i]->zeilen.size());
        }
        forms::get<Kundenhistorie_Form>().HistorieZeigen(QStringLiteral("Kunde"), heute.addYears(-11), heute,
                                                         teile);
    });
    st.counters["zeilen"] = zeilen;
    if (zeilen == 0)
        fehlschlag(st, "Die Kundenhistorie ist leer");
    frisch();
}

} // namespace

void registrierenLieferanten(const Registrieren& reg) {
    reg("Lieferantensuche", Lieferantensuche);
    reg("Kundenhistorie", Kundenhistorie);
}

} // namespace benchbasis
