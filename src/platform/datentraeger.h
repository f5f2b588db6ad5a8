#pragma once
// The steps that make a replaced file survive a power cut. A new file is written beside the old
// one, its bytes are forced to disk, it is renamed over the old one, and then the folder that
// holds the name is forced to disk too: until then the rename lives only in memory, and a power
// cut may bring back the old file (or, for a new name, no file at all). Every atomic rewrite of
// the program goes through these steps; a run that renames several files into one folder forces
// that folder once, after the last rename.
//
// The program's own `Datentraeger` does the steps on the disk; a test installs a stand-in that
// records their order (tests/support/recording_datentraeger.h).
#include <QByteArrayView>
#include <QSaveFile>
#include <QString>
#include <functional>
#include <memory>

namespace platform {

// What the program puts into the name of a new file it writes beside the one it replaces:
// "<name>.belegwerk-neu-" and six letters or digits. No person names a file so, and so a file of
// that name that nobody writes any more is the program's own leftover (a program stopped before
// its rewrite was done), which may go; QSaveFile's own names ("<name>." and six letters or
// digits) are names a person gives too ("Kundendb.dbf.backup").
inline const QString kNeufassungZeichen = QStringLiteral(".belegwerk-neu-");

// The name of new bytes beside `ziel`: `ziel`, kNeufassungZeichen and six letters or digits,
// drawn anew at each call (the caller makes the file only where none is, else draws again).
QString neufassungsname(const QString& ziel);

// A file's new bytes, written beside the file they replace under such a name (the file a link
// points to, through every link, as QSaveFile goes; a new file gets the rights a new file gets,
// one that replaces another that one's rights). Put in place by festschreiben below; one that is
// not is removed as the object goes. Refused to open, as QSaveFile refuses: a folder in the
// target's place, an existing target that may not be written.
class Neufassung {
public:
    explicit Neufassung(QString pfad);
    ~Neufassung();
    Neufassung(const Neufassung&) = delete;
    Neufassung& operator=(const Neufassung&) = delete;

    bool oeffnen();
    bool schreiben(QByteArrayView bytes);
    // The new bytes to disk and the file closed, not yet renamed (abschliessen does it where it
    // was not done): the rename then follows right after the look at the lock (festschreiben).
    bool sichern();
    // Drops the new file; the target stays as it is.
    void verwerfen();
    // The path as given, the file it replaces (through links), the new file beside that one.
    QString fileName() const { return pfad_; }
    QString ziel() const { return ziel_; }
    QString neu() const { return neu_; }
    // The new bytes to disk and closed, then renamed over the target (Datentraeger's own step).
    bool abschliessen();

private:
    QString pfad_, ziel_, neu_;
    int fd_ = -1;
    bool fehler_ = false;
    bool gesichert_ = false; // on disk and closed, not yet renamed
};

class Datentraeger {
public:
    virtual ~Datentraeger() = default;
    // The written file's bytes to disk, then renamed over its target (QSaveFile::commit,
    // Neufassung::abschliessen).
    virtual bool festschreiben(QSaveFile& datei);
    virtual bool festschreiben(Neufassung& datei);
    // A written file's bytes to disk.
    virtual bool dateiSichern(const QString& pfad);
    // `von` replaces `nach` in one step (both in one folder).
    virtual bool umbenennen(const QString& von, const QString& nach);
    virtual bool entfernen(const QString& pfad);
    // The folder's entries to disk: every name created, renamed or removed in it so far.
    virtual bool ordnerSichern(const QString& ordner);
};

// The current one: the program's own, or the stand-in a test set (an empty one brings the
// program's own back). The program's own is made before first use, so a backup on a worker
// thread and a save on the main thread may both use it.
Datentraeger& datentraeger();
void setDatentraeger(std::unique_ptr<Datentraeger> d);

// A thread that holds the data folder's write lock (sperreGehalten, waituntil.h) writes only while
// the lock is still its own: the lock's check (set by common::Schreibsperre) gives the notice why
// not, else nothing. Every step below that puts a file in place or removes one (festschreiben,
// umbenennen, entfernen) asks it right before it, after the bytes are on disk, and refuses: the
// check looks at the lock file at each of them, so that a holder stopped and taken over while it
// wrote puts nothing in place.
void setzeSchreibwache(std::function<QString()> wache);
// The check's notice on a thread that holds the lock; empty where it may write.
QString schreibenVerwehrt();

// Shorthands for the current one's steps.
inline bool dateiSichern(const QString& pfad) {
    return datentraeger().dateiSichern(pfad);
}
inline bool umbenennen(const QString& von, const QString& nach) {
    return schreibenVerwehrt().isEmpty() && datentraeger().umbenennen(von, nach);
}
inline bool entfernen(const QString& pfad) {
    return schreibenVerwehrt().isEmpty() && datentraeger().entfernen(pfad);
}
inline bool ordnerSichern(const QString& ordner) {
    return datentraeger().ordnerSichern(ordner);
}

// The folder in which a rewrite of `pfad` renames: that of the file a link points to (through
// every link, as QSaveFile goes), else that of `pfad` itself.
QString ordnerDerDatei(const QString& pfad);

// The file written through `datei` replaces its target, and the target's folder is forced to
// disk after the rename. With `mitOrdner` false the caller forces it itself, once for several
// files of one folder.
bool festschreiben(QSaveFile& datei, bool mitOrdner = true);
bool festschreiben(Neufassung& datei, bool mitOrdner = true);

} // namespace platform
