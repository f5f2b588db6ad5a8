/*
 * Turns a customer's records in the stored document tables into the lists that the history window
 * and the printout show. historienteil() walks one table through belegzeilen() and collects rows
 * and totals, while kundenliste() builds one section per chosen kind and kundenlisteDrucken()
 * prints the result. The tables arrive as raw Windows-1252 bytes, and the history cells are
 * decoded one by one. The last functions go the other way and read kind and number back out of a
 * displayed row's text.
 */
#include "kundenhistorie/kundenhistorie.h"

#include "belege/suche/belegliste.h"
#include "belege/suche/belegsuche.h"
#include "common/amount.h"
#include "common/gdate.h"
#include "common/toolbase.h"
#include "platform/textfile.h"

#include <algorithm>
#include <array>

namespace kundenhistorie {

namespace {

QString text(QByteArrayView v) {
    return platform::decode1252(v.toByteArray());
}

// An amount that zahlLesen() cannot read adds nothing to the sum; its row is still listed with the
// text as stored.
void addieren(common::Decimal& summe, const QString& feld) {
    if (const auto w = common::zahlLesen(feld))
        summe += *w;
}

} // namespace

Historienteil historienteil(const QByteArray& tabelle, const QString& kdnr, const QDate& von,
                            const QDate& bis, const QString& suchtext) {
    Historienteil t;
    common::Decimal netto, brutto;
    static constexpr int felder[] = {1, 2, 3};
    // The views point into the record's bytes without owning them, so the callback turns what it
    // keeps into QString before the next record.
    std::array<QByteArrayView, 3> f;
    std::array<QByteArrayView, 2> b;
    belege::suche::belegzeilen(tabelle, {von, bis, suchtext, kdnr}, [&](QByteArrayView z, const QDate&) {
        common::feldAnsichten(z, felder, f);
        Historienzeile r;
        r.nummer = text(f[1]);
        r.datum = text(f[2]);
        // Field 1 decides where the amounts stand: with a whole number such as "12", or "short" or
        // "large", nettoFeld() and bruttoFeld() name the columns. With any other value the row
        // keeps only number and date and stays out of the totals.
        const QString feld1 = QString::fromLatin1(f[0]);
        bool zahl = false;
        feld1.toInt(&zahl);
        r.mitBetraegen = zahl || feld1 == QLatin1String("short") || feld1 == QLatin1String("large");
        if (r.mitBetraegen) {
            const int zwei[] = {belege::suche::nettoFeld(feld1), belege::suche::bruttoFeld(feld1)};
            common::feldAnsichten(z, zwei, b);
            r.netto = text(b[0]);
            r.brutto = text(b[1]);
            addieren(netto, r.netto);
            addieren(brutto, r.brutto);
        }
        t.zeilen.push_back(std::move(r));
    });
    t.netto = common::betragText(netto);
    t.brutto = common::betragText(brutto);
    return t;
}

QString suchzeitraumText(const QDate& von, const QDate& bis) {
    return QStringLiteral("Suchzeitraum von: ") + common::germanDate(von) + QStringLiteral(" bis ") +
           common::germanDate(bis);
}

Kundenabschnitt kundenabschnitt(Belegtyp typ, const QByteArray& tabelle, const QString& kdnr,
                                const QDate& von, const QDate& bis, bool filter, const QString& suchtext) {
    return belege::suche::listenabschnitt(typ, tabelle, {von, bis, filter ? suchtext : QString(), kdnr},
                                          false);
}

Kundenliste kundenliste(const QString& dbPath, const std::vector<Belegtyp>& arten, const QString& kdnr,
                        const QString& kdName, const QDate& von, const QDate& bis, bool filter,
                        const QString& suchtext) {
    Kundenliste l;
    l.kdName = kdName;
    l.von = von;
    l.bis = bis;
    l.suchtext = filter ? suchtext : QString();
    // Walking kArten instead of `arten` fixes the order and ignores duplicates: {Rechnung,
    // Angebot, Rechnung} gives one section for each of the two kinds.
    for (Belegtyp typ : kArten)
        if (std::find(arten.begin(), arten.end(), typ) != arten.end())
            l.abschnitte.push_back(kundenabschnitt(typ, belege::suche::belegtabelleBytes(dbPath, typ), kdnr,
                                                   von, bis, filter, suchtext));
    return l;
}

common::Listenergebnis kundenlisteDrucken(const Kundenliste& liste, const platform::PrintChoice& wahl) {
    return common::KopienDrucken(
        wahl,
        [&](platform::PrintJob& job, QString&) {
            const QStringList titel{QStringLiteral("Belegliste für Kunde ") + liste.kdName,
                                    QStringLiteral("Zeitraum ") + common::germanDate(liste.von) +
                                        QStringLiteral(" - ") + common::germanDate(liste.bis)};
            return belege::suche::belegelisteDrucken(job, titel, liste.suchtext, liste.abschnitte);
        },
        kKundenlisteGedruckt, QStringLiteral("Die Belegliste konnte nicht gedruckt werden."));
}

std::optional<Belegtyp> artAusWort(const QString& wort) {
    // The match is exact and case-sensitive: "Rechnung" finds its kind, "rechnung" gives nullopt.
    for (Belegtyp typ : kArten)
        if (belege::typdaten(typ).name == wort)
            return typ;
    return std::nullopt;
}

QString nummerAusOffenerZeile(const QString& zeile) {
    // Anything before the last nine characters falls away: a second word "RG0150/2007" gives
    // "0150/2007".
    return GetWord(zeile, 2).right(9);
}

QString nummerAusHistorienzeile(const QString& zeile) {
    return GetWord(zeile, 1).left(9);
}

} // namespace kundenhistorie
