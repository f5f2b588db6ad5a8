#pragma once
// Drafts of the document editor: the draft file (one value a line), the drafts index
// Entwurfdb.dbf, the number reservations in the offers table, and the numbers a draft gets.
#include "belege/beleg.h"
#include "belege/speichern/belegdatensatz.h"
#include "common/tabellen.h"

#include <QByteArray>
#include <QList>

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace common {
class Table;
}

namespace belege {

// "EF" (delivery notes and invoices) or "AB" (offers) and a document number: EF0150/2007.
bool istEntwurfSchluessel(const QString& key);
// The draft file of a key in the data folder: EF0150/2007 gives <dbPath>/EF0150-2007.tmp.
// Empty when the key is no draft key or the path would leave the folder.
QString entwurfDatei(const QString& dbPath, const QString& key);

// Everything a draft holds of the editor: the document (without kind text, delivery-note number
// and VAT captions) and how the file was laid out. `art` is -1 when its line is no number; a
// truth value line that is none reads as false.
struct Entwurf : Beleg {
    enum class Aufbau { Aktuell, AltKurz, AltLang }; // older drafts: "short" (12 rows), "large" (17)
    Aufbau aufbau = Aufbau::Aktuell;
    std::optional<int> zeilenzahl; // line 1 of the current layout; none when it is no number
};

// The draft file in the current layout: 22 + 7Z lines (Z = zeilen.size()), each ended by CR LF.
// The kind is written as given; the caller writes 3 and 4 as 0. A line break inside a value
// would shift the later lines, so it is written as a blank.
QString entwurfText(const Entwurf& e);
// The notice for the first value of the draft the code page cannot hold (common::nichtSpeicherbar,
// named as the document's boxes); empty when every value can be stored.
QString entwurfNichtSpeicherbar(const Entwurf& e);
// Reads a draft of either layout. Lines beyond the end of the text read as empty. The older
// layout has no stock and article numbers and no second-rate flags; its MWST2 reads "0,00".
Entwurf entwurfLesen(const QString& text);
// Rows the editor needs for a draft: "short" and "large" 17, otherwise the number in line 1.
std::optional<int> entwurfZeilenzahl(const QString& text);
// "True", "Wahr" or a number other than 0: true; "False", "Falsch" or 0: false; any case.
std::optional<bool> wahrheitswert(const QString& text);

// The index line of a draft: "EF0150/2007=vom 14.03.2007 Musterfirma, 12345 Musterstadt".
QString entwurfEintrag(const QString& key, const QString& datum, const QString& kdName, const QString& plz,
                       const QString& wohnort);
// The key of an index line: its first word once every "=" is read as a blank.
QString eintragSchluessel(const QString& line);
// The index line as the drafts list shows it ("=" as a blank).
QString eintragAnzeige(const QString& line);
// Lines of the index whose key is `key`, by index into the table's lines.
QList<int> eintraegeMitSchluessel(const common::Table& index, const QString& key);

// A saved draft as it stands: the index lines of its key and its file's bytes (none when the file
// cannot be opened). What a person was asked about is compared with it before it is deleted.
struct GespeicherterEntwurf {
    QStringList eintraege;
    std::optional<QByteArray> datei;
    bool operator==(const GespeicherterEntwurf&) const = default;
};
GespeicherterEntwurf gespeicherterEntwurf(const QString& dbPath, const common::Table& index,
                                          const QString& key);
// The same with the index read from the data folder (an index that cannot be read gives no lines).
GespeicherterEntwurf gespeicherterEntwurf(const QString& dbPath, const QString& key);

// The draft a document in the editor was made from: the one it was taken up from, or the one it
// was last saved as, as that draft stood then. Only this draft is the document's own: the
// posting asks about it alone, and the draft save offers no other draft to be overwritten.
struct Ausgangsentwurf {
    QString schluessel;
    GespeicherterEntwurf stand;
    bool operator==(const Ausgangsentwurf&) const = default;
};

// The next number of a kind from the first line of its table, by the rule of the document
// stores, with the year of `datum`. None when the first line gives no number or the counter is
// at 9999.
std::optional<QString> naechsteBelegnummer(const common::Table& tabelle, Belegtyp typ, const QString& datum);
// Next index number of a prefix: the last index line beginning with the prefix, its characters
// 3 to 6 as a number plus one (0001 when there is none), "/" and `jahr`. None beyond 9999.
std::optional<QString> naechsteIndexnummer(const common::Table& index, const QString& prefix,
                                           const QString& jahr);

} // namespace belege

// Deletes a saved draft: its index line, its file and, for an offer draft, the "Entwurf"
// reservation of its number in the offers table (a stored offer and a "Temp" reservation of the
// number stay). Asks nothing; a key that is no draft key changes nothing. A table that exists but
// cannot be read is left alone with a message. With `nurWie`, the draft is deleted only while it
// stands as given (compared under the lock); a draft saved anew under the key meanwhile is kept,
// the person told so and `behalten` set. Returns the index lines that remain, as the drafts list
// shows them, when the key was in the index and the draft deleted; nothing otherwise.
QStringList EntwurfLoeschen(const QString& key, const belege::GespeicherterEntwurf* nurWie = nullptr,
                            bool* behalten = nullptr);
