/*
 * Fills two shared tables of callable steps, common::fensterschritte() and
 * termine::terminschritte(), with functions that act on the concrete windows, so code holding only
 * a table can reach a window without including its class. Calls run from a table entry through
 * forms to the window, and answers come back as plain values, a widget pointer or a title. Steps
 * that merely refresh or query a window first check that it is loaded or visible. The program's
 * end takes two stages: a step unloads the control centre, and the signal of that unload stops the
 * event loops.
 */
#include "app/ui/verbindungen.h"

#include "app/ui/startform.h"
#include "app/zaehler.h"
#include "artikel/ui/artikelsuchen.h"
#include "auftraege/ui/auftragserfassung.h"
#include "common/fensterschritte.h"
#include "common/gdate.h"
#include "common/ui/fortschritt.h"
#include "fernwartung/ui/support_client.h"
#include "fernwartung/ui/support_dateiendialog.h"
#include "fernwartung/ui/support_server.h"
#include "kunden/ui/kdsuchen.h"
#include "lager/ui/lgartikelsuche.h"
#include "platform/clock.h"
#include "platform/widgets/forms.h"
#include "termine/terminschritte.h"
#include "termine/ui/neuertermin.h"
#include "termine/ui/terminkalender.h"

#include <QCoreApplication>

namespace app {

void FensterVerbinden() {
    auto& s = common::fensterschritte();
    s.konfigbefundZeigen = &StartForm::KonfigbefundZeigen;
    // Unloading the control centre unloads every window and ends the program.
    s.programmBeenden = [] { forms::unload<StartForm>(); };
    // With a null `fuer`, or a widget that is no FormBase, the cast yields null: the side-by-side
    // placing is skipped, but the search still receives `fuer`.
    s.kundensucheZeigen = [](QWidget* fuer) {
        auto* wartet = qobject_cast<forms::FormBase*>(fuer);
        auto& suche = forms::get<KDsuchen>();
        if (wartet)
            forms::FormBase::ShowNebeneinander({wartet, &suche});
        suche.Bedienen(fuer);
    };
    s.kundensucheSichtbar = [] { return forms::isVisible<KDsuchen>(); };
    s.artikelsucheFuerZeile = [](int zeile) { forms::get<Artikelsuchen>().FuerZeileZeigen(zeile); };
    s.offeneBelegeAnzeigen = [](int anzahl) {
        auto& hub = forms::get<StartForm>();
        if (hub.isFormLoaded() && hub.Command21)
            hub.Command21->setText(zaehler::offeneBelegeText(anzahl));
    };
    // True means every window in the list was unloaded; false means one stayed, with its title in
    // `behalten` if that is given. `bleibt`, the control centre, progress windows and the three
    // remote support windows are left out of the list.
    s.datenfensterSchliessen = [](QWidget* bleibt, QString* behalten) {
        std::vector<forms::FormBase*> fenster;
        for (forms::FormBase* f : forms::loadedForms())
            if (f != bleibt && !dynamic_cast<StartForm*>(f) && !dynamic_cast<FortschrittBase*>(f) &&
                !dynamic_cast<Support_Server*>(f) && !dynamic_cast<Support_Client*>(f) &&
                !dynamic_cast<Support_Dateiendialog*>(f))
                fenster.push_back(f);
        // Every window is asked before any closes: one the person keeps leaves all as they were.
        const auto verfallen = [&] {
            // Takes back the releases already given, so that each window asks again when it is
            // next closed.
            for (forms::FormBase* f : fenster)
                f->FreigabeVerfallen();
        };
        const auto behaltenVon = [&](forms::FormBase* f) {
            verfallen();
            if (behalten)
                *behalten = f->windowTitle();
            return false;
        };
        for (forms::FormBase* f : fenster)
            if (!f->FreigabeEinholen())
                return behaltenVon(f);
        // Unload can still refuse after the release. With three windows, a no from the second
        // while asking closes none, but a refusal by the second here comes after the first has
        // gone.
        for (forms::FormBase* f : fenster)
            if (!f->Unload())
                return behaltenVon(f);
        return true;
    };
    s.datenNeuZeigen = [] {
        if (forms::isLoaded<StartForm>())
            forms::get<StartForm>().DatenNeuLesen();
    };
    s.lagerFuerZeile = &LGArtikelSuche::FuerZeileOeffnen;
    s.lagerCodeFuerZeile = &LGArtikelSuche::EANFuerZeileOeffnen;
    s.lagerWareneingang = &LGArtikelSuche::ArtikelWareneingang;
    // The loaded check comes first, so without a loaded order window the answer is false and its
    // field is not read.
    s.auftragWartet = [] {
        return forms::isLoaded<Auftragserfassung>() && forms::get<Auftragserfassung>().AuftragserfassungNeu;
    };
    s.auftragGespeichert = [] {
        return forms::isLoaded<Auftragserfassung>() && forms::get<Auftragserfassung>().gespeicherterAuftrag();
    };
    // An order window that is loaded but hidden also gives null.
    s.auftragsfenster = []() -> QWidget* {
        return forms::isVisible<Auftragserfassung>() ? &forms::get<Auftragserfassung>() : nullptr;
    };
    s.adresseAnAuftrag = [](const common::Adressblock& a) {
        forms::get<Auftragserfassung>().AdresseUebernehmen(a);
    };
    // The order window's slots open the calendar in order mode, a filled slot its appointment.
    s.terminkalenderFuerAuftrag = [](const QString& auftragsnummer) {
        forms::get<Terminkalender>().FuerAuftragZeigen(auftragsnummer, platform::clock().today());
    };
    // The calendar opens first because the appointment window is handed a pointer to it. A slot
    // text that cannot be split shows just the calendar at today; one that splits but has an
    // unreadable date also falls back to today, yet its appointment is still opened.
    s.auftragsterminOeffnen = [](const QString& auftragsnummer, const QString& slottext) {
        const auto k = termine::slotZerlegen(slottext);
        const auto tag = k ? common::parseGermanDate(k->Datum) : std::nullopt;
        auto& kalender = forms::get<Terminkalender>();
        kalender.FuerAuftragZeigen(auftragsnummer, tag.value_or(platform::clock().today()));
        if (k)
            forms::get<NeuerTermin>().GespeichertenTerminOeffnen(*k, NeuerTermin::Vergleich::AlsText,
                                                                 auftragsnummer, &kalender);
    };
    // The hub's appointment strip follows every change of the appointment table.
    auto& t = termine::terminschritte();
    t.hubTermineNeu = [](const common::Table* tabelle) {
        if (forms::isLoaded<StartForm>())
            forms::get<StartForm>().Termin_Check(tabelle);
    };
    t.hubTagNichtFett = [](const QDate& tag) {
        if (forms::isLoaded<StartForm>())
            forms::get<StartForm>().setDayBold(tag, false);
    };
}

// Must be called before the hub can unload, since an earlier unload signal would go unheard.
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
