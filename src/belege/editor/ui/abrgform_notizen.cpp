// The editor's command "Notizen": an offer gets its number reserved, then its notes are shown.
#include "belege/editor/entwurf.h"
#include "belege/editor/ui/abrgform.h"
#include "belege/suche/ui/entwurfdialog.h"
#include "belege/suche/ui/entwurfvorschau.h"
#include "belege/ui/notizform.h"
#include "common/belegwerk_ctrl.h"
#include "common/gdate.h"
#include "common/records.h"
#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

namespace B = Belegwerk_Ctrl;
using common::Table;

namespace {

// A "Temp" reservation as the first line of the offers table; false (with a message, shown once
// the data folder's lock is let go) when the table cannot be read or written, or the name cannot
// be stored.
bool tempReservieren(const QString& nummer, const QString& name) {
    const auto r = common::gesperrt(B::DBPath, [&]() -> QString {
        Table angebote = Table::read(B::DBPath, tabellen::Angebote);
        if (const auto fehler =
                belege::nummerReservieren(angebote, nummer, belege::reservierung::Temp,
                                          common::germanDate(platform::clock().today()), name))
            return *fehler;
        if (!angebote.save())
            return angebote.errorMessage();
        return QString();
    });
    if (const QString fehler = r ? *r.wert : r.fehler; !fehler.isEmpty()) {
        platform::MsgBox(fehler);
        return false;
    }
    return true;
}

} // namespace

void ABRGForm::NotizenZeigen() {
    if (!isFormLoaded() || B::DBPath.isEmpty())
        return;
    const auto nummerFormFehler = [this] {
        platform::MsgBox(QStringLiteral("Belegnummer weist falsches Format auf! Bitte korrigieren!\n\n"
                                        "Format-Beispiel :   0150/2007"));
        ABRGNR->setFocus();
    };

    // The first offer number, typed by the user for lack of an offers table.
    if (NewDatenbank) {
        if (!belege::istBelegnummer(ABRGNR->text())) {
            nummerFormFehler();
            return;
        }
        if (!tempReservieren(ABRGNR->text(), KDName->text()))
            return;
        NewDatenbank = false;
    }

    // A new offer gets the next number at once, held by a reservation.
    if (ABRGNR->text().startsWith(QLatin1String("????"))) {
        // The number's year is the date's.
        if (!datumPruefen())
            return;
        const Table angebote = Table::read(B::DBPath, tabellen::Angebote);
        if (angebote.status() == Table::Status::Unreadable) {
            platform::MsgBox(angebote.errorMessage());
            return;
        }
        const auto naechste = belege::naechsteBelegnummer(angebote, belege::Belegtyp::Angebot, Datum->text());
        if (!naechste) {
            platform::MsgBox(
                QStringLiteral("Es wurde keine Angebotedatenbank gefunden!\n"
                               "Bitte geben sie eine aktuelle Angebotsnummer für dieses Angebot an!\n"
                               "Bsp. 0150/2007"));
            ABRGNR->setEnabled(true);
            ABRGNR->setText(QLatin1Char('/') + Datum->text().right(4));
            ABRGNR->setFocus();
            NewDatenbank = true;
            return;
        }
        if (!belege::istBelegnummer(*naechste)) {
            nummerFormFehler();
            return;
        }
        if (!tempReservieren(*naechste, KDName->text()))
            return;
        ABRGNR->setText(*naechste);
    }

    Notizform::FuerBelegOeffnen(ABRGNR->text(), KDName->text(), this);
}

void ABRGForm::WeitereFensterEntladen() {
    forms::unload<Notizform>();
    forms::unload<Entwurfdialog>();
    forms::unload<Entwurfvorschau>();
}
