/*
 * Keeps the settings of the automatic update check as key=value lines in a text file in the
 * program folder. The writers share updateCheckUmschreiben, which reads the file, replaces, adds
 * or drops one key and writes everything back; automatischePruefungFaellig decides from the stored
 * day whether a check is due.
 */
#include "update/updatecheckdatei.h"

#include "common/gdate.h"
#include "common/toolbase.h"
#include "platform/programfolder.h"
#include "platform/textfile.h"

#include <QStringList>

namespace update {

QString updateCheckPfad() {
    return platform::findFile(platform::programFolder(), QString::fromLatin1(kUpdateCheckDatei));
}

bool updateCheckUmschreiben(const QString& schluessel, const QString& zeile, bool anhaengen) {
    const QString pfad = updateCheckPfad();
    const platform::TextRead alt = platform::readTextFile(pfad);
    // Going on would replace the contents of an unreadable file with just the new line.
    if (alt.status == platform::ReadStatus::Unreadable)
        return false;
    QStringList neu;
    bool gefunden = false;
    for (const QString& line : platform::splitCrLf(alt.text)) {
        if (line.isEmpty())
            continue;
        const common::KeyValue kv = common::parseKeyValueLine(line);
        if (kv.key == schluessel) {
            gefunden = true;
            // An empty `zeile` deletes the key. Repeated entries of the key are all treated alike.
            if (!zeile.isEmpty())
                neu << zeile;
            continue;
        }
        neu << kv.key + QLatin1Char('=') + kv.trimmedValue();
    }
    if (!gefunden && anhaengen && !zeile.isEmpty())
        neu << zeile;
    return platform::writeTextFile(pfad, platform::joinCrLf(neu));
}

bool checkSchreiben(bool an) {
    // True only replaces an existing entry; False is also appended when there is none.
    return an ? updateCheckUmschreiben(QStringLiteral("Check"), QStringLiteral("Check=True"), false)
              : updateCheckUmschreiben(QStringLiteral("Check"), QStringLiteral("Check=False"), true);
}

bool lastCheckSchreiben(const QDate& tag) {
    return updateCheckUmschreiben(QStringLiteral("LastCheck"),
                                  QStringLiteral("LastCheck=") + common::germanDate(tag), true);
}

bool lastCheckEntfernen() {
    return updateCheckUmschreiben(QStringLiteral("LastCheck"), QString(), false);
}

std::optional<QString> letzterLastCheck() {
    const auto zeilen = common::readKeyValueFile(updateCheckPfad());
    if (const common::KeyValue* kv = common::findLastKey(zeilen, QStringLiteral("LastCheck")))
        return kv->firstWord();
    return std::nullopt;
}

bool automatischePruefungFaellig(const QDate& heute) {
    const auto wert = letzterLastCheck();
    if (!wert)
        return true;
    const auto datum = common::parseGermanDate(*wert);
    if (!datum)
        return true;
    const qint64 tage = datum->daysTo(heute);
    // After a check on 1 March, 7 March gives 6 and is not due, 8 March gives 7 and is. A negative
    // count means a stored day in the future, for instance after the clock was set back; it must
    // not hold up the check.
    return tage >= 7 || tage < 0;
}

} // namespace update
