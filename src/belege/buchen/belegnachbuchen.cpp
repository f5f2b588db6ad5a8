#include "belege/buchen/belegnachbuchen.h"

#include "belege/buchen/entwurfaufraeumen.h"
#include "belege/buchen/lagerabgang.h"
#include "belege/buchen/offenebelegebuchung.h"
#include "belege/buchen/wiegespeichert.h"
#include "common/gdate.h"
#include "common/records.h"
#include "common/rueckfragen.h"
#include "common/tabellen.h"
#include "common/tabellenlauf.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

#include <algorithm>
#include <optional>

namespace belege {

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

// What a stopped posting leaves out, for its message.
struct Ausgelassen {
    bool zeilen = false;      // the rows' stock issue
    bool gesammelt = false;   // the gathered offer rows' stock issue
    bool belege = true;       // open and done documents
    bool entwurfFrage = true; // the draft question (not yet asked)
};

void abbrechen(const Buchungsbeleg& b, const QString& fehler, const Ausgelassen& aus) {
    QStringList fehlt;
    if (aus.zeilen)
        fehlt << QStringLiteral("- der Warenausgang der Belegzeilen");
    if (aus.gesammelt)
        fehlt << QStringLiteral("- der Warenausgang der Angebotsartikel der Sammelrechnung");
    if (aus.belege)
        fehlt << QStringLiteral("- die offenen und die erledigten Belege");
    if (aus.entwurfFrage)
        fehlt << QStringLiteral("- die Frage nach einem Entwurf des Belegs");
    platform::MsgBox(fehler + QStringLiteral("\n\nDer Beleg ") + belegkennung(b) +
                     QStringLiteral(" wurde gedruckt, aber nicht gebucht:\n") +
                     fehlt.join(QLatin1Char('\n')) +
                     QStringLiteral("\n\nDer Lagerbestand ist insoweit unverändert."));
}

void ausfuehren(const std::function<void()>& schritt) {
    if (schritt)
        schritt();
}

} // namespace

bool BelegNachbuchen(const QString& dbPath, Buchungsbeleg& b, const Nachbuchungsschritte& schritte) {
    const QString heute = common::germanDate(platform::clock().today());

    // Every table of the posting is planned in memory first and written at the end in one run:
    // after a failure or a cut either all of them are new or all are old. All of it is read,
    // planned and written under the data folder's lock; its questions are asked with the lock
    // let go, and after each answer the posting is planned again on the tables as they are then.
    Ausgelassen lagerteil;
    lagerteil.zeilen = (b.art == kLieferschein || b.art == kRechnung) &&
                       b.startListIndex == kLieferscheinRechnung &&
                       std::any_of(b.Zeilen.begin(), b.Zeilen.end(),
                                   [](const Zeileninhalt& z) { return !z.LGNr.isEmpty(); });
    lagerteil.gesammelt = b.art == kRechnung && !b.OBAngebotsartikel.isEmpty();
    const Buchungsbeleg vorher = b;
    const QString entwurf = entwurfsschluessel(b.art, b.ABRGNR);

    enum class Ende { Gebucht, NichtGespeichert, LagerNichtGeplant, NichtGeschrieben };
    Ende ende = Ende::Gebucht;
    QString fehler;
    Ausgelassen aus;
    bool entwurfLoeschen = false;
    std::optional<GespeicherterEntwurf> entwurfGefragt; // kept across the passes
    common::Rueckfragen fragen;
    const auto durchgang = [&] {
        b = vorher;
        // Nothing is booked for a document its table no longer holds as the save stored it.
        if (const auto grund = nichtWieGespeichert(dbPath, b)) {
            ende = Ende::NichtGespeichert;
            fehler = *grund;
            return false;
        }
        std::optional<common::Table> lager;
        if (lagerteil.zeilen || lagerteil.gesammelt) {
            common::Table t = common::Table::read(dbPath, tabellen::LagerArtikel);
            if (t.status() == common::Table::Status::Unreadable) {
                ende = Ende::LagerNichtGeplant;
                fehler = t.errorMessage();
                return false;
            }
            // A missing table has nothing to issue and is not created.
            if (t.status() == common::Table::Status::Ok) {
                if (lagerteil.zeilen)
                    fehler = zeilenAbbuchenIn(t, b.Zeilen, heute);
                if (fehler.isEmpty() && lagerteil.gesammelt)
                    fehler = angebotsartikelAbbuchenIn(t, b.OBAngebotsartikel, heute);
                if (!fehler.isEmpty()) {
                    ende = Ende::LagerNichtGeplant;
                    return false;
                }
                lager = std::move(t);
            }
        }

        entwurfLoeschen = EntwurfAufraeumen(dbPath, entwurf, fragen, entwurfGefragt);
        if (fragen.frageOffen())
            return false;
        OffeneBelegePlan plan = OffeneBelegePlanen(dbPath, b, fragen);
        if (fragen.frageOffen())
            return false;

        common::Tabellenlauf lauf(dbPath);
        if (lager)
            lauf.aufnehmen(*lager);
        if (plan.ob)
            lauf.aufnehmen(*plan.ob);
        if (plan.erledigt)
            lauf.aufnehmen(plan.erledigt->tabelle());
        if ((lager || plan.ob || plan.erledigt) && !lauf.schreiben()) {
            ende = Ende::NichtGeschrieben;
            fehler = lauf.errorMessage();
            aus = lagerteil;
            aus.zeilen = aus.zeilen && lager;
            aus.gesammelt = aus.gesammelt && lager;
            aus.belege = plan.ob || plan.erledigt;
            aus.entwurfFrage = false;
            return false;
        }
        ende = Ende::Gebucht;
        return true;
    };
    // The pages are printed: the posting waits for another workstation's lock as long as that
    // one works (shown), rather than leave a printed invoice unposted.
    QString sperrfehler;
    fragen.unterSperre(dbPath, durchgang, &sperrfehler, common::Sperrwarten::OhneGrenze,
                       QStringLiteral("das Buchen eines Belegs"));
    if (!sperrfehler.isEmpty()) {
        b = vorher;
        abbrechen(b, sperrfehler, lagerteil);
        return false;
    }
    if (ende == Ende::NichtGespeichert || ende == Ende::LagerNichtGeplant) {
        b = vorher;
        abbrechen(b, fehler, lagerteil);
        return false;
    }

    if (entwurfLoeschen && entwurfGefragt && schritte.entwurfLoeschen)
        schritte.entwurfLoeschen(entwurf, *entwurfGefragt);
    ausfuehren(schritte.editorSchliessen);
    if (ende == Ende::NichtGeschrieben) {
        abbrechen(b, fehler, aus);
        b.OBkill = vorher.OBkill; // nothing was booked: the keys stay for a later posting
        return false;
    }
    if (lagerteil.gesammelt)
        b.OBAngebotsartikel.clear();
    ausfuehren(schritte.mindestbestandZaehlen);
    ausfuehren(schritte.druckwahlLeeren);
    return true;
}

} // namespace belege
