#pragma once
// Lock files of this program in the data folder, and the one rule that tells whether such a file
// was left behind. A lock file is written as QLockFile writes it (the process, the program, the
// computer, its machine and boot id), which older versions read the same way; while it is held,
// the holder keeps the file's OS locks on the one handle it made it with: flock, and a POSIX
// record lock over the whole file (an open file description lock, which no other handle of the
// file in this process lets go; a plain fcntl lock where the kernel has none), so that a share
// that passes on only one kind (NFS with `local_lock=flock`, SMB whose flock stays local) still
// shows the lock to other computers. A thread keeps the file's time fresh. The data folder's
// write lock (common::Schreibsperre) is such a file, and so is a sign of life (`Lebenszeichen`):
// a file held for as long as a program owes work in the data folder; whoever finds it left
// behind may finish the work.
//
// Left behind is a file whose holder is gone, never one whose holder is only stopped (a laptop
// suspended, a paused virtual machine): a stopped program keeps its process and its OS lock, and
// its file only stops growing fresh.
// - Named for this computer: its process is gone, the computer started anew since, or the process
//   number is another program's by now. A living process holds the file, however long it stands.
// - Named for another computer: the file has not been touched for the stale time
//   (Schreibsperre::veraltetNachMs), and nobody holds its OS lock, neither flock nor a POSIX
//   record lock (the kernel or the file server lets it go as the holder ends, not while it is
//   stopped); a share that carries neither to other computers leaves only the age to judge by.
// - Either way, a file whose OS lock somebody holds is not left behind (a cloned computer that
//   passes for this one, a removal of another workstation under way).
// - A file this process holds is never left behind, and is not opened to judge it.
//
// Where a share shows no OS lock, a holder stopped for longer than the stale time is taken over.
// It learns so as it goes on: the name no longer leads to the file it holds (Sperrdatei::
// nochEigen). It then writes nothing more and never removes the file in that place, which is the
// new holder's.
#include <QElapsedTimer>
#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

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

    // Touches the file open as `handle` every third of the stale time (through the handle: a file
    // another took over in its place is not kept fresh by this holder).
    void starten(int handle);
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
    // While held: the path still names the file this object made (same file, same content), not
    // one another program made there after taking it over.
    bool nochEigen() const;
    // While held: the path still leads to the file this object holds, by the file's identity
    // alone (device, number, size and times, as the system gives them for the path and for the
    // handle): no read of its content, so cheap enough to be asked right before every rename or
    // removal of a step. A file another program made in its place after a take-over differs at
    // least in its times.
    bool dieselbeDatei() const;
    // The handle the OS locks are held on; -1 while not held.
    int handle() const { return fd_; }
    // Lets go; removes the file only while it is still this object's own.
    void freigeben();
    // Lets go; removes the file where `eigen`, the caller's look (nochEigen) at it just now.
    void freigeben(bool eigen);

    // For tests: the OS locks of other programs are not seen, as on a share that does not pass
    // them on to other computers.
    static void betriebssperrenUnsichtbar(bool unsichtbar);

private:
    enum class Fehlerart { Keiner, Belegt, Rechte, Anderer };
    Fehlerart anlegen();

    QString pfad_;
    int fd_ = -1;
    Fehlerart fehler_ = Fehlerart::Keiner;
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
