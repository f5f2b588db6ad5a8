#include "app/terminstreifen.h"

#include "common/gdate.h"
#include "common/toolbase.h"
#include "platform/textfile.h"
#include "termine/tagesraster.h"

#include <QHash>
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
