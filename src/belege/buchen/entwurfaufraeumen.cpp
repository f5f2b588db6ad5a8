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

void EntwurfAufraeumen(const QString& dbPath, const QString& schluessel,
                       const std::function<void(const QString&)>& loeschen) {
    if (!istEntwurfSchluessel(schluessel))
        return;
    const common::Table index = common::Table::read(dbPath, tabellen::Entwuerfe);
    if (index.status() == common::Table::Status::Unreadable) {
        platform::MsgBox(index.errorMessage() + QStringLiteral("\nDer Entwurf ") + schluessel +
                         QStringLiteral(" wurde nicht geprüft."));
        return;
    }
    if (!index.text().contains(schluessel))
        return;

    std::optional<platform::MsgResult> letzteAntwort;
    for (const QString& zeile : index.lines()) {
        if (zeile.isEmpty() || zeile.left(schluessel.size()) != schluessel)
            continue;
        letzteAntwort = platform::MsgBox(
            QStringLiteral("Es existiert zu dem eben gedrucken Beleg\nnoch folgender Entwurf (") +
                schluessel + QStringLiteral("): \n") + zeile +
                QStringLiteral(
                    "\n\nDurch die automatische Nummernvergabe ist es möglich, dass dieser Entwurf\n"
                    "zu einem anderen Vorgang gehört!!!\nSoll dieser Entwurf gelöscht werden?"),
            platform::MsgButtons::YesNo, QStringLiteral("Entwurf löschen?"));
    }
    if (letzteAntwort == platform::MsgResult::Yes && loeschen)
        loeschen(schluessel);
}

} // namespace belege
