#pragma once
// The Word templates the administration window lists: the entries of its list, the help shown
// for each (a description and 28 placeholder lines) and the file each entry opens. All texts
// are fixed here; nothing is read from the templates.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace admin {

// The list's entries: 22 with separate templates per kind, 10 with the uniform document set.
const QStringList& vorlagenEintraege(bool einheitsbelege);

struct Vorlagenhilfe {
    QString beschreibung;
    std::array<QString, 28> zeilen; // TXT1 .. TXT28
};

// The help for the entry at `position` of the list in the form `einheitsbelege` gives;
// nothing for a position that form does not hold.
std::optional<Vorlagenhilfe> vorlagenhilfe(int position, bool einheitsbelege);
// The help by entry text; nothing for an unknown entry.
std::optional<Vorlagenhilfe> vorlagenhilfe(const QString& eintrag);

// The template file of the entry at `position`; empty for a position the form does not hold.
QString vorlagendatei(int position, bool einheitsbelege);

} // namespace admin
