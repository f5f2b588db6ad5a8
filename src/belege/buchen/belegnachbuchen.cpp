#include "belege/buchen/belegnachbuchen.h"

#include "belege/buchen/buchungsausgang.h"
#include "belege/buchen/druckbescheid.h"
#include "belege/buchen/entwurfaufraeumen.h"
#include "belege/buchen/faelligebuchung.h"
#include "belege/buchen/fehlversuche.h"
#include "belege/buchen/lagerabgang.h"
#include "belege/buchen/offenebelegebuchung.h"
#include "belege/buchen/wiegespeichert.h"
#include "belege/speichern/belegdatensatz.h"
#include "common/gdate.h"
#include "common/records.h"
#include "common/rueckfragen.h"
#include "common/tabellen.h"
#include "common/tabellenlauf.h"
#include "platform/clock.h"
#include "platform/datentraeger.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace belege {

namespace {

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

// What became of a posting whose run stopped because another workstation took the data folder's
// lock over, read from what is stored now (the files as they are: the lock is no longer this
// program's to wait for). Its due line gone: the other one completed it (its run from the journal
// as it took the lock, or its own catch-up). Still there with this run's journal (`festgelegt`)
// and a journal in place: the next lock completes the run. Still there and nothing of the run
// counted: nothing is booked. A posting recorded nowhere goes by the journal alone, as a save.
// Taken over right as its journal was put in place (`ungewiss`, Tabellenlauf::ungewiss), a journal
// there tells nothing: the next lock may drop it.
Ende nachSperreVerlust(const QString& dbPath, const QString& kennung, bool festgelegt, bool ungewiss,
                       QString& fehler) {
    const bool journal = !ungewiss && QFileInfo::exists(QDir(dbPath).filePath(common::kTabellenlaufJournal));
    if (kennung.isEmpty())
        return !festgelegt ? Ende::AnderswoOffen
               : journal   ? Ende::AnderswoFestgelegt
               : ungewiss  ? Ende::AnderswoUngewiss
                           : Ende::AnderswoGebucht;
    common::Table t = common::Table::read(dbPath, tabellen::FaelligeBuchungen);
    if (t.status() == common::Table::Status::Unreadable) {
        fehler += QLatin1Char('\n') + t.errorMessage();
        return Ende::AnderswoUngewiss;
    }
    if (!austragen(t, kennung))
        return Ende::AnderswoGebucht;
    if (!festgelegt)
        return Ende::AnderswoOffen;
    // Its journal was written, yet neither completed nor still there: whether the other one's
    // taking of the lock dropped it before or after some table was replaced is not known.
    return journal ? Ende::AnderswoFestgelegt : Ende::AnderswoUngewiss;
}

// One pass: its outcome, and whether the draft is to be deleted after it.
struct Durchgang : Buchungsausgang {
    bool entwurfLoeschen = false;
};

// The one posting of a due line, for the workstation that printed it and for whoever takes the
// lock after it is gone alike: one pass under the data folder's lock. The due line of `kennung`
// (none: a posting recorded nowhere) must still be there, the print not stopped, and the
// document stored as its save stored it; then the stock issue, the draft question, the open and
// done documents and the removal of the due line are planned in memory and written in one run
// (common::Tabellenlauf): after a failure or a cut either all of them are new or all are old.
// Where a table cannot be read nothing is written and the posting stays due whole. A due line
// removed takes the note of its print with it in its run, and its sign of life `leben` in this
// step. A pass that meets a question not yet answered ends without writing (fragen.frageOffen()).
Durchgang buchungsdurchgang(const QString& dbPath, Buchungsbeleg& b, const QString& kennung,
                            common::Rueckfragen& fragen, const QString& heute,
                            std::optional<GespeicherterEntwurf>& entwurfGefragt,
                            common::Lebenszeichen* leben) {
    Durchgang d;
    const Ausgelassen lagerteil = lagerteilVon(b);
    d.aus = lagerteil;
    d.beleg = belegkennung(b);
    d.kunde = b.KDName;
    std::optional<common::Table> faellig;
    if (!kennung.isEmpty()) {
        common::Table t = common::Table::read(dbPath, tabellen::FaelligeBuchungen);
        if (t.status() == common::Table::Status::Unreadable) {
            d.ende = Ende::Offen;
            d.fehler = t.errorMessage();
            return d;
        }
        // Only a posting still due is booked: never twice.
        if (austragen(t, kennung))
            faellig = std::move(t);
        else
            // Its line went with the run that booked or dropped it, and the note with it; or a
            // backup played back took the line: the workstation that printed, which alone
            // looks for a line that is gone, is told by this pass, and the note goes.
            druckvermerkEntfernen(dbPath, kennung);
    }
    // Its due line dropped without a posting; false with the notice in d.fehler.
    const auto nurAustragen = [&] {
        if (!faellig)
            return true;
        common::Tabellenlauf lauf(dbPath);
        lauf.aufnehmen(*faellig);
        lauf.entfernen(druckvermerkPfad(dbPath, kennung));
        if (!lauf.schreiben()) {
            d.fehler += QStringLiteral("\n") + lauf.errorMessage();
            return false;
        }
        if (leben)
            leben->freigeben();
        platform::entfernen(QDir(dbPath).filePath(druckStoppName(kennung)));
        return true;
    };
    if (faellig && druckGestoppt(dbPath, kennung)) {
        d.ende = nurAustragen() ? Ende::DruckGestoppt : Ende::Offen;
        return d;
    }
    // Nothing is booked for a document its table no longer holds as the save stored it; its due
    // mark goes, so that nobody books it later. A table that cannot be read tells nothing yet.
    if (const auto abweichung = nichtWieGespeichert(dbPath, b)) {
        d.fehler = abweichung->grund;
        d.ende = !abweichung->unlesbar && nurAustragen() ? Ende::NichtGespeichert : Ende::Offen;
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
            d.ende = Ende::Offen;
            d.fehler = t.errorMessage();
            return d;
        }
        // A missing table has nothing to issue and is not created.
        if (t.status() == common::Table::Status::Ok) {
            if (lagerteil.zeilen)
                d.lager = zeilenAbbuchenIn(t, b.Zeilen, heute);
            if (d.lager.ok() && lagerteil.gesammelt)
                d.lager = angebotsartikelAbbuchenIn(t, b.OBAngebotsartikel, heute);
            if (!d.lager.ok()) {
                d.ende = Ende::Offen;
                d.fehler = d.lager.text;
                // Tried again once the stock table changed (the item corrected, or gone); one that
                // failed on the document's own quantity also once the due postings changed.
                d.wartetAuf = {tabellen::LagerArtikel};
                if (!d.lager.imBestand)
                    d.wartetAuf << tabellen::FaelligeBuchungen;
                // Still under the lock: a correction saved right after it is a change.
                d.stempel = tabellenStempel(dbPath, d.wartetAuf);
                return d;
            }
            lager = std::move(t);
        }
    }

    d.entwurfLoeschen = EntwurfAufraeumen(dbPath, b.entwurf, fragen, entwurfGefragt);
    if (fragen.frageOffen())
        return d;
    d.aus.entwurfFrage = false;
    OffeneBelegePlan plan = OffeneBelegePlanen(dbPath, b, fragen);
    if (!plan.unlesbar.isEmpty()) {
        // All or nothing: the stock is not issued without the open documents either.
        d.ende = Ende::Offen;
        d.fehler = plan.unlesbar;
        d.entwurfLoeschen = false;
        return d;
    }
    if (fragen.frageOffen())
        return d;

    common::Tabellenlauf lauf(dbPath);
    if (lager)
        lauf.aufnehmen(*lager);
    if (plan.ob)
        lauf.aufnehmen(*plan.ob);
    if (plan.erledigt)
        lauf.aufnehmen(plan.erledigt->tabelle());
    if (faellig) {
        lauf.aufnehmen(*faellig);
        lauf.entfernen(druckvermerkPfad(dbPath, kennung));
    }
    if ((lager || plan.ob || plan.erledigt || faellig) && !lauf.schreiben()) {
        d.ende = Ende::NichtGeschrieben;
        d.fehler = lauf.errorMessage();
        d.aus = lagerteil;
        d.aus.zeilen = d.aus.zeilen && lager;
        d.aus.gesammelt = d.aus.gesammelt && lager;
        d.aus.belege = plan.ob || plan.erledigt;
        d.aus.entwurfFrage = false;
        if (lauf.sperreVerloren()) {
            // Told from what is stored, never from what this run meant to write.
            d.fehler = QStringLiteral("Die Schreibsperre des Datenordners %1 wurde während der Buchung von "
                                      "einem anderen Arbeitsplatz übernommen, etwa während dieser Computer "
                                      "im Ruhezustand war.")
                           .arg(QDir::toNativeSeparators(dbPath));
            d.ende = nachSperreVerlust(dbPath, kennung, lauf.festgelegt(), lauf.ungewiss(), d.fehler);
            if (d.aus.zeilen)
                for (const Zeileninhalt& z : b.Zeilen)
                    if (!z.LGNr.isEmpty() && !d.lagerNummern.contains(z.LGNr))
                        d.lagerNummern << z.LGNr;
        }
        return d;
    }
    if (leben)
        leben->freigeben(); // it goes with the due line it guarded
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
        d = buchungsdurchgang(dbPath, b, kennung, fragen, heute, entwurfGefragt,
                              vormerkung ? vormerkung->leben.get() : nullptr);
        return d.ende == Ende::Gebucht;
    };
    // The pages are printed: the posting waits for another workstation's lock as long as that
    // one works (shown), rather than leave a printed invoice unposted.
    QString sperrfehler;
    fragen.unterSperre(dbPath, durchgang, &sperrfehler, common::Sperrwarten::OhneGrenze,
                       QStringLiteral("das Buchen eines Belegs"));
    // Whatever is not booked here stays due: with this program's sign of life let go, whoever
    // takes the lock next books it, this installation's next save too.
    if (vormerkung)
        vormerkung->freigeben();
    const bool faellig = vormerkung != nullptr;
    if (!sperrfehler.isEmpty()) {
        b = vorher;
        b.vormerkung.reset();
        Buchungsausgang a;
        a.ende = Ende::OhneSperre;
        a.fehler = ohneNichtsGespeichert(sperrfehler);
        a.aus = lagerteil;
        a.beleg = belegkennung(b);
        a.kunde = b.KDName;
        platform::MsgBox(buchungsmeldung(a, Buchungsweg::Arbeitsplatz, faellig));
        return false;
    }
    b.vormerkung.reset();
    switch (d.ende) {
    case Ende::Offen:
        b = vorher;
        b.vormerkung.reset();
        // Not tried again by this program before what it failed on changed, nor told again.
        if (faellig)
            Fehlversuche::programm().merken(kennung, d);
        platform::MsgBox(buchungsmeldung(d, Buchungsweg::Arbeitsplatz, faellig));
        return false;
    case Ende::NichtGespeichert:
    case Ende::DruckGestoppt:
    case Ende::OhneSperre:
        b = vorher;
        b.vormerkung.reset();
        platform::MsgBox(buchungsmeldung(d, Buchungsweg::Arbeitsplatz, false));
        return false;
    case Ende::NichtMehrFaellig:
        b = vorher;
        b.vormerkung.reset();
        b.OBkill.clear();
        b.OBAngebotsartikel.clear();
        platform::MsgBox(buchungsmeldung(d, Buchungsweg::Arbeitsplatz, faellig));
        ausfuehren(schritte.editorSchliessen);
        ausfuehren(schritte.mindestbestandZaehlen);
        ausfuehren(schritte.druckwahlLeeren);
        return true;
    case Ende::AnderswoGebucht:
    case Ende::AnderswoFestgelegt:
        // Booked, or to be booked whole at the next lock, from the due line: its sources and
        // offer rows with it.
        b.OBkill.clear();
        b.OBAngebotsartikel.clear();
        break;
    case Ende::Gebucht:
    case Ende::NichtGeschrieben:
    case Ende::AnderswoOffen:
    case Ende::AnderswoUngewiss:
        break;
    }

    if (d.entwurfLoeschen && entwurfGefragt && schritte.entwurfLoeschen)
        schritte.entwurfLoeschen(entwurf, *entwurfGefragt);
    ausfuehren(schritte.editorSchliessen);
    if (d.ende == Ende::NichtGeschrieben || d.ende == Ende::AnderswoOffen ||
        d.ende == Ende::AnderswoUngewiss) {
        platform::MsgBox(buchungsmeldung(d, Buchungsweg::Arbeitsplatz, faellig));
        b.OBkill = vorher.OBkill; // nothing was booked here: the keys stay for a later posting
        return false;
    }
    if (d.ende != Ende::Gebucht)
        platform::MsgBox(buchungsmeldung(d, Buchungsweg::Arbeitsplatz, faellig));
    // Told here that the other workstation booked it: its catch-up's notice for this workstation
    // saying the same is not shown at the next save.
    if (d.ende == Ende::AnderswoGebucht)
        bescheidSchonGesagt(dbPath, kennung);
    Fehlversuche::programm().vergessen(kennung);
    if (lagerteil.gesammelt)
        b.OBAngebotsartikel.clear();
    ausfuehren(schritte.mindestbestandZaehlen);
    ausfuehren(schritte.druckwahlLeeren);
    return true;
}

namespace {

// The files of postings no longer due: a sign of life whose program died inside its posting
// (the line went with the run the next lock completed) or while its pages printed (the line
// went with a backup played back, the due table too perhaps), a stop mark whose line is gone, and
// the note of a print whose line went without the run that removes it with the line (a backup
// played back, an older version's posting); where such a sign of life is taken over, the
// workstation that printed is told if its printed numbers became void (druckOhneVormerkungMelden). Looked for
// only when the due table changed since this program last looked or is missing, or while a file of them had
// to stay (its program may live).
QStringList verwaisteZeichenEntfernen(const QString& dbPath, const QSet<QString>& faellig) {
    static QHash<QString, QByteArray> zuletzt;
    const QFileInfo tabelle(QDir(dbPath).filePath(tabellen::FaelligeBuchungen));
    const QByteArray stempel = QByteArray::number(tabelle.size()) + ' ' +
                               QByteArray::number(tabelle.lastModified().toMSecsSinceEpoch());
    // Without the table (a new data folder, or a backup played back that held none) every lock
    // looks: a table made and taken again since the last look leaves the same stamp.
    if (tabelle.exists() && zuletzt.value(dbPath) == stempel)
        return {};
    zuletzt.insert(dbPath, stempel);
    QStringList meldungen;
    bool bleibt = false;
    const QDir ordner(dbPath);
    for (const QString& name :
         ordner.entryList({QStringLiteral("Buchung-*.sperre"), QStringLiteral("Buchung-*.gestoppt"),
                           QStringLiteral("Buchung-*.druck")},
                          QDir::Files)) {
        const QString kennung = name.mid(8, name.lastIndexOf(QLatin1Char('.')) - 8);
        if (faellig.contains(kennung))
            continue;
        if (name.endsWith(QLatin1String(".gestoppt"))) {
            platform::entfernen(ordner.filePath(name));
        } else if (name.endsWith(QLatin1String(".druck"))) {
            // With its sign of life still there, that one decides. Without it the posting's own
            // road ended (an older version booked it, say): nothing is known to tell.
            if (!QFileInfo::exists(ordner.filePath(lebenszeichenName(kennung))))
                druckvermerkEntfernen(dbPath, kennung);
        } else if (const auto leben = common::Lebenszeichen::uebernehmenWennVerwaist(dbPath, name)) {
            // Taken over only where its program is gone; the file goes once its print is told of.
            bleibt |= !druckOhneVormerkungMelden(dbPath, kennung, meldungen);
        } else {
            bleibt = true;
        }
    }
    if (bleibt)
        zuletzt.remove(dbPath);
    return meldungen;
}

// What became of the print of another workstation, for the person there (druckbescheid.h).
// `gebucht`: the posting's key where the notice tells no more than that it was booked, or asks
// for its print; `druck`: the documents whose print it asks for. False where it could not be left.
bool druckBescheiden(const QString& dbPath, const std::optional<Druckvermerk>& vermerk, const QString& text,
                     const QString& gebucht, const QStringList& druck = {}) {
    if (!vermerk || vermerk->arbeitsplatz == arbeitsplatz())
        return true; // this workstation's own print: the catch-up's notice tells it here
    QStringList hier;
    return bescheidGeben(dbPath, vermerk->arbeitsplatz, text, hier, gebucht, druck);
}

} // namespace

namespace {

QStringList faelligeNachholen(const QString& dbPath) {
    // The table is this program's own and always has its own name: no look through the folder
    // for another spelling at every taking of the lock. Without it nothing is due, and whatever
    // a posting left beside it goes.
    if (!QFileInfo::exists(QDir(dbPath).filePath(tabellen::FaelligeBuchungen)))
        return verwaisteZeichenEntfernen(dbPath, {});
    QStringList meldungen;
    const common::Table t = common::Table::read(dbPath, tabellen::FaelligeBuchungen);
    if (t.status() == common::Table::Status::Missing)
        return verwaisteZeichenEntfernen(dbPath, {});
    if (t.status() == common::Table::Status::Unreadable) {
        // Told once per program run: the postings wait for it.
        static QSet<QString> gemeldet;
        if (!gemeldet.contains(dbPath)) {
            gemeldet.insert(dbPath);
            meldungen << t.errorMessage() +
                             QStringLiteral("\nVorgemerkte Buchungen werden nachgeholt, sobald sie wieder "
                                            "gelesen werden kann.");
        }
        return meldungen;
    }
    QSet<QString> faellig;
    for (const QString& zeile : t.records()) {
        const auto f = faelligeBuchungLesen(zeile);
        if (!f)
            continue;
        faellig.insert(f->kennung);
        // One that failed on a stock line waits for its tables to change.
        if (Fehlversuche::programm().zurueckstellen(dbPath, f->kennung))
            continue;
        // Only the posting of a program that is gone; while this one finishes it, its sign of
        // life is this program's.
        const auto leben =
            common::Lebenszeichen::uebernehmenWennVerwaist(dbPath, lebenszeichenName(f->kennung));
        if (!leben)
            continue;
        Buchungsbeleg b = f->beleg;
        // Nobody to ask: every question is answered so that nothing changes that the person did
        // not agree to (the draft kept, an open amount as it is, an offer not taken up); the
        // person is told what was so left out.
        common::Rueckfragen fragen;
        fragen.ohneFragen(platform::MsgResult::No);
        std::optional<GespeicherterEntwurf> entwurfGefragt;
        const auto vermerk = druckvermerkLesen(dbPath, f->kennung);
        Durchgang d = buchungsdurchgang(dbPath, b, f->kennung, fragen, f->datum, entwurfGefragt, leben.get());
        d.unbeantwortet = fragen.unbeantwortet();
        d.gedruckt = f->datum;
        // Its program ended before its pages were all printed (or before its run was completed,
        // from its journal): its files are made from what is stored, so that none of its numbers
        // stands for another document. A print this program's editor owes is its own to tell.
        if (d.ende == Ende::Gebucht && vermerk && !istDruckImEditorGemeldet(f->kennung) &&
            (vermerk->seiten == Seitenstand::Ausstehend || vermerk->seiten == Seitenstand::Begonnen)) {
            d.seiten = vermerk->seiten == Seitenstand::Ausstehend ? Seitenlage::NichtsGedruckt
                                                                  : Seitenlage::Unterbrochen;
            d.seitenfehler = seitenNachholen(dbPath, *vermerk);
            for (const auto& [typ, nummer] : vermerk->angaben.abschnitte)
                d.druckbelege << typdaten(typ).kuerzel + nummer;
        }
        meldungen << fragen.meldungen();
        if (d.ende == Ende::Offen || d.ende == Ende::NichtGeschrieben || d.ende == Ende::AnderswoOffen ||
            d.ende == Ende::AnderswoUngewiss) {
            // Told once while its reason stays the same.
            if (Fehlversuche::programm().merken(f->kennung, d))
                meldungen << buchungsmeldung(d, Buchungsweg::Nachholen);
        } else {
            Fehlversuche::programm().vergessen(f->kennung);
            // The workstation that printed learns it at its next start.
            const QString bescheid = buchungsmeldung(d, Buchungsweg::Druckplatz);
            // Its workstation may be only stopped inside its posting and tell its person itself
            // that it was booked elsewhere: then this notice, telling no more, is not shown there.
            const bool nurGebucht = d.ende == Ende::Gebucht && d.unbeantwortet.isEmpty();
            if (!bescheid.isEmpty())
                druckBescheiden(dbPath, vermerk, bescheid, nurGebucht ? f->kennung : QString());
            // Pages owed are asked for once: of the workstation that printed, where it is another
            // (it knows the person who wanted them); here only where that request cannot be left.
            // It names the posting (told there already where the editor owes the print) and the
            // documents, so that their print anywhere withdraws it.
            const QString bitte = buchungsmeldung(d, Buchungsweg::Nachdruck);
            d.nachdruckAnderswo = !bitte.isEmpty() && vermerk->arbeitsplatz != arbeitsplatz() &&
                                  druckBescheiden(dbPath, vermerk, bitte, f->kennung, d.druckbelege);
            if (const QString meldung = buchungsmeldung(d, Buchungsweg::Nachholen); !meldung.isEmpty())
                meldungen << meldung;
        }
        // The lock is another's now: nothing more is booked or swept in this pass (the sweep
        // would judge by the lines read so far).
        if (d.ende == Ende::AnderswoGebucht || d.ende == Ende::AnderswoFestgelegt ||
            d.ende == Ende::AnderswoOffen || d.ende == Ende::AnderswoUngewiss)
            return meldungen;
    }
    meldungen << verwaisteZeichenEntfernen(dbPath, faellig);
    return meldungen;
}

} // namespace

QStringList faelligeBuchungenNachholen(const QString& dbPath) {
    QStringList meldungen = faelligeNachholen(dbPath);
    // Then what became of this workstation's prints elsewhere, the catch-up's own notices first.
    meldungen << bescheideAbholen(dbPath);
    return meldungen;
}

} // namespace belege
