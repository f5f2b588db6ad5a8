#include "app/terminstreifen.h"

#include "common/gdate.h"
#include "common/toolbase.h"

namespace termine {

QList<QDate> termintage(const QStringList& lines) {
    QList<QDate> out;
    for (const auto& l : lines)
        if (const auto d = common::parseGermanDate(GetField(l, 1)))
            out.append(*d);
    return out;
}

QList<TerminZeile> termineAm(const QStringList& lines, const QDate& tag) {
    QList<TerminZeile> out;
    for (const auto& l : lines) {
        const auto d = common::parseGermanDate(GetField(l, 1));
        if (d && *d == tag)
            out.append({GetField(l, 2), GetField(l, 4)});
    }
    return out;
}

QString ueberschrift(const QDate& tag) {
    // QDate counts Monday as 1.
    static const char* const tage[] = {"Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa.", "So."};
    const int w = tag.dayOfWeek();
    const QString name = w >= 1 && w <= 7 ? QString::fromLatin1(tage[w - 1]) : QString();
    return QStringLiteral("Termine: ") + name + QLatin1Char(' ') + common::germanDate(tag);
}

} // namespace termine
