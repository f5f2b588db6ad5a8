#pragma once
// The customer window's commands on a customer's documents: the history, the printed document
// list and the preview of an open document. The customer window calls them with the customer
// it shows; each asks and shows what it needs itself.
#include "kundenhistorie/kundenhistorie.h"

#include <QString>
#include <QWidget>
#include <optional>

namespace kundenhistorie {

// What the print options gave: the kinds, the search text (when a search was chosen) and the
// period.
struct Belegwahl {
    std::vector<Belegtyp> arten;
    bool filter = false;
    QString suchtext;
    QDate von, bis;
};

// Shows "Belegsuchoptionen für Kunde <name>" with invoices of the current year preset and waits
// without blocking the other windows. Nothing when cancelled, when the dialog is already open
// for another command, or when the months or dates give no period (a message says so). The
// dialog opens for the window `fuer` (the customer search).
std::optional<Belegwahl> belegwahlFragen(const QString& kdName, const QWidget* fuer);

// The history of the customer in Kundenhistorie_Form.
void HistorieAnzeigen(const QString& kdnr, const QString& kdName, const QWidget* fuer);

// The printed document list; returns the status text for the customer window, empty when the
// options were cancelled.
QString BelegeDrucken(const QString& kdnr, const QString& kdName, const QWidget* fuer);

// The preview window afresh with every record of the kind's table under `nummer` (number
// records skipped); "Beleg bearbeiten" hidden, "Notizen" only for offers, focus on "Beenden".
// With `neben`, the preview opens beside that window.
void BelegVorschau(Belegtyp typ, const QString& nummer, const QString& kdName,
                   const QWidget* neben = nullptr);

// The preview of the open document a row of the customer window names ("Rechnung 0150/2007").
void OffenenBelegZeigen(const QString& zeile, const QString& kdName, const QWidget* neben = nullptr);

} // namespace kundenhistorie
