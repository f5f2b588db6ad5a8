/*
 * Turns the drafts index into display entries and gets the draft key back from an entry.
 */
#include "belege/suche/entwurfsliste.h"

#include "belege/editor/entwurf.h"
#include "common/tabellen.h"
#include "platform/textfile.h"

namespace belege::suche {

QStringList entwurfsEintraege(const QString& dbPath) {
    const auto r = platform::readTextFile(platform::findFile(dbPath, tabellen::Entwuerfe));
    QStringList out;
    if (r.status != platform::ReadStatus::Ok)
        return out;
    for (const QStringView zeile : platform::splitCrLfViews(r.text)) {
        QString eintrag = zeile.toString();
        eintrag.replace(QLatin1Char('='), QLatin1Char(' '));
        if (!eintrag.isEmpty())
            out << eintrag;
    }
    return out;
}

// Works on the displayed entry because a key such as "EF0012/0345" holds no "=", so the
// replacement in entwurfsEintraege leaves it unchanged.
QString entwurfSchluesselVon(const QString& eintrag) {
    const QString key = eintrag.left(11);
    return istEntwurfSchluessel(key) ? key : QString();
}

} // namespace belege::suche
