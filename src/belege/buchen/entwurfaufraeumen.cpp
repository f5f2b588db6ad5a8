#include "belege/buchen/entwurfaufraeumen.h"
#include "common/tabellen.h"

#include "belege/editor/entwurf.h"
#include "common/records.h"
#include "platform/dialogs.h"

namespace belege {

bool EntwurfAufraeumen(const QString& dbPath, const std::optional<Ausgangsentwurf>& entwurf,
                       common::Rueckfragen& fragen, std::optional<GespeicherterEntwurf>& gefragt) {
    if (!entwurf || !istEntwurfSchluessel(entwurf->schluessel))
        return false;
    const QString& schluessel = entwurf->schluessel;
    const common::Table index = common::Table::read(dbPath, tabellen::Entwuerfe);
    if (index.status() == common::Table::Status::Unreadable) {
        fragen.melden(index.errorMessage() + QStringLiteral("\nDer Entwurf ") + schluessel +
                      QStringLiteral(" wurde nicht geprüft."));
        return false;
    }
    if (!index.text().contains(schluessel))
        return false;
    // Only the draft as the document was made from it: one saved anew under its key since is
    // another work. Once asked, the questions stay those about the draft as it was asked about;
    // the deletion then keeps a draft changed since (with a notice).
    const GespeicherterEntwurf jetzt = gespeicherterEntwurf(dbPath, index, schluessel);
    if (!gefragt && jetzt != entwurf->stand)
        return false;
    const GespeicherterEntwurf& entwurfsstand = gefragt ? *gefragt : jetzt;

    // Each answer holds for the index line it was given to.
    std::optional<platform::MsgResult> letzteAntwort;
    for (int i = 0; i < entwurfsstand.eintraege.size(); ++i) {
        const QString& zeile = entwurfsstand.eintraege[i];
        letzteAntwort = fragen.antwort(
            QStringLiteral("Entwurf löschen %1 ").arg(i) + zeile,
            QStringLiteral("Es existiert zu dem eben gedrucken Beleg\nnoch folgender Entwurf (") +
                schluessel + QStringLiteral("): \n") + zeile +
                QStringLiteral(
                    "\n\nDurch die automatische Nummernvergabe ist es möglich, dass dieser Entwurf\n"
                    "zu einem anderen Vorgang gehört!!!\nSoll dieser Entwurf gelöscht werden?"),
            platform::MsgButtons::YesNo, QStringLiteral("Entwurf löschen?"));
        if (!letzteAntwort) {
            if (!gefragt)
                gefragt = jetzt; // the question shows the draft as it stands now
            return false;
        }
    }
    // Asked at once, outside a locked pass: the draft as it stood then.
    if (!gefragt)
        gefragt = jetzt;
    return letzteAntwort == platform::MsgResult::Yes;
}

} // namespace belege
