/*
 * Keeps the done-documents list as one string inside a table object: lookups search that text, and
 * adding puts another quoted item at its end.
 */
#include "belege/erledigtebelege.h"
#include "common/tabellen.h"

namespace belege {

ErledigteBelege ErledigteBelege::read(const QString& folder) {
    ErledigteBelege liste;
    liste.table_ = common::Table::read(folder, tabellen::ErledigteBelege);
    return liste;
}

QString ErledigteBelege::eintrag(const QString& belegkennung) {
    return QLatin1Char('\'') + belegkennung + QStringLiteral("',");
}

bool ErledigteBelege::enthaelt(const QString& kennung, const QString& nummer) const {
    if (nummer.isEmpty())
        return false;
    return text().contains(kennung + nummer, Qt::CaseSensitive);
}

void ErledigteBelege::anfuegen(const QString& belegkennung) {
    // Without this an empty key would leave the item '', in the list.
    if (belegkennung.isEmpty())
        return;
    // The whole item, quotes and comma: 'LS0401/2026', is not held by 'LS0401/20261',.
    const QString item = eintrag(belegkennung);
    const QString t = text();
    if (t.contains(item))
        return;
    // Changes the text in memory only; save() writes it to the file.
    table_.setText(t + item);
}

} // namespace belege
