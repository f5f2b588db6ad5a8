#include "belege/buchen/belegnachbuchen.h"

#include "belege/buchen/entwurfaufraeumen.h"
#include "belege/buchen/faelligebuchung.h"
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

#include <QDir>
#include <QFileInfo>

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

// A posting not done here stays due (`bleibtFaellig`): it is done by the next taking of the lock.
void abbrechen(const Buchungsbeleg& b, const QString& fehler, const Ausgelassen& aus, bool bleibtFaellig) {
    QStringList fehlt;
    if (aus.zeilen)
        fehlt << QStringLiteral("- der Warenausgang der Belegzeilen");
    if (aus.gesammelt)
        fehlt << QStringLiteral("- der Warenausgang der Angebotsartikel der Sammelrechnung");
    if (aus.belege)
        fehlt << QStringLiteral("- die offenen und die erledigten Belege");
    if (aus.entwurfFrage)
        fehlt << QStringLiteral("- die Frage nach einem Entwurf des Belegs");
    QString text = fehler + QStringLiteral("\n\nDer Beleg ") + belegkennung(b) +
                   QStringLiteral(" wurde gedruckt, aber nicht gebucht:\n") + fehlt.join(QLatin1Char('\n')) +
                   QStringLiteral("\n\nDer Lagerbestand ist insoweit unverändert.");
    if (bleibtFaellig)
        text += QStringLiteral(
            "\n\nDie Buchung bleibt vorgemerkt: Sie wird beim nächsten Speichern an diesem oder einem "
            "anderen Arbeitsplatz oder beim nächsten Programmstart nachgeholt, sobald sie möglich ist. "
            "Drucken Sie den Beleg dafür nicht noch einmal.");
    platform::MsgBox(text);
}

void ausfuehren(const std::function<void()>& schritt) {
    if (schritt)
        schritt();
}

Ausgelassen lagerteilVon(const Buchungsbeleg& b) {
    Ausgelassen a;
    a.zeilen = (b.art == kLieferschein || b.art == kRechnung) && b.startListIndex == kLieferscheinRechnung &&
               std::any_of(b.Zeilen.begin(), b.Zeilen.end(),
                           [](const Zeileninhalt& z) { return !z.LGNr.isEmpty(); });
    a.gesammelt = b.art == kRechnung && !b.OBAngebotsartikel.isEmpty();
    return a;
}

enum class Ende {
    Gebucht,
    NichtGeplant,     // nothing planned (the stock issue, or the due line unreadable)
    NichtGeschrieben, // planned, the run failed
    NichtMehrFaellig, // its due line is gone: posted elsewhere, nothing to do
    NichtGespeichert, // the document is no longer stored as its save stored it: nothing booked
};

struct Durchgang {
    Ende ende = Ende::Gebucht;
    QString fehler;
    Ausgelassen aus;
    bool entwurfLoeschen = false;
};

// One pass of the posting under the data folder's lock: the stock issue, the draft question, the
// open and done documents and (for a posting recorded as due under `kennung`) the removal of its
// due line are planned in memory and written in one run (common::Tabellenlauf): after a failure
// or a cut either all of them are new or all are old. A pass that meets a question not yet
// answered ends without writing (fragen.frageOffen()).
Durchgang buchungsdurchgang(const QString& dbPath, Buchungsbeleg& b, const QString& kennung,
                            common::Rueckfragen& fragen, const QString& heute,
                            std::optional<GespeicherterEntwurf>& entwurfGefragt) {
    Durchgang d;
    const Ausgelassen lagerteil = lagerteilVon(b);
    std::optional<common::Table> faellig;
    if (!kennung.isEmpty()) {
        common::Table t = common::Table::read(dbPath, tabellen::FaelligeBuchungen);
        if (t.status() == common::Table::Status::Unreadable) {
            d.ende = Ende::NichtGeplant;
            d.fehler = t.errorMessage();
            return d;
        }
        // Only a posting still due is booked: never twice.
        if (austragen(t, kennung))
            faellig = std::move(t);
    }
    // Nothing is booked for a document its table no longer holds as the save stored it; its due
    // mark goes, so that nobody books it later.
    if (const auto grund = nichtWieGespeichert(dbPath, b)) {
        d.ende = Ende::NichtGespeichert;
        d.fehler = *grund;
        if (faellig) {
            common::Tabellenlauf lauf(dbPath);
            lauf.aufnehmen(*faellig);
            if (!lauf.schreiben())
                d.fehler += QStringLiteral("\n") + lauf.errorMessage();
        }
        return d;
    }
    if (!kennung.isEmpty() && !faellig) {
        d.ende = Ende::NichtMehrFaellig;
        return d;
    }

    std::optional<common::Table> lager;
    if (lagerteil.zeilen || lagerteil.gesammelt) {
        common::Table t = common::Table::read(dbPath, tabellen::LagerArtikel);
        if (t.status() == common::Table::Status::Unreadable) {
            d.ende = Ende::NichtGeplant;
            d.fehler = t.errorMessage();
            return d;
        }
        // A missing table has nothing to issue and is not created.
        if (t.status() == common::Table::Status::Ok) {
            if (lagerteil.zeilen)
                d.fehler = zeilenAbbuchenIn(t, b.Zeilen, heute);
            if (d.fehler.isEmpty() && lagerteil.gesammelt)
                d.fehler = angebotsartikelAbbuchenIn(t, b.OBAngebotsartikel, heute);
            if (!d.fehler.isEmpty()) {
                d.ende = Ende::NichtGeplant;
                return d;
            }
            lager = std::move(t);
        }
    }

    d.entwurfLoeschen = EntwurfAufraeumen(dbPath, b.entwurf, fragen, entwurfGefragt);
    if (fragen.frageOffen())
        return d;
    OffeneBelegePlan plan = OffeneBelegePlanen(dbPath, b, fragen);
    if (fragen.frageOffen())
        return d;

    common::Tabellenlauf lauf(dbPath);
    if (lager)
        lauf.aufnehmen(*lager);
    if (plan.ob)
        lauf.aufnehmen(*plan.ob);
    if (plan.erledigt)
        lauf.aufnehmen(plan.erledigt->tabelle());
    if (faellig)
        lauf.aufnehmen(*faellig);
    if ((lager || plan.ob || plan.erledigt || faellig) && !lauf.schreiben()) {
        d.ende = Ende::NichtGeschrieben;
        d.fehler = lauf.errorMessage();
        d.aus = lagerteil;
        d.aus.zeilen = d.aus.zeilen && lager;
        d.aus.gesammelt = d.aus.gesammelt && lager;
        d.aus.belege = plan.ob || plan.erledigt;
        d.aus.entwurfFrage = false;
        return d;
    }
    d.ende = Ende::Gebucht;
    return d;
}

} // namespace

bool BelegNachbuchen(const QString& dbPath, Buchungsbeleg& b, const Nachbuchungsschritte& schritte) {
    const QString heute = common::germanDate(platform::clock().today());

    // All of it is read, planned and written under the data folder's lock; its questions are
    // asked with the lock let go, and after each answer the posting is planned again on the
    // tables as they are then.
    const Ausgelassen lagerteil = lagerteilVon(b);
    const Buchungsbeleg vorher = b;
    const QString entwurf = b.entwurf ? b.entwurf->schluessel : QString(); // the draft it was made from
    const std::shared_ptr<Vormerkung> vormerkung = b.vormerkung;
    const QString kennung = vormerkung ? vormerkung->kennung : QString();

    Durchgang d;
    std::optional<GespeicherterEntwurf> entwurfGefragt; // kept across the passes
    common::Rueckfragen fragen;
    const auto durchgang = [&] {
        b = vorher;
        d = buchungsdurchgang(dbPath, b, kennung, fragen, heute, entwurfGefragt);
        return d.ende == Ende::Gebucht;
    };
    // The pages are printed: the posting waits for another workstation's lock as long as that
    // one works (shown), rather than leave a printed invoice unposted.
    QString sperrfehler;
    fragen.unterSperre(dbPath, durchgang, &sperrfehler, common::Sperrwarten::OhneGrenze,
                       QStringLiteral("das Buchen eines Belegs"));
    // Not booked here: a posting recorded as due stays so, and with this program's sign of life
    // let go whoever takes the lock next books it, this installation's next save too.
    const auto bleibtFaellig = [&] {
        b.vormerkung.reset();
        if (!vormerkung)
            return false;
        vormerkung->freigeben();
        return true;
    };
    if (!sperrfehler.isEmpty()) {
        b = vorher;
        abbrechen(b, sperrfehler, lagerteil, bleibtFaellig());
        return false;
    }
    if (d.ende == Ende::NichtGeplant) {
        b = vorher;
        abbrechen(b, d.fehler, lagerteil, bleibtFaellig());
        return false;
    }
    if (d.ende == Ende::NichtGespeichert) {
        // Its due mark went with the pass: nothing is left to book for a document that is gone.
        b = vorher;
        bleibtFaellig();
        abbrechen(b, d.fehler, lagerteil, false);
        return false;
    }
    if (vormerkung)
        vormerkung->freigeben();
    b.vormerkung.reset();
    if (d.ende == Ende::NichtMehrFaellig) {
        // Booked by another installation meanwhile (this one's sign of life looked left behind),
        // or the tables restored from a backup: booking again could only book twice.
        b = vorher;
        b.vormerkung.reset();
        b.OBkill.clear();
        b.OBAngebotsartikel.clear();
        platform::MsgBox(QStringLiteral("Der Beleg ") + belegkennung(b) +
                         QStringLiteral(" ist nicht mehr zur Buchung vorgemerkt: Er wurde inzwischen an "
                                        "einem anderen Arbeitsplatz gebucht, oder die Daten wurden "
                                        "zurückgespielt.\nEs wurde nichts gebucht."));
        ausfuehren(schritte.editorSchliessen);
        ausfuehren(schritte.mindestbestandZaehlen);
        ausfuehren(schritte.druckwahlLeeren);
        return true;
    }

    if (d.entwurfLoeschen && entwurfGefragt && schritte.entwurfLoeschen)
        schritte.entwurfLoeschen(entwurf, *entwurfGefragt);
    ausfuehren(schritte.editorSchliessen);
    if (d.ende == Ende::NichtGeschrieben) {
        abbrechen(b, d.fehler, d.aus, vormerkung != nullptr);
        b.OBkill = vorher.OBkill; // nothing was booked: the keys stay for a later posting
        return false;
    }
    if (lagerteil.gesammelt)
        b.OBAngebotsartikel.clear();
    ausfuehren(schritte.mindestbestandZaehlen);
    ausfuehren(schritte.druckwahlLeeren);
    return true;
}

void faelligeBuchungenNachholen(const QString& dbPath) {
    // The table is this program's own and always has its own name: no look through the folder
    // for another spelling at every taking of the lock.
    if (!QFileInfo::exists(QDir(dbPath).filePath(tabellen::FaelligeBuchungen)))
        return;
    const common::Table t = common::Table::read(dbPath, tabellen::FaelligeBuchungen);
    if (t.status() != common::Table::Status::Ok)
        return;
    for (const QString& zeile : t.records()) {
        const auto f = faelligeBuchungLesen(zeile);
        if (!f)
            continue;
        // Only the posting of a program that is gone; while this one finishes it, its sign of
        // life is this program's.
        const auto leben =
            common::Lebenszeichen::uebernehmenWennVerwaist(dbPath, lebenszeichenName(f->kennung));
        if (!leben)
            continue;
        Buchungsbeleg b = f->beleg;
        // Nobody to ask: every question is answered so that nothing changes that the person did
        // not agree to (the draft kept, an open amount as it is, an offer not taken up).
        common::Rueckfragen fragen;
        fragen.ohneFragen(platform::MsgResult::No);
        std::optional<GespeicherterEntwurf> entwurfGefragt;
        const Durchgang d = buchungsdurchgang(dbPath, b, f->kennung, fragen, f->datum, entwurfGefragt);
        if (d.ende != Ende::Gebucht && d.ende != Ende::NichtMehrFaellig)
            qWarning("Vorgemerkte Buchung %s bleibt offen: %s", qUtf8Printable(belegkennung(f->beleg)),
                     qUtf8Printable(d.fehler));
    }
}

} // namespace belege
