#include "belege/speichern/speicherlauf.h"

#include "belege/buchen/druckbescheid.h"
#include "belege/buchen/faelligebuchung.h"
#include "belege/buchen/wiegespeichert.h"
#include "belege/speichern/ausgangsbelege.h"
#include "belege/speichern/belegdruck.h"
#include "belege/speichern/belegspeichern.h"
#include "common/auswahl.h"
#include "common/belegwerk_ctrl.h"
#include "common/gdate.h"
#include "common/rueckfragen.h"
#include "common/tabellen.h"
#include "common/tabellenlauf.h"
#include "common/toolbase.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/wordxchange.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace belege {

using platform::MsgButtons;
using platform::MsgResult;

namespace {

const QString kNichtsGespeichert = QStringLiteral("Nichts gespeichert und nichts gedruckt!");
// The person cancelled the printer dialog: nothing stored, printed or posted.
const QString kAbbruchDurchBenutzer = QStringLiteral("Abbruch durch den Benutzer");

bool beschreibbar(const common::Table& t) {
    const QFileInfo datei(t.path());
    if (datei.exists())
        return datei.isFile() && datei.isWritable();
    const QFileInfo ordner(datei.absolutePath());
    return ordner.isDir() && ordner.isWritable();
}

// What became of a run whose lock another workstation took over past its journal, told from what
// is stored: its journal gone, or the document's line in its table as the run wrote it, means
// completed; a journal still there without that line, completed as the next one takes the lock.
QString anderswoAbgeschlossen(const Editorstand& z, const std::vector<Belegtyp>& abschnitte) {
    const bool abgeschlossen =
        !QFileInfo::exists(QDir(Belegwerk_Ctrl::DBPath).filePath(common::kTabellenlaufJournal)) ||
        (z.buchung && !nichtWieGespeichert(Belegwerk_Ctrl::DBPath, *z.buchung));
    return QStringLiteral("Die Schreibsperre des Datenordners %1 wurde während des Speicherns von einem "
                          "anderen Arbeitsplatz übernommen, etwa während dieser Computer im Ruhezustand "
                          "war.\n%2 %3.\nGedruckt wurde nichts; gebucht wird der Beleg von dem "
                          "Arbeitsplatz, der als nächster speichert, falls das nicht schon geschehen "
                          "ist. Drucken Sie ihn mit „Speichern + Drucken“: Er wird dabei unter seiner "
                          "Nummer nachgedruckt, nicht noch einmal gespeichert.")
        .arg(QDir::toNativeSeparators(Belegwerk_Ctrl::DBPath),
             abgeschlossen ? QStringLiteral("Der andere Arbeitsplatz hat die Speicherung dieses Belegs "
                                            "abgeschlossen. Er ist gespeichert als")
                           : QStringLiteral("Die Speicherung dieses Belegs ist festgelegt und wird "
                                            "abgeschlossen, sobald ein Arbeitsplatz wieder speichert. Er "
                                            "wird gespeichert als"),
             Abschnittsnamen(z, abschnitte));
}

// The lock taken over right as the run's journal was put in place, its document not stored as the
// run wrote it: whether the other workstation dropped the run as it took the lock or the next lock
// completes it is not known (common::Tabellenlauf::ungewiss). A window that reads the documents
// first settles a journal left in the folder, so the document search tells.
QString anderswoUngewiss(const Editorstand& z, const std::vector<Belegtyp>& abschnitte) {
    return QStringLiteral("Die Schreibsperre des Datenordners %1 wurde während des Speicherns von einem "
                          "anderen Arbeitsplatz übernommen, etwa während dieser Computer im Ruhezustand "
                          "war, gerade als die Speicherung dieses Belegs gültig werden sollte.\nOb er "
                          "gespeichert ist, lässt sich nicht feststellen; gespeichert wäre er als %2.\n"
                          "Gedruckt und gebucht wurde nichts. Bitte sehen Sie in der Belegsuche nach, ob "
                          "er dort für %3 steht: Steht er dort, wird er von dem Arbeitsplatz gebucht, der "
                          "als nächster speichert, falls das nicht schon geschehen ist; drucken Sie ihn "
                          "dann über die Belegsuche mit „Beleg bearbeiten“ und „Speichern + Drucken“. "
                          "Steht er nicht dort, wurde er nicht gespeichert: Speichern Sie ihn hier noch "
                          "einmal.")
        .arg(QDir::toNativeSeparators(Belegwerk_Ctrl::DBPath), Abschnittsnamen(z, abschnitte), z.KDName);
}

} // namespace

QString druckwahlFuerArt(int art, const QString& dialogwahl) {
    switch (art) {
    case kLieferscheinRechnung:
        return dialogwahl;
    case kLieferschein:
        // A stored delivery note is printed again as a delivery note only.
        return dialogwahl == auswahl::Abgebrochen || dialogwahl.isEmpty() ? dialogwahl
                                                                          : druckwahl::NurLieferschein;
    case kRechnung:
        return druckwahl::NurRechnung;
    default:
        return QString();
    }
}

Laufende BelegSpeichernDrucken(Editorstand& e) {
    const int startArt = e.art;
    // Nothing is stored or printed with a VAT rate that is none; the window told the person.
    if (!Belegwerk_Ctrl::Satzbefund().ungueltig.empty()) {
        e.status << kKeinSteuersatz;
        return Laufende::Abgebrochen;
    }
    e.LFRGNr = druckwahlFuerArt(startArt, e.LFRGNr);
    e.buchung.reset(); // only this run's own posting is handed on

    // A refusal known beforehand is said before any question or printer dialog.
    if (const auto grund = vorabPruefen(e, startArt)) {
        e.setStatus(kNichtsGespeichert);
        platform::MsgBox(*grund);
        return Laufende::Abgebrochen;
    }

    e.GesamtbetragDrucken = false;
    if (startArt == kAngebot)
        e.GesamtbetragDrucken =
            platform::MsgBox(QStringLiteral("Soll der Gesamtbetrag des Angebotes ausgedruckt werden?\n(Bei "
                                            "'Nein' werden keine Zwischensummen und kein Gesamtbetrag im "
                                            "Angebot aufgeführt)"),
                             MsgButtons::YesNo,
                             QStringLiteral("Gesamtbetrag im Angebot ausdrucken?")) == MsgResult::Yes;

    platform::word().QuitWord();

    const platform::PrintChoice wahl =
        e.druckerdialog ? e.druckerdialog() : platform::dialogs().printDialog(1);
    int pdfSeiten = 0; // pages printed into PDF files so far in this run
    if (!wahl.accepted) {
        e.LFRGNr = auswahl::Abgebrochen;
        e.druckwahlSchliessen = true;
        // The status line tells this end, not a former print's "fertig!".
        e.setStatus(kAbbruchDurchBenutzer);
        return Laufende::Abgebrochen;
    }
    e.BelegartBeimSpeichern = startArt;
    // What the document takes from the open documents, as the editor holds it now.
    std::vector<Ausgangsbeleg> quellen = nochGenommen(e.ausgangsbelege, e.OBkill, e.LieferscheinNr);

    // The stores read, number and plan the tables, and the run writes them, under the data
    // folder's lock: no other installation reads-to-write or writes them in between, and every
    // number is taken from the tables as they are now. The lock is let go for every question a
    // store asks and for every notice; after an answer the stores plan again on the tables as
    // they are then. The pages are printed without it.
    common::Rueckfragen fragen;
    Editorstand z;
    std::vector<Belegtyp> abschnitte;
    QStringList statusNachher; // shown once the tables are written
    QString pruefstatus;       // a page check that failed
    Stufe stufe = Stufe::Ende;
    QString sperrfehler;
    std::shared_ptr<Vormerkung> vormerkung; // the posting's due line, made once
    bool uebernommen = false;               // the lock taken over past the run's journal
    bool ungewiss = false;                  // ... right as the journal was put in place
    // The documents this run prints, as the person knows them, once stored: a request for their
    // print waits meanwhile (another workstation's, for the print this editor owes).
    QStringList druckbelege;
    std::optional<BelegeImDruck> imDruck;
    const auto durchgang = [&] {
        // The stores work on a copy; the editor takes it over once the tables are written.
        z = e;
        Speicherplan plan;
        pruefstatus.clear();
        stufe = Stufe::Weiter;
        if (startArt == kLieferscheinRechnung || startArt == kLieferschein || startArt == kRechnung) {
            if (z.LFRGNr == druckwahl::LieferscheinUndRechnung || z.LFRGNr == druckwahl::NurLieferschein ||
                z.artText == QLatin1String("Lieferschein"))
                stufe = LieferscheinSpeichern(z, plan, fragen);
            if (stufe == Stufe::Weiter &&
                (z.LFRGNr == druckwahl::LieferscheinUndRechnung || z.LFRGNr == druckwahl::NurRechnung ||
                 z.artText == QLatin1String("Rechnung")))
                stufe = RechnungSpeichern(z, plan, fragen);
        } else if (startArt == kAngebot) {
            stufe = AngebotSpeichern(z, plan, fragen);
        } else if (startArt == kGutschrift) {
            stufe = GutschriftSpeichern(z, plan, fragen);
        }
        if (stufe != Stufe::Weiter)
            return false;

        // What the document took from the open documents is still what was taken: no other
        // document took it meanwhile, here or at another workstation, none was marked done, and
        // each one's record is as taken.
        if (const auto grund = ausgangsbelegeVergeben(Belegwerk_Ctrl::DBPath, quellen, z)) {
            // The editor keeps who took them: named again once that posting is booked.
            bekannteNehmerMerken(e.ausgangsbelege, quellen);
            fragen.melden(*grund);
            stufe = Stufe::Ende;
            return false;
        }
        abschnitte = Druckabschnitte(z, startArt);
        if (const auto fehler = DruckPruefen(z, abschnitte, fragen)) {
            pruefstatus = *fehler;
            stufe = Stufe::Ende;
            return false;
        }
        for (const auto& s : plan.schreibungen) {
            if (!beschreibbar(s.tabelle)) {
                fragen.melden(
                    QStringLiteral("Die Datei ") + s.tabelle.fileName() +
                    QStringLiteral(" kann nicht geschrieben werden!\nEs wurde nichts gespeichert."));
                stufe = Stufe::Ende;
                return false;
            }
        }

        // The posting that follows the pages is recorded as due in the same run: should this
        // program die before it, whoever takes the lock next books it.
        if (!vormerkung)
            vormerkung = vormerkungAnlegen();
        common::Table faellig = common::Table::read(Belegwerk_Ctrl::DBPath, tabellen::FaelligeBuchungen);
        // The posting books only while the table holds the line stored (z.gelesen).
        Buchungsbeleg buchung(z);
        buchung.vormerkung = vormerkung;
        QString fehler = faellig.errorMessage();
        const FaelligeBuchung zeile{vormerkung->kennung, common::germanDate(platform::clock().today()),
                                    buchung};
        if (faellig.status() == common::Table::Status::Unreadable || !vormerken(faellig, zeile, &fehler)) {
            fragen.melden(fehler + QStringLiteral("\nEs wurde nichts gespeichert."));
            stufe = Stufe::Ende;
            return false;
        }

        // The record lines the sections' pages are made from, as the tables are written now.
        z.druckSaetze.clear();
        for (Belegtyp typ : abschnitte) {
            const QString nummer = Drucknummer(typ, z);
            const QString tabelle = typdaten(typ).tabelle;
            std::optional<QString> zeile;
            bool geplant = false;
            for (const auto& s : plan.schreibungen)
                if (QFileInfo(s.tabelle.path()).fileName().compare(tabelle, Qt::CaseInsensitive) == 0) {
                    zeile = neuesterSatz(s.tabelle, nummer);
                    geplant = true;
                }
            if (!geplant)
                zeile = neuesterSatz(common::Table::read(Belegwerk_Ctrl::DBPath, tabelle), nummer);
            if (zeile)
                z.druckSaetze.push_back({typ, *zeile});
            // The files the program wrote for the number at an earlier print go before any table
            // is written: one that cannot go stops the run with nothing stored or printed. Those
            // of a print before the program kept a register are known by the customer names the
            // stored records give.
            QStringList kunden{z.KDName};
            if (zeile)
                kunden << GetField(*zeile, 5);
            if (e.gelesen && e.gelesen->typ == typ && GetField(e.gelesen->zeile, 2) == nummer)
                kunden << GetField(e.gelesen->zeile, 5);
            if (const QStringList fehler = BelegdateienEntfernen(typ, nummer, Seitennamen(typ, z), kunden);
                !fehler.isEmpty()) {
                fragen.melden(fehler.join(QLatin1Char('\n')) + kFruehereDatei + QLatin1Char('\n') +
                              kNichtsGespeichert);
                stufe = Stufe::Ende;
                return false;
            }
        }

        // The tables of the run are written together: all new, or (after a failure or a cut at
        // any point, once the next start has looked at the journal) all old.
        common::Tabellenlauf lauf(Belegwerk_Ctrl::DBPath);
        for (const auto& s : plan.schreibungen)
            lauf.aufnehmen(s.tabelle);
        lauf.aufnehmen(faellig);
        // The note of whose print this is, for a notice should another workstation settle it,
        // with what its pages take besides the stored records, in the same run as the due line:
        // should this program end before the pages are made (past the run's journal too), whoever
        // books the posting makes them from the records and tells this workstation.
        Seitenangaben seiten;
        for (Belegtyp typ : abschnitte)
            seiten.abschnitte.emplace_back(typ, Drucknummer(typ, z));
        seiten.Label28 = z.Label28;
        seiten.Label29 = z.Label29;
        seiten.ohnePreise = z.ohnePreise;
        seiten.GesamtbetragDrucken = z.GesamtbetragDrucken;
        if (!druckvermerkAufnehmen(lauf, Belegwerk_Ctrl::DBPath, zeile, seiten))
            qWarning("Der Druckvermerk %s kann nicht angelegt werden.",
                     qUtf8Printable(druckvermerkName(vormerkung->kennung)));
        if (!lauf.schreiben()) {
            if (lauf.sperreVerloren() && lauf.festgelegt()) {
                // Past its journal the run counts as done: the workstation that took the lock over
                // completed it as it took it (or the next one to take it does), and books its due
                // line, which has no sign of life of this program. Nothing more is written here.
                z.buchung = std::move(buchung);
                // Told here, and printed from the editor: not told again as a print that ended.
                druckImEditorGemeldet(Belegwerk_Ctrl::DBPath, vormerkung->kennung);
                uebernommen = true;
                ungewiss = lauf.ungewiss();
                stufe = Stufe::Ende;
                return false;
            }
            fragen.melden(lauf.errorMessage() + QStringLiteral("\nDruckvorgang abgebrochen!"));
            stufe = Stufe::Ende;
            return false;
        }
        // Made while the lock is still held: no installation sees the due line without it. Where
        // it cannot be made the posting is only less guarded (another installation may book it
        // while the pages print; this one then books nothing twice).
        if (!lebenszeichenSetzen(Belegwerk_Ctrl::DBPath, *vormerkung))
            qWarning("Das Lebenszeichen %s kann nicht angelegt werden.",
                     qUtf8Printable(lebenszeichenName(vormerkung->kennung)));
        z.buchung = std::move(buchung);
        druckbelege.clear();
        for (Belegtyp typ : abschnitte)
            druckbelege << typdaten(typ).kuerzel + Drucknummer(typ, z);
        imDruck.emplace(Belegwerk_Ctrl::DBPath, druckbelege);
        statusNachher.clear();
        for (const auto& s : plan.schreibungen)
            if (!s.status.isEmpty())
                statusNachher << s.status;
        return true;
    };
    const bool geschrieben = fragen.unterSperre(Belegwerk_Ctrl::DBPath, durchgang, &sperrfehler);
    if (!sperrfehler.isEmpty()) {
        e.setStatus(kNichtsGespeichert);
        platform::MsgBox(sperrfehler + QStringLiteral("\nDruckvorgang abgebrochen!"));
        return Laufende::Abgebrochen;
    }
    if (stufe == Stufe::NummerEingeben) {
        // Nothing is stored; only the number box is opened for the first number.
        e.ABRGNR = z.ABRGNR;
        e.nummerGesperrt = z.nummerGesperrt;
        e.nummerFokus = z.nummerFokus;
        e.NewDatenbank = z.NewDatenbank;
        return Laufende::Abgebrochen;
    }
    if (uebernommen && ungewiss && nichtWieGespeichert(Belegwerk_Ctrl::DBPath, *z.buchung)) {
        // Perhaps stored, perhaps not (its line not there as the run wrote it): the editor keeps
        // the document as typed.
        e.setStatus(QStringLiteral("Nicht bekannt, ob gespeichert: bitte in der Belegsuche nachsehen"));
        platform::MsgBox(anderswoUngewiss(z, abschnitte));
        return Laufende::Abgebrochen;
    }
    if (uebernommen) {
        for (const QString& s : statusNachher)
            z.setStatus(s);
        e = z;
        platform::MsgBox(anderswoAbgeschlossen(e, abschnitte));
        return Laufende::AnderswoAbgeschlossen;
    }
    if (!geschrieben) {
        // The status line tells this run's end, not what the editor showed before it.
        e.setStatus(pruefstatus.isEmpty() ? kNichtsGespeichert : pruefstatus);
        return Laufende::Abgebrochen;
    }
    for (const QString& s : statusNachher)
        z.setStatus(s);
    e = z;

    e.setStatus(QStringLiteral("Vorlage öffnen"));
    // The note of the print says how far its pages came (druckbescheid.h).
    bool begonnen = false;
    const auto vorDemDruck = [&] {
        if (!std::exchange(begonnen, true))
            seitenstandVermerken(Belegwerk_Ctrl::DBPath, vormerkung->kennung, Seitenstand::Begonnen);
    };
    for (Belegtyp typ : abschnitte) {
        if (!AbschnittDrucken(e, typ, wahl, &pdfSeiten, vorDemDruck)) {
            // Nothing is posted after a print that stopped: the due line goes without a posting.
            // Where the lock is refused, a stop mark written before the sign of life is let go
            // keeps whoever books the line next from booking it.
            e.buchung.reset();
            if (QString grund; !vormerkungVerwerfen(Belegwerk_Ctrl::DBPath, *vormerkung, &grund)) {
                const bool markiert = druckStoppMarkieren(Belegwerk_Ctrl::DBPath, vormerkung->kennung);
                platform::MsgBox(
                    ohneNichtsGespeichert(grund) +
                    QStringLiteral("\n\nDer Beleg ist gespeichert, sein Druck wurde aber nicht "
                                   "vollständig ausgeführt. ") +
                    (markiert ? QStringLiteral("Er wird nicht gebucht: Die Vormerkung seiner Buchung wird "
                                               "beim nächsten Speichern gelöscht.")
                              : QStringLiteral("Die Vormerkung seiner Buchung konnte nicht gelöscht werden: "
                                               "Sie wird beim nächsten Speichern oder Programmstart "
                                               "gebucht, als sei er gedruckt worden.")));
            }
            vormerkung->freigeben();
            return Laufende::Abgebrochen;
        }
    }
    seitenstandVermerken(Belegwerk_Ctrl::DBPath, vormerkung->kennung, Seitenstand::Fertig);
    // Printed: whatever asked for these documents' print, at any workstation, is settled.
    belegeGedruckt(Belegwerk_Ctrl::DBPath, druckbelege);
    return Laufende::Nachbuchen;
}

} // namespace belege
