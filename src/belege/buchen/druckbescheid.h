#pragma once
// What became of a print, told to the workstation that printed it. Where a posting is settled
// without that workstation (its program killed while the pages printed or at a question, and
// another workstation's catch-up booked it without answers, or dropped it for its document is
// gone, or a backup played back took its due line), the person who printed hears of it at the
// workstation's next taking of the lock, its start's catch-up included; the workstation that
// settled it is told as before.
//
// Beside the posting's sign of life the save-and-print run leaves a note of the print
// (`Buchung-<key>.druck`: the workstation and the due line as written), in the same run as the
// due line: a restore takes the due line, never the note. Notices for another workstation
// wait in the table tabellen::Arbeitsplatzbescheide, one line each: the workstation, the day,
// the text, the key of the posting whose booking (or owed print) alone it tells, and the documents
// whose print it asks for (both may be missing: older lines read as before). A print is asked of
// the workstation that printed alone; it is withdrawn once the documents are printed anywhere.
#include "belege/buchen/faelligebuchung.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace common {
class Tabellenlauf;
}

namespace belege {

// This installation: its computer and its program folder (two installations on one computer,
// or two users with a program folder each, are two workstations).
QString arbeitsplatz();

// The note of the print of the posting `kennung`, and its path in the data folder: it goes in the
// run that removes the posting's due line (common::Tabellenlauf::entfernen).
QString druckvermerkName(const QString& kennung);
QString druckvermerkPfad(const QString& dbPath, const QString& kennung);
// How far the pages of a print came, as its note says: the save run writes the note before the
// first page is made (Ausstehend), the print marks it as it sends its first page to the printer
// (Begonnen) and once every page is saved and printed (Fertig). A note of an older version says
// nothing of it, nor does one that names no section (Unbekannt).
enum class Seitenstand { Unbekannt, Ausstehend, Begonnen, Fertig };
// What the pages take besides the stored records: the sections in their order with the number
// each prints under, the rates' captions and the choices of the print.
struct Seitenangaben {
    std::vector<std::pair<Belegtyp, QString>> abschnitte;
    QString Label28, Label29;
    bool ohnePreise = false;
    bool GesamtbetragDrucken = false;
};
// Writes the note for the posting `f` printed here, its pages not yet made; false when it cannot
// be written (the print then goes untold, as one of an older version).
bool druckvermerkSchreiben(const QString& dbPath, const FaelligeBuchung& f, const Seitenangaben& seiten = {});
// The same note put into the run `lauf` that stores the posting's due line, so that the two are
// written together: a run completed from its journal (the program killed past it) leaves the note
// beside the line, its pages not made, and whoever books it makes them and tells this workstation.
// False when the note cannot be made.
bool druckvermerkAufnehmen(common::Tabellenlauf& lauf, const QString& dbPath, const FaelligeBuchung& f,
                           const Seitenangaben& seiten);
// Marks how far the pages of this workstation's print came, in its note where it is still there
// (written without the lock: the note is this print's own until its posting removes it). False
// when the note is gone or cannot be written.
bool seitenstandVermerken(const QString& dbPath, const QString& kennung, Seitenstand stand);
struct Druckvermerk {
    QString arbeitsplatz;
    FaelligeBuchung buchung;
    Seitenstand seiten = Seitenstand::Unbekannt;
    Seitenangaben angaben;
};
// None for a note that is missing or not of this layout.
std::optional<Druckvermerk> druckvermerkLesen(const QString& dbPath, const QString& kennung);
// The print of the posting `kennung` is owed in this program's editor, whose person was told so
// (its save's lock taken over past the run's journal): this program's catch-up that books it
// neither makes its pages nor tells of them as of a program that ended, and another
// workstation's request for them counts as shown here (as after bescheidSchonGesagt; its line
// leaves the table at the next taking of the lock).
void druckImEditorGemeldet(const QString& dbPath, const QString& kennung);
bool istDruckImEditorGemeldet(const QString& kennung);
// The pages of a print whose program ended before they were all saved and printed (its note says
// Ausstehend or Begonnen), made for its posting by the catch-up, without printing: for each
// section the files of its key in its folder go (they may be those of another document that once
// had the number), then its pages are filled from the record its table holds now and saved. The
// notices of what could not be made, one a line; empty when every page was made.
QString seitenNachholen(const QString& dbPath, const Druckvermerk& vermerk);
// A note whose due line went without that run (a backup played back took it) goes once what
// became of the print is told (druckOhneVormerkungMelden) or nothing is known to tell (under the
// lock).
void druckvermerkEntfernen(const QString& dbPath, const QString& kennung);

// Leaves `text` for the workstation `platz`, under the lock: for this workstation it goes into
// `meldungen` (shown once the lock is let go), for another into the table. `gebucht`: the key of
// the posting the notice tells of, where it tells no more than its booking or the request to print
// its pages (its line carries it: a workstation that told its person so itself takes it as shown,
// bescheidSchonGesagt). `druck`: the documents whose print the notice asks for ("RG0101/2026"),
// so that a print of them anywhere settles it (belegeGedruckt). False when the table cannot be
// read or written.
bool bescheidGeben(const QString& dbPath, const QString& platz, const QString& text, QStringList& meldungen,
                   const QString& gebucht = QString(), const QStringList& druck = {});
// This workstation's notices, under the lock: each given once per program run for showing, and
// taken out of the table only once shown (bescheidGezeigt): a notice never shown (the program
// ended or killed before its box was closed) comes again at the next start. Those shown since the
// last lock go here where the lock after showing was not had.
QStringList bescheideAbholen(const QString& dbPath);
// The notice `text` given by bescheideAbholen has been shown (its box closed): its line leaves the
// table, under the lock (taken here, the catch-up not run), else at the next taking of it.
void bescheidGezeigt(const QString& text);
// This workstation told its person itself that its posting `kennung` was booked by another
// workstation (its own posting found the lock taken over, BelegNachbuchen), or that its pages are
// owed in the editor (its save's lock taken over past the run's journal), its box closed: a
// notice another workstation left here telling the same (bescheidGeben's `gebucht`) counts as
// shown, in this program run and, once its line has left the table, for good: taken out now as
// bescheidGezeigt does, else at the next taking of the lock.
void bescheidSchonGesagt(const QString& dbPath, const QString& kennung);

// While one lives, this program prints the documents `belege` ("RG0101/2026") of the data folder
// `dbPath`: a notice asking for the print of one of them is neither given out (bescheideAbholen)
// nor shown (bescheidNochZeigen); it comes again at a later lock while its print is still owed.
class BelegeImDruck {
public:
    BelegeImDruck(const QString& dbPath, const QStringList& belege);
    ~BelegeImDruck();
    BelegeImDruck(const BelegeImDruck&) = delete;
    BelegeImDruck& operator=(const BelegeImDruck&) = delete;

private:
    int nummer_;
};

// The documents `belege` ("RG0101/2026") were printed at this workstation: a notice asking for
// their print, at any workstation, names them no more, and one that names no other goes. Under
// the lock, taken here (no catch-up runs in this step); where it is not had, at this program's
// next taking of it, the notices asking for them held back until then.
void belegeGedruckt(const QString& dbPath, const QStringList& belege);

// Asked right before the box of a notice given by bescheideAbholen: false where it asks for a
// print that was done meanwhile (its line no longer in the table as given out) or that this
// program does now; such a notice is not shown (nor told as shown), and comes again at the next
// lock if its line still asks for a print. True for every other notice.
bool bescheidNochZeigen(const QString& text);

// The posting `kennung` is no longer due, and its sign of life (if any) is gone or taken over:
// where its document is no longer stored as printed (a backup played back took both), the
// workstation that printed is told that the printed numbers are void; the note goes. False when
// this cannot be decided or told yet (a table unreadable): the note stays for a later look.
bool druckOhneVormerkungMelden(const QString& dbPath, const QString& kennung, QStringList& meldungen);

} // namespace belege
