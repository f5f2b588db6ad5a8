#include "app/terminstreifen.h"

#include "common/gdate.h"
#include "common/toolbase.h"

#include <QSet>
#include <array>

namespace termine {

QList<QDate> termintage(const QStringList& lines) {
    // A busy table names each day many times: each day text is read once, each day kept once.
    QList<QDate> out;
    QSet<QStringView> gesehen;
    QSet<QDate> tage;
    for (const auto& l : lines) {
        const QStringView text = common::feldAnsicht(l, 1);
        if (gesehen.contains(text))
            continue;
        gesehen.insert(text);
        if (const auto d = common::parseGermanDate(text.toString()); d && !tage.contains(*d)) {
            tage.insert(*d);
            out.append(*d);
        }
    }
    return out;
}

QList<TerminZeile> termineAm(const QStringList& lines, const QDate& tag) {
    QList<TerminZeile> out;
    const QString tagText = common::germanDate(tag);
    static constexpr std::array<int, 3> felder{1, 2, 4};
    std::array<QStringView, 3> f;
    for (const auto& l : lines) {
        common::feldAnsichten(l, felder, f);
        if (f[0] != tagText) {
            const auto d = common::parseGermanDate(f[0].toString());
            if (!d || *d != tag)
                continue;
        }
        out.append({f[1].toString(), f[2].toString()});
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
