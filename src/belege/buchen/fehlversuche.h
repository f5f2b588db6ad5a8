#pragma once
// This program's memory of the due postings it failed to book, by key: one that cannot succeed
// before a table changes costs no lock until then, and its notice comes once per program run
// and reason.
#include "belege/buchen/buchungsausgang.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace belege {

class Fehlversuche {
public:
    // The one memory of this program run.
    static Fehlversuche& programm();

    // True while `kennung` failed on what only a change of its tables mends (the outcome's
    // wartetAuf) and they stand as they did at the failure.
    bool zurueckstellen(const QString& dbPath, const QString& kennung) const;
    // Remembers the failure `a` of `kennung`; true when its reason was not told yet.
    bool merken(const QString& kennung, const Buchungsausgang& a);
    // Booked, dropped, or no longer due.
    void vergessen(const QString& kennung);

private:
    struct Eintrag {
        QStringList tabellen;
        QByteArray stempel;
        QString gemeldet; // the reason last told
    };
    QHash<QString, Eintrag> eintraege_;
};

// The tables as they stand now (platform::dateiStempel of each): what a failure waits to see
// changed. Taken under the lock, in the step that failed, so that a change saved right after it
// is not mistaken for the state it failed on.
QByteArray tabellenStempel(const QString& dbPath, const QStringList& tabellen);

} // namespace belege
