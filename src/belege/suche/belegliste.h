#pragma once
// The list of stored documents by period: the period chosen in the print options, and for each
// chosen kind the documents dated in it with their net and gross sums. The line choice, the
// sections and the printout serve a customer's document list as well.
#include "belege/speichern/belegdatensatz.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

namespace belege::suche {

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

// The four kinds in the order the lists take and print them.
inline constexpr Belegtyp kListenarten[] = {Belegtyp::Angebot, Belegtyp::Rechnung, Belegtyp::Lieferschein,
                                            Belegtyp::Gutschrift};

// One kind's section of a document list (by period, or of one customer).
struct Listenabschnitt {
    QString ueberschrift;                   // "Rechnungen: "
    QStringList zeilen;                     // row texts, newest first
    QString netto = QStringLiteral("0,00"); // sums, two decimals
    QString brutto = QStringLiteral("0,00");
    QString summenzeile() const {
        return QStringLiteral("Gesamt:||") + netto + QStringLiteral("||") + brutto;
    }
};

// Which lines of a document table a list takes: field 3 a date from `von` to `bis` (both
// included; a line whose field 3 is no date is never taken) and, when `suchtext` is not empty,
// the whole stored line holding it regardless of case.
struct Zeilenwahl {
    QDate von, bis;
    QString suchtext;
    std::optional<QString> kdnr; // field 4 must equal it exactly (no trimming, case counts)
    bool satzartNoetig = false;  // field 1 must not be empty
};
// Calls `treffer` with every line of `tabelle` (stored bytes, CR LF between lines) that `wahl`
// takes, and the date of its field 3, in file order.
void belegzeilen(const QByteArray& tabelle, const Zeilenwahl& wahl,
                 const std::function<void(QByteArrayView zeile, const QDate& datum)>& treffer);

// The section heading of a kind ("Angebote: ", "Rechnungen: ", ...).
QString abschnittsueberschrift(Belegtyp typ);
// The section of a kind over the lines of its table that `wahl` takes. A row is number, date
// (dd.mm.yyyy), name (followed by one blank with `blankNachName`), street, postcode, place and
// the net and gross totals as stored, joined by "||"; the totals that are numbers are summed.
Listenabschnitt listenabschnitt(Belegtyp typ, const QByteArray& tabelle, const Zeilenwahl& wahl,
                                bool blankNachName);
// The list by period's section: the lines with field 1 not empty, dated from `von` to `bis` and,
// with `filter`, holding `suchtext` regardless of case; a blank after the name.
Listenabschnitt listenabschnitt(Belegtyp typ, const QByteArray& tabelle, const QDate& von, const QDate& bis,
                                bool filter, const QString& suchtext);
Listenabschnitt listenabschnitt(Belegtyp typ, const QStringList& zeilen, const QDate& von, const QDate& bis,
                                bool filter, const QString& suchtext);

// The title line of the list.
QString listentitel(const QDate& von, const QDate& bis);

} // namespace belege::suche

#include "common/listendruck.h"

#include <vector>

namespace belege::suche {

// Prints one copy of a document list into `job`, which it begins under the first title line and
// ends: the title lines in Arial 12 point bold at 10 mm (an empty line after the last), the line
// "Suchtext: " with `suchtext` when it is not empty, and per section its heading, header row,
// rows (9 point) and bold totals row. False when the job cannot begin or end.
bool belegelisteDrucken(platform::PrintJob& job, const QStringList& titel, const QString& suchtext,
                        const std::vector<Listenabschnitt>& abschnitte);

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

} // namespace belege::suche
