/*
 * Collects the days that have appointments and the begin and subject of those on one chosen day,
 * and builds the heading for that day. The folder variant only fetches the bytes and hands them to
 * the byte variant, so both give the same result for the same table.
 */
#include "app/terminstreifen.h"

#include "common/gdate.h"
#include "common/toolbase.h"
#include "platform/textfile.h"
#include "termine/tagesraster.h"

#include <QHash>
#include <QSet>
#include <array>

namespace termine {

Streifen terminstreifen(const QString& dbPath, const QDate& tag) {
    // Without a folder there is nothing to read, and the strip stays empty.
    if (dbPath.isEmpty())
        return {};
    return terminstreifen(platform::readFileBytesOrEmpty(dbPath, tabellen::Termine), tag);
}

Streifen terminstreifen(const QByteArray& tabelle, const QDate& tag) {
    Streifen s;
    Tagestexte gelesen;
    QSet<QDate> tage;
    // The views land in f in this order: f[0] is the day, f[1] the begin, f[2] the subject.
    static constexpr std::array<int, 3> felder{1, 2, 4};
    std::array<QByteArrayView, 3> f;
    zeilenDurchgehen(tabelle, [&](QByteArrayView zeile) {
        common::feldAnsichten(zeile, felder, f);
        bool neu = false;
        const std::optional<QDate>& datum = gelesen.datum(f[0], &neu);
        // The set lets a day enter the list once; the list keeps the order of first appearance in
        // the table, unsorted.
        if (neu && datum && !tage.contains(*datum)) {
            tage.insert(*datum);
            s.tage.append(*datum);
        }
        // A line whose day text gives no date is passed over.
        if (datum && *datum == tag)
            s.zeilen.append(
                {platform::decode1252(f[1].toByteArray()), platform::decode1252(f[2].toByteArray())});
    });
    return s;
}

QString ueberschrift(const QDate& tag) {
    // QDate counts Monday as 1.
    static const char* const tage[] = {"Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa.", "So."};
    const int w = tag.dayOfWeek();
    // An invalid date has weekday 0, which would index before the array; its name stays empty
    // instead.
    const QString name = w >= 1 && w <= 7 ? QString::fromLatin1(tage[w - 1]) : QString();
    return QStringLiteral("Termine: ") + name + QLatin1Char(' ') + common::germanDate(tag);
}

} // namespace termine
