/*
 * Pairs each window's class name with a function that fetches and loads that window. Building the
 * list creates no window; that happens when a walk calls an entry's function, which gets the form
 * from forms::get and has it loaded before handing it back. All come back as forms::FormBase, so
 * one loop can show, check and unload windows of unrelated classes. The forms stay with the forms
 * module, and a walk closes them through Unload instead of deleting them.
 */
#pragma once
// Every window the control centre leads to, by class name, each loaded as the program loads it.
// The walks over every window (buttons that run something, sizes on a laptop screen) take this list.
#include "admin/ui/adminform.h"
#include "app/ui/abrgnewdialog.h"
#include "app/ui/frmabout.h"
#include "app/ui/startform.h"
#include "artikel/ui/artikelanlegen.h"
#include "artikel/ui/artikelsuchen.h"
#include "artikel/ui/bestandsdruckdialog.h"
#include "auftraege/ui/auftragserfassung.h"
#include "auftraege/ui/auftragssuche.h"
#include "auftraege/ui/auftragsvorschau.h"
#include "belege/editor/ui/abrgform.h"
#include "belege/suche/ui/abrgsuche.h"
#include "belege/suche/ui/abrgvorschau.h"
#include "belege/suche/ui/belegdruckdialog.h"
#include "belege/suche/ui/entwurfdialog.h"
#include "belege/suche/ui/entwurfvorschau.h"
#include "belege/ui/notizform.h"
#include "common/ui/bruttonetto.h"
#include "common/ui/dialog_lizenz.h"
#include "common/ui/einstellungen.h"
#include "common/ui/fortschritt.h"
#include "common/ui/lfrgform.h"
#include "common/ui/margenrechner.h"
#include "fernwartung/ui/support_client.h"
#include "fernwartung/ui/support_dateiendialog.h"
#include "fernwartung/ui/support_server.h"
#include "gruppen/ui/gruppenaktion.h"
#include "gruppen/ui/gruppensuche.h"
#include "kunden/ui/apauswahl.h"
#include "kunden/ui/kdanlegen.h"
#include "kunden/ui/kdsuchen.h"
#include "kundenhistorie/ui/kundenhistorie_form.h"
#include "lager/ui/lgartikelbearbeiten.h"
#include "lager/ui/lgartikelsuche.h"
#include "lager/ui/wareneingangsernr.h"
#include "lager/ui/wareneingangstueck.h"
#include "lieferanten/ui/lfanlegen.h"
#include "lieferanten/ui/lfsuchen.h"
#include "mindestbestand/ui/mindestbestandsuche.h"
#include "offeneposten/ui/obsuche.h"
#include "offeneposten/ui/zahlungseingang.h"
#include "termine/ui/neuertermin.h"
#include "termine/ui/terminkalender.h"
#include "update/ui/frmupdate.h"

#include <functional>
#include <vector>

namespace apptest {

// Holds no window itself, so entries can be copied and kept while windows come and go.
struct Fenster {
    // A string literal made from the class name, valid for the whole run. One name has an umlaut,
    // so turn it into a QString with fromUtf8, not fromLatin1.
    const char* name;
    // Call it anew for each use instead of keeping the reference, which does not outlast
    // forms::destroyAll().
    std::function<forms::FormBase&()> laden;
};

// Returns the base class and not T&, so that every instance has the one signature that laden
// takes; T must therefore derive from forms::FormBase.
template <class T> forms::FormBase& geladen() {
    auto& f = forms::get<T>();
    // Loads without calling Show; a walk that needs the window on the screen shows it itself.
    f.ensureLoaded();
    return f;
}

// clang-format off
#define BELEGWERK_FENSTER(T) ::apptest::Fenster{#T, &::apptest::geladen<T>}
// clang-format on

inline std::vector<Fenster> alleFenster() {
    // StartForm comes first, the rest in byte order, capitals before small letters, which puts
    // frmAbout and frmUpdate last. A new window needs its header above and a line here, or the
    // walks pass it by without an error. Loading StartForm can run the start-up, so set
    // StartForm::runStartupOnLoad to false before a walk that must not run it. Dialog_Lizenz needs
    // its box ticked before it is unloaded.
    return {
        BELEGWERK_FENSTER(StartForm),
        BELEGWERK_FENSTER(ABRGForm),
        BELEGWERK_FENSTER(ABRGNewDialog),
        BELEGWERK_FENSTER(ABRGsuche),
        BELEGWERK_FENSTER(ABRGvorschau),
        BELEGWERK_FENSTER(APAuswahl),
        BELEGWERK_FENSTER(AdminForm),
        BELEGWERK_FENSTER(Artikelanlegen),
        BELEGWERK_FENSTER(Artikelsuchen),
        BELEGWERK_FENSTER(Auftragserfassung),
        BELEGWERK_FENSTER(Auftragssuche),
        BELEGWERK_FENSTER(Auftragsvorschau),
        BELEGWERK_FENSTER(BelegdruckDialog),
        BELEGWERK_FENSTER(BestandsdruckDialog),
        BELEGWERK_FENSTER(BruttoNetto),
        BELEGWERK_FENSTER(Dialog_Lizenz),
        BELEGWERK_FENSTER(Einstellungen),
        BELEGWERK_FENSTER(Entwurfdialog),
        BELEGWERK_FENSTER(Entwurfvorschau),
        BELEGWERK_FENSTER(Fortschritt),
        BELEGWERK_FENSTER(Fortschritt2),
        BELEGWERK_FENSTER(Gruppenaktion),
        BELEGWERK_FENSTER(Gruppensuche),
        BELEGWERK_FENSTER(KDanlegen),
        BELEGWERK_FENSTER(KDsuchen),
        BELEGWERK_FENSTER(Kundenhistorie_Form),
        BELEGWERK_FENSTER(LFRGForm),
        BELEGWERK_FENSTER(LFanlegen),
        BELEGWERK_FENSTER(LFsuchen),
        BELEGWERK_FENSTER(LGArtikelSuche),
        BELEGWERK_FENSTER(LGArtikelbearbeiten),
        BELEGWERK_FENSTER(Margenrechner),
        BELEGWERK_FENSTER(MindestbestandSuche),
        BELEGWERK_FENSTER(NeuerTermin),
        BELEGWERK_FENSTER(Notizform),
        BELEGWERK_FENSTER(OBsuche),
        BELEGWERK_FENSTER(Support_Client),
        BELEGWERK_FENSTER(Support_Dateiendialog),
        BELEGWERK_FENSTER(Support_Server),
        BELEGWERK_FENSTER(Terminkalender),
        BELEGWERK_FENSTER(WareneingangSerNr),
        BELEGWERK_FENSTER(WareneingangStück),
        BELEGWERK_FENSTER(Zahlungseingang),
        BELEGWERK_FENSTER(frmAbout),
        BELEGWERK_FENSTER(frmUpdate),
    };
}

#undef BELEGWERK_FENSTER

} // namespace apptest
