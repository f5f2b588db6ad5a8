/*
 * Turns the version file's text into a Versionsinfo, and version texts into lists of numbers that
 * can be compared. Reading keeps the version as plain text; versionsteile decides separately
 * whether it is a version at all, so the other fields survive an unreadable one.
 */
#include "update/versionsdatei.h"

#include "common/toolbase.h"
#include "platform/programfolder.h"
#include "platform/textfile.h"

namespace update {

namespace {
QString mitZeilenumbruechen(QString wert) {
    return wert.replace(QLatin1String("*__*"), QLatin1String("\n"));
}
} // namespace

Versionsinfo versionsdateiLesen(const QString& text) {
    Versionsinfo info;
    for (const QString& line : platform::splitCrLf(text)) {
        if (line.isEmpty())
            continue;
        const common::KeyValue kv = common::parseKeyValueLine(line);
        if (kv.key == QLatin1String("Version"))
            info.version = kv.firstWord();
        else if (kv.key == QLatin1String("Datum"))
            info.datum = kv.firstWord();
        else if (kv.key == QLatin1String("News"))
            info.news = mitZeilenumbruechen(kv.trimmedValue());
        else if (kv.key == QLatin1String("Formulare"))
            info.formulare = mitZeilenumbruechen(kv.trimmedValue());
        else if (kv.key == QStringLiteral("ManÄnderung"))
            info.manAenderung = mitZeilenumbruechen(kv.trimmedValue());
        else if (kv.key == QStringLiteral("Priorität"))
            info.prioritaet = kv.firstWord();
        else if (kv.key == QLatin1String("Kosten"))
            info.kosten = kv.trimmedValue();
    }
    return info;
}

std::optional<QList<int>> versionsteile(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    QList<int> teile;
    // The split keeps empty parts, so "2..6" and "2.6." are refused below instead of passing as
    // 2.6.
    for (const QString& teil : text.split(QLatin1Char('.'))) {
        // Nine digits give at most 999999999, which fits a 32-bit int, so the sum below cannot
        // overflow.
        if (teil.isEmpty() || teil.size() > 9)
            return std::nullopt;
        int n = 0;
        for (const QChar c : teil) {
            // QChar::isDigit would also accept digits of other scripts, for which subtracting '0'
            // gives wrong numbers.
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
            n = n * 10 + (c.unicode() - '0');
        }
        teile << n;
    }
    return teile;
}

int versionVergleichen(const QList<int>& a, const QList<int>& b) {
    const qsizetype n = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int x = i < a.size() ? a.at(i) : 0;
        const int y = i < b.size() ? b.at(i) : 0;
        // The first difference decides: for 2.7.0 against 2.6.10, 7 against 6 returns 1 and the 10
        // is never reached.
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

QList<int> installierteVersion() {
    const platform::Version v = platform::programVersion();
    return {v.major, v.minor, v.revision};
}

QString installierteVersionText() {
    return platform::programVersion().text();
}

} // namespace update
