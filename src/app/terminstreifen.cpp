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
    Streifen s;
    QByteArray tabelle;
    if (dbPath.isEmpty() || platform::readFileBytes(platform::findFile(dbPath, tabellen::Termine), tabelle) !=
                                platform::ReadStatus::Ok)
        return s;
    QHash<QByteArray, std::optional<QDate>> gelesen;
    QSet<QDate> tage;
    static constexpr std::array<int, 3> felder{1, 2, 4};
    std::array<QByteArrayView, 3> f;
    zeilenDurchgehen(tabelle, [&](QByteArrayView zeile) {
        common::feldAnsichten(zeile, felder, f);
        const QByteArray text = f[0].toByteArray();
        auto it = gelesen.find(text);
        if (it == gelesen.end()) {
            it = gelesen.insert(text, common::parseGermanDate(platform::decode1252(text)));
            if (*it && !tage.contains(**it)) {
                tage.insert(**it);
                s.tage.append(**it);
            }
        }
        if (*it && **it == tag)
            s.zeilen.append(
                {platform::decode1252(f[1].toByteArray()), platform::decode1252(f[2].toByteArray())});
    });
    return s;
}

QString ueberschrift(const QDate& tag) {
    // QDate counts Monday as 1.
    static const char* const tage[] = {"Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa.", "So."};
    const int w = tag.dayOfWeek();
    const QString name = w >= 1 && w <= 7 ? QString::fromLatin1(tage[w - 1]) : QString();
    return QStringLiteral("Termine: ") + name + QLatin1Char(' ') + common::germanDate(tag);
}

} // namespace termine
