/*
 * Picks stored documents by date range, customer or text and turns them into printable sections.
 * Every list goes through belegzeilen, which filters a table's raw Windows-1252 bytes and hands
 * each line it takes to a callback; listenabschnitt builds the rows there and adds up the sums in
 * the same pass. zeitraumliste gathers one section per chosen kind, and belegelisteDrucken lays
 * finished sections out in a print job without reading any table. Lines are decoded only after
 * they have passed the filters, so search values are brought into the table's byte form first.
 */
#include "belege/suche/belegliste.h"

#include "belege/suche/belegsuche.h"
#include "common/amount.h"
#include "common/gdate.h"
#include "common/toolbase.h"
#include "platform/textfile.h"

#include <algorithm>
#include <array>

namespace belege::suche {

// The two dates are not put in order: with the start after the end the pair is still returned, and
// belegzeilen then takes no line.
std::optional<std::pair<QDate, QDate>> zeitraum(const Zeitraumwahl& w) {
    if (!w.monate) {
        const auto von = common::parseGermanDate(w.datumVon);
        const auto bis = common::parseGermanDate(w.datumBis);
        if (!von || !bis)
            return std::nullopt;
        return std::pair{*von, *bis};
    }
    const QString vm = MonatNummer(w.vonMonat), bm = MonatNummer(w.bisMonat);
    if (vm.isEmpty() || bm.isEmpty())
        return std::nullopt;
    const auto von = common::parseGermanDate(QStringLiteral("01.") + vm + QLatin1Char('.') + w.vonJahr);
    if (!von)
        return std::nullopt;
    // The last day of the end month: 31, 30, 29 and 28 are tried in turn.
    for (int tag = 31; tag >= 28; --tag)
        if (const auto bis = common::parseGermanDate(QString::number(tag) + QLatin1Char('.') + bm +
                                                     QLatin1Char('.') + w.bisJahr))
            return std::pair{*von, *bis};
    // Reached only when the year text makes no date, since every month has a 28th.
    return std::nullopt;
}

QString abschnittsueberschrift(Belegtyp typ) {
    switch (typ) {
    case Belegtyp::Angebot:
        return QStringLiteral("Angebote: ");
    case Belegtyp::Rechnung:
        return QStringLiteral("Rechnungen: ");
    case Belegtyp::Lieferschein:
        return QStringLiteral("Lieferscheine: ");
    case Belegtyp::Gutschrift:
        return QStringLiteral("Gutschriften: ");
    }
    return {};
}

void belegzeilen(const QByteArray& tabelle, const Zeilenwahl& wahl,
                 const std::function<void(QByteArrayView zeile, const QDate& datum)>& treffer) {
    // An unset customer number takes every customer, while one set to an empty text takes only
    // lines whose field 4 is empty.
    const QByteArray nr = wahl.kdnr ? platform::encode1252(*wahl.kdnr) : QByteArray();
    const bool mitText = !wahl.suchtext.isEmpty();
    // Stays unset when the search text holds a character the code page lacks. No stored line can
    // contain such a text, so the loop then takes nothing, unlike an empty search text, which
    // leaves the filter off.
    const std::optional<QByteArray> textKlein = mitText ? kleinBytes(wahl.suchtext) : std::nullopt;
    QByteArray klein; // the line folded, its storage kept from line to line
    static constexpr int kdFeld[] = {4};
    std::array<QByteArrayView, 1> kd;
    static constexpr int felder[] = {1, 3};
    std::array<QByteArrayView, 2> f;
    for (const QByteArrayView z : platform::splitCrLfViews(QByteArrayView(tabelle))) {
        if (z.isEmpty())
            continue;
        // The customer number first: one comparison before anything else is read.
        if (wahl.kdnr) {
            common::feldAnsichten(z, kdFeld, kd);
            if (kd[0] != QByteArrayView(nr))
                continue;
        }
        common::feldAnsichten(z, felder, f);
        if (wahl.satzartNoetig && f[0].isEmpty())
            continue;
        // Latin-1 is enough here, as a date consists of digits and dots only.
        const auto d = common::parseGermanDate(QString::fromLatin1(f[1]));
        // Both ends belong to the period: with 01.03. to 31.03. a document of 31.03. is taken and
        // one of 01.04. is not.
        if (!d || *d < wahl.von || wahl.bis < *d)
            continue;
        if (mitText) {
            if (!textKlein)
                continue;
            // Folding the whole line is the dearest test, so it comes last and runs only for lines
            // that passed the others.
            kleinBytes(z, klein);
            if (klein.indexOf(*textKlein) < 0)
                continue;
        }
        treffer(z, *d);
    }
}

Listenabschnitt listenabschnitt(Belegtyp typ, const QByteArray& tabelle, const Zeilenwahl& wahl,
                                bool blankNachName) {
    Listenabschnitt a;
    a.ueberschrift = abschnittsueberschrift(typ);
    common::Decimal netto, brutto;
    const QString nachName = blankNachName ? QStringLiteral(" ||") : QStringLiteral("||");
    static constexpr int felder[] = {1, 2, 5, 7, 8, 9};
    std::array<QByteArrayView, 6> f;
    std::array<QByteArrayView, 2> b;
    const auto text = [](QByteArrayView v) { return platform::decode1252(v.toByteArray()); };
    belegzeilen(tabelle, wahl, [&](QByteArrayView z, const QDate& d) {
        common::feldAnsichten(z, felder, f);
        const QString feld1 = QString::fromLatin1(f[0]);
        // Where the totals stand depends on field 1, hence a second split once it is known:
        // "short" gives 63 and 65, "12" gives 7*12+16 = 100 and 7*12+19 = 103.
        const int zwei[] = {nettoFeld(feld1), bruttoFeld(feld1)};
        common::feldAnsichten(z, zwei, b);
        const QString n = text(b[0]), g = text(b[1]);
        a.zeilen << text(f[1]) + QStringLiteral("||") + common::germanDate(d) + QStringLiteral("||") +
                        text(f[2]) + nachName + text(f[3]) + QStringLiteral("||") + text(f[4]) +
                        QStringLiteral("||") + text(f[5]) + QStringLiteral("||") + n + QStringLiteral("||") +
                        g;
        // A total that is no number still appears in its row but adds nothing to the sum; net and
        // gross are judged separately.
        if (const auto w = common::zahlLesen(n))
            netto += *w;
        if (const auto w = common::zahlLesen(g))
            brutto += *w;
    });
    a.netto = common::betragText(netto);
    a.brutto = common::betragText(brutto);
    return a;
}

Listenabschnitt listenabschnitt(Belegtyp typ, const QByteArray& tabelle, const QDate& von, const QDate& bis,
                                bool filter, const QString& suchtext) {
    // Without the filter the search text is passed on as empty, which switches the text test off.
    // The two true values require a non-empty field 1 and put the blank after the name.
    return listenabschnitt(typ, tabelle, {von, bis, filter ? suchtext : QString(), std::nullopt, true}, true);
}

Listenabschnitt listenabschnitt(Belegtyp typ, const QStringList& zeilen, const QDate& von, const QDate& bis,
                                bool filter, const QString& suchtext) {
    return listenabschnitt(typ, platform::encode1252(platform::joinCrLf(zeilen)), von, bis, filter, suchtext);
}

QString listentitel(const QDate& von, const QDate& bis) {
    return QStringLiteral("Belegliste - Suchergebnis für Zeitraum ") + common::germanDate(von) +
           QStringLiteral(" - ") + common::germanDate(bis);
}

} // namespace belege::suche

#include "belege/suche/belegsuche.h"

namespace belege::suche {

Zeitraumliste zeitraumliste(const QString& dbPath, const std::vector<Belegtyp>& arten, const QDate& von,
                            const QDate& bis, bool filter, const QString& suchtext) {
    Zeitraumliste l;
    l.von = von;
    l.bis = bis;
    l.suchtext = suchtext;
    // Runs over the fixed order and not over the caller's, so a kind named twice still gives one
    // section. A chosen kind whose table is missing gives a section without rows.
    for (Belegtyp typ : kListenarten)
        if (std::find(arten.begin(), arten.end(), typ) != arten.end())
            l.abschnitte.push_back(
                listenabschnitt(typ, belegtabelleBytes(dbPath, typ), von, bis, filter, suchtext));
    return l;
}

bool belegelisteDrucken(platform::PrintJob& job, const QStringList& titel, const QString& suchtext,
                        const std::vector<Listenabschnitt>& abschnitte) {
    if (!job.begin(titel.value(0)))
        return false;
    common::Listendrucker d(job);
    platform::PrintFont schrift;
    schrift.family = QStringLiteral("Arial");
    schrift.size = common::kListeTitelPunkt;
    schrift.bold = true;
    d.setSchrift(schrift);
    d.setY(common::kListeSeitenAnfangMm);
    for (const QString& zeile : titel) {
        d.setX(10);
        d.druckeZeile(zeile);
    }
    d.zeilenende();
    if (!suchtext.isEmpty()) {
        d.setX(10);
        d.druckeZeile(QStringLiteral("Suchtext: ") + suchtext);
        d.zeilenende();
    }
    const common::Spaltenformat format(kListenFormat);
    const common::Spaltenformat summen(kListenSummenFormat);
    for (const Listenabschnitt& a : abschnitte) {
        // Must be set again for each section, because the rows of the section before leave the
        // size at 9.
        d.setGroesse(common::kListeTitelPunkt);
        d.setFett(true);
        d.abwaerts(common::kListeAbstandMm);
        d.setX(10);
        d.druckeZeile(a.ueberschrift);
        d.zeilenende();
        d.setGroesse(9);
        common::ZeileDrucken(d, 10, format, kListenKopf);
        d.setFett(false);
        for (const QString& zeile : a.zeilen)
            common::ZeileDrucken(d, 10, format, zeile);
        d.abwaerts(common::kListeAbstandMm);
        d.setFett(true);
        // Starts at 136 so that the sums stand under their columns: rows start at 10 and the
        // widths before the net column add up to 148, which makes 158, and 136 + 20 + 2 is 158 as
        // well. A change to the widths in kListenFormat has to be matched here.
        common::ZeileDrucken(d, 136, summen, a.summenzeile());
        d.setFett(false);
    }
    return job.end();
}

common::Listenergebnis zeitraumlisteDrucken(const Zeitraumliste& liste, const platform::PrintChoice& wahl) {
    // The callback lays the sections out afresh for each job from the same list, so the tables are
    // not read again between copies.
    return common::KopienDrucken(
        wahl,
        [&](platform::PrintJob& job, QString&) {
            return belegelisteDrucken(job, {listentitel(liste.von, liste.bis)}, liste.suchtext,
                                      liste.abschnitte);
        },
        kZeitraumlisteGedruckt, QString());
}

} // namespace belege::suche
