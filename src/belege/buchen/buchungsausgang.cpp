/*
 * Turns the outcome of a posting into the German text a person reads, worded for whoever is to
 * read it. buchungsmeldung is the way in: its Buchungsweg picks one of four composers, for the
 * workstation that posts, the catch-up, the workstation whose print was caught up elsewhere, and
 * the request to reprint. Each decides by a.ende and joins shared fragments on unbooked steps,
 * stock advice and missing pages. The functions here book and store nothing, and an empty string
 * means there is nothing to tell. belegkennung and druckbelegeNennen share one convention: the
 * first puts a two-letter code before the number, the second reads it back.
 */
#include "belege/buchen/buchungsausgang.h"

#include "belege/belegarten.h"
#include "belege/speichern/belegdatensatz.h"

namespace belege {

namespace {

// Puts the reason first, then one line for each step flagged in a.aus: with zeilen and belege set,
// the list has two lines, stock issue and open documents. The parts are joined with + and not
// arg(), so a percent sign inside an error text or a document number is not taken for a
// placeholder.
QString nichtGebuchtText(const Buchungsausgang& a, const QString& fehler) {
    QStringList fehlt;
    if (a.aus.zeilen)
        fehlt << QStringLiteral("- der Warenausgang der Belegzeilen");
    if (a.aus.gesammelt)
        fehlt << QStringLiteral("- der Warenausgang der Angebotsartikel der Sammelrechnung");
    if (a.aus.belege)
        fehlt << QStringLiteral("- die offenen und die erledigten Belege");
    if (a.aus.entwurfFrage)
        fehlt << QStringLiteral("- die Frage nach einem Entwurf des Belegs");
    return fehler + QStringLiteral("\n\nDer Beleg ") + a.beleg +
           QStringLiteral(" wurde gedruckt, aber nicht gebucht:\n") + fehlt.join(QLatin1Char('\n')) +
           QStringLiteral("\n\nDer Lagerbestand ist insoweit unverändert.");
}

// Starts with its own blank line so that it can be appended straight to nichtGebuchtText. It
// promises a new attempt at the next save or start, so it fits only a posting that such an attempt
// can still complete; amArbeitsplatz chooses a shorter sentence when anDerMenge holds.
const QString kBleibtVorgemerkt = QStringLiteral(
    "\n\nDer Beleg ist gespeichert. Die Buchung bleibt vorgemerkt: Sie wird beim nächsten Speichern an "
    "diesem oder einem anderen Arbeitsplatz oder beim nächsten Programmstart nachgeholt, sobald sie "
    "möglich ist. Drucken Sie den Beleg dafür nicht noch einmal.");

// A quantity of the document itself is no number: nothing in the stock table mends it.
bool anDerMenge(const Buchungsausgang& a) {
    // imBestand counts only once ok() is false: it then separates a fault in the stock table,
    // which the person can correct, from one in the printed quantity.
    return !a.lager.ok() && !a.lager.imBestand;
}

// What the person is to do where the stock issue could not be planned.
QString lagerHinweis(const Buchungsausgang& a) {
    // Empty for a stock issue without a fault, so callers append the hint without testing first;
    // the other two texts bring their own leading line break.
    if (a.lager.ok())
        return QString();
    if (a.lager.imBestand)
        return QStringLiteral("\nBitte tragen Sie beim Lagerartikel %1 im Feld „Lagerbestand“ eine Zahl ein "
                              "(in der Lagerverwaltung).")
            .arg(a.lager.lagerNr);
    // Says itself when the posting is tried again. A caller that adds a general promise of a retry
    // after this text would contradict it.
    return QStringLiteral(
               "\nDiese Menge steht so im gedruckten Beleg und lässt sich nicht in der "
               "Lagerverwaltung berichtigen: So kann die Buchung nicht gelingen. Sie wird nur noch "
               "versucht, wenn sich die Lagerartikel oder die vorgemerkten Buchungen ändern. "
               "Tragen Sie den Warenausgang des Lagerartikels %1 bitte von Hand in der "
               "Lagerverwaltung ein (im Feld „Lagerbestand“), und wenden Sie sich wegen der "
               "vorgemerkten Buchung an den Belegwerk Support.")
        .arg(a.lager.lagerNr);
}

// What the person is to look up where what became of a posting is not known.
QString nachsehen(const Buchungsausgang& a) {
    // Keeps %1 open until the return, because the second half of the sentence is optional. The
    // inner arg() works on its own literal, where %2 is the lowest marker: for the stock numbers
    // 12 and 40 it inserts "12, 40", and the last arg() then fills in the document.
    QString text =
        QStringLiteral("\nBitte sehen Sie in den offenen Belegen nach, ob der Beleg %1 dort steht");
    if (!a.lagerNummern.isEmpty())
        text +=
            QStringLiteral(", und beim Lagerbestand der Lagerartikel %2, ob sein Warenausgang gebucht ist")
                .arg(a.lagerNummern.join(QStringLiteral(", ")));
    return text.arg(a.beleg) + QLatin1Char('.');
}

// What became of the pages of a print whose program ended before they were all printed, and of
// their files; then how to print them, or that another workstation is asked to.
QString seitenText(const Buchungsausgang& a) {
    // Nothing to add when all pages came out, so callers can append the result unconditionally.
    // Any state other than Gedruckt and NichtsGedruckt is told as an interrupted print with an
    // unknown number of pages.
    if (a.seiten == Seitenlage::Gedruckt)
        return QString();
    QString text =
        a.seiten == Seitenlage::NichtsGedruckt
            ? QStringLiteral("\nGedruckt wurde nichts: Das Programm wurde beendet oder angehalten, bevor "
                             "die erste Seite gedruckt war.")
            : QStringLiteral("\nDer Druck wurde unterbrochen: Das Programm wurde beendet oder angehalten, "
                             "bevor alle Seiten gedruckt waren; welche gedruckt wurden, ist nicht bekannt.");
    // seitenfehler does double duty: empty means the document files were written, otherwise it
    // holds the reason they were not. The same test further down chooses between printing from the
    // preview and printing through the editor.
    text += a.seitenfehler.isEmpty()
                ? QStringLiteral(" Die Belegdateien wurden aus dem gespeicherten Beleg geschrieben.")
                : QStringLiteral(" Die Belegdateien konnten nicht geschrieben werden:\n") + a.seitenfehler;
    // Asked once: where the print was another workstation's, of that one.
    if (a.nachdruckAnderswo)
        return text + QStringLiteral("\nUm den Nachdruck wird der Arbeitsplatz gebeten, an dem der Beleg "
                                     "gespeichert wurde (bei seinem nächsten Speichern oder "
                                     "Programmstart): Drucken Sie ihn hier nicht nach.");
    // An empty list falls back to the posting's own document, since druckbelegeNennen would give
    // an empty string and leave the sentence without an object.
    const QString belege = druckbelegeNennen(a.druckbelege.isEmpty() ? QStringList{a.beleg} : a.druckbelege);
    if (a.seitenfehler.isEmpty())
        return text + QStringLiteral("\nDrucken Sie %1 bitte nach (in der Vorschau der Belegsuche mit „Beleg "
                                     "drucken“).")
                          .arg(belege);
    // Without its files the preview prints nothing: the editor prints it from its record.
    return text + QStringLiteral("\nDrucken Sie %1 bitte nach: in der Vorschau der Belegsuche mit „Beleg "
                                 "bearbeiten“, dann „Speichern + Drucken“.")
                      .arg(belege);
}

// Both values go in through one arg() call, which replaces them in a single pass: a customer name
// containing "%1" or "%2" stays as it is. With two chained calls the second could replace text
// inside the first value.
QString nachgeholtKopf(const Buchungsausgang& a) {
    return QStringLiteral("Vorgemerkte Buchung des Belegs %1 (%2): ").arg(a.beleg, a.kunde);
}

// Every outcome has its own case and there is no default, so a compiler that checks switches over
// enums can point here when Ende gains a value. vorgemerkt says whether the due line still stands;
// without it no later attempt may be promised.
QString amArbeitsplatz(const Buchungsausgang& a, bool vorgemerkt) {
    switch (a.ende) {
    case Ende::Gebucht:
        return QString();
    case Ende::Offen:
    case Ende::NichtGeschrieben:
    case Ende::OhneSperre: {
        QString text = nichtGebuchtText(a, a.fehler + lagerHinweis(a));
        // A faulty quantity gets the short sentence, because lagerHinweis has just said that only
        // a change to stock articles or due postings brings another attempt; kBleibtVorgemerkt
        // would announce one at the next save.
        if (vorgemerkt)
            text += anDerMenge(a)
                        ? QStringLiteral("\n\nDer Beleg ist gespeichert. Die Buchung bleibt vorgemerkt.")
                        : kBleibtVorgemerkt;
        return text;
    }
    case Ende::NichtGespeichert:
    case Ende::DruckGestoppt:
        // Its due mark went with the pass: nothing is left to book for a document that is gone.
        return nichtGebuchtText(a, a.fehler + QStringLiteral("\nDie Vormerkung der Buchung ist gelöscht."));
    // Here and in the next case the list of unbooked steps is left out on purpose: the other
    // workstation has completed the posting or fixed it for completion, and the text has to keep
    // the person from booking or printing twice.
    case Ende::AnderswoGebucht:
        return a.fehler +
               QStringLiteral("\nDer andere Arbeitsplatz hat die Buchung des Belegs %1 abgeschlossen: "
                              "Der Beleg ist gespeichert und gebucht. Buchen oder drucken Sie ihn "
                              "dafür nicht noch einmal.")
                   .arg(a.beleg);
    case Ende::AnderswoFestgelegt:
        return a.fehler +
               QStringLiteral(
                   "\nDie Buchung des Belegs %1 ist festgelegt und wird abgeschlossen, sobald ein "
                   "Arbeitsplatz wieder speichert oder Belegwerk startet. Der Beleg ist gespeichert; "
                   "buchen oder drucken Sie ihn dafür nicht noch einmal.")
                   .arg(a.beleg);
    case Ende::AnderswoOffen: {
        QString text =
            nichtGebuchtText(a, a.fehler + QStringLiteral("\nVon der Buchung wurde nichts geschrieben."));
        if (vorgemerkt)
            text += kBleibtVorgemerkt;
        return text;
    }
    // Neither "booked" nor "not booked" may be claimed here, so the text sends the person to look
    // it up. arg() binds to the literal before it and not to the whole sum, which leaves a.fehler
    // untouched.
    case Ende::AnderswoUngewiss: {
        QString text =
            a.fehler +
            QStringLiteral("\nOb die Buchung des Belegs %1 geschrieben wurde, lässt sich nicht feststellen.")
                .arg(a.beleg) +
            nachsehen(a);
        // What of it was not written leaves its due line in place: whoever takes the lock next
        // books it, once.
        if (vorgemerkt)
            text +=
                QStringLiteral("\nWurde sie nicht geschrieben, bleibt sie vorgemerkt und wird beim nächsten "
                               "Speichern an diesem oder einem anderen Arbeitsplatz oder beim nächsten "
                               "Programmstart nachgeholt. Buchen Sie den Beleg daher nicht von Hand, und "
                               "drucken Sie ihn nicht noch einmal.");
        return text;
    }
    case Ende::NichtMehrFaellig:
        // Booked by another installation meanwhile (this one's sign of life looked left behind),
        // or the tables restored from a backup: booking again could only book twice.
        return QStringLiteral("Der Beleg ") + a.beleg +
               QStringLiteral(" ist nicht mehr zur Buchung vorgemerkt: Er wurde inzwischen an "
                              "einem anderen Arbeitsplatz gebucht, oder die Daten wurden "
                              "zurückgespielt.\nEs wurde nichts gebucht.");
    }
    return QString();
}

// The catch-up runs without the person having asked for it, so it speaks up only when something
// was left undone, dropped or uncertain. A posting booked with all pages printed and no open
// question gives an empty string.
QString nachgeholt(const Buchungsausgang& a) {
    switch (a.ende) {
    case Ende::Gebucht:
        if (a.unbeantwortet.isEmpty())
            return a.seiten == Seitenlage::Gedruckt
                       ? QString()
                       : nachgeholtKopf(a) + QStringLiteral("Sie wurde nachgeholt.") + seitenText(a);
        // The literal ends with the first bullet and join() supplies the others: two questions A
        // and B become "- A" and "- B" on separate lines. seitenText adds nothing if the pages are
        // complete.
        return nachgeholtKopf(a) +
               QStringLiteral(
                   "Sie wurde nachgeholt. Dabei wurde niemand gefragt, und es blieb bei „Nein“ für:\n- ") +
               a.unbeantwortet.join(QStringLiteral("\n- ")) +
               QStringLiteral("\nHolen Sie davon bei Bedarf von Hand nach, was geschehen soll.") +
               seitenText(a);
    // Another workstation has booked this posting or fixed it for booking, so the catch-up has
    // nothing to ask of the person here.
    case Ende::AnderswoGebucht:
    case Ende::AnderswoFestgelegt:
        return QString();
    case Ende::AnderswoUngewiss:
        return nachgeholtKopf(a) + a.fehler +
               QStringLiteral("\nOb sie geschrieben wurde, lässt sich nicht feststellen.") + nachsehen(a);
    case Ende::NichtGespeichert:
        return nachgeholtKopf(a) + QStringLiteral("Es wurde nichts gebucht und die Vormerkung gelöscht.\n") +
               a.fehler;
    case Ende::DruckGestoppt:
    case Ende::NichtMehrFaellig:
        return QString();
    // All four leave the posting due with nothing written, so they share one text. lagerHinweis
    // adds advice only if the stock issue was what failed.
    case Ende::Offen:
    case Ende::NichtGeschrieben:
    case Ende::OhneSperre:
    case Ende::AnderswoOffen:
        return nachgeholtKopf(a) +
               QStringLiteral("Sie konnte nicht nachgeholt werden und bleibt vorgemerkt; es wurde nichts "
                              "davon gebucht.\n") +
               a.fehler + lagerHinweis(a);
    }
    return QString();
}

// States that another workstation has caught up the posting, so it suits booked outcomes only. It
// ends without punctuation: callers continue with a colon or a semicolon.
QString druckplatzKopf(const Buchungsausgang& a) {
    return nachgeholtKopf(a) +
           QStringLiteral("Der Druck vom %1 an diesem Arbeitsplatz wurde nicht zu Ende gebucht, weil das "
                          "Programm vorher beendet oder zu lange angehalten wurde. Ein anderer Arbeitsplatz "
                          "hat die Buchung nachgeholt")
               .arg(a.gedruckt);
}

// For the workstation whose print another one's catch-up took up: what became of it, booked or
// dropped (with the questions left at "Nein"); nothing where nothing was settled, nor where only
// its pages are owed (the request to print them tells it, nachdruck).
QString druckplatz(const Buchungsausgang& a) {
    switch (a.ende) {
    case Ende::Gebucht:
        // With pages missing and no open question this stays silent, because nachdruck already
        // reports the booking along with the pages. With open questions both texts apply, and this
        // one leaves the pages to nachdruck.
        if (a.unbeantwortet.isEmpty())
            return a.seiten == Seitenlage::Gedruckt
                       ? druckplatzKopf(a) + QStringLiteral(": Der Beleg ist gespeichert und gebucht.")
                       : QString();
        return druckplatzKopf(a) +
               QStringLiteral("; dabei wurde niemand gefragt, und es blieb bei „Nein“ für:\n- ") +
               a.unbeantwortet.join(QStringLiteral("\n- ")) +
               QStringLiteral("\nHolen Sie davon bei Bedarf von Hand nach, was geschehen soll.");
    case Ende::NichtGespeichert:
        // Uses nachgeholtKopf and not druckplatzKopf, whose sentence claims that the posting was
        // caught up.
        return nachgeholtKopf(a) +
               QStringLiteral("Der Druck vom %1 an diesem Arbeitsplatz wurde nicht gebucht, und die "
                              "Vormerkung der Buchung ist gelöscht.\n")
                   .arg(a.gedruckt) +
               a.fehler;
    case Ende::DruckGestoppt:
    case Ende::NichtMehrFaellig:
    case Ende::Offen:
    case Ende::NichtGeschrieben:
    case Ende::OhneSperre:
    case Ende::AnderswoGebucht:
    case Ende::AnderswoFestgelegt:
    case Ende::AnderswoOffen:
    case Ende::AnderswoUngewiss:
        return QString();
    }
    return QString();
}

// The one request to print the pages of a booked posting that were not all printed, for the
// workstation that printed them.
QString nachdruck(Buchungsausgang a) {
    if (a.ende != Ende::Gebucht || a.seiten == Seitenlage::Gedruckt)
        return QString();
    // The copy is changed because this text is for the very workstation that is to print: with the
    // flag still set, seitenText would stop at "do not reprint here" and leave out how to do it.
    // The caller's outcome keeps its flag.
    a.nachdruckAnderswo = false;
    return druckplatzKopf(a) + QStringLiteral(": Der Beleg ist gespeichert und gebucht.") + seitenText(a);
}

} // namespace

// A delivery note is named by LieferscheinNr, the other kinds by ABRGNR. An unlisted kind gets the
// bare number without a code, which druckbelegeNennen then has to cope with.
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

// Names documents in the accusative, to follow "Drucken Sie". LS0007/2026 gives "LS" to
// typAusKuerzel; a code it does not know becomes "den Beleg" plus the whole identifier. Several
// entries are joined by "und" throughout, and an empty list gives an empty string.
QString druckbelegeNennen(const QStringList& belege) {
    QStringList namen;
    for (const QString& k : belege) {
        const auto typ = typAusKuerzel(k.left(2));
        if (!typ) {
            namen << QStringLiteral("den Beleg ") + k;
            continue;
        }
        const QString artikel = *typ == Belegtyp::Lieferschein ? QStringLiteral("den ")
                                : *typ == Belegtyp::Angebot    ? QStringLiteral("das ")
                                                               : QStringLiteral("die ");
        namen << artikel + typdaten(*typ).name + QLatin1Char(' ') + k;
    }
    return namen.join(QStringLiteral(" und "));
}

// One outcome can be put through several ways, since the composers leave it unchanged. vorgemerkt
// matters for Arbeitsplatz alone; the other three take what they say about the due line from
// a.ende.
QString buchungsmeldung(const Buchungsausgang& a, Buchungsweg weg, bool vorgemerkt) {
    switch (weg) {
    case Buchungsweg::Arbeitsplatz:
        return amArbeitsplatz(a, vorgemerkt);
    case Buchungsweg::Nachholen:
        return nachgeholt(a);
    case Buchungsweg::Druckplatz:
        return druckplatz(a);
    case Buchungsweg::Nachdruck:
        return nachdruck(a);
    }
    return QString();
}

} // namespace belege
