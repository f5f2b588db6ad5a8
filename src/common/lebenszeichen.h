#pragma once
// Lock files of this program in the data folder, and the one rule that tells whether such a file
// was left behind. A lock file is written as QLockFile writes it (the process, the program, the
// computer, its machine and boot id), which older versions read the same way; while it is held,
// the holder keeps the file's OS lock (flock and fcntl, which QLockFile takes on it) and a thread
// keeps the file's time fresh. The data folder's write lock (common::Schreibsperre) is such a
// file, and so is a sign of life (`Lebenszeichen`): a file held for as long as a program owes
// work in the data folder; whoever finds it left behind may finish the work.
//
// Left behind is a file whose holder is gone, never one whose holder is only stopped (a laptop
// suspended, a paused virtual machine): a stopped program keeps its process and its OS lock, and
// its file only stops growing fresh.
// - Named for this computer: its process is gone, the computer started anew since, or the process
//   number is another program's by now. A living process holds the file, however long it stands.
// - Named for another computer: the file has not been touched for the stale time
//   (Schreibsperre::veraltetNachMs), and nobody holds its OS lock (the kernel or the file server
//   lets it go as the holder ends, not while it is stopped); a share that does not carry OS
//   locks to other computers leaves only the age to judge by.
// - Either way, a file whose OS lock somebody holds is not left behind (a cloned computer that
//   passes for this one, a removal of another workstation under way).
// - A file this process holds is never left behind (it is not even opened: closing any handle of
//   a file would let go of this process's own fcntl lock on it).
#include <QElapsedTimer>
#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class QLockFile;

namespace common {

// The one judgement of "left behind" for every lock file of the program (see above).
bool sperrdateiVerwaist(const QString& pfad);

// Keeps a file's time fresh from a thread of its own until stopped (or destroyed).
class Frischhalter {
public:
    Frischhalter() = default;
    ~Frischhalter() { beenden(); }
    Frischhalter(const Frischhalter&) = delete;
    Frischhalter& operator=(const Frischhalter&) = delete;

    // Touches `pfad` every third of the stale time.
    void starten(const QString& pfad);
    void beenden();

private:
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable weck_;
    bool ende_ = false;
};

// One lock file this process takes: free, or left behind (sperrdateiVerwaist) and taken over. A
// take-over that another workstation wins at the same instant is no reason to give up: the file
// is looked at again, and only one left behind that still resists its removal a second after the
// first failure counts as one that cannot be removed.
class Sperrdatei {
public:
    explicit Sperrdatei(QString pfad);
    ~Sperrdatei(); // lets go (removes the file) when held
    Sperrdatei(const Sperrdatei&) = delete;
    Sperrdatei& operator=(const Sperrdatei&) = delete;

    // One look: taken; held by a program that lives; left behind and not removable; or the file
    // cannot be made (the folder is missing or may not be written).
    enum class Blick { Genommen, Belegt, Verwaist, Fehler };
    Blick blicken();
    // The last look found a file left behind that could not be removed.
    bool zuletztVerwaist() const { return fehlversuche_ > 0; }
    // After Blick::Fehler: this user may not make files in the folder.
    bool ohneRechte() const;
    bool gehalten() const { return gehalten_; }
    // The holder's computer as the file names it; "(unbekannt)" where none can be read.
    QString rechner() const;
    QString pfad() const { return pfad_; }
    void freigeben();

private:
    QString pfad_;
    std::unique_ptr<QLockFile> datei_;
    bool gehalten_ = false;
    int fehlversuche_ = 0;
    QElapsedTimer seitFehlversuch_;
};

class Lebenszeichen {
public:
    // Makes the file `name` in `datenordner` and keeps it fresh; gehalten() false when it could
    // not be made (it exists, or the folder cannot be written).
    Lebenszeichen(const QString& datenordner, const QString& name);
    ~Lebenszeichen(); // removes the file
    Lebenszeichen(const Lebenszeichen&) = delete;
    Lebenszeichen& operator=(const Lebenszeichen&) = delete;

    bool gehalten() const;
    QString name() const { return name_; }
    // Lets the file go now: from here on the work it stands for counts as left behind.
    void freigeben();

    // The file `name` of a program that is gone (or missing), taken over: its work is the
    // caller's to finish while the returned object lives; null while that program may still
    // live (also while it is stopped).
    static std::unique_ptr<Lebenszeichen> uebernehmenWennVerwaist(const QString& datenordner,
                                                                  const QString& name);

private:
    Lebenszeichen() = default;
    bool nehmen(const QString& datenordner);
    QString name_;
    std::unique_ptr<Sperrdatei> datei_;
    Frischhalter frisch_;
};

} // namespace common
