/*
 * Collects one customer's documents from raw record lines: a display row for each and a total per
 * kind. A single pass does both, picking the customer by field 4 and the kind by the code in field
 * 1. The sums stay Decimal until the last line is read and only then become text.
 */
#include "customers/kundenbelege.h"

#include "common/amount.h"
#include "common/toolbase.h"

namespace customers {

QString belegartWort(const QString& code) {
    if (code == QLatin1String("RG"))
        return QStringLiteral("Rechnung");
    if (code == QLatin1String("LS"))
        return QStringLiteral("Lieferschein");
    if (code == QLatin1String("AB"))
        return QStringLiteral("Angebot");
    if (code == QLatin1String("GS"))
        return QStringLiteral("Gutschrift");
    return code;
}

// The dates in fields 59 to 61 count only when filled without a gap: 59 and 60 set give 60, while
// 59 and 61 without 60 give an empty text.
QString letztesMahndatum(const QString& line) {
    const QString m1 = GetField(line, 59), m2 = GetField(line, 60), m3 = GetField(line, 61);
    if (!m1.isEmpty() && m2.isEmpty() && m3.isEmpty())
        return m1;
    if (!m1.isEmpty() && !m2.isEmpty() && m3.isEmpty())
        return m2;
    if (!m1.isEmpty() && !m2.isEmpty() && !m3.isEmpty())
        return m3;
    return QString();
}

Kundenbelege offeneBelegeDesKunden(const QStringList& lines, const QString& kdnr) {
    using common::Decimal;
    Kundenbelege r;
    Decimal rg, ls, ab, gs;
    for (const QString& line : lines) {
        if (line.isEmpty() || GetField(line, 4) != kdnr)
            continue;
        const QString code = GetField(line, 1);
        auto add = [&line](Decimal& sum, int field) {
            // An amount that does not parse adds nothing, but its document is still listed.
            if (const auto v = Decimal::parse(GetField(line, field)))
                sum += *v;
        };
        // RG is summed from field 19, the other kinds from field 18; an unknown code joins no sum
        // and is listed under the code itself.
        if (code == QLatin1String("RG"))
            add(rg, 19);
        else if (code == QLatin1String("LS"))
            add(ls, 18);
        else if (code == QLatin1String("AB"))
            add(ab, 18);
        else if (code == QLatin1String("GS"))
            add(gs, 18);
        r.zeilen.push_back({belegartWort(code) + QLatin1Char(' ') + GetField(line, 2), GetField(line, 3),
                            GetField(line, 18), GetField(line, 20), GetField(line, 19),
                            letztesMahndatum(line)});
    }
    r.rechnungen = common::betragText(rg);
    r.lieferscheine = common::betragText(ls);
    r.angebote = common::betragText(ab);
    r.gutschriften = common::betragText(gs);
    return r;
}

} // namespace customers
