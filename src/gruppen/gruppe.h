#pragma once
// Customer groups: the group file (.grp in the data folder), the member rows looked up in the
// customer table, and the member search over that table.
#include "platform/textfile.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

namespace gruppen {

// One row of a member list: the customer number and the three columns shown beside it.
struct Mitglied {
    QString KDNr, KDName, PLZ, Wohnort;
    bool operator==(const Mitglied&) const = default;
};

// One of the three settings lines of a group file, as it stands in the file.
struct Einstellung {
    enum class Art { Serienbrief, SerienEmail, Vorlage };
    Art art;
    QString wert; // the flag's word ("1" ticks the box), or the template path
    // For the two flags: the box is ticked.
    bool an() const { return wert.trimmed().toInt() == 1; }
};

// What a group file holds. The settings are applied in file order; one missing from the file
// leaves its control as it was.
struct Gruppendatei {
    std::vector<Einstellung> einstellungen;
    QStringList nummern; // every other line with a value: a customer number, in order
};

// Reads the text of a group file: each line with every "=" read as a blank, word 1 the key
// (exact case), word 2 the value; the template path is everything after the key.
Gruppendatei gruppeLesen(const QString& text);
// The lines the window writes, each ended by CR LF: the two flags, the template, one "KdNr=" line
// per member.
QString gruppeText(bool serienbrief, bool serienEmail, const QString& vorlage, const QStringList& nummern);

// The path a save writes: a name whose fourth character from the end is "." gets its last four
// characters replaced by ".grp", any other gets ".grp" appended.
QString mitGruppenendung(const QString& pfad);
// The group files directly in the folder (the last three characters of the name are "grp" in any
// case), names only, in name order.
QStringList gruppenDateien(const QString& ordner);

struct Ladeergebnis {
    QString text; // the group file as read
    Gruppendatei datei;
    std::vector<Mitglied> mitglieder;
    QString fehler; // German message when the group file or the customer table could not be read
    bool ok() const { return fehler.isEmpty(); }
};
// Reads the group file and looks its members up in the customer table of `dbPath`, each table
// read once.
Ladeergebnis gruppeLaden(const QString& pfad, const QString& dbPath);

// Writes the group file atomically under the write lock of the data folder `dbPath`; the German
// message when it could not be written (nothing is changed then), empty on success. With
// `gelesen` (the file's text as the window read it) the file must still hold that text.
QString gruppeSpeichern(const QString& dbPath, const QString& pfad, bool serienbrief, bool serienEmail,
                        const QString& vorlage, const QStringList& nummern,
                        const std::optional<QString>& gelesen = std::nullopt);
// Deletes the group file under the write lock of `dbPath`; the German message when it is not
// there or could not be deleted, empty on success.
QString gruppeLoeschen(const QString& dbPath, const QString& pfad);

// The indexes of the customer lines whose field 1 is each wanted number, found in one walk over
// the table (numbers with no line map to an empty list; empty numbers are left out).
QHash<QString, QList<qsizetype>> zeilenJeNummer(const QList<QStringView>& tabelle,
                                                const QStringList& nummern);

// One row per customer line whose field 1 equals a number, for every number in order and for its
// lines in table order; a number in no line gives no row, one in two lines two rows.
std::vector<Mitglied> mitgliederSuchen(const QList<QStringView>& tabelle, const QStringList& nummern);
// The same on the stored bytes of the table: only the lines of members are decoded.
std::vector<Mitglied> mitgliederSuchen(QByteArrayView tabelle, const QStringList& nummern);

// Tells whether a customer number lies inside one of the first-column texts of a list (the way
// the member search keeps chosen customers out of its result): the number occurs in the text; an
// empty number counts as inside every non-empty text.
class Enthaltentest {
public:
    explicit Enthaltentest(const QStringList& texte);
    bool enthalten(QStringView nummer) const;

private:
    QStringList kurze_;      // the texts that are cut into pieces
    QStringList lange_;      // texts too long to cut into pieces
    bool nichtLeer_ = false; // one text is not empty
    // Per length, made on the first number of that length: every piece of that length.
    mutable QHash<qsizetype, QSet<QString>> teile_;
};

// Tells whether a text holds one of a list's texts (the way a move takes a customer out of the
// list it came from once the other list has it): one of them occurs in it; an empty one occurs in
// every non-empty text.
class Teiltexttest {
public:
    explicit Teiltexttest(const QStringList& texte);
    bool enthaeltEinen(QStringView text) const;

private:
    QSet<QString> texte_;
    int laengster_ = 0;
    bool leer_ = false; // one of the texts is empty
};

// The member search: every line the customer search finds (kunden::sucheKunden: non-empty,
// holding the search text, both lower-cased, the raw line with quotes and separators), in table
// order, as a row, unless its number lies inside one of the `ausgewaehlt` texts.
std::vector<Mitglied> sucheMitglieder(QStringView tabelle, const QString& suchtext,
                                      const QStringList& ausgewaehlt);
// The same on the stored bytes of the table (Windows-1252), through the customer search on the
// bytes: the same rows, without decoding the whole table.
std::vector<Mitglied> sucheMitglieder(QByteArrayView tabelle, const QString& suchtext,
                                      const QStringList& ausgewaehlt);

} // namespace gruppen
