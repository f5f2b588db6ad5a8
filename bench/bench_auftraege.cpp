// Timed operations of this subsystem; see benchbasis.h.
#include "auftraege/auftrag.h"
#include "auftraege/ui/auftragserfassung.h"
#include "auftraege/ui/auftragssuche.h"
#include "benchbasis.h"
#include "common/belegwerk_ctrl.h"
#include "common/tabellen.h"
#include "platform/textfile.h"

namespace benchbasis {

namespace {

// The oldest order (the last line): the worst case of every scan of the table.
auftraege::Auftrag aeltesterAuftrag() {
    const auto r = platform::readTextFile(platform::findFile(g_ordner, tabellen::Auftraege));
    const QStringList zeilen = platform::splitCrLf(r.text);
    for (int i = int(zeilen.size()) - 1; i >= 0; --i)
        if (!zeilen[i].isEmpty())
            return auftraege::auftragAusZeile(zeilen[i]);
    return {};
}

void AuftragSuchen(benchmark::State& st) {
    einstellungen();
    const auftraege::Auftrag a = aeltesterAuftrag();
    if (a.Auftragsnummer.isEmpty()) {
        fehlschlag(st, "Keine Aufträge im Datenordner");
        return;
    }
    auto& f = forms::get<Auftragssuche>();
    f.Show();
    // A text that stands in a few records only: the customer's e-mail address.
    messen(
        st, {tabellen::Auftraege}, [&] { f.Suchtext->setText(a.email); }, [&] { f.Command1_Click(); });
    if (f.Suchergebnis->topLevelItemCount() == 0)
        fehlschlag(st, "Die Suche hat den Auftrag nicht gefunden");
    st.counters["treffer"] = f.Suchergebnis->topLevelItemCount();
    frisch();
}

void AuftragOeffnen(benchmark::State& st) {
    einstellungen();
    const auftraege::Auftrag a = aeltesterAuftrag();
    bool ok = true;
    // The order window is open, as when one order after another is taken from the search.
    forms::get<Auftragserfassung>().Show();
    forms::get<Auftragserfassung>().bearbeitet = false;
    messen(st, {tabellen::Auftraege}, {},
           [&] { ok = Auftragserfassung::AuftragOeffnen(a.Auftragsnummer) && ok; });
    if (!ok || forms::get<Auftragserfassung>().Auftragsnummer->text() != a.Auftragsnummer)
        fehlschlag(st, "Der Auftrag wurde nicht geöffnet");
    frisch();
}

void AuftragSpeichern(benchmark::State& st) {
    einstellungen();
    const auftraege::Auftrag a = aeltesterAuftrag();
    auto& f = forms::get<Auftragserfassung>();
    if (!Auftragserfassung::AuftragOeffnen(a.Auftragsnummer)) {
        fehlschlag(st, "Der Auftrag wurde nicht geöffnet");
        return;
    }
    int n = 0;
    messen(
        st, {tabellen::Auftraege},
        [&] {
            f.Zuletztvon->setText(QStringLiteral("Bench"));
            f.Lagerplatz->setText(QStringLiteral("Regal %1").arg(++n));
        },
        [&] { f.Command1_Click(); });
    if (f.bearbeitet)
        fehlschlag(st, "Der Auftrag wurde nicht gespeichert");
    frisch();
}

} // namespace

void registrierenAuftraege(const Registrieren& reg) {
    reg("AuftragSuchen", AuftragSuchen);
    reg("AuftragOeffnen", AuftragOeffnen);
    reg("AuftragSpeichern", AuftragSpeichern);
}

} // namespace benchbasis
