#pragma once
// The data folder's write lock. Several installations may share one data folder (a network share,
// or the program started twice); every write of it reads the tables it changes, plans and writes
// them while this lock is held, so that no other installation reads-to-write or writes in between.
// The lock is a lock file beside the tables (QLockFile: the holder's computer and process written
// in it; a lock whose process is gone on this computer is taken over at once, one of another
// computer after the stale time). Within one process the lock nests: a write that runs inside
// another write of the same thread holds it already. Readers take no lock.
// Whoever takes the lock file first completes or undoes a run over several tables that a dead
// installation left behind (common::tabellenlaufNachholen), before anything is read under it; where
// that fails the lock is refused, so that nothing is written over the run.
#include <QString>

#include <functional>
#include <memory>

namespace common {

// The lock file's name in the data folder.
inline const QString kSchreibsperreDatei = QStringLiteral("Belegwerk.sperre");

class Schreibsperre {
public:
    // Takes the lock of `datenordner`, waiting at most wartezeitMs() for another holder.
    explicit Schreibsperre(const QString& datenordner);
    ~Schreibsperre();
    Schreibsperre(const Schreibsperre&) = delete;
    Schreibsperre& operator=(const Schreibsperre&) = delete;

    bool gehalten() const { return gehalten_; }
    // German notice when the lock could not be had: which computer holds it, that a lock file
    // left behind cannot be removed, that the lock file cannot be made in the folder, or that a
    // run left behind cannot be completed; empty while held.
    QString fehler() const { return fehler_; }

    // Why the lock was not had: another holder (or a lock file left behind that cannot be
    // removed); no lock file can be made in the folder (NurLesbar: this user may not create files
    // there, so nobody of this user writes it; a backup, which only reads, copies without the
    // lock); a run left behind that cannot be completed.
    enum class Grund { Keiner, Belegt, NichtAnlegbar, NurLesbar, LaufOffen };
    Grund grund() const { return grund_; }

    // How long a write waits for another installation's lock, and after how long a lock left by
    // another computer counts as left behind. Tests set them short; 0 restores the default.
    static int wartezeitMs();
    static void setzeWartezeitMs(int ms);
    static int veraltetNachMs();
    static void setzeVeraltetNachMs(int ms);

    // True while this thread holds the lock of `datenordner` (a write inside a write).
    static bool haeltDieseThread(const QString& datenordner);

    struct Halter; // one per data folder in this process

private:
    std::shared_ptr<Halter> halter_;
    bool gehalten_ = false;
    QString fehler_;
    Grund grund_ = Grund::Keiner;
};

// Runs `schritt` under the lock of `datenordner`. False, with the notice in `fehler` and nothing
// run, when the lock could not be had; else what `schritt` returns.
bool unterSchreibsperre(const QString& datenordner, const std::function<bool()>& schritt,
                        QString* fehler = nullptr);

// The refusal of a save whose record another installation changed or deleted since the window
// read it; `satz` names the record ("Der Kunde mit der KundenNr. 00100"). What was typed stays.
QString anderswoGeaendert(const QString& satz);

} // namespace common
