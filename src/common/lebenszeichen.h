#pragma once
// A sign of life of this program in the data folder: a lock file (as QLockFile writes it: the
// process, the computer, its machine and boot id) whose time is kept fresh while the program
// lives, also while it waits for a printer or a person. Another installation judges it as the
// data folder's write lock is judged: left behind when its process is gone on this computer, or
// when another computer's file has not been touched for the stale time
// (Schreibsperre::veraltetNachMs). What a program still owes in the data folder names such a file;
// whoever finds it left behind may finish the work.
#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class QLockFile;

namespace common {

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
    // live.
    static std::unique_ptr<Lebenszeichen> uebernehmenWennVerwaist(const QString& datenordner,
                                                                  const QString& name);

private:
    Lebenszeichen() = default;
    QString name_;
    std::unique_ptr<QLockFile> datei_;
    Frischhalter frisch_;
};

} // namespace common
