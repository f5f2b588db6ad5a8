#pragma once
// The printed open-documents list: every line of offeneBelegedb.dbf in four sections (invoices
// with payments and latest dunning date, delivery notes, offers, credit notes), each closed by a
// total row, through the shared row printer.
#include "common/listendruck.h"

#include <QString>
#include <QStringList>

namespace offeneposten {

inline const QString kObDruckFormat = QStringLiteral("^25|^18|2|30|2|>9|2|25|2|>15|>15|>20|2|^20");
inline const QString kObGesamtFormat = QStringLiteral("20|>15|>15|>20");

// One section as it is printed: title, header row, data rows and the total row's cells.
struct Druckabschnitt {
    QString titel;
    QString kopf;
    QStringList zeilen;
    QString gesamt; // "Gesamt:|..." along kObGesamtFormat
};
// The four sections built from the table's lines, in printing order.
std::vector<Druckabschnitt> druckabschnitte(const QStringList& tabellenzeilen);

// Prints `kopien` copies (one print job each) after the printer dialog gave `wahl`; returns the
// status text ("Offene-Belege - Liste wurde ausgedruckt." or "Drucken abgebrochen.").
common::Listenergebnis offeneBelegeDrucken(const QStringList& tabellenzeilen,
                                           const platform::PrintChoice& wahl);

} // namespace offeneposten
