/*
 * Prints the open documents as a list in four sections. druckabschnitte first turns the raw table
 * lines into finished strings, one section for each entry of kArten and in that order, and
 * kopieDrucken then only lays those strings out for one print job. Cells are joined with '|' and
 * matched by position to kObDruckFormat and kObGesamtFormat, so a changed column needs the header,
 * the rows, the totals and the format changed together.
 */
#include "offeneposten/obdruck.h"

#include "belege/offenebelege.h"
#include "common/toolbase.h"
#include "platform/printjob.h"

namespace offeneposten {

namespace {

struct Art {
    const char* kennung;
    const char* titel;
};
constexpr Art kArten[] = {{"RG", "OFFENE-Rechnungen"},
                          {"LS", "OFFENE-Lieferscheine"},
                          {"AB", "OFFENE-Angebote"},
                          {"GS", "OFFENE-Gutschriften"}};

// The latest dunning date of the printout: field 61 with all three, 60 with 59 and 60, else 59.
QString druckMahndatum(const belege::OBDatensatz& d) {
    if (!d.MD1.isEmpty() && !d.MD2.isEmpty() && !d.MD3.isEmpty())
        return d.MD3;
    if (!d.MD1.isEmpty() && !d.MD2.isEmpty())
        return d.MD2;
    // Also the fallback for gaps: with an empty first date the result is empty even when a later
    // one is filled.
    return d.MD1;
}

bool kopieDrucken(platform::PrintJob& job, const std::vector<Druckabschnitt>& teile) {
    if (!job.begin(QStringLiteral("OFFENE-BELEGE")))
        return false;
    common::Listendrucker d(job);
    platform::PrintFont schrift;
    schrift.family = QStringLiteral("Arial");
    schrift.size = 12;
    schrift.bold = true;
    d.setSchrift(schrift);
    d.setY(20);
    d.setX(10);
    d.druckeZeile(QStringLiteral("OFFENE-BELEGE - LISTE vom ") + common::Listendatum());
    d.zeilenende();
    d.setFett(false);
    bool erster = true;
    for (const Druckabschnitt& t : teile) {
        d.abwaerts(erster ? 5 : 10);
        d.setGroesse(12);
        erster = false;
        d.setX(10);
        d.setFett(true);
        d.druckeZeile(t.titel);
        d.zeilenende();
        d.setFett(false);
        d.setFett(true);
        d.setGroesse(8);
        common::ZeileDrucken(d, 10, kObDruckFormat, t.kopf);
        d.setFett(false);
        for (const QString& z : t.zeilen)
            common::ZeileDrucken(d, 10, kObDruckFormat, z);
        d.abwaerts(5);
        d.setFett(true);
        // Starting at 105, the label cell of width 20 ends at 125. That is where the amount column
        // begins in the rows: 10 plus the nine widths before it, 25+18+2+30+2+9+2+25+2 = 115. The
        // sums therefore stand under their columns.
        common::ZeileDrucken(d, 105, kObGesamtFormat, t.gesamt);
        d.setFett(false);
    }
    return job.end();
}

} // namespace

std::vector<Druckabschnitt> druckabschnitte(const QStringList& tabellenzeilen) {
    std::vector<Druckabschnitt> teile;
    for (const Art& a : kArten) {
        const bool rechnung = QLatin1String(a.kennung) == QLatin1String("RG");
        Druckabschnitt t;
        t.titel = QString::fromUtf8(a.titel);
        t.kopf =
            rechnung
                ? QStringLiteral("Beleg-Nr.|Datum||Kunde||PLZ||Wohnort||Betrag|bezahlt|Restbetrag||Mahndatum")
                : QStringLiteral("Beleg-Nr.|Datum||Kunde||PLZ||Wohnort||Betrag||||");
        common::Summe betrag, summe, rest;
        for (const QString& z : tabellenzeilen) {
            if (z.isEmpty() || common::feldAnsicht(z, 1) != QLatin1String(a.kennung))
                continue;
            const belege::OBDatensatz d = belege::OBDatensatz::fromLine(z);
            QString zeile = d.Belegnummer + u'|' + d.Datum + QStringLiteral("||") + d.KDName +
                            QStringLiteral(" ||") + d.PLZ + QStringLiteral("||") + d.Wohnort +
                            QStringLiteral("||") + d.Betrag;
            betrag.add(d.Betrag);
            if (rechnung) {
                zeile += u'|' + d.Summe + u'|' + d.Restbetrag + QStringLiteral("||") + druckMahndatum(d);
                summe.add(d.Summe);
                rest.add(d.Restbetrag);
            } else {
                // Four separators add four empty cells after the amount, which brings the row to
                // the 14 cells of kObDruckFormat, as in an invoice row.
                zeile += QStringLiteral("||||");
            }
            t.zeilen << zeile;
        }
        t.gesamt = QStringLiteral("Gesamt:|") + betrag.text() +
                   (rechnung ? u'|' + summe.text() + u'|' + rest.text() : QStringLiteral("||"));
        // Added even without a matching line, so a kind with no open documents still prints its
        // title, header and total.
        teile.push_back(std::move(t));
    }
    return teile;
}

common::Listenergebnis offeneBelegeDrucken(const QStringList& tabellenzeilen,
                                           const platform::PrintChoice& wahl) {
    // Built once before the copies start, so each copy shows the same rows and sums.
    const std::vector<Druckabschnitt> teile = druckabschnitte(tabellenzeilen);
    return common::KopienDrucken(
        wahl, [&](platform::PrintJob& job, QString&) { return kopieDrucken(job, teile); },
        QStringLiteral("Offene-Belege - Liste wurde ausgedruckt."), QString());
}

} // namespace offeneposten
