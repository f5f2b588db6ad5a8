#pragma once
// The hint texts of the address boxes of every window that shows them (a box shows the name of
// its field until something is typed into it), and the texts a number box shows while it holds no
// number. A hint is never a value: a window that takes an address from another one shows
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
// What a stored field of `f` puts on paper, into a letter or an e-mail: nothing where it holds
// a hint (the order, customer and supplier tables keep hints left in their boxes), else `text`.
// Every printout, letter and mail filled from a stored record takes its address through this
// and its numbers through `nummer` below.
QString ohneHinweis(Feld f, const QString& text);

// The texts a number box shows while it holds no number. None of them is a number, whatever box
// or record it ends up in.
inline const QString kOhneKundennummer = QStringLiteral("KDNr"); // customer boxes, the order's party
// The customer editor's number box after "Speichern + weitern Kunden anlegen".
inline const QString kNaechsterKunde = QStringLiteral("KdNr");
inline const QString kOhneLieferantennummer = QStringLiteral("LFNr"); // supplier editor
inline const QString kOhneAuftragsnummer = QStringLiteral("AuftNr."); // an order never saved
// Whether `text` is a number: neither empty (blanks aside) nor one of the texts above (in any case).
bool istNummer(const QString& text);
// `text` where istNummer, else empty.
QString nummer(const QString& text);

} // namespace common::hinweise
