#pragma once
// Several tables of one run written together: after any interruption either all of them are new
// or all are old. Every new text is written first beside its table, under a name of this run's
// own (a mark drawn for the run: no two runs, nor a holder taken over and the one after it, ever
// share a new text), then a small journal in the data folder names the run's mark and their
// tables (from then on the run counts as done), then each replaces its table, the files the run
// removes go, and the journal goes last. Each of those renames and removals is preceded by a look
// at the lock file (platform::setzeSchreibwache). Whoever takes the data folder's write lock next
// (a save of any installation, or the start) first completes a run that has its journal and then
// drops every new text that no journal names, of whatever age, so that no run is ever completed
// over a later write. The journal names the tables relative to the data folder: a share may be
// mounted under another path on each workstation.
// A power cut keeps that order too: the folders are forced to disk between the steps (the new
// texts before the journal, the journal before the first replacement, the replacements before
// the journal goes, and its removal), each folder once per step.
#include "common/records.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace common {

class Tabellenlauf {
public:
    explicit Tabellenlauf(QString datenordner);

    // The table is written with its current bytes (through a link, to the file it names).
    void aufnehmen(const Table& tabelle);
    // The file `pfad` is written with exactly `bytes` (a restore puts a backup's files back as
    // they are); through a link as above.
    void aufnehmen(const QString& pfad, const QByteArray& bytes);
    // The file `pfad` is replaced by `fertig`, a file the caller wrote whole and forced to disk
    // beside the file `pfad` names (through a link, as above) under a name of the program's own:
    // the run renames it to its new text's name rather than write one (a restore puts its copies
    // made ready beforehand in place at once). After a failure before the journal it is gone.
    void einsetzen(const QString& pfad, const QString& fertig);
    // The file `pfad` goes with the run: removed after the replacements, once the journal names
    // it (the entry itself, a link too, never a file a link names). A file already gone is no
    // failure.
    void entfernen(const QString& pfad);

    // False with errorMessage() when a table could not be written (also one that Table::save
    // would refuse: nothing of the run is then written): then every table is as it was, or (a replacement
    // failing after the journal) the next taking of the lock completes the run.
    bool schreiben();
    QString errorMessage() const { return error_; }
    // After schreiben: its journal was written, so the run counts as done (this program completed
    // it, or whoever takes the lock next completes it), though it returned false.
    bool festgelegt() const { return festgelegt_; }
    // After schreiben: it stopped because the lock was no longer this program's (another
    // workstation took it over; errorMessage() says so). Where festgelegt() and not ungewiss(),
    // the other one completed the run as it took the lock, or the next one to take it does.
    bool sperreVerloren() const { return verloren_; }
    // After schreiben: the lock was found another's at the first look after the journal was put
    // in place. The other may have taken it over before that rename (a holder stopped between its
    // last look and the rename, where the share shows no OS lock): it then dropped the run's new
    // texts as it took the lock, and the next lock finds none to put in place, drops the journal
    // and only removes the files the run removes. Or after it: it then completed the run. Which,
    // nothing stored tells for sure; errorMessage() says that it is not known.
    bool ungewiss() const { return ungewiss_; }

    // For tests: file step n (from 1: each new text, the journal, each replacement, each
    // removal, the journal's removal) fails, or the run stops there as a power cut would stop it.
    enum class Stoerung { Keine, Fehler, Abbruch };
    static void stoerungBeiSchritt(int schritt, Stoerung art);
    // For tests: `was` runs with the number of each file step (counted as above) as it begins,
    // before the step writes (another workstation taking the lock over meanwhile); none: empty.
    static void beiSchritt(std::function<void(int)> was);

private:
    struct Eintrag {
        QString pfad, name;
        QString imJournal;    // the name the journal gives it
        QByteArrayList bytes; // in pieces, as the table gives them
        QString fertig;       // einsetzen: the file renamed to the new text's name
        bool unlesbar = false;
        QString nichtSchreibbar; // as Table::save would refuse it
        bool weg = false;        // removed, not replaced
    };
    bool schritt(); // false when the test's fault hits this step
    // Forces each folder of the run's tables to disk once; the first entry whose folder failed.
    const Eintrag* ordnerSichern() const;
    bool abgebrochen() const { return abgebrochen_; }
    void neueEntfernen();

    QString ordner_;
    QString endung_; // the ending of this run's new texts (tabellenlaufEndung)
    std::vector<Eintrag> eintraege_;
    QString error_;
    int schritt_ = 0;
    bool abgebrochen_ = false;
    bool festgelegt_ = false;
    bool verloren_ = false;
    bool ungewiss_ = false;
};

// The journal's file name in the data folder, and the end of every new text's name beside its
// table. A run's new text is named `<table>.<mark>.neu-im-lauf`, its mark eight letters or digits
// drawn for the run (tabellenlaufEndung). The journal's first line is that ending of the run
// (".<mark>.neu-im-lauf"), then come the replaced tables, one a line, then, after an empty line,
// the removed ones; completing a run (tabellenlaufNachholen) removes those that are still there.
// A journal of an older version has no such first line, and its new texts are named
// `<table>.neu-im-lauf`: it is completed as well. (A version that knows no marks finds no new text
// for a journal of this one and passes its tables by.)
inline const QString kTabellenlaufJournal = QStringLiteral("Tabellenlauf.jnl");
inline const QString kTabellenlaufNeu = QStringLiteral(".neu-im-lauf");

// A new ending for a run's new texts: ".", a mark of eight letters or digits drawn anew at each
// call, and kTabellenlaufNeu.
QString tabellenlaufEndung();

// A run left behind in `datenordner`: one with its journal is completed (each new text it names
// replaces its table, the folders go to disk, then the journal goes). Then every new text of a run
// in the folder goes, whatever its age: no journal names it any more (a run without a journal
// never counted, and a holder that was taken over while it wrote leaves its new texts and their
// copies there), and so do the new bytes a rewrite left beside its file (a program stopped before
// its rewrite was done) once nobody has written them for the stale time. Only names the program
// gives are touched (kTabellenlaufNeu, platform::kNeufassungZeichen), never a person's file. The
// caller holds the data folder's write lock (common::Schreibsperre calls it as it takes the lock
// file). False, with the whole notice in `fehler`, when the journal could not be read, a table not
// be replaced or the journal not be removed: the journal then stays, and nothing may be written
// over the run.
bool tabellenlaufNachholen(const QString& datenordner, QString* fehler = nullptr);

// Before a file is read (installed at start through platform::setzeLesevorlauf, so that every
// reader of the tables goes through it): where the file's folder holds a run's journal, the run
// is finished first by taking that folder's write lock, so that no window shows one table of a
// run new and another old. Without a journal it costs one look for the file. A run still being
// written is waited for: on the window thread shown, with "Abbrechen", as long as its holder
// works, once for all the reads of one pass (a wait cancelled, or a lock not to be had, lets the
// pass read the folder's files as they are); elsewhere as long as a write waits.
void vorDemLesen(const QString& pfad);

// At start: takes the data folder's write lock, which completes or undoes a run left behind.
// Another installation's run still writing is waited for, and left alone when it takes longer.
// False, with the notice in `fehler`, when a run left behind could not be completed, or when a
// journal is there and the data folder's lock file cannot be made.
bool tabellenlaufAbschliessen(const QString& datenordner, QString* fehler = nullptr);

// The new bytes a rewrite or a copy of the program left in `ordner` (a program stopped before it
// was done: only names the program gives, platform::kNeufassungZeichen) go, once nobody has
// written them for the stale time; no other file is touched. The data folder's go as its lock is
// taken; the start calls this for the program folder, where a restore and the settings write too.
void schreibresteEntfernen(const QString& ordner);
// The same for the program folder, and there also the new texts a restore's run put beside the
// program's files (it names them in the data folder's journal by their whole path) that no journal
// names any more: a run cut before its journal, or completed by another workstation, which cannot
// reach this program folder. They go once `datenordner` holds no journal and nobody has written
// them for the stale time. The start calls it after the data folder's run is completed.
void programmresteEntfernen(const QString& programmordner, const QString& datenordner);
// The same for the folder of the kept letters (platform::briefOrdner()): the hidden copies a letter
// stopped while it was written left there go, and with each the letter's name beside it where that
// name holds no byte (a name an earlier version made before it wrote the letter); a letter with
// content, and every file without a copy of the program's beside it, stays.
void briefresteEntfernen(const QString& briefordner);

} // namespace common
