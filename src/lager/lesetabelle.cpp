/*
 * Reads a table file of the data folder whole and splits it at CR LF into line views that point
 * into the text held beside them.
 */
#include "lager/lesetabelle.h"

#include "platform/textfile.h"

namespace lager {

Lesetabelle lesen(const QString& ordner, const QString& datei) {
    Lesetabelle t;
    if (ordner.isEmpty())
        return t;
    const platform::TextRead r = platform::readTextFile(platform::findFile(ordner, datei));
    if (r.ok())
        return ausText(r.text);
    if (r.status == platform::ReadStatus::Unreadable) {
        t.lesbar = false;
        t.fehler = QStringLiteral("Die Tabelle %1 kann nicht gelesen werden.").arg(datei);
    }
    return t;
}

Lesetabelle ausText(QString text) {
    Lesetabelle t;
    t.text = std::move(text);
    // Split only after the move, since the views must point into the text that t itself keeps.
    t.zeilen = platform::splitCrLfViews(t.text);
    return t;
}

} // namespace lager
