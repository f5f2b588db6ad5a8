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

class Shell {
public:
    virtual ~Shell() = default;
    // A local file (absolute path) or an http/https/mailto address.
    virtual bool open(const QString& fileOrUrl) = 0;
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

Shell& shell();
void setShell(std::unique_ptr<Shell> impl);
std::unique_ptr<Shell> makeQtShell();

} // namespace platform
