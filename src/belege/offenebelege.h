#pragma once
// One line of the open-documents table offeneBelegedb.dbf, and the 30-day rule.
#include "common/tabellen.h"
#include <QDate>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace belege {

struct OBDatensatz {
    QString Kennung;         // 1  kind code "AB", "LS", "RG", "GS"
    QString Belegnummer;     // 2  NNNN/YYYY
    QString Datum;           // 3  document date dd.mm.yyyy
    QString KDNr;            // 4
    QString KDName;          // 5
    QString Ansprechpartner; // 6
    QString Straße;          // 7
    QString PLZ;             // 8
    QString Wohnort;         // 9
    QString UnsereZeichen;   // 10
    QString IhreZeichen;     // 11
    QString Belegart;        // 12 "Angebot", "Rechnung", "Lieferschein", "Gutschrift"
    QString BruttoButton;    // 13 "Wahr"/"Falsch"
    QString NettoButton;     // 14
    QString Gesamt;          // 15
    QString MWST;            // 16
    QString MWST2;           // 17
    QString Betrag;          // 18 gross amount; a credit note's with "-" in front
    // Invoices only.
    QString Restbetrag;              // 19
    QString Summe;                   // 20 paid so far
    QString Notizen;                 // 21 payment agreement, real line breaks (stored "*__*")
    std::array<QString, 12> D, B, G; // 22+3i date, 23+3i remark, 24+3i amount of payment i+1
    QString Feld58;                  // 58 always empty
    QString MD1, MD2, MD3;           // 59-61 dunning dates, empty while not sent
    QString Mahngebühr;              // 62

    // Fields the line holds: 18 for offers, delivery notes and credit notes, 19 for a freshly
    // posted invoice, 62 once the payment window has saved it. toLine() writes this many.
    int Feldanzahl = 18;

    static constexpr int kMinFelder = 18;
    static constexpr int kMaxFelder = 62;

    static OBDatensatz fromLine(const QString& line);
    // The record line without CR LF, Feldanzahl fields (at least 18, at most 62). Empty when a
    // value holds the separator "','"; `error` then names the field.
    QString toLine(QString* error = nullptr) const;

    // Kind code and number: the key of the line (RG0150/2007).
    QString belegkennung() const { return Kennung + Belegnummer; }

    // The date the 30-day rule counts from: the third dunning date when all three are set,
    // the second when the first two are, the first when only that one is, else the document
    // date. A date that is set but cannot be read gives nothing.
    std::optional<QDate> bezugsdatum() const;
    // The latest dunning date as the lists show it (the same choice of fields as above); empty
    // when the three dates give none.
    QString mahndatum() const;
};

// Overdue: 30 or more calendar days from the reference date to today. A reference date that
// cannot be read counts as overdue, so a damaged line is shown rather than hidden.
bool istUeberfaellig(const OBDatensatz& beleg, const QDate& today);
// The same rule for a stored line, read in place: only the date and the three dunning dates
// (fields 3, 59, 60, 61) are looked at, the record is not built.
bool zeileUeberfaellig(QStringView line, const QDate& today);
// The same on a line of stored bytes, decoding only the reference date.
bool zeileUeberfaellig(QByteArrayView line, const QDate& today);

} // namespace belege
