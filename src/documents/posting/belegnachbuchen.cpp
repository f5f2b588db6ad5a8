/*
 * Posts a printed document: first the stock issue of its rows and of gathered offer items, then
 * the draft, the open documents and the steps handed in by the caller. The stock steps come first
 * because they can stop the posting; a failure shows what stays unbooked and returns false before
 * the later steps run. The data comes from the Buchungsbeleg, so the editor can be closed midway.
 */
#include "documents/posting/belegnachbuchen.h"

#include "common/gdate.h"
#include "documents/posting/entwurfaufraeumen.h"
#include "documents/posting/lagerabgang.h"
#include "documents/posting/offenebelegebuchung.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

namespace documents {

namespace {

QString belegkennung(const Buchungsbeleg& b) {
    switch (b.art) {
    case kAngebot:
        return QStringLiteral("AB") + b.ABRGNR;
    case kGutschrift:
        return QStringLiteral("GS") + b.ABRGNR;
    case kLieferschein:
        return QStringLiteral("LS") + b.LieferscheinNr;
    case kRechnung:
        return QStringLiteral("RG") + b.ABRGNR;
    default:
        return b.ABRGNR;
    }
}

// `zeilenFehlen` is true when the issue of the rows itself failed. When the offer items fail, the
// rows are already dealt with and are left out of the list.
void abbrechen(const Buchungsbeleg& b, const QString& fehler, bool zeilenFehlen) {
    QStringList fehlt;
    if (zeilenFehlen)
        fehlt << QStringLiteral("- der Warenausgang der Belegzeilen");
    if (b.art == kRechnung && !b.OBAngebotsartikel.isEmpty())
        fehlt << QStringLiteral("- der Warenausgang der Angebotsartikel der Sammelrechnung");
    fehlt << QStringLiteral("- die offenen und die erledigten Belege")
          << QStringLiteral("- die Frage nach einem Entwurf des Belegs");
    platform::MsgBox(fehler + QStringLiteral("\n\nDer Beleg ") + belegkennung(b) +
                     QStringLiteral(" wurde gedruckt, aber nicht gebucht:\n") +
                     fehlt.join(QLatin1Char('\n')) +
                     QStringLiteral("\n\nDer Lagerbestand ist insoweit unverändert."));
}

// A caller may leave a step unset; calling an empty std::function would throw.
void ausfuehren(const std::function<void()>& schritt) {
    if (schritt)
        schritt();
}

} // namespace

bool BelegNachbuchen(const QString& dbPath, Buchungsbeleg& b, const Nachbuchungsschritte& schritte) {
    const QString heute = common::germanDate(platform::clock().today());

    // `art` is the kind printed last, `startListIndex` the one the run began with. The rows are
    // issued only for a run begun as delivery note with invoice, not for either one started on its
    // own.
    if ((b.art == kLieferschein || b.art == kRechnung) && b.startListIndex == kLieferscheinRechnung) {
        const Lagerbuchung r = ZeilenAbbuchen(dbPath, b.Zeilen, heute);
        if (!r.ok) {
            abbrechen(b, r.fehler, true);
            return false;
        }
    }
    if (b.art == kRechnung && !b.OBAngebotsartikel.isEmpty()) {
        const Lagerbuchung r = AngebotsartikelAbbuchen(dbPath, b.OBAngebotsartikel, heute);
        if (!r.ok) {
            abbrechen(b, r.fehler, false);
            return false;
        }
        // Emptied only after success, so that posting the same object again does not issue these
        // items twice.
        b.OBAngebotsartikel.clear();
    }

    EntwurfAufraeumen(dbPath, entwurfsschluessel(b.art, b.ABRGNR), schritte.entwurfLoeschen);
    ausfuehren(schritte.editorSchliessen);
    OffeneBelegeBuchen(dbPath, b);
    ausfuehren(schritte.mindestbestandZaehlen);
    ausfuehren(schritte.druckwahlLeeren);
    return true;
}

} // namespace documents
