#include "offeneposten/zahlung.h"

#include "common/amount.h"
#include "common/records.h"
#include "common/tabellen.h"
#include "common/toolbase.h"
#include "offeneposten/obliste.h"

#include <optional>

namespace offeneposten {

namespace {

std::optional<common::Decimal> zahl(const QString& text) {
    if (!common::isNumeric(text))
        return std::nullopt;
    return common::Decimal::parse(text, common::DotMode::Thousands);
}

} // namespace

void berechnen(belege::OBDatensatz& m) {
    common::Decimal summe;
    for (QString& g : m.G) {
        const auto wert = zahl(g);
        if (!wert)
            continue;
        summe += *wert; // as typed, before the box is rounded
        g = common::betragText(*wert);
    }
    m.Summe = common::betragText(summe);
    const common::Decimal bezahlt = summe.roundHalfEven(2);

    const auto betrag = zahl(m.Betrag);
    const auto gebuehr = m.Mahngebühr.isEmpty() ? std::optional<common::Decimal>(0) : zahl(m.Mahngebühr);
    m.Restbetrag = betrag && gebuehr ? common::betragText(*betrag + *gebuehr - bezahlt) : QString();
    if (!m.Mahngebühr.isEmpty() && gebuehr)
        m.Mahngebühr = common::betragText(*gebuehr);
}

QString zahlungszeile(const belege::OBDatensatz& m, QString* fehler) {
    belege::OBDatensatz z = m;
    z.Kennung = QStringLiteral("RG");
    z.UnsereZeichen.clear();
    z.IhreZeichen.clear();
    z.Belegart = QStringLiteral("Rechnung");
    z.BruttoButton.clear();
    z.NettoButton.clear();
    z.Gesamt.clear();
    z.MWST.clear();
    z.MWST2.clear();
    z.Feld58.clear();
    z.Feldanzahl = belege::OBDatensatz::kMaxFelder;
    return z.toLine(fehler);
}

Speicherergebnis zahlungenSpeichern(const QString& dbPath, const belege::OBDatensatz& m) {
    Speicherergebnis e;
    common::Table ob = common::Table::read(dbPath, tabellen::OffeneBelege);
    if (ob.status() == common::Table::Status::Missing) {
        e.art = Speicherergebnis::Art::KeineTabelle;
        return e;
    }
    if (ob.status() == common::Table::Status::Unreadable) {
        e.fehler = ob.errorMessage();
        return e;
    }
    QString fehler;
    const QString zeile = zahlungszeile(m, &fehler);
    if (!fehler.isEmpty()) {
        e.fehler = fehler;
        return e;
    }
    int treffer = 0;
    const qsizetype verbliebene = ob.umschreiben([&](QStringView z) {
        if (z.isEmpty() || common::feldAnsicht(z, 1) != QLatin1String("RG") ||
            common::feldAnsicht(z, 2) != m.Belegnummer)
            return common::Umschrift::behalten();
        ++treffer;
        return common::Umschrift::ersetzen(zeile);
    });
    if (treffer == 0 || m.Belegnummer.isEmpty()) {
        e.art = Speicherergebnis::Art::NichtGefunden;
        return e;
    }
    ob.leereZeilenAnfuegen(verbliebene, 1);
    if (!ob.save()) {
        e.fehler = ob.errorMessage();
        return e;
    }
    e.art = Speicherergebnis::Art::Gespeichert;
    return e;
}

QString rechnungAustragen(const QString& dbPath, const QString& nummer, bool erledigt) {
    return belegeEntfernen(dbPath, {QStringLiteral("RG") + nummer}, 0, erledigt).fehler;
}

Mahnknoepfe checkMahndate(const QString& md1, const QString& md2, const QString& md3) {
    Mahnknoepfe k;
    if (!md3.isEmpty())
        k.c8 = true;
    else if (!md2.isEmpty())
        k.c7 = true;
    else if (!md1.isEmpty())
        k.c6 = true;
    return k;
}

} // namespace offeneposten
