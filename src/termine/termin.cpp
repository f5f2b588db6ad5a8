/*
 * Converts an appointment between its stored line, the Termin struct and a slot's text. Reading
 * and writing must keep the same field order, which tagesansicht() also uses by number.
 */
#include "termine/termin.h"

#include "common/records.h"

namespace termine {

Termin Termin::ausZeile(const QString& zeile) {
    const common::Felder f(zeile);
    return {f(1), f(2), f(3), f(4), common::multilineFromStored(f(5)), f(6), f(7)};
}

Terminzeile terminZeile(const Termin& t) {
    common::RecordBuilder b;
    // The captions of the appointment dialog's boxes, as a refused value's notice names them.
    b.add(t.Datum, QStringLiteral("Tag, Datum"))
        .add(t.Beginn, QStringLiteral("Terminbeginn (Uhrzeit)"))
        .add(t.Ende, QStringLiteral("Dauer des Termins in Std."))
        .add(t.Betreff, QStringLiteral("Betreff"))
        .addMultiline(t.Notizen, QStringLiteral("Notizen"))
        .add(t.AuftragNr, QStringLiteral("Auftrag Nr."))
        .add(t.Terminfarbe, QStringLiteral("Terminfarbe"));
    // Exactly one of the two is filled: a refused value gives no line, only the error.
    if (!b.ok())
        return {QString(), b.error()};
    return {b.line(), QString()};
}

QString slottext(const Terminschluessel& k) {
    return k.Datum + QStringLiteral(", ") + k.Beginn + QStringLiteral(" - ") + k.Ende;
}

std::optional<Terminschluessel> slotZerlegen(const QString& slot) {
    // Matches slottext() for a ten-character date and five-character times: 10 + 2 + 5 + 3 + 5 =
    // 25. In "15.06.2026, 08:00 - 09:00" the begin is at position 12.
    if (slot.size() != 25)
        return std::nullopt;
    return Terminschluessel{slot.left(10), slot.mid(12, 5), slot.right(5)};
}

} // namespace termine
