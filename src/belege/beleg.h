#pragma once
// The document as a value: what the editor shows and what drafts, the save-and-print run, the
// posting and the printouts work on. A new document field is added here and to the editor's
// pair that fills and shows it (ABRGForm::belegAusMaske / belegZeigen).
#include "belege/belegarten.h"

#include <QString>
#include <vector>

namespace belege {

// A row's content: six texts and the second-rate flag. Position label and row buttons stay put.
struct Zeileninhalt {
    QString LGNr, ArtNr, S, B, E, G;
    bool mwst2 = false;
    // A row counts as used when any text is set; the flag alone does not count.
    bool belegt() const;
    bool operator==(const Zeileninhalt&) const = default;
};

struct Beleg {
    // ---- Kind and numbers ----
    int art = kLieferscheinRechnung; // entry of the kind list (Belegauswahl)
    QString artText;                 // its text ("Rechnung", ...)
    QString ABRGNR;                  // number of an offer, invoice or credit note
    QString LieferscheinNr;          // a delivery note's own number, or the one an invoice names
    QString Datum;

    // ---- Address and references ----
    QString KDNr, KDName, Ansprechpartner, Straße, PLZ, Wohnort, Anrede;
    QString UnsereZeichen, IhreZeichen;

    // ---- Rows and totals ----
    bool Brutto = false, Netto = false;
    std::vector<Zeileninhalt> Zeilen; // every row, empty ones among them
    QString Gesamt, MWST, MWST2, Betrag;
    QString Label28, Label29; // the VAT rates as shown ("19%")

    // ---- Texts ----
    QString Zahlungsweise, Text1, Text2; // may hold line breaks

    bool operator==(const Beleg&) const = default;
};

// The captions of the editor's boxes, as a refused value's notice names them: the document's
// record and its draft alike.
namespace beschriftung {
inline const QString Belegnummer = QStringLiteral("Belegnummer");
inline const QString Datum = QStringLiteral("Datum");
inline const QString KDNr = QStringLiteral("Kd. Nr.");
inline const QString Anrede = QStringLiteral("Anrede");
inline const QString KDName = QStringLiteral("Name");
inline const QString Ansprechpartner = QStringLiteral("Ansprechp.");
inline const QString Straße = QStringLiteral("Straße");
inline const QString PLZ = QStringLiteral("PLZ");
inline const QString Wohnort = QStringLiteral("Ort");
inline const QString UnsereZeichen = QStringLiteral("Unsere Zeichen");
inline const QString IhreZeichen = QStringLiteral("Ihr Zeichen");
inline const QString LGNr = QStringLiteral("LagerNr.");
inline const QString ArtNr = QStringLiteral("ArtikelNr.");
inline const QString S = QStringLiteral("Stck.");
inline const QString B = QStringLiteral("Beschreibung");
inline const QString E = QStringLiteral("Einzelpreis in €");
inline const QString G = QStringLiteral("Gesamtpreis in €");
inline const QString Zeilenmwst2 = QStringLiteral("MWST2");
inline const QString Zahlungsweise = QStringLiteral("Zahlungsweise");
inline const QString Text1 = QStringLiteral("Text1");
inline const QString Text2 = QStringLiteral("Text2");
// A row's box: "Beschreibung (Position 2)" for the row of index 1.
inline QString position(const QString& spalte, size_t index) {
    return spalte + QStringLiteral(" (Position %1)").arg(index + 1);
}
} // namespace beschriftung

} // namespace belege
