#pragma once
// The done-documents list erledigteBelegedb.dbf: one text without line breaks made of items
// "'" + Belegkennung + "'," (such as 'RG0150/2007',). Documents named there are never entered
// into the open documents again.
#include "common/records.h"
#include "common/tabellen.h"

#include <QString>

namespace belege {

class ErledigteBelege {
public:
    using Status = common::Table::Status;

    // Reads the list from the folder; a missing file is an empty list.
    static ErledigteBelege read(const QString& folder);

    Status status() const { return table_.status(); }
    // False when the file exists but could not be read; such a list is never rewritten.
    bool lesbar() const { return status() != Status::Unreadable; }
    QString text() const { return table_.text(); }

    // The item of one document: "'RG0150/2007',".
    static QString eintrag(const QString& belegkennung);

    // Done when the text holds the kind code directly followed by the number (case-sensitive).
    // A document without a number is never done, so an empty number does not match every
    // document of its kind.
    bool enthaelt(const QString& kennung, const QString& nummer) const;

    // Appends the item; an empty key adds nothing, and neither does one whose item the list
    // holds already: a document stands in the list once, whichever road marks it done.
    void anfuegen(const QString& belegkennung);

    // The list as a table, to be written together with others.
    const common::Table& tabelle() const { return table_; }

    // Writes the list atomically (created when missing); refused for a list that could not be read.
    bool save() { return table_.save(); }
    // German text for a message after a failed read or save.
    QString errorMessage() const { return table_.errorMessage(); }

private:
    common::Table table_;
};

} // namespace belege
