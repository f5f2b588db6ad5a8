#pragma once
// Records what the program wants opened or started; nothing is ever launched.
#include "platform/shell.h"

#include <QMap>
#include <functional>
#include <vector>

namespace testsupport {

struct ProgramCall {
    QString program;
    QStringList args;
    int timeoutMs = -1; // run() only
};

class RecordingShell : public platform::Shell {
public:
    platform::OpenResult open(const QString& fileOrUrl) override;
    // The entry set for the type by setDefaultApplication; by default every type has one.
    QString defaultApplication(const QString& mimeType) override;
    bool startDetached(const QString& program, const QStringList& args) override;
    platform::ProgramResult run(const QString& program, const QStringList& args, int timeoutMs) override;
    // Recorded with the started programs; returns the watched result (not started when the start
    // result is false).
    platform::ProgramResult startWatched(const QString& program, const QStringList& args,
                                         int waitMs) override;
    QString findProgram(const QString& name) override;

    const QStringList& opened() const { return opened_; }
    const std::vector<ProgramCall>& started() const { return started_; }
    const std::vector<ProgramCall>& runs() const { return runs_; }

    void setOpenResult(bool ok) { openResult_ = ok; }
    // An empty `entry`: the desktop names no program for the type.
    void setDefaultApplication(const QString& mimeType, const QString& entry) { defaults_[mimeType] = entry; }
    void setStartResult(bool ok) { startResult_ = ok; }
    // What startWatched() returns once started (default: still running after the wait).
    void setWatchedResult(const platform::ProgramResult& r) { watchedResult_ = r; }
    // What run() returns (default: started, finished, exit code 0, no output).
    void setRunResult(const platform::ProgramResult& r) { runResult_ = r; }
    // Or computed per call, e.g. to write the file a converter would produce.
    void setRunHandler(std::function<platform::ProgramResult(const ProgramCall&)> handler) {
        runHandler_ = std::move(handler);
    }
    // findProgram(name) returns `path`; by default no program is installed.
    void setProgram(const QString& name, const QString& path) { programs_[name] = path; }

private:
    QStringList opened_;
    std::vector<ProgramCall> started_, runs_;
    bool openResult_ = true;
    bool startResult_ = true;
    platform::ProgramResult runResult_{true, true, 0, {}};
    platform::ProgramResult watchedResult_{true, false, -1, {}};
    std::function<platform::ProgramResult(const ProgramCall&)> runHandler_;
    QMap<QString, QString> programs_;
    QMap<QString, QString> defaults_;
};

// The recording shell installed for the running test.
RecordingShell& recordingShell();

} // namespace testsupport
