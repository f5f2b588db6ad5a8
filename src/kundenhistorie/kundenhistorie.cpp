#include "kundenhistorie/kundenhistorie.h"

#include "common/amount.h"
#include "common/gdate.h"
#include "common/toolbase.h"
#include "documents/suche/belegliste.h"
#include "documents/suche/belegsuche.h"
#include "platform/textfile.h"

#include <algorithm>
#include <array>

namespace kundenhistorie {

namespace {

QString text(QByteArrayView v) {
    return platform::decode1252(v.toByteArray());
}

void addieren(common::Decimal& summe, const QString& feld) {
    if (const auto w = common::Decimal::parse(feld, common::DotMode::Thousands))
        summe += *w;
}

// Calls `treffer` for every line of the customer dated in the period and holding the search
// text, with the fields `felder` (ascending, 1, 2 and 3 first) of that line.
template <size_t N, class F>
void kundenzeilen(const QByteArray& tabelle, const QString& kdnr, const QDate& von, const QDate& bis,
                  const QString& suchtext, const int (&felder)[N], F&& treffer) {
    const QByteArray nr = platform::encode1252(kdnr);
    const std::optional<QByteArray> klein =
        suchtext.isEmpty() ? std::optional<QByteArray>() : documents::suche::kleinBytes(suchtext);
    std::array<QByteArrayView, N> f;
    static constexpr int kdFeld[] = {4};
    std::array<QByteArrayView, 1> kd;
    for (const QByteArrayView z : platform::splitCrLfViews(QByteArrayView(tabelle))) {
        if (z.isEmpty())
            continue;
        // The customer number first: one comparison before anything else is read.
        common::feldAnsichten(z, kdFeld, kd);
        if (kd[0] != QByteArrayView(nr))
            continue;
        common::feldAnsichten(z, felder, f);
        const auto d = common::parseGermanDate(QString::fromLatin1(f[2]));
        if (!d || *d < von || bis < *d)
            continue;
        if (!suchtext.isEmpty() && (!klein || documents::suche::kleinBytes(z).indexOf(*klein) < 0))
            continue;
        treffer(z, f, *d);
    }
}

} // namespace

Historienteil historienteil(const QByteArray& tabelle, const QString& kdnr, const QDate& von,
                            const QDate& bis, const QString& suchtext) {
    Historienteil t;
    common::Decimal netto, brutto;
    static constexpr int felder[] = {1, 2, 3};
    kundenzeilen(
        tabelle, kdnr, von, bis, suchtext, felder, [&](QByteArrayView z, const auto& f, const QDate&) {
            Historienzeile r;
            r.nummer = text(f[1]);
            r.datum = text(f[2]);
            const QString feld1 = QString::fromLatin1(f[0]);
            bool zahl = false;
            feld1.toInt(&zahl);
            r.mitBetraegen = zahl || feld1 == QLatin1String("short") || feld1 == QLatin1String("large");
            if (r.mitBetraegen) {
                const int zwei[] = {documents::suche::nettoFeld(feld1), documents::suche::bruttoFeld(feld1)};
                std::array<QByteArrayView, 2> b;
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
    Kundenabschnitt a;
    a.ueberschrift = documents::suche::abschnittsueberschrift(typ);
    common::Decimal netto, brutto;
    static constexpr int felder[] = {1, 2, 3, 5, 7, 8, 9};
    kundenzeilen(
        tabelle, kdnr, von, bis, filter ? suchtext : QString(), felder,
        [&](QByteArrayView z, const auto& f, const QDate& d) {
            const QString feld1 = QString::fromLatin1(f[0]);
            const int zwei[] = {documents::suche::nettoFeld(feld1), documents::suche::bruttoFeld(feld1)};
            std::array<QByteArrayView, 2> b;
            common::feldAnsichten(z, zwei, b);
            const QString n = text(b[0]), g = text(b[1]);
            addieren(netto, n);
            addieren(brutto, g);
            const QString zellen[] = {
                text(f[1]), common::germanDate(d), text(f[3]), text(f[4]), text(f[5]), text(f[6]), n, g};
            QStringList z8(std::begin(zellen), std::end(zellen));
            a.zeilen << z8.join(QStringLiteral("||"));
        });
    a.netto = common::betragText(netto);
    a.brutto = common::betragText(brutto);
    return a;
}

Kundenliste kundenliste(const QString& dbPath, const std::vector<Belegtyp>& arten, const QString& kdnr,
                        const QString& kdName, const QDate& von, const QDate& bis, bool filter,
                        const QString& suchtext) {
    Kundenliste l;
    l.kdName = kdName;
    l.von = von;
    l.bis = bis;
    l.suchtext = filter ? suchtext : QString();
    for (Belegtyp typ : kArten)
        if (std::find(arten.begin(), arten.end(), typ) != arten.end())
            l.abschnitte.push_back(kundenabschnitt(typ, documents::suche::belegtabelleBytes(dbPath, typ),
                                                   kdnr, von, bis, filter, suchtext));
    return l;
}

namespace {

bool kopieDrucken(platform::PrintJob& job, const Kundenliste& l) {
    const QString titel = QStringLiteral("Belegliste für Kunde ") + l.kdName;
    if (!job.begin(titel))
        return false;
    common::Listendrucker d(job);
    platform::PrintFont schrift;
    schrift.family = QStringLiteral("Arial");
    schrift.size = common::kListeTitelPunkt;
    schrift.bold = true;
    d.setSchrift(schrift);
    d.setY(common::kListeSeitenAnfangMm);
    d.setX(10);
    d.druckeZeile(titel);
    d.setX(10);
    d.druckeZeile(QStringLiteral("Zeitraum ") + common::germanDate(l.von) + QStringLiteral(" - ") +
                  common::germanDate(l.bis));
    d.zeilenende();
    if (!l.suchtext.isEmpty()) {
        d.setX(10);
        d.druckeZeile(QStringLiteral("Suchtext: ") + l.suchtext);
        d.zeilenende();
    }
    const common::Spaltenformat format(documents::suche::kListenFormat);
    const common::Spaltenformat summen(documents::suche::kListenSummenFormat);
    for (const Kundenabschnitt& a : l.abschnitte) {
        d.setGroesse(common::kListeTitelPunkt);
        d.setFett(true);
        d.abwaerts(common::kListeAbstandMm);
        d.setX(10);
        d.druckeZeile(a.ueberschrift);
        d.zeilenende();
        d.setGroesse(9);
        common::ZeileDrucken(d, 10, format, documents::suche::kListenKopf);
        d.setFett(false);
        for (const QString& zeile : a.zeilen)
            common::ZeileDrucken(d, 10, format, zeile);
        d.abwaerts(common::kListeAbstandMm);
        d.setFett(true);
        common::ZeileDrucken(d, 136, summen,
                             QStringLiteral("Gesamt:||") + a.netto + QStringLiteral("||") + a.brutto);
        d.setFett(false);
    }
    return job.end();
}

} // namespace

common::Listenergebnis kundenlisteDrucken(const Kundenliste& liste, const platform::PrintChoice& wahl) {
    return common::KopienDrucken(
        wahl, [&](platform::PrintJob& job, QString&) { return kopieDrucken(job, liste); },
        kKundenlisteGedruckt, QStringLiteral("Die Belegliste konnte nicht gedruckt werden."));
}

std::optional<Belegtyp> artAusWort(const QString& wort) {
    for (Belegtyp typ : kArten)
        if (documents::typdaten(typ).name == wort)
            return typ;
    return std::nullopt;
}

QString nummerAusOffenerZeile(const QString& zeile) {
    return GetWord(zeile, 2).right(9);
}

QString nummerAusHistorienzeile(const QString& zeile) {
    return GetWord(zeile, 1).left(9);
}

} // namespace kundenhistorie
