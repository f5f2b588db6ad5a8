#pragma once
// The appointment record of Termindb.dbf, its key (day, begin, end) and the slot text an order
// keeps of an appointment.
#include <QString>
#include <optional>

namespace termine {

// New appointments are blue (a Windows colour value: red + 256 green + 65536 blue).
inline constexpr int StandardFarbe = 16711680;
// Rows of an appointment without a colour of its own.
inline constexpr int OhneFarbe = 12582912;
// The hint text of the dialog's empty order number box; it is never stored.
inline const QString AuftragNrHinweis = QStringLiteral("AuftragNr");

// Finds one record: fields 1 to 3 compared as text.
struct Terminschluessel {
    QString Datum;  // dd.mm.yyyy
    QString Beginn; // hh:mm
    QString Ende;   // hh:mm, the hour may be 24
    bool vollstaendig() const { return !Datum.isEmpty() && !Beginn.isEmpty() && !Ende.isEmpty(); }
    bool operator==(const Terminschluessel&) const = default;
};

struct Termin {
    QString Datum;
    QString Beginn;
    QString Ende;
    QString Betreff;
    QString Notizen; // plain text, lines separated by CR LF
    QString AuftragNr;
    QString Terminfarbe; // decimal colour value as stored

    static Termin ausZeile(const QString& zeile);
    Terminschluessel schluessel() const { return {Datum, Beginn, Ende}; }
};

// The record line (without its CR LF), or the message naming a field the line cannot hold.
struct Terminzeile {
    QString zeile;
    QString fehler;
    bool ok() const { return fehler.isEmpty(); }
};
Terminzeile terminZeile(const Termin& t);

// "dd.mm.yyyy, hh:mm - hh:mm"
QString slottext(const Terminschluessel& k);
// Takes a slot text of exactly 25 characters apart by position; nothing for another length.
std::optional<Terminschluessel> slotZerlegen(const QString& slot);

} // namespace termine
