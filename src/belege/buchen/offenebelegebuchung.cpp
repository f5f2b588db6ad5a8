#include "belege/buchen/offenebelegebuchung.h"
#include "common/tabellen.h"

#include "belege/erledigtebelege.h"
#include "common/amount.h"
#include "common/records.h"
#include "common/tabellenlauf.h"
#include "common/toolbase.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"

#include <algorithm>
#include <optional>

namespace belege {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

struct Art {
    QString kennung;
    QString belegart;
};

std::optional<Art> artDaten(int art) {
    switch (art) {
    case kAngebot:
        return Art{QStringLiteral("AB"), QStringLiteral("Angebot")};
    case kGutschrift:
        return Art{QStringLiteral("GS"), QStringLiteral("Gutschrift")};
    case kLieferschein:
        return Art{QStringLiteral("LS"), QStringLiteral("Lieferschein")};
    case kRechnung:
        return Art{QStringLiteral("RG"), QStringLiteral("Rechnung")};
    default:
        return std::nullopt;
    }
}

QString belegartZu(const QString& kennung) {
    for (int art : {kAngebot, kGutschrift, kLieferschein, kRechnung})
        if (artDaten(art)->kennung == kennung)
            return artDaten(art)->belegart;
    return QString();
}

// The number under which a kind is entered: a delivery note's own is the label's caption.
QString nummerZu(const Buchungsbeleg& b) {
    return b.art == kLieferschein ? b.LieferscheinNr : b.ABRGNR;
}

bool istZeile(QStringView zeile, const QString& kennung, const QString& nummer) {
    return !zeile.isEmpty() && common::feldAnsicht(zeile, 1) == kennung &&
           common::feldAnsicht(zeile, 2) == nummer;
}

// Fields 1 and 2 of a line, joined, equal the key.
template <typename View> bool schluesselGleich(View k, View n, const QString& schluessel) {
    return k.size() + n.size() == schluessel.size() && QStringView(schluessel).startsWith(k) &&
           QStringView(schluessel).sliced(k.size()) == n;
}

bool hatSchluessel(QStringView zeile, const QString& schluessel) {
    return schluesselGleich(common::feldAnsicht(zeile, 1), common::feldAnsicht(zeile, 2), schluessel);
}

// Fields 1 and 2 of a stored line when both are plain ASCII: then a rewrite can tell on the bytes
// that the line is not one it looks for, and keeps it without decoding it.
bool kopfFelder(QByteArrayView zeile, QLatin1String (&f)[2]) {
    static constexpr int kFelder[] = {1, 2};
    return common::asciiFelder(zeile, kFelder, f);
}

QString nichtEingetragen(const QString& kennung) {
    return QStringLiteral("Der Beleg ") + kennung +
           QStringLiteral(" wurde nicht in die offenen Belege eingetragen.");
}

// A new first line: the table's text becomes the line, CR LF, and the text as it was.
void voranstellen(common::Table& tabelle, const QString& zeile) {
    if (!tabelle.firstRecord().isNull())
        tabelle.insertTop(zeile);
    else
        tabelle.setText(zeile + kCrLf + tabelle.text());
}

// An offer, delivery note or credit note: its line replaces every line of its key in place,
// or goes first when no line has its key. False when the line could not be built (then the
// table is as it was).
bool eintragen(common::Table& ob, const OBDatensatz& satz, common::Rueckfragen& fragen) {
    QString fehler;
    const QString zeile = satz.toLine(&fehler);
    if (!fehler.isEmpty()) {
        fragen.melden(fehler + QLatin1Char('\n') + nichtEingetragen(satz.belegkennung()));
        return false;
    }
    // Fields 1 and 2 are compared exactly: a number that only begins with this one, or stands
    // inside another field, is another document.
    int treffer = 0;
    const qsizetype verbliebene = ob.umschreiben(
        [&](QStringView s) {
            if (!istZeile(s, satz.Kennung, satz.Belegnummer))
                return common::Umschrift::behalten();
            ++treffer;
            return common::Umschrift::ersetzen(zeile);
        },
        [&](QByteArrayView z) {
            QLatin1String f[2];
            return kopfFelder(z, f) && !(f[0] == satz.Kennung && f[1] == satz.Belegnummer);
        });
    // A rewrite writes every piece followed by CR LF, the empty last one too.
    if (treffer > 0)
        ob.leereZeilenAnfuegen(verbliebene, 1);
    else
        voranstellen(ob, zeile);
    return true;
}

// The stored line of an invoice printed again, with the new amount when it differs and the
// user agrees. Only fields 18 and 19 change; every other field stays as stored. The answer holds
// for this invoice with these two amounts only.
QString betragPruefen(const QString& zeile, const Buchungsbeleg& b, common::Rueckfragen& fragen) {
    const QString alt = GetField(zeile, 18);
    if (alt == b.Betrag)
        return zeile;
    const auto antwort = fragen.antwort(
        QStringLiteral("Rechnungsbetrag RG%1 %2 -> %3").arg(b.ABRGNR, alt, b.Betrag),
        QStringLiteral("Zwischen dem Rechnungsbetrag der eben ausgedruckten Rechnung\n"
                       "und dem Betrag in der offenen Belege Liste, besteht ein Unterschied!\n"
                       "Soll der neue Betrag in die offenen Belege übernommen werden?"),
        platform::MsgButtons::YesNo, QStringLiteral("Rechnung in den offenen Belegen ändern?"));
    if (antwort != platform::MsgResult::Yes)
        return zeile;
    if (b.Betrag.contains(QStringLiteral("','")))
        return zeile; // would shift the fields after it
    QString rest = GetField(zeile, 19);
    if (!b.LieferscheinNr.isEmpty()) {
        // Only an unpaid invoice follows the new amount.
        if (rest == alt)
            rest = b.Betrag;
    } else {
        const QString summe = GetField(zeile, 20);
        const auto neu = common::zahlLesen(b.Betrag);
        const auto bezahlt = summe.isEmpty() ? std::optional<common::Decimal>(0) : common::zahlLesen(summe);
        if (neu && bezahlt)
            rest = common::betragText(*neu - *bezahlt);
    }
    // The pieces between the separators, the first with the line's leading quote.
    QStringList felder = zeile.split(QStringLiteral("','"));
    while (felder.size() < 19)
        felder << QString();
    felder[17] = b.Betrag;
    felder[18] = rest;
    return felder.join(QStringLiteral("','"));
}

// False when the invoice's line could not be built (then the table is as it was).
bool rechnungEintragen(common::Table& ob, Buchungsbeleg& b, common::Rueckfragen& fragen) {
    const QString nummer = b.ABRGNR;
    const common::Table vorher = ob;
    const QString& lsNr = b.LieferscheinNr;
    if (!lsNr.isEmpty())
        b.OBkill += QStringLiteral(" LS") + lsNr;
    const auto istLieferschein = [&](QStringView s) {
        return !lsNr.isEmpty() && istZeile(s, QStringLiteral("LS"), lsNr);
    };

    // The invoice's own lines are checked against the new amount; the delivery note's go.
    int treffer = 0;
    const qsizetype verbliebene = ob.umschreiben(
        [&](QStringView s) {
            if (istZeile(s, QStringLiteral("RG"), nummer)) {
                ++treffer;
                return common::Umschrift::ersetzen(betragPruefen(s.toString(), b, fragen));
            }
            return istLieferschein(s) ? common::Umschrift::entfernen() : common::Umschrift::behalten();
        },
        [&](QByteArrayView z) {
            QLatin1String f[2];
            return kopfFelder(z, f) && !(f[0] == QLatin1String("RG") && f[1] == nummer) &&
                   !(!lsNr.isEmpty() && f[0] == QLatin1String("LS") && f[1] == lsNr);
        });
    if (treffer > 0) {
        ob.leereZeilenAnfuegen(verbliebene, 1);
    } else {
        QString fehler;
        const QString zeile = obEintrag(b, QStringLiteral("RG"), nummer).toLine(&fehler);
        if (!fehler.isEmpty()) {
            ob = vorher;
            fragen.melden(fehler + QLatin1Char('\n') + nichtEingetragen(QStringLiteral("RG") + nummer));
            return false;
        }
        // Without a delivery note nothing went and the text is as read.
        if (!lsNr.isEmpty())
            ob.leereZeilenAnfuegen(verbliebene, 1);
        voranstellen(ob, zeile);
    }
    return true;
}

// The documents this one was made from leave the open documents and join the done list: both
// tables change together. False when there is nothing to book.
bool umgewandelteErledigen(common::Table& ob, ErledigteBelege& erledigt, Buchungsbeleg& b) {
    if (b.OBkill.isEmpty())
        return false;
    const QStringList schluessel = b.OBkill.split(QLatin1Char(' '));

    // One pass per key in the stored format, each leaving one more empty line at the end. An
    // empty key matches the empty lines, which then go as well: the ones earlier passes left
    // too, so the last empty key decides how many stay.
    const qsizetype verbliebene = ob.umschreiben(
        [&](QStringView z) {
            for (const QString& s : schluessel)
                if (hatSchluessel(z, s))
                    return common::Umschrift::entfernen();
            return common::Umschrift::behalten();
        },
        [&](QByteArrayView z) {
            QLatin1String f[2];
            return kopfFelder(z, f) &&
                   std::none_of(schluessel.begin(), schluessel.end(),
                                [&](const QString& s) { return schluesselGleich(f[0], f[1], s); });
        });
    qsizetype neueLeere = schluessel.size();
    for (qsizetype i = schluessel.size() - 1; i >= 0; --i)
        if (schluessel[i].isEmpty()) {
            neueLeere = schluessel.size() - i;
            break;
        }
    ob.leereZeilenAnfuegen(verbliebene, neueLeere);

    for (const QString& s : schluessel)
        erledigt.anfuegen(s);
    b.OBkill.clear();
    return true;
}

} // namespace

QString gutschriftBetrag(const QString& betrag) {
    if (betrag.isEmpty())
        return betrag;
    if (const auto wert = common::zahlLesen(betrag); wert && wert->isZero())
        return betrag;
    return betrag.startsWith(QLatin1Char('-')) ? betrag : QLatin1Char('-') + betrag;
}

OBDatensatz obEintrag(const Buchungsbeleg& b, const QString& kennung, const QString& nummer) {
    const auto wahr = [](bool v) { return v ? QStringLiteral("Wahr") : QStringLiteral("Falsch"); };
    OBDatensatz d;
    d.Kennung = kennung;
    d.Belegnummer = nummer;
    d.Datum = b.Datum;
    d.KDNr = b.KDNr;
    d.KDName = b.KDName;
    d.Ansprechpartner = b.Ansprechpartner;
    d.Straße = b.Straße;
    d.PLZ = b.PLZ;
    d.Wohnort = b.Wohnort;
    d.UnsereZeichen = b.UnsereZeichen;
    d.IhreZeichen = b.IhreZeichen;
    d.Belegart = belegartZu(kennung);
    d.BruttoButton = wahr(b.Brutto);
    d.NettoButton = wahr(b.Netto);
    d.Gesamt = b.Gesamt;
    d.MWST = b.MWST;
    d.MWST2 = b.MWST2;
    d.Betrag = kennung == QLatin1String("GS") ? gutschriftBetrag(b.Betrag) : b.Betrag;
    if (kennung == QLatin1String("RG")) {
        d.Restbetrag = b.Betrag; // a new invoice is wholly unpaid
        d.Feldanzahl = 19;
    }
    return d;
}

OffeneBelegePlan OffeneBelegePlanen(const QString& db, Buchungsbeleg& b, common::Rueckfragen& fragen) {
    const auto art = artDaten(b.art);
    const QString nummer = nummerZu(b);
    // A document without a number could never be found again.
    const bool eintrag = art && !nummer.isEmpty();
    OffeneBelegePlan plan;
    if (!eintrag && b.OBkill.isEmpty())
        return plan;

    // Both files are needed; one that exists but cannot be read leaves everything as it is.
    // Both are read once here and handed through the steps.
    common::Table ob = common::Table::read(db, tabellen::OffeneBelege);
    ErledigteBelege erledigt = ErledigteBelege::read(db);
    if (ob.status() == common::Table::Status::Unreadable || !erledigt.lesbar()) {
        plan.unlesbar =
            ob.status() == common::Table::Status::Unreadable ? ob.errorMessage() : erledigt.errorMessage();
        return plan;
    }

    bool obGeaendert = false;

    if (eintrag && b.art != kGutschrift && !erledigt.enthaelt(art->kennung, nummer)) {
        switch (b.art) {
        case kAngebot:
            if (fragen.antwort(
                    QStringLiteral("Angebot aufnehmen AB") + nummer,
                    QStringLiteral("Soll das Angebot ") + nummer + QStringLiteral(" an ") + b.KDName +
                        QStringLiteral(" zur Nachverfolgung\n"
                                       "in die Datenbank der offenen Belege aufgenommen werden?"),
                    platform::MsgButtons::YesNo,
                    QStringLiteral("Angebot in offene Belege aufnehmen?")) == platform::MsgResult::Yes)
                obGeaendert = eintragen(ob, obEintrag(b, art->kennung, nummer), fragen);
            break;
        case kRechnung:
            obGeaendert = rechnungEintragen(ob, b, fragen);
            break;
        case kLieferschein:
            obGeaendert = eintragen(ob, obEintrag(b, art->kennung, nummer), fragen);
            break;
        default:
            break;
        }
    }

    const bool erledigtGeaendert = umgewandelteErledigen(ob, erledigt, b);
    obGeaendert = erledigtGeaendert || obGeaendert;

    // The credit note comes last, against the done list as the converted documents left it.
    if (eintrag && b.art == kGutschrift && !erledigt.enthaelt(art->kennung, nummer))
        obGeaendert = eintragen(ob, obEintrag(b, art->kennung, nummer), fragen) || obGeaendert;

    if (obGeaendert)
        plan.ob = std::move(ob);
    if (erledigtGeaendert)
        plan.erledigt = std::move(erledigt);
    return plan;
}

} // namespace belege
