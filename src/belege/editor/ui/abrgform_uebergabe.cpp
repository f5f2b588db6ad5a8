// Hand-overs into the document editor: the editor fills its own controls from the values other
// windows give it.
#include "artikel/artikel.h"
#include "artikel/lagerartikel.h"
#include "belege/belegarten.h"
#include "belege/editor/ui/abrgform.h"
#include "belege/editor/ui/belegformneu.h"
#include "common/amount.h"
#include "common/belegwerk_ctrl.h"
#include "common/fensterschritte.h"
#include "kunden/kundendb.h"
#include "platform/dialogs.h"

// Tells whether another window may write into this editor now. An editor that isn't loaded counts
// as free, so each caller decides for itself whether to load it or to refuse. With entladen set, a
// document closed for changes is no obstacle and only running work blocks.
ABRGForm::Uebergabesperre ABRGForm::uebergabesperre(bool entladen) const {
    if (!isFormLoaded())
        return Uebergabesperre::Keine;
    // Asked before the closed state because both can hold at once: the posting at the end of a run
    // closes the document while the work still lasts. The message about the running work is then
    // the one given.
    if (amArbeiten())
        return Uebergabesperre::AmArbeiten;
    if (!entladen && fuerAenderungenGeschlossen())
        return Uebergabesperre::Geschlossen;
    return Uebergabesperre::Keine;
}

// The switch has no default branch and names each value it handles; Keine falls through to the
// null string at the end.
QString ABRGForm::uebergabesperreText(Uebergabesperre sperre) {
    switch (sperre) {
    case Uebergabesperre::AmArbeiten:
        return QStringLiteral("Der Beleg wird gerade gespeichert und gedruckt.\n"
                              "Bis er fertig ist, nimmt das Fenster zum Belege schreiben nichts an. "
                              "Es wurde nichts übernommen.");
    case Uebergabesperre::Geschlossen:
        return QStringLiteral("Der Beleg ist gespeichert und für Änderungen geschlossen.\n"
                              "Es wurde nichts übernommen. Zum Ändern bitte erst 'Beleg nachbearbeiten' "
                              "wählen.");
    case Uebergabesperre::Keine:
        break;
    }
    return QString();
}

// Tells the person the reason itself when it refuses, so callers just return without a message of
// their own.
bool ABRGForm::uebergabeFrei(bool entladen) const {
    const Uebergabesperre sperre = uebergabesperre(entladen);
    if (sperre == Uebergabesperre::Keine)
        return true;
    platform::MsgBox(uebergabesperreText(sperre), platform::MsgButtons::OK,
                     QStringLiteral("Nichts übernommen"), platform::MsgIcon::Exclamation);
    return false;
}

// Answers the other way round from uebergabeFrei: true means the work is still running and the
// person has been told that nothing was closed. A document closed for changes gives false.
bool ABRGForm::ArbeitMelden() const {
    if (uebergabesperre(true) != Uebergabesperre::AmArbeiten)
        return false;
    platform::MsgBox(QStringLiteral("Der Beleg wird gerade gespeichert und gedruckt.\n"
                                    "Bis er fertig ist, bleibt das Fenster zum Belege schreiben geöffnet. "
                                    "Es wurde nichts geschlossen."),
                     platform::MsgButtons::OK, QStringLiteral("Nichts geschlossen"),
                     platform::MsgIcon::Exclamation);
    return true;
}

// There is no separate flag: the state is read from the name box, which FuerAenderungenSchliessen
// disables. Code that enables or disables KDName therefore also changes what hand-overs accept and
// what a reprint takes as its source. In Qt a disabled parent widget makes isEnabled false too.
bool ABRGForm::fuerAenderungenGeschlossen() const {
    return isFormLoaded() && KDName && !KDName->isEnabled();
}

// False means that nothing was written. The contact person comes from the parameter, not from the
// customer record.
bool ABRGForm::KundeUebernehmen(const kunden::Kunde& k, const QString& ansprechpartner,
                                bool fokusErsteZeile) {
    if (!uebergabeFrei())
        return false;
    // The check above lets an unloaded editor through, so the boxes must be created before the
    // first one is written.
    ensureLoaded();
    // The address boxes have no change handling: writing them starts nothing.
    KDNr->setText(k.KDNr);
    KDName->setText(k.KDName);
    Anrede->setText(k.Anrede);
    Ansprechpartner->setText(ansprechpartner);
    Straße->setText(k.Straße);
    PLZ->setText(k.PLZ);
    Wohnort->setText(k.Wohnort);
    FremdeHinweiseErsetzen(*this); // a customer saved with its hints left
    Show();
    QWidget* fokus = UnsereZeichen;
    // Without any row the focus falls back to UnsereZeichen, even if the first row was asked for.
    if (fokusErsteZeile && !LGNr.empty())
        fokus = LGNr.front();
    if (fokus)
        fokus->setFocus();
    return true;
}

// Anrede is not among the values handed over and keeps its content.
bool ABRGForm::AuftragsadresseUebernehmen(const QString& kdnr, const QString& name,
                                          const QString& ansprechpartner, const QString& strasse,
                                          const QString& plz, const QString& wohnort,
                                          const QString& unsereZeichen) {
    if (!uebergabeFrei())
        return false;
    ensureLoaded();
    // A null string leaves the box as it is, while an empty but non-null one clears it.
    if (!unsereZeichen.isNull())
        UnsereZeichen->setText(unsereZeichen);
    KDNr->setText(kdnr);
    KDName->setText(name);
    Ansprechpartner->setText(ansprechpartner);
    Straße->setText(strasse);
    PLZ->setText(plz);
    Wohnort->setText(wohnort);
    FremdeHinweiseErsetzen(*this); // the boxes the order window left with their hints
    Show();
    IhreZeichen->setFocus();
    return true;
}

// Every refusal comes before zeileLeeren, so any result other than Uebernommen leaves the row as
// it was.
ABRGForm::Artikeluebergabe ABRGForm::ArtikelInZeileUebernehmen(const artikel::Artikel& a, int zeile) {
    if (!uebergabeFrei())
        return Artikeluebergabe::Gesperrt;
    // The row may be gone since the search was opened (a new document has fewer rows).
    if (!isFormLoaded() || zeile < 0 || zeile >= rowCount()) {
        // Unlike the address hand-overs, this one never loads the editor: an unloaded one passes
        // the check above and ends here. Rows count from 0 in the code and from 1 in the message,
        // so index 4 is reported as row 5.
        platform::MsgBox(QStringLiteral("Die Zeile %1 gibt es im Beleg nicht mehr.\n"
                                        "Bitte den Artikel über die Zeile erneut suchen.")
                             .arg(zeile + 1));
        return Artikeluebergabe::KeineZeile;
    }
    // Stock articles go into documents through their stock positions, except into an offer.
    // The refusal comes before the row is touched.
    if (a.CheckLagerartikel == QLatin1String("1") && ComboABRG->currentIndex() != belege::kAngebot) {
        platform::MsgBox(QStringLiteral("Dieser Artikel ist ein Lagerartikel. Bitte suchen Sie\n"
                                        "die entsprechende Position im Lager!"));
        return Artikeluebergabe::Lagerartikel;
    }
    // A gross price is computed from the net price with the rate: not without one.
    if (!NettoButton->isChecked() && !common::SteuersaetzeGueltig(this))
        return Artikeluebergabe::KeinSteuersatz;
    zeileLeeren(zeile);
    ArtNr[zeile]->setText(a.ArtNr);
    beschreibungenSetzen(zeile, a.B1, a.B2, a.B3, a.B4);
    const bool mwst2 = a.MWST2_Check == QLatin1String("1");
    // With net prices the stored VK goes in unchanged. Otherwise the gross price is worked out
    // here, and a VK that cannot be read leaves the price box empty, as zeileLeeren left it.
    if (NettoButton->isChecked()) {
        E[zeile]->setText(a.VK);
    } else if (const auto vk = common::zahlLesen(a.VK)) {
        const auto satz =
            common::Decimal::parseOrZero(mwst2 ? Belegwerk_Ctrl::MWSTSatz2 : Belegwerk_Ctrl::MWSTSatz);
        // The rate is a fraction, not a percentage: a net price of 100 at a rate of 0.19 gives 100
        // * 0.19 + 100 = 119.
        E[zeile]->setText(common::betragText(*vk * satz + *vk));
    }
    // The row's box is ticked for the second rate and never unticked here.
    if (mwst2)
        MWST2_Check[zeile]->setChecked(true);
    Show();
    raise();
    activateWindow();
    fokusInFeld(belege::Zeilenfeld::S, zeile);
    return Artikeluebergabe::Uebernommen;
}

// False means that nothing was written, as the lock and the row are both checked before the row is
// emptied.
bool ABRGForm::LagerpositionUebernehmen(const artikel::LagerArtikel& l, int zeile) {
    if (!uebergabeFrei())
        return false;
    if (!isFormLoaded() || zeile < 0 || zeile >= rowCount()) {
        platform::MsgBox(QStringLiteral("Die Zeile %1 gibt es im Beleg nicht mehr.\n"
                                        "Bitte den Lagerartikel über die Zeile erneut suchen.")
                             .arg(zeile + 1));
        return false;
    }
    zeileLeeren(zeile);
    LGNr[zeile]->setText(l.LagerNr);
    ArtNr[zeile]->setText(l.ArtNr);
    // d is the offset of the last description line below the row, and the serial and IMEI lines
    // follow it. With B2 and B3 filled and B4 empty, d is 2: the serial number goes to zeile + 3,
    // d becomes 3 and the IMEI number goes to zeile + 4. Without a serial number the IMEI line
    // takes zeile + 3.
    int d = beschreibungenSetzen(zeile, l.B1, l.B2, l.B3, l.B4);
    // The gross price is the stored one, so no tax rate is needed here, unlike in
    // ArtikelInZeileUebernehmen.
    E[zeile]->setText(NettoButton->isChecked() ? l.VK : l.Brutto);
    // A changed box runs the row's click handling (totals, current row).
    MWST2_Check[zeile]->setChecked(l.MWST2_Check == QLatin1String("1"));
    if (!l.SerNr.isEmpty()) {
        zusatzzeileSetzen(zeile + d + 1, QStringLiteral("SerienNr. ") + l.SerNr);
        ++d;
    }
    if (!l.IMEINr.isEmpty())
        zusatzzeileSetzen(zeile + d + 1, QStringLiteral("IMEINr ") + l.IMEINr);
    Show();
    raise();
    activateWindow();
    // Comes after the extra lines because einzelstueckFokus looks for the first row without a
    // description. A piece in row 0 with one description and a serial number fills rows 0 and 1,
    // so the focus goes to row 2 if that has none.
    if (l.Einzel_Check)
        einzelstueckFokus(zeile);
    else
        fokusInFeld(belege::Zeilenfeld::S, zeile);
    return true;
}
