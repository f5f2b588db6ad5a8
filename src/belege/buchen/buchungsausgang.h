#pragma once
// What became of a posting (belegnachbuchen.h) as a value: how it ended, why, what it left out
// and the stock number it failed on; and the one notice the person gets for it, at the
// workstation that printed the document or from the catch-up.
#include "belege/buchen/buchungsbeleg.h"
#include "belege/buchen/lagerabgang.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace belege {

enum class Ende {
    Gebucht,
    Offen,            // nothing written, the posting stays due whole (a table unreadable, a stock
                      // issue that cannot be planned)
    NichtGeschrieben, // planned, the run failed
    NichtMehrFaellig, // its due line is gone: posted elsewhere, nothing to do
    NichtGespeichert, // the document is no longer stored as its save stored it: its mark dropped
    DruckGestoppt,    // its print stopped: its mark dropped, nothing booked
    OhneSperre,       // the lock refused (its wait ended by the person): nothing read or written
    // The lock taken over by another workstation while the posting wrote (this computer stopped
    // longer than the stale time); what became of the posting, as read from what is stored then:
    AnderswoGebucht,    // its due line gone: the other one completed its run or booked it
    AnderswoFestgelegt, // its run's journal and its due line still there: the next lock completes it
    AnderswoOffen,      // nothing of its run counted: nothing booked, it stays due (where it has a line)
    AnderswoUngewiss,   // not to be told from what is stored
};

// How far the pages of a print came where its program ended before all of them were printed, as
// the note of the print says (druckbescheid.h): none sent to the printer, or some.
enum class Seitenlage { Gedruckt, NichtsGedruckt, Unterbrochen };

// What a posting not done leaves out, for its notice.
struct Ausgelassen {
    bool zeilen = false;      // the rows' stock issue
    bool gesammelt = false;   // the gathered offer rows' stock issue
    bool belege = true;       // open and done documents
    bool entwurfFrage = true; // the draft question (not yet asked)
};

struct Buchungsausgang {
    Ende ende = Ende::Gebucht;
    QString fehler; // why, as the step that stopped it says it
    Ausgelassen aus;
    // The stock issue that could not be planned, with its stock number (ok(): none such).
    Abgangsfehler lager;
    // The tables a failure waits to see changed before this program tries it again (none: at
    // every lock), and their stamp taken in the locked step that failed (fehlversuche.h).
    QStringList wartetAuf;
    QByteArray stempel;
    // The document: kind and number as the person knows them (RG0101/2026), and its customer.
    QString beleg;
    QString kunde;
    // The questions the catch-up left at "Nein", nobody being there to ask.
    QStringList unbeantwortet;
    // When its pages were printed (the due line's date), for the workstation that printed them.
    QString gedruckt;
    // The stock numbers of its rows, to look up where what was booked is not known.
    QStringList lagerNummern;
    // Its print's pages, and what of their files the catch-up could not make (one a line).
    Seitenlage seiten = Seitenlage::Gedruckt;
    QString seitenfehler;
    // The documents of that print as the person knows them ("LS0101/2026", "RG0101/2026"); none
    // known: the document alone.
    QStringList druckbelege;
    // The print is asked of the workstation that printed, another one: the catch-up's notice here
    // only says so.
    bool nachdruckAnderswo = false;
};

// Who is told: the person at the workstation that printed the document, whoever takes the lock
// when the catch-up books it, or the workstation that printed it, at its next start, of what
// another workstation's catch-up did with its print (Druckplatz), and there alone, in a notice
// of its own, that its pages are owed and how to print them (Nachdruck).
enum class Buchungsweg { Arbeitsplatz, Nachholen, Druckplatz, Nachdruck };

// The notice of `a`; empty where there is nothing to tell. `vorgemerkt`: the posting has a due
// line, so what is not booked now stays due.
QString buchungsmeldung(const Buchungsausgang& a, Buchungsweg weg, bool vorgemerkt = true);

// The document's kind and number as the person knows them (RG0101/2026).
QString belegkennung(const Buchungsbeleg& b);
// Documents so given, named for a sentence that asks for their print: "den Lieferschein
// LS0101/2026 und die Rechnung RG0101/2026".
QString druckbelegeNennen(const QStringList& belege);

} // namespace belege
