#include "belege/buchen/entwurfaufraeumen.h"
#include "common/tabellen.h"

#include "belege/buchen/buchungsbeleg.h"
#include "belege/editor/entwurf.h"
#include "common/records.h"
#include "platform/dialogs.h"

namespace belege {

QString entwurfsschluessel(int art, const QString& nummer) {
    const bool lieferscheinOderRechnung =
        art == kLieferscheinRechnung || art == kLieferschein || art == kRechnung;
    return (lieferscheinOderRechnung ? QStringLiteral("EF") : QStringLiteral("AB")) + nummer;
}

bool EntwurfAufraeumen(const QString& dbPath, const QString& schluessel, common::Rueckfragen& fragen,
                       std::optional<GespeicherterEntwurf>& gefragt) {
    if (!istEntwurfSchluessel(schluessel))
        return false;
    const common::Table index = common::Table::read(dbPath, tabellen::Entwuerfe);
    if (index.status() == common::Table::Status::Unreadable) {
        fragen.melden(index.errorMessage() + QStringLiteral("\nDer Entwurf ") + schluessel +
                      QStringLiteral(" wurde nicht geprüft."));
        return false;
    }
    if (!index.text().contains(schluessel))
        return false;

    // Each answer holds for the index line it was given to, where it stands.
    const GespeicherterEntwurf jetzt = gespeicherterEntwurf(dbPath, index, schluessel);
    std::optional<platform::MsgResult> letzteAntwort;
    for (int i = 0; i < index.lines().size(); ++i) {
        const QString& zeile = index.lines()[i];
        if (zeile.isEmpty() || zeile.left(schluessel.size()) != schluessel)
            continue;
        letzteAntwort = fragen.antwort(
            QStringLiteral("Entwurf löschen %1 ").arg(i) + zeile,
            QStringLiteral("Es existiert zu dem eben gedrucken Beleg\nnoch folgender Entwurf (") +
                schluessel + QStringLiteral("): \n") + zeile +
                QStringLiteral(
                    "\n\nDurch die automatische Nummernvergabe ist es möglich, dass dieser Entwurf\n"
                    "zu einem anderen Vorgang gehört!!!\nSoll dieser Entwurf gelöscht werden?"),
            platform::MsgButtons::YesNo, QStringLiteral("Entwurf löschen?"));
        if (!letzteAntwort) {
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
