#pragma once
// The hint texts of the address boxes of every window that shows them (a box shows the name of
// its field until something is typed into it), and the texts a customer-number box shows while no
// number is known. A hint is never a value: a window that takes an address from another one shows
// its own hint wherever the address holds a hint of any window.
#include <QString>
#include <QStringList>

namespace common::hinweise {

enum class Feld { Anrede, Name, Ansprechpartner, Strasse, PLZ, Wohnort };

// The hints of one window's address boxes; an empty text: that box shows no hint.
struct Adresse {
    QString Anrede, Name, Ansprechpartner, Strasse, PLZ, Wohnort;
    QString text(Feld f) const;
};

const Adresse& kunde();      // customer editor
const Adresse& lieferant();  // supplier editor
const Adresse& auftrag();    // order window as loaded
const Adresse& auftragNeu(); // order window after "Neuer Auftrag"
const Adresse& beleg();      // document editor

// True when `text` is the hint of the box of field `f` in some window.
bool istHinweis(Feld f, const QString& text);

// The texts a number box shows while no customer or supplier number is known ("KDNr").
inline const QString kOhneKundennummer = QStringLiteral("KDNr");
// True for an empty customer number and for the text a number box shows without one.
bool keineKundennummer(const QString& kdnr);
// The number, empty where keineKundennummer.
QString kundennummer(const QString& kdnr);

} // namespace common::hinweise
