/*
 * Computes, checks and stores what the payment window holds for one open invoice. berechnen rounds
 * the boxes and derives the paid sum and the balance; zahlungenSpeichern does not call it, so
 * Summe and Restbetrag are written as the caller hands them over. A save first runs keinBetrag and
 * keinDatum without the lock, then reads, rewrites and writes the table in one run under it.
 * rechnungAustragen passes the removal on, and both ways of changing the table use gleicheEingaben
 * to notice that the invoice was changed elsewhere.
 */
#include "offeneposten/zahlung.h"

#include "common/amount.h"
#include "common/gdate.h"
#include "common/records.h"
#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "common/toolbase.h"
#include "offeneposten/obliste.h"

#include <optional>

namespace offeneposten {

namespace {

// The values the payment window stores and a person types: the address, the invoice amount, the
// agreement, the payments, the dunning dates and the fee (the paid sum and the balance follow
// from them).
bool gleicheEingaben(const belege::OBDatensatz& a, const belege::OBDatensatz& b) {
    // Text is compared with text, not value with value: a payment of "5" and one of "5,00" differ.
    // So `gelesen` has to be the record as it was read, before berechnen gave its amounts two
    // decimals.
    return a.KDName == b.KDName && a.Ansprechpartner == b.Ansprechpartner && a.Straße == b.Straße &&
           a.PLZ == b.PLZ && a.Wohnort == b.Wohnort && a.Betrag == b.Betrag && a.Notizen == b.Notizen &&
           a.D == b.D && a.B == b.B && a.G == b.G && a.MD1 == b.MD1 && a.MD2 == b.MD2 && a.MD3 == b.MD3 &&
           a.Mahngebühr == b.Mahngebühr;
}

} // namespace

void berechnen(belege::OBDatensatz& m) {
    common::Decimal summe;
    for (QString& g : m.G) {
        const auto wert = common::zahlLesen(g);
        // A box that holds no number adds nothing and keeps its text, so that keinBetrag can still
        // find and name it.
        if (!wert)
            continue;
        summe += *wert; // as typed, before the box is rounded
        g = common::betragText(*wert);
    }
    m.Summe = common::betragText(summe);
    // The balance is worked out from the rounded sum: payments of 10.004 and 20.004 make 30.008,
    // and 30.01 is taken off.
    const common::Decimal bezahlt = summe.roundHalfEven(2);

    const auto betrag = common::zahlLesen(m.Betrag);
    // An empty fee counts as zero; one that is given but is no number leaves no value, and with it
    // no balance.
    const auto gebuehr =
        m.Mahngebühr.isEmpty() ? std::optional<common::Decimal>(0) : common::zahlLesen(m.Mahngebühr);
    // Amount 100, fee 5 and 30 paid leave 75.
    m.Restbetrag = betrag && gebuehr ? common::betragText(*betrag + *gebuehr - bezahlt) : QString();
    // Rounded only after the balance has used the fee as typed. An empty fee stays empty and does
    // not turn into a zero amount.
    if (!m.Mahngebühr.isEmpty() && gebuehr)
        m.Mahngebühr = common::betragText(*gebuehr);
}

std::optional<KeinBetrag> keinBetrag(const belege::OBDatensatz& m) {
    const auto keiner = [](const QString& text) {
        return !text.trimmed().isEmpty() && !common::zahlLesen(text);
    };
    if (keiner(m.Betrag))
        return KeinBetrag{
            KeinBetrag::kRechnungsbetrag,
            QStringLiteral("Der Rechnungsbetrag („%1“) ist kein Betrag.\n"
                           "Bitte den Rechnungsbetrag korrigieren. Es wurde nichts gespeichert.")
                .arg(m.Betrag)};
    // `zeile` counts from 0, the notice from 1: a bad third box gives zeile 2 and "Zahlung 3". The
    // constants for the invoice amount and the fee are negative, so they never meet a row number.
    for (int i = 0; i < int(m.G.size()); ++i)
        if (keiner(m.G[size_t(i)]))
            return KeinBetrag{i, QStringLiteral("Der Betrag der Zahlung %1 („%2“) ist kein Betrag.\n"
                                                "Bitte den Betrag korrigieren. Es wurde nichts gespeichert.")
                                     .arg(QString::number(i + 1), m.G[size_t(i)])};
    if (keiner(m.Mahngebühr))
        return KeinBetrag{KeinBetrag::kGebuehr,
                          QStringLiteral("Die Mahngebühr („%1“) ist kein Betrag.\n"
                                         "Bitte die Mahngebühr korrigieren. Es wurde nichts gespeichert.")
                              .arg(m.Mahngebühr)};
    return std::nullopt;
}

std::optional<KeinDatum> keinDatum(const belege::OBDatensatz& m) {
    for (int i = 0; i < int(m.D.size()); ++i) {
        const QString& d = m.D[size_t(i)];
        // Not trimmed, unlike the amounts: a box holding only blanks goes to parseGermanDate as a
        // given date.
        if (!d.isEmpty() && !common::parseGermanDate(d))
            return KeinDatum{i, QStringLiteral("Das Datum der Zahlung %1 („%2“) ist kein gültiges Datum.\n"
                                               "Bitte das Datum korrigieren. Es wurde nichts gespeichert.")
                                    .arg(QString::number(i + 1), d)};
    }
    return std::nullopt;
}

QString zahlungszeile(const belege::OBDatensatz& gespeichert, const belege::OBDatensatz& m, QString* fehler) {
    // Starts from the stored record, so a field not assigned below keeps its stored value. A new
    // box of the window has to be added here and in gleicheEingaben, else it is not saved or its
    // change elsewhere goes unnoticed.
    belege::OBDatensatz z = gespeichert;
    z.KDName = m.KDName;
    z.Ansprechpartner = m.Ansprechpartner;
    z.Straße = m.Straße;
    z.PLZ = m.PLZ;
    z.Wohnort = m.Wohnort;
    z.Betrag = m.Betrag;
    z.Restbetrag = m.Restbetrag;
    z.Summe = m.Summe;
    z.Notizen = m.Notizen;
    z.D = m.D;
    z.B = m.B;
    z.G = m.G;
    z.MD1 = m.MD1;
    z.MD2 = m.MD2;
    z.MD3 = m.MD3;
    z.Mahngebühr = m.Mahngebühr;
    // The copy brought the stored line's own field count along; the line is written with the full
    // count instead.
    z.Feldanzahl = belege::OBDatensatz::kMaxFelder;
    return z.toLine(fehler);
}

Speicherergebnis zahlungenSpeichern(const QString& dbPath, const belege::OBDatensatz& m,
                                    const belege::OBDatensatz* gelesen) {
    Speicherergebnis e;
    // The assignment keeps the finding in the result and tests it at once. Bad input ends here,
    // before the lock is asked for.
    if ((e.keinBetrag = keinBetrag(m))) {
        e.art = Speicherergebnis::Art::KeinBetrag;
        e.fehler = e.keinBetrag->meldung;
        return e;
    }
    if ((e.keinDatum = keinDatum(m))) {
        e.art = Speicherergebnis::Art::KeinDatum;
        e.fehler = e.keinDatum->meldung;
        return e;
    }
    // The lambda reports through `e`. Its `art` starts as Fehler, so a return that sets only
    // `fehler` is a failure.
    const auto lauf = common::gesperrt(dbPath, [&] {
        common::Table ob = common::Table::read(dbPath, tabellen::OffeneBelege);
        if (ob.status() == common::Table::Status::Missing) {
            e.art = Speicherergebnis::Art::KeineTabelle;
            return;
        }
        if (ob.status() == common::Table::Status::Unreadable) {
            e.fehler = ob.errorMessage();
            return;
        }
        QString fehler;
        int treffer = 0;
        QString gespeichert; // the invoice's last line as stored now
        QString zeile;       // and as written
        // The lines change only in the table held in memory; each return before save() leaves the
        // file as it was.
        const qsizetype verbliebene = ob.umschreiben([&](QStringView z) {
            if (z.isEmpty() || common::feldAnsicht(z, 1) != QLatin1String("RG") ||
                common::feldAnsicht(z, 2) != m.Belegnummer)
                return common::Umschrift::behalten();
            // Several lines may carry the number. Each is replaced, `gespeichert` and `zeile` end
            // up with the last one, and `fehler` keeps the first refusal because later lines get
            // no pointer once it is set.
            ++treffer;
            gespeichert = z.toString();
            // Each line keeps the fields the window does not show (our and their reference, the
            // totals of the posting) as stored.
            zeile = zahlungszeile(belege::OBDatensatz::fromLine(gespeichert), m,
                                  fehler.isEmpty() ? &fehler : nullptr);
            return common::Umschrift::ersetzen(zeile);
        });
        // An empty number would match RG lines whose number field is empty, so it counts as not
        // found even with hits. This must come before the comparison below, which needs a stored
        // line.
        if (treffer == 0 || m.Belegnummer.isEmpty()) {
            e.art = Speicherergebnis::Art::NichtGefunden;
            return;
        }
        // Refused only where another workstation changed what this window stores.
        if (gelesen && !gleicheEingaben(belege::OBDatensatz::fromLine(gespeichert), *gelesen)) {
            e.art = Speicherergebnis::Art::Abgelehnt;
            e.fehler = common::anderswoGeaendert(QStringLiteral("Die Rechnung RG") + m.Belegnummer);
            return;
        }
        // A refused value makes zahlungszeile return an empty line, which now stands in the table
        // in place of the invoice; saving would lose it.
        if (!fehler.isEmpty()) {
            e.fehler = fehler;
            return;
        }
        ob.leereZeilenAnfuegen(verbliebene, 1);
        if (!ob.save()) {
            e.fehler = ob.errorMessage();
            return;
        }
        e.art = Speicherergebnis::Art::Gespeichert;
        e.zeile = zeile;
    });
    // Without a successful run under the lock, its notice replaces whatever result stood in `e`.
    if (!lauf) {
        e.art = Speicherergebnis::Art::Abgelehnt;
        e.fehler = lauf.fehler;
    }
    return e;
}

Entfernergebnis rechnungAustragen(const QString& dbPath, const QString& nummer, bool erledigt,
                                  const belege::OBDatensatz* gelesen) {
    const QString kennung = QStringLiteral("RG") + nummer;
    if (!gelesen)
        return belegeEntfernen(dbPath, {kennung}, 0, erledigt);
    GelisteterBeleg b;
    b.kennung = kennung;
    // Holds its own copy of the record, so it does not depend on the caller's pointer. An invoice
    // with no line left counts as changed; of several lines the last decides, as in
    // zahlungenSpeichern.
    b.wieGelistet = [wie = *gelesen](const QStringList& jetzt) {
        return !jetzt.isEmpty() && gleicheEingaben(belege::OBDatensatz::fromLine(jetzt.last()), wie);
    };
    return gelisteteEntfernen(dbPath, {b}, 0, erledigt);
}

Mahnknoepfe checkMahndate(const QString& md1, const QString& md2, const QString& md3) {
    Mahnknoepfe k;
    // Tested from the latest date down, so at most one flag is set: md1 and md2 filled with md3
    // empty gives c7 alone.
    if (!md3.isEmpty())
        k.c8 = true;
    else if (!md2.isEmpty())
        k.c7 = true;
    else if (!md1.isEmpty())
        k.c6 = true;
    return k;
}

} // namespace offeneposten
