#pragma once
// Opening files and web addresses with their associated program, starting other programs
// with an argument list (never through a shell string).
#include <QString>
#include <QStringList>
#include <memory>

namespace platform {

struct ProgramResult {
    bool started = false;
    bool finished = false; // false: timed out (the process is killed)
    int exitCode = -1;
    QByteArray output; // stdout and stderr
};

// What became of handing a file or an address to another program: taken, or why not.
struct OpenResult {
    bool ok = false;
    QString reason; // German, for a notice; empty when ok
    explicit operator bool() const { return ok; }
};

class Shell {
public:
    virtual ~Shell() = default;
    // A local file (absolute path) or an http/https/mailto address, opened with the program the
    // desktop names for the file's type or the address's scheme. Nothing is started where the
    // desktop names none or its program is not installed; the result says why.
    virtual OpenResult open(const QString& fileOrUrl) = 0;
    // The desktop entry ("libreoffice-writer.desktop") the desktop names for a MIME type or for
    // "x-scheme-handler/<scheme>", when its program is installed; empty otherwise.
    virtual QString defaultApplication(const QString& mimeType) = 0;
    // Starts a program and leaves it running.
    virtual bool startDetached(const QString& program, const QStringList& args) = 0;
    // Runs a program to its end (or the time-out) and returns what happened.
    virtual ProgramResult run(const QString& program, const QStringList& args, int timeoutMs) = 0;
    // Starts a program and waits up to `waitMs` for it: one that ends by then reports its exit
    // code and output (finished); one still running is left running (finished false, not killed).
    virtual ProgramResult startWatched(const QString& program, const QStringList& args, int waitMs) = 0;
    // Full path of an installed program found in PATH, or empty.
    virtual QString findProgram(const QString& name) = 0;
};

// The notice for a web address no program took: which (`was`, "Die Homepage \"...\""), why, and
// what to set up.
QString webseiteNichtGeoeffnetMeldung(const QString& was, const OpenResult& ergebnis);

Shell& shell();
void setShell(std::unique_ptr<Shell> impl);
std::unique_ptr<Shell> makeQtShell();

} // namespace platform
