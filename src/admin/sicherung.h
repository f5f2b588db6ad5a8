#pragma once
// Backups of the data and program folder and their restore, without windows: the administration
// window, the backup before an update and the remote backup call these with their folders and
// show the progress they report.
//
// Layout of a full backup (inside a folder the user chooses, or under the program folder's
// Datensicherung): a folder named dd.MM.yyyy_HH.mm.ss holding Programmverzeichnis (the files
// directly in the program folder), Vorlagen (the templates of the data folder), Datenbanken (its
// tables, drafts and group files) and, written last and only when the three are complete,
// Backupdata.txt with the lines BACKUPFOLDER=, ORG_APPLICATION= and ORG_DBPath=.
// The notices waiting for the workstations (tabellen::Arbeitsplatzbescheide) belong to them and
// not to a state of the data: no backup copies them, by any stage, and no restore writes or
// removes them. A backup's files are read as they are (never through the read step that completes
// a save's run), so that reading a backup never changes it.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace admin {

// File selections: an ending of three characters is compared with the last three characters of
// the name in lower case (with or without a dot before them); a longer ending ("docx") with the
// name's end after a dot.
bool hatEndung(const QString& dateiname, const QStringList& endungen);

// Tables, drafts and group files.
const QStringList& datenbankEndungen();
// The templates of a full backup and of the restore: Word templates and documents (also those
// of our own OOXML files with their usual endings) and RTF templates.
const QStringList& vorlagenEndungen();
// The templates of the single-folder template backup: the Word templates.
const QStringList& wordvorlagenEndungen();

inline const QString kProgrammverzeichnis = QStringLiteral("Programmverzeichnis");
inline const QString kVorlagen = QStringLiteral("Vorlagen");
inline const QString kDatenbanken = QStringLiteral("Datenbanken");
inline const QString kBackupdata = QStringLiteral("Backupdata.txt");
inline const QString kDatensicherung = QStringLiteral("Datensicherung");

// The name of a full backup's folder: dd.MM.yyyy_HH.mm.ss, whatever the locale.
QString sicherungsordnerName(const QDateTime& zeitpunkt);

// What a run reports while it copies; every member may be left empty.
struct Fortschrittsmeldung {
    // A new stage begins: 0 program folder, 1 templates, 2 databases, 3 description / done.
    std::function<void(int stufe, const QString& aktion)> stufe;
    // The number of files of the stage just listed.
    std::function<void(int anzahl)> umfang;
    // A file of the stage was copied; `position` counts from 0. After the last one the run
    // reports the number of files.
    std::function<void(int position)> datei;
    // Asked before every file, between the stages and once after a stage copied under the lock:
    // false ends the run at once (the user confirmed a cancel).
    std::function<bool()> weiter;
    // Whether "Abbrechen" was pressed and not yet asked about; looked at under the lock, where no
    // question may be asked: a restore then lets the lock go and asks `weiter` before its last step.
    std::function<bool()> abbruchGedrueckt;
};

struct Kopierergebnis {
    enum class Art {
        Erfolg,
        Abgebrochen, // the user cancelled; a single-folder backup's copies stay, a restore changed nothing
        Fehler,      // a copy or a folder failed; quelle/ziel name the last copy begun
                     // (meldung, where set, says why in place of the copy's paths)
        Verweigert,  // refused before anything was changed; meldung says why
    };
    Art art = Art::Erfolg;
    QString quelle, ziel;
    QString meldung;
    QString sicherungsordner; // the full backup's folder, without a closing separator
    int kopiert = 0;          // files copied
    // A restore: the data folder it wrote the templates and tables into, and, for a backup of
    // another installation whose settings named its folders, that installation's program folder.
    QString datenordner;
    QString fremdeInstallation;
    // A full backup that did not finish takes away the folder it made: what became of it.
    enum class Teilordner {
        Keiner,    // it made none (refused, or the folder was there before: that one stays)
        Entfernt,  // removed with everything in it
        Geblieben, // could not be removed: `sicherungsordner`, without Backupdata.txt
    };
    Teilordner teilordner = Teilordner::Keiner;
    bool ok() const { return art == Art::Erfolg; }
};

// For the person, what became of the folder of a full backup that did not finish: "Die
// unvollständige Datensicherung wurde entfernt.", or that and where it is left; empty when the
// run made no folder.
QString unvollstaendigText(const Kopierergebnis& e);

// The notice of a run that did not finish, in the window that ran it: the refusal, the copy
// failure with its paths, or "Backup abgebrochen!" for a cancelled full backup, each followed by
// unvollstaendigText. Empty for a cancelled run that made no folder (a restore): the person who
// cancelled it is told nothing new.
QString nichtBeendetMeldung(const Kopierergebnis& e);

// "Es ist ein Fehler beim Kopieren aufgetreten!" with the source and target lines.
QString kopierfehlerText(const Kopierergebnis& e);

// Copies `quelle` over `ziel` through a new file beside the target that is forced to disk and
// then renamed over it, so a target is either the old file or the whole new one, also after a
// power cut (the folder is forced to disk after the rename). Only a regular file is copied.
bool dateiKopieren(const QString& quelle, const QString& ziel);

// True when both name the same existing folder.
bool gleicherOrdner(const QString& a, const QString& b);

// The single-folder backups: each file of `datenordner` with one of `endungen` straight into
// `ziel` (a same-named file there is replaced). A target that is the data folder itself is
// refused. Every run that reads or writes a data folder holds its write lock while it copies
// that folder's files (never the lock file); when the lock cannot be had, the run is refused
// with its notice. Called on the program's window thread, the copying under the lock runs on a
// thread of its own while the caller's thread reports the progress and asks `weiter` without the
// lock (a question left open stops no save); a save meanwhile waits for the copy.
Kopierergebnis einzelsicherung(const QString& datenordner, const QString& ziel, const QStringList& endungen,
                               const Fortschrittsmeldung& melden = {});

struct Sicherungsorte {
    QString programmordner;
    QString datenordner;
};

// A full backup into a new folder named by `zeitpunkt` inside `ziel`. `ziel` may not be the
// data folder itself. Backupdata.txt is written only after all three stages; a run that is
// cancelled or fails before it removes the folder it made (never one that was there before), so
// that no half backup is left to be taken for one. The lock is held only while the data folder's
// templates and tables are copied; a refusal then takes away the folder made and refuses the
// run with the lock's notice.
Kopierergebnis vollsicherung(const Sicherungsorte& orte, const QString& ziel, const QDateTime& zeitpunkt,
                             const Fortschrittsmeldung& melden = {});

// The three values of a backup's Backupdata.txt (file name matched without regard to case).
struct Backupdaten {
    QString backupfolder, orgApplication, orgDBPath;
    bool vollstaendig() const {
        return !backupfolder.isEmpty() && !orgApplication.isEmpty() && !orgDBPath.isEmpty();
    }
};
// Nothing when the file is missing, unreadable or lacks one of the three values.
std::optional<Backupdaten> backupdatenLesen(const QString& sicherungsordner);
QString backupdatenText(const Backupdaten& d);

// What a restore would copy to, checked before anything is copied.
struct Ruecksicherungsplan {
    QString fehler;      // German text when the restore must not start
    QString datenordner; // the data folder of the restored settings
    // A backup of another installation (ORG_APPLICATION is not this program folder) whose
    // config.txt names that installation's folders (ORG_APPLICATION, ORG_DBPath or inside them)
    // in DBPath, RGPath or ABPath: the config.txt to restore, with this installation's folders
    // in those lines (the others as backed up), and the other installation's program folder.
    std::optional<QString> config;
    QString fremdeInstallation;
    // The backup's installation kept its data in its program folder (ORG_APPLICATION and
    // ORG_DBPath name one folder): the tables, drafts, group files and templates in its
    // Programmverzeichnis are that data folder's, and go back only into the data folder.
    bool programmordnerWarDatenordner = false;
    bool ok() const { return fehler.isEmpty(); }
};
// Checks the backup: Backupdata.txt complete, the three subfolders present, and the data folder
// that the restored config.txt names (else `aktuellerDatenordner`) absolute and existing. For the
// folders of another installation this installation's take their place: `aktuellerDatenordner`
// for DBPath, the RGPath and ABPath of the config.txt in `programmordner`.
Ruecksicherungsplan ruecksicherungPruefen(const QString& sicherungsordner, const QString& programmordner,
                                          const QString& aktuellerDatenordner);

// The notice after a restore: "Datenrücksicherung erfolgreich!", the data folder written and,
// for a backup of another installation, that this installation's folders were kept. `zuSpaet`:
// "Abbrechen" was pressed once the restore's last step had begun; the notice says that it was
// complete by then and could no longer be cancelled.
QString ruecksicherungFertigText(const Kopierergebnis& e, bool zuSpaet = false);
// The notice for a restore that did not start because the person kept an open window (the one
// captioned `fenster`; empty: unnamed) rather than close it without saving: nothing was played
// back, and what to do.
QString nichtZurueckgespieltMeldung(const QString& fenster);

// Whether a file of the backup's program folder stays out of a restore: programs (an "exe"
// ending, an executable file, a binary or script), and the updater.
bool nichtZurueckspielen(const QString& pfad);

// The restore: the program files (no programs) into `programmordner` (config.txt as the plan
// has it; from a backup whose program folder was its data folder, without that folder's tables
// and templates), the templates and the tables into the plan's data folder, then
// `einstellungenNeuLesen` (re-reads config.txt). Refused, with nothing changed, when
// ruecksicherungPruefen finds a fault or the data folder's lock cannot be had (looked at first,
// and again for the last step). Every file is first made ready beside its target under a name of
// the program's own, without the lock, the cancel asked between files; then one last step under
// the lock puts them all in place in one common::Tabellenlauf (program files, templates and
// tables, the tables going back as the backup holds them: each file of Datenbanken onto the data
// folder's file of that name in any case, and each table of the catalogue (common/tabellen.h)
// that the backup does not hold removed; other files stay). A cancel or a failure before that
// step leaves every file as it was and none of the copies; a cut or a failure in it leaves all
// old or all restored once the data folder's lock is next taken. Once that step has begun, no
// cancel is asked; the settings are read again without any lock after it.
Kopierergebnis ruecksicherung(const QString& sicherungsordner, const QString& programmordner,
                              const QString& aktuellerDatenordner,
                              const std::function<QString()>& einstellungenNeuLesen,
                              const Fortschrittsmeldung& melden = {});

} // namespace admin
