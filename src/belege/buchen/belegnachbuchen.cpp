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
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>

namespace belege {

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

namespace {

// What a stopped posting leaves out, for its message.
struct Ausgelassen {
    bool zeilen = false;      // the rows' stock issue
    bool gesammelt = false;   // the gathered offer rows' stock issue
    bool belege = true;       // open and done documents
    bool entwurfFrage = true; // the draft question (not yet asked)
};

QString nichtGebuchtText(const Buchungsbeleg& b, const QString& fehler, const Ausgelassen& aus) {
    QStringList fehlt;
    if (aus.zeilen)
        fehlt << QStringLiteral("- der Warenausgang der Belegzeilen");
    if (aus.gesammelt)
        fehlt << QStringLiteral("- der Warenausgang der Angebotsartikel der Sammelrechnung");
    if (aus.belege)
        fehlt << QStringLiteral("- die offenen und die erledigten Belege");
    if (aus.entwurfFrage)
        fehlt << QStringLiteral("- die Frage nach einem Entwurf des Belegs");
    return fehler + QStringLiteral("\n\nDer Beleg ") + belegkennung(b) +
           QStringLiteral(" wurde gedruckt, aber nicht gebucht:\n") + fehlt.join(QLatin1Char('\n')) +
           QStringLiteral("\n\nDer Lagerbestand ist insoweit unverändert.");
}

const QString kBleibtVorgemerkt = QStringLiteral(
    "\n\nDer Beleg ist gespeichert. Die Buchung bleibt vorgemerkt: Sie wird beim nächsten Speichern an "
    "diesem oder einem anderen Arbeitsplatz oder beim nächsten Programmstart nachgeholt, sobald sie "
    "möglich ist. Drucken Sie den Beleg dafür nicht noch einmal.");

// A posting not done here stays due (`bleibtFaellig`): it is done by the next taking of the lock.
void abbrechen(const Buchungsbeleg& b, const QString& fehler, const Ausgelassen& aus, bool bleibtFaellig) {
    platform::MsgBox(nichtGebuchtText(b, fehler, aus) + (bleibtFaellig ? kBleibtVorgemerkt : QString()));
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
    Offen,            // nothing written, the posting stays due whole (a table unreadable, a stock
                      // value no number)
    NichtGeschrieben, // planned, the run failed
    NichtMehrFaellig, // its due line is gone: posted elsewhere, nothing to do
    NichtGespeichert, // the document is no longer stored as its save stored it: its mark dropped
    DruckGestoppt,    // its print stopped: its mark dropped, nothing booked
};

struct Durchgang {
    Ende ende = Ende::Gebucht;
    QString fehler;
    Ausgelassen aus;
    bool entwurfLoeschen = false;
    // It failed on a stock line: tried again only once the stock table changed.
    bool amLager = false;
};

// The stock table's size and times: what a posting that failed on a stock line waits to see
// changed before it is tried again.
QByteArray lagerStempel(const QString& dbPath) {
    const QString pfad = platform::findFile(dbPath, tabellen::LagerArtikel);
    const QFileInfo datei(pfad.isEmpty() ? QDir(dbPath).filePath(tabellen::LagerArtikel) : pfad);
    if (!datei.exists())
        return QByteArrayLiteral("-");
    return QByteArray::number(datei.size()) + ' ' +
           QByteArray::number(datei.lastModified().toMSecsSinceEpoch()) + ' ' +
           QByteArray::number(datei.metadataChangeTime().toMSecsSinceEpoch()) + ' ' +
           QByteArray::number(int(datei.permissions()));
}

// This program's failed postings, by key: the stock table as it stood at the failure, and the
// notice last given for each, so that a posting that cannot succeed costs no lock and its notice
// comes once per program run and change.
struct Fehlversuch {
    QByteArray lager; // empty: tried again at every taking of the lock
    QString gemeldet; // the reason last told
};
QHash<QString, Fehlversuch>& fehlversuche() {
    static QHash<QString, Fehlversuch> f;
    return f;
}

// The one posting of a due line, for the workstation that printed it and for whoever takes the
// lock after it is gone alike: one pass under the data folder's lock. The due line of `kennung`
// (none: a posting recorded nowhere) must still be there, the print not stopped, and the
// document stored as its save stored it; then the stock issue, the draft question, the open and
// done documents and the removal of the due line are planned in memory and written in one run
// (common::Tabellenlauf): after a failure or a cut either all of them are new or all are old.
// Where a table cannot be read nothing is written and the posting stays due whole. A due line
// removed takes its sign of life `leben` with it in this step. A pass that meets a question not
// yet answered ends without writing (fragen.frageOffen()).
Durchgang buchungsdurchgang(const QString& dbPath, Buchungsbeleg& b, const QString& kennung,
                            common::Rueckfragen& fragen, const QString& heute,
                            std::optional<GespeicherterEntwurf>& entwurfGefragt,
                            common::Lebenszeichen* leben) {
    Durchgang d;
    const Ausgelassen lagerteil = lagerteilVon(b);
    d.aus = lagerteil;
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
    }
    // Its due line dropped without a posting; false with the notice in d.fehler.
    const auto nurAustragen = [&] {
        if (!faellig)
            return true;
        common::Tabellenlauf lauf(dbPath);
        lauf.aufnehmen(*faellig);
        if (!lauf.schreiben()) {
            d.fehler += QStringLiteral("\n") + lauf.errorMessage();
            return false;
        }
        if (leben)
            leben->freigeben();
        QFile::remove(QDir(dbPath).filePath(druckStoppName(kennung)));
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
                d.fehler = zeilenAbbuchenIn(t, b.Zeilen, heute);
            if (d.fehler.isEmpty() && lagerteil.gesammelt)
                d.fehler = angebotsartikelAbbuchenIn(t, b.OBAngebotsartikel, heute);
            if (!d.fehler.isEmpty()) {
                d.ende = Ende::Offen;
                d.amLager = true;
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
    if (leben)
        leben->freigeben(); // it goes with the due line it guarded
    d.ende = Ende::Gebucht;
    return d;
}

// What the person is to correct where a posting failed on a stock line.
QString lagerHinweis(const QString& fehler) {
    static const QRegularExpression nr(QStringLiteral("der Lagernummer (\\S+) ist keine Zahl"));
    const auto m = nr.match(fehler);
    if (!m.hasMatch())
        return QString();
    return QStringLiteral("\nBitte tragen Sie beim Lagerartikel %1 im Feld „Lagerbestand“ eine Zahl ein "
                          "(in der Lagerverwaltung).")
        .arg(m.captured(1));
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
        abbrechen(b, ohneNichtsGespeichert(sperrfehler), lagerteil, faellig);
        return false;
    }
    b.vormerkung.reset();
    switch (d.ende) {
    case Ende::Offen: {
        b = vorher;
        b.vormerkung.reset();
        const QString text = nichtGebuchtText(b, d.fehler + lagerHinweis(d.fehler), d.aus) +
                             (faellig ? kBleibtVorgemerkt : QString());
        // Not tried again by this program before the stock table changed, nor told again.
        if (faellig)
            fehlversuche().insert(kennung, {d.amLager ? lagerStempel(dbPath) : QByteArray(), d.fehler});
        platform::MsgBox(text);
        return false;
    }
    case Ende::NichtGespeichert:
    case Ende::DruckGestoppt:
        // Its due mark went with the pass: nothing is left to book for a document that is gone.
        b = vorher;
        b.vormerkung.reset();
        abbrechen(b, d.fehler + QStringLiteral("\nDie Vormerkung der Buchung ist gelöscht."), lagerteil,
                  false);
        return false;
    case Ende::NichtMehrFaellig:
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
    case Ende::Gebucht:
    case Ende::NichtGeschrieben:
        break;
    }

    if (d.entwurfLoeschen && entwurfGefragt && schritte.entwurfLoeschen)
        schritte.entwurfLoeschen(entwurf, *entwurfGefragt);
    ausfuehren(schritte.editorSchliessen);
    if (d.ende == Ende::NichtGeschrieben) {
        abbrechen(b, d.fehler, d.aus, faellig);
        b.OBkill = vorher.OBkill; // nothing was booked: the keys stay for a later posting
        return false;
    }
    fehlversuche().remove(kennung);
    if (lagerteil.gesammelt)
        b.OBAngebotsartikel.clear();
    ausfuehren(schritte.mindestbestandZaehlen);
    ausfuehren(schritte.druckwahlLeeren);
    return true;
}

namespace {

QString nachgeholtKopf(const Buchungsbeleg& b) {
    return QStringLiteral("Vorgemerkte Buchung des Belegs %1 (%2): ").arg(belegkennung(b), b.KDName);
}

// The files of postings no longer due: a sign of life whose program died inside its posting
// (the line went with the run the next lock completed) and a stop mark whose line is gone. Looked
// for only when the due table changed since this program last looked.
void verwaisteZeichenEntfernen(const QString& dbPath, const QSet<QString>& faellig) {
    static QHash<QString, QByteArray> zuletzt;
    const QFileInfo tabelle(QDir(dbPath).filePath(tabellen::FaelligeBuchungen));
    const QByteArray stempel = QByteArray::number(tabelle.size()) + ' ' +
                               QByteArray::number(tabelle.lastModified().toMSecsSinceEpoch());
    if (zuletzt.value(dbPath) == stempel)
        return;
    zuletzt.insert(dbPath, stempel);
    const QDir ordner(dbPath);
    for (const QString& name : ordner.entryList(
             {QStringLiteral("Buchung-*.sperre"), QStringLiteral("Buchung-*.gestoppt")}, QDir::Files)) {
        const QString kennung = name.mid(8, name.lastIndexOf(QLatin1Char('.')) - 8);
        if (faellig.contains(kennung))
            continue;
        if (name.endsWith(QLatin1String(".gestoppt")))
            QFile::remove(ordner.filePath(name));
        else // taken over only where its program is gone; let go at once, the file goes
            common::Lebenszeichen::uebernehmenWennVerwaist(dbPath, name);
    }
}

} // namespace

QStringList faelligeBuchungenNachholen(const QString& dbPath) {
    // The table is this program's own and always has its own name: no look through the folder
    // for another spelling at every taking of the lock.
    if (!QFileInfo::exists(QDir(dbPath).filePath(tabellen::FaelligeBuchungen)))
        return {};
    QStringList meldungen;
    const common::Table t = common::Table::read(dbPath, tabellen::FaelligeBuchungen);
    if (t.status() == common::Table::Status::Missing)
        return {};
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
        // One that failed on a stock line waits for the stock table to change.
        if (const auto v = fehlversuche().constFind(f->kennung);
            v != fehlversuche().constEnd() && !v->lager.isEmpty() && v->lager == lagerStempel(dbPath))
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
        const Durchgang d =
            buchungsdurchgang(dbPath, b, f->kennung, fragen, f->datum, entwurfGefragt, leben.get());
        meldungen << fragen.meldungen();
        switch (d.ende) {
        case Ende::Gebucht:
            fehlversuche().remove(f->kennung);
            if (!fragen.unbeantwortet().isEmpty())
                meldungen << nachgeholtKopf(f->beleg) +
                                 QStringLiteral("Sie wurde nachgeholt. Dabei wurde niemand gefragt, und "
                                                "es blieb bei „Nein“ für:\n- ") +
                                 fragen.unbeantwortet().join(QStringLiteral("\n- ")) +
                                 QStringLiteral("\nHolen Sie davon bei Bedarf von Hand nach, was "
                                                "geschehen soll.");
            break;
        case Ende::NichtGespeichert:
            fehlversuche().remove(f->kennung);
            meldungen << nachgeholtKopf(f->beleg) +
                             QStringLiteral("Es wurde nichts gebucht und die "
                                            "Vormerkung gelöscht.\n") +
                             d.fehler;
            break;
        case Ende::DruckGestoppt:
        case Ende::NichtMehrFaellig:
            fehlversuche().remove(f->kennung);
            break;
        case Ende::Offen:
        case Ende::NichtGeschrieben: {
            const QString text = nachgeholtKopf(f->beleg) +
                                 QStringLiteral("Sie konnte nicht nachgeholt werden und bleibt vorgemerkt; "
                                                "es wurde nichts davon gebucht.\n") +
                                 d.fehler + lagerHinweis(d.fehler);
            Fehlversuch& v = fehlversuche()[f->kennung];
            v.lager = d.amLager ? lagerStempel(dbPath) : QByteArray();
            if (v.gemeldet != d.fehler)
                meldungen << text;
            v.gemeldet = d.fehler;
            break;
        }
        }
    }
    verwaisteZeichenEntfernen(dbPath, faellig);
    return meldungen;
}

} // namespace belege
