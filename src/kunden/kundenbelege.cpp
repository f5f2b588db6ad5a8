/*
 * Picks one customer's lines out of the open documents, turns each into a display row and adds its
 * amount to the sum of its kind. The rows keep the order of the lines, and the sums become texts
 * only at the end.
 */
#include "kunden/kundenbelege.h"

#include "belege/offenebelege.h"
#include "common/amount.h"
#include "common/toolbase.h"

namespace kunden {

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

// Expects the dates to be filled without a gap. With the first and second set the second is
// returned; with only the second set the result is empty.
QString letztesMahndatum(const belege::OBDatensatz& ob) {
    if (!ob.MD1.isEmpty() && ob.MD2.isEmpty() && ob.MD3.isEmpty())
        return ob.MD1;
    if (!ob.MD1.isEmpty() && !ob.MD2.isEmpty() && ob.MD3.isEmpty())
        return ob.MD2;
    if (!ob.MD1.isEmpty() && !ob.MD2.isEmpty() && !ob.MD3.isEmpty())
        return ob.MD3;
    return QString();
}

// The views point into the strings of `lines`, which outlive the call; nothing is copied.
Kundenbelege offeneBelegeDesKunden(const QStringList& lines, const QString& kdnr) {
    QList<QStringView> views;
    views.reserve(lines.size());
    for (const QString& line : lines)
        views.append(line);
    return offeneBelegeDesKunden(views, kdnr);
}

Kundenbelege offeneBelegeDesKunden(const QList<QStringView>& lines, const QString& kdnr) {
    using common::Decimal;
    Kundenbelege r;
    Decimal rg, ls, ab, gs;
    for (const QStringView line : lines) {
        // The customer number is compared in place; only the customer's own lines are read whole.
        if (line.isEmpty() || common::feldAnsicht(line, 4) != kdnr)
            continue;
        const auto ob = belege::OBDatensatz::fromLine(line.toString());
        // An amount that cannot be read adds nothing to the sum, but its document is still listed
        // with the text as stored.
        auto add = [](Decimal& sum, const QString& betrag) {
            if (const auto v = common::zahlLesen(betrag))
                sum += *v;
        };
        // Invoices count with what is still owed: of 119,00 with 19,00 paid, 100,00 goes into the
        // sum. A code other than these four enters no sum, yet its row is listed below under the
        // code itself.
        if (ob.Kennung == QLatin1String("RG"))
            add(rg, ob.Restbetrag);
        else if (ob.Kennung == QLatin1String("LS"))
            add(ls, ob.Betrag);
        else if (ob.Kennung == QLatin1String("AB"))
            add(ab, ob.Betrag);
        else if (ob.Kennung == QLatin1String("GS"))
            add(gs, ob.Betrag);
        r.zeilen.push_back({belegartWort(ob.Kennung) + QLatin1Char(' ') + ob.Belegnummer, ob.Datum, ob.Betrag,
                            ob.Summe, ob.Restbetrag, letztesMahndatum(ob)});
    }
    r.rechnungen = common::betragText(rg);
    r.lieferscheine = common::betragText(ls);
    r.angebote = common::betragText(ab);
    r.gutschriften = common::betragText(gs);
    return r;
}

} // namespace kunden
