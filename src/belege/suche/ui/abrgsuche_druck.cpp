// The printouts of the document search: the result list and the list by period.
#include "belege/suche/belegliste.h"
#include "belege/suche/belegsuche.h"
#include "belege/suche/ui/abrgsuche.h"
#include "belege/suche/ui/belegdruckdialog.h"
#include "common/belegwerk_ctrl.h"
#include "common/listendruck.h"
#include "platform/waituntil.h"

namespace B = Belegwerk_Ctrl;
using belege::Belegtyp;

// Prints the rows as the list shows them, in their present order, without searching again. The
// heading takes the kind from the option buttons, which fits the rows because a change of kind
// empties the list.
void ABRGsuche::aktSuchergebnis_Click() {
    std::vector<QStringList> zeilen;
    for (int i = 0; i < Suchergebnis->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = Suchergebnis->topLevelItem(i);
        QStringList z;
        // Seven is the number of columns set up in buildControls.
        for (int k = 0; k < 7; ++k)
            z << item->text(k);
        zeilen.push_back(z);
    }
    const auto druck = belege::suche::ergebnisdruck(zeilen);
    if (!druck) {
        setStatus(common::kDruckenAbgebrochen);
        return;
    }
    common::Liste liste;
    // chopped(2) drops the last two characters of the section heading, so that text must have at
    // least two.
    liste.titel = {QStringLiteral("Belegliste - Suchergebnis vom ") + common::Listendatum() +
                       QStringLiteral(", ") + common::Listenzeit() + QStringLiteral(" Uhr"),
                   belege::suche::abschnittsueberschrift(gewaehlteArt()).chopped(2)};
    liste.zeilenPunkt = 9;
    liste.abschnitt(belege::suche::kErgebnisFormat, belege::suche::kErgebnisKopf).zeilen = druck->zeilen;
    liste.gesamt = common::Gesamtzeile{158, belege::suche::kErgebnisSummenFormat, {druck->summe}};
    liste.fertigText = QStringLiteral("Suchergbnis wurde ausgedruckt.");
    setStatus(common::Listendruck(liste).status);
}

void ABRGsuche::SpezDruckoption_Click() {
    // The index counts from 0, so 11 preselects the twelfth entry.
    auto* offen = forms::optionenFragen<BelegdruckDialog>(
        this, [](BelegdruckDialog& d) { d.Combo3->setCurrentIndex(11); });
    if (!offen)
        return;
    auto& dialog = *offen;
    // This window may have been closed while the options were open. Its status line must then not
    // be touched, and the dialog is still unloaded.
    if (!isFormLoaded()) {
        forms::unload<BelegdruckDialog>();
        return;
    }
    // The order of these checks sets the order of the kinds in arten. With no box ticked the
    // vector stays empty.
    std::vector<Belegtyp> arten;
    if (dialog.ABCheck->isChecked())
        arten.push_back(Belegtyp::Angebot);
    if (dialog.RGCheck->isChecked())
        arten.push_back(Belegtyp::Rechnung);
    if (dialog.LSCheck->isChecked())
        arten.push_back(Belegtyp::Lieferschein);
    if (dialog.GSCheck->isChecked())
        arten.push_back(Belegtyp::Gutschrift);
    // Everything needed is copied out of the dialog before it is unloaded, since the reference
    // must not be used afterwards.
    const bool filter = !dialog.Option1->isChecked();
    const QString suchtext = dialog.Suchtext->text();
    const auto zeitraum = belege::suche::zeitraum(dialog.zeitraumwahl());
    forms::unload<BelegdruckDialog>();
    if (!zeitraum) {
        setStatus(common::kDruckenAbgebrochen);
        return;
    }
    // The printer is asked for before the list is built, so a cancelled dialog costs no reading of
    // the tables.
    const auto wahl = common::Druckerdialog();
    if (!wahl) {
        setStatus(common::kDruckenAbgebrochen);
        return;
    }
    const auto liste =
        belege::suche::zeitraumliste(B::DBPath, arten, zeitraum->first, zeitraum->second, filter, suchtext);
    setStatus(belege::suche::zeitraumlisteDrucken(liste, *wahl).status);
}
