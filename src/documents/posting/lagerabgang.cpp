/*
 * Takes issued goods out of the stock table, either for the rows of a document or for gathered
 * offer items packed into one text. Both ways go through one routine that reads the table, has a
 * list function build the new lines and saves once. For each matching line it is decided whether
 * it is dropped, rewritten or refused, and one refusal discards the whole new list, leaving the
 * table as it was. The text variants use the same list functions without touching a file.
 */
#include "documents/posting/lagerabgang.h"
#include "common/tabellen.h"

#include "articles/lagerartikel.h"
#include "common/amount.h"
#include "common/records.h"
#include "common/toolbase.h"
#include "platform/textfile.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace documents {

namespace {

const QString kTrenner = QStringLiteral("','");

// Text that is not numeric gives an empty optional, which abgang turns into an error message
// instead of calculating with it.
std::optional<common::Decimal> zahl(const QString& text) {
    if (!common::isNumeric(text))
        return std::nullopt;
    return common::Decimal::parse(text, common::DotMode::Thousands);
}

// One matched stock line: gone (single item), lowered, or the reason it cannot be issued.
struct Abgang {
    bool entfernt = false;
    QString zeile;
    QString fehler;
};

// Single items are settled first, so their line goes without stock or quantity being read.
// Otherwise a stock of "10" and a quantity of "3" leave 7 in field 4, and field 36 ends with
// "Menge: 3".
Abgang abgang(const QString& zeile, const QString& menge, const QString& datum, const QString& herkunft) {
    Abgang a;
    if (articles::LagerArtikel::istEinzel(GetField(zeile, 35))) {
        a.entfernt = true;
        return a;
    }
    const QString lagerbestand = GetField(zeile, 4);
    const auto bestand = zahl(lagerbestand);
    if (!bestand) {
        a.fehler = QStringLiteral("Der Lagerbestand „%1“ der Lagernummer %2 ist keine Zahl.")
                       .arg(lagerbestand, GetField(zeile, 1));
        return a;
    }
    const auto abzug = zahl(menge);
    if (!abzug) {
        a.fehler = QStringLiteral("Die Menge „%1“ %2 ist keine Zahl.").arg(menge, herkunft);
        return a;
    }
    // Fields 1 to 35 as stored, field 4 lowered, then the new status as field 36. The pieces
    // between the separators are kept as they are (the first with the line's leading quote).
    QStringList felder = zeile.split(kTrenner).mid(0, 35);
    // Padding a short line makes sure that index 3 exists and that the status added below lands in
    // field 36. A status from an earlier issue was cut off by mid(0, 35), so it is replaced rather
    // than followed by another.
    while (felder.size() < 35)
        felder << QString();
    // Index 3 is field 4, as GetField counts from 1.
    felder[3] = (*bestand - *abzug).toText();
    felder << QStringLiteral("Warenausgang am ") + datum + QStringLiteral(" - Menge: ") + menge;
    a.zeile = felder.join(kTrenner);
    return a;
}

// The lines of a new table, or why none could be built.
struct Lagerzeilen {
    QStringList zeilen;
    QString fehler;
};

// `pass` gets the lines as read and returns the complete new list; nothing is saved unless it
// reports no error.
Lagerbuchung buchen(const QString& dbPath, const std::function<Lagerzeilen(const QStringList&)>& pass) {
    common::Table tabelle = common::Table::read(dbPath, tabellen::LagerArtikel);
    switch (tabelle.status()) {
    // A missing table gives the same default result as a finished booking, whereas an unreadable
    // one is reported as a failure.
    case common::Table::Status::Missing:
        return {};
    case common::Table::Status::Unreadable:
        return {false, tabelle.errorMessage()};
    case common::Table::Status::Ok:
        break;
    }
    const Lagerzeilen neu = pass(tabelle.lines());
    if (!neu.fehler.isEmpty())
        return {false, neu.fehler};
    tabelle.setLines(neu.zeilen);
    if (!tabelle.save())
        return {false, tabelle.errorMessage()};
    return {};
}

} // namespace

// " '#01001','2 '#01017','1" loses its leading space and is split at the remaining one, giving the
// pairs #01001 with 2 and #01017 with 1. A stock number or quantity must therefore contain no
// space. An empty text still gives one pair.
std::vector<std::pair<QString, QString>> angebotsartikel(const QString& obAngebotsartikel) {
    QString text = obAngebotsartikel;
    while (text.startsWith(QLatin1Char(' ')))
        text.remove(0, 1);
    std::vector<std::pair<QString, QString>> items;
    for (const QString& stueck : text.split(QLatin1Char(' ')))
        items.emplace_back(GetField(stueck, 1), GetField(stueck, 2));
    return items;
}

namespace {

// Each row works on the list the row before it left. Two rows with the same stock number and
// quantities 3 and 2 thus lower a stock of 10 to 7 and then to 5. A number without a matching line
// changes no stock and is no error.
Lagerzeilen zeilenAbgangListe(QStringList stuecke, const std::vector<Zeileninhalt>& zeilen,
                              const QString& datum) {
    for (size_t i = 0; i < zeilen.size(); ++i) {
        const QString& lagerNr = zeilen[i].LGNr;
        if (lagerNr.isEmpty())
            continue;
        // The row is counted from 1 here, to match what the user sees in the message.
        const QString herkunft = QStringLiteral("in Zeile %1 (Lagernummer %2)").arg(i + 1).arg(lagerNr);
        QStringList neu;
        for (const QString& stueck : stuecke) {
            // Empty pieces are kept, including those appended by earlier rounds. The stock number
            // is compared without regard to case.
            if (stueck.isEmpty() ||
                common::feldAnsicht(stueck, 1).compare(lagerNr, Qt::CaseInsensitive) != 0) {
                neu << stueck;
                continue;
            }
            const Abgang a = abgang(stueck, zeilen[i].S, datum, herkunft);
            if (!a.fehler.isEmpty())
                return {QStringList(), a.fehler};
            if (!a.entfernt)
                neu << a.zeile;
        }
        // Written back piece by piece, each with its CR LF: the empty last piece too.
        neu << QString();
        stuecke = neu;
    }
    return {stuecke, QString()};
}

// Every kept line followed by CR LF: the lines end with an empty one.
Lagerzeilen angebotsartikelAbgangListe(QStringList zeilen, const QString& obAngebotsartikel,
                                       const QString& datum) {
    // A number listed twice is issued twice, since each round starts from the result of the last.
    for (const auto& [lagerNr, menge] : angebotsartikel(obAngebotsartikel)) {
        const QString herkunft = QStringLiteral("des Angebotsartikels %1").arg(lagerNr);
        QStringList neu;
        for (const QString& zeile : zeilen) {
            const QStringView feld1 = common::feldAnsicht(zeile, 1);
            // Lines with an empty first field, blank end pieces among them, are dropped here; the
            // single empty piece added after the loop restores the final CR LF.
            if (feld1.isEmpty())
                continue;
            // Unlike in the row variant, upper and lower case must match.
            if (feld1 != lagerNr) {
                neu << zeile;
                continue;
            }
            const Abgang a = abgang(zeile, menge, datum, herkunft);
            if (!a.fehler.isEmpty())
                return {QStringList(), a.fehler};
            if (!a.entfernt)
                neu << a.zeile;
        }
        zeilen = neu;
    }
    zeilen << QString();
    return {zeilen, QString()};
}

} // namespace

Lagertext zeilenAbgang(const QString& tabelle, const std::vector<Zeileninhalt>& zeilen,
                       const QString& datum) {
    const Lagerzeilen r = zeilenAbgangListe(platform::splitCrLf(tabelle), zeilen, datum);
    if (!r.fehler.isEmpty())
        return {QString(), r.fehler};
    return {r.zeilen.join(QStringLiteral("\r\n")), QString()};
}

Lagertext angebotsartikelAbgang(const QString& tabelle, const QString& obAngebotsartikel,
                                const QString& datum) {
    const Lagerzeilen r = angebotsartikelAbgangListe(platform::splitCrLf(tabelle), obAngebotsartikel, datum);
    if (!r.fehler.isEmpty())
        return {QString(), r.fehler};
    return {r.zeilen.join(QStringLiteral("\r\n")), QString()};
}

Lagerbuchung ZeilenAbbuchen(const QString& dbPath, const std::vector<Zeileninhalt>& zeilen,
                            const QString& datum) {
    const bool etwas =
        std::any_of(zeilen.begin(), zeilen.end(), [](const Zeileninhalt& z) { return !z.LGNr.isEmpty(); });
    // Without a stock number in any row the table is neither read nor rewritten.
    if (!etwas)
        return {};
    return buchen(dbPath, [&](const QStringList& z) { return zeilenAbgangListe(z, zeilen, datum); });
}

Lagerbuchung AngebotsartikelAbbuchen(const QString& dbPath, const QString& obAngebotsartikel,
                                     const QString& datum) {
    // Capturing by reference is fine because buchen calls the function before it returns.
    return buchen(dbPath, [&](const QStringList& z) {
        return angebotsartikelAbgangListe(z, obAngebotsartikel, datum);
    });
}

} // namespace documents
