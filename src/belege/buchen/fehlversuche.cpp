/*
 * Remembers, per key, the tables a failed posting waits for and their joined stamp; a retry is
 * held back while a freshly taken stamp equals it.
 */
#include "belege/buchen/fehlversuche.h"

#include "platform/dateistempel.h"

#include <QByteArrayList>

namespace belege {

Fehlversuche& Fehlversuche::programm() {
    static Fehlversuche f;
    return f;
}

bool Fehlversuche::zurueckstellen(const QString& dbPath, const QString& kennung) const {
    const auto e = eintraege_.constFind(kennung);
    // A failure that named no tables is never held back.
    return e != eintraege_.constEnd() && !e->tabellen.isEmpty() &&
           e->stempel == tabellenStempel(dbPath, e->tabellen);
}

bool Fehlversuche::merken(const QString& kennung, const Buchungsausgang& a) {
    Eintrag& e = eintraege_[kennung];
    e.tabellen = a.wartetAuf;
    e.stempel = a.stempel;
    // Compared before gemeldet is overwritten; a new entry's is empty, so an empty fehler counts
    // as told.
    const bool neu = e.gemeldet != a.fehler;
    e.gemeldet = a.fehler;
    return neu;
}

void Fehlversuche::vergessen(const QString& kennung) {
    eintraege_.remove(kennung);
}

QByteArray tabellenStempel(const QString& dbPath, const QStringList& tabellen) {
    QByteArrayList stempel;
    for (const QString& name : tabellen)
        stempel << platform::dateiStempel(dbPath, name);
    // Joined in list order, so both sides of a comparison need the same order.
    return stempel.join('|');
}

} // namespace belege
