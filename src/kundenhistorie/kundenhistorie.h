#pragma once
// A customer's stored documents: the history lists per kind with their net and gross totals,
// the printed document list of a period, and the key of a document a customer window row names.
#include "belege/speichern/belegdatensatz.h"
#include "belege/suche/belegliste.h"
#include "common/listendruck.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kundenhistorie {

using belege::Belegtyp;

// The four kinds in the order they are listed and printed.
inline constexpr const auto& kArten = belege::suche::kListenarten;

// One row of a history list: every cell as stored. A record whose field 1 is neither a row count
// nor "short"/"large" has no amount cells.
struct Historienzeile {
    QString nummer, datum, netto, brutto;
    bool mitBetraegen = true;
};

// One kind's list: the customer's records dated in the period (and holding the search text when
// one is given), newest first, with the totals written with two decimals.
struct Historienteil {
    std::vector<Historienzeile> zeilen;
    QString netto = QStringLiteral("0,00");
    QString brutto = QStringLiteral("0,00");
};

// Scans a document table (stored bytes) once. Field 4 must equal the customer number exactly;
// a record whose date is no valid date is not listed.
Historienteil historienteil(const QByteArray& tabelle, const QString& kdnr, const QDate& von,
                            const QDate& bis, const QString& suchtext);

// "Suchzeitraum von: 01.01.2026 bis 31.12.2026"
QString suchzeitraumText(const QDate& von, const QDate& bis);

// ---- The printed document list of a customer ----

inline const QString kKundenlisteGedruckt = QStringLiteral("Belege - Liste wurde ausgedruckt.");

// A section's rows hold the name without a blank after it.
using Kundenabschnitt = belege::suche::Listenabschnitt;

struct Kundenliste {
    QString kdName;
    QDate von, bis;
    QString suchtext; // printed under the period when not empty
    std::vector<Kundenabschnitt> abschnitte;
};

// The section of one kind; `filter` applies the search text (an empty text matches every line).
Kundenabschnitt kundenabschnitt(Belegtyp typ, const QByteArray& tabelle, const QString& kdnr,
                                const QDate& von, const QDate& bis, bool filter, const QString& suchtext);
// Reads the tables of the chosen kinds (any order; printed offers, invoices, delivery notes, credit notes).
Kundenliste kundenliste(const QString& dbPath, const std::vector<Belegtyp>& arten, const QString& kdnr,
                        const QString& kdName, const QDate& von, const QDate& bis, bool filter,
                        const QString& suchtext);
// One print job per copy: the title, the period, the search text, and per section its heading,
// header row, rows and bold total row.
common::Listenergebnis kundenlisteDrucken(const Kundenliste& liste, const platform::PrintChoice& wahl);

// ---- Previews ----

// The kind a row of the customer window's open documents names by its first word ("Angebot",
// "Lieferschein", "Rechnung", "Gutschrift").
std::optional<Belegtyp> artAusWort(const QString& wort);
// The document number of such a row ("Rechnung 0150/2007"): the last nine characters of its
// second word.
QString nummerAusOffenerZeile(const QString& zeile);
// The document number of a history row: its first word, at most nine characters.
QString nummerAusHistorienzeile(const QString& zeile);

} // namespace kundenhistorie
