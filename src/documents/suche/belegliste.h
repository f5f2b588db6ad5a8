#pragma once
// The list of stored documents by period: the period chosen in the print options, and for each
// chosen kind the documents dated in it with their net and gross sums.
#include "documents/saving/belegdatensatz.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace documents::suche {

// The period as the print options give it: months and years as texts, or two typed dates.
struct Zeitraumwahl {
    bool monate = true;
    QString vonMonat, vonJahr, bisMonat, bisJahr; // "Januar" .. "Dezember", "2026"
    QString datumVon, datumBis;
};
// From the first day of the start month to the last day of the end month, or between the two
// dates. Nothing when a month, year or date gives no day.
std::optional<std::pair<QDate, QDate>> zeitraum(const Zeitraumwahl& w);

inline const QString kListenFormat = QStringLiteral("^18|2|18|2|30|2|35|2|10|2|25|2|>15|2|>20");
inline const QString kListenKopf =
    QStringLiteral("Beleg-Nr.||Datum||Name||Straße||PLZ||Wohnort||Netto||Brutto");
inline const QString kListenSummenFormat = QStringLiteral("20|2|>15|2|>20");

// One kind's section of the list.
struct Listenabschnitt {
    QString ueberschrift;  // "Rechnungen: "
    QStringList zeilen;    // row texts, newest first
    QString netto, brutto; // sums, two decimals
    QString summenzeile() const {
        return QStringLiteral("Gesamt:||") + netto + QStringLiteral("||") + brutto;
    }
};

// The section heading of a kind ("Angebote: ", "Rechnungen: ", ...).
QString abschnittsueberschrift(Belegtyp typ);
// The lines of a table dated from `von` to `bis` (both included) and, with `filter`, holding
// `suchtext` regardless of case.
Listenabschnitt listenabschnitt(Belegtyp typ, const QByteArray& tabelle, const QDate& von, const QDate& bis,
                                bool filter, const QString& suchtext);
Listenabschnitt listenabschnitt(Belegtyp typ, const QStringList& zeilen, const QDate& von, const QDate& bis,
                                bool filter, const QString& suchtext);

// The title line of the list.
QString listentitel(const QDate& von, const QDate& bis);

} // namespace documents::suche

#include "common/listendruck.h"

#include <vector>

namespace documents::suche {

// The whole list of one request: the period, the search text and one section per chosen kind,
// in the order offers, invoices, delivery notes, credit notes.
struct Zeitraumliste {
    QDate von, bis;
    QString suchtext; // printed under the title when not empty
    std::vector<Listenabschnitt> abschnitte;
};
// Reads the tables of the chosen kinds (`arten` in any order) from the data folder.
Zeitraumliste zeitraumliste(const QString& dbPath, const std::vector<Belegtyp>& arten, const QDate& von,
                            const QDate& bis, bool filter, const QString& suchtext);
// Prints the list once per copy of `wahl`, each copy a print job of its own: the title, the
// search text, and per section its heading, header row, rows and bold totals row.
common::Listenergebnis zeitraumlisteDrucken(const Zeitraumliste& liste, const platform::PrintChoice& wahl);

inline const QString kZeitraumlisteGedruckt = QStringLiteral("Belege - Liste wurde ausgedruckt.");

} // namespace documents::suche
