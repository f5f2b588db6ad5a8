#pragma once
// The drafts list: the entries of the drafts index as the list shows them, and the draft key
// and file of an entry.
#include <QString>
#include <QStringList>

namespace belege::suche {

// The non-empty index lines with every "=" shown as a blank, in file order; a missing or
// unreadable index gives none.
QStringList entwurfsEintraege(const QString& dbPath);
// The draft key of an entry (its first eleven characters), when they form a draft key
// ("EF" or "AB", four digits, "/", four digits); empty otherwise.
QString entwurfSchluesselVon(const QString& eintrag);

} // namespace belege::suche
